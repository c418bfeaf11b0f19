// The ticket form of the accounting settings: signed 32-bit items for the system and the
// three flags, ASCII strings for the codes, all under "com.tarvo.Act." and written
// unlocked for the client "com.pmvendor.printingmanager".
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "accounting/AccountingSystem.h"
#include "platform/core/Status.h"
#include "platform/print/Ticket.h"

namespace ard::accounting {

inline constexpr const char* kAccountingSystemKey = "com.tarvo.Act.On";
inline constexpr const char* kAccountingPromptKey = "com.tarvo.Act.Prm";
inline constexpr const char* kAccountingMaskUserKey = "com.tarvo.Act.CU";
inline constexpr const char* kAccountingMaskAccountKey = "com.tarvo.Act.CA";

// The longest code text the ticket takes.
inline constexpr std::size_t kMaxTicketCodeLength = 511;

struct AccountingSettings {
    std::int32_t system = 0;
    bool prompt = false;
    bool maskUserID = false;
    bool maskAccountID = false;
    std::array<std::string, kCodeFieldCount> codes;  // UTF-8, by CodeField
};

// The code text as the ticket's ASCII string: text made only of U+0020 to U+007E and at
// most kMaxTicketCodeLength long. Anything else is refused (nullopt) rather than
// transliterated, so that a code always reaches the printer exactly as typed or not at
// all: an accounting code changed on the way would bill someone else.
std::optional<std::string> AsciiCodeText(std::string_view text);

// Reads the ticket into settings: the system and the flags default to 1 when absent.
// When not prompting, the codes of the system are read; the user ID falls back to
// consoleUser (when given), every other code is left unchanged when absent. Returns 0
// when no code was read, else the status of the last passcode or account ID read
// (kPMKeyNotFound when that item was absent).
OSStatus ReadAccountingTicket(const print::Ticket& ticket, AccountingSettings& settings,
                              const std::optional<std::string>& consoleUser);

// Writes settings into the ticket: the system, the flags and, for the codes the system
// uses, their ASCII strings; the items of codes it does not use are removed, and so is
// the item of a code that is not ASCII. Returns the status of the mask-account write.
OSStatus WriteAccountingTicket(print::Ticket& ticket, const AccountingSettings& settings);

}  // namespace ard::accounting
