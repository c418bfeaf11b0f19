// Property lists: XML and binary read through libplist, XML written with sorted keys.
// Reading yields mutable containers. A file that is not a property list gives an error
// naming the file and what the parser found; nothing is returned half-read.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/FileOpener.h"
#include "platform/core/Value.h"

namespace ard::plist {

struct ReadResult {
    std::optional<Value> value;  // set on success
    std::string error;           // "FILE: message" on failure
    explicit operator bool() const { return value.has_value(); }
};

// Deepest container nesting accepted when reading; deeper input is refused.
inline constexpr int kMaxDepth = 128;

ReadResult parse(std::string_view bytes, std::string_view sourceName = "<memory>");
// Reads a property-list file through the file opener, with the size cap of its kind.
ReadResult readFile(const std::string& path, file::FileKind kind = file::FileKind::resource);

// XML form of a value (an XML property-list document).
std::string toXml(const Value& value);
// Binary form of a value ("bplist00"), which reads several times faster than XML.
std::string toBinary(const Value& value);

// Writes the XML form to path through a temporary file and rename. Returns false and
// fills error when the file cannot be written; the old file is then left as it was.
bool writeFile(const std::string& path, const Value& value, std::string* error = nullptr);

}  // namespace ard::plist
