#include "platform/addressbook/VCard.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <unordered_set>

#include "platform/core/Utf8.h"

namespace ard::addressbook {

namespace {

constexpr std::size_t kFoldOctets = 75;
constexpr std::string_view kUrnUuid = "urn:uuid:";

// Names, parameters and the words compared with them are ASCII: their case is ASCII case,
// whatever the locale.
constexpr unsigned char asciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// Valid UTF-8; runs of ASCII (most of a card) are skipped eight bytes at a time.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::uint64_t word;
        if (i + 8 <= s.size() && (std::memcpy(&word, s.data() + i, 8), (word & 0x8080808080808080ull) == 0)) {
            i += 8;
        } else if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
        } else {
            const Utf8Char c = utf8Decode(s, i);
            if (!c.wellFormed) return false;
            i += c.length;
        }
    }
    return true;
}

// The physical lines of a stream in order, each with its number (from 1). Lines end with
// CR LF, LF or a lone CR.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) { read(); }
    bool done() const { return !has_; }
    std::string_view text() const { return line_; }
    std::size_t number() const { return number_; }
    void next() { read(); }

private:
    void read() {
        has_ = start_ < text_.size();
        if (!has_) return;
        const char* base = text_.data() + start_;
        const std::size_t rest = text_.size() - start_;
        const void* lf = std::memchr(base, '\n', rest);
        std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : rest;
        if (const void* cr = std::memchr(base, '\r', end)) end = static_cast<std::size_t>(static_cast<const char*>(cr) - base);
        line_ = text_.substr(start_, end);
        ++number_;
        start_ += end + 1;
        if (start_ < text_.size() && base[end] == '\r' && text_[start_] == '\n') ++start_;
    }

    std::string_view text_;
    std::string_view line_;
    std::size_t start_ = 0, number_ = 0;
    bool has_ = false;
};

bool blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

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

// Calls f with each part of s split on sep outside double quotes; stops when f returns false.
template <class F>
void forEachOutsideQuotes(std::string_view s, char sep, F&& f) {
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') quoted = !quoted;
        else if (s[i] == sep && !quoted) {
            if (!f(s.substr(start, i - start))) return;
            start = i + 1;
        }
    }
    f(s.substr(start));
}

// One content line "[group.]NAME[;PARAM=VALUE...]:VALUE", as views into the unfolded line
// (which outlives the card's parse). The parameters are read only where they matter.
struct ContentLine {
    std::string_view name;    // group prefix removed, case as written
    std::string_view params;  // after the name's ';', empty when there are none
    std::string_view value;   // raw (escapes kept)
    std::string_view raw;     // the unfolded line as read

    bool is(std::string_view n) const { return equalsNoCase(name, n); }
};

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
    const std::string_view head = line.substr(0, colon);
    std::string_view name = head;
    forEachOutsideQuotes(head, ';', [&](std::string_view first) {
        name = first;
        return false;
    });
    if (name.size() < head.size()) cl.params = head.substr(name.size() + 1);
    if (auto dot = name.find('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    if (name.empty()) return std::nullopt;
    cl.name = name;
    return cl;
}

// Calls f(name, values) for each parameter in order; a bare value is a TYPE, as older
// writers put types. Values are split on commas outside quotes, unquoted, caret-decoded.
template <class F>
void forEachParam(const ContentLine& cl, F&& f) {
    if (cl.params.data() == nullptr) return;
    forEachOutsideQuotes(cl.params, ';', [&](std::string_view p) {
        std::string_view name = "TYPE", values = p;
        if (auto eq = p.find('='); eq != std::string_view::npos) {
            name = p.substr(0, eq);
            values = p.substr(eq + 1);
        }
        return f(name, values);
    });
}

// The first decoded value of a parameter list.
std::string firstValue(std::string_view values) {
    std::string_view v = values;
    forEachOutsideQuotes(values, ',', [&](std::string_view first) {
        v = first;
        return false;
    });
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return decodeCaret(v);
}

// Escapes of a text value resolved: "\n" or "\N" a line feed, a backslash before any other
// character that character.
void appendUnescaped(std::string& out, std::string_view v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        char c = v[i];
        if (c == '\\' && i + 1 < v.size()) {
            char n = v[++i];
            out += (n == 'n' || n == 'N') ? '\n' : n;
        } else {
            out += c;
        }
    }
}

std::string unescapeText(std::string_view v) {
    if (v.find('\\') == std::string_view::npos) return std::string(v);
    std::string out;
    out.reserve(v.size());
    appendUnescaped(out, v);
    return out;
}

// Calls f with each component of a text value split on the unescaped separator, escapes
// resolved; stops when f returns false.
template <class F>
void forEachComponent(std::string_view v, char sep, F&& f) {
    std::string part;
    for (std::size_t i = 0; i < v.size(); ++i) {
        char c = v[i];
        if (c == '\\' && i + 1 < v.size()) {
            char n = v[++i];
            part += (n == 'n' || n == 'N') ? '\n' : n;
        } else if (c == sep) {
            if (!f(std::move(part))) return;
            part.clear();
        } else {
            part += c;
        }
    }
    f(std::move(part));
}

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

// The TYPE values of a TEL or EMAIL line that choose its label and preference.
enum TypeBit : unsigned {
    kFax = 1, kHome = 2, kCell = 4, kPager = 8, kMain = 16, kWork = 32, kPref = 64,
};

unsigned typeBit(std::string_view t) {
    static constexpr std::pair<std::string_view, unsigned> kTypes[] = {
        {"fax", kFax},   {"home", kHome}, {"cell", kCell}, {"pager", kPager},
        {"main", kMain}, {"x-main", kMain}, {"work", kWork}, {"pref", kPref},
    };
    for (const auto& [name, bit] : kTypes)
        if (equalsNoCase(t, name)) return bit;
    return 0;
}

// What the parameters of a TEL or EMAIL line say: the types, the first PREF and the first
// X-LABEL (each first of its name).
struct ValueParams {
    unsigned types = 0;
    std::optional<std::string> pref, label;
};

ValueParams valueParams(const ContentLine& cl) {
    ValueParams out;
    forEachParam(cl, [&](std::string_view name, std::string_view values) {
        if (equalsNoCase(name, "TYPE")) {
            forEachOutsideQuotes(values, ',', [&](std::string_view v) {
                if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
                // A quoted list holds several types ("work,fax").
                std::string decoded;
                if (v.find('^') != std::string_view::npos) v = decoded = decodeCaret(v);
                forEachOutsideQuotes(v, ',', [&](std::string_view t) {
                    out.types |= typeBit(t);
                    return true;
                });
                return true;
            });
        } else if (!out.pref && equalsNoCase(name, "PREF")) {
            out.pref = firstValue(values);
        } else if (!out.label && equalsNoCase(name, "X-LABEL")) {
            out.label = firstValue(values);
        }
        return true;
    });
    return out;
}

const char* phoneLabel(unsigned t) {
    if (t & kFax) return t & kHome ? kLabelHomeFax : kLabelWorkFax;
    if (t & kCell) return kLabelMobile;
    if (t & kPager) return kLabelPager;
    if (t & kMain) return kLabelMain;
    if (t & kWork) return kLabelWork;
    if (t & kHome) return kLabelHome;
    return kLabelOther;
}

const char* emailLabel(unsigned t) {
    if (t & kWork) return kLabelWork;
    if (t & kHome) return kLabelHome;
    return kLabelOther;
}

// The preference of a TEL or EMAIL line: 1..100 (lower is preferred), 101 for none.
int preference(const ValueParams& params) {
    if (params.types & kPref) return 1;
    if (params.pref) {
        int n = std::atoi(params.pref->c_str());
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
    std::string_view version;
    std::string fn, uid;
    int phonePref = 102, emailPref = 102;
    // The person's lists made at their size at once, so that its values lie together.
    std::size_t phones = 0, emails = 0;
    for (const auto& cl : lines) {
        phones += cl.is("TEL");
        emails += cl.is("EMAIL");
    }
    p.phones.items.reserve(phones);
    p.emails.items.reserve(emails);
    for (const auto& cl : lines) {
        if (cl.is("VERSION")) {
            version = cl.value;
        } else if (cl.is("N")) {
            int k = 0;
            forEachComponent(cl.value, ';', [&](std::string&& part) {
                if (!part.empty()) (k == 0 ? p.lastName : p.firstName) = std::move(part);
                return ++k < 2;
            });
        } else if (cl.is("FN")) {
            fn = unescapeText(cl.value);
        } else if (cl.is("ORG")) {
            forEachComponent(cl.value, ';', [&](std::string&& org) {
                if (!org.empty()) p.organization = std::move(org);
                return false;
            });
        } else if (cl.is("KIND") || cl.is("X-KIND")) {
            if (equalsNoCase(cl.value, "org") || equalsNoCase(cl.value, "organization")) p.company = true;
            if (equalsNoCase(cl.value, "group")) isGroup = true;
        } else if (cl.is("UID")) {
            uid = unescapeText(cl.value);
        } else if (cl.is("TEL") || cl.is("EMAIL")) {
            const bool tel = cl.is("TEL");
            ValueParams params = valueParams(cl);
            std::string value = unescapeText(cl.value);
            if (tel && value.rfind("tel:", 0) == 0) value.erase(0, 4);
            MultiValue& mv = tel ? p.phones : p.emails;
            std::string label;
            if (params.label && !params.label->empty()) label = std::move(*params.label);
            else label = tel ? phoneLabel(params.types) : emailLabel(params.types);
            std::string id = mv.add(std::move(value), std::move(label));
            int& best = tel ? phonePref : emailPref;
            if (int pref = preference(params); pref < best && pref <= 100) {
                best = pref;
                mv.primaryIdentifier = std::move(id);
            }
        } else if (cl.is("X-TARVO-MAILBOX")) {
            p.properties["com.tarvo.mailbox"] = unescapeText(cl.value);
        } else if (cl.is("CATEGORIES")) {
            forEachComponent(cl.value, ',', [&](std::string&& c) {
                if (!c.empty()) r.card.categories.push_back(std::move(c));
                return true;
            });
        } else if (cl.is("MEMBER") || cl.is("X-MEMBER")) {
            r.memberValues.push_back(unescapeText(cl.value));
        } else if (cl.is("PRODID") || cl.is("REV")) {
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
        r.problem = "vCard version " + std::string(version) + " is not supported (3.0 and 4.0 are)";
        return r;
    }
    if (uid.size() > kMaxVCardUidBytes) uid.clear();
    r.card.uidGiven = !uid.empty();
    p.uid = std::move(uid);
    if (isGroup) {
        r.group = ParsedGroup{p.uid, fn.empty() ? p.lastName.value_or(std::string()) : fn, {}};
        return r;
    }
    // A card with only a formatted name keeps it as the first name, so the name survives.
    if (!p.firstName && !p.lastName && !p.company && !fn.empty() && (!p.organization || *p.organization != fn))
        p.firstName = std::move(fn);
    return r;
}

// Reads a stream card by card, handing each person and group card on as it is read and
// noting each skipped card in problems; false when the text is not a vCard stream at all.
bool readVCards(std::string_view text, const std::function<void(ParsedVCards::Card&&)>& onPerson,
                const std::function<void(ParsedGroup&&)>& onGroup, std::vector<std::string>& problems) {
    LineReader in(text);
    while (!in.done() && blank(in.text())) in.next();
    if (in.done() || !equalsNoCase(in.text(), "BEGIN:VCARD")) return false;

    std::unordered_set<std::string> seenUids;
    // A card's logical lines: views into the text, or into unfolded, where continuation
    // lines were joined (a deque, so that the strings stay where they are).
    struct Logical {
        std::string_view text;
        std::size_t number;
        std::string* unfolded;
    };
    std::vector<Logical> logical;
    std::deque<std::string> unfolded;
    std::vector<ContentLine> content;
    while (!in.done()) {
        if (blank(in.text())) {
            in.next();
            continue;
        }
        const std::size_t begin = in.number();
        if (!equalsNoCase(in.text(), "BEGIN:VCARD")) {
            problems.push_back("line " + std::to_string(begin) + ": text outside a card, skipped");
            while (!in.done() && !equalsNoCase(in.text(), "BEGIN:VCARD")) in.next();
            continue;
        }
        in.next();
        // Collect the card's logical lines, unfolded. After the first problem the card is
        // skipped, so its lines are only looked at for where the card ends.
        logical.clear();
        unfolded.clear();
        std::string problem;
        bool ended = false;
        for (; !in.done(); in.next()) {
            std::string_view t = in.text();
            if (!t.empty() && (t[0] == ' ' || t[0] == '\t')) {
                if (logical.empty() || !problem.empty()) continue;
                Logical& last = logical.back();
                if (last.text.size() + t.size() > kMaxVCardLineBytes) {
                    problem = "a line longer than 16 MiB";
                    continue;
                }
                if (!last.unfolded) last.unfolded = &unfolded.emplace_back(last.text);
                last.unfolded->append(t.substr(1));
                last.text = *last.unfolded;
                continue;
            }
            if (equalsNoCase(t, "END:VCARD")) {
                ended = true;
                in.next();
                break;
            }
            if (equalsNoCase(t, "BEGIN:VCARD")) break;  // the card above was never ended
            if (t.empty() || !problem.empty()) continue;
            if (logical.size() >= kMaxVCardProperties) {
                problem = "more than 10000 properties";
                continue;
            }
            if (t.size() > kMaxVCardLineBytes) {
                problem = "a line longer than 16 MiB";
                continue;
            }
            logical.push_back({t, in.number(), nullptr});
        }
        if (!ended) problem = "the card is not ended by END:VCARD";
        for (const auto& l : logical) {
            if (!problem.empty()) break;
            if (l.text.find('\0') != std::string_view::npos) problem = "the card holds a NUL byte";
            else if (!validUtf8(l.text)) problem = "the card is not valid UTF-8";
        }
        content.clear();
        for (std::size_t k = 0; k < logical.size() && problem.empty(); ++k) {
            auto cl = parseContentLine(logical[k].text);
            if (!cl) problem = "line " + std::to_string(logical[k].number) + " is not a content line";
            else content.push_back(*cl);
        }
        if (problem.empty()) {
            CardResult r = parseCard(content);
            problem = std::move(r.problem);
            if (problem.empty() && r.group) {
                r.group->memberUids = std::move(r.memberValues);
                onGroup(std::move(*r.group));
            } else if (problem.empty()) {
                auto& person = r.card.person;
                if (person.uid.empty() || !seenUids.insert(person.uid).second) {
                    person.uid = newUniqueId();
                    r.card.uidGiven = false;
                    seenUids.insert(person.uid);
                }
                onPerson(std::move(r.card));
            }
        }
        if (!problem.empty()) problems.push_back("line " + std::to_string(begin) + ": " + problem + ", card skipped");
    }
    return true;
}

}  // namespace

std::optional<ParsedVCards> parseVCards(std::string_view text) {
    ParsedVCards out;
    if (!readVCards(
            text, [&](ParsedVCards::Card&& card) { out.persons.push_back(std::move(card)); },
            [&](ParsedGroup&& group) { out.groups.push_back(std::move(group)); }, out.problems))
        return std::nullopt;
    return out;
}

bool importVCards(ContactStore& store, std::string_view text, ImportReport& report, std::string* error) {
    report = {};
    {
        LineReader in(text);
        while (!in.done() && blank(in.text())) in.next();
        if (in.done() || !equalsNoCase(in.text(), "BEGIN:VCARD")) {
            if (error) *error = "not a vCard file (it does not start with BEGIN:VCARD)";
            return false;
        }
    }
    // One transaction from here: the persons are written as they are read, the groups at
    // the end; a failure anywhere leaves the book as it was.
    if (!store.beginWriting(error)) return false;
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

    // Group cards wait until every person is in, since they name persons that may come
    // after them.
    bool refused = false;
    std::vector<ParsedGroup> groupCards;
    readVCards(
        text,
        [&](ParsedVCards::Card&& card) {
            if (refused) return;
            Person& p = card.person;
            for (const auto& [name, value] : p.properties)
                if (!store.propertyType(name)) store.addProperty(name, "string");
            const std::string uid = p.uid;
            // A uid the book knows already updates that person.
            if (store.addPerson(std::move(p))) {
                ++report.added;
            } else if (store.updatePerson(std::move(p))) {
                ++report.updated;
            } else {
                refused = true;
                return;
            }
            for (const auto& category : card.categories) addMember(groupNamed({}, category), uid);
        },
        [&](ParsedGroup&& group) { groupCards.push_back(std::move(group)); }, report.problems);
    for (auto& pg : groupCards) {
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
    if (!store.endWriting(ok, error)) {
        if (ok && error && error->empty()) *error = "the address book could not be saved";
        if (!ok && error) *error = "the address book is read-only";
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
