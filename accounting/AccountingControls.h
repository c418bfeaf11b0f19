// The controls of the accounting panel and of its prompt dialogs, which share IDs and
// behaviour: set-up, context to controls and back, the enabling rules and the reaction
// to the user's changes. Controls a window lacks are skipped.
#pragma once
#include "accounting/AccountingContext.h"
#include "platform/ui/Event.h"

namespace ard::accounting {

// Creates window name of the interface file "AccountingGR", hidden; the status of
// opening the file or creating the window when that fails.
OSStatus CreateAccountingWindow(const Bundle& bundle, const char* name, ui::Window*& window);

// Texts, the system pop-up, the input limits of the five fields, the icon's drawing and
// the button titles; then context to controls.
void SetUpAccountingControls(AccountingContext& context);

// Context to controls: the system, the prompt choice, the masks or the default codes
// with their input states, then the enabling.
void UpdateAccountingControls(AccountingContext& context);

// Which of the groups is shown and which labels and fields take input.
void UpdateAccountingEnabling(AccountingContext& context);

// Controls to context: the system, the prompt choice and either the masks (prompting)
// or the five code texts.
void AccountingControlsToContext(AccountingContext& context);

// The reaction to control hits and input-state events of the panel's controls;
// eventNotHandledErr for anything else.
OSStatus HandleAccountingControlEvent(AccountingContext& context, ui::Event& event);

// The code field a control is, or kCodeFieldCount.
CodeField CodeFieldOfControl(const AccountingContext& context, const ui::Control* control);

}  // namespace ard::accounting
