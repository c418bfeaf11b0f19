/*
 * Lets a person edit a paper size in a modal window and hands it back in hundredths of a
 * millimetre. Three measures meet here: stored lengths, the printer's limits in points, and field
 * values counted in hundredths of an inch or tenths of a millimetre. The run function keeps its
 * state on the stack; showUnits sets ranges and fills the fields, event handlers mark what was
 * changed, and readBack chooses between the field and the untouched original on OK. The unit last
 * shown sits in a file-level variable that outlives the window.
 */
#include "stock/CustomStockSizeDialog.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/Localization.h"
#include "common/dialogs/MeasurementSystem.h"
#include "common/dialogs/ModalDialog.h"
#include "common/dialogs/SpinControl.h"
#include "common/ticket/SettingMaps.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Window.h"

namespace ard {

namespace {
constexpr const char* kInterfaceFile = "CustomStockSize";
constexpr const char* kWindowName = "Custom";
constexpr const char* kHelpPage = "Paper_Output/Paper/idh_other_paper_type.htm";
constexpr FourCC kSign{"TPDE"};
constexpr FourCC kLabelSign{"Tcsz"};

// Written by showUnits on every change of unit, not on OK, which is why a cancelled dialog still
// leaves its unit behind.
CustomSizeUnits gUnits = kUnitsNotChosen;

ui::ControlID id(std::int32_t n) { return ui::ControlID{kSign, n}; }

// Locale defaults, hundredths of a millimetre.
struct SizeDefaults {
    CustomSizeUnits units;
    std::int32_t width, length;
};
// Both pairs are hundredths of a millimetre whatever the unit: 21590 by 27940 is 8.5 by 11 inches,
// 21000 by 29700 is 210 by 297 mm.
SizeDefaults localeDefaults() {
    if (MeasuresInInches()) return {kUnitsInches, 21590, 27940};
    return {kUnitsMillimeters, 21000, 29700};
}

// Field value (hundredths of an inch, tenths of a millimetre) of a length in hundredths
// of a millimetre, and back.
std::int32_t fieldFromLength(std::int32_t hmm, CustomSizeUnits u) {
    // Inches are rounded to thousandths and then cut to hundredths: 21590 gives 8500, then 850
    // (8.50 in), while 21000 gives 8268, then 826. Any unit other than inches is treated as
    // millimetres.
    return u == kUnitsInches ? std::int32_t(std::lround(hmm / 2.54)) / 10 : hmm / 10;
}
std::int32_t lengthFromField(std::int32_t v, CustomSizeUnits u) {
    // 850 becomes 21590 and 2100 becomes 21000. A field is coarser than a stored length, so going
    // through it can lose digits; readBack avoids that for untouched values.
    return u == kUnitsInches ? std::int32_t(std::lround(v * 25.4)) : v * 10;
}
// A field value moved to the other unit.
std::int32_t convertField(std::int32_t v, CustomSizeUnits to) {
    // Expects v in the unit that is not the target: 2100 (210.0 mm) becomes 827 (8.27 in), and 850
    // (8.50 in) becomes 2159 (215.9 mm).
    return to == kUnitsInches ? std::int32_t(std::lround(v * 0.3937007874)) : std::int32_t(std::lround(v * 2.54));
}
// Points as a field value.
std::int32_t fieldFromPoints(float pt, CustomSizeUnits u) {
    // 432 points give 600 (6.00 in) or 1524 (152.4 mm).
    return u == kUnitsInches ? std::int32_t(std::lround(pt * 100.0 / 72.0))
                             : std::int32_t(std::lround(pt * 25.4 / 72.0 * 10.0));
}

// The printer's custom size limits in points; limits that are not finite, not positive,
// above 14400 points (200 inches) or inverted count as none and give 432 to 864.
struct Limits {
    float minWidth, minLength, maxWidth, maxLength;
};
Limits mediaLimits() {
    Limits l{};
    GetMediaLimits(l.minWidth, l.minLength, l.maxWidth, l.maxLength);
    auto sane = [](float v) { return std::isfinite(v) && v > 0 && v <= 14400; };
    // One bad limit discards all four, so the result never mixes printer limits with fallback
    // ones. Minimum not above maximum also matters later: std::clamp in setClamped requires it.
    if (!sane(l.minWidth) || !sane(l.minLength) || !sane(l.maxWidth) || !sane(l.maxLength) ||
        l.minWidth > l.maxWidth || l.minLength > l.maxLength)
        return {432, 432, 864, 864};
    return l;
}

// One of the two sizes: its arrows and the caller's value, kept exactly until the person
// types into the field or steps the arrows.
struct SizeField {
    ui::Control* arrows = nullptr;
    ui::Control* field = nullptr;
    ui::Control* unitLabel = nullptr;
    std::int32_t original = 0;  // hundredths of a millimetre
    // Decides what readBack returns: the field's value when true, original when false.
    bool touched = false;
    // Kept in points so that showUnits can work out the range afresh for either unit, without
    // rounding errors adding up over repeated switches.
    float minPoints = 0, maxPoints = 0;
};

struct CustomSizeState {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    // The unit the arrows' values are currently in. It starts as not chosen so that the first
    // showUnits call cannot return early and does fill the fields.
    CustomSizeUnits shown = kUnitsNotChosen;
    SizeField width, length;
    ui::Control* preview = nullptr;
    ui::Control *inches = nullptr, *millimeters = nullptr;
};

// Gives the arrows v clamped into their range, without the beep of a refused value. A
// caller's value that had to be clamped is no longer kept: the field's value counts.
void setClamped(SizeField& f, std::int32_t v) {
    if (!f.arrows) return;
    const std::int32_t clamped = std::clamp(v, f.arrows->minimum(), f.arrows->maximum());
    // With a range of 600 to 1200, a value of 1400 is shown as 1200 and marked touched, so OK
    // returns 1200 converted rather than the out-of-range original.
    if (clamped != v) f.touched = true;
    SetSpinControlValue(f.arrows, clamped, false);
}

// Shows units: the current values are read first, then the range and decimals change,
// then the values come back converted (an untouched field from the caller's value).
void showUnits(CustomSizeState& s, CustomSizeUnits units) {
    if (units == s.shown) return;
    const CustomSizeUnits from = s.shown;
    for (SizeField* f : {&s.width, &s.length}) {
        if (!f->arrows) continue;
        const std::int32_t current = f->arrows->value();
        f->arrows->setMinimum(fieldFromPoints(f->minPoints, units));
        f->arrows->setMaximum(fieldFromPoints(f->maxPoints, units));
        f->arrows->setProperty(kSpinCreator, kSpinDecimalsTag, std::int32_t(units == kUnitsInches ? 2 : 1));
        SetLocalizedStaticText(s.bundle, units == kUnitsInches ? "Inches" : "Millimeters", f->unitLabel);
        // Only a touched value is converted from the field. An untouched one starts from original
        // each time, so switching back and forth does not make it drift.
        const std::int32_t v = f->touched && from != kUnitsNotChosen ? convertField(current, units)
                                                                      : fieldFromLength(f->original, units);
        // Must come before setClamped, which may set the flag again when the caller's value lies
        // outside the range.
        if (from == kUnitsNotChosen) f->touched = false;
        setClamped(*f, v);
    }
    s.shown = units;
    gUnits = units;
    if (s.inches) s.inches->setValue(units == kUnitsInches ? 1 : 0);
    if (s.millimeters) s.millimeters->setValue(units == kUnitsMillimeters ? 1 : 0);
}

// The sheet: white with a black outline, centred, scaled so that the largest allowed
// size fits the preview in both directions.
void drawPreview(const CustomSizeState& s, ui::Event& e) {
    if (!e.context || !s.width.arrows || !s.length.arrows) return;
    const double pw = e.drawBounds.width(), ph = e.drawBounds.height();
    // The lower bound of 1 keeps the divisions below from dividing by zero.
    const double maxW = std::max(1, s.width.arrows->maximum()), maxL = std::max(1, s.length.arrows->maximum());
    // The smaller ratio serves both directions, so the sheet keeps its proportions. With both
    // maxima at 1200 and a 120 by 120 preview the scale is 0.1: 850 by 1100 is drawn 85 by 110, at
    // left 17 and top 5.
    const double scale = std::min(pw / maxW, ph / maxL);
    const int w = int(std::lround(s.width.arrows->value() * scale)), h = int(std::lround(s.length.arrows->value() * scale));
    const int left = int(pw - w) / 2, top = int(ph - h) / 2;
    cairo_t* cr = e.context;
    cairo_save(cr);
    // Erases the sheet drawn before; without it a larger old sheet would show around a smaller new
    // one.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The half-pixel offset centres the one-unit line on pixels, which keeps it sharp, and the
    // size less one keeps the outline inside w by h.
    cairo_rectangle(cr, left + 0.5, top + 0.5, std::max(0, w - 1), std::max(0, h - 1));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    e.control->recordDrawnRect(ui::Rect::fromSize(left, top, w, h));
}

// Gives an untouched size back exactly: an original of 21001 shows as 2100 in millimetres but
// still returns 21001, not 21000.
std::int32_t readBack(const SizeField& f, CustomSizeUnits units) {
    return f.touched ? lengthFromField(f.arrows->value(), units) : f.original;
}

// Converts with s.shown, so the wanted unit must be shown before this is called. The flag is
// cleared before setClamped, which may have to set it again.
void setFields(CustomSizeState& s, std::int32_t width, std::int32_t length) {
    s.width.original = width;
    s.length.original = length;
    for (SizeField* f : {&s.width, &s.length}) {
        f->touched = false;
        setClamped(*f, fieldFromLength(f->original, s.shown));
    }
}
}  // namespace

CustomSizeUnits CustomSizeUnitsSetting() { return gUnits; }
void SetCustomSizeUnitsSetting(CustomSizeUnits units) { gUnits = units; }

OSStatus RunModalCustomStockSizeDialog(const Bundle* bundle, std::int32_t* result, std::int32_t* width,
                                       std::int32_t* length) {
    // These checks and the two steps that open the file and make the window come before anything
    // is written, so an early return leaves the caller's values alone.
    if (!result || !width || !length) return paramErr;
    if (!bundle) return paramErr;
    ui::InterfaceFileRef file;
    if (OSStatus st = ui::InterfaceFile::open(*bundle, kInterfaceFile, file); st != noErr) return st;
    ui::Window* window = nullptr;
    if (OSStatus st = file->createWindow(kWindowName, window); st != noErr) return st;
    CustomSizeState s;
    s.bundle = bundle;
    s.window = window;
    auto find = [window](std::int32_t n) { return window->findControl(id(n)); };
    SetLocalizedWindowTitle(bundle, "Custom Size Setup", window);
    // Labels are numbered from 1 in the order of this list, and the buttons below from 10.
    // Reordering a list would put texts on the wrong controls.
    int label = 1;
    for (const char* key : {"Length:", "Width:", "Units Label"})
        SetLocalizedStaticText(bundle, key, window->findControl(ui::ControlID{kLabelSign, label++}));
    s.inches = find(kCustomInchesRadio);
    s.millimeters = find(kCustomMillimetersRadio);
    SetLocalizedControlTitle(bundle, "Inches", s.inches);
    SetLocalizedControlTitle(bundle, "Millimeters", s.millimeters);
    int button = 10;
    for (const char* key : {"OK Command", "Cancel Command", "Defaults"})
        SetLocalizedControlTitle(bundle, key, window->findControl(ui::ControlID{kLabelSign, button++}));

    const Limits limits = mediaLimits();
    // Assigns the whole record, with 0 as a placeholder for original; the real value must
    // therefore be filled in afterwards, before showUnits reads it.
    s.width = {find(kCustomWidthArrows), find(kCustomWidthField), find(kCustomWidthUnit), 0, false, limits.minWidth,
               limits.maxWidth};
    s.length = {find(kCustomLengthArrows), find(kCustomLengthField), find(kCustomLengthUnit), 0, false,
                limits.minLength, limits.maxLength};
    s.preview = find(kCustomPreview);
    for (std::int32_t fieldID : {kCustomWidthField, kCustomLengthField}) {
        SizeField& f = fieldID == kCustomWidthField ? s.width : s.length;
        if (!f.arrows || !f.field) continue;
        // The arrows carry the IDs of their text field and of the preview as properties, set
        // before CreateSpinControl because that call is given nothing but the arrows.
        f.arrows->setProperty(kSpinCreator, kSpinEditTag, fieldID);
        f.arrows->setProperty(kSpinCreator, kSpinRedrawTag, std::int32_t(kCustomPreview));
        CreateSpinControl(f.arrows);
    }

    if (gUnits == kUnitsNotChosen) gUnits = localeDefaults().units;
    const SizeDefaults defaults = localeDefaults();
    // Width and length fall back separately, so a caller may set one and leave the other to the
    // locale.
    s.width.original = *width == kValueNotSet ? defaults.width : *width;
    s.length.original = *length == kValueNotSet ? defaults.length : *length;
    showUnits(s, gUnits);

    // Installed only after showUnits has filled the fields, so that first filling does not pass
    // through the handlers that mark a size as touched. The handlers hold references into s, which
    // must stay in place while they exist.
    std::vector<ui::EventHandlerRef> handlers;
    if (s.preview)
        handlers.push_back(s.preview->installHandler({ui::kEventControlDraw}, [&s](ui::Event& e) -> OSStatus {
            drawPreview(s, e);
            return noErr;
        }));
    // Typing into a field or stepping its arrows makes its value the person's.
    for (SizeField* f : {&s.width, &s.length}) {
        if (f->field)
            handlers.push_back(f->field->installHandler({ui::kEventTextDidChange}, [f](ui::Event&) -> OSStatus {
                // The event is reported as not handled, so noting the change does not claim it
                // from other handlers.
                f->touched = true;
                return eventNotHandledErr;
            }));
        if (f->arrows)
            handlers.push_back(f->arrows->installHandler({ui::kEventControlHit}, [f](ui::Event&) -> OSStatus {
                f->touched = true;
                return eventNotHandledErr;
            }));
    }
    if (s.preview) s.preview->redraw();

    *result = RunModalDialogWindow(*window, [&](FourCC command) {
        if (command == FourCC("UNIT")) {
            // The unit comes from the state of the millimetre button; if it is off, inches are
            // shown.
            showUnits(s, s.millimeters && s.millimeters->value() ? kUnitsMillimeters : kUnitsInches);
            return DialogStep::Handled;
        }
        if (command == FourCC("rvrt")) {
            const SizeDefaults d = localeDefaults();
            // The unit goes first because setFields converts with it. If it is already shown, this
            // call does nothing and setFields alone replaces the values.
            showUnits(s, d.units);
            setFields(s, d.width, d.length);
            return DialogStep::Handled;
        }
        if (command == FourCC("Thlp")) {
            DisplayHelp(bundle, kHelpPage, nullptr);
            return DialogStep::Handled;
        }
        // Other commands, cancelling among them, are left to the modal loop, and width and length
        // stay unwritten.
        if (command != FourCC("ok  ")) return DialogStep::NotHandled;
        // Both fields must pass before either output is written, so the caller never receives half
        // a size. A refusal keeps the dialog open.
        if (!SpinControlIsInputValid(s.width.arrows) || !SpinControlIsInputValid(s.length.arrows)) {
            ShowCautionAlert(*bundle, "Invalid Paper Size Header", "Invalid Paper Size Message");
            // The arrows hold the values clamped into range: show them.
            for (SizeField* f : {&s.width, &s.length})
                if (f->arrows) SetSpinControlValue(f->arrows, f->arrows->value(), false);
            return DialogStep::Handled;
        }
        *width = readBack(s.width, s.shown);
        *length = readBack(s.length, s.shown);
        return DialogStep::CloseOK;
    }, [&] {
        // The handlers refer to s, a local of this function, so they are dropped here while it
        // still exists.
        for (SizeField* f : {&s.width, &s.length})
            if (f->arrows) DisposeSpinControl(f->arrows);
        handlers.clear();
    });
    // Says only that the dialog ran; whether it ended with OK or Cancel is in *result.
    return noErr;
}
}  // namespace ard
