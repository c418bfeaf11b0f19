/*
 * Moves print settings between tickets and property list files. On the way out, a ticket becomes a
 * property list, loses its secret entries and is written atomically; on the way back, the file is
 * parsed, turned into a ticket, checked against the printer and copied over the live ticket. The
 * folder and file name helpers supply the pieces of the path, and callers join them.
 */
#include "host/SavedSettings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/Secrets.h"
#include "host/SessionSetup.h"
#include "host/TicketInCheck.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileOpener.h"
#include "platform/core/PropertyList.h"
#include "platform/print/TicketFile.h"

namespace ard::host {

namespace {

constexpr std::size_t kLongestFileName = 255;
constexpr unsigned kSettingsFileMode = 0600;

std::optional<std::string> preferencesFolder() {
    // The extensions' preference files live in the same folder (docs/files.md).
    const char* own = std::getenv("ARD_USER_PREFERENCES_DIR");
    if (own && *own) return std::string(own);
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG specification asks, and HOME decides
    // instead.
    if (xdg && xdg[0] == '/') return std::string(xdg);
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config";
    return std::nullopt;
}

bool makeFolder(const std::string& folder) {
    // Creates each parent in turn: "/a/b" gives "/a", then "/a/b". Starting at 1 skips the leading
    // slash, which would give an empty path.
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        if (::mkdir(folder.substr(0, pos).c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes back when a plain file has the name, so the end result is checked to be a
    // directory.
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Without create the path is returned whether or not the folder exists.
std::optional<std::string> savedSettingsFolder(std::string_view sub, bool create) {
    auto root = preferencesFolder();
    if (!root) return std::nullopt;
    std::string folder = *root + "/printdialog/" + std::string(sub);
    if (create && !makeFolder(folder)) return std::nullopt;
    return folder;
}

std::optional<std::string> safeFileName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Unsigned, so that bytes above 127 give valid indexes into kHex: the UTF-8 bytes C3 A9
        // become "%C3%A9". A '%' is escaped too, as "%25", which keeps the names distinct.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || (c == '.' && i > 0);
        if (kept) {
            out += char(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    // The suffix is counted but not appended, leaving at most 249 bytes for the escaped name.
    if (out.size() + std::strlen(".plist") > kLongestFileName) return std::nullopt;
    return out;
}

void removeSecrets(Value& value) {
    if (auto dict = value.dictionary()) {
        // Keys are gathered first so that the dictionary is not changed while it is being
        // iterated.
        std::vector<std::string> secret;
        for (const auto& [key, item] : *dict)
            if (isSecretKey(key)) secret.push_back(key);
        for (const auto& key : secret) dict->remove(key);
        for (const auto& [key, item] : *dict) {
            Value inner = item;  // containers are shared: the copy reaches the same one
            removeSecrets(inner);
        }
    } else if (auto array = value.array()) {
        for (const Value& item : *array) {
            Value inner = item;
            removeSecrets(inner);
        }
    }
}

Value storableSettings(const print::Ticket& ticket) {
    Value plist = print::ticketToPropertyList(ticket);  // a deep copy of the ticket
    removeSecrets(plist);
    return plist;
}

std::optional<DictionaryRef> readSettingsFile(const std::string& path) {
    file::FileError why;
    auto bytes = file::readFile(path, file::FileKind::store, &why, /*noFollow=*/true);
    // A file that cannot be read stays where it is; only content that was read but is unusable is
    // put aside.
    if (!bytes) return std::nullopt;
    auto parsed = plist::parse(*bytes, path);
    if (parsed && parsed.value->isDictionary()) return parsed.value->dictionary();
    file::keepAside(path);  // says so on standard error
    return std::nullopt;
}

bool writeSettingsFile(const std::string& path, const Value& plist, std::string& error) {
    file::WriteOptions options;
    options.noFollowSymlinks = true;
    options.mode = kSettingsFileMode;
    return file::writeAtomically(path, plist::toXml(plist), &error, options);
}

print::TicketRef settingsForPrinter(const Value& stored, const PrinterDescription& printer,
                                    std::vector<std::string>& dropped, std::string& problem) {
    print::TicketRef settings = print::ticketFromPropertyList(stored, kHostClient, &problem);
    if (!settings) return nullptr;
    // A non-empty result is the reason for refusing the whole ticket; choices that were merely
    // dropped do not prevent its use.
    if (std::string refused = checkTicketIn(*settings, printer, dropped); !refused.empty()) {
        problem = refused;
        return nullptr;
    }
    return settings;
}

// settings must be a different ticket, because the items of ticket are released before those of
// settings are copied.
void replaceSettings(print::Ticket& ticket, const print::Ticket& settings) {
    std::vector<std::string> keys;
    for (const auto& [key, item] : ticket.items()) keys.push_back(key);
    for (const auto& key : keys) ticket.releaseItem(key);
    // The deep copy keeps later changes to nested containers in one ticket from showing up in the
    // other.
    for (const auto& [key, item] : settings.items()) ticket.setItem(item.client, key, item.value.deepCopy());
    // The choice dictionary stays the same object: the panes reach it through the ticket.
    Dictionary& choices = *ticket.ppdDict();
    // Without clearing, choices that settings lacks would survive from the old ticket.
    choices.clear();
    for (const auto& [keyword, choice] : *settings.ppdDict()) choices.set(keyword, choice);
}

}  // namespace ard::host
