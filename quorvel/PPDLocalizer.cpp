// Localises a parsed PPD for the user's language: option, choice and group texts are
// replaced by the PPD's translation strings ("*de.Translation Duplex/Beidseitig: """,
// "*de.Duplex DuplexTumble/Kurze Kante: """) through libcups. libcups keeps only the
// translations of the current language (LC_ALL, LC_MESSAGES or LANG) when it parses a
// file, and converts the English texts to UTF-8 but not the translations; those are
// converted here first, so that every text of the PPD is UTF-8 afterwards.
#include <cstring>
#include <string_view>

#include "common/entry/Export.h"
#include "common/ppd/PPDEncoding.h"
#include "platform/core/Transcode.h"

// The PPD interface is deprecated in libcups but is the interface this code is about.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// "de.Duplex" or "pt_BR.Translation": a translation attribute of some language.
bool IsTranslation(std::string_view name) {
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (name.size() > 3 && alpha(name[0]) && alpha(name[1]) && name[2] == '.') return true;
    return name.size() > 6 && alpha(name[0]) && alpha(name[1]) && name[2] == '_' && alpha(name[3]) &&
           alpha(name[4]) && name[5] == '.';
}

// Copies UTF-8 text into a fixed buffer, cutting at a character boundary.
void CopyUTF8(char* out, std::size_t size, std::string_view text) {
    std::size_t n = text.size() < size ? text.size() : size - 1;
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

bool HasTranslations(ppd_file_t* ppd) {
    for (int i = 0; i < ppd->num_attrs; ++i)
        if (ppd->attrs[i] && IsTranslation(ppd->attrs[i]->name)) return true;
    return false;
}

void ConvertTranslationsToUTF8(ppd_file_t* ppd) {
    std::string declared = ard::PPDDeclaredLanguageEncoding(ppd);
    const char* encoding = declared.empty() ? ard::kPPDDefaultEncoding : ard::PPDEncodingForLanguageEncoding(declared);
    if (std::string_view(encoding) == "UTF-8") return;
    for (int i = 0; i < ppd->num_attrs; ++i) {
        ppd_attr_t* attr = ppd->attrs[i];
        if (!attr || !IsTranslation(attr->name) || !attr->text[0]) continue;
        std::string_view text(attr->text, ::strnlen(attr->text, sizeof attr->text));
        auto utf8 = ard::transcode(text, encoding, "UTF-8");
        if (utf8) {
            CopyUTF8(attr->text, sizeof attr->text, *utf8);
            continue;
        }
        // Bytes the encoding does not define: keep the ASCII and mark the rest, so that
        // no text of another encoding reaches the panels.
        for (char& c : attr->text)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
}

}  // namespace

ARD_EXPORT void InvokeLocalizedPPD(ppd_file_t* ppd) {
    // Without translations of the user's language ppdLocalize would change nothing; it
    // costs about a quarter of the parse, so it is spared then.
    if (!ppd || !HasTranslations(ppd)) return;
    ConvertTranslationsToUTF8(ppd);
    ppdLocalize(ppd);
}
