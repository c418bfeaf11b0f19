/*
 * Fills menus and popup buttons from a PPD and checks the titles, ticket values, counts and
 * messages that result. The PPD is opened directly with PPDOpenFile and owned by the test, so no
 * print session is involved. The same PPDPopulate calls are made with good, missing and
 * conflicting input to show when a menu is refilled, emptied or left alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/ppd/PPDTestSupport.h"
#include "common/ppd/PPDMenus.h"
#include "common/ticket/SettingMaps.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PopupButton.h"

namespace ard::test {
namespace {

struct Item {
    std::string title;
    std::int32_t value;
    bool operator==(const Item&) const = default;
};

// Menu items are numbered from 1, so the loop runs up to and including count().
std::vector<Item> ItemsOf(const ui::Menu& menu) {
    std::vector<Item> items;
    for (int i = 1; i <= menu.count(); ++i) items.push_back({menu.item(i)->title, menu.item(i)->value});
    return items;
}

// Uses EXPECT because an ASSERT can only stand in a function returning void; the test goes on with
// an empty PpdFile if opening fails.
PpdFile Open(const std::string& path) {
    PpdFile ppd = PPDOpenFile(path);
    EXPECT_TRUE(ppd) << path;
    return ppd;
}

// The menu shows the PPD's texts with the mapped ticket values; the choice the map lacks
// is left out with one line naming it.
TEST(PPDMenus, MenuHoldsTheMappedChoicesWithTheirTicketValues) {
    PpdFile ppd = Open(SamplePPD("Ardenta7110A.ppd"));
    auto menu = ui::Menu::create();
    // An item from before the call, which must be gone afterwards: filling replaces the content
    // and does not add to it.
    menu->append(ui::MenuItem{"stale"});
    ::testing::internal::CaptureStderr();
    std::uint16_t n = PPDPopulateMenuWithChoices(menu.get(), ppd.get(), "OutputBin", FourCC("TOBn"), false);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Skipped unrecognized choice in PPD: MailboxTray\n");
    EXPECT_EQ(ItemsOf(*menu), (std::vector<Item>{{"Automatically Select", 1}, {"Top Tray", 2}, {"Side Tray", 3},
                                                 {"Stacker Tray", 4}, {"Finisher Tray", 23}, {"Booklet Tray", 7}}));
    // The count is of the items added, so the skipped MailboxTray is not in it.
    EXPECT_EQ(n, 6);
    for (int i = 1; i <= menu->count(); ++i) EXPECT_EQ(menu->item(i)->command, FourCC("TOBn"));
}

TEST(PPDMenus, MissingOptionEmptiesTheMenuAndSaysSo) {
    PpdFile ppd = Open(SamplePPD("Ardenta7110A.ppd"));
    auto menu = ui::Menu::create();
    menu->append(ui::MenuItem{"stale"});
    ::testing::internal::CaptureStderr();
    // The old item goes even though there is nothing to put in its place, so the menu cannot keep
    // showing choices of another option.
    EXPECT_EQ(PPDPopulateMenuWithChoices(menu.get(), ppd.get(), "TRNoSuchOption", FourCC(), false), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Expected PPD option not found: TRNoSuchOption\n");
    EXPECT_EQ(menu->count(), 0);
}

TEST(PPDMenus, MissingArgumentsLeaveTheMenuAlone) {
    PpdFile ppd = Open(SamplePPD("Ardenta7110A.ppd"));
    auto menu = ui::Menu::create();
    menu->append(ui::MenuItem{"kept"});
    // A missing menu, ppd or keyword returns 0 before the menu is touched, unlike an unknown
    // keyword, which empties it.
    EXPECT_EQ(PPDPopulateMenuWithChoices(nullptr, ppd.get(), "Duplex", FourCC(), false), 0);
    EXPECT_EQ(PPDPopulateMenuWithChoices(menu.get(), nullptr, "Duplex", FourCC(), false), 0);
    EXPECT_EQ(PPDPopulateMenuWithChoices(menu.get(), ppd.get(), "", FourCC(), false), 0);
    EXPECT_EQ(menu->count(), 1);
}

// With constrained, choices that conflict with the PPD's defaults are left out: an office
// finisher has no booklet tray and staples only once.
TEST(PPDMenus, ConstrainedMenusLeaveOutWhatConflictsWithTheDefaults) {
    std::string office = PPDVariant("Ardenta7110A.ppd", {{"*DefaultTRFinisher:", "*DefaultTRFinisher: AClass"}},
                                    "office-finisher.ppd");
    struct Case {
        const char* keyword;
        bool constrained;
        std::vector<std::int32_t> values;
    };
    // The finisher is the only edit. It costs StapleLocation the values 10 and 54, and OutputBin
    // the 7 of the booklet tray.
    const Case cases[] = {
        {"StapleLocation", false, {1, 5, 10, 54}},
        {"StapleLocation", true, {1, 5}},
        {"OutputBin", true, {1, 2, 3, 4, 23}},
    };
    PpdFile ppd = Open(office);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + (c.constrained ? " constrained" : ""));
        auto menu = ui::Menu::create();
        ::testing::internal::CaptureStderr();
        PPDPopulateMenuWithChoices(menu.get(), ppd.get(), c.keyword, FourCC(), c.constrained);
        ::testing::internal::GetCapturedStderr();
        std::vector<std::int32_t> values;
        for (const auto& item : ItemsOf(*menu)) values.push_back(item.value);
        EXPECT_EQ(values, c.values);
    }
    // The booklet finisher of the shipped file allows the booklet tray.
    PpdFile shipped = Open(SamplePPD("Ardenta7110A.ppd"));
    auto menu = ui::Menu::create();
    ::testing::internal::CaptureStderr();
    PPDPopulateMenuWithChoices(menu.get(), shipped.get(), "OutputBin", FourCC(), true);
    ::testing::internal::GetCapturedStderr();
    // findByValue gives an item number, and as these start at 1, 0 means that no item has the
    // value.
    EXPECT_NE(menu->findByValue(7), 0);
}

TEST(PPDMenus, PopupTakesTheCountAsItsMaximumAndIsReadByTicketValue) {
    PpdFile ppd = Open(SamplePPD("Ardenta7110A.ppd"));
    auto popup = ui::makeControl(ui::ControlKind::PopupButton);
    // Without a menu there is nothing to fill, so the result is 0 even though the PPD has the
    // option.
    EXPECT_EQ(PPDPopulatePopupWithChoices(popup.get(), ppd.get(), "Duplex", false), 0);  // no menu yet
    popup->setMenu(ui::Menu::create());
    EXPECT_EQ(PPDPopulatePopupWithChoices(popup.get(), ppd.get(), "Duplex", false), 3);
    EXPECT_EQ(popup->maximum(), 3);
    EXPECT_EQ(popup->menu()->item(1)->command, FourCC());
    EXPECT_EQ(SetPopupButtonToTicketValue(popup.get(), 3), 1);
    EXPECT_EQ(GetPopupButtonTicketValue(popup.get()), 3);
    // The popup's own value is the number of the chosen item, while the ticket value is stored in
    // that item. Ticket value 3 therefore has to lead to the item for DuplexTumble, whose title is
    // checked here.
    EXPECT_EQ(popup->menu()->item(popup->value())->title, "Short-Edge Binding");
    EXPECT_EQ(PPDPopulatePopupWithChoices(nullptr, ppd.get(), "Duplex", false), 0);
    EXPECT_EQ(PPDPopulatePopupWithChoices(popup.get(), nullptr, "Duplex", false), 0);
    // The failed calls returned 0 but did not write it to the popup, whose maximum still fits the
    // three items of its menu.
    EXPECT_EQ(popup->maximum(), 3);
}

}  // namespace
}  // namespace ard::test
