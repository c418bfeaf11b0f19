// Localised texts put into controls, windows and menus. A text from the bundle's string
// table is a format in the style of the string tables: %@ and %s take a text, %d, %i,
// %u, %x, %X, %o and %c an integer, %f, %e, %g a real number, %% is a percent sign, and
// "%2$@" picks an argument by position. Flags, width and precision work as in printf.
#pragma once
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Bundle.h"

namespace ard {
namespace ui {
class Control;
class Menu;
class Window;
}  // namespace ui

// One format argument: a text, an integer or a real number.
struct FormatArg {
    std::variant<std::string, std::int64_t, double> value;

    FormatArg(const char* s) : value(std::string(s ? s : "")) {}
    FormatArg(std::string s) : value(std::move(s)) {}
    FormatArg(std::string_view s) : value(std::string(s)) {}
    template <std::integral T>
    FormatArg(T n) : value(static_cast<std::int64_t>(n)) {}
    template <std::floating_point T>
    FormatArg(T x) : value(static_cast<double>(x)) {}
};

// format filled with args. A conversion without an argument yields nothing; an argument
// of another type is converted (a number for %@ shows as its decimal text, a text for %d
// as 0). Widths and precisions above 1024 are cut to 1024.
std::string FormatWithArguments(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string StringWithFormat(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
    return FormatWithArguments(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// The bundle's text for key (table "Localizable"; "STRING NOT FOUND" when it has none)
// used as a format and filled with args.
std::string LocalizedStringWithArguments(const Bundle& bundle, std::string_view key, std::span<const FormatArg> args);

// The setters: nothing happens when bundle, key or target is missing.
// The static text's text, then the control is redrawn.
void SetLocalizedStaticTextWithArguments(const Bundle* bundle, const char* key, ui::Control* control,
                                         std::span<const FormatArg> args);
// The control's title.
void SetLocalizedControlTitleWithArguments(const Bundle* bundle, const char* key, ui::Control* control,
                                           std::span<const FormatArg> args);
// The window's title.
void SetLocalizedWindowTitleWithArguments(const Bundle* bundle, const char* key, ui::Window* window,
                                          std::span<const FormatArg> args);
// The title of menu item item (1-based).
void SetLocalizedMenuTitleWithArguments(const Bundle* bundle, const char* key, ui::Menu* menu, int item,
                                        std::span<const FormatArg> args);

template <class... Args>
void SetLocalizedStaticText(const Bundle* bundle, const char* key, ui::Control* control, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
    SetLocalizedStaticTextWithArguments(bundle, key, control, std::span<const FormatArg>(list, sizeof...(Args)));
}
template <class... Args>
void SetLocalizedControlTitle(const Bundle* bundle, const char* key, ui::Control* control, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
    SetLocalizedControlTitleWithArguments(bundle, key, control, std::span<const FormatArg>(list, sizeof...(Args)));
}
template <class... Args>
void SetLocalizedWindowTitle(const Bundle* bundle, const char* key, ui::Window* window, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
    SetLocalizedWindowTitleWithArguments(bundle, key, window, std::span<const FormatArg>(list, sizeof...(Args)));
}
template <class... Args>
void SetLocalizedMenuTitle(const Bundle* bundle, const char* key, ui::Menu* menu, int item, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
    SetLocalizedMenuTitleWithArguments(bundle, key, menu, item, std::span<const FormatArg>(list, sizeof...(Args)));
}

}  // namespace ard
