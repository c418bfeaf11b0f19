/*
 * Checks a ticket before it is used, in two ways. Copies and pages out of bounds refuse the whole
 * ticket with a message, while PPD choices the printer lacks are only taken out and reported. The
 * refusals come first, so a refused ticket is returned unchanged and with nothing added to
 * dropped.
 */
#include "host/TicketInCheck.h"

#include <algorithm>
#include <climits>

#include "host/PageList.h"
#include "host/SessionSetup.h"

namespace ard::host {

namespace {

std::optional<std::int64_t> integerItem(const print::Ticket& t, const char* key) {
    const Value* v = t.item(key);
    return v ? v->toInt64() : std::nullopt;
}

// Whether the PPD offers choice for keyword (a custom value where it has a Custom choice).
bool offers(const PrinterDescription& printer, const std::string& keyword, const std::string& choice) {
    for (const auto& option : printer.options) {
        if (option.keyword != keyword) continue;
        return std::any_of(option.choices.begin(), option.choices.end(), [&](const PpdChoiceText& c) {
            // "Custom.200x300" passes only where the option lists a choice named "Custom"; the
            // part after the dot is not examined.
            return c.keyword == choice || (c.keyword == "Custom" && choice.rfind("Custom.", 0) == 0);
        });
    }
    return false;
}

}  // namespace

std::string checkTicketIn(print::Ticket& ticket, const PrinterDescription& printer, std::vector<std::string>& dropped) {
    if (auto copies = integerItem(ticket, kCopiesKey); copies && (*copies < 1 || *copies > kMaxCopies))
        return std::string(kCopiesKey) + " " + std::to_string(*copies) + " is outside 1 to " + std::to_string(kMaxCopies);
    // The pages as the Copies & Pages pane would take them, through the one page-list rule.
    auto first = integerItem(ticket, kFirstPageKey), last = integerItem(ticket, kLastPageKey);
    if (first || last) {
        // A missing end is filled in: only a first page of 3 gives "3-", only a last page of 5
        // gives "1-5". INT32_MAX stands for no last page and is written as an open end.
        const std::int64_t from = first.value_or(1), to = last.value_or(INT32_MAX);
        const std::string range = std::to_string(from) + "-" + (to == INT32_MAX ? std::string() : std::to_string(to));
        // The bounds are tested before the text is parsed, so a negative number, whose '-' would
        // read as a range sign, is refused here.
        if (from < 1 || from > INT32_MAX || to < 1 || to > INT32_MAX || !parsePageList(range))
            return std::string(kFirstPageKey) + " " + std::to_string(from) + " to " + kLastPageKey + " " +
                   std::to_string(to) + " is not a page range";
    }
    if (const Value* list = ticket.item(kPageRangesKey)) {
        const std::string* text = list->string();
        if (!text || !parsePageList(*text))
            return std::string(kPageRangesKey) + " " + (text ? "\"" + *text + "\"" : std::string("(not a text)")) +
                   " is not a page list";
    }
    // Keywords are gathered first and removed after the loop, because removing entries from the
    // dictionary while iterating over it could invalidate the iteration.
    std::vector<std::string> lacking;
    for (const auto& [keyword, value] : *ticket.ppdDict()) {
        const std::string* choice = value.string();
        if (!choice || !offers(printer, keyword, *choice)) {
            lacking.push_back(keyword);
            // A choice that is not a text is dropped too and listed with "?", as in "Duplex=?".
            dropped.push_back(keyword + "=" + (choice ? *choice : std::string("?")));
        }
    }
    for (const auto& keyword : lacking) ticket.ppdDict()->remove(keyword);
    return {};
}

// Meant for a list with at least one entry; an empty one would leave the line ending at its colon.
std::string describeDropped(const std::vector<std::string>& dropped) {
    std::string list;
    for (const auto& d : dropped) list += (list.empty() ? "" : ", ") + d;
    return "dropped the PPD choices the printer's PPD lacks: " + list;
}

}  // namespace ard::host
