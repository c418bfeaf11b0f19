/*
 * Keeps watermark records, the ordered list of their names and font data in one keyed store file.
 * Loading reads the root dictionary afresh through readStore; each change runs as a callback
 * inside UpdateXMLData, which hands it the root to edit and takes false to mean that there is
 * nothing to store. A record sits under its own name as key, apart from the list, so the two can
 * differ unless a function changes both. Failures come back as a SharedFileResult, which
 * WatermarkStoreFailureText turns into a message for the user.
 */
#include "watermark/WatermarkStore.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "common/dialogs/Localization.h"
#include "platform/core/Bundle.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Control.h"

namespace ard {

namespace {

// The root dictionary of a store file, or nullptr when it is missing or unreadable.
DictionaryRef readStore(std::string_view file) {
    if (file.empty()) return nullptr;
    auto value = CopyXMLData(std::string(file));
    return value ? value->dictionary() : nullptr;
}

// The three default watermarks, in list order, with the pen origins of their first drawing.
struct DefaultWatermark {
    const char* key;
    double xPos, yPos;
};
constexpr DefaultWatermark kDefaultWatermarks[] = {
    {"DraftWatermark", 280.627441, 311.049927},
    {"ConfidentialWatermark", 201.350601, 231.773102},
    {"CopyWatermark", 276.36319, 306.785675},
};

// The localised string becomes the drawn text. Density 25 makes WatermarkAlpha return 0.25, so the
// page stays legible beneath the large slanted letters.
WatermarkData defaultTextWatermark(const std::string& text, const DefaultWatermark& d) {
    WatermarkData r;
    setWatermarkText(r.textString, text);
    setWatermarkText(r.fontName, "ArialMT");
    r.fontSize = 72;
    r.angle = 45;
    r.density = 25;
    r.scale = 100;
    r.units = 0;
    r.wellColor = {0.0f, 0.0f, 1.0f, 1.0f};
    r.fontColor = {0.75f, 0.75f, 1.0f, 1.0f};
    r.isText = 1;
    r.xPos = d.xPos;
    r.yPos = d.yPos;
    return r;
}

// A combo box gets list items; any other control items of its menu (made when it has
// none), each carrying the name's index in the list as its value.
void addListItems(ui::Control& control, const Array& names) {
    if (control.kind() == ui::ControlKind::ComboBox) {
        auto& combo = static_cast<ui::ComboBox&>(control);
        // Dereferenced without a check, here and in the menu loop below, so names must hold
        // strings alone; loadWatermarkList filters them first.
        for (const Value& name : names) combo.appendItem(*name.string());
        return;
    }
    ui::MenuRef menu = control.menu();
    if (!menu) {
        menu = ui::Menu::create();
        control.setMenu(menu);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        ui::MenuItem item;
        item.title = *names.at(i).string();
        // The value counts from 0 within names, whatever items the menu already had: the third
        // name carries 2.
        item.value = std::int32_t(i);
        menu->append(std::move(item));
    }
}

// Where the first entry equal to name sits in the list.
std::optional<std::size_t> indexOfEntry(const Array& list, std::string_view name) {
    // Entries that are not strings are passed over but still counted, so the index fits the stored
    // array and can go straight to set or remove.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const std::string* entry = list.at(i).string(); entry && *entry == name) return i;
    return std::nullopt;
}

}  // namespace

bool loadWatermarkList(std::string_view file, ui::Control* listControl, ArrayRef* list) {
    // This exit and the next leave *list as it was, while a readable store without a list sets it
    // to nullptr. Callers should go by the return value.
    if (file.empty() || !list) return false;
    auto root = readStore(file);
    if (!root) return false;
    auto stored = root->getArray(kWatermarkListKey);
    if (!stored) {
        *list = nullptr;
        return false;
    }
    // Names only: the file is shared, and callers take every entry as a string.
    auto names = Array::create();
    // Positions can shift here: from a stored A, 5, B the result is A, B, so B has index 1 and not
    // 2.
    for (const Value& entry : *stored)
        if (entry.isString()) names->append(entry);
    if (listControl) addListItems(*listControl, *names);
    *list = names;
    return true;
}

SharedFileResult saveWatermarkList(std::string_view file, const ArrayRef& list) {
    if (file.empty() || !list) return {};
    // The deep copy keeps the stored tree from sharing the caller's array.
    Value copy = Value(list).deepCopy();
    return UpdateXMLData(std::string(file), [&](const DictionaryRef& root, bool) {
        root->set(kWatermarkListKey, copy);
        return true;
    });
}

SharedFileResult addWatermarkListEntry(std::string_view file, std::string_view name) {
    if (file.empty() || name.empty()) return {};
    return UpdateXMLData(std::string(file), [&](const DictionaryRef& root, bool) {
        ArrayRef list = root->getArray(kWatermarkListKey);
        if (!list) list = Array::create();
        // A name already listed is left where it is, which keeps the list free of duplicates and
        // skips a needless write.
        if (indexOfEntry(*list, name)) return false;
        list->append(Value(std::string(name)));
        // A list created just above is not part of root until it is set here.
        root->set(kWatermarkListKey, Value(list));
        return true;
    });
}

SharedFileResult removeWatermarkListEntry(std::string_view file, std::string_view name) {
    if (file.empty() || name.empty()) return {};
    return UpdateXMLData(std::string(file), [&](const DictionaryRef& root, bool readable) {
        // A store that could not be read counts as having no list, so the removal gives up instead
        // of asking for a write over it.
        ArrayRef list = readable ? root->getArray(kWatermarkListKey) : nullptr;
        auto at = list ? indexOfEntry(*list, name) : std::nullopt;
        if (!at) return false;
        list->remove(*at);
        return true;
    });
}

// Changes the list alone; the record stays under its old key. The new name takes the old one's
// position, or goes to the end when the old one is not listed.
SharedFileResult renameWatermarkListEntry(std::string_view file, std::string_view oldName, std::string_view newName) {
    if (file.empty() || newName.empty()) return {};
    return UpdateXMLData(std::string(file), [&](const DictionaryRef& root, bool) {
        ArrayRef list = root->getArray(kWatermarkListKey);
        if (!list) list = Array::create();
        if (auto at = indexOfEntry(*list, oldName)) {
            list->set(*at, Value(std::string(newName)));
        } else {
            list->append(Value(std::string(newName)));
        }
        root->set(kWatermarkListKey, Value(list));
        return true;
    });
}

// Record and list change within one update, so a reader does not find one without the other. An
// empty oldName means a new watermark; otherwise the record under the old name is dropped when the
// name has changed.
SharedFileResult storeWatermarkUnderName(std::string_view file, const WatermarkData& record, std::string_view oldName) {
    const std::string name = record.name();
    if (file.empty() || name.empty()) return {};
    DictionaryRef dict = WatermarkDataToDictionary(record);
    return UpdateXMLData(std::string(file), [&](const DictionaryRef& root, bool) {
        ArrayRef list = root->getArray(kWatermarkListKey);
        if (!list) list = Array::create();
        if (!oldName.empty() && oldName != name) root->remove(oldName);
        root->set(name, Value(dict));
        // Both positions are taken before the list is touched. With A, B, C listed, renaming B to
        // D gives A, D, C; renaming B to C removes B and gives A, C; saving B under its own name
        // leaves the order alone. A name found under neither is appended.
        auto old = oldName.empty() ? std::nullopt : indexOfEntry(*list, oldName);
        auto taken = indexOfEntry(*list, name);
        if (old && taken && *old != *taken)
            list->remove(*old);  // another dialog listed the new name meanwhile: keep one entry
        else if (old)
            list->set(*old, Value(name));
        else if (!taken)
            list->append(Value(name));
        root->set(kWatermarkListKey, Value(list));
        return true;
    });
}

bool loadWatermarkData(std::string_view file, std::string_view name, WatermarkData& record) {
    auto root = readStore(file);
    DictionaryRef dict = root && !name.empty() ? root->getDictionary(name) : nullptr;
    if (!dict) {
        // Clearing keeps a failed load from leaving the previous watermark's fields in the
        // caller's record.
        record.clear();
        return false;
    }
    WatermarkDataFromDictionary(*dict, record);
    return true;
}

// Writes the record without listing its name; the caller has to see to the list, as
// CreateDefaultWatermarks does. A failure is printed to standard error as well as returned.
SharedFileResult saveWatermarkData(std::string_view file, const WatermarkData& record) {
    if (file.empty()) return {};
    DictionaryRef dict = WatermarkDataToDictionary(record);
    auto result = UpdateXMLData(std::string(file), [&](const DictionaryRef& root, bool) {
        root->set(record.name(), Value(dict));
        return true;
    });
    if (!result) {
        std::fprintf(stderr, "%s\n", result.message.c_str());
        std::fprintf(stderr, "saveWatermarkData: Error %ld writing data to file\n", long(result.error));
    }
    return result;
}

SharedFileResult removeWatermarkData(std::string_view file, std::string_view name) {
    if (file.empty()) return {};
    return UpdateXMLData(std::string(file), [&](const DictionaryRef& root, bool readable) {
        // An unreadable store is left alone. Past this point the update counts as a change even if
        // neither the record nor the list entry existed.
        if (!readable) return false;
        root->remove(name);
        if (auto list = root->getArray(kWatermarkListKey))
            if (auto at = indexOfEntry(*list, name)) list->remove(*at);
        return true;
    });
}

SharedFileResult storeFontData(std::string_view file, std::string_view key, const Data& data) {
    if (file.empty() || key.empty()) return {};
    return UpdateXMLData(std::string(file), [&](const DictionaryRef& root, bool readable) {
        // Font data is not worth replacing an unreadable store for, so the update is refused.
        if (!readable) return false;
        root->set(std::string(key), Value(data));
        return true;
    });
}

void loadFontData(std::string_view file, std::string_view key, Data& buffer) {
    auto root = readStore(file);
    const Value* stored = root && !key.empty() ? root->get(key) : nullptr;
    // Appends to what buffer already holds: 10 bytes there and 4 stored make 14. Nothing is added
    // when the key is missing or holds another type.
    if (stored && stored->isData()) buffer.insert(buffer.end(), stored->data()->begin(), stored->data()->end());
}

// Carries on after a failure, so one record that cannot be saved does not stop the others, and
// returns the earliest failure. The final save replaces the whole list: names listed before
// disappear from it, though their records stay in the file.
SharedFileResult CreateDefaultWatermarks(const Bundle* bundle) {
    SharedFileResult first;
    auto names = Array::create();
    for (const auto& d : kDefaultWatermarks) {
        std::string name = bundle ? bundle->localizedString(d.key) : kStringNotFound;
        auto result = saveWatermarkData(kWatermarkStoreFile, defaultTextWatermark(name, d));
        // Relies on a default SharedFileResult testing as true; once first holds a failure, later
        // ones no longer replace it.
        if (!result && first) first = result;
        names->append(Value(name));
    }
    auto result = saveWatermarkList(kWatermarkStoreFile, names);
    if (!result && first) first = result;
    return first;
}

namespace {

// The text for each cause; asking an administrator only helps someone who lacks the right.
struct FailureText {
    file::FileProblem problem;
    const char* key;
};
// Causes without a row here get the general text at the end of failureKey.
constexpr FailureText kFailureTexts[] = {
    {file::FileProblem::noPermission, "WatermarkStoreNotWritable"},
    {file::FileProblem::symbolicLink, "WatermarkStoreTampered"},
    {file::FileProblem::notRegular, "WatermarkStoreTampered"},
    {file::FileProblem::notFolder, "WatermarkStoreNotAFolder"},
    {file::FileProblem::diskFull, "WatermarkStoreDiskFull"},
};

const char* failureKey(file::FileProblem problem) {
    // Effective user 0 is already the administrator, so the permission text would send that person
    // to themselves.
    if (problem == file::FileProblem::noPermission && ::geteuid() == 0) return "WatermarkStoreNotSaved";
    for (const auto& row : kFailureTexts)
        if (row.problem == problem) return row.key;
    return "WatermarkStoreNotSaved";
}

}  // namespace

std::string WatermarkStoreFailureText(const Bundle* bundle, const SharedFileResult& result) {
    if (!bundle) return kStringNotFound;
    // The cause and the file it concerns, both from the string tables (the lower layers'
    // own message stays on standard error).
    std::string text = bundle->localizedString(failureKey(result.problem));
    // The path is passed as an argument, so each translation can place it where its sentence needs
    // it. Results without a path show the cause alone.
    if (!result.path.empty()) {
        const FormatArg path[] = {result.path};
        text += "\n\n" + LocalizedStringWithArguments(*bundle, "WatermarkStoreFile", path);
    }
    return text;
}

}  // namespace ard
