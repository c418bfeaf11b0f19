// Text encodings of PPD files. A PPD names its encoding in *LanguageEncoding; option and
// choice keywords are stored in that encoding. libcups converts every UI text (option,
// choice and group texts) to UTF-8 while parsing and then reports "UTF-8" in
// ppd_file_t::lang_encoding, so the declared encoding is read from the attribute.
// Header-only so that the localiser plug-in shares the table.
#pragma once
#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

#include "common/ppd/PPDHandle.h"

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

// Converts text between two iconv encodings; none when the text does not convert.
inline std::optional<std::string> PPDTranscode(std::string_view text, const char* from, const char* to) {
    if (std::string_view(from) == to) return std::string(text);
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in(text);
    std::string out(in.size() * 4 + 16, '\0');
    char* inp = in.data();
    std::size_t inLeft = in.size();
    char* outp = out.data();
    std::size_t outLeft = out.size();
    bool ok = ::iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1) &&
              ::iconv(cd, nullptr, nullptr, &outp, &outLeft) != static_cast<std::size_t>(-1);
    ::iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// Whether bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
constexpr bool PPDIsValidUTF8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || len > s.size() - i) return false;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace ard

#pragma GCC diagnostic pop
