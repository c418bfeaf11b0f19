// The prompt dialog: asks for the accounting codes of one job, in the window of the
// panel's system ("PromptUser", "PromptAll", ...), when the panel is set to prompt.
#pragma once
#include "accounting/AccountingContext.h"

namespace ard::accounting {

// Runs the dialog app-modally. On OK the typed codes replace the panel's codes; the
// panel's promptResult becomes 1 (OK) or 2 (Cancel). The status of opening the
// interface file or window when that fails (the dialog is not shown and promptResult
// stays as it was), paramErr for a system without codes, else noErr.
OSStatus RunModalAccountingPrompt(AccountingContext& panel);

}  // namespace ard::accounting
