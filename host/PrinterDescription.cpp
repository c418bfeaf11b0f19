#include "host/PrinterDescription.h"

#include <cups/cups.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/ppd/PPDEncoding.h"
#include "platform/core/Transcode.h"
#include "platform/print/PPDFile.h"

// The PPD interface is the one libcups offers for reading PPD files; its deprecation
// notes point at the IPP replacement, which does not read files.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ard::host {

namespace {

std::string attrValue(ppd_file_t* ppd, const char* name) {
    ppd_attr_t* a = ppdFindAttr(ppd, name, nullptr);
    return a && a->value ? std::string(a->value) : std::string();
}

// Whether the PPD may hold texts in language (libcups' "ll_CC"): ppdLocalizeAttr looks for
// "ll_CC.Keyword" and "ll.Keyword" attributes (and variants for Japanese and Chinese), and
// without any of them its answer is the plain attribute's. Asking it per option and
// choice costs more than reading the PPD's options, so a PPD with no texts in the
// language is read with ppdFindAttr alone.
bool mayTranslateInto(const ppd_file_t* ppd, const char* language) {
    if (!language || !*language || !strncasecmp(language, "ja", 2) || !strncasecmp(language, "zh", 2)) return true;
    const std::size_t lead = std::min<std::size_t>(2, std::strlen(language));
    for (int i = 0; i < ppd->num_attrs; ++i) {
        const char* name = ppd->attrs[i]->name;
        const char* dot = std::strchr(name, '.');
        if (dot && std::size_t(dot - name) >= lead && !strncasecmp(name, language, lead)) return true;
    }
    return false;
}

}  // namespace

std::optional<PrinterDescription> readPrinterDescription(const std::string& path, std::string& error) {
    file::FileError openError;
    print::PPDMarks ppd(print::SharedPPD::open(path, &openError));
    if (!ppd && openError.problem != file::FileProblem::none) {
        error = path + ": cannot read the PPD file: " + openError.reason;
        return std::nullopt;
    }
    if (!ppd) {
        int line = 0;
        ppd_status_t status = ppdLastError(&line);
        error = path + ": not a valid PPD file (" + ppdErrorString(status) + " on line " + std::to_string(line) + ")";
        return std::nullopt;
    }
    PrinterDescription d;
    d.ppdPath = path;
    d.ppd = ppd.shared();
    ppd_file_t* file = ppd.activate();
    d.makeAndModel = file->modelname && *file->modelname ? file->modelname : (file->nickname ? file->nickname : "");
    for (ppd_attr_t* a = ppdFindAttr(file, "APDialogExtension", nullptr); a;
         a = ppdFindNextAttr(file, "APDialogExtension", nullptr))
        if (a->value && *a->value) d.extensions.emplace_back(a->value);

    const cups_lang_t* language = cupsLangDefault();
    const bool translates = mayTranslateInto(file, language ? language->language : nullptr);
    auto localized = [&](const char* keyword, const char* name) {
        return translates ? ppdLocalizeAttr(file, keyword, name) : ppdFindAttr(file, keyword, name);
    };
    // Without translations an attribute is looked up only under keywords some attribute
    // has: one search per keyword spares a search per choice that cannot find anything.
    auto mayHave = [&](const char* keyword) { return translates || ppdFindAttr(file, keyword, nullptr) != nullptr; };
    const bool mayHaveTranslations = mayHave("Translation");
    // libcups hands the option, choice and group texts over in UTF-8, but an attribute's
    // text (a translation) in the encoding the PPD declares.
    const char* encoding = PPDEncodingForLanguageEncoding(PPDDeclaredLanguageEncoding(file));
    auto translation = [&](ppd_attr_t* t, const char* text, const char* keyword) -> std::string {
        if (t && t->text[0])
            if (auto utf8 = transcode(t->text, encoding, "UTF-8")) return *utf8;
        return *text ? text : keyword;
    };

    // The default size by the PageSize option's default choice, which is the size that
    // marking the defaults would mark, without marking (and so checking constraints on)
    // every option.
    ppd_option_t* pageSize = ppdFindOption(file, "PageSize");
    if (ppd_size_t* size = pageSize ? ppdPageSize(file, pageSize->defchoice) : nullptr) {
        d.defaultPageSize = size->name;
        d.paperRect = print::PMRect{0, 0, size->length, size->width};
    } else {
        d.defaultPageSize = attrValue(file, "DefaultPageSize");
    }
    int optionCount = 0;
    for (int g = 0; g < file->num_groups; ++g) optionCount += file->groups[g].num_options;
    d.options.reserve(std::size_t(optionCount));
    for (int g = 0; g < file->num_groups; ++g) {
        const ppd_group_t& group = file->groups[g];
        const std::string groupText = translation(
            mayHaveTranslations ? localized("Translation", group.name) : nullptr, group.text, group.name);
        for (int o = 0; o < group.num_options; ++o) {
            const ppd_option_t& option = group.options[o];
            // The texts in the person's language where the PPD translates them, read without
            // changing the shared parse.
            PpdOptionText text;
            text.keyword = option.keyword;
            text.text = translation(mayHaveTranslations ? localized("Translation", option.keyword) : nullptr,
                                    option.text, option.keyword);
            text.defaultChoice = option.defchoice;
            text.kind = option.ui == PPD_UI_BOOLEAN    ? PpdOptionText::Kind::Boolean
                        : option.ui == PPD_UI_PICKMANY ? PpdOptionText::Kind::PickMany
                                                       : PpdOptionText::Kind::PickOne;
            text.group = group.name;
            text.groupText = groupText;
            const bool choicesMayHaveTexts = mayHave(option.keyword);
            text.choices.reserve(std::size_t(std::max(option.num_choices, 0)));
            for (int c = 0; c < option.num_choices; ++c) {
                const ppd_choice_t& choice = option.choices[c];
                ppd_attr_t* attr = choicesMayHaveTexts ? localized(option.keyword, choice.choice) : nullptr;
                text.choices.push_back({choice.choice, translation(attr, choice.text, choice.choice)});
            }
            d.options.push_back(std::move(text));
        }
    }
    return d;
}

FetchedPpd::~FetchedPpd() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

FetchedPpd& FetchedPpd::operator=(FetchedPpd&& other) noexcept {
    if (this != &other) {
        if (!path_.empty()) ::unlink(path_.c_str());
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

bool FetchedPpd::fetch(const std::string& queue, std::string& error, bool* noPpd) {
    if (noPpd) *noPpd = false;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http) {
        error = "cannot reach the CUPS server at " + std::string(cupsServer()) + ": " + cupsLastErrorString();
        return false;
    }
    CHandle<http_t, httpClose> connection(http);
    cups_dest_t* dest = cupsGetNamedDest(http, queue.c_str(), nullptr);
    if (!dest) {
        error = "no CUPS queue named \"" + queue + "\" on " + cupsServer();
        return false;
    }
    cupsFreeDests(1, dest);
    time_t modified = 0;
    char buffer[1024] = {};
    http_status_t status = cupsGetPPD3(http, queue.c_str(), &modified, buffer, sizeof buffer);
    if (status != HTTP_STATUS_OK) {
        if (buffer[0]) ::unlink(buffer);
        if (noPpd) *noPpd = status == HTTP_STATUS_NOT_FOUND;
        error = "CUPS has no PPD for queue \"" + queue + "\" (" + httpStatus(status) + ")";
        return false;
    }
    path_ = buffer;
    return true;
}

std::string choiceText(const PrinterDescription& printer, const std::string& option, const std::string& choice) {
    for (const auto& o : printer.options)
        if (o.keyword == option)
            for (const auto& c : o.choices)
                if (c.keyword == choice) return c.text;
    return choice;
}

std::string optionText(const PrinterDescription& printer, const std::string& option) {
    for (const auto& o : printer.options)
        if (o.keyword == option) return o.text;
    return option;
}

}  // namespace ard::host
