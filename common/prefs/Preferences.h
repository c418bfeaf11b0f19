// Preference files: per-user property lists (input history, job notes defaults) and the
// machine-wide data files of the "Tarvo" folder (watermark and fax cover image stores).
//
// Locations (docs/files.md):
//   per-user      $ARD_USER_PREFERENCES_DIR, else $XDG_CONFIG_HOME, else $HOME/.config
//   machine-wide  <root>/Tarvo, root = $ARD_APPLICATION_SUPPORT_DIR, else /var/lib
//
// Every write goes to a temporary file in the same folder and replaces the old file by
// rename, so a crash leaves the old file or the new one. A file that exists but does not
// parse is renamed aside ("NAME.YYYYmmdd-HHMMSS.corrupt") before a write replaces it.
// Machine-wide files are never opened through symbolic links, and their read-modify-write
// runs under an exclusive advisory lock (UpdateXMLData).
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/core/FileOpener.h"
#include "platform/core/Value.h"

namespace ard {

inline constexpr const char* kInputHistoryFile = "com.tarvo.print.inputhistory.plist";
inline constexpr const char* kJobNotesFile = "com.tarvo.print.jobnotes.plist";
// Group that may write the machine-wide folder (the printer administrators).
inline constexpr const char* kSharedFolderGroup = "lpadmin";

// The per-user preferences folder; nullopt when neither variable nor HOME is set.
std::optional<std::string> UserPreferencesFolder();
// The machine-wide application-support root (the folder that holds "Tarvo").
std::string ApplicationSupportRoot();

// The parsed contents of fileName in the per-user folder (mutable containers); an empty
// dictionary when the file is missing or is not a dictionary property list; nullptr only
// when the folder cannot be found. The caller owns the result.
DictionaryRef CopyUserPreferences(const std::string& fileName);

// Writes plist as XML to fileName in the per-user folder (creating the folder), replacing
// the file. On failure prints "WriteUserPreferences() failed (ERRNO)" to standard error
// and returns false.
bool WriteUserPreferences(const std::string& fileName, const Value& plist);

// One locked read-merge-write step on a per-user file, so two dialogs closing at once
// both keep their entries: takes an exclusive lock (".NAME.lock" beside it), re-reads the
// file, calls modify with its root dictionary (an empty one when the file is missing or
// does not parse) and, when modify returns true, writes it back before unlocking. Merge
// into what modify is given; never write a copy read earlier. Failures are reported as
// by WriteUserPreferences; true when written or when modify chose not to write.
bool UpdateUserPreferences(const std::string& fileName, const std::function<bool(const DictionaryRef& root)>& modify);

// Path of fileName in the machine-wide folder, creating "Tarvo" in the root when missing
// (mode 2775, group lpadmin when that group exists). nullopt when the root does not
// exist, the folder cannot be created, or "Tarvo" is not a real folder; errno then says
// which (ELOOP for a symbolic link in its place, ENOTDIR for another kind of file).
std::optional<std::string> CopyPreferenceFileURL(const std::string& fileName);

// The parsed contents of that machine-wide file, or nullopt when it is missing, unreadable
// or a symbolic link. A parse error prints
// "CopyXMLData()::CFPropertyListCreateFromXMLData() error: MESSAGE" to standard error.
std::optional<Value> CopyXMLData(const std::string& fileName);

// Outcome of UpdateXMLData.
struct SharedFileResult {
    int error = 0;        // 0 when written or when modify chose not to write; else an errno value
    bool written = false;
    std::string message;  // what went wrong, naming the file, when error != 0
    file::FileProblem problem = file::FileProblem::none;  // the cause, for the person's message
    std::string path;  // the file or folder it went wrong on, when error != 0
    explicit operator bool() const { return error == 0; }
};

// One locked read-modify-write step on a machine-wide dictionary file: takes an exclusive
// lock (a ".NAME.lock" file beside it), reads the file, calls modify with the root
// dictionary (a new empty one when the file is missing or does not parse; readable tells
// which) and, when modify returns true, writes the dictionary back before unlocking. An
// unparsable file is kept aside before it is replaced. Files are written with mode 0664.
SharedFileResult UpdateXMLData(const std::string& fileName,
                               const std::function<bool(const DictionaryRef& root, bool readable)>& modify);

}  // namespace ard
