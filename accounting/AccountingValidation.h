// The check of the accounting codes before a job is printed (default codes in the
// panel) or before the prompt dialog closes (codes typed for this job): required codes
// present, passcodes either empty or long enough, and every code sendable as ASCII.
// Each failure is explained in an alert.
#pragma once
#include "accounting/AccountingContext.h"

namespace ard::accounting {

// noErr when the codes of the context's system may be sent, paramErr (after the alerts)
// when not. The code texts are read from the fields (the context's texts where a field
// is missing) and trimmed; an empty trimmed text counts as an empty field.
OSStatus ValidateAccountingCodes(AccountingContext& context);

// Shows a caution alert with the localised header and message, the message filled with
// the two numbers (when given) and a localised OK button.
void ShowAccountingAlert(const AccountingContext& context, const char* headerKey, const char* messageKey,
                         int first = 0, int second = 0);

}  // namespace ard::accounting
