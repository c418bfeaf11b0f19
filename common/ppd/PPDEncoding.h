// Text encodings of PPD files. A PPD names its encoding in *LanguageEncoding; option and
// choice keywords are stored in that encoding. libcups converts every UI text (option,
// choice and group texts) to UTF-8 while parsing and then reports "UTF-8" in
// ppd_file_t::lang_encoding, so the declared encoding is read from the attribute.
// Header-only so that the localiser plug-in shares the table.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/print/PPDFile.h"

// libcups marks the whole PPD interface deprecated and _PPD_DEPRECATED no longer
// changes that; the warning is silenced for the wrappers here only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ard {

struct PPDEncodingRow {
    const char* languageEncoding;  // value of *LanguageEncoding
    const char* iconvName;
};

inline constexpr PPDEncodingRow PPDEncodingTable[] = {
    {"ISOLatin1", "ISO-8859-1"}, {"ISOLatin2", "ISO-8859-2"}, {"ISOLatin5", "ISO-8859-9"},
    {"JIS83-RKSJ", "SHIFT_JIS"}, {"UTF-8", "UTF-8"},         {"UTF8", "UTF-8"},
};
// Anything else, or no *LanguageEncoding at all.
inline constexpr const char* kPPDDefaultEncoding = "MACINTOSH";

constexpr const char* PPDEncodingForLanguageEncoding(std::string_view languageEncoding) {
    for (const auto& row : PPDEncodingTable)
        if (languageEncoding == row.languageEncoding) return row.iconvName;
    return kPPDDefaultEncoding;
}

// The *LanguageEncoding value the file declares, or empty.
inline std::string PPDDeclaredLanguageEncoding(ppd_file_t* ppd) {
    if (!ppd) return {};
    if (ppd_attr_t* attr = ppdFindAttr(ppd, "LanguageEncoding", nullptr); attr && attr->value) return attr->value;
    return {};
}

}  // namespace ard

#pragma GCC diagnostic pop
