/*
 * Turns the tickets into job options in jobOptions and uses that list in two ways: lpCommandLine
 * writes it as text, and submitJob sends it through the CUPS API. Both then add the list from
 * jobAttributes and take the title from jobTitle, so a new option belongs in those shared
 * functions. The command text masks secret values, while the submitted job carries them.
 */
#include "host/JobOutput.h"

#include <cups/cups.h>

#include "host/JobAttributes.h"
#include "host/PageList.h"
#include "host/SessionSetup.h"

namespace ard::host {

namespace {

std::optional<std::int64_t> ticketInteger(const print::Ticket& t, const char* key) {
    const Value* v = t.item(key);
    return v ? v->toInt64() : std::nullopt;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> jobOptions(const print::Ticket& settings, const print::Ticket* pageFormat) {
    std::vector<std::pair<std::string, std::string>> options;
    if (auto copies = ticketInteger(settings, kCopiesKey); copies && *copies > 1)
        options.emplace_back("copies", std::to_string(*copies));
    auto first = ticketInteger(settings, kFirstPageKey);
    auto last = ticketInteger(settings, kLastPageKey);
    // The page list goes before the first and last page, which are used only when the list is
    // absent or parsePageList turns it down. Pages 2 and 5 give "2-5"; first page 3 with no last
    // page, or with INT32_MAX, gives "3-"; first page 1 with an open end adds nothing.
    std::string list;
    // A range is only a restriction when it starts after page 1 or ends somewhere.
    if (print::PMTicketGetCFString(settings, kPageRangesKey, list) == noErr && parsePageList(list))
        options.emplace_back("page-ranges", list);
    else if (first && last && *first >= 1 && *last >= *first && *last < INT32_MAX)
        options.emplace_back("page-ranges", std::to_string(*first) + "-" + std::to_string(*last));
    else if (first && *first > 1 && (!last || *last >= INT32_MAX))
        options.emplace_back("page-ranges", std::to_string(*first) + "-");
    // Collated copies are asked for: CUPS leaves copies of a PostScript job to the printer,
    // uncollated, unless the job says collate=true.
    bool flag = true;
    // A ticket without the item counts as collated; flag is looked at only when the read
    // succeeded.
    const bool collate = print::PMTicketGetCFBoolean(settings, kCollateKey, flag) != noErr || flag;
    if (!collate) options.emplace_back("collate", "false");
    else if (auto copies = ticketInteger(settings, kCopiesKey); copies && *copies > 1) options.emplace_back("collate", "true");
    if (print::PMTicketGetCFBoolean(settings, kReverseOrderKey, flag) == noErr && flag)
        options.emplace_back("outputorder", "reverse");
    std::string set;
    if (print::PMTicketGetCFString(settings, kPageSetKey, set) == noErr && (set == "odd" || set == "even"))
        options.emplace_back("page-set", set);
    // PMOrientation 2 to 4 as IPP's orientation-requested; portrait is the default.
    std::int32_t orientation = 1;
    if (pageFormat && print::PMTicketGetSInt32(*pageFormat, print::kPageOrientation, orientation) == noErr) {
        constexpr const char* kRequested[] = {"4", "6", "5"};  // landscape, reverse portrait, reverse landscape
        // The range test also guards the array index: orientation 3 takes kRequested[1], "6",
        // while 1 or a value above 4 adds nothing.
        if (orientation >= 2 && orientation <= 4) options.emplace_back("orientation-requested", kRequested[orientation - 2]);
    }
    // Several choices of one pick-many option are held as a single comma-joined string and travel
    // as one option. Values that are not strings are passed over.
    for (const auto& [keyword, choice] : *settings.ppdDict())
        if (const std::string* s = choice.string()) options.emplace_back(keyword, *s);
    return options;
}

std::string shellQuote(const std::string& word) {
    if (word.empty()) return "''";
    bool safe = true;
    // The bytes are read as unsigned because std::isalnum is undefined for negative values, which
    // a plain char can have in UTF-8 text.
    for (unsigned char c : word)
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '/' || c == '=' || c == ':' || c == ',' || c == '+'))
            safe = false;
    if (safe) return word;
    std::string quoted = "'";
    // A single quote cannot be escaped inside single quotes, so the quoting is closed, an escaped
    // quote added and the quoting opened again: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string lpCommandLine(const std::string& queue, const print::Ticket& settings, const std::string& document,
                          bool* maskedSecret, const print::Ticket* pageFormat) {
    std::string line = "lp -d " + shellQuote(queue);
    if (maskedSecret) *maskedSecret = false;
    // lp names the job after the file; a saved job's own name is given with -t.
    if (std::string title = jobTitle(settings, document);
        !document.empty() && title != document.substr(document.find_last_of('/') + 1))
        line += " -t " + shellQuote(title);
    for (const auto& [key, value] : jobOptions(settings, pageFormat)) {
        // Copies and page ranges have switches of their own in lp. The count is digits only and
        // needs no quoting.
        if (key == "copies") line += " -n " + value;
        else if (key == "page-ranges") line += " -P " + shellQuote(value);
        else line += " -o " + shellQuote(key + "=" + value);
    }
    for (const auto& a : jobAttributes(settings, LocalNow())) {
        // The ellipsis takes the secret's place before quoting, so the line can be shown but does
        // not carry the passcode if it is run.
        line += " -o " + shellQuote(a.name + "=" + (a.secret ? std::string("\u2026") : a.value));
        if (a.secret && maskedSecret) *maskedSecret = true;
    }
    if (!document.empty()) line += " " + shellQuote(document);
    return line;
}

int submitJob(const std::string& queue, const print::Ticket& settings, const std::string& document, std::string& error,
              const print::Ticket* pageFormat) {
    cups_option_t* options = nullptr;
    int count = 0;
    // cupsAddOption may move the array and returns the new count, so both options and count have
    // to be carried from call to call.
    for (const auto& [key, value] : jobOptions(settings, pageFormat)) count = cupsAddOption(key.c_str(), value.c_str(), count, &options);
    // These come after the options because cupsAddOption replaces an entry of the same name, so an
    // attribute wins over an option called the same.
    for (const auto& a : jobAttributes(settings, LocalNow()))
        count = cupsAddOption(a.name.c_str(), a.value.c_str(), count, &options);
    std::string title = jobTitle(settings, document);
    int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), document.c_str(), title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0) error = "CUPS refused the job for queue \"" + queue + "\": " + cupsLastErrorString();
    return job;
}

}  // namespace ard::host
