/*
 * Checks that setting maps fill menus correctly and that ticket values translate to positions and
 * back. A map is an array of rows ended by one with a null key, and a row may depend on an
 * installed feature. Tests that need a known fax state first create a FeatureScope, because the
 * installed features are shared state. Filling a menu also records which map it came from.
 */
#include <gtest/gtest.h>

#include "accounting/AccountingSystem.h"
#include "common/ppd/InstalledFeatures.h"
#include "common/ticket/SettingMaps.h"
#include "platform/ui/Control.h"
#include "platform/ui/PopupButton.h"
#include "tests/common/ppd/PPDTestSupport.h"

using namespace ard;

namespace {

// Installs the features of a sample PPD whose fax default is faxInstalled.
class FeatureScope {
public:
    // Unloads first so that no feature from an earlier load mixes with those of this PPD.
    explicit FeatureScope(bool faxInstalled) {
        const std::string path = test::PPDVariant(
            "Ardenta7110.ppd", {{"*DefaultTRFax:", faxInstalled ? "*DefaultTRFax: True" : "*DefaultTRFax: False"}},
            "settingmaps.ppd");
        ppd_.reset(ppdOpenFile(path.c_str()));
        UnloadInstallableOptions();
        LoadInstallableOptions(ppd_.get(), InstalledFeatures);
    }
    ~FeatureScope() { UnloadInstallableOptions(); }

private:
    // Members are destroyed after the destructor's body, so the PPD is still open while the
    // features are unloaded.
    PpdFile ppd_;
};

std::shared_ptr<Bundle> trellan() { return Bundle::open(std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin"); }

}  // namespace

TEST(SettingMaps, PositionAndKeyLookups) {
    FeatureScope features(false);
    EXPECT_EQ(CountMaps(accounting::AccountingSystemMap), 6);
    // Counts all six rows although fax is not installed: the count ignores row conditions, unlike
    // the lookups and menus.
    EXPECT_EQ(CountMaps(JobTypeMap), 6);
    // Position and value differ here: value 5 sits at position 4, while value 4 has no position
    // and gives -1.
    EXPECT_EQ(TicketToUI(CoverOptionMap, 5), 4);
    EXPECT_EQ(TicketToUI(CoverOptionMap, 4), -1);
    EXPECT_STREQ(LocalizedKeyForTicketValue(PlexMap, 3), "DuplexShort");
    EXPECT_EQ(LocalizedKeyForTicketValue(PlexMap, 9), nullptr);
    EXPECT_EQ(UIToTicket(InsertOptionMap, 2), 2);
    // The fax row's condition does not hold, so its value has no position.
    EXPECT_EQ(TicketToUI(JobTypeMap, 5), -1);
}

TEST(SettingMaps, FaxJobTypeOnlyWithTheFaxFeature) {
    auto bundle = trellan();
    ASSERT_TRUE(bundle);
    for (bool fax : {false, true}) {
        FeatureScope features(fax);
        auto menu = ui::Menu::create();
        auto n = PopulateMenuFromMap(bundle.get(), *menu, JobTypeMap, kJobLevel, FourCC());
        EXPECT_EQ(n, fax ? 6 : 5);
        EXPECT_EQ(menu->count(), n);
        EXPECT_EQ(MapOfMenu(*menu), JobTypeMap);
        // Items count from 1 and fax is the last row, so it is item 6 with ticket value 5; without
        // fax there is no item 6 to read.
        if (fax) EXPECT_EQ(menu->item(6)->value, 5);
        // Every title is a real text of the string table.
        for (int i = 1; i <= menu->count(); ++i) EXPECT_NE(menu->item(i)->title, kStringNotFound) << i;
    }
}

TEST(SettingMaps, PopupSelectionByValue) {
    FeatureScope features(false);
    ui::PopupButton popup;
    auto bundle = trellan();
    EXPECT_EQ(PopulatePopupButtonFromMap(bundle.get(), &popup, JobTypeMap, kJobLevel, FourCC()), 5);
    EXPECT_EQ(popup.maximum(), 5);
    EXPECT_EQ(SetPopupButtonToTicketValue(&popup, 3), 1);
    EXPECT_EQ(popup.value(), 5);
    EXPECT_EQ(GetPopupButtonTicketValue(&popup), 3);
    // No item carries the fax value: nothing changes.
    EXPECT_EQ(SetPopupButtonToTicketValue(&popup, 5), 0);
    // This 5 is the position selected earlier for value 3, not the fax value just refused.
    EXPECT_EQ(popup.value(), 5);
    EXPECT_EQ(SetPopupButtonToTicketValue(nullptr, 1), 0);
    // Filling again replaces the items instead of adding to them.
    EXPECT_EQ(PopulatePopupButtonFromMap(bundle.get(), &popup, PlexMap, kJobLevel, FourCC()), 3);
    EXPECT_EQ(popup.menu()->count(), 3);
}

TEST(SettingMaps, CallerCommandOverridesRowCommands) {
    auto menu = ui::Menu::create();
    PopulateMenuFromMap(nullptr, *menu, WatermarkMap, kJobLevel, FourCC("Tcmd"));
    for (int i = 1; i <= menu->count(); ++i) EXPECT_EQ(menu->item(i)->command, FourCC("Tcmd"));
    auto own = ui::Menu::create();
    // An empty code leaves the row's own command in place.
    PopulateMenuFromMap(nullptr, *own, WatermarkMap, kJobLevel, FourCC());
    EXPECT_EQ(own->item(1)->command, FourCC("TWmX"));
    EXPECT_EQ(own->item(1)->title, kStringNotFound);  // no bundle: no texts
}

TEST(SettingMaps, NotSetRowsReadAsPrinterDefaultOrJobSetting) {
    static constexpr SettingMap map[] = {{"Anything", kValueNotSet, {}, nullptr, false}, {nullptr, 0, {}, nullptr, false}};
    auto bundle = trellan();
    auto job = ui::Menu::create();
    auto page = ui::Menu::create();
    PopulateMenuFromMap(bundle.get(), *job, map, kJobLevel, FourCC());
    PopulateMenuFromMap(bundle.get(), *page, map, kCoverContext, FourCC());
    EXPECT_EQ(job->item(1)->title, bundle->localizedString("PrinterDefault"));
    EXPECT_EQ(page->item(1)->title, bundle->localizedString("UseJobSetting"));
    // Rules out that both titles matched only because both lookups gave the same missing text.
    EXPECT_NE(job->item(1)->title, page->item(1)->title);
}

TEST(SettingMaps, EmptyMapOnlyRemembersItself) {
    // The end row alone makes a valid map; the check below compares addresses, not contents.
    static constexpr SettingMap empty[] = {{nullptr, 0, {}, nullptr, false}};
    auto menu = ui::Menu::create();
    EXPECT_EQ(PopulateMenuFromMap(nullptr, *menu, empty, kJobLevel, FourCC()), 0);
    EXPECT_EQ(MapOfMenu(*menu), empty);
    EXPECT_EQ(menu->count(), 0);
}
