// Localised texts put into controls, windows and menus. A text from the bundle's string
// table is a format (platform/core/StringFormat.h) filled with the arguments given.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Bundle.h"
#include "platform/core/StringFormat.h"

namespace ard {
namespace ui {
class Control;
class Menu;
class Window;
}  // namespace ui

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
