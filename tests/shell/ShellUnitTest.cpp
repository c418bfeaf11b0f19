// The shell's ordering rules, with recording panels standing in for the built-in ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/plugin/Boundary.h"
#include "platform/print/PrintSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/UserInput.h"
#include "shell/Shell.h"

namespace ard::shell {
namespace {

// Checks the order in which the shell calls its panels, using recording panels so that no real
// panel code takes part. The fixture fills a TrellanContext with three panels, whose callbacks
// note each Sync in gRecorder together with the state of the dialog at that moment. Tests set the
// globals lastTabIndex and, where needed, gCurrentPanel, call the shell or send it events, and
// then compare the recorded calls. Since those globals outlive a test, a test must set the ones it
// relies on before acting. The last two tests need no dialog and check refused arguments and the
// range of computer names.
constexpr const char* kFamilyKey = "com.tarvo.print.ControllerInformation.ControllerFamily";

// Its address serves as the panel's context, which is how a callback finds out which panel it was
// called for. Tabs count from 1.
struct RecordingPanel {
    std::int32_t tab;
    ui::Control* pane = nullptr;
};

// One call a panel received, and what the dialog looked like at that moment.
struct Call {
    std::int32_t tab;
    bool reinitialize;
    bool shellItemsPresent;
    std::vector<bool> panesVisible;
};

// The callbacks are plain functions that receive just their own panel, so the session and the full
// panel list have to be reached through this global. The pointers lead into the current fixture,
// and SetUp replaces them for the next test.
struct Recorder {
    std::vector<Call> calls;
    print::PrintSession* session = nullptr;
    std::vector<RecordingPanel>* panels = nullptr;
} gRecorder;

OSStatus recordSync(PDEContext context, PMPrintSession, uint8_t reinitialize) {
    auto* panel = static_cast<RecordingPanel*>(context);
    // Whether the shell's own item is in the ticket is noted during the call, because afterwards
    // it could no longer be told if the shell wrote before or after the panels.
    Call call{panel->tab, reinitialize != 0, gRecorder.session->printSettings()->contains(kFamilyKey), {}};
    for (const auto& p : *gRecorder.panels) call.panesVisible.push_back(p.pane && p.pane->visible());
    gRecorder.calls.push_back(call);
    return noErr;
}

// Appends without clearing, so text that was in the arrays earlier would stay in front unless the
// shell empties them first.
OSStatus addSummary(PDEContext context, PDEStringArrayRef titles, PDEStringArrayRef texts) {
    auto* panel = static_cast<RecordingPanel*>(context);
    plugin::fromC(titles)->items.push_back("title " + std::to_string(panel->tab));
    plugin::fromC(texts)->items.push_back("text " + std::to_string(panel->tab));
    return noErr;
}

class ShellOrder : public ::testing::Test {
protected:
    static constexpr int kPanels = 3;

    void SetUp() override {
        driver.attach();
        window = ui::Application::shared().createWindow("Print", ui::Rect::fromSize(0, 0, 600, 600));
        session.setTicket(print::kPrintSettingsTicket, print::Ticket::create());
        // Sized once before the loop, because the loop stores the address of each element as a
        // context. Growing the vector later could move the elements and leave those contexts
        // dangling.
        panels.resize(kPanels);
        for (int i = 0; i < kPanels; ++i) {
            panels[i].tab = i + 1;
            panels[i].pane = ui::createControl(window->root(), ui::ControlKind::UserPane,
                                               ui::ControlID{FourCC("TSgb"), i + 1}, ui::Rect::fromSize(0, 0, 10, 10));
            PanelRecord record;
            // Sync and GetSummaryText are the only operations set here, so tests on this fixture
            // should stay on paths that need no others.
            record.operations.Sync = recordSync;
            record.operations.GetSummaryText = addSummary;
            record.context = &panels[i];
            record.userPane = panels[i].pane;
            record.tabIndex = i + 1;
            record.title = "Panel " + std::to_string(i + 1);
            context.panels.push_back(record);
        }
        context.session = &session;
        gRecorder = Recorder{{}, &session, &panels};
    }
    void TearDown() override {
        // Disposes of the windows from the back of the list until none is left, so the next test
        // starts without leftover panes. The driver is detached only after that.
        auto& app = ui::Application::shared();
        while (!app.windows().empty()) app.disposeWindow(app.windows().back().get());
        driver.detach();
    }
    PMPrintSession cSession() { return plugin::toC(&session); }
    std::vector<std::int32_t> calledTabs() const {
        std::vector<std::int32_t> tabs;
        for (const auto& c : gRecorder.calls) tabs.push_back(c.tab);
        return tabs;
    }

    ui::ScriptedDriver driver;
    ui::Window* window = nullptr;
    print::PrintSession session;
    std::vector<RecordingPanel> panels;
    TrellanContext context;
};

TEST_F(ShellOrder, SyncCallsTheCurrentPanelLastAndWritesItsOwnItemsAfterThePanels) {
    struct Case {
        std::int32_t current;
        std::vector<std::int32_t> order;
    };
    // The current panel moves to the end and the others keep their tab order: with 2 current, the
    // calls go 1, 3, 2. With 0 no panel is current and the plain order 1, 2, 3 remains.
    for (const Case& c : {Case{1, {2, 3, 1}}, Case{2, {1, 3, 2}}, Case{3, {1, 2, 3}}, Case{0, {1, 2, 3}}}) {
        for (bool reinitialize : {false, true}) {
            // Removes what the previous pass wrote. Otherwise the item would already be present
            // during the panel calls, and a rereading pass would seem to have written it.
            session.printSettings()->releaseItem(kFamilyKey);
            gRecorder.calls.clear();
            lastTabIndex = c.current;
            ASSERT_EQ(Sync(&context, cSession(), reinitialize), noErr);
            EXPECT_EQ(calledTabs(), c.order) << "current " << c.current;
            for (const auto& call : gRecorder.calls) {
                EXPECT_EQ(call.reinitialize, reinitialize);
                EXPECT_FALSE(call.shellItemsPresent);
            }
            // The shell adds its own items only when writing. With reinitialize set the panels are
            // asked to reread, and the ticket stays without the item.
            EXPECT_EQ(session.printSettings()->contains(kFamilyKey), !reinitialize);
        }
    }
}

TEST_F(ShellOrder, SwitchingWritesTheOutgoingPanelThenEveryOtherPanelRereadsBeforeTheNewOneShows) {
    lastTabIndex = 1;
    gCurrentPanel = 1;
    // Brings the panes into a known state with panel 1 selected. The calls this may cause are then
    // cleared, so the records below belong to the switch from 1 to 3.
    selectPanel(context, 1);
    gRecorder.calls.clear();

    selectPanel(context, 3);
    ASSERT_EQ(calledTabs(), (std::vector<std::int32_t>{1, 2, 3}));
    // The outgoing panel writes first, so the other two reread a ticket that already holds its
    // settings. Panel 2 rereads too, although it is not about to be shown.
    EXPECT_FALSE(gRecorder.calls[0].reinitialize);
    EXPECT_TRUE(gRecorder.calls[1].reinitialize);
    EXPECT_TRUE(gRecorder.calls[2].reinitialize);
    // Panel 3 becomes visible only after all of them.
    for (const auto& call : gRecorder.calls) EXPECT_FALSE(call.panesVisible[2]);
    EXPECT_EQ(gCurrentPanel, 3);
    EXPECT_EQ(lastTabIndex, 3);
    EXPECT_EQ((std::vector<bool>{panels[0].pane->visible(), panels[1].pane->visible(), panels[2].pane->visible()}),
              (std::vector<bool>{false, false, true}));
    // The outgoing pane is disabled as well as hidden, while the new one is enabled and active
    // besides being visible.
    EXPECT_FALSE(panels[0].pane->enabled());
    EXPECT_TRUE(panels[2].pane->enabled() && panels[2].pane->active());
}

TEST_F(ShellOrder, SelectorAndButtonsStepAndWrap) {
    // The selector and buttons as the shell view holds them.
    auto* view = ui::createControl(window->root(), ui::ControlKind::UserPane, ui::ControlID{kShellSignature, 10},
                                   ui::Rect::fromSize(0, 0, 500, 40));
    context.panelSelector = ui::createControl(*view, ui::ControlKind::PopupButton,
                                              ui::ControlID{kShellSignature, 16}, ui::Rect::fromSize(0, 0, 100, 20));
    context.panelSelector->setMenu(ui::Menu::create());
    for (int i = 1; i <= kPanels; ++i) context.panelSelector->menu()->append(ui::MenuItem{"Panel", {}, i});
    context.panelSelector->setMaximum(kPanels);
    auto* previous = ui::createControl(*view, ui::ControlKind::PushButton, ui::ControlID{kShellSignature, 1966},
                                       ui::Rect::fromSize(110, 0, 20, 20));
    auto* next = ui::createControl(*view, ui::ControlKind::PushButton, ui::ControlID{kShellSignature, 1967},
                                   ui::Rect::fromSize(140, 0, 20, 20));
    auto handler = InstallShellHandler(*view, {ui::kEventControlHit, ui::kEventMenuEnableItems}, context);
    window->show();
    lastTabIndex = 1;

    // Starting at 1 with three panels, the steps lead to 3, 2, 3 and 1: the first wraps backwards
    // past the start, the last forwards past the end.
    struct Step {
        ui::Control* button;
        std::int32_t expected;
    };
    for (const Step& s : {Step{previous, 3}, Step{previous, 2}, Step{next, 3}, Step{next, 1}}) {
        EXPECT_EQ(ui::clickControl(*s.button), noErr);
        EXPECT_EQ(lastTabIndex, s.expected);
        EXPECT_EQ(context.panelSelector->value(), s.expected);
    }
    // Choosing the panel already shown does nothing and leaves the hit to others.
    gRecorder.calls.clear();
    // The last step above left panel 1 showing, so this chooses the same panel again. Neither a
    // write nor a reread may follow, as the empty call list confirms.
    EXPECT_EQ(ui::chooseMenuItem(*context.panelSelector, 1), eventNotHandledErr);
    EXPECT_TRUE(gRecorder.calls.empty());
    EXPECT_EQ(ui::chooseMenuItem(*context.panelSelector, 2), noErr);
    EXPECT_EQ(lastTabIndex, 2);
    EXPECT_EQ(ui::sendMenuEnableItems(*context.panelSelector->menu(), *context.panelSelector), noErr);
}

TEST_F(ShellOrder, AnEventSeenByTwoShellHandlersActsOnce) {
    // Initialize and Open both install the handler on the dialog window.
    auto first = InstallShellHandler(*window, {ui::kEventCommandProcess}, context);
    // Because the command is reported as not handled, it travels on to the other handler too.
    // Acting twice would step from 1 to 3 instead of 2, and three panels are enough to tell the
    // difference.
    auto second = InstallShellHandler(*window, {ui::kEventCommandProcess}, context);
    lastTabIndex = 1;
    EXPECT_EQ(ui::sendCommandToWindow(*window, kCommandPanelUp), eventNotHandledErr);
    EXPECT_EQ(lastTabIndex, 2);
    EXPECT_EQ(ui::sendCommandToWindow(*window, kCommandPanelDown), eventNotHandledErr);
    EXPECT_EQ(lastTabIndex, 1);
}

TEST_F(ShellOrder, SummariesComeFromThePanelsInOrderAfterTheOutputsAreEmptied) {
    // Both arrays start with an entry that must be gone afterwards. As the panels only append, its
    // absence shows that the shell emptied the arrays before asking them.
    plugin::StringArray titles{{"stale"}}, texts{{"stale"}};
    ASSERT_EQ(GetSummaryText(&context, plugin::toC(&titles), plugin::toC(&texts)), noErr);
    EXPECT_EQ(titles.items, (std::vector<std::string>{"title 1", "title 2", "title 3"}));
    EXPECT_EQ(texts.items, (std::vector<std::string>{"text 1", "text 2", "text 3"}));
}

TEST(ShellContract, OperationsWithoutContextFail) {
    print::PrintSession session;
    PMPrintSession s = plugin::toC(&session);
    EXPECT_EQ(Open(nullptr), kPMInvalidPDEContext);
    EXPECT_EQ(Close(nullptr), kPMInvalidPDEContext);
    EXPECT_EQ(Terminate(nullptr, noErr), kPMInvalidPDEContext);
    EXPECT_EQ(GetSummaryText(nullptr, nullptr, nullptr), kPMInvalidPDEContext);
    EXPECT_EQ(Initialize(nullptr, nullptr, nullptr, nullptr, s), kPMInvalidPDEContext);
    TrellanContext context;
    // Here the context is valid and the session is the missing part, so each of the two is shown
    // to be required by itself.
    EXPECT_EQ(Initialize(&context, nullptr, nullptr, nullptr, nullptr), kPMInvalidPDEContext);
    // Sync reports a missing context or session as an invalid ticket, while the other operations
    // here answer with an invalid context.
    EXPECT_EQ(Sync(nullptr, s, 0), kPMInvalidTicket);
    EXPECT_EQ(Sync(&context, nullptr, 0), kPMInvalidTicket);
}

// The limits apply to decoded characters, not to bytes: C3 BE is U+00FE and passes, C3 BF is
// U+00FF and does not. A lone C3 at the end is broken UTF-8 and refuses the whole name. U+007F
// passes, since it lies between the two limits.
TEST(ShellContract, ComputerNameRange) {
    struct Case {
        const char* name;
        bool reportable;
    };
    for (const Case& c : {Case{"Mac mini", true}, Case{" ", true}, Case{"\x1F", false}, Case{"caf\xC3\xA9", true},
                          Case{"\xC3\xBE", true}, Case{"\xC3\xBF", false}, Case{"\xC4\x80", false},
                          Case{"\xF0\x9F\x96\xA8", false}, Case{"bad\xC3", false}, Case{"\x7F", true}}) {
        EXPECT_EQ(ComputerNameIsReportable(c.name), c.reportable) << c.name;
    }
}

}  // namespace
}  // namespace ard::shell
