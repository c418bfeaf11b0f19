/*
 * Keeps one settings file per queue. rememberLastUsed writes what storableSettings leaves of the
 * printed ticket, and restoreLastUsed reads it back and passes it through settingsForPrinter
 * before it replaces the ticket's settings.
 */
#include "host/LastUsed.h"

#include "host/SavedSettings.h"
#include "host/Secrets.h"
#include "host/TicketInCheck.h"

namespace ard::host {

std::string lastUsedPath(const std::string& queue, bool createFolder) {
    auto name = safeFileName(queue);
    // The folder is looked up, or created, only once the queue's name has proved usable as a file
    // name.
    auto folder = name ? savedSettingsFolder("last-used", createFolder) : std::nullopt;
    return folder ? *folder + "/" + *name + ".plist" : std::string();
}

bool rememberLastUsed(const std::string& queue, const print::Ticket& printed, std::string& error) {
    const std::string path = lastUsedPath(queue, true);
    if (path.empty()) {
        error = "no folder for the last-used settings of " + queue;
        return false;
    }
    return writeSettingsFile(path, storableSettings(printed), error);
}

bool restoreLastUsed(const std::string& queue, const PrinterDescription& printer, print::Ticket& ticket,
                     std::ostream& err) {
    const std::string path = lastUsedPath(queue);
    if (path.empty()) return false;
    auto root = readSettingsFile(path);
    if (!root) return false;
    std::vector<std::string> dropped;
    std::string problem;
    auto settings = settingsForPrinter(Value(*root), printer, dropped, problem);
    if (!settings) {
        err << "printdialog: " << safeMessage(path + ": the last-used settings are not used: " + problem) << "\n";
        return false;
    }
    // Dropped choices do not stop the restore; the remaining settings are still used.
    if (!dropped.empty()) err << "printdialog: " << safeMessage(path + ": " + describeDropped(dropped)) << "\n";
    // The ticket is changed only here, so a false return leaves it as it came in.
    replaceSettings(ticket, *settings);
    return true;
}

}  // namespace ard::host
