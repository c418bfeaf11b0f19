// TComboBox: an editable combo box whose list starts with the fixed items of a setting
// map and continues with the person's earlier entries (the input history, per-user file
// "com.tarvo.print.inputhistory.plist", newest first, shared by every combo box with the
// same history key).
//
// The state lives on the control (property 'TCMB'/'ctxt') from Initialize to Finalize.
// The owning dialog calls Finalize with save true on OK, false on Cancel.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/ticket/SettingMaps.h"
#include "platform/core/Status.h"
#include "platform/core/Value.h"

namespace ard {

class Bundle;
namespace ui {
class Control;
}

enum TComboBoxKind : std::int32_t {
    kTComboBoxNumber = 1,  // digits only, value is a number within minValue..maxValue
    kTComboBoxText = 2,    // text within the length and character limits
    // any other kind: no validation, the value is the text
};

// CopyValue's result when the field is empty.
inline constexpr OSStatus kTComboBoxNoValue = 1000;

struct _TComboBoxOptions {
    std::int32_t kind = kTComboBoxText;
    const Bundle* bundle = nullptr;    // where the map's keys are looked up
    const SettingMap* map = nullptr;   // fixed first items, or none
    std::optional<std::string> historyKey;  // none: no history
    std::int32_t historyLimit = 0;     // most remembered entries; 0: no limit
    std::int32_t minLength = 0;
    std::int32_t maxLength = 0;        // 0 or less: no limit
    std::optional<std::string> allowedCharacters;  // the characters allowed (UTF-8), or none: any
    std::int32_t minValue = 0;         // number kind only
    std::int32_t maxValue = 0;
    // Text kind: typed control characters are refused with a beep and history entries
    // holding one are not offered (IsRefusedControlCharacter).
    bool noControlCharacters = false;
};

// The characters first..last as one string, for allowedCharacters.
std::string CharacterRange(char32_t first, char32_t last);

// Sets control (a combo box) up from options: map items, input limits, then the valid
// history entries as further items. Returns 0, also when control or options are missing
// or control is not a combo box (then nothing is done).
OSStatus TComboBoxInitializeWithMapAndHistory(ui::Control* control, const _TComboBoxOptions* options);

// Shows value: a string as it is, a number as its map item's text or in the locale's
// decimal style; other types are ignored. paramErr without control or value; the
// control-property status when the control is not set up.
OSStatus TComboBoxSetValue(ui::Control* control, const Value* value);

// Reads the value: 0 with *value set (the map item's number, the parsed number, or the
// text), kTComboBoxNoValue for an empty field, paramErr when a number-kind text does not
// parse, or the control-property status. A number outside the limits is first replaced
// by the nearer limit, in the field as well.
OSStatus TComboBoxCopyValue(ui::Control* control, Value* value);

// Tears the combo box down. With save, a non-empty text that is not already a list item
// goes to the front of the history (trimmed to the limit) and the file is written.
void TComboBoxFinalize(ui::Control* control, bool save);

}  // namespace ard
