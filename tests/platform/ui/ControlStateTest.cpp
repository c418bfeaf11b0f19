/*
 * Checks the state that controls and windows hold: flags combined along the ancestors, lookup by
 * ID, moves between windows, property cleanups, value ranges, rows of a data browser, and pictures
 * decoded late. The tests build a small control tree in the fixture's window, change it through
 * the public setters and read the result back. Two of them put a recording observer in place of
 * the usual one to see which notices go out. The recorder is a local object, so those tests put
 * the former observer back before they end.
 */
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/EditText.h"
#include "platform/ui/ModelObserver.h"

namespace ard::ui::test {
namespace {

using ControlStateTest = ModelTest;

// Visibility and enabling are worked out separately, so hiding an ancestor leaves the leaf
// effectively enabled and disabling one leaves it effectively visible. Each row sets all four
// ancestor flags, so the rows do not depend on each other.
TEST_F(ControlStateTest, VisibilityAndEnablingNeedEveryAncestor) {
    Control* outer = add(ControlKind::UserPane, 1, nullptr, Rect::fromSize(0, 0, 300, 200));
    Control* inner = add(ControlKind::GroupBox, 2, outer, Rect::fromSize(10, 10, 200, 100));
    Control* leaf = add(ControlKind::CheckBox, 3, inner);

    struct Case {
        bool outerVisible, innerVisible, outerEnabled, innerEnabled;
        bool leafVisible, leafEnabled;
    };
    const Case cases[] = {
        {true, true, true, true, true, true},
        {false, true, true, true, false, true},
        {true, false, true, true, false, true},
        {true, true, false, true, true, false},
        {true, true, true, false, true, false},
    };
    for (const auto& c : cases) {
        outer->setVisible(c.outerVisible);
        inner->setVisible(c.innerVisible);
        outer->setEnabled(c.outerEnabled);
        inner->setEnabled(c.innerEnabled);
        EXPECT_TRUE(leaf->visible());  // its own flag never changes
        EXPECT_EQ(leaf->isEffectivelyVisible(), c.leafVisible);
        EXPECT_EQ(leaf->isEffectivelyEnabled(), c.leafEnabled);
    }
}

TEST_F(ControlStateTest, LookupTakesTheFirstInEmbeddingOrderOrPrefersVisible) {
    Control* a = add(ControlKind::UserPane, 10, nullptr, Rect::fromSize(0, 0, 100, 100));
    // Two controls may share an ID within a window. The search goes depth first: this twin, inside
    // the earlier pane, is met before the one placed directly in the window. Its own visible flag
    // stays on, so preferring the visible twin has to take the hidden pane into account.
    Control* hiddenTwin = add(ControlKind::StaticText, 5, a);
    Control* visibleTwin = add(ControlKind::StaticText, 5);
    a->setVisible(false);
    EXPECT_EQ(window->findControl(id(5)), hiddenTwin);
    EXPECT_EQ(window->findControlPreferVisible(id(5)), visibleTwin);
    // The signature is part of the key, so number 5 under another signature finds nothing.
    EXPECT_EQ(window->findControl({FourCC("Tshl"), 5}), nullptr);
}

TEST_F(ControlStateTest, MovingASubtreeToAnotherWindow) {
    Window* source = app().createWindow("Panel", Rect::fromSize(0, 0, 300, 300));
    Control* section = createControl(source->root(), ControlKind::UserPane, id(1000), Rect::fromSize(0, 0, 200, 80));
    Control* field = createControl(*section, ControlKind::EditText, id(402), Rect::fromSize(5, 5, 100, 20));
    Control* ok = createControl(*section, ControlKind::PushButton, id(1), Rect::fromSize(5, 40, 60, 20));
    // Focus and default button are set before the move because the source window would otherwise
    // keep pointing at controls that now belong to another window.
    source->setFocus(field);
    source->setDefaultButton(ok);
    Control* dest = add(ControlKind::UserPane, 17, nullptr, Rect::fromSize(10, 10, 300, 200));

    ASSERT_EQ(embedControl(*section, *dest), noErr);
    EXPECT_EQ(section->parent(), dest);
    EXPECT_EQ(field->window(), window);
    EXPECT_EQ(window->findControl(id(402)), field);
    EXPECT_EQ(source->findControl(id(402)), nullptr);
    EXPECT_EQ(source->focus(), nullptr);  // nothing of the old window points into the moved views
    EXPECT_EQ(source->defaultButton(), nullptr);
    // Frames are relative to the parent and the section keeps its own frame, so each axis adds up
    // as 10 for the new parent, 0 for the section and 5 for the field.
    EXPECT_EQ(field->frameInWindow(), Rect::fromSize(15, 15, 100, 20));

    // The moved views survive their old window.
    app().disposeWindow(source);
    EXPECT_EQ(window->findControl(id(1)), ok);
    // Ownership went along with the subtree, so after the old window is gone the button can still
    // take a role in the new one.
    EXPECT_EQ(window->setDefaultButton(ok), noErr);
}

TEST_F(ControlStateTest, EmbeddingRefusesNonContainersAndCycles) {
    Control* pane = add(ControlKind::UserPane, 1, nullptr, Rect::fromSize(0, 0, 100, 100));
    Control* inner = add(ControlKind::UserPane, 2, pane);
    Control* button = add(ControlKind::PushButton, 3);
    EXPECT_EQ(embedControl(*pane, *button), errControlIsNotEmbedder);
    // This and the next two calls would each make a control its own ancestor: inner lies inside
    // pane, and the root holds the whole window. A refusal leaves the existing parent in place.
    EXPECT_EQ(embedControl(*pane, *inner), paramErr);
    EXPECT_EQ(embedControl(*pane, *pane), paramErr);
    EXPECT_EQ(embedControl(window->root(), *pane), paramErr);
    EXPECT_EQ(pane->parent(), &window->root());
}

TEST_F(ControlStateTest, PropertiesRunTheirCleanupOnceWhenReplacedRemovedOrDisposed) {
    Control* field = add(ControlKind::EditText, 402);
    int cleanups = 0;
    auto count = [&](std::any&) { ++cleanups; };
    // The cleanup is kept with the value it was set with. Replacing the value runs it once,
    // removing the second value brings the count to 2, and disposing a control that still holds a
    // property brings it to 3.
    field->setProperty(FourCC("SPIN"), FourCC("decs"), std::int32_t(1), count);
    ASSERT_NE(field->property<std::int32_t>(FourCC("SPIN"), FourCC("decs")), nullptr);
    EXPECT_EQ(*field->property<std::int32_t>(FourCC("SPIN"), FourCC("decs")), 1);
    // Asking with the wrong type gives null instead of a converted value, so callers must use
    // exactly the type that was stored.
    EXPECT_EQ(field->property<bool>(FourCC("SPIN"), FourCC("decs")), nullptr);  // other type

    field->setProperty(FourCC("SPIN"), FourCC("decs"), std::int32_t(2), count);
    EXPECT_EQ(cleanups, 1);
    EXPECT_EQ(field->removeProperty(FourCC("SPIN"), FourCC("decs")), noErr);
    EXPECT_EQ(cleanups, 2);
    // A removal that finds nothing reports it and runs no cleanup, or the final count would be
    // above 3.
    EXPECT_EQ(field->removeProperty(FourCC("SPIN"), FourCC("decs")), controlPropertyNotFoundErr);

    field->setProperty(FourCC("TPDE"), FourCC("SImg"), std::string("a.png"), count);
    disposeControl(field);
    EXPECT_EQ(cleanups, 3);
}

TEST_F(ControlStateTest, ValuesStayInTheirKindsRange) {
    Control* popup = add(ControlKind::PopupButton, 1);
    auto menu = Menu::create();
    menu->append({.title = "A"});
    menu->append({.title = "B"});
    popup->setMenu(menu);
    // Two menu items make 2 the highest value, so 5 is pulled back to 2 rather than refused.
    popup->setValue(5);
    EXPECT_EQ(popup->value(), 2);  // the range follows the menu

    Control* slider = add(ControlKind::Slider, 2);
    slider->setMinimum(1);
    slider->setMaximum(999);
    // Out-of-range values are clamped at either end: 1200 becomes 999 and -3 becomes 1.
    slider->setValue(1200);
    EXPECT_EQ(slider->value(), 999);
    slider->setValue(-3);
    EXPECT_EQ(slider->value(), 1);
}

TEST_F(ControlStateTest, DataBrowserKeepsSelectionOrderAndDropsRemovedRows) {
    auto* list = static_cast<DataBrowser*>(add(ControlKind::DataBrowser, 1111));
    list->addItems({1, 2, 3, 4});
    list->setMultipleSelection(true);
    // The selection keeps the order in which rows were chosen, not the order of the list: {3, 1}
    // plus 4 gives {3, 1, 4}, and toggling 1 off leaves {3, 4}.
    list->setSelection({3, 1});
    list->setSelection({4}, SelectionOp::Add);
    list->setSelection({1}, SelectionOp::Toggle);
    EXPECT_EQ(list->selection(), (std::vector<DataBrowserItemID>{3, 4}));
    list->removeItems({3});
    EXPECT_EQ(list->selection(), (std::vector<DataBrowserItemID>{4}));
    EXPECT_EQ(list->items(), (std::vector<DataBrowserItemID>{1, 2, 4}));

    list->setMultipleSelection(false);
    // With multiple selection off, the last of several rows given is the one that stays selected.
    list->setSelection({1, 2});
    EXPECT_EQ(list->selection(), (std::vector<DataBrowserItemID>{2}));
}

// Filling ignores 0 and repeated rows, rows that go leave the selection; with rows
// numbered from 1 as with IDs far apart.
TEST_F(ControlStateTest, DataBrowserFillsEachRowOnce) {
    using Rows = std::vector<DataBrowserItemID>;
    // Above 2147483647, the largest signed 32-bit number, and far from the small IDs, so it covers
    // both widely spread rows and IDs that need the unsigned range.
    const DataBrowserItemID far = 4000000000u;
    struct Case {
        // Fields run in the order of the calls. In the first row, setting {3, 0, 2, 3, 5, 2}
        // leaves {3, 2, 5}, and row 1 drops out of the selection. Adding {5, 0, 1, 1, 6} then
        // appends just 1 and 6.
        Rows held, selected, set, expectItems, expectSelection;
        Rows added, expectAfterAdd;
    } cases[] = {
        {{1, 2, 3}, {3, 1}, {3, 0, 2, 3, 5, 2}, {3, 2, 5}, {3}, {5, 0, 1, 1, 6}, {3, 2, 5, 1, 6}},
        {{far, 7}, {7, far}, {far, 9, far, 0, 8}, {far, 9, 8}, {far}, {7, far - 1, 9, far - 1}, {far, 9, 8, 7, far - 1}},
        {{1, far}, {far}, {}, {}, {}, {far, far}, {far}},
    };
    std::int32_t number = 1111;
    for (const auto& c : cases) {
        // A new list with its own number for each case, so no rows or selection carry over.
        auto* list = static_cast<DataBrowser*>(add(ControlKind::DataBrowser, number++));
        list->setMultipleSelection(true);
        list->addItems(c.held);
        list->setSelection(c.selected);
        list->setItems(c.set);
        EXPECT_EQ(list->items(), c.expectItems);
        EXPECT_EQ(list->selection(), c.expectSelection);
        list->addItems(c.added);
        EXPECT_EQ(list->items(), c.expectAfterAdd);
        EXPECT_EQ(list->shownItems(), c.expectAfterAdd);
    }
}

// Rows show in list order until sorted; a sort is stable, follows later changes of the
// rows, takes a caller's order where given, and header clicks turn it round.
TEST_F(ControlStateTest, DataBrowserShowsRowsInTheOrderOfItsSortColumn) {
    auto* list = static_cast<DataBrowser*>(add(ControlKind::DataBrowser, 1111));
    list->addColumn({FourCC("NAME"), "Name", 100});
    list->addColumn({FourCC("FAX "), "Fax", 100});
    std::map<DataBrowserItemID, std::pair<std::string, std::string>> cells = {
        {1, {"Lee", "3"}}, {2, {"Ann", "1"}}, {3, {"Lee", "2"}}, {4, {"", "4"}}};
    // The callback reads the map when it is called, so editing cells changes the text without the
    // list knowing. That is why updateItems() has to follow an edit before the order is checked.
    list->setCellText([&](DataBrowserItemID id, FourCC p) { return p == FourCC("NAME") ? cells[id].first : cells[id].second; });
    list->addItems({1, 2, 3, 4});
    using Rows = std::vector<DataBrowserItemID>;
    EXPECT_EQ(list->shownItems(), (Rows{1, 2, 3, 4}));
    // An unknown column is refused and leaves the list unsorted.
    EXPECT_FALSE(list->setSortProperty(FourCC("NOPE")));
    EXPECT_EQ(list->sortProperty(), FourCC());

    sortRows(*list, FourCC("NAME"), false);
    EXPECT_EQ(list->shownItems(), (Rows{4, 2, 1, 3}));  // the empty name first; equal names keep list order
    // Positions count from 1, and a position past the last row gives 0, which the list does not
    // accept as a row ID.
    EXPECT_EQ(list->itemAtPosition(2), 2u);
    EXPECT_EQ(list->itemAtPosition(5), 0u);
    // Clicking the current sort column turns the direction round, while equal names still keep
    // list order: 1 stays before 3. Simply reversing the rows would have given 3, 1, 2, 4.
    clickColumnHeader(*list, FourCC("NAME"));
    EXPECT_TRUE(list->sortDescending());
    EXPECT_EQ(list->shownItems(), (Rows{1, 3, 2, 4}));
    // Clicking a different column starts again in ascending order, whatever the direction was
    // before.
    clickColumnHeader(*list, FourCC("FAX "));
    EXPECT_FALSE(list->sortDescending());
    EXPECT_EQ(list->shownItems(), (Rows{2, 3, 1, 4}));
    EXPECT_EQ(sortRows(*list, FourCC("NOPE"), false), paramErr);

    // Changed cells and added or removed rows are sorted in.
    cells[2].second = "9";
    list->updateItems();
    // Row 5 is added before its cells are filled in, so its place is settled by the later update.
    // By fax text the rows end as 0, 3, 4, 9, that is 5, 1, 4, 2.
    list->addItems({5});
    cells[5] = {"Bo", "0"};
    list->updateItems();
    list->removeItems({3});
    EXPECT_EQ(list->shownItems(), (Rows{5, 1, 4, 2}));

    // A caller's order: by the number the fax column holds, descending.
    list->setSortOrder([&](DataBrowserItemID a, DataBrowserItemID b, FourCC) {
        return std::stoi(cells[a].second) < std::stoi(cells[b].second);
    });
    list->setSortProperty(FourCC("FAX "), true);
    EXPECT_EQ(list->shownItems(), (Rows{2, 4, 1, 5}));
    // An empty property switches sorting off and brings back the plain list order, which sorting
    // has left untouched.
    list->setSortProperty(FourCC());
    EXPECT_EQ(list->shownItems(), (Rows{1, 2, 4, 5}));
}

// Records what the front end would be told.
struct RecordingObserver : ModelObserver {
    std::vector<std::string> log;
    void controlChanged(Control& c, ControlChange what) override {
        // Changes other than text are passed over, so a log holds just texts, openings and
        // closings, and can be compared whole.
        if (what == ControlChange::Text) log.push_back("text " + c.text());
    }
    void windowOpened(Window& w) override { log.push_back("open " + w.name()); }
    void windowClosed(Window& w) override { log.push_back("close " + w.name()); }
};

TEST_F(ControlStateTest, ObserverSeesRegisteredWindowsOnly) {
    RecordingObserver observer;
    app().setObserver(&observer);
    Control* text = add(ControlKind::StaticText, 1);
    text->setText("shown");
    // Built directly rather than through the application, so it is not registered and the text
    // change inside it goes unreported.
    auto detached = std::make_unique<Window>("Loose", Rect::fromSize(0, 0, 10, 10));
    Control* loose = createControl(detached->root(), ControlKind::StaticText, id(2), Rect{});
    loose->setText("unseen");
    window->show();
    window->hide();
    app().setObserver(&driver);
    EXPECT_EQ(observer.log, (std::vector<std::string>{"text shown", "open Test", "close Test"}));
}

// The leaves tell the observer interface, not the application: with another observer in
// its place they reach that one, and the application's window order is not kept.
TEST_F(ControlStateTest, LeavesTellWhicheverObserverIsInstalled) {
    RecordingObserver observer;
    ModelObserver* application = modelObserver();
    ASSERT_NE(application, nullptr);
    setModelObserver(&observer);
    Control* text = add(ControlKind::StaticText, 1);
    text->setText("direct");
    window->show();
    // Read while the window is still shown. The application was not told of the opening, so its
    // front window is not this one.
    Window* front = app().frontWindow();
    window->hide();
    setModelObserver(application);
    EXPECT_EQ(observer.log, (std::vector<std::string>{"text direct", "open Test", "close Test"}));
    EXPECT_NE(front, window);
    window->show();
    EXPECT_EQ(app().frontWindow(), window);  // through the application again
    window->hide();
}

// A picture given as a file is decoded when the button's image is first asked for (a
// front end drawing it), not when it is set: the file as it is then counts.
TEST_F(ControlStateTest, ABevelButtonsPictureFileIsDecodedWhenFirstAskedFor) {
    namespace fs = std::filesystem;
    // The process ID in the name keeps test runs going on at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("bevel-image-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path picture = dir / "Up.png";
    auto* later = static_cast<BevelButton*>(add(ControlKind::BevelButton, 1));
    auto* gone = static_cast<BevelButton*>(add(ControlKind::BevelButton, 2));
    const fs::path removed = dir / "Gone.png";
    // The two buttons cover opposite orders: this file exists when it is set and is gone before
    // the first image() call, while the other appears only after it was set.
    fs::copy_file(ARD_SOURCE_DIR "/resources/Trellan/ButtonGraphic_MacUp.png", removed);
    gone->setImageFile(removed.string(), "Gone.png");
    fs::remove(removed);
    later->setImageFile(picture.string(), "Up.png");  // not there yet
    fs::copy_file(ARD_SOURCE_DIR "/resources/Trellan/ButtonGraphic_MacUp.png", picture);
    ASSERT_TRUE(later->image());
    EXPECT_EQ(later->image()->width(), 16);
    EXPECT_EQ(later->imageName(), "Up.png");
    EXPECT_FALSE(gone->image());
    EXPECT_EQ(gone->imageName(), "Gone.png");
    // An image set directly replaces a file not decoded yet.
    gone->setImageFile(picture.string(), "Up.png");
    // Up.png exists by now, so image() would return a picture if the pending file outlived this
    // call.
    gone->setImage(nullptr, "none");
    EXPECT_FALSE(gone->image());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ard::ui::test
