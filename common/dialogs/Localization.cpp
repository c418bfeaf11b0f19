/*
 * Looks up a text in the bundle, fills in its arguments and puts it into a control, window or
 * menu, with each setter going through LocalizedStringWithArguments.
 */
#include "common/dialogs/Localization.h"

#include "platform/ui/Control.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace ard {

std::string LocalizedStringWithArguments(const Bundle& bundle, std::string_view key, std::span<const FormatArg> args) {
    // A key the bundle lacks still gives a text, as its placeholder is then used as the format.
    return FormatWithArguments(bundle.localizedString(std::string(key)), args);
}

void SetLocalizedStaticTextWithArguments(const Bundle* bundle, const char* key, ui::Control* control,
                                         std::span<const FormatArg> args) {
    // Needed before *bundle is dereferenced and key becomes a string_view, which cannot be made
    // from a null pointer; the control keeps its old text.
    if (!bundle || !key || !control) return;
    control->setText(LocalizedStringWithArguments(*bundle, key, args));
    control->redraw();
}

void SetLocalizedControlTitleWithArguments(const Bundle* bundle, const char* key, ui::Control* control,
                                           std::span<const FormatArg> args) {
    if (!bundle || !key || !control) return;
    control->setTitle(LocalizedStringWithArguments(*bundle, key, args));
}

void SetLocalizedWindowTitleWithArguments(const Bundle* bundle, const char* key, ui::Window* window,
                                          std::span<const FormatArg> args) {
    if (!bundle || !key || !window) return;
    window->setTitle(LocalizedStringWithArguments(*bundle, key, args));
}

void SetLocalizedMenuTitleWithArguments(const Bundle* bundle, const char* key, ui::Menu* menu, int item,
                                        std::span<const FormatArg> args) {
    if (!bundle || !key || !menu) return;
    menu->setItemTitle(item, LocalizedStringWithArguments(*bundle, key, args));
}

}  // namespace ard
