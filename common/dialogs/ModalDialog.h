// The modal loop of a dialog window: commands go to the dialog's function until it closes
// the dialog with OK or Cancel; 'not!' closes with Cancel when the function leaves it.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/FourCC.h"

namespace ard {
class Bundle;
namespace ui {
class Window;
}

// What the dialog's function did with a command.
enum class DialogStep { NotHandled, Handled, CloseOK, CloseCancel };

// Shows window, runs its modal loop, calls beforeDispose (to release what the dialog made
// on its controls) and disposes the window; 1 when it closed with OK, 2 with Cancel.
std::int32_t RunModalDialogWindow(ui::Window& window, const std::function<DialogStep(FourCC command)>& onCommand,
                                  const std::function<void()>& beforeDispose = {});

// A caution alert with the bundle's texts of titleKey and messageKey and one OK button.
void ShowCautionAlert(const Bundle& bundle, const char* titleKey, const char* messageKey);

}  // namespace ard
