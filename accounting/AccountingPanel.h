// The accounting panel: the accounting bundle's single pane of accounting codes.
#pragma once
#include <string>

#include "platform/core/Bundle.h"
#include "platform/plugin/PDEInterface.h"

namespace ard::accounting {

inline constexpr const char* kAccountingKind = "com.tarvo.print.pde.AccountingKind";

// Comes first: the context is passed by address so that it can be handed back, and the calls below
// take it by value.
OSStatus Prologue(PDEContext* context, uint32_t* creator, const char** kind, const char** title, uint32_t* maxWidth,
                  uint32_t* maxHeight);
OSStatus Initialize(PDEContext context, uint32_t* flags, PDEHostRef hostRef, PDEControlRef parentPane,
                    PMPrintSession session);
// A nonzero reinitialize takes the settings from the ticket into the panel; zero writes them from
// the panel to the ticket.
OSStatus Sync(PDEContext context, PMPrintSession session, uint8_t reinitialize);
OSStatus GetSummaryText(PDEContext context, PDEStringArrayRef titles, PDEStringArrayRef summaries);
OSStatus Open(PDEContext context);
OSStatus Close(PDEContext context);
OSStatus Terminate(PDEContext context, OSStatus status);

}  // namespace ard::accounting
