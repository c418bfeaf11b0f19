#include "platform/addressbook/VCard.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "platform/core/Utf8.h"

namespace ard::addressbook {

namespace {

constexpr std::size_t kFoldOctets = 75;
constexpr std::string_view kUrnUuid = "urn:uuid:";

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}


// One physical line of the stream with its number (from 1).
struct PhysicalLine {
    std::string_view text;
    std::size_t number;
};

// Lines end with CR LF, LF or a lone CR.
std::vector<PhysicalLine> splitLines(std::string_view text) {
    std::vector<PhysicalLine> lines;
    std::size_t start = 0, number = 1;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back({text.substr(start, end - start), number++});
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
    }
    return lines;
}

struct Param {
    std::string name;  // upper case
    std::vector<std::string> values;
};

struct ContentLine {
    std::string name;  // upper case, group prefix removed
    std::vector<Param> params;
    // Views into the unfolded line, which outlives the card's parse.
    std::string_view value;  // raw (escapes kept)
    std::string_view raw;    // the unfolded line as read
};

// RFC 6868 caret decoding of parameter values: ^n, ^', ^^.
std::string decodeCaret(std::string_view v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '^' && i + 1 < v.size()) {
            char n = v[i + 1];
            if (n == 'n') { out += '\n'; ++i; continue; }
            if (n == '\'') { out += '"'; ++i; continue; }
            if (n == '^') { out += '^'; ++i; continue; }
        }
        out += v[i];
    }
    return out;
}

std::string encodeCaret(std::string_view v) {
    std::string out;
    for (char c : v) {
        if (c == '^') out += "^^";
        else if (c == '"') out += "^'";
        else if (c == '\n') out += "^n";
        else out += c;
    }
    return out;
}

// Splits on sep outside double quotes.
std::vector<std::string_view> splitOutsideQuotes(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') quoted = !quoted;
        else if (s[i] == sep && !quoted) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(s.substr(start));
    return parts;
}

std::optional<ContentLine> parseContentLine(std::string_view line) {
    bool quoted = false;
    std::size_t colon = std::string_view::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) { colon = i; break; }
    }
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    ContentLine cl;
    cl.raw = line;
    cl.value = line.substr(colon + 1);
    auto head = splitOutsideQuotes(line.substr(0, colon), ';');
    std::string_view name = head.front();
    if (auto dot = name.find('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    if (name.empty()) return std::nullopt;
    cl.name = upper(name);
    for (std::size_t i = 1; i < head.size(); ++i) {
        std::string_view p = head[i];
        Param param;
        std::string_view values;
        if (auto eq = p.find('='); eq != std::string_view::npos) {
            param.name = upper(p.substr(0, eq));
            values = p.substr(eq + 1);
        } else {
            param.name = "TYPE";  // a bare value, as older writers put types
            values = p;
        }
        for (std::string_view v : splitOutsideQuotes(values, ',')) {
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            param.values.push_back(decodeCaret(v));
        }
        cl.params.push_back(std::move(param));
    }
    return cl;
}

// A text value's components split on the unescaped separator, escapes resolved.
std::vector<std::string> splitText(std::string_view v, char sep) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < v.size(); ++i) {
        char c = v[i];
        if (c == '\\' && i + 1 < v.size()) {
            char n = v[++i];
            parts.back() += (n == 'n' || n == 'N') ? '\n' : n;
        } else if (c == sep) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

std::string unescapeText(std::string_view v) { return splitText(v, '\0').front(); }

std::string escapeText(std::string_view v) {
    std::string out;
    for (char c : v) {
        if (c == '\\' || c == ',' || c == ';') { out += '\\'; out += c; }
        else if (c == '\n') out += "\\n";
        else if (c == '\r') continue;
        else out += c;
    }
    return out;
}

std::set<std::string> typesOf(const ContentLine& cl) {
    std::set<std::string> types;
    for (const auto& p : cl.params)
        if (p.name == "TYPE")
            for (const auto& v : p.values)
                for (std::string_view t : splitOutsideQuotes(v, ',')) types.insert(lower(t));
    return types;
}

const Param* param(const ContentLine& cl, std::string_view name) {
    for (const auto& p : cl.params)
        if (p.name == name) return &p;
    return nullptr;
}

std::string phoneLabel(const std::set<std::string>& t) {
    if (t.count("fax")) return t.count("home") ? kLabelHomeFax : kLabelWorkFax;
    if (t.count("cell")) return kLabelMobile;
    if (t.count("pager")) return kLabelPager;
    if (t.count("main") || t.count("x-main")) return kLabelMain;
    if (t.count("work")) return kLabelWork;
    if (t.count("home")) return kLabelHome;
    return kLabelOther;
}

std::string emailLabel(const std::set<std::string>& t) {
    if (t.count("work")) return kLabelWork;
    if (t.count("home")) return kLabelHome;
    return kLabelOther;
}

// The preference of a TEL or EMAIL line: 1..100 (lower is preferred), 101 for none.
int preference(const ContentLine& cl, const std::set<std::string>& types) {
    if (types.count("pref")) return 1;
    if (const Param* p = param(cl, "PREF"); p && !p->values.empty()) {
        int n = std::atoi(p->values.front().c_str());
        if (n >= 1 && n <= 100) return n;
    }
    return 101;
}

struct CardResult {
    ParsedVCards::Card card;
    std::optional<ParsedGroup> group;
    std::vector<std::string> memberValues;
    std::string problem;  // non-empty: skipped
};

CardResult parseCard(const std::vector<ContentLine>& lines) {
    CardResult r;
    Person& p = r.card.person;
    bool isGroup = false;
    std::string version, fn, uid;
    int phonePref = 102, emailPref = 102;
    for (const auto& cl : lines) {
        const std::string& n = cl.name;
        if (n == "VERSION") {
            version = cl.value;
        } else if (n == "N") {
            auto parts = splitText(cl.value, ';');
            auto set = [](std::optional<std::string>& field, const std::string& v) {
                if (!v.empty()) field = v;
            };
            set(p.lastName, parts[0]);
            if (parts.size() > 1) set(p.firstName, parts[1]);
        } else if (n == "FN") {
            fn = unescapeText(cl.value);
        } else if (n == "ORG") {
            if (auto org = splitText(cl.value, ';').front(); !org.empty()) p.organization = org;
        } else if (n == "KIND" || n == "X-KIND") {
            std::string kind = lower(cl.value);
            if (kind == "org" || kind == "organization") p.company = true;
            if (kind == "group") isGroup = true;
        } else if (n == "UID") {
            uid = unescapeText(cl.value);
        } else if (n == "TEL" || n == "EMAIL") {
            auto types = typesOf(cl);
            std::string value = unescapeText(cl.value);
            if (n == "TEL" && value.rfind("tel:", 0) == 0) value.erase(0, 4);
            bool tel = n == "TEL";
            MultiValue& mv = tel ? p.phones : p.emails;
            std::string label;
            if (const Param* x = param(cl, "X-LABEL"); x && !x->values.empty() && !x->values.front().empty())
                label = x->values.front();
            else
                label = tel ? phoneLabel(types) : emailLabel(types);
            std::string id = mv.add(std::move(value), std::move(label));
            int& best = tel ? phonePref : emailPref;
            if (int pref = preference(cl, types); pref < best && pref <= 100) {
                best = pref;
                mv.primaryIdentifier = id;
            }
        } else if (n == "X-TARVO-MAILBOX") {
            p.properties["com.tarvo.mailbox"] = unescapeText(cl.value);
        } else if (n == "CATEGORIES") {
            for (auto& c : splitText(cl.value, ','))
                if (!c.empty()) r.card.categories.push_back(c);
        } else if (n == "MEMBER" || n == "X-MEMBER") {
            r.memberValues.push_back(unescapeText(cl.value));
        } else if (n == "PRODID" || n == "REV") {
            // The writer's own bookkeeping; export writes fresh ones.
        } else {
            p.extraLines.emplace_back(cl.raw);
        }
    }
    if (version.empty()) {
        r.problem = "the card has no VERSION";
        return r;
    }
    if (version != "3.0" && version != "4.0") {
        r.problem = "vCard version " + version + " is not supported (3.0 and 4.0 are)";
        return r;
    }
    if (uid.size() > kMaxVCardUidBytes) uid.clear();
    r.card.uidGiven = !uid.empty();
    p.uid = uid;
    if (isGroup) {
        r.group = ParsedGroup{uid, fn.empty() ? p.lastName.value_or(std::string()) : fn, {}};
        return r;
    }
    // A card with only a formatted name keeps it as the first name, so the name survives.
    if (!p.firstName && !p.lastName && !p.company && !fn.empty() && (!p.organization || *p.organization != fn))
        p.firstName = fn;
    return r;
}

}  // namespace

std::optional<ParsedVCards> parseVCards(std::string_view text) {
    auto lines = splitLines(text);
    std::size_t i = 0;
    while (i < lines.size() && lines[i].text.find_first_not_of(" \t") == std::string_view::npos) ++i;
    if (i == lines.size() || !equalsNoCase(lines[i].text, "BEGIN:VCARD")) return std::nullopt;

    ParsedVCards out;
    std::set<std::string> seenUids;
    while (i < lines.size()) {
        const PhysicalLine& begin = lines[i];
        if (begin.text.find_first_not_of(" \t") == std::string_view::npos) { ++i; continue; }
        if (!equalsNoCase(begin.text, "BEGIN:VCARD")) {
            out.problems.push_back("line " + std::to_string(begin.number) + ": text outside a card, skipped");
            while (i < lines.size() && !equalsNoCase(lines[i].text, "BEGIN:VCARD")) ++i;
            continue;
        }
        ++i;
        // Collect the card's logical lines, unfolded.
        std::vector<std::string> logical;
        std::vector<std::size_t> numbers;
        std::string problem;
        bool ended = false;
        std::size_t cardBytes = 0;
        for (; i < lines.size(); ++i) {
            std::string_view t = lines[i].text;
            if (!t.empty() && (t[0] == ' ' || t[0] == '\t')) {
                if (logical.empty()) continue;
                if (logical.back().size() + t.size() > kMaxVCardLineBytes) {
                    if (problem.empty()) problem = "a line longer than 16 MiB";
                    continue;
                }
                logical.back().append(t.substr(1));
                cardBytes += t.size();
                continue;
            }
            if (equalsNoCase(t, "END:VCARD")) { ended = true; ++i; break; }
            if (equalsNoCase(t, "BEGIN:VCARD")) break;  // the card above was never ended
            if (t.empty()) continue;
            if (logical.size() >= kMaxVCardProperties) {
                if (problem.empty()) problem = "more than 10000 properties";
                continue;
            }
            if (t.size() > kMaxVCardLineBytes) {
                if (problem.empty()) problem = "a line longer than 16 MiB";
                continue;
            }
            logical.emplace_back(t);
            numbers.push_back(lines[i].number);
            cardBytes += t.size();
        }
        std::string where = "line " + std::to_string(begin.number) + ": ";
        if (!ended) problem = "the card is not ended by END:VCARD";
        for (const auto& l : logical) {
            if (!problem.empty()) break;
            if (l.find('\0') != std::string::npos) problem = "the card holds a NUL byte";
            else if (!utf8Valid(l)) problem = "the card is not valid UTF-8";
        }
        std::vector<ContentLine> content;
        for (std::size_t k = 0; k < logical.size() && problem.empty(); ++k) {
            auto cl = parseContentLine(logical[k]);
            if (!cl) problem = "line " + std::to_string(numbers[k]) + " is not a content line";
            else content.push_back(std::move(*cl));
        }
        if (problem.empty()) {
            CardResult r = parseCard(content);
            problem = r.problem;
            if (problem.empty() && r.group) {
                r.group->memberUids = std::move(r.memberValues);
                out.groups.push_back(std::move(*r.group));
            } else if (problem.empty()) {
                auto& person = r.card.person;
                if (person.uid.empty() || !seenUids.insert(person.uid).second) {
                    person.uid = newUniqueId();
                    r.card.uidGiven = false;
                    seenUids.insert(person.uid);
                }
                out.persons.push_back(std::move(r.card));
            }
        }
        if (!problem.empty()) out.problems.push_back(where + problem + ", card skipped");
        (void)cardBytes;
    }
    return out;
}

bool importVCards(ContactStore& store, std::string_view text, ImportReport& report, std::string* error) {
    report = {};
    auto parsed = parseVCards(text);
    if (!parsed) {
        if (error) *error = "not a vCard file (it does not start with BEGIN:VCARD)";
        return false;
    }
    report.problems = parsed->problems;
    // The lookups of every card share one snapshot of the book (save ends it).
    store.beginReading();
    std::vector<Group> groups = store.groups();
    std::map<std::string, std::size_t> groupByName, groupByUid;
    std::set<std::size_t> changedGroups;
    // Each group's members also as a set, so that adding thousands stays linear.
    std::vector<std::set<std::string>> memberSets;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        groupByName.emplace(groups[g].name, g);
        groupByUid.emplace(groups[g].uid, g);
        memberSets.emplace_back(groups[g].members.begin(), groups[g].members.end());
    }
    auto groupNamed = [&](const std::string& uid, const std::string& name) -> std::size_t {
        if (!uid.empty())
            if (auto it = groupByUid.find(uid); it != groupByUid.end()) return it->second;
        if (auto it = groupByName.find(name); it != groupByName.end()) return it->second;
        Group g{uid, name, {}};
        groups.push_back(g);
        memberSets.emplace_back();
        groupByName.emplace(name, groups.size() - 1);
        if (!uid.empty()) groupByUid.emplace(uid, groups.size() - 1);
        return groups.size() - 1;
    };
    auto addMember = [&](std::size_t g, const std::string& uid) {
        if (memberSets[g].insert(uid).second) groups[g].members.push_back(uid);
        changedGroups.insert(g);
    };

    for (auto& card : parsed->persons) {
        Person& p = card.person;
        for (const auto& [name, value] : p.properties)
            if (!store.propertyType(name)) store.addProperty(name, "string");
        if (store.hasPerson(p.uid)) {
            if (!store.updatePerson(p)) break;
            ++report.updated;
        } else {
            if (!store.addPerson(p)) break;
            ++report.added;
        }
        for (const auto& category : card.categories) addMember(groupNamed({}, category), p.uid);
    }
    for (auto& pg : parsed->groups) {
        std::size_t g = groupNamed(pg.uid, pg.name);
        if (groups[g].uid.empty() && !pg.uid.empty() && !store.group(pg.uid)) {
            groups[g].uid = pg.uid;  // made from CATEGORIES above: the card gives its uid
            groupByUid.emplace(pg.uid, g);
        }
        changedGroups.insert(g);
        for (auto member : pg.memberUids) {
            if (!store.hasPerson(member) && member.rfind(kUrnUuid, 0) == 0) member.erase(0, kUrnUuid.size());
            if (store.hasPerson(member)) addMember(g, member);
        }
    }
    bool ok = true;
    for (std::size_t g : changedGroups) {
        Group& group = groups[g];
        bool known = !group.uid.empty() && store.group(group.uid);
        ok = ok && (known ? store.updateGroup(group) : store.addGroup(group));
        ++report.groups;
    }
    store.endReading();
    if (!ok || !store.save(error)) {
        if (ok && error && error->empty()) *error = "the address book could not be saved";
        if (!ok && error) *error = "the address book is read-only";
        store.discardChanges();
        report.added = report.updated = report.groups = 0;
        return false;
    }
    return true;
}

namespace {

// Appends one content line, folded at 75 octets; a fold never splits a UTF-8 sequence.
void writeLine(std::string& out, std::string_view line) {
    std::size_t limit = kFoldOctets;
    while (line.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        if (cut == 0) cut = limit;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        limit = kFoldOctets - 1;  // the leading blank counts
    }
    out.append(line);
    out += "\r\n";
}

std::string typeParam(const std::vector<std::string>& types, VCardVersion v) {
    if (types.empty()) return {};
    std::string joined;
    for (const auto& t : types) joined += (joined.empty() ? "" : ",") + t;
    return ";TYPE=" + (v == VCardVersion::V4 && types.size() > 1 ? "\"" + joined + "\"" : joined);
}

std::vector<std::string> phoneTypes(std::string_view label) {
    if (label == kLabelWorkFax) return {"work", "fax"};
    if (label == kLabelHomeFax) return {"home", "fax"};
    if (label == kLabelMobile) return {"cell"};
    if (label == kLabelPager) return {"pager"};
    if (label == kLabelMain) return {"main"};
    if (label == kLabelWork) return {"work"};
    if (label == kLabelHome) return {"home"};
    return {};
}

bool knownLabel(std::string_view label, bool phone) {
    static constexpr const char* kPhone[] = {kLabelWorkFax, kLabelHomeFax, kLabelMobile, kLabelPager,
                                             kLabelMain,    kLabelWork,    kLabelHome,   kLabelOther};
    static constexpr const char* kEmail[] = {kLabelWork, kLabelHome, kLabelOther};
    if (phone) return std::find(std::begin(kPhone), std::end(kPhone), label) != std::end(kPhone);
    return std::find(std::begin(kEmail), std::end(kEmail), label) != std::end(kEmail);
}

void writeValues(std::string& out, const char* name, const MultiValue& mv, bool phone, VCardVersion v) {
    for (const auto& item : mv.items) {
        bool primary = !mv.primaryIdentifier.empty() && item.identifier == mv.primaryIdentifier;
        std::vector<std::string> types = phone ? phoneTypes(item.label)
                                               : (item.label == kLabelWork   ? std::vector<std::string>{"work"}
                                                  : item.label == kLabelHome ? std::vector<std::string>{"home"}
                                                                             : std::vector<std::string>{});
        if (primary && v == VCardVersion::V3) types.push_back("pref");
        std::string line = name + typeParam(types, v);
        if (primary && v == VCardVersion::V4) line += ";PREF=1";
        if (!knownLabel(item.label, phone)) line += ";X-LABEL=\"" + encodeCaret(item.label) + "\"";
        // A reader takes one "tel:" off a phone's value; a number that itself starts so gets
        // one more, so that it reads back as it was.
        const bool telPrefixed = phone && item.value.rfind("tel:", 0) == 0;
        line += (telPrefixed ? ":tel:" : ":") + escapeText(item.value);
        writeLine(out, line);
    }
}

std::string memberValue(const std::string& uid) {
    return uid.rfind("urn:", 0) == 0 ? uid : std::string(kUrnUuid) + uid;
}

}  // namespace

std::string exportVCards(const std::vector<Person>& persons, const std::vector<Group>& groups, VCardVersion v) {
    const std::string version = v == VCardVersion::V4 ? "VERSION:4.0" : "VERSION:3.0";
    const char* kind = v == VCardVersion::V4 ? "KIND:" : "X-KIND:";
    std::map<std::string, std::vector<std::string>> categories;
    for (const auto& g : groups)
        for (const auto& m : g.members) categories[m].push_back(g.name);
    std::string out;
    for (const auto& p : persons) {
        writeLine(out, "BEGIN:VCARD");
        writeLine(out, version);
        if (p.company) writeLine(out, std::string(kind) + "org");
        writeLine(out, "N:" + escapeText(p.lastName.value_or("")) + ";" + escapeText(p.firstName.value_or("")) + ";;;");
        writeLine(out, "FN:" + escapeText(p.displayName()));
        if (p.organization) writeLine(out, "ORG:" + escapeText(*p.organization));
        writeValues(out, "TEL", p.phones, true, v);
        writeValues(out, "EMAIL", p.emails, false, v);
        if (auto it = p.properties.find("com.tarvo.mailbox"); it != p.properties.end())
            writeLine(out, "X-TARVO-MAILBOX:" + escapeText(it->second));
        if (auto it = categories.find(p.uid); it != categories.end()) {
            std::string line = "CATEGORIES:";
            for (std::size_t k = 0; k < it->second.size(); ++k) line += (k ? "," : "") + escapeText(it->second[k]);
            writeLine(out, line);
        }
        for (const auto& extra : p.extraLines) writeLine(out, extra);
        writeLine(out, "UID:" + escapeText(p.uid));
        writeLine(out, "END:VCARD");
    }
    for (const auto& g : groups) {
        writeLine(out, "BEGIN:VCARD");
        writeLine(out, version);
        writeLine(out, std::string(kind) + "group");
        writeLine(out, "N:" + escapeText(g.name) + ";;;;");
        writeLine(out, "FN:" + escapeText(g.name));
        for (const auto& m : g.members)
            writeLine(out, (v == VCardVersion::V4 ? "MEMBER:" : "X-MEMBER:") + escapeText(memberValue(m)));
        writeLine(out, "UID:" + escapeText(g.uid));
        writeLine(out, "END:VCARD");
    }
    return out;
}

std::string exportVCards(const ContactStore& store, VCardVersion v) {
    return exportVCards(store.persons(), store.groups(), v);
}

}  // namespace ard::addressbook
