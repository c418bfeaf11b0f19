// The watermark store: one machine-wide property list holding the ordered list of
// watermark names ("WatermarkListEntries"), one dictionary per watermark under its name,
// and PostScript font programs under their font-program keys. Whatever renders the
// printed job later finds a watermark and its font in this file by name, so its layout
// is an external format. The fax cover image store uses the same format and operations.
//
// Every call re-reads the file; changes are one locked read-modify-write step
// (UpdateXMLData), so two dialogs saving at once both keep their watermarks. The
// operations that write return the outcome; a failure carries a message for the person
// (WatermarkStoreFailureText).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "common/prefs/Preferences.h"
#include "platform/core/Value.h"
#include "watermark/WatermarkData.h"

namespace ard {

class Bundle;
namespace ui {
class Control;
}

inline constexpr const char* kWatermarkStoreFile = "com.tarvo.printing.watermarks.plist";
inline constexpr const char* kFaxImageStoreFile = "com.tarvo.printing.faximage.plist";
inline constexpr const char* kWatermarkListKey = "WatermarkListEntries";

// True when the file holds a list; *list is then that list (the caller's own mutable
// copy, string entries only). When the file is readable but holds no list, *list is set
// to nullptr. False, with *list untouched, when file or list is missing or the file
// cannot be read. When listControl is given, each name is appended to its menu as an
// item whose value is the name's index in the list.
bool loadWatermarkList(std::string_view file, ui::Control* listControl, ArrayRef* list);

// Sets "WatermarkListEntries" to list (creating the file when needed). Nothing happens
// when file or list is missing.
SharedFileResult saveWatermarkList(std::string_view file, const ArrayRef& list);

// Changes to the list by name, each one locked read-modify-write of the file as it is now,
// so no caller loads the list, edits it and saves a stale copy over another dialog's
// change. Nothing happens when file or name is missing.
//   add:    appends name unless the list already holds it (creating list and file)
//   remove: removes the first entry equal to name; no write when there is none
//   rename: replaces the first entry equal to oldName by newName in place, or appends
//           newName when oldName is not listed
SharedFileResult addWatermarkListEntry(std::string_view file, std::string_view name);
SharedFileResult removeWatermarkListEntry(std::string_view file, std::string_view name);
SharedFileResult renameWatermarkListEntry(std::string_view file, std::string_view oldName, std::string_view newName);

// A new or edited watermark in one locked step: stores record under its name, removes the
// dictionary of oldName when it differs (oldName empty for a new watermark), and lists the
// name in oldName's place, or at the end when oldName is not listed; the list never holds
// the name twice. Nothing happens when file or the record's name is empty.
SharedFileResult storeWatermarkUnderName(std::string_view file, const WatermarkData& record, std::string_view oldName);

// When the file holds a dictionary under name, copies it into record (see
// WatermarkDataFromDictionary) and returns true. Otherwise clears record and returns false.
bool loadWatermarkData(std::string_view file, std::string_view name, WatermarkData& record);

// Stores the record under record.name(), replacing an earlier dictionary of that name;
// the list is not touched. A failure also prints
// "saveWatermarkData: Error CODE writing data to file" to standard error.
SharedFileResult saveWatermarkData(std::string_view file, const WatermarkData& record);

// Removes the dictionary under name and the first list entry equal to name. Nothing
// happens when the file cannot be read.
SharedFileResult removeWatermarkData(std::string_view file, std::string_view name);

// Puts a font program under key. Nothing happens when the file cannot be read: it never
// creates the store.
SharedFileResult storeFontData(std::string_view file, std::string_view key, const Data& data);

// Appends the bytes stored under key to buffer; nothing when the key or the file is missing.
void loadFontData(std::string_view file, std::string_view key, Data& buffer);

// Writes the three default text watermarks (names from the keys "DraftWatermark",
// "ConfidentialWatermark", "CopyWatermark" of bundle's string table) and their list to
// the watermark store. Returns the first failure, if any.
SharedFileResult CreateDefaultWatermarks(const Bundle* bundle);

// What to tell the person when a store could not be written: the bundle's text for the
// cause ("WatermarkStoreNotWritable" for a person without the right to change it,
// "WatermarkStoreTampered" for a link or another kind of file in the store's place,
// "WatermarkStoreNotAFolder", "WatermarkStoreDiskFull", else "WatermarkStoreNotSaved")
// followed by the system's reason, which names the file.
std::string WatermarkStoreFailureText(const Bundle* bundle, const SharedFileResult& result);

}  // namespace ard
