// The watermark editor in the real bundle, opened from the Layout/Watermark panel: its
// defaults, units and ranges, modes, colour well, font dialog, chooser and help, and what
// reaches the store on OK and on Cancel.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unicode/coll.h>

#include <cmath>
#include <filesystem>

#include "platform/core/AtomicFile.h"
#include "platform/core/PropertyList.h"
#include "platform/ui/Application.h"
#include "platform/ui/ColorWell.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "tests/common/prefs/PreferenceFolders.h"
#include "tests/support/TestHost.h"
#include "watermark/WatermarkStore.h"

namespace ard::test {
namespace {

// The list of watermarks in the panel. The editor window uses the same number for its button that
// chooses a picture, so which control tpde(6007) means depends on the window in front.
const ui::ControlID kMenu = tpde(6007);

// Runs the whole application under a scripted driver. Driver calls queue up steps, and play()
// carries them out, including the inspect blocks, so results are read from the store after play()
// returns. A script has to close the editor with "ok  " or "not!" before its play() can end.
class WatermarkEditor : public PreferenceFolders {
protected:
    // The locale must be in place before the host starts, since the unit for a new watermark and
    // the first unit shown depend on it.
    void SetUp() override {
        PreferenceFolders::SetUp();
        ::setenv("LC_ALL", "en_US.UTF-8", 1);  // inches
    }
    void TearDown() override {
        ::unsetenv("LC_ALL");
        // The application goes before the base class tears down its folders, the reverse of the
        // order in which they were set up.
        host.reset();
        PreferenceFolders::TearDown();
    }
    void open() {
        host = std::make_unique<TestHost>();
        ASSERT_EQ(host->startAndOpen(), noErr);
        const int tab = host->find(shellID(16))->menu()->findByTitle("Layout/Watermark");
        host->driver().chooseByIndex(shellID(16), tab);
        host->play();
    }
    // The editor's control (the front window is the editor while it runs).
    static ui::Control* editor(std::int32_t n) {
        // The window is looked up on each call, because the front window changes during a script.
        // While the font dialog is open, the same helper finds that dialog's controls.
        ui::Window* w = ui::Application::shared().frontWindow();
        return w ? w->findControl(tpde(n)) : nullptr;
    }
    // The well is found by its type among the direct children of the window, not by an ID. It
    // returns null when there is no window or no well.
    static ui::ColorWell* well() {
        ui::Window* w = ui::Application::shared().frontWindow();
        for (int i = 0; w && i < w->root().childCount(); ++i)
            if (auto* c = dynamic_cast<ui::ColorWell*>(w->root().child(i))) return c;
        return nullptr;
    }
    // Writes the record straight to the store, so a test can start from offsets that the editor's
    // whole steps could not produce. Offsets are in inches whatever the units say; units 0 shows
    // them in tenths of an inch and 1 in millimetres.
    void storeRecord(const char* text, float x, float y, std::int32_t units) {
        WatermarkData r;
        setWatermarkText(r.textString, text);
        setWatermarkText(r.fontName, "ArialMT");
        r.fontSize = 72;
        r.angle = 10;
        r.density = 50;
        r.scale = 100;
        r.xOffset = x;
        r.yOffset = y;
        r.units = units;
        r.wellColor = {1, 0, 0, 1};
        r.isText = 1;
        ASSERT_TRUE(storeWatermarkUnderName(kWatermarkStoreFile, r, {}));
    }
    // Queues the choice of the record and the Edit command; the editor opens only when play()
    // reaches them.
    void edit(const char* name) {
        host->driver().chooseByTitle(kMenu, name).chooseByCommand(kMenu, FourCC("TWmE"));
    }
    WatermarkData stored(const char* name) {
        WatermarkData r;
        loadWatermarkData(kWatermarkStoreFile, name, r);
        return r;
    }
    std::unique_ptr<TestHost> host;
};

TEST_F(WatermarkEditor, NewOpensWithTheDefaultsInTextMode) {
    open();
    host->driver().chooseByCommand(kMenu, FourCC("TWmN")).inspect([] {
        ASSERT_TRUE(editor(6002));
        EXPECT_EQ(ui::Application::shared().frontWindow()->title(), "Watermark Editor");
        EXPECT_EQ(editor(6001)->value(), 1);
        EXPECT_EQ(editor(6005)->value(), 0);
        EXPECT_TRUE(editor(6002)->isEffectivelyEnabled());
        EXPECT_FALSE(editor(6006)->isEffectivelyEnabled());
        EXPECT_TRUE(editor(6009)->isEffectivelyVisible());
        EXPECT_FALSE(editor(6013)->isEffectivelyVisible());
        EXPECT_EQ(editor(6010)->value(), 45);
        EXPECT_EQ(editor(6018)->value(), 25);
        EXPECT_EQ(editor(6014)->value(), 100);
        EXPECT_EQ(editor(6023)->text(), "0.0");
        EXPECT_EQ(editor(6028)->value(), 1);  // inches in the U.S.
        ASSERT_TRUE(well());
        // Colour components have 16 bits here, so this is pure blue.
        EXPECT_EQ(well()->color(), (ui::RGBColor{0, 0, 65535}));
        // Sliders: angle -180..180, scale 10..400, density 1..100.
        EXPECT_EQ(editor(6011)->minimum(), -180);
        EXPECT_EQ(editor(6011)->maximum(), 180);
        EXPECT_EQ(editor(6015)->minimum(), 10);
        EXPECT_EQ(editor(6015)->maximum(), 400);
        EXPECT_EQ(editor(6019)->minimum(), 1);
        EXPECT_EQ(editor(6019)->maximum(), 100);
        // Letter: -42..42 and -55..55 tenths of an inch.
        EXPECT_EQ(editor(6024)->minimum(), -42);
        EXPECT_EQ(editor(6024)->maximum(), 42);
        EXPECT_EQ(editor(6026)->minimum(), -55);
        EXPECT_EQ(editor(6026)->maximum(), 55);
    });
    host->driver().command(FourCC("not!"));
    host->play();
}

// The editor works in whole steps of the unit shown, so opening, switching and saving each round
// the offset. The test follows 1.25 inches through these steps and back.
TEST_F(WatermarkEditor, InchesRoundToEvenAndMillimetresConvertBothWays) {
    storeRecord("Offset", 1.25f, 0, 0);
    storeRecord("Metric", 1.25f, 0, 1);
    open();
    edit("Offset");
    host->driver().inspect([] {
        EXPECT_EQ(editor(6024)->value(), 12);  // 12.5 to even
        EXPECT_EQ(editor(6023)->text(), "1.2");
    });
    host->driver().click(tpde(6042)).inspect([] {
        // The conversion starts from the 12 steps shown, not from the stored 1.25 inches, which
        // would have given 31.75 and so 32.
        EXPECT_EQ(editor(6024)->value(), 30);  // 12 x 2.54 = 30.48
        EXPECT_EQ(editor(6023)->text(), "30");
        EXPECT_EQ(editor(6024)->minimum(), -107);  // 612 / 72 x 25.4 / 2 = 107.95
    });
    host->driver().command(FourCC("ok  "));
    host->play();
    WatermarkData r = stored("Offset");
    EXPECT_EQ(r.units, 1);
    // Saved in inches again: 30 / 25.4 is about 1.181, no longer the original 1.25.
    EXPECT_FLOAT_EQ(r.xOffset, float(30 / 25.4));

    edit("Offset");
    host->driver().inspect([] { EXPECT_EQ(editor(6024)->value(), 30); });
    host->driver().click(tpde(6041)).inspect([] {
        EXPECT_EQ(editor(6024)->value(), 12);  // 30 x 0.3937 = 11.81
        EXPECT_EQ(editor(6023)->text(), "1.2");
    });
    host->driver().command(FourCC("ok  "));
    host->play();
    // The way back ends at 12 tenths, so the record now holds 1.2 inches.
    EXPECT_FLOAT_EQ(stored("Offset").xOffset, 1.2f);
    EXPECT_EQ(stored("Offset").units, 0);

    edit("Metric");
    // This record was stored with millimetres as its unit, so it opens in them without a switch:
    // 1.25 x 25.4 = 31.75.
    host->driver().inspect([] { EXPECT_EQ(editor(6024)->value(), 32); });  // 31.75 rounded
    host->driver().command(FourCC("not!"));
    host->play();
}

TEST_F(WatermarkEditor, LetterBoundsSurviveAUnitSwitch) {
    storeRecord("Edge", 4.2f, 5.5f, 0);
    open();
    edit("Edge");
    // Taken before play() runs the queued steps, so a beep at any point from opening the editor to
    // OK would count.
    const int beepsBefore = host->driver().beeps();
    host->driver().inspect([] {
        EXPECT_EQ(editor(6024)->value(), 42);
        EXPECT_EQ(editor(6026)->value(), 55);
    });
    host->driver().click(tpde(6042)).inspect([] {
        EXPECT_EQ(editor(6024)->value(), 107);  // 106.68 rounds to 107, within 107
        EXPECT_EQ(editor(6026)->value(), 139);  // 139.7 rounds to 140, clamped to the 139 limit
        EXPECT_EQ(editor(6026)->maximum(), 139);
    });
    host->driver().command(FourCC("ok  "));
    host->play();
    EXPECT_EQ(host->driver().beeps(), beepsBefore);
    // What is saved is the clamped 139 mm, about 5.47 inches, not the 5.5 the record started with.
    EXPECT_FLOAT_EQ(stored("Edge").yOffset, float(139 / 25.4));
}

TEST_F(WatermarkEditor, ModesEmptyTheOtherTextAndCancelLeavesTheStoreAlone) {
    storeRecord("Keep", 0, 0, 0);
    open();
    host->driver().chooseByTitle(kMenu, "Keep");  // the panel's preview records its glyphs
    host->play();
    // The file is read after the panel's preview has added the glyphs. An earlier copy would
    // differ for that reason alone, even if Cancel wrote nothing.
    const std::string before = file::readAll(sharedFile(kWatermarkStoreFile)).value_or("");
    host->driver().chooseByCommand(kMenu, FourCC("TWmE"));
    // The typed letters follow the text already there, giving "Keeper". These edits must survive
    // the change of mode but not the Cancel.
    host->driver().setValue(tpde(6011), 90).type(tpde(6002), "er");
    host->driver().click(tpde(6005)).inspect([] {
        EXPECT_FALSE(editor(6009)->isEffectivelyVisible());
        EXPECT_TRUE(editor(6013)->isEffectivelyVisible());
        EXPECT_FALSE(well()->isEffectivelyEnabled());
        EXPECT_TRUE(editor(6006)->isEffectivelyEnabled());
    });
    // Back in text mode the text returns as it was typed, not as it was stored.
    host->driver().click(tpde(6001)).inspect([] { EXPECT_EQ(editor(6002)->text(), "Keeper"); });
    host->driver().command(FourCC("not!"));
    host->play();
    // Comparing the whole file catches a change to any record, not just to this one's angle.
    EXPECT_EQ(file::readAll(sharedFile(kWatermarkStoreFile)).value_or(""), before);
    EXPECT_EQ(stored("Keep").angle, 10);
}

TEST_F(WatermarkEditor, GreyFromTheWellIsStoredAsHalfAndShownAgain) {
    storeRecord("Grey", 0, 0, 0);
    open();
    edit("Grey");
    // The click opens the colour picker, and the next step supplies its answer.
    host->driver().click(tpde(6035)).answerColor(ui::RGBColor{32768, 32768, 32768});
    host->driver().command(FourCC("ok  "));
    host->play();
    WatermarkData r = stored("Grey");
    // 32768 / 65535 is about 0.500008, hence the small tolerance. Multiplying back and rounding
    // gives 32768 again, which the second opening checks.
    EXPECT_NEAR(r.wellColor.red, 0.5, 1e-4);
    EXPECT_FLOAT_EQ(r.wellColor.red, r.wellColor.blue);
    // The text is drawn from fontColor while the editor shows wellColor, so one choice has to set
    // both.
    EXPECT_FLOAT_EQ(r.fontColor.green, r.wellColor.green);
    EXPECT_FLOAT_EQ(r.wellColor.alpha, 1);
    edit("Grey");
    host->driver().inspect([] { EXPECT_EQ(well()->color(), (ui::RGBColor{32768, 32768, 32768})); });
    host->driver().command(FourCC("not!"));
    host->play();
}

TEST_F(WatermarkEditor, FontDialogListsByNameInNumericOrderAndStartsAtTheResolvedFont) {
    storeRecord("Fonts", 0, 0, 0);
    open();
    edit("Fonts");
    host->driver().click(tpde(6004)).inspect([] {
        ui::Control* popup = editor(1001);
        ASSERT_TRUE(popup && popup->menu());
        const ui::Menu& m = *popup->menu();
        EXPECT_EQ(m.item(popup->value())->title, "Liberation Sans");  // ArialMT resolved
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getDefault(), status));
        // Numeric collation compares runs of digits as numbers, so a name with 9 sorts before the
        // same name with 10.
        c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        // Menu items count from 1, so the comparison of neighbours starts at 2. Equal names are
        // allowed; only a step backwards fails.
        for (int i = 2; i <= m.count(); ++i) {
            UErrorCode e = U_ZERO_ERROR;
            EXPECT_NE(c->compareUTF8(m.item(i)->title, m.item(i - 1)->title, e), UCOL_LESS) << m.item(i)->title;
        }
        EXPECT_EQ(editor(1004)->value(), 72);
        EXPECT_EQ(editor(1004)->maximum(), 999);
    });
    // The first choice is cancelled in the font dialog, which is then opened again. The choice is
    // made a second time and confirmed.
    host->driver().chooseByTitle(tpde(1001), "DejaVu Sans Bold").command(FourCC("not!"));
    host->driver().click(tpde(6004)).chooseByTitle(tpde(1001), "DejaVu Sans Bold");
    // This OK closes the font dialog and the one after it the editor; without the second, nothing
    // would reach the store.
    host->driver().clear(tpde(1003)).type(tpde(1003), "36").command(FourCC("ok  "));
    host->driver().command(FourCC("ok  "));
    host->play();
    WatermarkData r = stored("Fonts");
    EXPECT_STREQ(r.fontName, "DejaVuSans-Bold");
    EXPECT_EQ(r.fontSize, 36);
}

TEST_F(WatermarkEditor, ChosenPictureIsPreviewedAndHelpOpensTheEditorsPage) {
    const std::string png = base_ + "/logo.png";
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 50);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0.5, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, png.c_str());
    cairo_surface_destroy(s);
    open();
    host->driver().chooseByCommand(kMenu, FourCC("TWmN")).click(tpde(6005));
    host->driver().click(tpde(6007)).answerFile(png).inspect([] {
        // The field shows the bare file name; the full path is kept in the record's filePath.
        EXPECT_EQ(editor(6006)->text(), "logo.png");
        auto pdf = editor(6030)->drawnDocument();
        ASSERT_TRUE(pdf);
    });
    // Help leaves the editor open, so the OK that follows still reaches it and saves the record.
    host->driver().command(FourCC("Thlp")).command(FourCC("ok  "));
    host->play();
    ASSERT_FALSE(host->driver().helpPages().empty());
    EXPECT_EQ(host->driver().helpPages().back().page, "Layout_Watermark/Watermark/M_Watermark_Editor.htm");
    // A picture is stored under its file name, and its text must be empty.
    WatermarkData r = stored("logo.png");
    EXPECT_STREQ(r.filePath, png.c_str());
    EXPECT_EQ(r.textString[0], '\0');
    EXPECT_EQ(r.scale, 100);
}

}  // namespace
}  // namespace ard::test
