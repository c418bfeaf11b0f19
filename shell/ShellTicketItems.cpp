// The items the shell adds to the print-settings ticket on every write: the special-page
// options switch, the controller identification and the client information (who prints
// from where), plus the colour rule of fax jobs.
#include <optional>
#include <string>

#include "common/ppd/PPDAccess.h"
#include "platform/print/JobTypePasscode.h"
#include "common/ticket/TicketAccess.h"
#include "platform/system/SystemConfiguration.h"
#include "platform/core/Utf8.h"
#include "shell/Shell.h"

namespace ard::shell {

namespace {
constexpr const char* kTJTOptionsKey = "com.tarvo.print.TJTOptions";
constexpr const char* kRotateBookletKey = "com.tarvo.print.RotateBooklet180Degrees";
constexpr const char* kControllerFamilyKey = "com.tarvo.print.ControllerInformation.ControllerFamily";
constexpr const char* kControllerVersionKey = "com.tarvo.print.ControllerInformation.ControllerVersion";
constexpr const char* kUserNameKey = "com.tarvo.print.ClientInformation.UserName";
constexpr const char* kComputerNameKey = "com.tarvo.print.ClientInformation.ComputerName";
constexpr const char* kIPAddressKey = "com.tarvo.print.ClientInformation.IPAddress";
constexpr const char* kJobTypeKey = "com.tarvo.print.JobType";

// The computer name may hold only U+0020 and the 222 characters after it.
constexpr char32_t kFirstReportable = 0x20;
// The last character accepted is U+00FE: 0xFE - 0x20 is 222, below the count, while U+00FF gives
// 223 and is refused.
constexpr char32_t kReportableCount = 223;

// Removing the item when there is no value keeps one from an earlier write from staying in the
// ticket.
void setOrRemove(print::Ticket& ticket, const char* key, const std::optional<std::string>& value) {
    if (value)
        print::PMTicketSetCFString(ticket, kClientShell, key, *value);
    else
        print::PMTicketReleaseItem(ticket, key);
}

// The first IPv4 address of the primary interface, as the network configuration store
// gives it.
std::optional<std::string> primaryIPv4Address() {
    // Two lookups are needed: the global entry names the primary interface, and that interface's
    // own entry holds the address list. A missing store, entry or dictionary, or an empty list,
    // gives no address.
    auto store = system::DynamicStore::create("TPDE");
    if (!store) return std::nullopt;
    auto global = store->copyValue("State:/Network/Global/IPv4");
    DictionaryRef globalDict = global ? global->dictionary() : nullptr;
    const std::string* interface = globalDict ? globalDict->getString("PrimaryInterface") : nullptr;
    if (!interface) return std::nullopt;
    // With "en0" as the primary interface the key becomes State:/Network/Interface/en0/IPv4.
    auto state = store->copyValue("State:/Network/Interface/" + *interface + "/IPv4");
    DictionaryRef stateDict = state ? state->dictionary() : nullptr;
    const Value* addresses = stateDict ? stateDict->get("Addresses") : nullptr;
    ArrayRef list = addresses ? addresses->array() : nullptr;
    if (!list || list->empty() || !list->at(0).string()) return std::nullopt;
    return *list->at(0).string();
}
}  // namespace

// One character out of range refuses the whole name; an empty name has none and passes.
bool ComputerNameIsReportable(std::string_view name) {
    for (const std::string& character : utf8Characters(name)) {
        char32_t c = utf8First(character);
        // A malformed byte decodes as U+FFFD, which is outside the range as well.
        if (c < kFirstReportable || c - kFirstReportable >= kReportableCount) return false;
    }
    return true;
}

// Without a print-settings ticket this fails before any item is written. After that the result is
// noErr, unless the ticket holds a job type, when it is the status of reading that item.
OSStatus WriteShellTicketItems(const print::PrintSession& session) {
    print::TicketRef ticket;
    OSStatus status = GetTicketFromSession(&session, print::kPrintSettingsTicket, ticket);
    if (status != noErr) return status;
    if (!ticket) return kPMInvalidTicket;

    auto options = Dictionary::create();
    for (const char* option : {"TJTOptionCovers", "TJTOptionExceptions", "TJTOptionInserts"}) options->set(option, true);
    print::PMTicketSetCFDictionary(*ticket, kClientShell, kTJTOptionsKey, options);
    // Taken out on each write, so a value set earlier does not stay in the ticket.
    print::PMTicketReleaseItem(*ticket, kRotateBookletKey);
    print::PMTicketSetCFString(*ticket, kClientShell, kControllerFamilyKey, "Green");
    print::PMTicketSetCFString(*ticket, kClientShell, kControllerVersionKey, "7.0");

    setOrRemove(*ticket, kUserNameKey, system::consoleUser());
    std::optional<std::string> computer = system::computerName();
    // A name that cannot be reported is dropped whole rather than shortened, and setOrRemove then
    // takes the item out.
    if (computer && !ComputerNameIsReportable(*computer)) computer.reset();
    setOrRemove(*ticket, kComputerNameKey, computer);
    setOrRemove(*ticket, kIPAddressKey, primaryIPv4Address());

    OSStatus result = noErr;
    if (print::PMTicketContainsItem(*ticket, kJobTypeKey)) {
        DictionaryRef jobType;
        result = print::PMTicketGetCFDictionary(*ticket, kJobTypeKey, jobType);
        // Type 1 stands in when the dictionary or its JobType entry cannot be read. It is assigned
        // again after a failed lookup, so the value does not depend on what the lookup left there.
        long type = 1;
        if (jobType && !GetCFIndexFromCFDictionary(jobType, "JobType", type)) type = 1;
        // Other job types leave the TRVColor choice as it was.
        if (type == kFaxJobType) PPDSetCurrentChoice(ticket, "TRVColor", "BW");
    }
    return result;
}

}  // namespace ard::shell
