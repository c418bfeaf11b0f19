/*
 * Moves the accounting settings between the panel's record and the print ticket. Reading takes the
 * four numbers first, because the system and the prompt flag decide which code strings are fetched
 * afterwards. Writing filters each code through the ASCII check and removes the ticket item of a
 * code that does not pass or that the system does not use, so no old code stays behind in the
 * ticket.
 */
#include "accounting/AccountingCodes.h"

#include "common/ticket/TicketAccess.h"

namespace ard::accounting {

namespace {

// A flag or the system: the ticket's number, 1 when absent or not a 32-bit number.
std::int32_t readNumber(const print::Ticket& ticket, const char* key) {
    std::int32_t value = 1;
    if (print::PMTicketGetSInt32(ticket, key, value) != noErr) value = 1;
    return value;
}

OSStatus readCode(const print::Ticket& ticket, CodeField field, AccountingSettings& settings) {
    return print::PMTicketGetCFString(ticket, kCodeFields[field].ticketKey, settings.codes[field]);
}

}  // namespace

std::optional<std::string> AsciiCodeText(std::string_view text) {
    if (text.size() > kMaxTicketCodeLength) return std::nullopt;
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return std::nullopt;
    return std::string(text);
}

OSStatus ReadAccountingTicket(const print::Ticket& ticket, AccountingSettings& settings,
                              const std::optional<std::string>& consoleUser) {
    settings.system = readNumber(ticket, kAccountingSystemKey);
    settings.prompt = readNumber(ticket, kAccountingPromptKey) != 0;
    settings.maskUserID = readNumber(ticket, kAccountingMaskUserKey) != 0;
    settings.maskAccountID = readNumber(ticket, kAccountingMaskAccountKey) != 0;
    // Codes already in settings stay as they were here; a caller that reuses the record still
    // holds the earlier ones.
    if (settings.prompt) return noErr;

    OSStatus status = noErr;
    if (SystemUsesUserID(settings.system)) {
        if (readCode(ticket, kUserID, settings) != noErr && consoleUser) settings.codes[kUserID] = *consoleUser;
        status = readCode(ticket, kUserPasscode, settings);
    }
    // Each group overwrites status, so for a system that uses several, an absent user passcode is
    // hidden by an account ID that was read.
    if (SystemUsesAccountID(settings.system)) status = readCode(ticket, kAccountID, settings);
    if (SystemUsesBilling(settings.system)) {
        readCode(ticket, kBillingID, settings);
        status = readCode(ticket, kBillingPasscode, settings);
    }
    return status;
}

OSStatus WriteAccountingTicket(print::Ticket& ticket, const AccountingSettings& settings) {
    print::PMTicketSetSInt32(ticket, kClientAccounting, kAccountingSystemKey, settings.system);
    print::PMTicketSetSInt32(ticket, kClientAccounting, kAccountingPromptKey, settings.prompt ? 1 : 0);
    print::PMTicketSetSInt32(ticket, kClientAccounting, kAccountingMaskUserKey, settings.maskUserID ? 1 : 0);
    OSStatus status =
        print::PMTicketSetSInt32(ticket, kClientAccounting, kAccountingMaskAccountKey, settings.maskAccountID ? 1 : 0);

    for (const auto& info : kCodeFields) {
        std::optional<std::string> ascii;
        // An empty code passes the check and is written as an empty string, while one holding "é"
        // gives nullopt, and its item is released below.
        if (SystemUsesCode(settings.system, info.field)) ascii = AsciiCodeText(settings.codes[info.field]);
        if (ascii) print::PMTicketSetCFString(ticket, kClientAccounting, info.ticketKey, *ascii);
        else print::PMTicketReleaseItem(ticket, info.ticketKey);
    }
    return status;
}

}  // namespace ard::accounting
