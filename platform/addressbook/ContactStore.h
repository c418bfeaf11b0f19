// The user's contacts: persons with phone numbers and e-mail addresses, and groups of
// persons, kept in an SQLite database in the user's data folder.
//
// Words: a "multi-value" is a property that holds several labelled values (a person's
// phone numbers, e-mail addresses); each value has a stable identifier that survives
// reordering, and one of them may be marked primary. A "custom property" is a string
// property registered by a client (the fax recipients' "com.tarvo.mailbox").
//
// Changes pend in memory until save(); each save is one transaction, so a crash or a
// killed process leaves the book as it was before that save. Reads see pending changes.
// Values are stored as given (no normalisation), and absent is distinct from empty.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ard::addressbook {

// Labels of multi-value items, stored as these tokens; labelText() gives the English text.
inline constexpr const char* kLabelWorkFax = "work-fax";
inline constexpr const char* kLabelHomeFax = "home-fax";
inline constexpr const char* kLabelWork = "work";
inline constexpr const char* kLabelHome = "home";
inline constexpr const char* kLabelMobile = "mobile";
inline constexpr const char* kLabelMain = "main";
inline constexpr const char* kLabelPager = "pager";
inline constexpr const char* kLabelOther = "other";

// The label's text for people ("work fax", ...); an unknown label is shown as it is.
std::string labelText(std::string_view label);
// The same in the person's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), as the
// system's address book shows it: German where the person reads German, else English.
std::string localizedLabelText(std::string_view label);

struct MultiValueItem {
    std::string identifier;  // stable within the person
    std::string label;
    std::string value;
    bool operator==(const MultiValueItem&) const = default;
};

struct MultiValue {
    std::vector<MultiValueItem> items;
    std::string primaryIdentifier;  // empty: none marked

    // Appends (value, label) with a new identifier and returns that identifier.
    std::string add(std::string value, std::string label);
    // Index of the item with this identifier, or -1.
    int indexForIdentifier(std::string_view identifier) const;
    bool operator==(const MultiValue&) const = default;
};

struct Person {
    std::string uid;  // empty until added to a book
    std::optional<std::string> firstName, lastName, organization;
    bool company = false;
    MultiValue phones, emails;
    std::map<std::string, std::string> properties;  // custom properties by name
    std::vector<std::string> extraLines;             // vCard lines the book does not model, verbatim

    // "first last" without absent or empty parts; the organization for a company or a
    // person without names.
    std::string displayName() const;
    bool operator==(const Person&) const = default;
};

struct Group {
    std::string uid;  // empty until added to a book
    std::string name;
    std::vector<std::string> members;  // person uids, in the order added
    bool operator==(const Group&) const = default;
};

// The database file's place: $ARD_USER_DATA_DIR, else $XDG_DATA_HOME (absolute), else
// $HOME/.local/share, then "ardenta/AddressBook.sqlite"; nullopt when none is known.
std::optional<std::string> defaultBookPath();

// A new unique identifier for a person or group (a random UUID in upper case).
std::string newUniqueId();

// Percent-encoded uid after "addressbook://", the address that shows a person.
std::string personURL(std::string_view uid);

class ContactStore {
public:
    // Opens (creating when missing) the book at path. The folder is created with mode 0700,
    // the database with 0600; symbolic links are refused. A file that is not a readable
    // book is kept aside as PATH.YYYYmmdd-HHMMSS.corrupt (one standard-error line) and a new
    // book started; a book of a newer schema is opened read-only. nullptr with error set
    // when nothing can be opened.
    static std::unique_ptr<ContactStore> open(const std::string& path, std::string* error = nullptr);
    // The book at defaultBookPath(), opened on first use and kept for the process;
    // nullptr when there is none.
    static ContactStore* shared();
    // Forgets the shared book (tests point ARD_USER_DATA_DIR elsewhere between cases).
    static void resetShared();

    ~ContactStore();
    ContactStore(const ContactStore&) = delete;
    ContactStore& operator=(const ContactStore&) = delete;

    const std::string& path() const { return path_; }
    bool readOnly() const { return readOnly_; }

    // Reading.
    std::optional<Person> person(std::string_view uid) const;
    bool hasPerson(std::string_view uid) const;  // person(uid) without reading the person
    std::vector<Person> persons() const;           // every person, in the order added
    // Those with at least one phone number; their verbatim vCard lines, which only an
    // export writes back, are not read.
    std::vector<Person> personsWithPhone() const;
    std::vector<Group> groups() const;             // in the order added
    std::optional<Group> group(std::string_view uid) const;
    std::vector<Group> parentGroups(std::string_view personUid) const;
    // The names of every person's groups, in the order the groups were added, by the
    // person's uid (the picker's "by group" lists, in one reading).
    std::map<std::string, std::vector<std::string>> groupNamesByPerson() const;
    std::optional<std::string> meUid() const;
    // The type of a registered custom property ("string"), nullopt when unknown.
    std::optional<std::string> propertyType(std::string_view name) const;
    // Between these, every reading shares one snapshot of the book, instead of each taking
    // and dropping the book's lock (thousands of lookups in an import). save() ends it.
    void beginReading();
    void endReading();

    // Changes, pending until save(). Each returns false (and changes nothing) on a
    // read-only book or a refused value.
    bool addProperty(const std::string& name, const std::string& type);
    // Gives the person a new uid when it has none; false when its uid is taken.
    bool addPerson(Person& person);
    bool updatePerson(const Person& person);  // false when no such person
    // The same, taking the person's values instead of copying them (an import's thousands);
    // on false the person is left as it was.
    bool addPerson(Person&& person);
    bool updatePerson(Person&& person);
    bool removePerson(std::string_view uid);
    bool addGroup(Group& group);
    bool updateGroup(const Group& group);
    bool setMe(std::string_view uid);  // false when no such person
    bool hasUnsavedChanges() const;
    void discardChanges();
    // Writes every pending change in one transaction; on failure nothing is written, the
    // changes stay pending and error says why.
    bool save(std::string* error = nullptr);
    // An import's way of saving thousands: from beginWriting on, persons and custom
    // properties added, updated or removed are written at once inside one transaction
    // (nothing of them is kept pending), and readings see them; endWriting(true) writes
    // what else pends and commits, endWriting(false) or any failure rolls it all back and
    // forgets the changes. beginWriting takes what pended before into the transaction; it
    // is false on a read-only book or one that stays busy.
    bool beginWriting(std::string* error = nullptr);
    bool endWriting(bool commit, std::string* error = nullptr);

private:
    ContactStore() = default;
    bool openDatabase(std::string* error);
    std::vector<Person> loadPersons(const char* where, std::string_view uid, bool withLines = true) const;
    std::vector<Person> mergedPersons(bool withLines) const;
    std::vector<Group> loadGroups(std::string_view uid) const;
    bool writable(std::string* error) const;  // a book open for writing, else why not
    bool writePending(std::string* error);
    bool admitNewPerson(Person& person);
    struct PersonWriter;
    bool writeNow(const Person& person, bool fresh);
    void keepPending(Person&& person);

    std::string path_;
    sqlite3* db_ = nullptr;
    mutable sqlite3_stmt* hasPersonQuery_ = nullptr;
    bool readOnly_ = false;
    bool reading_ = false;
    std::unique_ptr<PersonWriter> writer_;  // while writing
    std::string writeError_;                // the first failure while writing

    // Looked up once per card of an import and once per person of a save: hashed.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Person, TextHash, std::equal_to<>> pendingPersons_;
    std::vector<std::string> pendingPersonOrder_;
    std::set<std::string, std::less<>> removedPersons_;
    std::map<std::string, Group, std::less<>> pendingGroups_;
    std::vector<std::string> pendingGroupOrder_;
    std::map<std::string, std::string, std::less<>> pendingProperties_;
    std::optional<std::string> pendingMe_;
};

}  // namespace ard::addressbook
