/*
 * Exercises the helpers that embed and show a control, replace the text of a scrolling view, and
 * switch tab panes. The tab tests share one tab control and three panes set up before each test,
 * and states() reads the panes back as visible and enabled pairs in list order. The rows of a case
 * table run one after another on the same panes, so an expectation also holds what the row before
 * left behind. Status codes are checked together with the state a refused call must leave alone.
 */
#include <optional>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "platform/ui/ControlHelpers.h"
#include "platform/ui/ModelObserver.h"
#include "platform/ui/ScrollingTextView.h"
#include "platform/ui/TabControl.h"

namespace ard::ui::test {
namespace {

class ControlHelpersTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        tabs = static_cast<TabControl*>(add(ControlKind::TabControl, 1000, nullptr, Rect::fromSize(0, 0, 300, 200)));
        tabs->setTabs({"Recipients", "Cover Sheet", "Options"});
        // The numbers are out of numeric order on purpose of the checks: a pane belongs to a tab
        // by its place in the list, so the second tab goes with 1300, not 1200.
        for (int n : {1100, 1300, 1200}) panes.push_back(add(ControlKind::UserPane, n, tabs, Rect::fromSize(5, 25, 290, 170)));
    }
    std::vector<std::pair<bool, bool>> states() const {
        std::vector<std::pair<bool, bool>> s;
        for (auto* p : panes) s.emplace_back(p->visible(), p->enabled());
        return s;
    }
    TabControl* tabs = nullptr;
    std::vector<Control*> panes;
};

using States = std::vector<std::pair<bool, bool>>;

TEST_F(ControlHelpersTest, EmbedAndShowControl) {
    Control* parent = add(ControlKind::UserPane, 1, nullptr, Rect::fromSize(0, 0, 100, 100));
    Control* child = add(ControlKind::StaticText, 2);
    Control* button = add(ControlKind::PushButton, 3);
    // Hidden first, so that the last check passes only if the helper itself shows the child.
    child->setVisible(false);

    EXPECT_EQ(EmbedAndShowControl(child, button), errControlIsNotEmbedder);
    EXPECT_FALSE(child->visible());  // a failed embedding shows nothing
    EXPECT_EQ(EmbedAndShowControl(child, nullptr), paramErr);
    EXPECT_EQ(EmbedAndShowControl(child, parent), noErr);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_TRUE(child->visible());
}

struct TextLog : ModelObserver {
    Control* view = nullptr;
    std::vector<std::string> seen;
    void controlChanged(Control& c, ControlChange what) override {
        // The text is read at the moment of the notice, so clearing the view before filling it
        // would leave an extra entry here.
        if (&c == view && what == ControlChange::Text) seen.push_back(c.text());
    }
};

TEST_F(ControlHelpersTest, UpdateSummaryTextViewAnnouncesOnlyTheFinalText) {
    auto* view = static_cast<ScrollingTextView*>(add(ControlKind::ScrollingTextView, 106));
    TextLog log;
    log.view = view;
    // The observer is installed by address and log is a local, so the fixture's driver must go
    // back in before the test ends.
    app().setObserver(&log);
    EXPECT_EQ(UpdateSummaryTextView(view, std::string("Letter\nPlain")), noErr);
    // Missing text and a missing view are both refused, and neither may change the text or add to
    // the log.
    EXPECT_EQ(UpdateSummaryTextView(view, std::nullopt), paramErr);
    EXPECT_EQ(UpdateSummaryTextView(nullptr, std::string("x")), paramErr);
    app().setObserver(&driver);
    EXPECT_EQ(view->text(), "Letter\nPlain");
    EXPECT_TRUE(view->redrawEnabled());
    EXPECT_EQ(log.seen, std::vector<std::string>{"Letter\nPlain"});
}

TEST_F(ControlHelpersTest, UpdateTabControlShowsOnlyThePaneOfTheTabValue) {
    struct Case {
        std::int32_t value;
        int count;
        States expected;
    };
    const Case cases[] = {
        {2, 3, {{false, false}, {true, true}, {false, false}}},
        {3, 3, {{false, false}, {false, false}, {true, true}}},
        {1, 2, {{true, true}, {false, false}, {true, true}}},  // pane 3 is not in the list: untouched
        {2, 0, {{true, true}, {false, false}, {true, true}}},  // below 1: only the redraw
    };
    for (const auto& c : cases) {
        tabs->setValue(c.value);
        UpdateTabControl(tabs, c.count, panes);
        EXPECT_EQ(states(), c.expected) << "value " << c.value << " count " << c.count;
    }
    tabs->setValue(2);
    UpdateTabControl(tabs, 3, panes);
    // states() does not record the active flag, so it is checked apart: with value 2 the second
    // pane is active and the first is not.
    EXPECT_FALSE(panes[0]->active());
    EXPECT_TRUE(panes[1]->active());
}

TEST_F(ControlHelpersTest, SelectItemOfTabControlFindsPanesByTheTabSignature) {
    struct Case {
        int item;
        // The first entry is a count and the pane numbers follow, with item counted from 1. In {3,
        // 1100, 1300, 1200}, item 3 shows 1200 and hides the two before it.
        std::vector<std::int32_t> ids;
        States expected;
    };
    const Case cases[] = {
        {3, {3, 1100, 1300, 1200}, {{false, false}, {false, false}, {true, true}}},
        {1, {3, 1100, 1300, 1200}, {{true, true}, {false, false}, {false, false}}},
        {1, {0, 1100, 1300, 1200}, {{true, true}, {false, false}, {false, false}}},  // count 0: nothing
        {2, {5, 1100, 1300}, {{false, false}, {true, true}, {false, false}}},        // count cut to the list
        {4, {2, 1100, 1300}, {{false, false}, {false, false}, {false, false}}},      // no pane 4: all hidden
    };
    for (const auto& c : cases) {
        selectItemOfTabControl(tabs, c.item, c.ids);
        EXPECT_EQ(states(), c.expected) << "item " << c.item;
    }
    // Panes with another signature are not found.
    createControl(window->root(), ControlKind::UserPane, {FourCC("Tshl"), 7}, Rect{});
    selectItemOfTabControl(tabs, 1, std::vector<std::int32_t>{1, 7});
    EXPECT_TRUE(window->findControl({FourCC("Tshl"), 7})->visible());
}

}  // namespace
}  // namespace ard::ui::test
