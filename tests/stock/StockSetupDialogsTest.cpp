// The custom size and tab stock setup dialogs: units, limits, the fields' values through
// unit switches and Defaults, the preview, and the refusals of out-of-range values.
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/MeasurementSystem.h"
#include "common/ticket/SettingMaps.h"
#include "imageoptions/ImageShift.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/Window.h"
#include "stock/AdvancedStockSelection.h"
#include "stock/CustomStockSizeDialog.h"
#include "stock/StockSetupDialogs.h"
#include "stock/Stock.h"
#include "stock/TabStockSetupDialog.h"
#include "tests/common/ppd/PPDTestSupport.h"

namespace ard::test {
namespace {

ui::ControlID tpde(std::int32_t n) { return ui::ControlID{FourCC("TPDE"), n}; }
const FourCC kOK{"ok  "}, kCancel{"not!"}, kDefaults{"rvrt"};

// A locale for the process's numbers and measurement system, restored afterwards.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) : old_(icu::Locale::getDefault()) {
        UErrorCode st = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), st);
    }
    ~LocaleScope() {
        UErrorCode st = U_ZERO_ERROR;
        icu::Locale::setDefault(old_, st);
    }

private:
    icu::Locale old_;
};

// What the dialog showed at a point of the script, read while it runs ('Tchk').
struct Seen {
    std::string length, width, lengthUnit;
    int inches = -1;
    std::optional<ui::Rect> sheet;
};

class SetupDialogs : public ::testing::Test {
public:
    void SetUp() override {
        bundle = OpenMainBundle();
        ASSERT_TRUE(bundle);
        driver.attach();
        SetCustomSizeUnitsSetting(kUnitsNotChosen);
        auto& app = ui::Application::shared();
        peek = app.installHandler({ui::kEventCommandProcess}, [this, &app](ui::Event& e) -> OSStatus {
            ui::Window* w = app.modalWindow();
            if (e.command.id != FourCC("Tchk") || !w) return eventNotHandledErr;
            Seen s;
            auto text = [w](std::int32_t n) { auto* c = w->findControl(tpde(n)); return c ? c->text() : "<none>"; };
            s.length = text(kCustomLengthField);
            s.width = text(kCustomWidthField);
            s.lengthUnit = text(kCustomLengthUnit);
            if (auto* r = w->findControl(tpde(kCustomInchesRadio))) s.inches = r->value();
            if (w->name() == "TabStockSetup") {
                s.length = text(kTabShiftField);
                s.inches = w->findControl(tpde(kTabInchesRadio))->value();
                s.width = std::to_string(w->findControl(tpde(kTabShiftPopup))->value());
                s.lengthUnit = w->findControl(tpde(kTabShiftField))->isEffectivelyEnabled() ? "enabled" : "disabled";
            }
            if (auto* p = w->findControl(tpde(kCustomPreview))) s.sheet = p->lastDrawnRect();
            seen.push_back(s);
            return noErr;
        });
    }
    void TearDown() override {
        peek.remove();
        driver.detach();
    }
    // Runs the custom size dialog with what the driver holds queued.
    std::int32_t runSize(std::int32_t& width, std::int32_t& length) {
        std::int32_t result = 0;
        EXPECT_EQ(RunModalCustomStockSizeDialog(bundle.get(), &result, &width, &length), noErr);
        EXPECT_FALSE(driver.failed()) << driver.failure();
        return result;
    }
    ui::ScriptedDriver& check() { return driver.command(FourCC("Tchk")); }

    std::shared_ptr<Bundle> bundle;
    ui::ScriptedDriver driver;
    ui::EventHandlerRef peek;
    std::vector<Seen> seen;
};

TEST_F(SetupDialogs, FirstDialogTakesTheLocaleAndKeepsUntouchedValuesExactly) {
    SessionScope printer(SamplePPD("Ardenta7100.ppd"));
    LocaleScope us("en_US");
    std::int32_t w = kValueNotSet, l = kValueNotSet;
    check().command(kOK);
    EXPECT_EQ(runSize(w, l), 1);
    EXPECT_EQ(seen.at(0).width, "8.50");
    EXPECT_EQ(seen.at(0).length, "11.00");
    EXPECT_EQ(seen.at(0).lengthUnit, "Inches");
    EXPECT_EQ(w, 21590);
    EXPECT_EQ(l, 27940);
    EXPECT_EQ(CustomSizeUnitsSetting(), kUnitsInches);

    // 21000 shows 8.26 in, and OK on the untouched field gives back 21000, also after a
    // trip through millimetres.
    w = 21000;
    l = 29700;
    check().click(tpde(kCustomMillimetersRadio));
    check().click(tpde(kCustomInchesRadio)).command(kOK);
    EXPECT_EQ(runSize(w, l), 1);
    EXPECT_EQ(seen.at(1).width, "8.26");
    EXPECT_EQ(seen.at(2).width, "210.0");
    EXPECT_EQ(seen.at(2).length, "297.0");
    EXPECT_EQ(seen.at(2).lengthUnit, "Millimeters");
    EXPECT_EQ(w, 21000);
    EXPECT_EQ(l, 29700);
}

TEST_F(SetupDialogs, SwitchingUnitsConvertsBeforeTheNewRangeApplies) {
    // 11.00 in is below the 7100's millimetre minimum read as inches (360 pt = 127.0 mm as
    // 1270 tenths): clamping first would show 322.6 mm.
    struct Case {
        const char* ppd;
    };
    for (const char* ppd : {"Ardenta7100.ppd", "Ardenta7110.ppd"}) {
        SessionScope printer(SamplePPD(ppd));
        LocaleScope us("en_US");
        SetCustomSizeUnitsSetting(kUnitsInches);
        seen.clear();
        std::int32_t w = 21590, l = 27940;
        driver.clear(tpde(kCustomLengthField)).type(tpde(kCustomLengthField), "11.00");
        driver.click(tpde(kCustomMillimetersRadio));
        check().click(tpde(kCustomInchesRadio));
        check().command(kOK);
        EXPECT_EQ(runSize(w, l), 1) << ppd;
        EXPECT_EQ(seen.at(0).length, "279.4") << ppd;
        EXPECT_EQ(seen.at(1).length, "11.00") << ppd;
        EXPECT_EQ(l, 27940) << ppd;  // typed 11.00 in
    }
}

TEST_F(SetupDialogs, DefaultsShowTheLocaleUnitThenItsSizes) {
    SessionScope printer(SamplePPD("Ardenta7110.ppd"));
    LocaleScope de("de_DE");
    SetCustomSizeUnitsSetting(kUnitsInches);
    std::int32_t w = 21590, l = 27940;
    check().command(kDefaults);
    check().command(kCancel);
    EXPECT_EQ(runSize(w, l), 2);
    EXPECT_EQ(seen.at(0).inches, 1);
    EXPECT_EQ(seen.at(1).inches, 0);
    EXPECT_EQ(seen.at(1).lengthUnit, "Millimeters");
    EXPECT_EQ(seen.at(1).width, "210,0");  // the locale's decimal comma
    EXPECT_EQ(seen.at(1).length, "297,0");
    EXPECT_EQ(w, 21590);  // Cancel keeps the caller's values
    // ... and the unit shown last, for the next dialog.
    EXPECT_EQ(CustomSizeUnitsSetting(), kUnitsMillimeters);
}

TEST_F(SetupDialogs, APreviewSheetFitsBothLimitsAndBrokenLimitsCountAsNone) {
    LocaleScope us("en_US");
    const std::string noCustom = PPDVariant("Ardenta7100.ppd", {{"*CustomPageSize True", ""},
                                                                 {"*ParamCustomPageSize Width", ""},
                                                                 {"*ParamCustomPageSize Height", ""}},
                                            "no-custom.ppd");
    const std::string broken = PPDVariant("Ardenta7100.ppd", {{"*ParamCustomPageSize Height",
                                                               "*ParamCustomPageSize Height: 2 points 360 0"}},
                                          "broken-limits.ppd");
    // The preview is 90 by 120. 7100: 842 by 1224 pt = 1169 by 1700 hundredths of an inch;
    // 120/1700 is the smaller scale, so Letter (850 by 1100) is 60 by 78. Without limits:
    // 864 pt = 1200 both ways; 90/1200 is smaller: 63.75 by 82.5, rounded 64 by 83.
    struct Case {
        std::string ppd;
        int w, h;
        std::string maxText;  // a width above the range is brought back to this
    };
    const Case cases[] = {{SamplePPD("Ardenta7100.ppd"), 60, 78, "11.69"},
                          {noCustom, 64, 83, "12.00"},
                          {broken, 64, 83, "12.00"}};
    for (const Case& c : cases) {
        SessionScope printer(c.ppd);
        SetCustomSizeUnitsSetting(kUnitsInches);
        seen.clear();
        const std::size_t alerts = driver.alerts().size();
        std::int32_t w = 21590, l = 27940;
        check();
        // Too wide: the notice, the field brought back to the maximum, the dialog open.
        driver.clear(tpde(kCustomWidthField)).type(tpde(kCustomWidthField), "40.00").command(kOK);
        driver.answerAlert("OK");
        check().command(kOK);
        EXPECT_EQ(runSize(w, l), 1) << c.ppd;
        ASSERT_EQ(seen.size(), 2u);
        ASSERT_TRUE(seen[0].sheet) << c.ppd;
        EXPECT_EQ(seen[0].sheet->width(), c.w) << c.ppd;
        EXPECT_EQ(seen[0].sheet->height(), c.h) << c.ppd;
        EXPECT_EQ(seen[1].width, c.maxText) << c.ppd;
        ASSERT_EQ(driver.alerts().size(), alerts + 1) << c.ppd;
        EXPECT_EQ(driver.alerts().back().title, "The paper size is outside what this printer accepts.");
    }
}

TEST_F(SetupDialogs, CallerValuesOutsideTheLimitsOpenClampedWithoutABeep) {
    SessionScope printer(SamplePPD("Ardenta7100.ppd"));
    LocaleScope us("en_US");
    SetCustomSizeUnitsSetting(kUnitsInches);
    std::int32_t w = 100000, l = 1000;
    check().command(kOK);
    EXPECT_EQ(runSize(w, l), 1);
    EXPECT_EQ(seen.at(0).width, "11.69");
    EXPECT_EQ(seen.at(0).length, "5.00");
    EXPECT_EQ(driver.beeps(), 0);
    EXPECT_EQ(w, 29693);  // 1169 hundredths of an inch
    EXPECT_EQ(l, 12700);
}

TEST_F(SetupDialogs, MissingOutputsAreRefused) {
    std::int32_t r = 0, w = 0, l = 0;
    EXPECT_EQ(RunModalCustomStockSizeDialog(bundle.get(), nullptr, &w, &l), paramErr);
    EXPECT_EQ(RunModalCustomStockSizeDialog(bundle.get(), &r, nullptr, &l), paramErr);
    EXPECT_EQ(RunModalCustomStockSizeDialog(bundle.get(), &r, &w, nullptr), paramErr);
    Stock stock;
    _IS_Options options;
    EXPECT_EQ(RunModalTabStockSetupDialog(bundle.get(), &stock, &options, nullptr), paramErr);
    EXPECT_EQ(RunModalTabStockSetupDialog(bundle.get(), nullptr, &options, &r), paramErr);
    EXPECT_EQ(RunModalTabStockSetupDialog(nullptr, &stock, &options, &r), paramErr);
    EXPECT_TRUE(ui::Application::shared().windows().empty());
}

// The tab stock dialog on options, with the driver's queued actions.
std::int32_t runTab(SetupDialogs& t, const Bundle& bundle, _IS_Options& options) {
    Stock stock;
    stock.setType(24);
    std::int32_t result = 0;
    EXPECT_EQ(RunModalTabStockSetupDialog(&bundle, &stock, &options, &result), noErr);
    EXPECT_FALSE(t.driver.failed()) << t.driver.failure();
    return result;
}

TEST_F(SetupDialogs, TabShiftTemplatesAndCustomShifts) {
    struct Case {
        const char* locale;
        bool recordInInches;
        std::int32_t x1;
        std::int32_t opensOn;  // popup value
        std::string field;     // what the field shows when Custom
    };
    const Case cases[] = {
        {"de_DE", false, 13, 3, "0"},
        {"en_US", false, 13, 2, "0.0"},
        {"en_US", true, 5, 2, "0.0"},    // 0.5 in kept in inches is 13 mm: the template
        {"de_DE", true, 8, 4, "20"},     // 0.8 in is 20 mm
        {"en_US", false, 20, 4, "0.8"},
    };
    for (const Case& c : cases) {
        LocaleScope locale(c.locale);
        seen.clear();
        _IS_Options options;
        options.option = 1;
        options.inches = c.recordInInches;
        options.X1 = c.x1;
        check().command(kCancel);
        EXPECT_EQ(runTab(*this, *bundle, options), 2);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].width, std::to_string(c.opensOn)) << c.locale << " " << c.x1;
        if (c.opensOn == 4) EXPECT_EQ(seen[0].length, c.field) << c.locale << " " << c.x1;
        EXPECT_EQ(seen[0].lengthUnit, c.opensOn == 4 ? "enabled" : "disabled");
        EXPECT_EQ(options.X1, c.x1);  // Cancel changes nothing
    }

    // Custom 20 mm in a metric locale; 0.8 in in a U.S. one: both store 20 mm.
    for (const char* locale : {"de_DE", "en_US"}) {
        LocaleScope l(locale);
        _IS_Options options;
        const std::string typed = std::string(locale) == "de_DE" ? "20" : "0.8";
        driver.chooseByValue(tpde(kTabShiftPopup), 4).clear(tpde(kTabShiftField)).type(tpde(kTabShiftField), typed);
        driver.command(kOK);
        EXPECT_EQ(runTab(*this, *bundle, options), 1);
        EXPECT_EQ(options.option, 1);
        EXPECT_FALSE(options.inches);
        EXPECT_EQ(options.X1, 20) << locale;
    }
    // A template and None.
    LocaleScope de("de_DE");
    _IS_Options options;
    driver.chooseByValue(tpde(kTabShiftPopup), 3).command(kOK);
    EXPECT_EQ(runTab(*this, *bundle, options), 1);
    EXPECT_EQ(options.X1, 13);
    driver.chooseByValue(tpde(kTabShiftPopup), 1).command(kOK);
    EXPECT_EQ(runTab(*this, *bundle, options), 1);
    EXPECT_EQ(options.option, kValueNotSet);
}

TEST_F(SetupDialogs, TabShiftUnitSwitchesConvertOnceAndOutOfRangeStaysOpen) {
    LocaleScope de("de_DE");
    _IS_Options options;
    options.option = 1;
    options.inches = false;
    options.X1 = 20;
    // The unit already shown converts nothing; inches and back gives 0.8 and 20 again.
    driver.click(tpde(kTabMillimetersRadio));
    check().click(tpde(kTabInchesRadio));
    check().click(tpde(kTabMillimetersRadio));
    check();
    // 70 mm is above 50: a beep, the field shows 50, nothing stored, the dialog stays.
    driver.clear(tpde(kTabShiftField)).type(tpde(kTabShiftField), "70").command(kOK);
    check().command(kCancel);
    EXPECT_EQ(runTab(*this, *bundle, options), 2);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].length, "20");
    EXPECT_EQ(seen[1].length, "0,8");
    EXPECT_EQ(seen[2].length, "20");
    EXPECT_EQ(seen[3].length, "50");
    EXPECT_EQ(driver.beeps(), 1);
    EXPECT_EQ(options.X1, 20);
}

}  // namespace
}  // namespace ard::test

namespace ard::test {
namespace {

TEST(MeasurementSystem, USForUSAndThePOSIXLocaleMillimetresElsewhere) {
    struct Case {
        const char* locale;
        MeasurementSystem system;
    };
    for (const Case& c : {Case{"en_US", MeasurementSystem::US}, Case{"C", MeasurementSystem::US},
                          Case{"POSIX", MeasurementSystem::US}, Case{"de_DE", MeasurementSystem::Metric},
                          Case{"fr_CA", MeasurementSystem::Metric}, Case{"en_GB", MeasurementSystem::Other}}) {
        UErrorCode st = U_ZERO_ERROR;
        icu::Locale old = icu::Locale::getDefault();
        icu::Locale::setDefault(icu::Locale::createCanonical(c.locale), st);
        EXPECT_EQ(CurrentMeasurementSystem(), c.system) << c.locale;
        EXPECT_EQ(MeasuresInInches(), c.system == MeasurementSystem::US) << c.locale;
        icu::Locale::setDefault(old, st);
    }
}

}  // namespace
}  // namespace ard::test

namespace ard::test {
namespace {

// The advanced selection, with the state of its pop-ups read while it runs.
struct AdvancedSeen {
    std::int32_t size = 0, color = 0, type = 0;
    bool sizeEnabled = false, punchedVisible = false, punchedEnabled = true;
    std::string punchedHelp, infoDrawn;
};

TEST_F(SetupDialogs, AdvancedSelectionEditsACopyAndItsPopupsShowTheCopy) {
    SessionScope printer(SamplePPD("Ardenta7110.ppd"));
    LocaleScope us("en_US");
    ImageImportManager images(bundle->resourcesPath());  // what the shell holds while open
    std::vector<AdvancedSeen> seenAdvanced;
    auto& app = ui::Application::shared();
    auto look = app.installHandler({ui::kEventCommandProcess}, [&](ui::Event& e) -> OSStatus {
        ui::Window* w = app.modalWindow();
        if (e.command.id != FourCC("Tadv") || !w) return eventNotHandledErr;
        auto item = [w](std::int32_t id) {
            ui::Control* c = w->findControl(tpde(id));
            return c && c->menu() && c->menu()->item(c->value()) ? c->menu()->item(c->value())->value : -1;
        };
        AdvancedSeen s{item(kAdvancedSizePopup), item(kAdvancedColorPopup), item(kAdvancedTypePopup)};
        s.sizeEnabled = w->findControl(tpde(kAdvancedSizePopup))->isEffectivelyEnabled();
        ui::Control* punched = w->findControl(tpde(kAdvancedPunched));
        s.punchedVisible = punched->isEffectivelyVisible();
        s.punchedEnabled = punched->isEffectivelyEnabled();
        s.punchedHelp = punched->helpTag();
        const auto& drawn = w->findControl(ui::ControlID{FourCC("Tadv"), 7})->drawnImages();
        s.infoDrawn = drawn.empty() ? "" : drawn.back();
        seenAdvanced.push_back(s);
        return noErr;
    });
    Stock stock;
    DefaultStock(&stock, kExceptionContext);
    stock.setSize(4);
    std::int32_t result = 0;
    // Transparency turns the colour Clear; a cancelled custom size leaves the size as it
    // was, shown so; OK hands the copy back.
    driver.command(FourCC("Tadv"));
    driver.chooseByValue(tpde(kAdvancedTypePopup), 2).command(FourCC("Tadv"));
    driver.chooseByValue(tpde(kAdvancedSizePopup), 75).command(kCancel).command(FourCC("Tadv"));
    driver.command(kOK);
    ASSERT_EQ(RunModalAdvancedStockSelection(bundle.get(), kDialogModeAdd, kExceptionContext, true, &stock, &result),
              noErr);
    EXPECT_FALSE(driver.failed()) << driver.failure();
    EXPECT_EQ(result, 1);
    ASSERT_EQ(seenAdvanced.size(), 3u);
    EXPECT_EQ(seenAdvanced[0].size, 4);
    EXPECT_TRUE(seenAdvanced[0].sizeEnabled);
    EXPECT_FALSE(seenAdvanced[0].punchedVisible);
    EXPECT_EQ(seenAdvanced[1].type, 2);
    EXPECT_EQ(seenAdvanced[1].color, 6);
    EXPECT_EQ(seenAdvanced[2].size, 4);
    EXPECT_EQ(stock.type(), 2);
    EXPECT_EQ(stock.color(), 6);
    EXPECT_EQ(stock.size(), 4);

    // The paper library's window at job level: no size, the other attributes shown
    // disabled with their note; Cancel keeps the stock.
    seenAdvanced.clear();
    Stock job;
    DefaultStock(&job, kJobLevel);
    driver.command(FourCC("Tadv")).chooseByValue(tpde(kAdvancedColorPopup), 2).command(kCancel);
    ASSERT_EQ(RunModalAdvancedStockSelection(bundle.get(), kDialogModeAdd, kJobLevel, false, &job, &result), noErr);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(job.color(), 1);
    ASSERT_EQ(seenAdvanced.size(), 1u);
    EXPECT_FALSE(seenAdvanced[0].sizeEnabled);
    EXPECT_TRUE(seenAdvanced[0].punchedVisible);
    EXPECT_FALSE(seenAdvanced[0].punchedEnabled);
    EXPECT_EQ(seenAdvanced[0].punchedHelp, "This printer does not take this attribute from the paper library.");
    EXPECT_EQ(seenAdvanced[0].infoDrawn, "NamedPaper_Info.icns");
    EXPECT_EQ(RunModalAdvancedStockSelection(bundle.get(), kDialogModeAdd, kJobLevel, false, nullptr, &result), paramErr);
}

}  // namespace
}  // namespace ard::test
