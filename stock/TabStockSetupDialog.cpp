/*
 * Lets the user choose how far tab stock's image is shifted, and writes the choice into the
 * caller's image shift options. On opening, the stored shift is brought to millimetres, matched to
 * a pop-up choice, and loaded into a spin control that shows inches or millimetres. The command
 * callback then reacts to the pop-up, the unit radios, help and OK, sharing one TabState with the
 * helpers. The options are written only when OK passes its input check, so until then the record
 * keeps its old values.
 */
#include "stock/TabStockSetupDialog.h"

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/Localization.h"
#include "common/dialogs/MeasurementSystem.h"
#include "common/dialogs/ModalDialog.h"
#include "common/dialogs/SpinControl.h"
#include "common/ticket/SettingMaps.h"
#include "imageoptions/ImageShift.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Window.h"
#include "stock/Stock.h"

namespace ard {

namespace {
constexpr const char* kInterfaceFile = "StockTypeSetupDialogs";
constexpr const char* kWindowName = "TabStockSetup";
constexpr const char* kHelpPage = "Special_Pages/Add_Exceptions/M_Tab_Mrgin_Shift_Setup.htm";
constexpr const char* kPicture = "Paper_Pre-CutTabs_TabMarginShift.gif";
// The labels and the OK and Cancel buttons are found under this signature; the controls that hold
// the setting use 'TPDE'.
constexpr FourCC kLabelSign{"Ttab"};
constexpr std::int32_t kTemplateShift = 13;  // millimetres, the half-inch and 12.7 mm templates
// The two limits describe the same distance: 20 tenths convert to 50 mm and 50 mm back to 20
// tenths, so switching units at the limit stays in range.
constexpr std::int32_t kMaxTenthsOfInch = 20, kMaxMillimeters = 50;

// TabStockSetupMap values.
enum : std::int32_t { kShiftNone = 1, kShiftLetterTemplate = 2, kShiftA4Template = 3, kShiftCustom = 4 };

// Whole-number conversion that counts an inch as 25 mm; the added 13 is about half the divisor and
// rounds to the nearest tenth. 30 mm gives 313 / 25 = 12, or 1.2 inches.
std::int32_t tenthsOfInchFromMillimeters(std::int32_t mm) { return (mm * 10 + 13) / 25; }
// The inverse, with 5 added for rounding: 12 tenths give 305 / 10 = 30 mm. Tenths survive a trip
// to millimetres and back, but millimetres may not: 12 mm gives 5 tenths, which read back as 13
// mm.
std::int32_t millimetersFromTenthsOfInch(std::int32_t v) { return (v * 25 + 5) / 10; }

// A control that was not found is null here, so users of the state test the pointers. The flag
// shownInInches tells which unit the arrows' number is in, and must change together with that
// number.
struct TabState {
    ui::Control *popup = nullptr, *field = nullptr, *arrows = nullptr, *inches = nullptr, *millimeters = nullptr;
    bool shownInInches = false;
};

// Shows the field in inches (tenths, one decimal, up to 2.0) or millimetres (whole, up to
// 50), converting the value it holds; the unit already shown changes nothing. The value is
// read before the range changes, so nothing is clamped on the way.
void showUnit(TabState& s, bool inches, bool force = false) {
    if (!s.arrows) return;
    if (!force && inches == s.shownInInches) return;
    const std::int32_t held = s.arrows->value();
    // With force the held number is already in the requested unit and is taken as it is;
    // converting it would scale it a second time.
    const std::int32_t v = force ? held : inches ? tenthsOfInchFromMillimeters(held) : millimetersFromTenthsOfInch(held);
    s.arrows->setMinimum(0);
    s.arrows->setMaximum(inches ? kMaxTenthsOfInch : kMaxMillimeters);
    // The control stores whole tenths; one decimal place makes a held 12 appear as 1.2. In
    // millimetres no decimals are shown.
    s.arrows->setProperty(kSpinCreator, kSpinDecimalsTag, std::int32_t(inches ? 1 : 0));
    SetSpinControlValue(s.arrows, std::clamp(v, s.arrows->minimum(), s.arrows->maximum()), false);
    s.shownInInches = inches;
    // Both radios are set here, so exactly one is on whether the change came from a click or from
    // opening the dialog.
    if (s.inches) s.inches->setValue(inches ? 1 : 0);
    if (s.millimeters) s.millimeters->setValue(inches ? 0 : 1);
}

// The field, arrows and unit radios matter only for a custom shift, so they are switched as a
// group.
void enableCustom(TabState& s, bool on) {
    for (ui::Control* c : {s.field, s.arrows, s.inches, s.millimeters})
        if (c) c->setEnabled(on);
}
}  // namespace

OSStatus RunModalTabStockSetupDialog(const Bundle* bundle, const Stock* stock, _IS_Options* options,
                                     std::int32_t* result) {
    // The early returns here and below leave result unwritten, so a caller has to check the status
    // before reading it.
    if (!bundle || !stock || !options || !result) return paramErr;
    ui::InterfaceFileRef file;
    if (OSStatus st = ui::InterfaceFile::open(*bundle, kInterfaceFile, file); st != noErr) return st;
    ui::Window* window = nullptr;
    if (OSStatus st = file->createWindow(kWindowName, window); st != noErr) return st;
    auto find = [window](std::int32_t n) { return window->findControl(ui::ControlID{FourCC("TPDE"), n}); };

    SetLocalizedWindowTitle(bundle, "Tab Stock Setup", window);
    SetLocalizedStaticText(bundle, "Tab Margin Shift:", window->findControl(ui::ControlID{kLabelSign, 1}));
    SetLocalizedControlTitle(bundle, "OK", window->findControl(ui::ControlID{kLabelSign, 10}));
    SetLocalizedControlTitle(bundle, "Cancel", window->findControl(ui::ControlID{kLabelSign, 11}));
    TabState s{find(kTabShiftPopup), find(kTabShiftField), find(kTabShiftArrows), find(kTabInchesRadio),
               find(kTabMillimetersRadio)};
    PopulatePopupButtonFromMap(bundle, s.popup, TabStockSetupMap, kJobLevel, FourCC("Tmsh"));
    SetLocalizedControlTitle(bundle, TabStockRadioMap[0].key, s.inches);
    SetLocalizedControlTitle(bundle, TabStockRadioMap[1].key, s.millimeters);
    if (ui::Control* picture = find(kTabShiftPicture)) {
        SetIconImageName(picture, kPicture);
        InitializeIcon(picture);
        picture->redraw();
    }
    if (s.arrows && s.field) {
        // Ties the arrows to their edit field by storing the field's control ID with them.
        s.arrows->setProperty(kSpinCreator, kSpinEditTag, std::int32_t(kTabShiftField));
        CreateSpinControl(s.arrows);
    }

    // The record's shift in millimetres, whatever unit it was kept in.
    const bool inches = MeasuresInInches();
    const bool set = options->option != kValueNotSet;
    // X1 counts tenths of an inch when the inches flag is on. A stored 5 becomes 13 mm and is thus
    // recognised below as the template shift.
    const std::int32_t shiftMM = options->inches ? millimetersFromTenthsOfInch(options->X1) : options->X1;
    // An unset option means None whatever X1 holds. A shift of 13 mm selects the template that
    // fits the user's measuring units, so a custom value of 13 mm also reopens as a template.
    std::int32_t choice = !set ? kShiftNone
                          : shiftMM == kTemplateShift ? (inches ? kShiftLetterTemplate : kShiftA4Template)
                                                      : kShiftCustom;
    if (s.arrows) {
        s.arrows->setMinimum(0);
        s.arrows->setMaximum(inches ? kMaxTenthsOfInch : kMaxMillimeters);
        // The number is loaded in the unit about to be shown, after the range has been set to suit
        // it. For None and the templates the disabled field starts at 0.
        s.arrows->setValue(choice == kShiftCustom ? (inches ? tenthsOfInchFromMillimeters(shiftMM) : shiftMM) : 0);
    }
    s.shownInInches = inches;
    // shownInInches already equals the requested unit, so without force this call would return
    // early and leave the decimals and radios unset.
    showUnit(s, inches, true);
    SetPopupButtonToTicketValue(s.popup, choice);
    enableCustom(s, choice == kShiftCustom);

    *result = RunModalDialogWindow(*window, [&](FourCC command) {
        if (command == FourCC("Tmsh")) {
            enableCustom(s, GetPopupButtonTicketValue(s.popup) == kShiftCustom);
            return DialogStep::Handled;
        }
        if (command == FourCC("Tmun")) {
            // One branch serves both radios: the state of the inches radio decides, and showUnit
            // ignores a click on the unit already shown.
            showUnit(s, s.inches && s.inches->value() != 0);
            return DialogStep::Handled;
        }
        if (command == FourCC("Thlp")) {
            DisplayHelp(bundle, kHelpPage, nullptr);
            return DialogStep::Handled;
        }
        if (command != FourCC("ok  ")) return DialogStep::NotHandled;
        const std::int32_t chosen = GetPopupButtonTicketValue(s.popup);
        // Input is checked for Custom only; a leftover entry in the disabled field must not block
        // None or a template.
        if (chosen == kShiftCustom && s.arrows && !SpinControlIsInputValid(s.arrows)) {
            // The typed value is outside the range: show the value held, store nothing.
            ui::Application::shared().beep();
            SetSpinControlValue(s.arrows, s.arrows->value(), false);
            return DialogStep::Handled;
        }
        if (chosen == kShiftNone) {
            // Marking the option as not set is enough to clear the shift, because reopening tests
            // the option before it looks at X1.
            options->option = kValueNotSet;
        } else {
            options->option = kImageShiftOn;
            // The unit flag is reset together with X1, which is written in millimetres from here
            // on. Were it left on, a stored 30 would be read as tenths of an inch and reopen as 75
            // mm.
            options->inches = false;
            const std::int32_t v = s.arrows ? s.arrows->value() : 0;
            // Converts only when the field is showing inches: 1.2 is held as 12 and stored as 30.
            // The templates ignore the field and store 13.
            options->X1 = chosen == kShiftCustom ? (s.shownInInches ? millimetersFromTenthsOfInch(v) : v) : kTemplateShift;
        }
        // Set for None as well, since clearing the shift is also a confirmed choice.
        options->valid = true;
        return DialogStep::CloseOK;
    }, [&] {
        if (s.arrows) DisposeSpinControl(s.arrows);
    });
    return noErr;
}
}  // namespace ard
