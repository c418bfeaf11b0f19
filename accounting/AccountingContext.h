// The accounting panel's per-dialog record, shared by the panel and its prompt dialog
// (which gets a fresh record of its own while it runs).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "accounting/AccountingCodes.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/InputLimits.h"
#include "platform/core/Bundle.h"
#include "platform/print/PrintSession.h"
#include "platform/ui/EventTarget.h"

namespace ard::ui {
class Control;
class Window;
}  // namespace ard::ui

namespace ard::accounting {

enum AccountingMode : int { kPanelMode = 1, kPromptMode = 2 };
enum PromptResult : int { kPromptNotRun = 0, kPromptOK = 1, kPromptCancelled = 2 };

inline constexpr FourCC kAccountingSignature{"TPDE"};

// Control IDs of "AccountingGR" (signature 'TPDE').
enum AccountingControl : std::int32_t {
    kOKButton = 1,
    kCancelButton = 2,
    kPanelView = 100,
    kSystemLabel = 200,
    kSystemPopup = 201,
    kSystemIcon = 202,
    kPromptRadio = 300,
    kMaskUserCheckBox = 301,
    kMaskAccountCheckBox = 302,
    kDefaultCodesRadio = 400,
    kCodesGroup = 500,
    kNoAccountingText = 501,
    kPromptInstructions = 510,
};

struct AccountingContext {
    std::shared_ptr<Bundle> bundle;
    std::string title;
    print::PrintSession* session = nullptr;
    ui::Control* parentPane = nullptr;
    ui::Control* view = nullptr;           // the panel view, or the prompt window's content
    ui::Window* dialogWindow = nullptr;    // the print dialog, or the prompt window
    bool viewEmbedded = false;
    ui::EventHandlerRef windowHandler;     // OK of the print dialog / everything of the prompt
    ui::EventHandlerRef viewHandler;       // the panel's controls
    ui::Control* defaultButton = nullptr;  // the print dialog's
    int promptResult = kPromptNotRun;
    int mode = kPanelMode;
    std::unique_ptr<ImageImportManager> imageManager;
    AccountingSettings settings;
    std::array<FourCC, kCodeFieldCount> states{kInputStateEmpty, kInputStateEmpty, kInputStateEmpty,
                                                kInputStateEmpty, kInputStateEmpty};

    // The control with id inside the view (not elsewhere in the dialog window, where
    // other panels use the same signature); nullptr without view or control.
    ui::Control* control(std::int32_t id) const;
    ui::Control* codeField(CodeField field) const { return control(kCodeFields[field].fieldID); }
};

}  // namespace ard::accounting
