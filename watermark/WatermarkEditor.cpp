/*
 * Runs the modal watermark editor with its nested font panel, and converts offsets between stored
 * inches and the whole numbers the controls hold. All handlers share one Editor. Commands change
 * the record or the controls, and each control hit or text change leads to a pass that copies
 * control values into the record and renders the preview when something differed. Edits go
 * straight into the caller's record, even when the dialog ends with Cancel, so the caller must
 * look at the result before keeping them.
 */
#include "watermark/WatermarkEditor.h"

#include <unicode/locid.h>
#include <unicode/ulocdata.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/InputLimits.h"
#include "common/dialogs/Localization.h"
#include "common/dialogs/MeasurementSystem.h"
#include "common/dialogs/SpinControl.h"
#include "platform/core/Bundle.h"
#include "platform/graphics/Fonts.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "watermark/ColorSwatch.h"
#include "watermark/WatermarkPreview.h"

namespace ard {

namespace {

constexpr const char* kInterfaceFile = "WatermarkEditor";
constexpr const char* kWindowName = "Editor";
constexpr const char* kFontInterfaceFile = "FontPanel";
constexpr const char* kFontWindowName = "FontPanel";
constexpr const char* kHelpPage = "Layout_Watermark/Watermark/M_Watermark_Editor.htm";
// Even at UTF-8's four bytes per code point, 100 of them take 400 bytes and fit the 512-byte
// textString with its NUL.
constexpr int kMaxTextCharacters = 100;

// These numbers must match the control IDs in the interface file, since controls are looked up by
// them.
enum : std::int32_t {
    kTextRadio = 6001, kTextField = 6002, kFontsButton = 6004, kPictureRadio = 6005, kFileField = 6006,
    kChooseButton = 6007, kAngleLabel = 6008, kAngleField = 6009, kAngleArrows = 6010, kAngleSlider = 6011,
    kAngleUnit = 6031, kScaleLabel = 6012, kScaleField = 6013, kScaleArrows = 6014, kScaleSlider = 6015,
    kScaleUnit = 6032, kDensityLabel = 6016, kDensityField = 6017, kDensityArrows = 6018, kDensitySlider = 6019,
    kPositionLabel = 6020, kHorizontalLabel = 6021, kVerticalLabel = 6022, kHorizontalField = 6023,
    kHorizontalArrows = 6024, kVerticalField = 6025, kVerticalArrows = 6026, kCenterButton = 6027,
    kUnitsGroup = 6028, kPreviewLabel = 6029, kPreview = 6030, kColorWell = 6035, kOKButton = 1, kCancelButton = 2, kHelpButton = 3,
};
// IDs in the font panel's own window, looked up there and not through Editor::find.
enum : std::int32_t { kFontLabel = 1000, kFontPopup = 1001, kSizeLabel = 1002, kSizeField = 1003, kSizeArrows = 1004 };

constexpr FourCC kTextMode{"TwmT"}, kPictureMode{"TwmP"}, kShowFonts{"TwmF"}, kChooseFile{"TwCF"},
    kCenter{"TwmC"}, kUnits{"TwmU"}, kSwatchCommand{"Tswh"}, kOK{"ok  "}, kCancel{"not!"}, kHelp{"Thlp"};
constexpr ui::Rect kSwatchBounds = ui::Rect::fromSize(281, 43, 53, 30);

// State of one run of the dialog. The window and the record are borrowed: the record is the
// caller's, and the window is disposed of by WindowDisposer.
struct Editor {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    WatermarkData* record = nullptr;
    // Starts as cancelled (2), so the one way to report 1 is an accepted OK.
    std::int32_t result = 2;
    // The units the offset arrows currently count in, held to 0 or 1. It must change together with
    // the arrows' ranges and values, or numbers would be read in the wrong unit.
    std::int32_t units = 0;
    WatermarkOKCheck okCheck;
    ui::Control* swatch = nullptr;
    WatermarkPreview preview;
    // False until the first render, so a draw that comes earlier still renders first.
    bool rendered = false;

    ui::Control* find(std::int32_t n) const { return window->findControl(ui::ControlID{FourCC("TPDE"), n}); }
    std::string text(const char* key) const { return bundle->localizedString(key); }
};

// In the default rounding mode nearbyint takes ties to the even number: 2.5 gives 2 and 3.5 gives
// 4. Clamping before the cast keeps a huge value from being an undefined conversion.
std::int32_t roundHalfEven(double v) {
    if (!std::isfinite(v)) return 0;
    return std::int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}
// Truncation towards zero keeps the offset limits symmetric: -42.5 gives -42 and 42.5 gives 42.
std::int32_t cut(double v) {
    if (!std::isfinite(v)) return 0;
    return std::int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// Starts a new text watermark with no text yet, so name() is empty and OK is refused until
// something is typed. The paper size is not touched, because the caller sets it before the editor
// runs.
void setDefaultValues(WatermarkData& r, std::int32_t units) {
    r.textString[0] = r.filename[0] = r.filePath[0] = '\0';
    setWatermarkText(r.fontName, "ArialMT");
    r.fontSize = 72;
    r.wellColor = r.fontColor = WatermarkColor{0, 0, 1, 1};
    r.xOffset = r.yOffset = 0;
    r.xPos = r.yPos = 0;
    r.angle = 45;
    r.density = 25;
    r.scale = 100;
    r.units = units;
    r.isText = 1;
}

bool isTextMode(const Editor& ed) {
    ui::Control* radio = ed.find(kTextRadio);
    return radio && radio->value() == 1;
}

void setRange(ui::Control* c, std::int32_t minimum, std::int32_t maximum) {
    if (!c) return;
    c->setMinimum(minimum);
    c->setMaximum(maximum);
}

// Ties arrows to their field, slider and the preview.
void makeSpin(Editor& ed, std::int32_t arrows, std::int32_t field, std::int32_t slider, FourCC suffixTag,
              std::int32_t minimum, std::int32_t maximum, std::int32_t value, std::int32_t decimals) {
    // The tags and ranges are set before CreateSpinControl and the value after it. The font panel
    // keeps the same order.
    ui::Control* a = ed.find(arrows);
    if (!a) return;
    a->setProperty(kSpinCreator, kSpinEditTag, field);
    // A slider of 0 means the arrows have none, as with the two offset fields.
    if (slider) a->setProperty(kSpinCreator, kSpinOtherTag, slider);
    if (suffixTag) a->setProperty(kSpinCreator, suffixTag, true);
    a->setProperty(kSpinCreator, kSpinRedrawTag, std::int32_t(kPreview));
    a->setProperty(kSpinCreator, kSpinDecimalsTag, decimals);
    setRange(a, minimum, maximum);
    setRange(ed.find(slider), minimum, maximum);
    CreateSpinControl(a);
    // A record value outside the range is pulled in, for example an angle of 200 to 180. The
    // record itself takes over the clamped number at the next unforced render pass.
    SetSpinControlValue(a, std::clamp(value, minimum, maximum), false);
}

void setOffsetFields(Editor& ed, std::int32_t horizontal, std::int32_t vertical) {
    const WatermarkData& r = *ed.record;
    // Inches are counted in tenths and shown with one decimal, so 15 reads as 1.5. Millimetres are
    // whole numbers.
    const std::int32_t decimals = ed.units == 0 ? 1 : 0;
    for (auto [arrows, field, value, paper] :
         {std::tuple{kHorizontalArrows, kHorizontalField, horizontal, r.paperWidth},
          std::tuple{kVerticalArrows, kVerticalField, vertical, r.paperHeight}}) {
        // The offset passed here is 0 because just the range is used; the value to show comes from
        // the caller.
        OffsetField range = OffsetFieldFor(0, paper, ed.units);
        makeSpin(ed, arrows, field, 0, FourCC(), range.minimum, range.maximum, value, decimals);
    }
}

// Units as the record opens: the numbers from the stored offsets.
void handleUnitsRadioUponInitialize(Editor& ed) {
    // Must come before setOffsetFields, which reads ed.units. A stored value other than 1 counts
    // as inches.
    ed.units = ed.record->units == 1 ? 1 : 0;
    // The radio group counts from 1: 1 is inches, 2 is millimetres.
    if (ui::Control* group = ed.find(kUnitsGroup)) group->setValue(ed.units + 1);
    const WatermarkData& r = *ed.record;
    setOffsetFields(ed, OffsetFieldFor(r.xOffset, r.paperWidth, ed.units).value,
                    OffsetFieldFor(r.yOffset, r.paperHeight, ed.units).value);
}

// A switch of units: the shown numbers are read before the new ranges apply, converted
// and clamped, so a number at the old bound never falls outside the new one.
void handleUnitsRadio(Editor& ed) {
    ui::Control* group = ed.find(kUnitsGroup);
    const std::int32_t units = group && group->value() == 2 ? 1 : 0;
    // Choosing the units already in use changes nothing, so the numbers are not rounded again.
    if (units == ed.units) return;
    ui::Control* h = ed.find(kHorizontalArrows);
    ui::Control* v = ed.find(kVerticalArrows);
    const std::int32_t shownH = h ? h->value() : 0, shownV = v ? v->value() : 0;
    const std::int32_t from = ed.units;
    ed.units = units;
    ed.record->units = units;
    // For example 15 tenths of an inch become 38 millimetres (38.1 rounded), and switching back
    // gives 15 again (14.96 rounded).
    setOffsetFields(ed, ConvertOffsetNumber(shownH, from, units), ConvertOffsetNumber(shownV, from, units));
}

// Puts the controls and the record into one mode. The name of the other kind is emptied, which
// matters because DrawWatermark prefers a text over a picture. The text and file fields keep their
// contents, and so does filePath, so switching back restores the earlier choice from them.
void handleTextPictureRadios(Editor& ed, bool text) {
    WatermarkData& r = *ed.record;
    auto set = [&](std::int32_t id, auto&& f) {
        if (ui::Control* c = ed.find(id)) f(*c);
    };
    set(kTextRadio, [&](ui::Control& c) { c.setValue(text ? 1 : 0); });
    set(kPictureRadio, [&](ui::Control& c) { c.setValue(text ? 0 : 1); });
    for (std::int32_t id : {kTextField, kFontsButton}) set(id, [&](ui::Control& c) { c.setEnabled(text); });
    for (std::int32_t id : {kFileField, kChooseButton}) set(id, [&](ui::Control& c) { c.setEnabled(!text); });
    if (ed.swatch) ed.swatch->setEnabled(text);
    for (std::int32_t id : {kAngleLabel, kAngleField, kAngleArrows, kAngleSlider, kAngleUnit})
        set(id, [&](ui::Control& c) { c.setVisible(text); });
    for (std::int32_t id : {kScaleLabel, kScaleField, kScaleArrows, kScaleSlider, kScaleUnit})
        set(id, [&](ui::Control& c) { c.setVisible(!text); });
    if (text) {
        r.isText = 1;
        r.filename[0] = '\0';
        ui::Control* field = ed.find(kTextField);
        // A missing field or a text that does not fit leaves the text empty instead of keeping an
        // old one.
        if (!field || !setWatermarkText(r.textString, field->text())) r.textString[0] = '\0';
    } else {
        r.isText = 0;
        r.textString[0] = '\0';
        ui::Control* field = ed.find(kFileField);
        if (!field || !setWatermarkText(r.filename, field->text())) r.filename[0] = '\0';
    }
}

void SyncToUI(Editor& ed) {
    WatermarkData& r = *ed.record;
    // The mode follows from the contents, since isText is not among the stored fields. A text wins
    // over a file name, and an empty record opens as text.
    const bool text = r.textString[0] || !r.filename[0];
    // Both fields must be filled before handleTextPictureRadios runs at the end, as it reads the
    // record's text or file name back from them.
    if (ui::Control* f = ed.find(kTextField)) f->setText(r.textString);
    if (ui::Control* f = ed.find(kFileField)) f->setText(text ? "" : r.filename);
    // Scales 0 to 1 up to 0 to 65535; 0.5 gives 32767.5, which rounds to the even 32768. NaN and
    // infinity count as 0.
    auto component = [](float c) { return std::uint16_t(roundHalfEven(std::clamp(std::isfinite(c) ? c : 0.0f, 0.0f, 1.0f) * 65535.0)); };
    HIColorSwatchSetColor(ed.swatch, ui::RGBColor{component(r.wellColor.red), component(r.wellColor.green),
                                                  component(r.wellColor.blue)});
    makeSpin(ed, kAngleArrows, kAngleField, kAngleSlider, kSpinAngleTag, -180, 180, r.angle, 0);
    makeSpin(ed, kScaleArrows, kScaleField, kScaleSlider, kSpinPercentTag, 10, 400, r.scale, 0);
    makeSpin(ed, kDensityArrows, kDensityField, kDensitySlider, kSpinPercentTag, 1, 100, r.density, 0);
    handleUnitsRadioUponInitialize(ed);
    handleTextPictureRadios(ed, text);
}

void render(Editor& ed) {
    // Previews of an unsaved edit are recorded in no store.
    ed.preview.render(ed.record->paperWidth, ed.record->paperHeight, *ed.record, WatermarkAlpha(*ed.record));
    ed.rendered = true;
    if (ui::Control* p = ed.find(kPreview)) p->redraw();
}

// The record follows the controls; renders when anything differed (or when forced).
void renderWatermarkIfNecessary(Editor& ed, bool force) {
    // With force the controls are not read at all: the caller has already put its change into the
    // record and just wants a render. Without it, differences are collected first and decide
    // whether to render.
    WatermarkData& r = *ed.record;
    bool changed = false;
    auto take = [&](std::int32_t arrows, auto& field) {
        if (ui::Control* a = ed.find(arrows); a && field != a->value()) {
            field = a->value();
            changed = true;
        }
    };
    if (!force) {
        take(kAngleArrows, r.angle);
        take(kScaleArrows, r.scale);
        take(kDensityArrows, r.density);
        for (auto [arrows, offset] : {std::pair{kHorizontalArrows, &r.xOffset}, std::pair{kVerticalArrows, &r.yOffset}})
            if (ui::Control* a = ed.find(arrows)) {
                // The same number gives the same float each time, so an untouched field causes no
                // change. An offset between two steps is rounded on the first unforced pass: 0.12
                // inches shows as 1 and becomes 0.1.
                const float inches = OffsetInchesFor(a->value(), ed.units);
                if (inches != *offset) {
                    *offset = inches;
                    changed = true;
                }
            }
        if (isTextMode(ed)) {
            ui::Control* f = ed.find(kTextField);
            // A text too long for the field leaves the record and the preview at the last one that
            // fitted.
            if (f && f->text() != r.textString && setWatermarkText(r.textString, f->text())) changed = true;
        } else if (ui::Control* f = ed.find(kFileField); f && f->text() != r.filename) {
            changed = true;
        }
    }
    if (force || changed || !ed.rendered) render(ed);
}

void alertRefusal(const Editor& ed, const char* key) {
    ui::AlertRequest alert;
    alert.level = ui::AlertLevel::Caution;
    alert.title = ed.text(key);
    alert.message = alert.title;
    alert.buttons = {ed.text("OK Command")};
    ui::Application::shared().alert(alert);
}

void chooseFile(Editor& ed) {
    std::string path;
    // A cancelled or failed choice leaves the record as it was.
    if (ui::Application::shared().driver().chooseFile(graphics::pictureFileTypes(), path) != noErr || path.empty())
        return;
    // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is the
    // name. "/pictures/logo.png" gives "logo.png".
    const std::string name = path.substr(path.find_last_of('/') + 1);
    WatermarkData& r = *ed.record;
    if (!setWatermarkText(r.filePath, path) || !setWatermarkText(r.filename, name)) {
        ui::Application::shared().beep();
        return;
    }
    // The field has to show the same name, because entering picture mode reads the file name back
    // from it.
    if (ui::Control* f = ed.find(kFileField)) f->setText(name);
}

void colourChanged(Editor& ed) {
    ui::RGBColor c;
    if (HIColorSwatchGetColor(ed.swatch, &c) != noErr) return;
    // The inverse of the scaling in SyncToUI. Alpha is fixed at 1, since the swatch gives no
    // opacity; that is set through density.
    WatermarkColor colour{float(c.red / 65535.0), float(c.green / 65535.0), float(c.blue / 65535.0), 1.0f};
    ed.record->wellColor = ed.record->fontColor = colour;
}

OSStatus RunModalFontPanelDialog(Editor& ed);

// Carries out one command of the editor window. Commands that write to the record themselves end
// with a forced render; those that move the arrows need an unforced pass before it, to bring the
// new numbers into the record.
OSStatus handleCommand(Editor& ed, FourCC id) {
    ui::Application& app = ui::Application::shared();
    if (id == kTextMode || id == kPictureMode) {
        handleTextPictureRadios(ed, id == kTextMode);
        renderWatermarkIfNecessary(ed, true);
    } else if (id == kUnits) {
        handleUnitsRadio(ed);
        // The first pass reads the converted offsets into the record, the second renders even if
        // they did not differ.
        renderWatermarkIfNecessary(ed, false);
        renderWatermarkIfNecessary(ed, true);
    } else if (id == kShowFonts) {
        // If the panel cannot be opened or is cancelled, the font stays and the preview is merely
        // rendered again.
        RunModalFontPanelDialog(ed);
        renderWatermarkIfNecessary(ed, true);
    } else if (id == kSwatchCommand) {
        colourChanged(ed);
        renderWatermarkIfNecessary(ed, true);
    } else if (id == kChooseFile) {
        chooseFile(ed);
        renderWatermarkIfNecessary(ed, true);
    } else if (id == kCenter) {
        SetSpinControlValue(ed.find(kHorizontalArrows), 0, false);
        SetSpinControlValue(ed.find(kVerticalArrows), 0, false);
        // Reads the zeros just set into the offsets; the forced pass alone would render the old
        // position.
        renderWatermarkIfNecessary(ed, false);
        renderWatermarkIfNecessary(ed, true);
    } else if (id == kOK) {
        // Takes in the last control values, so the checks below see what the dialog shows.
        renderWatermarkIfNecessary(ed, false);
        // A text watermark is named by its text and a picture by its file name, so an empty one
        // cannot be accepted.
        const char* refusal = ed.record->name().empty() ? "WatermarkNameMissing" : nullptr;
        // The caller's check returns null to accept or the key of the message to show. It runs
        // after the name test and so can rely on a name.
        if (!refusal && ed.okCheck) refusal = ed.okCheck(*ed.record);
        if (refusal) {
            alertRefusal(ed, refusal);
            // The modal loop is not ended, so the dialog stays open for a correction.
            return noErr;
        }
        ed.result = 1;
        app.quitModalLoop(*ed.window);
    } else if (id == kCancel) {
        ed.result = 2;
        app.quitModalLoop(*ed.window);
    } else if (id == kHelp) {
        DisplayHelp(ed.bundle, kHelpPage, nullptr);
    } else {
        // Lets other handlers have the commands not known here.
        return eventNotHandledErr;
    }
    return noErr;
}

// Disposes of the window on every way out of the scope. It is declared before the objects that use
// the window, so it is destroyed after them. It must not be copied, or the window would be
// disposed of twice.
struct WindowDisposer {
    ui::Window* window;
    ~WindowDisposer() {
        if (window) ui::Application::shared().disposeWindow(window);
    }
};

OSStatus RunModalFontPanelDialog(Editor& ed) {
    ui::InterfaceFileRef file;
    // An error here or below returns before the record is touched.
    if (OSStatus st = ui::InterfaceFile::open(*ed.bundle, kFontInterfaceFile, file); st != noErr) return st;
    ui::Window* window = nullptr;
    if (OSStatus st = file->createWindow(kFontWindowName, window); st != noErr) return st;
    WindowDisposer disposer{window};
    auto find = [window](std::int32_t n) { return window->findControl(ui::ControlID{FourCC("TPDE"), n}); };
    SetLocalizedWindowTitle(ed.bundle, "FontPanelTitle", window);
    SetLocalizedStaticText(ed.bundle, "Font:", find(kFontLabel));
    SetLocalizedStaticText(ed.bundle, "Size:", find(kSizeLabel));
    SetLocalizedControlTitle(ed.bundle, "OK Command", window->findControl(ui::ControlID{FourCC("TPDE"), 1}));
    SetLocalizedControlTitle(ed.bundle, "Cancel Command", window->findControl(ui::ControlID{FourCC("TPDE"), 2}));

    // One item per PostScript name, by display name in numeric-aware order.
    const auto fonts = graphics::listFontsByDisplayName();
    ui::Control* popup = find(kFontPopup);
    if (popup) {
        auto menu = ui::Menu::create();
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            ui::MenuItem item;
            item.title = fonts[i].displayName;
            // The item carries its index in fonts, while positions in the menu count from 1.
            item.value = std::int32_t(i);
            menu->append(std::move(item));
        }
        popup->setMenu(menu);
        popup->setMaximum(menu->count());
        // The record's font name is resolved first, so the comparison is between PostScript names
        // from the same source. If nothing resolves or matches, the first item is selected.
        auto resolved = graphics::resolveFont(ed.record->fontName);
        int selected = 1;
        for (std::size_t i = 0; resolved && i < fonts.size(); ++i)
            if (fonts[i].postScriptName == resolved->postScriptName) selected = int(i) + 1;
        popup->setValue(selected);
    }
    if (ui::Control* arrows = find(kSizeArrows)) {
        arrows->setProperty(kSpinCreator, kSpinEditTag, std::int32_t(kSizeField));
        setRange(arrows, 1, 999);
        CreateSpinControl(arrows);
        // A record without a usable size, such as 0, opens at 1.
        SetSpinControlValue(arrows, std::clamp(ed.record->fontSize, 1, 999), false);
    }
    bool ok = false;
    ui::Application& app = ui::Application::shared();
    // The handler refers to locals of this function, so it must be removed before they go out of
    // scope.
    auto handler = window->installHandler({ui::kEventCommandProcess}, [&](ui::Event& e) -> OSStatus {
        if (e.command.id == kOK) {
            ui::Control* arrows = find(kSizeArrows);
            // OK with an invalid size beeps and keeps the panel open, with nothing taken over.
            // Cancel skips this test.
            if (arrows && !SpinControlIsInputValid(arrows)) {
                app.beep();
                return noErr;
            }
            ok = true;
        } else if (e.command.id != kCancel) {
            return eventNotHandledErr;
        }
        app.quitModalLoop(*window);
        return noErr;
    });
    app.runModalLoop(*window);
    handler.remove();
    if (ui::Control* arrows = find(kSizeArrows)) DisposeSpinControl(arrows);
    // Up to here the record is unchanged, so Cancel needs no undoing.
    if (!ok) return noErr;
    // The popup's value is the menu position from 1; the item found there leads back to the font
    // through its index.
    const ui::MenuItem* item = popup && popup->menu() ? popup->menu()->item(popup->value()) : nullptr;
    if (item && item->value >= 0 && std::size_t(item->value) < fonts.size())
        setWatermarkText(ed.record->fontName, fonts[std::size_t(item->value)].postScriptName);
    // The window, and with it the arrows, exists until the disposer runs at the end of the
    // function, so the value can still be read.
    if (ui::Control* arrows = find(kSizeArrows)) ed.record->fontSize = std::clamp(arrows->value(), 1, 999);
    return noErr;
}

}  // namespace

std::int32_t LocaleWatermarkUnits() {
    // LC_MEASUREMENT names the measurement locale when LC_ALL does not override it; otherwise
    // ICU's default locale (from LC_ALL or LANG, or --locale) decides, as for paper sizes.
    const char* all = std::getenv("LC_ALL");
    const char* measurement = std::getenv("LC_MEASUREMENT");
    // An empty variable counts as unset, both for LC_ALL and for LC_MEASUREMENT.
    if ((!all || !*all) && measurement && *measurement) {
        std::string name(measurement);
        // Cuts off the encoding and modifier: "de_DE.UTF-8@euro" becomes "de_DE".
        name = name.substr(0, name.find_first_of(".@"));
        // The plain C locale is taken as inches without asking ICU.
        if (name.empty() || name == "C" || name == "POSIX") return 0;
        UErrorCode status = U_ZERO_ERROR;
        UMeasurementSystem system = ulocdata_getMeasurementSystem(name.c_str(), &status);
        // Just the US system gives inches; en_GB, which ICU reports as the UK system, gives
        // millimetres, and so does a failed lookup.
        return U_SUCCESS(status) && system == UMS_US ? 0 : 1;
    }
    return MeasuresInInches() ? 0 : 1;
}

OffsetField OffsetFieldFor(float offsetInches, double paperPoints, std::int32_t units) {
    const double inches = std::isfinite(offsetInches) ? offsetInches : 0.0;
    OffsetField f;
    // Half the paper bounds the offset either way. For 612 points and an offset of 1.5 inches,
    // millimetres give 38 (38.1 rounded) within ±107 (107.95 cut).
    if (units == 1) {
        f.value = roundHalfEven(inches * 25.4);
        f.minimum = cut(paperPoints / 72 * 25.4 * -0.5);
        f.maximum = cut(paperPoints / 72 * 25.4 * 0.5);
    } else {
        // The same offset in tenths of an inch is 15 within ±42, since half of 8.5 inches is 42.5
        // tenths.
        f.value = roundHalfEven(inches * 10);
        f.minimum = cut(paperPoints / 72 * -0.5 * 10);
        f.maximum = cut(paperPoints / 72 * 0.5 * 10);
    }
    // A paper size of 0 makes both limits 0 and forces the offset to 0, so the size must be set
    // before the editor opens. The min and max keep std::clamp's bounds in order if the size is
    // negative.
    f.value = std::clamp(f.value, std::min(f.minimum, f.maximum), std::max(f.minimum, f.maximum));
    return f;
}

std::int32_t ConvertOffsetNumber(std::int32_t value, std::int32_t fromUnits, std::int32_t toUnits) {
    if (fromUnits == toUnits) return value;
    // One tenth of an inch is 2.54 millimetres, and the other factor is its reciprocal. Rounding
    // to whole numbers loses a little: 1 millimetre becomes 0 tenths, which converts back to 0.
    return toUnits == 1 ? roundHalfEven(value * 2.54) : roundHalfEven(value * 0.39370078740157477);
}

float OffsetInchesFor(std::int32_t value, std::int32_t units) {
    // 38 millimetres give about 1.496 inches, so a stored 1.5 does not survive the millimetre
    // display exactly.
    return units == 1 ? float(value / 25.4) : float(value) / 10.0f;
}

OSStatus RunModalWatermarkEditorDialog(const Bundle* bundle, WatermarkData& record, ui::Window* parentWindow,
                                       const char* titleKey, std::int32_t* result, WatermarkOKCheck okCheck) {
    if (!result || !bundle) return paramErr;
    ui::InterfaceFileRef file;
    if (OSStatus st = ui::InterfaceFile::open(*bundle, kInterfaceFile, file); st != noErr) return st;
    ui::Window* window = nullptr;
    if (OSStatus st = file->createWindow(kWindowName, window); st != noErr) return st;
    WindowDisposer disposer{window};
    // Lives on the heap at a fixed address, which the event handlers below keep as a plain
    // pointer.
    auto ed = std::make_unique<Editor>();
    ed->bundle = bundle;
    ed->window = window;
    ed->record = &record;
    ed->okCheck = std::move(okCheck);

    SetLocalizedWindowTitle(bundle, titleKey ? titleKey : "Watermark Editor", window);
    const std::pair<std::int32_t, const char*> titles[] = {
        {kTextRadio, "Text"}, {kPictureRadio, "Picture"}, {kFontsButton, "ShowFonts"},
        {kChooseButton, "ChoosePicture"}, {kCenterButton, "Center"}, {kOKButton, "OK Command"},
        {kCancelButton, "Cancel Command"}};
    for (auto [id, key] : titles) SetLocalizedControlTitle(bundle, key, ed->find(id));
    const std::pair<std::int32_t, const char*> labels[] = {
        {kAngleLabel, "Angle"}, {kScaleLabel, "Scale"}, {kDensityLabel, "Density"}, {kPositionLabel, "Position"},
        {kHorizontalLabel, "Horizontal"}, {kVerticalLabel, "Vertical"}, {kPreviewLabel, "Preview"}};
    for (auto [id, key] : labels) SetLocalizedStaticText(bundle, key, ed->find(id));
    if (ui::Control* group = ed->find(kUnitsGroup))
        for (int i = 0; i < group->childCount() && i < 2; ++i)
            SetLocalizedControlTitle(bundle, i == 0 ? "Inches" : "Millimeters", group->child(i));
    // Set before the user can type, so a typed text stays within what textString can hold.
    LimitInputLengthAndCharacters(ed->find(kTextField), 0, kMaxTextCharacters, std::nullopt);

    // A record that already names a text or picture keeps its values, including its units; the
    // locale decides for an empty one.
    if (!record.textString[0] && !record.filename[0]) setDefaultValues(record, LocaleWatermarkUnits());
    // Created before SyncToUI, which gives it the record's colour in place of the initial one.
    HIColorSwatchCreate(window, kSwatchBounds, ui::RGBColor{}, kSwatchCommand, &ed->swatch);
    if (ed->swatch) {
        ed->swatch->setID(ui::ControlID{FourCC("TPDE"), kColorWell});  // for scripts
        ed->swatch->setTitle(ed->text("Watermark Color"));  // the picker's prompt and the well's name
    }
    // Runs before this function installs its window handlers, so filling the controls does not
    // pass through them.
    SyncToUI(*ed);
    // The keyboard starts in the text field, where a text watermark is typed.
    if (ui::Control* field = ed->find(kTextField); field && field->isEffectivelyEnabled()) window->setFocus(field);

    Editor* self = ed.get();
    auto commands = window->installHandler({ui::kEventCommandProcess}, [self](ui::Event& e) {
        return handleCommand(*self, e.command.id);
    });
    // The record follows every edit, whether or not the preview is looked at.
    auto edits = window->installHandler({ui::kEventControlHit, ui::kEventTextDidChange}, [self](ui::Event& e) {
        // The control must handle the event first; otherwise the pass below would read the value
        // from before the edit.
        OSStatus st = e.callNext();
        renderWatermarkIfNecessary(*self, false);
        return st;
    });
    auto draws = window->installHandler({ui::kEventControlDraw}, [self](ui::Event& e) -> OSStatus {
        // Other controls are left to draw themselves.
        if (!e.control || e.control != self->find(kPreview)) return eventNotHandledErr;
        // Brings the preview up to date before it is copied to the screen; when nothing differed
        // no new render takes place.
        renderWatermarkIfNecessary(*self, false);
        self->preview.drawInto(e.control, 0);
        return noErr;
    });
    // The first render is forced, because the record was just shown in the controls and there may
    // be no difference to find.
    renderWatermarkIfNecessary(*ed, true);
    (void)parentWindow;
    // Blocks until handleCommand ends the loop through OK or Cancel.
    ui::Application::shared().runModalLoop(*window);
    // The handlers use the Editor, which is destroyed on return, so they are removed first, and
    // before the spin controls are taken down.
    commands.remove();
    edits.remove();
    draws.remove();
    for (std::int32_t arrows : {kAngleArrows, kScaleArrows, kDensityArrows, kHorizontalArrows, kVerticalArrows})
        DisposeSpinControl(ed->find(arrows));
    *result = ed->result;
    // noErr says that the dialog ran, not that it was accepted; that is in *result, which earlier
    // error returns leave unwritten.
    return noErr;
}

}  // namespace ard
