// The user's address book, as the fax recipient records and the LAN fax dialogs use it:
// persons and groups with single and labelled multi-valued properties, custom property
// registration, adding and saving, unique identifiers and group members.
//
// This header is the contract; a store implements AddressBook and installs it with
// ABSetSharedAddressBook. Without an installed book ABGetSharedAddressBook answers none,
// and every caller then reports failure.
//
// Identifiers: a record gets its unique identifier when it is added; it stays valid across
// calls (and sessions, for a store that keeps them) and is what recipient records store.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ard::addressbook {

// Properties of persons.
inline constexpr const char* kABFirstNameProperty = "First";
inline constexpr const char* kABLastNameProperty = "Last";
inline constexpr const char* kABOrganizationProperty = "Organization";
inline constexpr const char* kABPhoneProperty = "Phone";  // multi-value
inline constexpr const char* kABEmailProperty = "Email";  // multi-value
// "1" when the person is shown as a company (by its organization).
inline constexpr const char* kABShowAsCompanyProperty = "ShowAsCompany";
// Properties of groups.
inline constexpr const char* kABGroupNameProperty = "GroupName";
// The standard labels of multi-value entries.
inline constexpr const char* kABPhoneWorkFAXLabel = "WorkFax";
inline constexpr const char* kABPhoneWorkLabel = "Work";
inline constexpr const char* kABEmailWorkLabel = "Work";

enum class ABRecordKind { Person, Group };
enum class ABPropertyType { String, MultiString };

// A labelled list of values; each entry gets an identifier unique within the list.
struct ABMultiValue {
    struct Entry {
        std::string value;
        std::string label;
        std::string identifier;
    };
    std::vector<Entry> entries;
    std::string primaryIdentifier;  // the entry marked primary; empty when none is

    // The primary entry, else the first, else nullptr.
    const Entry* primary() const;

    // Appends (value, label); returns the entry's identifier.
    std::string add(std::string value, std::string label);
    std::size_t count() const { return entries.size(); }
    // The entry at index, or nullptr outside the list.
    const Entry* at(std::size_t index) const { return index < entries.size() ? &entries[index] : nullptr; }
};

using ABPropertyValue = std::variant<std::string, ABMultiValue>;

// A person or a group: a bag of properties and, once added to a book, its identifier.
class ABRecord {
public:
    explicit ABRecord(ABRecordKind kind) : kind_(kind) {}
    ABRecordKind kind() const { return kind_; }
    // Empty until the record is added to a book.
    const std::string& uniqueId() const { return uniqueId_; }
    void setUniqueId(std::string id) { uniqueId_ = std::move(id); }

    void setValue(const std::string& property, ABPropertyValue value) { values_[property] = std::move(value); }
    void removeValue(const std::string& property) { values_.erase(property); }
    // nullptr when the property is absent or holds the other kind of value.
    const std::string* stringValue(std::string_view property) const;
    const ABMultiValue* multiValue(std::string_view property) const;
    const std::map<std::string, ABPropertyValue, std::less<>>& values() const { return values_; }

private:
    ABRecordKind kind_;
    std::string uniqueId_;
    std::map<std::string, ABPropertyValue, std::less<>> values_;
};
using ABRecordRef = std::shared_ptr<ABRecord>;

ABRecordRef ABPersonCreate();
ABRecordRef ABGroupCreate();

class AddressBook {
public:
    virtual ~AddressBook() = default;

    // Adds a new record and gives it its unique identifier; false (nothing changed) when
    // the record cannot be added. Changes are kept only after save.
    virtual bool addRecord(const ABRecordRef& record) = 0;
    // Writes every change since the last save; false when that fails.
    virtual bool save() = 0;
    // The record with that identifier, or none.
    virtual ABRecordRef recordForUniqueId(std::string_view uniqueId) = 0;
    // The type of a property of persons or groups, or none when the book does not know it.
    virtual std::optional<ABPropertyType> typeOfProperty(ABRecordKind kind, std::string_view property) = 0;
    // Registers custom properties; false when one cannot be registered.
    virtual bool addPropertiesAndTypes(ABRecordKind kind, const std::map<std::string, ABPropertyType>& properties) = 0;
    // Makes person a member of group (both added records); false when that fails.
    virtual bool addMember(const ABRecordRef& group, const ABRecordRef& person) = 0;
    // The persons of a group in the order they were added.
    virtual std::vector<ABRecordRef> members(const ABRecordRef& group) = 0;

    // Searches of the book; a book that cannot answer them finds nothing.
    // Every person with at least one phone number, in the book's order.
    virtual std::vector<ABRecordRef> personsWithPhone() { return {}; }
    // The groups person belongs to.
    virtual std::vector<ABRecordRef> parentGroups(const ABRecordRef& person) { return {}; }
    // The names of the groups of every person with a phone number, by the person's unique
    // identifier, in one pass (asking parentGroups person by person reads every group once
    // per person). By default through personsWithPhone and parentGroups.
    virtual std::map<std::string, std::vector<std::string>> groupNamesByPerson();
    // The user's own card, or none.
    virtual ABRecordRef me() { return nullptr; }
    // A multi-value label as the user reads it ("work fax").
    virtual std::string localizedLabel(std::string_view label) { return std::string(label); }
};

// The current user's book, or none. Without an installed book, the maker (when one is
// registered) is asked once for it.
std::shared_ptr<AddressBook> ABGetSharedAddressBook();
// Installs the book callers get (none removes it, and the maker is asked again).
void ABSetSharedAddressBook(std::shared_ptr<AddressBook> book);
// Registers what makes the shared book on first use (the store library does, when it is
// loaded); nullptr unregisters it.
using ABSharedBookMaker = std::shared_ptr<AddressBook> (*)();
void ABSetSharedAddressBookMaker(ABSharedBookMaker maker);

}  // namespace ard::addressbook
