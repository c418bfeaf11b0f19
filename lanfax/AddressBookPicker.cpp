#include "lanfax/AddressBookPicker.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "common/dialogs/ModalDialog.h"
#include "lanfax/FaxNumberNormalizer.h"
#include "lanfax/LANFaxSetup.h"
#include "platform/addressbook/ContactStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/Window.h"

namespace ard {

namespace ab = addressbook;

namespace {

enum : std::int32_t { kAdd = 1, kCancel = 2, kGroups = 1000, kPersons = 1001, kSearch = 1002 };
const FourCC kColGroup{"GRUP"}, kColName{"NAME"}, kColFax{"FAX "};

FaxField field(const std::string* s) { return s ? std::make_shared<const std::string>(*s) : nullptr; }

// Case folded for comparisons that ignore case, in any script.
std::u16string folded(const std::string& utf8) {
    // ASCII folds to its lower case; only other text needs the full folding.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::u16string ascii(utf8.size(), u'\0');
        std::transform(utf8.begin(), utf8.end(), ascii.begin(),
                       [](char c) { return char16_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        return ascii;
    }
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(utf8);
    u.foldCase();
    return std::u16string(reinterpret_cast<const char16_t*>(u.getBuffer()), std::size_t(u.length()));
}

// Replaces control characters taken from the book by spaces, so a name never breaks a line
// or a printer command.
FaxField plain(FaxField f) {
    auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    if (!f || std::none_of(f->begin(), f->end(), control)) return f;
    std::string s = *f;
    std::replace_if(s.begin(), s.end(), control, ' ');
    return std::make_shared<const std::string>(std::move(s));
}

struct _PickerContext {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    FaxRecipientList* list = nullptr;
    PickerCandidates candidates;
    std::vector<std::string> groupNames;  // rows of the group list, in order
    std::vector<FaxRecipient*> shown;     // rows of the person list, in order
    std::string allName;
    // What a refill needs of each candidate: its place in each order of the person list,
    // made when the picker opens, so that a refill compares numbers; and the searched
    // fields (last name, first name, fax number and its label) case folded, made at the
    // first search (a picker used without searching never folds them). Kept in the order
    // of "All", which each group's list follows, so a refill reads them front to back; the
    // places of the shown rows are copied beside them for the sort. The folded texts lie
    // back to back in one buffer: a keystroke after the list was drawn reads them from
    // memory, not from a heap block per field.
    struct Keys {
        const FaxRecipient* candidate = nullptr;
        std::array<std::uint32_t, 4> at{}, length{};  // in searchText; an absent field is empty
        std::array<std::uint32_t, 2> places{};        // by name, by fax number
        bool startsWith(const std::u16string& text, std::u16string_view needle) const {
            for (std::size_t i = 0; i < at.size(); ++i)
                if (std::u16string_view(text.data() + at[i], length[i]).starts_with(needle)) return true;
            return false;
        }
    };
    std::vector<Keys> keys;
    std::u16string searchText;
    bool searchKeysMade = false;
    std::map<std::string, std::vector<std::uint32_t>> groupKeys;  // indices into keys, in the order of candidates
    std::vector<std::array<std::uint32_t, 2>> shownPlaces;         // in the order of shown

    ui::DataBrowser* groups() const {
        return dynamic_cast<ui::DataBrowser*>(window->findControl(ui::ControlID{FourCC("TPDE"), kGroups}));
    }
    ui::DataBrowser* persons() const {
        return dynamic_cast<ui::DataBrowser*>(window->findControl(ui::ControlID{FourCC("TPDE"), kPersons}));
    }
    ui::Control* search() const { return window->findControl(ui::ControlID{FourCC("TPDE"), kSearch}); }
    void makeSearchKeys() {
        if (searchKeysMade) return;
        searchKeysMade = true;
        for (Keys& k : keys) {
            const FaxField fields[] = {k.candidate->lastName(), k.candidate->firstName(), k.candidate->faxNumber(),
                                       k.candidate->faxNumberLabel()};
            for (std::size_t i = 0; i < 4; ++i)
                if (fields[i]) {
                    const std::u16string f = folded(*fields[i]);
                    k.at[i] = std::uint32_t(searchText.size());
                    k.length[i] = std::uint32_t(f.size());
                    searchText += f;
                }
        }
    }
    std::vector<std::string> selectedGroups() const {
        std::vector<std::string> out;
        if (ui::DataBrowser* g = groups())
            for (auto row : g->selection())
                if (row >= 1 && row <= groupNames.size()) out.push_back(groupNames[row - 1]);
        return out;
    }
};

// The person list's order: by name the last name, or the first name where there is none,
// by fax number the numbers; absent as empty, compared exactly.
const std::string& SortKey(const FaxRecipient& r, FourCC property) {
    static const std::string none;
    const FaxField& f = property == kColFax ? r.faxNumber() : r.lastName() ? r.lastName() : r.firstName();
    return f ? *f : none;
}

// Each candidate's sort key beside its index, read once: sorting compares the keys alone
// instead of going through each candidate's fields at every comparison.
using KeyedIndex = std::pair<std::string_view, std::uint32_t>;
bool KeyBefore(const KeyedIndex& a, const KeyedIndex& b) { return a.first < b.first; }

// Sorts a group's candidates in the person list's first order, keeping equal ones in place.
void SortByName(std::vector<FaxRecipientRef>& members) {
    std::vector<KeyedIndex> order;
    order.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) order.emplace_back(SortKey(*members[i], kColName), std::uint32_t(i));
    if (std::is_sorted(order.begin(), order.end(), KeyBefore)) return;
    std::stable_sort(order.begin(), order.end(), KeyBefore);
    std::vector<FaxRecipientRef> sorted;
    sorted.reserve(members.size());
    for (const auto& [key, i] : order) sorted.push_back(std::move(members[i]));
    members = std::move(sorted);
}

void UpdatePersonBrowser(_PickerContext& ctx) {
    ui::DataBrowser* persons = ctx.persons();
    if (!persons) return;
    ctx.shown.clear();
    ctx.shownPlaces.clear();
    const auto selected = ctx.selectedGroups();
    if (selected.size() == 1) {
        const std::string search = ctx.search() ? ctx.search()->text() : std::string();
        const std::u16string needle = folded(search);
        if (!search.empty()) ctx.makeSearchKeys();
        const auto& members = ctx.candidates[selected.front()];
        const auto& keys = ctx.groupKeys[selected.front()];
        for (std::size_t i = 0; i < members.size() && i < keys.size(); ++i) {
            const auto& k = ctx.keys[keys[i]];
            if (search.empty() || k.startsWith(ctx.searchText, needle)) {
                ctx.shown.push_back(members[i].get());
                ctx.shownPlaces.push_back(k.places);
            }
        }
    }
    std::vector<ui::DataBrowserItemID> rows;
    rows.reserve(ctx.shown.size());
    for (std::size_t i = 0; i < ctx.shown.size(); ++i) rows.push_back(ui::DataBrowserItemID(i + 1));
    persons->setItems(rows);
}

// The candidates the Add command takes: those selected in the person list when one group
// is chosen and some are selected, else every candidate of the chosen groups; each person
// and number once.
std::vector<FaxRecipient*> candidatesToAdd(_PickerContext& ctx) {
    std::vector<FaxRecipient*> out;
    const auto selected = ctx.selectedGroups();
    ui::DataBrowser* persons = ctx.persons();
    if (selected.size() == 1 && persons && !persons->selection().empty()) {
        for (auto row : persons->selection())
            if (row >= 1 && row <= ctx.shown.size()) out.push_back(ctx.shown[row - 1]);
    } else {
        std::set<std::pair<std::string, std::string>> seen;
        for (const auto& name : selected)
            for (const auto& c : ctx.candidates[name]) {
                auto key = std::make_pair(c->uid() ? *c->uid() : std::string(), c->faxNumber() ? *c->faxNumber() : std::string());
                if (seen.insert(key).second) out.push_back(c.get());
            }
    }
    return out;
}

// Adds the chosen candidates as copies; false when the dialog stays open.
bool AddSelectedRecordsToRecipientList(_PickerContext& ctx) {
    auto chosen = candidatesToAdd(ctx);
    const long adding = long(chosen.size());
    if (adding + ctx.list->count() > kMaxFaxRecipients) {
        const long room = std::max(0L, kMaxFaxRecipients - ctx.list->count());
        const FormatArg args[] = {FormatArg(std::int64_t(adding)), FormatArg(std::int64_t(kMaxFaxRecipients)),
                                  FormatArg(std::int64_t(room))};
        ui::AlertRequest alert;
        alert.level = ui::AlertLevel::Caution;
        alert.title = FaxText(ctx.bundle, "Max Recipients Header");
        alert.message = FormatWithArguments(FaxText(ctx.bundle, "Max Recipients Message"), args);
        alert.buttons = {FaxText(ctx.bundle, "OK Command")};
        ui::Application::shared().alert(alert);
        return false;
    }
    bool added = false;
    for (FaxRecipient* c : chosen) added = AddRecipient(*ctx.list, MakeFaxRecipient(*c).get()) || added;
    return !(adding == 1 && !added);
}

}  // namespace

void RecipientNamesFromPerson(const ab::ABRecord& person, bool company, FaxField& first, FaxField& last) {
    if (company) {
        first = plain(field(person.stringValue(ab::kABOrganizationProperty)));
        last = nullptr;
        return;
    }
    first = plain(field(person.stringValue(ab::kABFirstNameProperty)));
    last = plain(field(person.stringValue(ab::kABLastNameProperty)));
}

PickerCandidates InitializeFaxABPicker(const Bundle* bundle, ab::AddressBook& book) {
    PickerCandidates out;
    const std::string all = FaxText(bundle, "All");
    std::vector<FaxRecipientRef>& everyone = out[all];
    const auto groupsOf = book.groupNamesByPerson();
    const std::string dialingFrom = StoredDialingFrom();
    // A book has a handful of labels: each one's text is made once and shared.
    std::map<std::string, FaxField, std::less<>> labelTexts;
    auto labelText = [&](const std::string& label) -> const FaxField& {
        auto it = labelTexts.find(label);
        if (it == labelTexts.end())
            it = labelTexts.emplace(label, std::make_shared<const std::string>(book.localizedLabel(label))).first;
        return it->second;
    };
    for (const auto& person : book.personsWithPhone()) {
        const ab::ABMultiValue* phones = person->multiValue(ab::kABPhoneProperty);
        if (!phones) continue;
        const bool company = person->stringValue(ab::kABShowAsCompanyProperty) &&
                             *person->stringValue(ab::kABShowAsCompanyProperty) == "1";
        // The person's fields, shared by the candidates of all its numbers.
        FaxField first, last;
        RecipientNamesFromPerson(*person, company, first, last);
        const ab::ABMultiValue* emails = person->multiValue(ab::kABEmailProperty);
        const ab::ABMultiValue::Entry* email = emails ? emails->primary() : nullptr;
        const ab::ABMultiValue::Entry* primaryPhone = phones->primary();
        const FaxField organization = plain(field(person->stringValue(ab::kABOrganizationProperty)));
        const FaxField emailAddress = email ? field(&email->value) : nullptr;
        const FaxField phoneNumber = primaryPhone ? field(&primaryPhone->value) : nullptr;
        const FaxField mailbox = field(person->stringValue("com.tarvo.mailbox"));
        const FaxField uid = std::make_shared<const std::string>(person->uniqueId());
        std::vector<std::vector<FaxRecipientRef>*> groupLists;
        if (const auto found = groupsOf.find(person->uniqueId()); found != groupsOf.end())
            for (const auto& name : found->second)
                // "All" stands apart from a group of the same name.
                if (name != all) groupLists.push_back(&out[name]);
        for (const auto& number : phones->entries) {
            FaxRecipientRef c = MakeFaxRecipient(first, last, std::make_shared<const std::string>(
                                                                  NormalizeFaxNumber(number.value, dialingFrom)));
            c->setFaxNumberLabel(labelText(number.label));
            c->setOrganization(organization);
            c->setEmailAddress(emailAddress);
            c->setPhoneNumber(phoneNumber);
            c->setMailbox(mailbox);
            c->setUID(uid);
            for (auto* list : groupLists) list->push_back(c);
            everyone.push_back(std::move(c));
        }
    }
    return out;
}

bool CandidateMatchesSearch(const FaxRecipient& c, const std::string& search) {
    if (search.empty()) return true;
    const std::u16string needle = folded(search);
    for (const FaxField& f : {c.lastName(), c.firstName(), c.faxNumber(), c.faxNumberLabel()})
        if (f && folded(*f).compare(0, needle.size(), needle) == 0) return true;
    return false;
}

std::int32_t RunModalFaxABPicker(const Bundle* bundle, FaxRecipientList& list) {
    auto book = ab::ABGetSharedAddressBook();
    _PickerContext ctx;
    if (OSStatus st = OpenFaxWindow(bundle, "Picker", ctx.window); st != noErr) return st;
    ctx.bundle = bundle;
    ctx.list = &list;
    ctx.allName = FaxText(bundle, "All");
    if (book) ctx.candidates = InitializeFaxABPicker(bundle, *book);
    else ctx.candidates[ctx.allName];
    // Every group's candidates in the person list's first order (by name), so that a
    // filled list is mostly in order already; "All" first, so the keys follow its order.
    std::vector<std::pair<const FaxRecipient*, std::uint32_t>> distinct;  // candidate, index into keys
    {
        std::unordered_map<const FaxRecipient*, std::uint32_t> index;
        std::vector<std::string> names{ctx.allName};
        for (const auto& [name, members] : ctx.candidates)
            if (name != ctx.allName) names.push_back(name);
        for (const auto& name : names) {
            auto& members = ctx.candidates[name];
            SortByName(members);
            auto& aligned = ctx.groupKeys[name];
            aligned.reserve(members.size());
            for (const auto& c : members) {
                auto [it, added] = index.try_emplace(c.get(), std::uint32_t(ctx.keys.size()));
                aligned.push_back(it->second);
                if (!added) continue;
                distinct.emplace_back(c.get(), it->second);
                ctx.keys.emplace_back().candidate = c.get();
            }
        }
    }
    // Places in each order; candidates that compare equal share one, so the list keeps
    // their order among themselves.
    std::vector<KeyedIndex> byKey;
    byKey.reserve(distinct.size());
    for (std::size_t order = 0; order < 2; ++order) {
        const FourCC property = order == 0 ? kColName : kColFax;
        byKey.clear();
        for (const auto& [c, k] : distinct) byKey.emplace_back(SortKey(*c, property), k);
        if (!std::is_sorted(byKey.begin(), byKey.end(), KeyBefore)) std::sort(byKey.begin(), byKey.end(), KeyBefore);
        std::uint32_t place = 0;
        for (std::size_t i = 0; i < byKey.size(); ++i) {
            if (i > 0 && KeyBefore(byKey[i - 1], byKey[i])) ++place;
            ctx.keys[byKey[i].second].places[order] = place;
        }
    }
    ctx.window->setTitle(FaxText(bundle, "Add From Address Book Title"));
    if (auto* c = ctx.window->findControl(ui::ControlID{FourCC("TPDE"), kAdd})) c->setTitle(FaxText(bundle, "Add Command"));
    if (auto* c = ctx.window->findControl(ui::ControlID{FourCC("TPDE"), kCancel}))
        c->setTitle(FaxText(bundle, "Cancel Command"));

    // "All" first, then the groups by name.
    ctx.groupNames.push_back(ctx.allName);
    for (const auto& [name, members] : ctx.candidates)
        if (name != ctx.allName) ctx.groupNames.push_back(name);
    ui::DataBrowser* groups = ctx.groups();
    ui::DataBrowser* persons = ctx.persons();
    if (groups) {
        groups->setMultipleSelection(true);
        groups->setCellText([&ctx](ui::DataBrowserItemID row, FourCC) {
            return row >= 1 && row <= ctx.groupNames.size() ? ctx.groupNames[row - 1] : std::string();
        });
        std::vector<ui::DataBrowserItemID> rows;
        for (std::size_t i = 0; i < ctx.groupNames.size(); ++i) rows.push_back(ui::DataBrowserItemID(i + 1));
        groups->addItems(rows);
        groups->setSelection({1});
    }
    if (persons) {
        persons->setMultipleSelection(true);
        persons->setCellText([&ctx, bundle](ui::DataBrowserItemID row, FourCC property) -> std::string {
            if (row < 1 || row > ctx.shown.size()) return {};
            const FaxRecipient* c = ctx.shown[row - 1];
            if (property == kColName) return DisplayNameFromRecipient(c);
            const FormatArg args[] = {FormatArg(c->faxNumber() ? *c->faxNumber() : std::string()),
                                      FormatArg(c->faxNumberLabel() ? *c->faxNumberLabel() : std::string())};
            return FormatWithArguments("%@ (%@)", args);
        });
        persons->setSortOrder([&ctx](ui::DataBrowserItemID a, ui::DataBrowserItemID b, FourCC property) {
            if (a < 1 || b < 1 || a > ctx.shownPlaces.size() || b > ctx.shownPlaces.size()) return false;
            const std::size_t order = property == kColFax ? 1 : 0;
            return ctx.shownPlaces[a - 1][order] < ctx.shownPlaces[b - 1][order];
        });
        persons->setSortProperty(kColName);
    }
    UpdatePersonBrowser(ctx);

    auto groupHandler = groups ? groups->installHandler({ui::kEventDataBrowserSelectionSetChanged}, [&ctx](ui::Event&) {
        UpdatePersonBrowser(ctx);
        return noErr;
    })
                               : ui::EventHandlerRef();
    auto personHandler = persons ? persons->installHandler({ui::kEventDataBrowserItemDoubleClicked}, [&ctx](ui::Event& e) {
        if (e.item >= 1 && e.item <= ctx.shown.size() && ctx.shown[e.item - 1]->uid())
            ui::Application::shared().openURL(ab::personURL(*ctx.shown[e.item - 1]->uid()));
        return noErr;
    })
                                 : ui::EventHandlerRef();
    // The field's help tag is also its name for screen readers: it has no label.
    if (ctx.search()) ctx.search()->setHelpTag(FaxText(bundle, "Search Address Book Help"));
    auto searchHandler = ctx.search() ? ctx.search()->installHandler({ui::kEventTextDidChange}, [&ctx](ui::Event&) {
        UpdatePersonBrowser(ctx);
        return eventNotHandledErr;
    })
                                      : ui::EventHandlerRef();
    return RunModalDialogWindow(
        *ctx.window,
        [&ctx](FourCC command) {
            if (command != FourCC("ok  ")) return DialogStep::NotHandled;
            return AddSelectedRecordsToRecipientList(ctx) ? DialogStep::CloseOK : DialogStep::Handled;
        },
        [&] {
            groupHandler.remove();
            personHandler.remove();
            searchHandler.remove();
        });
}

}  // namespace ard
