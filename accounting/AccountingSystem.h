// The accounting systems a printer's job accounting can use, the codes each one sends,
// and the five code fields with their input limits and ticket keys.
//
// Terms: the user ID and account ID name who pays for a job; the billing ID is a code
// for billing a client. The user and billing IDs may each carry a passcode, which is
// optional but, when given, at least four characters long.
#pragma once
#include <array>
#include <cstdint>

#include "common/ticket/SettingMaps.h"

namespace ard::accounting {

// Values of AccountingSystemMap.
enum AccountingSystemValue : std::int32_t {
    kSystemNone = 1,
    kSystemUserAndAccount = 4,
    kSystemUserOnly = 5,
    kSystemAccountOnly = 6,
    kSystemBillingOnly = 7,
    kSystemAll = 8,
};

enum CodeField { kUserID, kUserPasscode, kAccountID, kBillingID, kBillingPasscode, kCodeFieldCount };

// One row per code field, in CodeField order.
struct CodeFieldInfo {
    CodeField field;
    std::int32_t labelID, fieldID;  // control IDs (signature 'TPDE')
    int minLength, maxLength;
    char32_t firstAllowed, lastAllowed;
    const char* ticketKey;
    bool passcode;
};

inline constexpr std::array<CodeFieldInfo, kCodeFieldCount> kCodeFields{{
    {kUserID, 401, 402, 1, 32, 0x20, 0xFF, "com.tarvo.Act.UID", false},
    {kUserPasscode, 403, 404, 4, 12, 0x20, 0x7E, "com.tarvo.Act.UP", true},
    {kAccountID, 405, 406, 1, 32, 0x20, 0xFF, "com.tarvo.Act.AID", false},
    {kBillingID, 407, 408, 1, 24, 0x20, 0xFF, "com.tarvo.Act.BC", false},
    {kBillingPasscode, 409, 410, 4, 12, 0x20, 0x7E, "com.tarvo.Act.BP", true},
}};
static_assert([] {
    for (std::size_t i = 0; i < kCodeFields.size(); ++i)
        if (kCodeFields[i].field != CodeField(i)) return false;
    return true;
}());

// Which codes a system sends, and the prompt window that asks for them.
struct AccountingSystemInfo {
    std::int32_t value;
    bool user, account, billing;
    const char* promptWindow;  // nullptr: nothing to ask
};

inline constexpr AccountingSystemInfo kAccountingSystems[] = {
    {kSystemNone, false, false, false, nullptr},
    {kSystemUserAndAccount, true, true, false, "PromptUserAcct"},
    {kSystemUserOnly, true, false, false, "PromptUser"},
    {kSystemAccountOnly, false, true, false, "PromptAcct"},
    {kSystemBillingOnly, false, false, true, "PromptBill"},
    {kSystemAll, true, true, true, "PromptAll"},
};

// The accounting system pop-up: the systems above, in their order, with their titles.
inline constexpr SettingMap AccountingSystemMap[] = {
    {"None", kSystemNone, {}, nullptr, false},
    {"Send User and Account", kSystemUserAndAccount, {}, nullptr, false},
    {"Send User Only", kSystemUserOnly, {}, nullptr, false},
    {"Send Account Only", kSystemAccountOnly, {}, nullptr, false},
    {"Send Billing Only", kSystemBillingOnly, {}, nullptr, false},
    {"Send All", kSystemAll, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
static_assert([] {
    for (std::size_t i = 0; i < std::size(kAccountingSystems); ++i)
        if (AccountingSystemMap[i].value != kAccountingSystems[i].value) return false;
    return AccountingSystemMap[std::size(kAccountingSystems)].key == nullptr;
}(), "the pop-up offers every system, in the table's order");

// The row of system; an unknown value sends nothing.
constexpr AccountingSystemInfo SystemInfo(std::int32_t system) {
    for (const auto& row : kAccountingSystems)
        if (row.value == system) return row;
    return {system, false, false, false, nullptr};
}

constexpr bool SystemUsesUserID(std::int32_t system) { return SystemInfo(system).user; }
constexpr bool SystemUsesAccountID(std::int32_t system) { return SystemInfo(system).account; }
constexpr bool SystemUsesBilling(std::int32_t system) { return SystemInfo(system).billing; }

// Whether system sends the code of field (a passcode goes with its ID).
constexpr bool SystemUsesCode(std::int32_t system, CodeField field) {
    switch (field) {
    case kUserID: case kUserPasscode: return SystemUsesUserID(system);
    case kAccountID: return SystemUsesAccountID(system);
    case kBillingID: case kBillingPasscode: return SystemUsesBilling(system);
    default: return false;
    }
}

}  // namespace ard::accounting
