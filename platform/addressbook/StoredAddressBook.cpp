/*
 * Adapts a ContactStore to the AddressBook interface, so callers work with ABRecord objects while
 * the store keeps plain Person and Group values. Adding a record copies its values into a Person
 * or Group, and the store assigns the uid that is written back into the record. Lookups go the
 * other way and build records from what the store returns, with labels translated in both
 * directions. The adapter keeps no data of its own beyond a reference to the store, so additions
 * stay pending there until save(). Loading the library registers OpenUserAddressBook as the maker
 * of the shared book.
 */
#include "platform/addressbook/StoredAddressBook.h"

#include <algorithm>
#include <iterator>

namespace ard::addressbook {

namespace {

// The contract's labels and the store's, one row each.
constexpr std::pair<const char*, const char*> kLabels[] = {
    {kABPhoneWorkFAXLabel, kLabelWorkFax},
    {kABPhoneWorkLabel, kLabelWork},
};

// Compares by content, and a label outside the table passes through unchanged:
// kABPhoneWorkFAXLabel becomes "work-fax", while "mobile" stays "mobile".
std::string toStoreLabel(const std::string& label) {
    for (const auto& [contract, store] : kLabels)
        if (label == contract) return store;
    return label;
}

std::string toContractLabel(const std::string& label) {
    for (const auto& [contract, store] : kLabels)
        if (label == store) return contract;
    return label;
}

// Identifiers are copied instead of being made anew with MultiValue::add(), because
// primaryIdentifier refers to one of them and would otherwise match no item.
MultiValue toStore(const ABMultiValue& mv) {
    MultiValue out;
    for (const auto& e : mv.entries) out.items.push_back({e.identifier, toStoreLabel(e.label), e.value});
    out.primaryIdentifier = mv.primaryIdentifier;
    return out;
}

ABMultiValue toContract(MultiValue mv) {
    ABMultiValue out;
    out.entries.reserve(mv.items.size());
    // The contract's entry takes value, label, identifier, the reverse of MultiValueItem's order.
    // All three are strings, so the compiler would not notice a swap.
    for (auto& item : mv.items)
        out.entries.push_back({std::move(item.value), toContractLabel(item.label), std::move(item.identifier)});
    out.primaryIdentifier = std::move(mv.primaryIdentifier);
    return out;
}

// True for the properties that have a field of their own in Person. personOf() uses it to keep
// them out of the custom properties, and addPropertiesAndTypes() to refuse registering them again.
bool standardPersonProperty(std::string_view p) {
    return p == kABFirstNameProperty || p == kABLastNameProperty || p == kABOrganizationProperty ||
           p == kABPhoneProperty || p == kABEmailProperty || p == kABShowAsCompanyProperty;
}

Person personOf(const ABRecord& r) {
    Person p;
    p.uid = r.uniqueId();
    // A property without a string value gives nullopt, not "", which keeps absent distinct from
    // empty as the store requires.
    auto text = [&](const char* property) -> std::optional<std::string> {
        if (const std::string* s = r.stringValue(property)) return *s;
        return std::nullopt;
    };
    p.firstName = text(kABFirstNameProperty);
    p.lastName = text(kABLastNameProperty);
    p.organization = text(kABOrganizationProperty);
    // Only the exact string "1" marks a company; an absent property or "0" gives false.
    p.company = text(kABShowAsCompanyProperty) == std::optional<std::string>("1");
    if (const ABMultiValue* mv = r.multiValue(kABPhoneProperty)) p.phones = toStore(*mv);
    if (const ABMultiValue* mv = r.multiValue(kABEmailProperty)) p.emails = toStore(*mv);
    for (const auto& [property, value] : r.values())
        if (!standardPersonProperty(property))
            if (const auto* s = std::get_if<std::string>(&value)) p.properties[property] = *s;
    return p;
}

// The person's values move into the record (a picker makes thousands).
ABRecordRef recordOf(Person p) {
    auto r = ABPersonCreate();
    r->setUniqueId(std::move(p.uid));
    if (p.firstName) r->setValue(kABFirstNameProperty, std::move(*p.firstName));
    if (p.lastName) r->setValue(kABLastNameProperty, std::move(*p.lastName));
    if (p.organization) r->setValue(kABOrganizationProperty, std::move(*p.organization));
    // Written only when true, in the "1" form that personOf() reads back; a missing property
    // already means false.
    if (p.company) r->setValue(kABShowAsCompanyProperty, std::string("1"));
    if (!p.phones.items.empty()) r->setValue(kABPhoneProperty, toContract(std::move(p.phones)));
    if (!p.emails.items.empty()) r->setValue(kABEmailProperty, toContract(std::move(p.emails)));
    for (auto& [name, value] : p.properties) r->setValue(name, std::move(value));
    return r;
}

// The record carries only the uid and name. Membership stays in the store, where members() looks
// it up by the uid.
ABRecordRef recordOf(const Group& g) {
    auto r = ABGroupCreate();
    r->setUniqueId(g.uid);
    r->setValue(kABGroupNameProperty, g.name);
    return r;
}

class StoredAddressBook final : public AddressBook {
public:
    explicit StoredAddressBook(ContactStore& store) : store_(store) {}

    bool addRecord(const ABRecordRef& record) override {
        // A uid means the record already belongs to a book. It is set only after the store has
        // accepted the record, so a refused one still has none and can be added later.
        if (!record || !record->uniqueId().empty()) return false;
        if (record->kind() == ABRecordKind::Person) {
            Person p = personOf(*record);
            // Custom properties must be registered first, as the contract says.
            for (const auto& [name, value] : p.properties)
                if (!store_.propertyType(name)) return false;
            // Passing p as an lvalue selects the Person& overload, which leaves the new uid in p
            // for the next line; std::move would select the one that takes the person's values.
            if (!store_.addPerson(p)) return false;
            record->setUniqueId(p.uid);
            return true;
        }
        const std::string* name = record->stringValue(kABGroupNameProperty);
        Group g{"", name ? *name : std::string(), {}};
        if (!store_.addGroup(g)) return false;
        record->setUniqueId(g.uid);
        return true;
    }

    bool save() override { return store_.save(); }

    ABRecordRef recordForUniqueId(std::string_view uid) override {
        if (uid.empty()) return nullptr;
        if (auto p = store_.person(uid)) return recordOf(std::move(*p));
        if (auto g = store_.group(uid)) return recordOf(*g);
        return nullptr;
    }

    std::optional<ABPropertyType> typeOfProperty(ABRecordKind kind, std::string_view property) override {
        if (kind == ABRecordKind::Group) {
            if (property == kABGroupNameProperty) return ABPropertyType::String;
            return std::nullopt;
        }
        // Must come before the standardPersonProperty() test, which also accepts phone and e-mail
        // and would report them as String.
        if (property == kABPhoneProperty || property == kABEmailProperty) return ABPropertyType::MultiString;
        if (standardPersonProperty(property)) return ABPropertyType::String;
        auto type = store_.propertyType(property);
        if (!type) return std::nullopt;
        return *type == "multistring" ? ABPropertyType::MultiString : ABPropertyType::String;
    }

    bool addPropertiesAndTypes(ABRecordKind kind, const std::map<std::string, ABPropertyType>& properties) override {
        if (kind != ABRecordKind::Person) return false;
        for (const auto& [name, type] : properties) {
            // Only string properties are kept for persons; the standard ones are known already.
            if (type != ABPropertyType::String || standardPersonProperty(name)) return false;
            if (!store_.addProperty(name, "string")) return false;
        }
        return true;
    }

    bool addMember(const ABRecordRef& group, const ABRecordRef& person) override {
        if (!group || !person || group->kind() != ABRecordKind::Group || person->kind() != ABRecordKind::Person)
            return false;
        // The records serve only to supply uids. The group is read from the store, changed as a
        // copy and written back with updateGroup(), so both must already be in the book.
        auto g = store_.group(group->uniqueId());
        if (!g || !store_.person(person->uniqueId())) return false;
        // Adding a person who is already a member leaves the list as it is, without a second
        // entry.
        if (std::find(g->members.begin(), g->members.end(), person->uniqueId()) == g->members.end())
            g->members.push_back(person->uniqueId());
        return store_.updateGroup(*g);
    }

    std::vector<ABRecordRef> members(const ABRecordRef& group) override {
        std::vector<ABRecordRef> out;
        if (!group) return out;
        if (auto g = store_.group(group->uniqueId()))
            for (const auto& uid : g->members)
                if (auto p = store_.person(uid)) out.push_back(recordOf(std::move(*p)));
        return out;
    }

    std::vector<ABRecordRef> personsWithPhone() override {
        std::vector<Person> persons = store_.personsWithPhone();
        std::vector<ABRecordRef> out;
        out.reserve(persons.size());
        for (auto& p : persons) out.push_back(recordOf(std::move(p)));
        return out;
    }

    std::vector<ABRecordRef> parentGroups(const ABRecordRef& person) override {
        std::vector<ABRecordRef> out;
        if (person)
            for (const auto& g : store_.parentGroups(person->uniqueId())) out.push_back(recordOf(g));
        return out;
    }

    std::map<std::string, std::vector<std::string>> groupNamesByPerson() override {
        return store_.groupNamesByPerson();
    }

    ABRecordRef me() override {
        auto uid = store_.meUid();
        return uid ? recordForUniqueId(*uid) : nullptr;
    }

    // localizedLabelText() works on the store's tokens, so the contract's label is translated
    // first; a label that is already a token passes through unchanged.
    std::string localizedLabel(std::string_view label) override { return localizedLabelText(toStoreLabel(std::string(label))); }

private:
    // Not owned: the store must outlive every adapter made for it.
    ContactStore& store_;
};

// Registers the user's book as the shared book's maker while this library is loaded.
struct Registration {
    // Runs while the library's static objects are initialised. It only hands over the function's
    // address; no book is opened until that function is called.
    Registration() { ABSetSharedAddressBookMaker(&OpenUserAddressBook); }
    // Without this, the maker would still point into this library's code after unloading.
    ~Registration() { ABSetSharedAddressBookMaker(nullptr); }
} registration;

}  // namespace

std::shared_ptr<AddressBook> MakeStoredAddressBook(ContactStore& store) {
    return std::make_shared<StoredAddressBook>(store);
}

// Each call wraps the same process-wide store in a new adapter, so changes pending through one are
// visible through another and written by either one's save().
std::shared_ptr<AddressBook> OpenUserAddressBook() {
    ContactStore* store = ContactStore::shared();
    return store ? MakeStoredAddressBook(*store) : nullptr;
}

}  // namespace ard::addressbook
