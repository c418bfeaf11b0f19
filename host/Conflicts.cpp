#include "host/Conflicts.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <set>

#include "host/HostText.h"
#include "platform/core/CDeleter.h"

// The PPD interface is the one libcups offers for marking options and testing their
// constraints; its deprecation notes point at the IPP replacement, which reads no PPD.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ard::host {

namespace {

constexpr const char* kInstallableGroup = "InstallableOptions";

// Options a constraint names and that cannot be resolved by changing them (libcups
// leaves the page size alone too).
bool isPageSize(const std::string& keyword) { return keyword == "PageSize" || keyword == "PageRegion"; }

struct OptionList {
    int count = 0;
    cups_option_t* options = nullptr;
    ~OptionList() { cupsFreeOptions(count, options); }
};

const PpdOptionText* findOption(const PrinterDescription& printer, const std::string& keyword) {
    for (const auto& o : printer.options)
        if (o.keyword == keyword) return &o;
    return nullptr;
}

}  // namespace

ConflictCheck::ConflictCheck(const PrinterDescription& printer) : printer_(&printer), marks_(printer.ppd) {}

bool ConflictCheck::installable(const std::string& keyword) const {
    const PpdOptionText* o = printer_ ? findOption(*printer_, keyword) : nullptr;
    return o && o->group == kInstallableGroup;
}

void ConflictCheck::mark(const Dictionary& choices) {
    ppd_file_t* ppd = marks_.activate();
    std::map<std::string, std::string> now;
    for (const auto& [keyword, choice] : choices)
        if (const std::string* c = choice.string()) now.emplace(keyword, *c);
    bool full = !marked_;
    for (const auto& [keyword, choice] : now)
        if (auto it = markedChoices_.find(keyword); it == markedChoices_.end() || it->second != choice) {
            changedAt_[keyword] = ++clock_;
            full |= isPageSize(keyword);
        }
    for (const auto& [keyword, choice] : markedChoices_)
        if (!now.count(keyword)) {
            changedAt_[keyword] = ++clock_;
            full |= isPageSize(keyword);
        }
    if (full) {
        // Marking a page size also marks its region, so the whole ticket is marked again.
        ppdMarkDefaults(ppd);
        for (const auto& [keyword, choice] : now) ppdMarkOption(ppd, keyword.c_str(), choice.c_str());
    } else {
        for (const auto& [keyword, choice] : markedChoices_)
            if (!now.count(keyword))
                if (ppd_option_t* o = ppdFindOption(ppd, keyword.c_str())) ppdMarkOption(ppd, keyword.c_str(), o->defchoice);
        for (const auto& [keyword, choice] : now)
            if (auto it = markedChoices_.find(keyword); it == markedChoices_.end() || it->second != choice)
                ppdMarkOption(ppd, keyword.c_str(), choice.c_str());
    }
    markedChoices_ = std::move(now);
    marked_ = true;
}

const std::vector<Conflict>& ConflictCheck::check(const Dictionary& choices) {
    if (!printer_ || !marks_) return conflicts_;
    if (marked_) {
        // Nothing changed: the last answer holds.
        std::size_t same = 0, strings = 0;
        for (const auto& [keyword, choice] : choices)
            if (const std::string* c = choice.string()) {
                ++strings;
                auto it = markedChoices_.find(keyword);
                same += it != markedChoices_.end() && it->second == *c;
            }
        if (strings == same && same == markedChoices_.size()) return conflicts_;
    }
    mark(choices);
    conflicts_.clear();
    ppd_file_t* ppd = marks_.activate();
    if (ppdConflicts(ppd) == 0) return conflicts_;
    // The pairs: the PPD's UIConstraints whose two sides the marks hold. cupsGetConflicts
    // names every option of every active constraint, also of those that do not involve the
    // option asked about, so it serves only a PPD that constrains through
    // cupsUIConstraints alone.
    std::vector<std::pair<PpdChoice, PpdChoice>> pairs;
    auto markedOf = [&](const char* keyword) -> const char* {
        ppd_choice_t* m = ppdFindMarkedChoice(ppd, keyword);
        return m ? m->choice : nullptr;
    };
    // An empty choice in a constraint stands for any choice but None, Off and False.
    auto holds = [](const char* marked, const char* wanted) {
        if (!marked) return false;
        if (wanted && *wanted) return std::strcmp(marked, wanted) == 0;
        return strcasecmp(marked, "None") != 0 && strcasecmp(marked, "Off") != 0 && strcasecmp(marked, "False") != 0;
    };
    for (int i = 0; i < ppd->num_consts; ++i) {
        const ppd_const_t& c = ppd->consts[i];
        const char* m1 = markedOf(c.option1);
        const char* m2 = markedOf(c.option2);
        if (holds(m1, c.choice1) && holds(m2, c.choice2)) pairs.push_back({{c.option1, m1}, {c.option2, m2}});
    }
    if (pairs.empty())
        for (int g = 0; g < ppd->num_groups; ++g)
            for (int i = 0; i < ppd->groups[g].num_options; ++i) {
                ppd_option_t& option = ppd->groups[g].options[i];
                const char* marked = option.conflicted ? markedOf(option.keyword) : nullptr;
                if (!marked) continue;
                OptionList others;
                others.count = cupsGetConflicts(ppd, option.keyword, marked, &others.options);
                for (int k = 0; k < others.count; ++k)
                    pairs.push_back({{option.keyword, marked}, {others.options[k].name, others.options[k].value}});
            }
    // Each pair once, whichever side the PPD names first.
    std::set<std::pair<std::string, std::string>> seen;
    auto when = [&](const std::string& k) {
        auto it = changedAt_.find(k);
        return it == changedAt_.end() ? std::uint64_t(0) : it->second;
    };
    for (const auto& [x, y] : pairs) {
        const std::string& a = x.first;
        const std::string& b = y.first;
        if ((isPageSize(a) && isPageSize(b)) || !seen.insert(std::minmax(a, b)).second) continue;
        Conflict c;
        c.first = x;
        c.second = y;
        // The job's side of a conflict with the hardware comes first and gives way;
        // between two job choices the newer comes first and stays.
        if (installable(a) && !installable(b)) {
            std::swap(c.first, c.second);
            c.keepFirst = false;
        } else if (installable(b) && !installable(a)) {
            c.keepFirst = false;
        } else if (when(b) > when(a)) {
            std::swap(c.first, c.second);
        }
        c.text = sentence(c.first, c.second);
        conflicts_.push_back(std::move(c));
    }
    // A choice the hardware rules out gives way in its other conflicts too.
    std::set<std::string> yielding;
    for (const auto& c : conflicts_)
        if (!c.keepFirst) yielding.insert(c.first.first);
    for (auto& c : conflicts_)
        if (c.keepFirst && yielding.count(c.first.first) && !installable(c.second.first)) c.keepFirst = false;
    return conflicts_;
}

std::string ConflictCheck::sentence(const PpdChoice& first, const PpdChoice& second) const {
    return hostFormat("%@ (%@) cannot be combined with %@: %@.", choiceText(*printer_, first.first, first.second),
                      optionText(*printer_, first.first), optionText(*printer_, second.first),
                      choiceText(*printer_, second.first, second.second));
}

std::optional<std::vector<PpdChoice>> ConflictCheck::resolution() {
    if (conflicts_.empty()) return std::vector<PpdChoice>{};
    // libcups never changes the option it is handed; the other kept sides go in as the
    // person's pending choices, and a proposal that still changes one is refused below.
    std::map<std::string, std::string> kept;
    for (const auto& c : conflicts_) kept.insert(c.keepFirst ? c.first : c.second);
    return resolve(kept);
}

std::optional<std::vector<PpdChoice>> ConflictCheck::firstResolution() {
    // The newest kept choice is tried first, as the one the person most likely means.
    std::vector<PpdChoice> held;
    for (const auto& c : conflicts_) held.push_back(c.keepFirst ? c.first : c.second);
    auto when = [&](const PpdChoice& k) {
        auto it = changedAt_.find(k.first);
        return it == changedAt_.end() ? std::uint64_t(0) : it->second;
    };
    std::stable_sort(held.begin(), held.end(), [&](const auto& a, const auto& b) { return when(a) > when(b); });
    for (const auto& h : held)
        if (auto changes = resolve({h}); changes && !changes->empty()) return changes;
    return std::nullopt;
}

std::optional<PpdChoice> ConflictCheck::reducingChange(const Dictionary& choices) {
    const std::vector<Conflict> now = check(choices);
    std::optional<PpdChoice> found;
    for (const auto& c : now) {
        const PpdChoice& giving = c.keepFirst ? c.second : c.first;
        const PpdOptionText* o = findOption(*printer_, giving.first);
        if (!o || installable(giving.first) || isPageSize(giving.first)) continue;
        std::vector<std::string> candidates{o->defaultChoice};
        for (const auto& choice : o->choices) candidates.push_back(choice.keyword);
        for (const auto& choice : candidates) {
            if (choice.empty() || choice == giving.second) continue;
            Dictionary tried = choices;
            tried.set(giving.first, Value(choice));
            if (check(tried).size() < now.size()) {
                found = PpdChoice{giving.first, choice};
                break;
            }
        }
        if (found) break;
    }
    check(choices);
    return found;
}

std::optional<std::vector<PpdChoice>> ConflictCheck::resolve(const std::map<std::string, std::string>& kept) {
    ppd_file_t* ppd = marks_.activate();
    const PpdChoice anchor = *kept.begin();
    OptionList proposal;
    for (const auto& [keyword, choice] : kept)
        if (keyword != anchor.first)
            proposal.count = cupsAddOption(keyword.c_str(), choice.c_str(), proposal.count, &proposal.options);
    if (!cupsResolveConflicts(ppd, anchor.first.c_str(), anchor.second.c_str(), &proposal.count, &proposal.options))
        return std::nullopt;
    std::vector<PpdChoice> changes;
    for (int i = 0; i < proposal.count; ++i) {
        const std::string keyword = proposal.options[i].name, choice = proposal.options[i].value;
        auto k = kept.find(keyword);
        if (k != kept.end()) {
            if (k->second != choice) return std::nullopt;
            continue;
        }
        if (installable(keyword)) return std::nullopt;
        auto m = markedChoices_.find(keyword);
        ppd_choice_t* marked = ppdFindMarkedChoice(ppd, keyword.c_str());
        const std::string current = m != markedChoices_.end() ? m->second : marked ? marked->choice : "";
        if (current != choice) changes.emplace_back(keyword, choice);
    }
    return changes;
}

}  // namespace ard::host
