#include "common/dialogs/SpinControl.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "common/dialogs/NumberFormat.h"
#include "platform/ui/Application.h"
#include "platform/core/IcuText.h"
#include "platform/ui/Control.h"
#include "platform/ui/LittleArrows.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Window.h"

namespace ard {

namespace {

constexpr FourCC kStateTag("ctxt");
constexpr std::chrono::milliseconds kRepeatTick(16);
constexpr const char* kAngleSuffix = "\xCB\x9A";  // U+02DA RING ABOVE

// The locale's decimal separator and a number parser for it, made once per process (and
// again only if the default locale changes, which --locale does before any dialog).
struct SpinLocale {
    std::string name;
    std::string decimalSeparator = ".";
    std::unique_ptr<icu::NumberFormat> parser;        // decimal numbers
    std::unique_ptr<icu::NumberFormat> integerParser;  // integers only
};

const SpinLocale& spinLocale() {
    static SpinLocale locale;
    if (!locale.parser || locale.name != icu::Locale::getDefault().getName()) locale = [] {
        SpinLocale l;
        l.name = icu::Locale::getDefault().getName();
        UErrorCode status = U_ZERO_ERROR;
        icu::DecimalFormatSymbols symbols(icu::Locale::getDefault(), status);
        if (U_SUCCESS(status)) {
            std::string sep = icutext::toUtf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
            if (!sep.empty()) l.decimalSeparator = sep;
        }
        status = U_ZERO_ERROR;
        l.parser.reset(icu::NumberFormat::createInstance(icu::Locale::getDefault(), status));
        if (U_FAILURE(status)) l.parser.reset();
        status = U_ZERO_ERROR;
        l.integerParser.reset(icu::NumberFormat::createInstance(icu::Locale::getDefault(), status));
        if (U_FAILURE(status)) l.integerParser.reset();
        if (l.integerParser) l.integerParser->setParseIntegerOnly(true);
        return l;
    }();
    return locale;
}

// What CreateSpinControl installed, kept on the arrows until DisposeSpinControl.
struct SpinState {
    ui::EventHandlerRef arrowsHandler, fieldHandler, sliderHandler;
    ui::TimerID repeatTimer = 0;

    void stopRepeat() {
        if (repeatTimer) ui::Application::shared().driver().stopTimer(repeatTimer);
        repeatTimer = 0;
    }
    ~SpinState() { stopRepeat(); }
};
using SpinStateRef = std::shared_ptr<SpinState>;

std::optional<std::int32_t> numberProperty(const ui::Control& c, FourCC tag) {
    if (auto* n = c.property<std::int32_t>(kSpinCreator, tag)) return *n;
    return std::nullopt;
}

// The control of the arrows' window named by one of their ID-number properties.
ui::Control* linkedControl(const ui::Control& arrows, FourCC tag) {
    auto number = numberProperty(arrows, tag);
    if (!number || !arrows.window()) return nullptr;
    return arrows.window()->findControl(ui::ControlID{arrows.id().signature, *number});
}

int decimalsOf(const ui::Control& arrows) {
    auto d = numberProperty(arrows, kSpinDecimalsTag);
    return d && *d > 0 ? *d : 0;
}

void setValid(ui::Control& arrows, bool valid) { arrows.setProperty(kSpinCreator, kSpinValidTag, valid); }

// The slider mirrors the arrows and the preview redraws.
void updateFollowers(ui::Control& arrows) {
    if (ui::Control* other = linkedControl(arrows, kSpinOtherTag)) {
        other->setValue(arrows.value());
        other->redraw();
    }
}

std::string displayText(const ui::Control& arrows, std::int32_t value) {
    std::string text = CreateLocalizedCFStringFromNumberWithDecimals(value, decimalsOf(arrows)).value_or("");
    if (arrows.hasProperty(kSpinCreator, kSpinAngleTag)) text += kAngleSuffix;
    else if (arrows.hasProperty(kSpinCreator, kSpinPercentTag)) text += "%";
    return text;
}

// The typed text as a value in the arrows' units; none when it is not a number.
std::optional<std::int64_t> parseTyped(const std::string& text, int decimals) {
    const SpinLocale& l = spinLocale();
    const icu::NumberFormat* parser = decimals > 0 ? l.parser.get() : l.integerParser.get();
    if (!parser || text.empty()) return std::nullopt;
    std::optional<double> parsed = icutext::parseWhole(*parser, icu::UnicodeString::fromUTF8(text));
    if (!parsed) return std::nullopt;
    double v = *parsed;
    if (decimals > 0) {
        // Extra typed digits are cut off, but the binary form of what was typed may lie a
        // rounding error below its last digit (0.29 x 100 = 28.999...): a product within a
        // few units in the last place of a whole number is that number.
        const double scaled = v * std::pow(10.0, decimals);
        const double nearest = std::round(scaled);
        const double ulp = std::nextafter(std::abs(scaled), HUGE_VAL) - std::abs(scaled);
        v = std::abs(scaled - nearest) <= 4 * ulp ? nearest : std::trunc(scaled);
    }
    constexpr double kLimit = 9.0e18;
    return static_cast<std::int64_t>(std::clamp(v, -kLimit, kLimit));
}

// After each accepted change of the field: the arrows take the parsed value and 'vald'
// says whether they kept it.
void takeTypedValue(ui::Control& arrows, const ui::Control& field) {
    auto parsed = parseTyped(field.text(), decimalsOf(arrows));
    bool valid = false;
    if (parsed) {
        constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
        auto value = static_cast<std::int32_t>(std::clamp(*parsed, lo, hi));
        arrows.setValue(value);
        valid = value == *parsed && arrows.value() == value;
    }
    setValid(arrows, valid);
    if (ui::Control* preview = linkedControl(arrows, kSpinRedrawTag)) preview->redraw();
    updateFollowers(arrows);
}

bool typedCharacterAllowed(const std::string& ch) {
    char32_t c = utf8First(ch);
    if (c == U'\r' || c == 0x03) return false;  // Return and Enter
    if (c < 0x20 || c == 0x7F) return true;      // editing keys
    return (c >= U'0' && c <= U'9') || c == U'-' || ch == spinLocale().decimalSeparator;
}

// One step of a press; false when the arrows stood at the bound (after a beep) or reached it.
bool step(ui::Control& arrows, std::int16_t part) {
    std::int32_t increment = 1;
    if (auto* a = dynamic_cast<ui::LittleArrows*>(&arrows); a && a->increment() > 0) increment = a->increment();
    std::int64_t v = arrows.value();
    std::int64_t next;
    if (part == ui::kControlUpButtonPart) {
        if (v >= arrows.maximum()) {
            ui::Application::shared().beep();
            return false;
        }
        next = std::min<std::int64_t>(v + increment, arrows.maximum());
    } else {
        if (v <= arrows.minimum()) {
            ui::Application::shared().beep();
            return false;
        }
        next = std::max<std::int64_t>(v - increment, arrows.minimum());
    }
    SetSpinControlValue(&arrows, static_cast<std::int32_t>(next), false);
    return next != arrows.maximum() && next != arrows.minimum();
}

// A press on an arrow: step now and keep stepping every tick until the press ends; then
// the hit goes on along the rest of the route, ending in the arrows' command.
OSStatus pressArrow(ui::Control& arrows, const std::weak_ptr<SpinState>& weak, ui::Event& e) {
    auto state = weak.lock();
    if (!state) return eventNotHandledErr;
    state->stopRepeat();
    if (step(arrows, e.part)) {
        ui::Control* a = &arrows;
        std::int16_t part = e.part;
        state->repeatTimer = ui::Application::shared().driver().startTimer(kRepeatTick, [a, part, weak] {
            auto s = weak.lock();
            if (s && !step(*a, part)) s->stopRepeat();
        });
    }
    ui::Event hit(ui::kEventControlHit);
    hit.control = &arrows;
    hit.window = arrows.window();
    hit.part = e.part;
    if (ui::EventTarget* next = arrows.nextTarget())
        ui::sendEvent(hit, *next, [a = &arrows](ui::Event& ev) { return a->ui::Control::standardHit(ev); });
    return noErr;
}

SpinStateRef stateOf(ui::Control& arrows) {
    auto* held = arrows.property<SpinStateRef>(kSpinCreator, kStateTag);
    return held ? *held : nullptr;
}

}  // namespace

OSStatus CreateSpinControl(ui::Control* arrows) {
    if (!arrows) return paramErr;
    if (!arrows->hasProperty(kSpinCreator, kSpinEditTag) || !numberProperty(*arrows, kSpinEditTag))
        return ui::controlPropertyNotFoundErr;
    ui::Control* field = linkedControl(*arrows, kSpinEditTag);
    if (!field) return errUnknownControl;
    spinLocale();

    arrows->removeProperty(kSpinCreator, kStateTag);
    auto state = std::make_shared<SpinState>();
    std::weak_ptr<SpinState> weak = state;
    ui::Control* a = arrows;
    const std::int32_t arrowsNumber = arrows->id().id;

    state->arrowsHandler = arrows->installHandler({ui::kEventControlHit}, [a, weak](ui::Event& e) -> OSStatus {
        if (e.control != a) return eventNotHandledErr;
        if (e.part == ui::kControlUpButtonPart || e.part == ui::kControlDownButtonPart) return pressArrow(*a, weak, e);
        // The press ended, or the value was set by dragging: show it.
        if (auto s = weak.lock()) s->stopRepeat();
        SetSpinControlValue(a, a->value(), false);
        return eventNotHandledErr;
    });

    field->setProperty(kSpinCreator, kSpinArrowsTag, arrowsNumber);
    ui::Control* f = field;
    state->fieldHandler = field->installHandler(
        {ui::kEventTextInputUnicodeForKeyEvent, ui::kEventTextDidChange, ui::kEventControlSetFocusPart},
        [a, f](ui::Event& e) -> OSStatus {
            if (e.control != f) return eventNotHandledErr;
            if (e.type == ui::kEventTextInputUnicodeForKeyEvent) {
                for (const auto& ch : utf8Characters(e.text))
                    if (!typedCharacterAllowed(ch)) {
                        ui::Application::shared().beep();
                        return noErr;
                    }
            } else if (e.type == ui::kEventTextDidChange) {
                takeTypedValue(*a, *f);
            } else if (f->window() && f->window()->focus() == f) {
                SetSpinControlValue(a, a->value(), true);
            }
            return eventNotHandledErr;
        });

    if (ui::Control* slider = linkedControl(*arrows, kSpinOtherTag)) {
        slider->setProperty(kSpinCreator, kSpinArrowsTag, arrowsNumber);
        state->sliderHandler = slider->installHandler({ui::kEventControlHit}, [a, slider](ui::Event& e) -> OSStatus {
            if (e.control != slider) return eventNotHandledErr;
            SetSpinControlValue(a, slider->value(), false);
            return eventNotHandledErr;
        });
    }
    arrows->setProperty(kSpinCreator, kStateTag, state);
    return noErr;
}

OSStatus SetSpinControlValue(ui::Control* arrows, std::int32_t value, bool /*fromFocus*/) {
    if (!arrows) return paramErr;
    arrows->setValue(value);
    if (arrows->value() != value) {
        ui::Application::shared().beep();
        return paramErr;
    }
    if (ui::Control* preview = linkedControl(*arrows, kSpinRedrawTag)) preview->redraw();
    if (ui::Control* field = linkedControl(*arrows, kSpinEditTag)) field->setText(displayText(*arrows, value));
    setValid(*arrows, true);
    updateFollowers(*arrows);
    return noErr;
}

bool SpinControlIsInputValid(const ui::Control* arrows) {
    if (!arrows) return false;
    const bool* valid = arrows->property<bool>(kSpinCreator, kSpinValidTag);
    return valid ? *valid : true;
}

OSStatus DisposeSpinControl(ui::Control* arrows) {
    if (!arrows) return paramErr;
    if (!stateOf(*arrows)) return noErr;
    return arrows->removeProperty(kSpinCreator, kStateTag);
}

}  // namespace ard
