#include "common/ppd/PPDAccess.h"

#include <cstdio>

#include "bundle/TrellanIdentity.h"
#include "common/ppd/PPDEncoding.h"
#include "common/ticket/TicketAccess.h"
#include "platform/core/Bundle.h"
#include "platform/core/Transcode.h"
#include "platform/core/Utf8.h"
#include "platform/plugin/PluginLoader.h"
#include "platform/print/SharedPPD.h"

// The PPD interface is deprecated in libcups but is the interface this code is about.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ard {

namespace {
// This bundle's hold on the process's shared parse, with this bundle's own marks.
print::PPDMarks gCurrentPPD;
// The encoding the current PPD declares, found on first use: every keyword converted asks
// for it. It goes with the hold, which keeps the parse (and so the pointer) alive.
const char* gCurrentEncoding = nullptr;
// This bundle's marks on the current PPD are its defaults, as PPDMarkDefaults left them
// (every change of them goes through PPDMarkOption, and the hold keeps them while other
// readers mark): marking the defaults again would change nothing.
bool gMarksAreDefaults = false;

const char* DeclaredEncoding(ppd_file_t* ppd) {
    std::string declared = PPDDeclaredLanguageEncoding(ppd);
    return declared.empty() ? kPPDDefaultEncoding : PPDEncodingForLanguageEncoding(declared);
}

// The localiser stays loaded once found; a bundle opened again later at another path
// (tests open several build trees) gets its own lookup.
struct Localizer {
    std::string bundlePath;
    plugin::LoadedPluginRef plugin;
    PPDLocalizerFunction function = nullptr;
};
Localizer gLocalizer;

// The localiser's entry point, or nullptr when the bundle, plug-in or function is missing.
PPDLocalizerFunction FindLocalizer() {
    auto bundle = Bundle::findByIdentifier(bundle::Trellan::kIdentifier);
    if (!bundle) return nullptr;
    if (gLocalizer.bundlePath != bundle->path()) {
        gLocalizer = Localizer{bundle->path(), nullptr, nullptr};
        gLocalizer.plugin = plugin::load(bundle->resourcesPath() + "/" + kPPDLocalizerPlugin + "/", nullptr);
        if (gLocalizer.plugin)
            gLocalizer.function =
                reinterpret_cast<PPDLocalizerFunction>(gLocalizer.plugin->symbol(kPPDLocalizerFunction));
    }
    return gLocalizer.function;
}

bool IsASCII(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Shift JIS gives 0x5C and 0x7E other meanings; every other encoding of the table keeps
// ASCII as it is, which spares iconv for the usual all-ASCII keyword.
bool KeepsASCII(const char* encoding) { return std::string_view(encoding) != "SHIFT_JIS"; }

void WriteLine(std::string_view prefix, std::string_view text) {
    std::string line;
    line.reserve(prefix.size() + text.size() + 1);
    line.append(prefix).append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// libcups accepts a file cut off almost anywhere. A PPD without a model name, without page
// sizes, or with a page size that lacks its paper dimension is taken for a truncated file.
bool LooksComplete(ppd_file_t* ppd) {
    if ((!ppd->nickname || !*ppd->nickname) && (!ppd->modelname || !*ppd->modelname)) return false;
    ppd_option_t* sizes = ppdFindOption(ppd, "PageSize");
    if (!sizes || sizes->num_choices == 0) return false;
    for (int i = 0; i < sizes->num_choices; ++i) {
        const char* name = sizes->choices[i].choice;
        if (std::string_view(name) == "Custom") continue;
        ppd_size_t* size = ppdPageSize(ppd, name);
        if (!size || size->width <= 0 || size->length <= 0) return false;
    }
    return true;
}

DictionaryRef PPDDictionary(const print::TicketRef& ticket) { return ticket ? print::PMTicketGetPPDDict(*ticket) : nullptr; }
}  // namespace

ppd_file_t* PPDGetCurrent() {
    if (gCurrentPPD) return gCurrentPPD.activate();
    const print::PrintSession* session = GetCurrentPrintSession();
    if (!session) return nullptr;
    const std::string& path = session->currentPrinter().ppdPath;
    // The path must fit a 1024-byte buffer with its terminator.
    if (path.empty() || path.size() >= kPPDMaxPathLength || path.find('\0') != std::string::npos) return nullptr;
    // The host (and the other bundle) may hold this file's parse already.
    print::SharedPPDRef shared = print::SharedPPD::open(path);
    if (!shared || !LooksComplete(shared->file())) return nullptr;
    gCurrentPPD.reset(shared);
    gCurrentEncoding = nullptr;
    gMarksAreDefaults = false;
    ppd_file_t* ppd = gCurrentPPD.activate();
    // The platform stands in for host system 10.5 and later, so the localiser is always
    // offered the parsed PPD; once per parse, since it changes the texts every holder sees.
    if (PPDLocalizerFunction localize = FindLocalizer(); localize && shared->claimTextChange()) localize(ppd);
    return ppd;
}

void PPDCloseCurrent() {
    gCurrentPPD.reset();
    gCurrentEncoding = nullptr;
    gMarksAreDefaults = false;
}

void PPDMarkDefaults(ppd_file_t* ppd) {
    if (!ppd) return;
    const bool current = gCurrentPPD && gCurrentPPD.shared()->file() == ppd;
    if (current) {
        gCurrentPPD.activate();
        if (gMarksAreDefaults) return;
    }
    ppdMarkDefaults(ppd);
    gMarksAreDefaults = current;
}

int PPDMarkOption(ppd_file_t* ppd, const char* keyword, const char* choice) {
    if (!ppd || !keyword || !choice) return 0;
    if (gCurrentPPD && gCurrentPPD.shared()->file() == ppd) {
        gCurrentPPD.activate();
        gMarksAreDefaults = false;
    }
    return ppdMarkOption(ppd, keyword, choice);
}

const char* PPDGetEncoding(ppd_file_t* ppd) {
    if (!ppd || !gCurrentPPD || gCurrentPPD.shared()->file() != ppd) return DeclaredEncoding(ppd);
    if (!gCurrentEncoding) gCurrentEncoding = DeclaredEncoding(ppd);
    return gCurrentEncoding;
}

std::optional<std::string> PPDKeywordToUTF8(ppd_file_t* ppd, const char* keyword) {
    if (!keyword) return std::nullopt;
    std::string_view raw(keyword);
    const char* encoding = PPDGetEncoding(ppd);
    if (std::string_view(encoding) == "UTF-8" || (IsASCII(raw) && KeepsASCII(encoding)))
        return utf8Valid(raw) ? std::optional<std::string>(raw) : std::nullopt;
    return transcode(raw, encoding, "UTF-8");
}

std::optional<std::string> PPDKeywordFromUTF8(ppd_file_t* ppd, std::string_view keyword) {
    if (!utf8Valid(keyword)) return std::nullopt;
    const char* encoding = PPDGetEncoding(ppd);
    if (std::string_view(encoding) == "UTF-8" || (IsASCII(keyword) && KeepsASCII(encoding)))
        return std::string(keyword);
    return transcode(keyword, "UTF-8", encoding);
}

std::optional<std::string> PPDTextToUTF8(const char* text) {
    if (!text || !utf8Valid(text)) return std::nullopt;
    return std::string(text);
}

ppd_option_t* PPDFindOption(ppd_file_t* ppd, std::string_view keyword) {
    if (!ppd || keyword.empty()) return nullptr;
    auto raw = PPDKeywordFromUTF8(ppd, keyword);
    return raw ? ppdFindOption(ppd, raw->c_str()) : nullptr;
}

ppd_choice_t* PPDFindChoice(ppd_file_t* ppd, std::string_view keyword, std::string_view choice) {
    ppd_option_t* option = PPDFindOption(ppd, keyword);
    if (!option || choice.empty()) return nullptr;
    auto raw = PPDKeywordFromUTF8(ppd, choice);
    return raw ? ppdFindChoice(option, raw->c_str()) : nullptr;
}

ppd_group_t* PPDFindGroup(ppd_file_t* ppd, std::string_view name) {
    if (!ppd || name.empty()) return nullptr;
    auto raw = PPDKeywordFromUTF8(ppd, name);
    if (!raw) return nullptr;
    for (int i = 0; i < ppd->num_groups; ++i)
        if (*raw == ppd->groups[i].name) return &ppd->groups[i];
    return nullptr;
}

std::optional<PPDCustomSizeLimits> PPDGetCustomSizeLimits(ppd_file_t* ppd) {
    if (!ppd || !ppd->variable_sizes) return std::nullopt;
    return PPDCustomSizeLimits{ppd->custom_min[0],     ppd->custom_min[1],     ppd->custom_max[0],
                               ppd->custom_max[1],     ppd->custom_margins[0], ppd->custom_margins[1],
                               ppd->custom_margins[2], ppd->custom_margins[3]};
}

std::optional<std::string> PPDCopyCurrentChoice(const print::TicketRef& ticket, std::string_view keyword) {
    if (keyword.empty()) return std::nullopt;
    DictionaryRef choices = PPDDictionary(ticket);
    if (!choices) return std::nullopt;
    const std::string* choice = choices->getString(keyword);
    return choice ? std::optional<std::string>(*choice) : std::nullopt;
}

void PPDSetCurrentChoice(const print::TicketRef& ticket, std::string_view keyword, std::string_view choice) {
    if (keyword.empty() || choice.empty()) return;
    if (DictionaryRef choices = PPDDictionary(ticket)) choices->set(std::string(keyword), std::string(choice));
}

std::optional<std::string> PPDCopyChoiceText(ppd_file_t* ppd, std::string_view keyword, std::string_view choice) {
    ppd_choice_t* found = PPDFindChoice(ppd, keyword, choice);
    return found ? PPDTextToUTF8(found->text) : std::nullopt;
}

std::optional<std::string> PPDCopyDefaultChoice(ppd_file_t* ppd, std::string_view keyword) {
    ppd_option_t* option = PPDFindOption(ppd, keyword);
    return option ? PPDKeywordToUTF8(ppd, option->defchoice) : std::nullopt;
}

bool PPDGetTicketValueForChoiceOrDefault(ppd_file_t* ppd, const print::TicketRef& ticket, std::string_view keyword,
                                         std::int32_t& value) {
    std::optional<std::string> choice = PPDCopyCurrentChoice(ticket, keyword);
    if (!choice) choice = PPDCopyDefaultChoice(ppd, keyword);
    if (!choice) return false;
    value = PPDTicketValueForChoice(keyword, *choice);
    return true;
}

std::vector<PPDMenuChoice> PPDCollectMenuChoices(ppd_file_t* ppd, std::string_view keyword, bool constrained) {
    std::vector<PPDMenuChoice> entries;
    if (!ppd || keyword.empty()) return entries;
    if (constrained) PPDMarkDefaults(ppd);
    ppd_option_t* option = PPDFindOption(ppd, keyword);
    if (!option) {
        WriteLine("Expected PPD option not found: ", keyword);
        return entries;
    }
    for (int i = 0; i < option->num_choices; ++i) {
        const ppd_choice_t& choice = option->choices[i];
        if (constrained && PPDMarkOption(ppd, option->keyword, choice.choice) > 0) continue;
        auto name = PPDKeywordToUTF8(ppd, choice.choice);
        if (!name) continue;
        std::int32_t value = PPDTicketValueForChoice(keyword, *name);
        if (value == kPPDValueNotFound) {
            WriteLine("Skipped unrecognized choice in PPD: ", *name);
            continue;
        }
        auto title = PPDTextToUTF8(choice.text);
        if (!title) continue;
        entries.push_back(PPDMenuChoice{std::move(*title), value, std::move(*name)});
    }
    return entries;
}

}  // namespace ard
