// Named presets of a printer model: print settings a person saved under a name, shared
// by every queue of the same make and model. One property list per model in
// printdialog/presets/MODEL.plist of the per-user preferences folder (SavedSettings.h),
// its root a dictionary from preset name to stored settings (TicketFile.h's form, without
// secrets). Every change is one read-modify-write step under a lock on ".MODEL.plist.lock"
// beside it, so that two dialogs saving at once both keep their presets.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/print/Ticket.h"

namespace ard::host {

// The longest preset name, in bytes.
inline constexpr std::size_t kLongestPresetName = 100;

// The presets held in a preset file's root dictionary: name to stored settings, in name
// order, leaving out entries that are no dictionary.
std::vector<std::pair<std::string, Value>> presetsOf(const Dictionary& root);

class Presets {
public:
    explicit Presets(std::string makeAndModel);

    // The file; empty when there is no preferences folder or the model has no usable name.
    const std::string& path() const { return path_; }
    // The presets' names in order, read from the file now (another dialog may have changed
    // it). A file that cannot be read is kept aside and holds none.
    std::vector<std::string> names() const;
    // The stored settings of the preset called name, or nullopt.
    std::optional<Value> find(const std::string& name) const;
    // Stores settings (secrets removed) as name, replacing a preset of that name. false
    // with a message.
    bool save(const std::string& name, const print::Ticket& settings, std::string& error);
    // Removes the preset called name. false with a message when there is none.
    bool remove(const std::string& name, std::string& error);

private:
    std::optional<DictionaryRef> read() const;
    std::string path_;
};

}  // namespace ard::host
