// Print settings kept between dialogs: the last-used settings of each queue
// (LastUsed.h) and the named presets of each printer model (Presets.h). Both are property
// lists in the print dialog's folder of the per-user preferences folder
// ($ARD_USER_PREFERENCES_DIR, else $XDG_CONFIG_HOME, else ~/.config; docs/files.md),
// written through a temporary file and a rename. What is stored never holds a secret:
// every item under a secret key (Secrets.h), at any depth, is left out before writing.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/PrinterDescription.h"
#include "platform/core/Value.h"
#include "platform/print/Ticket.h"

namespace ard::host {

// The folder "printdialog/SUB" of the per-user preferences folder; nullopt when there is
// no preferences folder. create makes the missing folders (mode 0700).
std::optional<std::string> savedSettingsFolder(std::string_view sub, bool create);

// name as a file name of its own: letters, digits, '-', '_' and '.' (not leading) kept,
// every other byte written %XX, so that different names never share a file and none
// leaves the folder. nullopt for an empty name or one whose file name would pass 255 bytes.
std::optional<std::string> safeFileName(std::string_view name);

// Removes every dictionary entry under a secret key from value, at any depth.
void removeSecrets(Value& value);

// The ticket's items and PPD choices as a property list (TicketFile.h), without secrets.
Value storableSettings(const print::Ticket& ticket);

// The root dictionary of the settings file at path. nullopt when it does not exist or is
// unreadable; a file that is there but is no dictionary property list is kept aside as
// NAME.YYYYmmdd-HHMMSS.corrupt, with one line on standard error, and reads as nullopt.
std::optional<DictionaryRef> readSettingsFile(const std::string& path);

// Writes plist as XML over path (mode 0600). false with a message naming the file.
bool writeSettingsFile(const std::string& path, const Value& plist, std::string& error);

// Stored settings made into a ticket for printer: held to what a person could enter
// (TicketInCheck.h), with the PPD choices the printer's PPD lacks removed and listed in
// dropped ("KEYWORD=CHOICE"). nullptr with problem when they cannot be used.
print::TicketRef settingsForPrinter(const Value& stored, const PrinterDescription& printer,
                                    std::vector<std::string>& dropped, std::string& problem);

// Replaces the items and PPD choices of ticket with those of settings.
void replaceSettings(print::Ticket& ticket, const print::Ticket& settings);

}  // namespace ard::host
