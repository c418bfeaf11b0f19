/*
 * Keeps persons, groups, custom property types and the user's own card in an SQLite file. Changes
 * normally pend in memory until save writes them in one transaction, and reads lay those pending
 * changes over the stored rows. Between beginWriting and endWriting a PersonWriter exists, and
 * person and property changes go straight into an open transaction, while groups and the own card
 * still pend until endWriting. The first failed write in that mode is remembered in writeError_,
 * stops further ones and makes endWriting roll back. Opening creates the private folder and file,
 * makes the schema once and sets a damaged file aside.
 */
#include "platform/addressbook/ContactStore.h"

#include "platform/core/Bundle.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include "platform/core/CDeleter.h"

namespace ard::addressbook {

namespace {

// Compared with the file's user_version, which SQLite starts at 0: 0 means the schema is still to
// be made, 1 is this layout, and 2 or more is opened read-only.
constexpr int kSchemaVersion = 1;
// How long a statement that meets another connection's lock keeps retrying before it fails with
// SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 5000;

// The schema. Text columns that may be absent are NULL for absent, '' for empty.
constexpr const char* kSchema = R"sql(
CREATE TABLE person(
  id INTEGER PRIMARY KEY,
  uid TEXT UNIQUE NOT NULL,
  first TEXT, last TEXT, organization TEXT,
  company INTEGER NOT NULL DEFAULT 0);
CREATE TABLE multivalue(
  person INTEGER NOT NULL REFERENCES person(id) ON DELETE CASCADE,
  property TEXT NOT NULL CHECK(property IN ('phone', 'email')),
  position INTEGER NOT NULL,
  identifier TEXT NOT NULL,
  label TEXT NOT NULL,
  value TEXT NOT NULL,
  is_primary INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(person, property, position));
CREATE TABLE property_type(name TEXT PRIMARY KEY, type TEXT NOT NULL);
CREATE TABLE person_property(
  person INTEGER NOT NULL REFERENCES person(id) ON DELETE CASCADE,
  name TEXT NOT NULL REFERENCES property_type(name),
  value TEXT NOT NULL,
  PRIMARY KEY(person, name));
CREATE TABLE vcard_line(
  person INTEGER NOT NULL REFERENCES person(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  line TEXT NOT NULL,
  PRIMARY KEY(person, position));
CREATE TABLE ab_group(id INTEGER PRIMARY KEY, uid TEXT UNIQUE NOT NULL, name TEXT NOT NULL);
CREATE TABLE group_member(
  grp INTEGER NOT NULL REFERENCES ab_group(id) ON DELETE CASCADE,
  person INTEGER NOT NULL REFERENCES person(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  PRIMARY KEY(grp, person));
CREATE INDEX group_member_by_person ON group_member(person);
CREATE TABLE me(only INTEGER PRIMARY KEY CHECK(only = 1), uid TEXT NOT NULL);
)sql";

// One prepared statement with bound parameters; values never become SQL text.
class Statement {
public:
    // A failed prepare leaves stmt_ empty. The binds then do nothing and step answers
    // SQLITE_ERROR, so callers need to test only step or run, not each call before it.
    Statement(sqlite3* db, const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) stmt_.reset(s);
    }
    explicit operator bool() const { return stmt_ != nullptr; }
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary may be passed. A view whose data
    // pointer is null binds NULL, not ''.
    Statement& bind(int i, std::string_view text) {
        if (stmt_) sqlite3_bind_text(stmt_.get(), i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Binds text that stays unchanged until the statement is reset (no copy).
    Statement& bindKept(int i, std::string_view text) {
        if (stmt_) sqlite3_bind_text(stmt_.get(), i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    // Keeps an absent value (NULL) apart from an empty one (''); text makes the same distinction
    // when the column is read back.
    Statement& bindKeptOrNull(int i, const std::optional<std::string>& text) {
        if (!stmt_) return *this;
        if (text) return bindKept(i, *text);
        sqlite3_bind_null(stmt_.get(), i);
        return *this;
    }
    Statement& bindOrNull(int i, const std::optional<std::string>& text) {
        if (!stmt_) return *this;
        if (text) return bind(i, std::string_view(*text));
        sqlite3_bind_null(stmt_.get(), i);
        return *this;
    }
    Statement& bind(int i, sqlite3_int64 n) {
        if (stmt_) sqlite3_bind_int64(stmt_.get(), i, n);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return stmt_ ? sqlite3_step(stmt_.get()) : SQLITE_ERROR; }
    // For statements that give no rows. One with a RETURNING clause answers SQLITE_ROW first and
    // would count as failed here, so those are stepped by hand.
    bool run() { return step() == SQLITE_DONE; }
    // Needed before a statement that has been stepped is bound again, since SQLite refuses new
    // bindings until the reset. Clearing the bindings also drops the pointers bindKept left, which
    // may outlive their text.
    void reset() {
        if (!stmt_) return;
        sqlite3_reset(stmt_.get());
        sqlite3_clear_bindings(stmt_.get());
    }
    // The column readers need a row: call them only after step has answered SQLITE_ROW, as they do
    // not test stmt_.
    sqlite3_int64 integer(int col) const { return sqlite3_column_int64(stmt_.get(), col); }
    std::optional<std::string> text(int col) const {
        if (sqlite3_column_type(stmt_.get(), col) == SQLITE_NULL) return std::nullopt;
        // The text is fetched before its byte count, because sqlite3_column_text may convert the
        // value and the count must be that of the converted form.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), col));
        return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), col)));
    }
    std::string textOrEmpty(int col) const { return std::string(view(col)); }
    // The column's text until the next step (empty for NULL).
    std::string_view view(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), col));
        return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), col))) : std::string_view();
    }

private:
    CHandle<sqlite3_stmt, sqlite3_finalize> stmt_;
};

// Runs one or more statements separated by semicolons and stops at the first that fails. The
// message belongs to SQLite and is copied before it is freed; error may be null.
bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}


// "/a/b" gives "/a", "/b" gives "/" and "b" gives ".". The last two results map to themselves,
// which is why makeFolder must stop at them.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the folder and its missing parents (mode 0700); refuses a link in its place.
bool makeFolder(const std::string& folder, std::string* error) {
    // lstat looks at the link itself, where stat would report the folder behind it and the refusal
    // below could not work.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        if (error) *error = folder + ": " + (S_ISLNK(st.st_mode) ? "is a symbolic link, refused" : "is not a folder");
        return false;
    }
    // Goes up until a folder exists, then creates downwards. With only /a present, "/a/b/c" asks
    // for "/a/b", which asks for "/a" and finds it; then b and c are made in that order.
    if (folder != "/" && folder != "." && !makeFolder(folderOf(folder), error)) return false;
    // EEXIST counts as success, because another process may have created the folder since the
    // lstat above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = folder + ": cannot create the folder: " + std::strerror(errno);
        return false;
    }
    return true;
}

// Local time as YYYYMMDD-HHMMSS: 15 characters and the terminator, well within the buffer.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames the unreadable book (and its journal files) out of the way.
std::string keepAside(const std::string& path) {
    std::string base = path + "." + timestamp();
    std::string kept = base + ".corrupt";
    // A name already in use gets a counter, so an earlier kept file is not overwritten by the
    // rename: first base.corrupt, then base-1.corrupt, base-2.corrupt and so on.
    for (int n = 1; ::access(kept.c_str(), F_OK) == 0; ++n) kept = base + "-" + std::to_string(n) + ".corrupt";
    ::rename(path.c_str(), kept.c_str());
    // The journal files are deleted. SQLite finds them by the book's name, so left here they would
    // be taken for those of the new book created at the same path.
    for (const char* suffix : {"-wal", "-shm"}) ::unlink((path + suffix).c_str());
    return kept;
}

}  // namespace

// The statements that write a person's rows, prepared once for a save or an import.
struct ContactStore::PersonWriter {
    // The upsert updates a stored row in place, so the person keeps its id and the group
    // memberships that refer to it; replacing the row would delete them by cascade. RETURNING
    // gives the id in both cases, which sqlite3_last_insert_rowid would not do for an update.
    explicit PersonWriter(sqlite3* db)
        : db(db),
          upsert(db,
                 "INSERT INTO person(uid, first, last, organization, company) VALUES (?1, ?2, ?3, ?4, ?5) "
                 "ON CONFLICT(uid) DO UPDATE SET first = excluded.first, last = excluded.last, "
                 "organization = excluded.organization, company = excluded.company RETURNING id"),
          insert(db,
                 "INSERT INTO person(uid, first, last, organization, company) VALUES (?1, ?2, ?3, ?4, ?5) "
                 "ON CONFLICT(uid) DO NOTHING"),
          clearValues(db, "DELETE FROM multivalue WHERE person = ?1"),
          clearProps(db, "DELETE FROM person_property WHERE person = ?1"),
          clearLines(db, "DELETE FROM vcard_line WHERE person = ?1"),
          addValue(db,
                   "INSERT INTO multivalue(person, property, position, identifier, label, value, is_primary) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
          addProp(db, "INSERT INTO person_property(person, name, value) VALUES (?1, ?2, ?3)"),
          addLine(db, "INSERT INTO vcard_line(person, position, line) VALUES (?1, ?2, ?3)") {}

    // Writes one person; the bound texts are p's, unchanged until the next reset. A person
    // added (fresh) is inserted with nothing to clear, unless the book holds its uid after
    // all (another writer stored it since, or it was removed and added again here).
    bool write(const Person& p, bool fresh, std::string* error) {
        // sqlite3_errmsg describes the connection's latest call, so this must run before anything
        // else uses db.
        auto fail = [&](const char* what) {
            if (error) *error = std::string(what) + ": " + sqlite3_errmsg(db);
            return false;
        };
        // Serves both insert and upsert, which therefore must keep the same parameter numbers ?1
        // to ?5.
        auto bindPerson = [&p](Statement& person) {
            person.reset();
            person.bindKept(1, p.uid).bindKeptOrNull(2, p.firstName).bindKeptOrNull(3, p.lastName);
            person.bindKeptOrNull(4, p.organization).bind(5, sqlite3_int64{p.company ? 1 : 0});
        };
        sqlite3_int64 id = 0;
        if (fresh) {
            bindPerson(insert);
            if (!insert.run()) return fail("saving a person");
            // DO NOTHING on a uid already stored still runs successfully but changes 0 rows. Then
            // fresh turns false, the id taken below is stale, and the upsert branch replaces it.
            // With 1 row changed the id is the new person's and that branch is skipped.
            fresh = sqlite3_changes(db) == 1;
            id = sqlite3_last_insert_rowid(db);
        }
        if (!fresh) {
            Statement& person = upsert;
            bindPerson(person);
            if (person.step() != SQLITE_ROW) return fail("saving a person");
            id = person.integer(0);
            // The first step gave the RETURNING row; this one finishes the statement. A write
            // statement left unfinished would make the later COMMIT fail.
            if (person.step() != SQLITE_DONE) return fail("saving a person");
            // The lists are replaced as a whole. If a person went from three numbers to two, the
            // old row at position 2 would otherwise stay, and rows 0 and 1 would clash with the
            // primary key.
            for (Statement* clear : {&clearValues, &clearProps, &clearLines}) {
                clear->reset();
                if (!clear->bind(1, id).run()) return fail("saving a person");
            }
        }
        // The names must be the two that the CHECK on multivalue.property admits; loadPersons
        // tells the lists apart by the same text. The index becomes the position by which they are
        // read back in order.
        for (const auto& [property, mv] : {std::pair<const char*, const MultiValue*>{"phone", &p.phones},
                                           std::pair<const char*, const MultiValue*>{"email", &p.emails}}) {
            for (std::size_t i = 0; i < mv->items.size(); ++i) {
                const auto& item = mv->items[i];
                addValue.reset();
                addValue.bind(1, id).bindKept(2, property).bind(3, static_cast<sqlite3_int64>(i)).bindKept(4, item.identifier);
                addValue.bindKept(5, item.label).bindKept(6, item.value);
                addValue.bind(7, sqlite3_int64{item.identifier == mv->primaryIdentifier ? 1 : 0});
                if (!addValue.run()) return fail("saving a phone number or e-mail address");
            }
        }
        // With foreign keys on, a name missing from property_type fails here. Types must therefore
        // be registered first, as addProperty and writePending do.
        for (const auto& [name, value] : p.properties) {
            addProp.reset();
            if (!addProp.bind(1, id).bindKept(2, name).bindKept(3, value).run()) return fail("saving a custom property");
        }
        for (std::size_t i = 0; i < p.extraLines.size(); ++i) {
            addLine.reset();
            if (!addLine.bind(1, id).bind(2, static_cast<sqlite3_int64>(i)).bindKept(3, p.extraLines[i]).run())
                return fail("saving a contact line");
        }
        return true;
    }

    // Borrowed from the store, which opens and closes it.
    sqlite3* db;
    Statement upsert, insert, clearValues, clearProps, clearLines, addValue, addProp, addLine;
};

// An upper-case random UUID: 36 characters, and the 37th byte of the buffer for the terminator.
std::string newUniqueId() {
    uuid_t u;
    uuid_generate_random(u);
    char text[37];
    uuid_unparse_upper(u, text);
    return text;
}

// A label that is none of the standard ones comes back as it is, so a custom label is shown in its
// own words.
std::string labelText(std::string_view label) {
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {kLabelWorkFax, "work fax"}, {kLabelHomeFax, "home fax"}, {kLabelWork, "work"}, {kLabelHome, "home"},
        {kLabelMobile, "mobile"},     {kLabelMain, "main"},         {kLabelPager, "pager"}, {kLabelOther, "other"},
    };
    for (const auto& [token, text] : kTexts)
        if (label == token) return text;
    return std::string(label);
}

std::string localizedLabelText(std::string_view label) {
    static constexpr std::pair<const char*, const char*> kGerman[] = {
        {kLabelWorkFax, "Fax (geschäftlich)"}, {kLabelHomeFax, "Fax (privat)"}, {kLabelWork, "geschäftlich"},
        {kLabelHome, "privat"}, {kLabelMobile, "mobil"}, {kLabelMain, "Hauptnummer"}, {kLabelPager, "Pager"},
        {kLabelOther, "andere"},
    };
    // The first language that is English or German decides; others are passed over. "fr", "de_AT",
    // "en" gives German, while "en_GB", "de" stops at once and gives English. A label outside the
    // German table falls through to labelText, which returns it unchanged as both tables hold the
    // same tokens.
    for (const auto& lang : preferredLanguages()) {
        if (lang == "en" || lang.rfind("en_", 0) == 0) break;
        if (lang != "de" && lang.rfind("de_", 0) != 0) continue;
        for (const auto& [token, text] : kGerman)
            if (label == token) return text;
        break;
    }
    return labelText(label);
}

std::string MultiValue::add(std::string value, std::string label) {
    // Identifiers are unique within the person; a counter above the largest in use keeps
    // them stable when items are removed.
    int next = 0;
    // Items "0" and "2" give next 3. An identifier that does not start with a number counts as 0
    // in atoi, so it pushes next to 1 at least.
    for (const auto& item : items) next = std::max(next, std::atoi(item.identifier.c_str()) + 1);
    std::string id = std::to_string(next);
    items.push_back({id, std::move(label), std::move(value)});
    return id;
}

// Answers the first match, or -1 when no item has the identifier; callers must test that before
// indexing.
int MultiValue::indexForIdentifier(std::string_view identifier) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].identifier == identifier) return static_cast<int>(i);
    return -1;
}

// First and last name joined by one space, with absent or empty parts left out. The organization
// takes their place for a company, or when no name is left, provided it is not empty; a company
// without one still shows its name. The result is empty when all three are missing.
std::string Person::displayName() const {
    std::string name;
    for (const auto& part : {firstName, lastName}) {
        if (!part || part->empty()) continue;
        if (!name.empty()) name += ' ';
        name += *part;
    }
    if ((company || name.empty()) && organization && !organization->empty()) return *organization;
    return name;
}

// The first usable variable wins. ARD_USER_DATA_DIR need only be non-empty, while XDG_DATA_HOME
// and HOME are skipped unless absolute. With only HOME=/home/u the book is
// /home/u/.local/share/ardenta/AddressBook.sqlite.
std::optional<std::string> defaultBookPath() {
    auto absolute = [](const char* v) { return v && v[0] == '/'; };
    std::string folder;
    if (const char* d = std::getenv("ARD_USER_DATA_DIR"); d && *d)
        folder = d;
    else if (const char* x = std::getenv("XDG_DATA_HOME"); absolute(x))
        folder = x;
    else if (const char* h = std::getenv("HOME"); absolute(h))
        folder = std::string(h) + "/.local/share";
    else
        return std::nullopt;
    return folder + "/ardenta/AddressBook.sqlite";
}

std::string personURL(std::string_view uid) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "addressbook://";
    // The byte must be unsigned: std::isalnum is undefined for negative values, and a negative
    // shift result would index outside kHex. A space, 0x20, has the halves 2 and 0 and becomes
    // %20; a UTF-8 letter of several bytes becomes several such groups.
    for (unsigned char c : uid) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

namespace {
std::unique_ptr<ContactStore>& sharedStore() {
    static std::unique_ptr<ContactStore> store;
    return store;
}
// Separate from the pointer so that a failed opening is remembered too: it is tried and reported
// once, not on every call.
bool& sharedTried() {
    static bool tried = false;
    return tried;
}
}  // namespace

// The store stays owned here; the pointer is valid until resetShared. It is null when no path
// could be formed, which is not reported, or when opening failed, which is.
ContactStore* ContactStore::shared() {
    if (!sharedTried()) {
        sharedTried() = true;
        if (auto path = defaultBookPath()) {
            std::string error;
            sharedStore() = open(*path, &error);
            if (!sharedStore()) std::fprintf(stderr, "The address book cannot be opened: %s\n", error.c_str());
        }
    }
    return sharedStore().get();
}

// Destroys the store together with its pending changes and makes pointers from shared invalid. The
// next shared call works out the path afresh, so changed environment variables take effect.
void ContactStore::resetShared() {
    sharedStore().reset();
    sharedTried() = false;
}

std::unique_ptr<ContactStore> ContactStore::open(const std::string& path, std::string* error) {
    std::unique_ptr<ContactStore> store(new ContactStore());
    store->path_ = path;
    // The folder comes first, since creating the file in openDatabase does not create missing
    // folders.
    if (!makeFolder(folderOf(path), error)) return nullptr;
    if (!store->openDatabase(error)) return nullptr;
    return store;
}

ContactStore::~ContactStore() {
    sqlite3_finalize(hasPersonQuery_);
    // sqlite3_close_v2 is needed because a writer_ still present is destroyed after this body. The
    // connection then lives on until its last statement is finalized, where sqlite3_close would
    // refuse to close it.
    if (db_) sqlite3_close_v2(db_);
}

bool ContactStore::openDatabase(std::string* error) {
    // Create the file ourselves so that it (and the journal files SQLite gives the same
    // mode) is private from the start; an existing file must be a regular file.
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        // ELOOP is how O_NOFOLLOW reports a symbolic link as the last part of the path.
        if (error)
            *error = path_ + ": " + (errno == ELOOP ? std::string("is a symbolic link, refused") : std::strerror(errno));
        return false;
    }
    // Tests the file that was opened, not whatever the path names by now.
    struct stat st {};
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) {
        if (error) *error = path_ + ": is not a regular file";
        return false;
    }

    // The second round is for the new book that replaces a damaged one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // SQLITE_OPEN_CREATE is left out on purpose: the file exists by now, and SQLite must not
        // create one with a mode of its own.
        int flags = (readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOFOLLOW;
        if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            if (error) *error = path_ + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open");
            // SQLite usually hands out a handle even when opening fails. It holds the message read
            // above and must still be closed; closing null does nothing.
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return false;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        std::string why;
        Statement version(db_, "PRAGMA user_version");
        // Opening does not yet read the file, so this first read is where one that is not a
        // database shows itself.
        int rc = version.step();
        if (rc == SQLITE_ROW) {
            int found = static_cast<int>(version.integer(0));
            version = Statement(db_, "SELECT 1");
            if (found > kSchemaVersion) {
                // A newer program's book: read it, never write it.
                if (!readOnly_) {
                    sqlite3_close_v2(db_);
                    db_ = nullptr;
                    readOnly_ = true;
                    // Reopening read-only does not use up a round: attempt goes from 0 to -1 and
                    // the loop brings it back to 0. As readOnly_ is now set, this branch is taken
                    // at most once.
                    --attempt;
                    continue;
                }
                // foreign_keys is a setting of the connection and writes nothing to the file; the
                // WAL switch, which would, is left out here.
                return exec(db_, "PRAGMA foreign_keys=ON", error);
            }
            // SQLite leaves foreign keys off by default and the setting is per connection, yet the
            // schema relies on them: deleting a person removes its values, lines and memberships
            // by cascade.
            if (exec(db_, "PRAGMA foreign_keys=ON; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", &why)) {
                if (found == kSchemaVersion) return true;
                // A new book: make the schema once, also when two processes start together.
                if (exec(db_, "BEGIN IMMEDIATE", &why)) {
                    // The version is read again under the write lock. If another process made the
                    // schema while this one waited, found is still 0 but this reads 1, and the
                    // CREATE TABLE statements, which would fail, are skipped.
                    Statement again(db_, "PRAGMA user_version");
                    bool made = again.step() == SQLITE_ROW && again.integer(0) == kSchemaVersion;
                    again = Statement(db_, "SELECT 1");
                    // Tables and version number are in one transaction, so an interrupted start
                    // leaves either both or neither, and the next start sees 0 and begins again.
                    if (made || (exec(db_, kSchema, &why) &&
                                 exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), &why))) {
                        if (exec(db_, "COMMIT", &why)) return true;
                    }
                    // No error target is given, so why keeps the text of the step that failed.
                    exec(db_, "ROLLBACK", nullptr);
                }
            }
        } else {
            why = sqlite3_errmsg(db_);
        }
        int code = sqlite3_extended_errcode(db_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        // The low byte of an extended code is the primary one: 267 & 0xff is 11, SQLITE_CORRUPT.
        // Other failures, such as a lock held too long or a full disk, say nothing about the
        // content, so the file stays where it is.
        if ((code & 0xff) != SQLITE_NOTADB && (code & 0xff) != SQLITE_CORRUPT) {
            if (error) *error = path_ + ": " + why;
            return false;
        }
        std::string kept = keepAside(path_);
        std::fprintf(stderr, "The address book %s could not be read (%s); it was kept as %s and a new book started.\n",
                     path_.c_str(), why.c_str(), kept.c_str());
        // O_EXCL fails when another process has already started the new book; the next round then
        // opens that one.
        int again = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (again >= 0) ::close(again);
    }
    if (error) *error = path_ + ": cannot be opened";
    return false;
}

// where becomes part of the SQL text and so must be a fixed condition on person, with the value
// passed as ?1 through uid; null reads everyone. Without withLines, extraLines stays empty, so
// such a result must not be written back.
std::vector<Person> ContactStore::loadPersons(const char* where, std::string_view uid, bool withLines) const {
    std::vector<Person> out;
    if (!db_) return out;
    std::string filter = where ? std::string(" WHERE ") + where : std::string();
    const bool bound = where && std::strchr(where, '?');
    std::vector<sqlite3_int64> ids;  // of out's persons, ascending
    {
        // Serves only to size the vectors. They still grow if another process adds persons before
        // the next query.
        Statement count(db_, ("SELECT count(*) FROM person" + filter).c_str());
        if (bound) count.bind(1, uid);
        if (count.step() == SQLITE_ROW) {
            out.reserve(static_cast<std::size_t>(count.integer(0)));
            ids.reserve(static_cast<std::size_t>(count.integer(0)));
        }
    }
    Statement rows(db_, ("SELECT id, uid, first, last, organization, company FROM person" + filter + " ORDER BY id").c_str());
    if (bound) rows.bind(1, uid);
    while (rows.step() == SQLITE_ROW) {
        Person& p = out.emplace_back();
        p.uid = rows.textOrEmpty(1);
        p.firstName = rows.text(2);
        p.lastName = rows.text(3);
        p.organization = rows.text(4);
        p.company = rows.integer(5) != 0;
        ids.push_back(rows.integer(0));
    }
    // personOf below reads ids[last] at once and needs at least one person.
    if (out.empty()) return out;

    // The other tables in one pass each, joined by id in memory: a handful of queries
    // whatever the number of persons. Their rows come by person, so the person of the
    // row before is tried first.
    std::size_t last = 0;
    // With ids 3, 7, 9 and last at 0, a row for 7 is searched and moves last to 1; further rows
    // for 7 match directly. Null means a person that the first query did not return, for example
    // one stored since. The search relies on ids being ascending, as ORDER BY id makes them.
    auto personOf = [&](sqlite3_int64 id) -> Person* {
        if (ids[last] != id) {
            auto it = std::lower_bound(ids.begin(), ids.end(), id);
            if (it == ids.end() || *it != id) return nullptr;
            last = static_cast<std::size_t>(it - ids.begin());
        }
        return &out[last];
    };
    // Only the rows of the persons read (one, when a person is looked up by uid).
    const std::string ofThem = where ? " WHERE person IN (SELECT id FROM person" + filter + ")" : std::string();
    // The subselect in ofThem repeats the filter and its ?1, so uid is bound here as well.
    auto query = [&](const std::string& sql) {
        Statement q(db_, sql.c_str());
        if (bound) q.bind(1, uid);
        return q;
    };
    Statement values = query("SELECT person, property, identifier, label, value, is_primary FROM multivalue" + ofThem +
                             " ORDER BY person, property, position");
    // A person's numbers (or addresses) come one after another: collected, then moved into
    // the person at their size.
    MultiValue* current = nullptr;
    std::vector<MultiValueItem> run;
    // Called when the list changes and once after the loop, as no change follows the last run. run
    // keeps its capacity for the next list, while the person's vector is allocated at the number
    // of items it gets.
    auto flush = [&] {
        if (current) current->items.assign(std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
        run.clear();
    };
    while (values.step() == SQLITE_ROW) {
        Person* p = personOf(values.integer(0));
        if (!p) continue;
        MultiValue* mv = values.view(1) == "phone" ? &p->phones : &p->emails;
        if (mv != current) {
            flush();
            current = mv;
        }
        run.push_back({values.textOrEmpty(2), values.textOrEmpty(3), values.textOrEmpty(4)});
        // Taken from run, because the item has not been moved into mv yet.
        if (values.integer(5)) mv->primaryIdentifier = run.back().identifier;
    }
    flush();
    Statement props = query("SELECT person, name, value FROM person_property" + ofThem);
    while (props.step() == SQLITE_ROW)
        if (Person* p = personOf(props.integer(0))) p->properties[props.textOrEmpty(1)] = props.textOrEmpty(2);
    if (!withLines) return out;
    Statement lines = query("SELECT person, line FROM vcard_line" + ofThem + " ORDER BY person, position");
    while (lines.step() == SQLITE_ROW)
        if (Person* p = personOf(lines.integer(0))) p->extraLines.push_back(lines.textOrEmpty(1));
    return out;
}

// An empty uid reads all groups. The member query covers all groups in either case; rows of groups
// that were not read find no entry in byId and are dropped.
std::vector<Group> ContactStore::loadGroups(std::string_view uid) const {
    std::vector<Group> out;
    if (!db_) return out;
    Statement rows(db_, uid.empty() ? "SELECT id, uid, name FROM ab_group ORDER BY id"
                                    : "SELECT id, uid, name FROM ab_group WHERE uid = ?1");
    if (!uid.empty()) rows.bind(1, uid);
    std::map<sqlite3_int64, std::size_t> byId;
    while (rows.step() == SQLITE_ROW) {
        // Positions are kept instead of pointers, since out may move its elements while it grows.
        byId[rows.integer(0)] = out.size();
        out.push_back({rows.textOrEmpty(1), rows.textOrEmpty(2), {}});
    }
    if (out.empty()) return out;
    Statement members(db_,
                      "SELECT m.grp, p.uid FROM group_member m JOIN person p ON p.id = m.person "
                      "ORDER BY m.grp, m.position");
    while (members.step() == SQLITE_ROW)
        if (auto it = byId.find(members.integer(0)); it != byId.end())
            out[it->second].members.push_back(members.textOrEmpty(1));
    return out;
}

std::optional<Person> ContactStore::person(std::string_view uid) const {
    // Removed persons are tested first, then pending ones, and the book last, so the answer is
    // what a save would leave. hasPerson must keep the same order.
    if (removedPersons_.count(uid)) return std::nullopt;
    if (auto it = pendingPersons_.find(uid); it != pendingPersons_.end()) return it->second;
    auto found = loadPersons("uid = ?1", uid);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<Person> ContactStore::persons() const { return mergedPersons(true); }

// Pending persons are copied whole, with their lines even when withLines is false; the flag
// affects the stored ones.
std::vector<Person> ContactStore::mergedPersons(bool withLines) const {
    std::vector<Person> stored = loadPersons(nullptr, {}, withLines);
    if (pendingPersons_.empty() && removedPersons_.empty()) return stored;
    std::vector<Person> out;
    out.reserve(stored.size() + pendingPersonOrder_.size());
    for (auto& p : stored) {
        if (removedPersons_.count(p.uid)) continue;
        if (auto it = pendingPersons_.find(p.uid); it != pendingPersons_.end())
            out.push_back(it->second);
        else
            out.push_back(std::move(p));
    }
    // Persons added since the last save come after the stored ones, in the order added.
    for (const auto& uid : pendingPersonOrder_) {
        // A stored person removed and then added again under its uid is in the pending order and
        // in the book. The loop above has already placed it, so it must not appear twice.
        const Person& p = pendingPersons_.at(uid);
        if (std::none_of(out.begin(), out.end(), [&](const Person& q) { return q.uid == uid; })) out.push_back(p);
    }
    return out;
}

std::vector<Person> ContactStore::personsWithPhone() const {
    // The card lines are not read here.
    auto all = mergedPersons(false);
    all.erase(std::remove_if(all.begin(), all.end(), [](const Person& p) { return p.phones.items.empty(); }), all.end());
    return all;
}

std::vector<Group> ContactStore::groups() const {
    std::vector<Group> out;
    // A group changed since the last save keeps its stored place but shows its pending content;
    // groups added since then follow in the order added.
    for (auto& g : loadGroups({})) {
        if (auto it = pendingGroups_.find(g.uid); it != pendingGroups_.end())
            out.push_back(it->second);
        else
            out.push_back(std::move(g));
    }
    for (const auto& uid : pendingGroupOrder_)
        if (std::none_of(out.begin(), out.end(), [&](const Group& g) { return g.uid == uid; }))
            out.push_back(pendingGroups_.at(uid));
    // Members removed since the last save are not shown.
    for (auto& g : out)
        g.members.erase(std::remove_if(g.members.begin(), g.members.end(),
                                       [&](const std::string& m) { return removedPersons_.count(m) != 0; }),
                        g.members.end());
    return out;
}

std::optional<Group> ContactStore::group(std::string_view uid) const {
    // Searches the merged list and not the table, so that pending groups are found and removed
    // persons are missing from the members.
    for (auto& g : groups())
        if (g.uid == uid) return g;
    return std::nullopt;
}

std::vector<Group> ContactStore::parentGroups(std::string_view personUid) const {
    std::vector<Group> out;
    for (auto& g : groups())
        if (std::find(g.members.begin(), g.members.end(), personUid) != g.members.end()) out.push_back(std::move(g));
    return out;
}

std::map<std::string, std::vector<std::string>> ContactStore::groupNamesByPerson() const {
    std::map<std::string, std::vector<std::string>> out;
    // Pending person changes do not matter here, since the result holds only uids and group names.
    if (pendingGroups_.empty() && removedPersons_.empty()) {
        // Nothing pending changes a membership: straight from the book, by group.
        if (!db_) return out;
        Statement rows(db_,
                       "SELECT p.uid, g.name FROM group_member m JOIN ab_group g ON g.id = m.grp "
                       "JOIN person p ON p.id = m.person ORDER BY m.grp");
        while (rows.step() == SQLITE_ROW) out[rows.textOrEmpty(0)].push_back(rows.textOrEmpty(1));
        return out;
    }
    // groups answers a copy made for this loop, so its uids can be moved out as keys. A person in
    // two groups of the same name gets that name twice.
    for (auto& g : groups())
        for (auto& uid : g.members) out[std::move(uid)].push_back(g.name);
    return out;
}

std::optional<std::string> ContactStore::meUid() const {
    std::optional<std::string> uid = pendingMe_;
    if (!uid && db_) {
        Statement row(db_, "SELECT uid FROM me WHERE only = 1");
        if (row.step() == SQLITE_ROW) uid = row.text(0);
    }
    // The me table has no foreign key, so its uid can outlast the person. A card that is no longer
    // there counts as none.
    if (uid && !person(*uid)) return std::nullopt;
    return uid;
}

std::optional<std::string> ContactStore::propertyType(std::string_view name) const {
    if (auto it = pendingProperties_.find(name); it != pendingProperties_.end()) return it->second;
    if (!db_) return std::nullopt;
    Statement row(db_, "SELECT type FROM property_type WHERE name = ?1");
    row.bind(1, name);
    if (row.step() == SQLITE_ROW) return row.text(0);
    return std::nullopt;
}

bool ContactStore::addProperty(const std::string& name, const std::string& type) {
    if (readOnly_ || name.empty() || type.empty()) return false;
    // A known name is accepted whatever type is asked for, and keeps the type it has.
    if (propertyType(name)) return true;
    if (writer_) {
        // Written at once: the persons written next refer to it.
        Statement add(db_, "INSERT OR IGNORE INTO property_type(name, type) VALUES (?1, ?2)");
        if (writeError_.empty() && !add.bindKept(1, name).bindKept(2, type).run())
            writeError_ = std::string("registering a property: ") + sqlite3_errmsg(db_);
        return writeError_.empty();
    }
    // Waits for writePending, which stores it before the persons that use it.
    pendingProperties_[name] = type;
    return true;
}

bool ContactStore::hasPerson(std::string_view uid) const {
    if (removedPersons_.count(uid)) return false;
    if (pendingPersons_.count(uid)) return true;
    if (!db_) return false;
    // Asked once per card of an import: prepared once.
    if (!hasPersonQuery_ &&
        sqlite3_prepare_v3(db_, "SELECT 1 FROM person WHERE uid = ?1", -1, SQLITE_PREPARE_PERSISTENT, &hasPersonQuery_,
                           nullptr) != SQLITE_OK)
        return false;
    // SQLITE_TRANSIENT is used because the view need not outlive the call, while the statement
    // does.
    sqlite3_bind_text(hasPersonQuery_, 1, uid.data(), static_cast<int>(uid.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(hasPersonQuery_) == SQLITE_ROW;
    // Reset at once: a statement left on a row would hold its read open.
    sqlite3_reset(hasPersonQuery_);
    sqlite3_clear_bindings(hasPersonQuery_);
    return found;
}

void ContactStore::beginReading() {
    // Lets several reads see one state of the book. SQLite does not nest BEGIN, so nothing happens
    // when a read or write transaction of this store is already open.
    if (db_ && !reading_ && !writer_) reading_ = exec(db_, "BEGIN", nullptr);
}

// save and beginWriting call this first, because their BEGIN IMMEDIATE would fail inside an open
// transaction.
void ContactStore::endReading() {
    if (reading_) exec(db_, "COMMIT", nullptr);
    reading_ = false;
}

// Puts a generated uid into p itself, so an addPerson caller passing an lvalue can read it
// afterwards. A uid the caller supplies must be unknown to the merged view.
bool ContactStore::admitNewPerson(Person& p) {
    if (readOnly_) return false;
    if (p.uid.empty()) {
        do p.uid = newUniqueId();
        while (hasPerson(p.uid));
    } else if (hasPerson(p.uid)) {
        return false;
    }
    // A uid removed since the last save may come back. Its row is still in the book, so lifting
    // the mark turns removal plus addition into an update, which write finds out when its insert
    // changes nothing.
    removedPersons_.erase(p.uid);
    return true;
}

bool ContactStore::writeNow(const Person& p, bool fresh) {
    // After a first failure nothing more is written; the later calls answer false and the first
    // message is kept for endWriting.
    return writeError_.empty() && writer_->write(p, fresh, &writeError_);
}

void ContactStore::keepPending(Person&& p) {
    // The key is copied beforehand, since p is moved from in the same call.
    std::string uid = p.uid;
    pendingPersons_.insert_or_assign(std::move(uid), std::move(p));
}

bool ContactStore::addPerson(Person& p) {
    if (!admitNewPerson(p)) return false;
    if (writer_) return writeNow(p, true);
    pendingPersonOrder_.push_back(p.uid);
    keepPending(Person(p));
    return true;
}

bool ContactStore::addPerson(Person&& p) {
    if (!admitNewPerson(p)) return false;
    if (writer_) return writeNow(p, true);
    // Must come before the move, which may empty p.uid.
    pendingPersonOrder_.push_back(p.uid);
    keepPending(std::move(p));
    return true;
}

bool ContactStore::updatePerson(const Person& p) {
    if (readOnly_ || !hasPerson(p.uid)) return false;
    if (writer_) return writeNow(p, false);
    // The uid does not enter pendingPersonOrder_, which marks it as a change to a stored person
    // for writePending. A person added since the last save is in that list already and stays an
    // addition with the newer content.
    keepPending(Person(p));
    return true;
}

bool ContactStore::updatePerson(Person&& p) {
    if (readOnly_ || !hasPerson(p.uid)) return false;
    if (writer_) return writeNow(p, false);
    keepPending(std::move(p));
    return true;
}

bool ContactStore::removePerson(std::string_view uid) {
    if (readOnly_ || !hasPerson(uid)) return false;
    if (writer_) {
        Statement remove(db_, "DELETE FROM person WHERE uid = ?1");
        if (writeError_.empty() && !remove.bindKept(1, uid).run()) writeError_ = std::string("removing a person: ") + sqlite3_errmsg(db_);
        return writeError_.empty();
    }
    std::string key(uid);
    pendingPersons_.erase(key);
    pendingPersonOrder_.erase(std::remove(pendingPersonOrder_.begin(), pendingPersonOrder_.end(), key),
                              pendingPersonOrder_.end());
    // Noted even for a person that was never saved; the DELETE in writePending then matches no
    // row.
    removedPersons_.insert(key);
    return true;
}

// Groups pend even while a writer is active and reach the book in endWriting.
bool ContactStore::addGroup(Group& g) {
    if (readOnly_) return false;
    if (g.uid.empty()) {
        do g.uid = newUniqueId();
        while (group(g.uid));
    } else if (group(g.uid)) {
        return false;
    }
    pendingGroups_[g.uid] = g;
    pendingGroupOrder_.push_back(g.uid);
    return true;
}

bool ContactStore::updateGroup(const Group& g) {
    if (readOnly_ || !group(g.uid)) return false;
    // Replaces name and member list together, so g must hold the complete list and not just the
    // additions.
    pendingGroups_[g.uid] = g;
    return true;
}

bool ContactStore::setMe(std::string_view uid) {
    if (readOnly_ || !hasPerson(uid)) return false;
    pendingMe_ = std::string(uid);
    return true;
}

bool ContactStore::hasUnsavedChanges() const {
    // The two order lists need no test: their uids are also keys of the pending maps.
    return !pendingPersons_.empty() || !removedPersons_.empty() || !pendingGroups_.empty() ||
           !pendingProperties_.empty() || pendingMe_.has_value();
}

// Also called after a successful write, when the pending changes are in the book and must not be
// laid over it again.
void ContactStore::discardChanges() {
    pendingPersons_.clear();
    pendingPersonOrder_.clear();
    removedPersons_.clear();
    pendingGroups_.clear();
    pendingGroupOrder_.clear();
    pendingProperties_.clear();
    pendingMe_.reset();
}

// Needs an open transaction, and its order matters: types before the persons whose properties
// refer to them, and persons before groups, whose members are looked up by uid. It leaves the
// pending changes in place, so save can be repeated after a failure.
bool ContactStore::writePending(std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + sqlite3_errmsg(db_);
        return false;
    };
    Statement addType(db_, "INSERT OR IGNORE INTO property_type(name, type) VALUES (?1, ?2)");
    for (const auto& [name, type] : pendingProperties_) {
        addType.reset();
        if (!addType.bind(1, name).bind(2, type).run()) return fail("registering a property");
    }

    Statement remove(db_, "DELETE FROM person WHERE uid = ?1");
    for (const auto& uid : removedPersons_) {
        remove.reset();
        if (!remove.bind(1, uid).run()) return fail("removing a person");
    }

    // Local to this function, so its statements are finalized before the caller's COMMIT.
    PersonWriter writer(db_);
    // Stored persons first (rowid order is the order added), then the new ones in order.
    if (pendingPersons_.size() != pendingPersonOrder_.size()) {
        // Each added uid is also a key of pendingPersons_, so equal sizes mean additions only.
        // With three pending and two added, the third is an update and is written here with fresh
        // false.
        const std::set<std::string_view> added(pendingPersonOrder_.begin(), pendingPersonOrder_.end());
        for (const auto& [uid, p] : pendingPersons_)
            if (!added.count(uid) && !writer.write(p, false, error)) return false;
    }
    for (const auto& uid : pendingPersonOrder_)
        if (!writer.write(pendingPersons_.at(uid), true, error)) return false;

    Statement upsertGroup(db_,
                          "INSERT INTO ab_group(uid, name) VALUES (?1, ?2) "
                          "ON CONFLICT(uid) DO UPDATE SET name = excluded.name RETURNING id");
    Statement clearMembers(db_, "DELETE FROM group_member WHERE grp = ?1");
    // A member the book does not hold (a NULL person) or holds already is skipped.
    Statement addMember(db_,
                        "INSERT OR IGNORE INTO group_member(grp, person, position) "
                        "VALUES (?1, (SELECT id FROM person WHERE uid = ?2), ?3)");
    // Added groups come first, in their order, then changed ones. Going by the map alone would
    // number new groups by uid, and loadGroups lists them by row id.
    std::vector<std::string> groupOrder = pendingGroupOrder_;
    for (const auto& [uid, g] : pendingGroups_)
        if (std::find(groupOrder.begin(), groupOrder.end(), uid) == groupOrder.end()) groupOrder.push_back(uid);
    for (const auto& uid : groupOrder) {
        const Group& g = pendingGroups_.at(uid);
        upsertGroup.reset();
        upsertGroup.bind(1, g.uid).bind(2, g.name);
        if (upsertGroup.step() != SQLITE_ROW) return fail("saving a group");
        sqlite3_int64 id = upsertGroup.integer(0);
        if (upsertGroup.step() != SQLITE_DONE) return fail("saving a group");
        clearMembers.reset();
        if (!clearMembers.bind(1, id).run()) return fail("saving a group");
        // The position is the index in g.members, so a skipped member leaves a gap: of three with
        // the middle one unknown, 0 and 2 are stored. Reading sorts by position and is not
        // affected.
        for (std::size_t i = 0; i < g.members.size(); ++i) {
            addMember.reset();
            if (!addMember.bind(1, id).bindKept(2, g.members[i]).bind(3, static_cast<sqlite3_int64>(i)).run())
                return fail("saving a group member");
        }
    }

    if (pendingMe_) {
        // The CHECK on only admits a single row, so a second own card replaces the first.
        Statement me(db_, "INSERT INTO me(only, uid) VALUES (1, ?1) ON CONFLICT(only) DO UPDATE SET uid = excluded.uid");
        if (!me.bind(1, *pendingMe_).run()) return fail("saving the own card");
    }
    return true;
}

bool ContactStore::writable(std::string* error) const {
    if (readOnly_) {
        if (error) *error = path_ + ": the book was written by a newer program and is read-only";
        return false;
    }
    if (!db_) {
        if (error) *error = path_ + ": not open";
        return false;
    }
    return true;
}

bool ContactStore::beginWriting(std::string* error) {
    if (!writable(error)) return false;
    if (writer_) return true;
    endReading();
    // IMMEDIATE takes the write lock now, so a conflict with another writer shows here and not in
    // the middle of an import.
    if (!exec(db_, "BEGIN IMMEDIATE", error)) return false;
    // What pended before goes into the same transaction.
    if (!writePending(error)) {
        // The changes still pend in memory after this, as before the call.
        exec(db_, "ROLLBACK", nullptr);
        return false;
    }
    // These changes are now in the transaction alone: if endWriting rolls back, they go with it.
    discardChanges();
    writer_ = std::make_unique<PersonWriter>(db_);
    writeError_.clear();
    return true;
}

bool ContactStore::endWriting(bool commit, std::string* error) {
    if (!writer_) return false;
    // Finalizes the writer's statements before the transaction ends, and sends later changes back
    // to the pending maps.
    writer_.reset();
    bool ok = commit && writeError_.empty();
    if (commit && !writeError_.empty() && error) *error = writeError_;
    // Writes the groups and own card that pended during the writing, in the same transaction as
    // the persons.
    if (ok) ok = writePending(error) && exec(db_, "COMMIT", error);
    if (!ok) exec(db_, "ROLLBACK", nullptr);
    // Unlike save, this drops the pending changes on failure too, so a failed import leaves
    // nothing behind in memory. With commit false the answer is false even though the rollback was
    // asked for.
    discardChanges();
    writeError_.clear();
    return ok;
}

bool ContactStore::save(std::string* error) {
    if (!writable(error)) return false;
    endReading();
    if (!hasUnsavedChanges()) return true;
    if (!exec(db_, "BEGIN IMMEDIATE", error)) return false;
    // On failure the pending changes stay, and save can be called again.
    if (!writePending(error) || !exec(db_, "COMMIT", error)) {
        exec(db_, "ROLLBACK", nullptr);
        return false;
    }
    discardChanges();
    return true;
}

}  // namespace ard::addressbook
