// Transparency separators: a blank or printed sheet after each transparency, fed from a
// tray of its own. The option and the separator stock (only its source counts) live in
// the Paper/Output panel's record and travel as the PPD choices "TRSlipSheetPrint" and
// "TRSlipSheetSource".
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Status.h"
#include "platform/print/Ticket.h"
#include "stock/Stock.h"

namespace ard {
class Bundle;

namespace paperoutput {

// Separator options ("TRSlipSheetPrint" values, SeparatorOptionMap).
inline constexpr std::int32_t kSeparatorsNone = 1;
inline constexpr std::int32_t kSeparatorsBlank = 2;
inline constexpr std::int32_t kSeparatorsPrinted = 3;

// Controls of the window "Separators" (signature 'TPDE').
enum SeparatorsControl : std::int32_t {
    kSeparatorOptionLabel = 1001, kSeparatorOptionPopup = 1002, kSeparatorImage = 1003,
    kSeparatorColorLabel = 1004, kSeparatorColorPopup = 1005, kSeparatorSourceLabel = 1006,
    kSeparatorSourcePopup = 1007, kSeparatorTypeLabel = 1008, kSeparatorTypePopup = 1009,
    kSeparatorNote = 1010, kSeparatorOK = 1100, kSeparatorCancel = 1101, kSeparatorDefaults = 1102,
};
inline constexpr const char* kSeparatorsHelpPage =
    "Paper_Output/Paper/Transparency_Separators/idh_transparency_separator_options.htm";

// Runs the dialog; on OK the option and (unless the option is 1) the stock's source
// change, and result is 1; Cancel leaves both and gives 2. The status of loading the
// interface (nothing shown, result unchanged), else 0.
OSStatus RunModalSeparatorsDialog(const Bundle* bundle, std::int32_t* option, Stock* separatorStock,
                                  std::int32_t* result);
// "TRSlipSheetPrint" from the option; "TRSlipSheetSource" from the stock's source unless
// the option is 1. Returns 0.
OSStatus SyncSeparatorsToTicket(const print::TicketRef& ticket, std::int32_t option, const Stock& separatorStock);
// Option from "TRSlipSheetPrint" (1 when it cannot be read), a fresh stock whose source
// is "TRSlipSheetSource" (-1 without a value) unless the option is 1. -50 without ticket.
OSStatus SyncSeparatorsFromTicket(const print::TicketRef& ticket, std::int32_t* option, Stock* separatorStock);

// The dialog's image for an option and a separator colour; "" for none.
std::string SeparatorImage(std::int32_t option, std::int32_t color);

}  // namespace paperoutput
}  // namespace ard
