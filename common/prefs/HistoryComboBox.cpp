/*
 * Runs a combo box that lists localized map entries followed by remembered inputs, and converts
 * between its text and a value. Initialization attaches a shared ComboState to the control as a
 * property; setting, copying and finalizing look it up there, so they depend on a successful
 * setup. Text that matches a map entry stands for that entry's number, and other text is read
 * according to the configured kind. Finalizing can add the text to the stored history and then
 * detaches the state, so it comes last.
 */
#include "common/prefs/HistoryComboBox.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "common/dialogs/InputLimits.h"
#include "common/dialogs/NumberFormat.h"
#include "common/prefs/Preferences.h"
#include "platform/core/Bundle.h"
#include "platform/core/IcuText.h"
#include "platform/ui/ComboBox.h"
#include "platform/core/Utf8.h"

namespace ard {

namespace {

constexpr FourCC kStateCreator("TCMB");
constexpr FourCC kStateTag("ctxt");

struct ComboState {
    _TComboBoxOptions options;
    ArrayRef history;
    std::unique_ptr<icu::NumberFormat> formatter;  // decimal style of the current locale
    // Disengaged means that characters are not restricted; an engaged empty set would refuse them
    // all.
    std::optional<std::set<char32_t>> allowed;
    // Both maps are filled with emplace, so the first row wins when two rows share a text or a
    // value, although both are appended to the list.
    std::map<std::string, std::int32_t, std::less<>> textToValue;
    std::map<std::int32_t, std::string> valueToText;
};
using ComboStateRef = std::shared_ptr<ComboState>;

std::set<char32_t> characterSet(std::string_view chars) {
    std::set<char32_t> set;
    for (const auto& c : utf8Characters(chars)) set.insert(utf8First(c));
    return set;
}

std::string format(const ComboState& s, const Value& number) {
    icu::UnicodeString text = icutext::empty();
    if (const Integer* i = number.integer())
        s.formatter->format(static_cast<int64_t>(i->value), text);
    else
        s.formatter->format(*number.toDouble(), text);
    return icutext::toUtf8(text);
}

// The whole text as a number in the locale's style; none when any of it is left over.
std::optional<double> parse(const ComboState& s, const std::string& text) {
    return icutext::parseWhole(*s.formatter, icu::UnicodeString::fromUTF8(text));
}

// Whether a history entry may be offered under these options.
bool isValidEntry(const ComboState& s, const std::string& entry) {
    const auto& o = s.options;
    if (o.kind == kTComboBoxText) {
        auto length = std::int64_t(utf8Length(entry));
        // A maximum length of 0 or less means no upper limit.
        if (length < o.minLength || (o.maxLength > 0 && length > o.maxLength)) return false;
        for (const auto& c : utf8Characters(entry)) {
            char32_t ch = utf8First(c);
            if (s.allowed && !s.allowed->count(ch)) return false;
            if (o.noControlCharacters && (IsRefusedControlCharacter(ch) || ch == 0xFFFD)) return false;
        }
        return true;
    }
    if (o.kind == kTComboBoxNumber) {
        // Both bounds are inclusive, and text that does not parse completely is rejected.
        auto n = parse(s, entry);
        return n && *n >= o.minValue && *n <= o.maxValue;
    }
    return true;
}

// Length and character limits of the typed text: digits up to the maximum value's length
// for numbers, the caller's limits for text.
void applyInputLimits(ui::Control& control, ComboState& s) {
    const auto& o = s.options;
    if (o.kind == kTComboBoxNumber) {
        // A maximum below 1 gives no usable digit count, so nine digits are allowed, which still
        // fits a 32-bit integer.
        int maxLength = o.maxValue < 1 ? 9 : CountDigits(o.maxValue);
        s.allowed = characterSet("0123456789");
        LimitInputLengthAndCharacters(&control, 0, maxLength, "0123456789");
    } else if (o.kind == kTComboBoxText) {
        if (o.allowedCharacters) s.allowed = characterSet(*o.allowedCharacters);
        LimitInputLengthAndCharacters(&control, o.minLength, o.maxLength, o.allowedCharacters);
        if (o.noControlCharacters) RefuseControlCharacters(&control);
    }
}

// The state of a set-up combo box, or the control-property status.
OSStatus stateOf(ui::Control& control, ComboStateRef& state) {
    auto* held = control.property<ComboStateRef>(kStateCreator, kStateTag);
    if (!held) return ui::controlPropertyNotFoundErr;
    // Copying the reference keeps the state alive for the caller even after the property is
    // removed.
    state = *held;
    return noErr;
}

}  // namespace

std::string CharacterRange(char32_t first, char32_t last) {
    icu::UnicodeString u = icutext::empty();
    // The second condition ends the loop if c wraps to 0 after the largest char32_t value. Both
    // ends are included, and a first above last gives an empty string.
    for (char32_t c = first; c <= last && c >= first; ++c) u.append(UChar32(c));
    return icutext::toUtf8(u);
}

OSStatus TComboBoxInitializeWithMapAndHistory(ui::Control* control, const _TComboBoxOptions* options) {
    // A missing argument or another kind of control is ignored with noErr. No state is attached
    // then, so later set and copy calls report the missing property. The kind check also makes the
    // cast below valid.
    if (!control || !options || control->kind() != ui::ControlKind::ComboBox) return noErr;
    auto& combo = static_cast<ui::ComboBox&>(*control);
    auto state = std::make_shared<ComboState>();
    state->options = *options;
    UErrorCode status = U_ZERO_ERROR;
    state->formatter.reset(icu::NumberFormat::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !state->formatter) return noErr;
    // The control shares this state, so the maps, limits and history filled in below are visible
    // through the property.
    control->setProperty(kStateCreator, kStateTag, state);

    if (options->map && options->bundle) {
        // The map ends at the row whose key is null.
        for (const SettingMap* row = options->map; row->key; ++row) {
            std::string text = options->bundle->localizedString(row->key);
            state->textToValue.emplace(text, row->value);
            state->valueToText.emplace(row->value, text);
            combo.appendItem(text);
        }
    }

    // Must precede the history loop: it fills the allowed set that isValidEntry checks for text
    // entries.
    applyInputLimits(*control, *state);

    if (options->historyKey) {
        auto prefs = CopyUserPreferences(kInputHistoryFile);
        state->history = prefs ? prefs->getArray(*options->historyKey) : nullptr;
        // An empty array stands in for a missing history so that the loop has something to walk;
        // nothing is written to the preferences here.
        if (!state->history) state->history = Array::create();
        for (const Value& entry : *state->history)
            if (const std::string* text = entry.string(); text && isValidEntry(*state, *text)) combo.appendItem(*text);
    }
    return noErr;
}

OSStatus TComboBoxSetValue(ui::Control* control, const Value* value) {
    if (!control || !value) return paramErr;
    ComboStateRef state;
    if (OSStatus err = stateOf(*control, state)) return err;
    if (const std::string* text = value->string()) {
        control->setText(*text);
    } else if (value->isNumber()) {
        // Only a whole number that fits 32 bits is looked up among the map entries. If 3 is
        // mapped, its localized text appears; 1.5 or an unmapped number is formatted for the
        // locale. A value that is neither string nor number leaves the text unchanged.
        auto item = value->toInt32() && value->isInteger() ? state->valueToText.find(*value->toInt32())
                                                           : state->valueToText.end();
        control->setText(item != state->valueToText.end() ? item->second : format(*state, *value));
    }
    return noErr;
}

OSStatus TComboBoxCopyValue(ui::Control* control, Value* value) {
    if (!control || !value) return paramErr;
    ComboStateRef state;
    if (OSStatus err = stateOf(*control, state)) return err;
    const auto& o = state->options;
    std::string text = control->text();
    // A map entry takes precedence over parsing: an entry titled "5" with value 20 yields 20, not
    // 5.
    bool isItem = state->textToValue.count(text) != 0;

    std::optional<double> number;
    if (o.kind == kTComboBoxNumber && !isItem && !text.empty()) {
        number = parse(*state, text);
        if (number && (*number < o.minValue || *number > o.maxValue)) {
            // With limits 1 to 99, a typed 250 becomes 99. Both the number and the control's text
            // are changed, so the returned value matches what the user sees.
            number = *number < o.minValue ? o.minValue : o.maxValue;
            text = format(*state, Value::int32(std::int32_t(*number)));
            control->setText(text);
        }
    }
    if (isItem) {
        *value = Value::int32(state->textToValue.find(text)->second);
    } else if (text.empty()) {
        // The caller's value is left untouched, and the status tells an empty field from a
        // mistyped number, which gives paramErr.
        return kTComboBoxNoValue;
    } else if (o.kind == kTComboBoxNumber) {
        if (!number) return paramErr;
        // 12 is returned as a 32-bit integer, 12.5 as a real.
        bool whole = *number == std::trunc(*number);
        *value = whole ? Value::int32(std::int32_t(*number)) : Value::real64(*number);
    } else {
        *value = Value(text);
    }
    return noErr;
}

void TComboBoxFinalize(ui::Control* control, bool save) {
    if (!control) return;
    ComboStateRef state;
    // Without state there is nothing to save or detach, so a second call does nothing.
    if (stateOf(*control, state)) return;
    const auto& o = state->options;
    const std::string& text = control->text();
    if (save && o.historyKey && !text.empty()) {
        const auto& items = static_cast<ui::ComboBox&>(*control).items();
        // Merged into the file as it is now: another dialog may have added entries since
        // this one read the history.
        if (std::find(items.begin(), items.end(), text) == items.end()) {
            UpdateUserPreferences(kInputHistoryFile, [&](const DictionaryRef& root) {
                ArrayRef history = root->getArray(*o.historyKey);
                if (!history) history = Array::create();
                // An entry found in the file keeps its position; it is not moved to the front.
                for (const Value& entry : *history)
                    if (const std::string* s = entry.string(); s && *s == text) return false;
                history->insert(0, Value(text));
                // New text goes in front, so trimming from the end drops the oldest entries: with
                // a limit of 10 and 10 stored, the insertion makes 11 and the last is removed. A
                // limit of 0 or less keeps them all.
                while (o.historyLimit > 0 && history->size() > std::size_t(o.historyLimit))
                    history->remove(history->size() - 1);
                // Needed when the array was created above and is not yet part of the dictionary.
                root->set(*o.historyKey, Value(history));
                return true;
            });
        }
    }
    // Done whether or not the text was saved; later set and copy calls then return the property
    // error until the control is set up again.
    control->removeProperty(kStateCreator, kStateTag);
}

}  // namespace ard
