/*
 * Checks the contact store against a real SQLite file in the fixture's own folder. Tests on stored
 * data make changes through one ContactStore, save them, and read them back through another one or
 * through a raw SQLite connection, so that a pass rests on what reached the disk. Changes pend
 * inside the store they were made on until save() or a committed writing transaction hands them to
 * the others. The tests on concurrent saving and on a killed import fork real processes on the
 * same file. The last two tests open no book and steer path and label lookup through environment
 * variables.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "platform/addressbook/ContactStore.h"
#include "platform/addressbook/VCard.h"
#include "tests/platform/addressbook/BookFolder.h"

namespace ard::addressbook {
namespace {

using test::BookFolder;
using ContactStoreTest = BookFolder;

// The default fax number gives the person a phone, so personsWithPhone() counts it. An absent name
// stays nullopt and is not turned into an empty string.
Person named(std::optional<std::string> first, std::optional<std::string> last, std::string fax = "0301234") {
    Person p;
    p.firstName = std::move(first);
    p.lastName = std::move(last);
    p.phones.add(std::move(fax), kLabelWorkFax);
    return p;
}

// Counts through its own read-only connection, so the result shows committed data and nothing that
// still pends in a ContactStore. It returns -1 when the query gives no row, which also covers a
// failed open or prepare and cannot be mistaken for an empty table.
int countRows(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    // The statement goes before the connection, because sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

// SQLite answers this check with the single row "ok" for a sound database, and otherwise with rows
// describing problems, of which the first is returned. An empty string means the check gave no
// row.
std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    // The text belongs to the statement, so it is copied into out before sqlite3_finalize frees
    // it.
    std::string out = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// Values reach the database through bound parameters only and come back exactly as
// given: quotes, SQL, LIKE wildcards, CJK, both Unicode normal forms, emoji, RTL.
TEST_F(ContactStoreTest, KeepsEveryValueAsGivenAcrossReopening) {
    // The checks at the end pick rows 1 and 2 by index, so new names belong after them.
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> names = {
        {"Seán", "O'Brien"},
        {"\"Q\"", ""},
        {"Robert'); DROP TABLE person;--", std::nullopt},
        {"%_\\", "100%"},
        {"小明", "王"},
        {"Zo\xC3\xAB", "NFC"},          // ë precomposed
        {"Zoe\xCC\x88", "NFD"},         // e + combining diaeresis
        {"\xF0\x9F\x93\xA0 Fax", "x"},  // emoji
        {"\xD7\xA9\xD7\xA8\xD7\x94", "\xD7\x9B\xD7\x94\xD7\x9F"},  // Hebrew
        {std::nullopt, std::nullopt},
    };
    std::vector<Person> added;
    {
        auto book = openBook();
        ASSERT_TRUE(book);
        for (const auto& [first, last] : names) {
            Person p = named(first, last);
            // The organization is empty where there is a first name and absent where there is
            // none, so both cases are stored in this field too.
            p.organization = first ? std::optional<std::string>("") : std::nullopt;
            p.emails.add("a@example.org", kLabelWork);
            // The primary entry is named by the identifier the item got from add(), not by its
            // position.
            p.emails.primaryIdentifier = p.emails.items[0].identifier;
            ASSERT_TRUE(book->addPerson(p));
            added.push_back(p);
        }
        std::string error;
        ASSERT_TRUE(book->save(&error)) << error;
    }
    // The first store was closed with the scope above, so these values come from the file.
    auto book = openBook();
    ASSERT_TRUE(book);
    auto stored = book->persons();
    ASSERT_EQ(stored.size(), added.size());
    // Persons come back in the order they were added, which is why comparing by index works.
    for (std::size_t i = 0; i < added.size(); ++i) EXPECT_EQ(stored[i], added[i]) << i;
    EXPECT_EQ(countRows(bookPath(), "SELECT count(*) FROM person"), static_cast<int>(names.size()));
    // Absent and empty stay apart.
    EXPECT_EQ(stored[1].lastName, std::optional<std::string>(""));
    EXPECT_EQ(stored[2].lastName, std::nullopt);
}

TEST_F(ContactStoreTest, ChangesPendUntilSaveAndDiscardForgetsThem) {
    auto writer = openBook();
    auto reader = openBook();
    Person p = named("Ann", "Lee");
    ASSERT_TRUE(writer->addPerson(p));
    EXPECT_TRUE(writer->person(p.uid));  // the writer sees its own pending change
    // The reader was opened before the change and asks again after the save, so it shows both that
    // pending changes stay private and that an open store picks up commits made elsewhere.
    EXPECT_FALSE(reader->person(p.uid));
    ASSERT_TRUE(writer->save());
    EXPECT_TRUE(reader->person(p.uid));

    Person q = named("Bo", "Kim");
    ASSERT_TRUE(writer->addPerson(q));
    writer->discardChanges();
    // Discarding drops q alone, since p was already saved. That is also why p's uid still counts
    // as taken on the next line.
    EXPECT_FALSE(writer->person(q.uid));
    EXPECT_FALSE(writer->addPerson(p)) << "a taken uid is refused";
}

// While writing (an import), persons are written at once in one transaction: the writer
// reads them back and refuses their uids again, nobody else sees them before the commit,
// and a rollback takes everything back, also what pended before writing began.
TEST_F(ContactStoreTest, WritingAtOnceCommitsEverythingOrNothing) {
    auto writer = openBook();
    auto reader = openBook();
    // The rollback round runs first on purpose: whatever it left behind would show up in the count
    // of two persons after the loop.
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "roll back");
        Person before = named("Ann", "Lee"), p = named("Bo", "Kim");
        p.properties["com.tarvo.mailbox"] = "42";
        // Added before beginWriting(), so this person still pends when the transaction starts and
        // has to share its fate.
        ASSERT_TRUE(writer->addPerson(before));
        std::string error;
        ASSERT_TRUE(writer->beginWriting(&error)) << error;
        ASSERT_TRUE(writer->addProperty("com.tarvo.mailbox", "string"));
        ASSERT_TRUE(writer->addPerson(p));
        ASSERT_TRUE(writer->person(p.uid));
        EXPECT_EQ(writer->person(p.uid)->properties, p.properties);
        EXPECT_TRUE(writer->person(before.uid));
        EXPECT_FALSE(writer->addPerson(p)) << "its uid is taken";
        // An update to a person written in the same transaction. The check on the last stored
        // person after the loop looks for this name.
        p.lastName = "Kimura";
        EXPECT_TRUE(writer->updatePerson(p));
        EXPECT_FALSE(reader->person(p.uid));
        EXPECT_FALSE(reader->person(before.uid));
        // endWriting() reports whether the data was committed, so a requested rollback returns
        // false even though nothing went wrong. Comparing with commit covers both rounds.
        EXPECT_EQ(writer->endWriting(commit, &error), commit) << error;
        EXPECT_FALSE(writer->hasUnsavedChanges());
        // After the end of writing both stores must agree: both persons are there, or neither is.
        for (auto* book : {writer.get(), reader.get()}) {
            EXPECT_EQ(book->person(before.uid).has_value(), commit);
            EXPECT_EQ(book->person(p.uid).has_value(), commit);
        }
    }
    EXPECT_EQ(reader->persons().back().lastName, std::optional<std::string>("Kimura"));
    // The two rows are before and p of the commit round.
    EXPECT_EQ(countRows(bookPath(), "SELECT count(*) FROM person"), 2);
    EXPECT_EQ(integrity(bookPath()), "ok");
}

TEST_F(ContactStoreTest, GroupsMembersOwnCardAndCustomProperties) {
    auto book = openBook();
    Person a = named("Ann", "Lee"), b = named("Bo", "Kim");
    // Without a phone this person is stored but left out of personsWithPhone(), which therefore
    // gives 2 of the 3 persons further down.
    Person noPhone;
    noPhone.firstName = "Mail only";
    ASSERT_TRUE(book->addPerson(a));
    ASSERT_TRUE(book->addPerson(b));
    ASSERT_TRUE(book->addPerson(noPhone));
    EXPECT_FALSE(book->propertyType("com.tarvo.mailbox"));
    ASSERT_TRUE(book->addProperty("com.tarvo.mailbox", "string"));
    a.properties["com.tarvo.mailbox"] = "7";
    ASSERT_TRUE(book->updatePerson(a));
    // The groups start with an empty uid. addGroup() fills it in on the object passed to it, and
    // g.uid is used for lookups below.
    Group g{"", "Sales", {a.uid, b.uid}}, h{"", "Board", {b.uid}};
    ASSERT_TRUE(book->addGroup(g));
    ASSERT_TRUE(book->addGroup(h));
    ASSERT_TRUE(book->setMe(b.uid));
    // Each person's group names in the order the groups were added, pending or stored.
    const std::map<std::string, std::vector<std::string>> names = {{a.uid, {"Sales"}}, {b.uid, {"Sales", "Board"}}};
    // Checked once while the changes pend and once after the save, because both states have to
    // give the same answer. Persons without a group have no entry in the map.
    EXPECT_EQ(book->groupNamesByPerson(), names);
    ASSERT_TRUE(book->save());
    EXPECT_EQ(book->groupNamesByPerson(), names);

    auto again = openBook();
    EXPECT_EQ(again->propertyType("com.tarvo.mailbox"), std::optional<std::string>("string"));
    EXPECT_EQ(again->person(a.uid)->properties.at("com.tarvo.mailbox"), "7");
    EXPECT_EQ(again->personsWithPhone().size(), 2u);
    ASSERT_EQ(again->parentGroups(b.uid).size(), 2u);
    // Members keep the order in which the group listed them.
    EXPECT_EQ(again->group(g.uid)->members, (std::vector<std::string>{a.uid, b.uid}));
    EXPECT_EQ(again->meUid(), std::optional<std::string>(b.uid));
    // Removing a person takes it out of its groups (cascading), and forgets the own card.
    ASSERT_TRUE(again->removePerson(b.uid));
    EXPECT_EQ(again->groupNamesByPerson(), (std::map<std::string, std::vector<std::string>>{{a.uid, {"Sales"}}}));
    ASSERT_TRUE(again->save());
    // A newly opened store shows that the removal reached the file, beyond the pending state
    // checked above.
    EXPECT_EQ(openBook()->group(g.uid)->members, std::vector<std::string>{a.uid});
    EXPECT_FALSE(openBook()->meUid());
}

TEST_F(ContactStoreTest, FilesArePrivateAndLinksAreRefused) {
    {
        auto book = openBook();
        Person p = named("Ann", "Lee");
        ASSERT_TRUE(book->addPerson(p));
        ASSERT_TRUE(book->save());
        struct stat st {};
        ASSERT_EQ(::stat((base_ + "/ardenta").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // The checks run while the book is still open, because SQLite normally deletes the -wal
        // and -shm files when the last connection closes.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            ASSERT_EQ(::stat((bookPath() + suffix).c_str(), &st), 0) << suffix;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
        }
    }
    // A link in the database's place, and a link in the folder's place.
    std::filesystem::rename(bookPath(), base_ + "/real.sqlite");
    // The link leads to a sound database that opened a moment ago, so the refusal can come from
    // nothing but the link itself.
    std::filesystem::create_symlink(base_ + "/real.sqlite", bookPath());
    std::string error;
    EXPECT_FALSE(ContactStore::open(bookPath(), &error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    std::filesystem::create_directories(base_ + "/elsewhere");
    // Here the folder is the link and its target is an empty directory, so the path has to be
    // checked above the file name as well.
    std::filesystem::create_directory_symlink(base_ + "/elsewhere", base_ + "/linked");
    EXPECT_FALSE(ContactStore::open(base_ + "/linked/AddressBook.sqlite", &error));
    // A FIFO is not a book, and opening it does not hang.
    std::filesystem::create_directories(base_ + "/fifo");
    // Opening a FIFO for reading normally blocks until a writer appears. None ever does here, so a
    // store that simply opened the path would stall the test.
    ASSERT_EQ(::mkfifo((base_ + "/fifo/AddressBook.sqlite").c_str(), 0600), 0);
    EXPECT_FALSE(ContactStore::open(base_ + "/fifo/AddressBook.sqlite", &error));
}

TEST_F(ContactStoreTest, UnreadableBookIsKeptAsideAndNewerBookIsReadOnly) {
    std::filesystem::create_directories(base_ + "/ardenta");
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the store looks at it.
    std::ofstream(bookPath()) << "this is not a database, but it is somebody's file";
    // Capturing has to start before the open, since the message about the file put aside is
    // printed during it.
    testing::internal::CaptureStderr();
    auto book = openBook();
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(book);
    EXPECT_NE(err.find(".corrupt"), std::string::npos) << err;
    int kept = 0;
    // Exactly one copy is expected, with its bytes unchanged. Only the extension is matched, not
    // the rest of the name.
    for (const auto& e : std::filesystem::directory_iterator(base_ + "/ardenta"))
        if (e.path().extension() == ".corrupt") {
            ++kept;
            EXPECT_EQ(readFile(e.path()), "this is not a database, but it is somebody's file");
        }
    EXPECT_EQ(kept, 1);
    // The book that took the place of the unreadable file must be fully usable, and the person
    // saved here is what the read-only part below looks for.
    Person p = named("Ann", "Lee");
    ASSERT_TRUE(book->addPerson(p));
    ASSERT_TRUE(book->save());
    // The store is closed first, so the raw connection below is the only one on the file while it
    // changes the version.
    book.reset();

    sqlite3* db = nullptr;
    sqlite3_open(bookPath().c_str(), &db);
    // user_version is a number in the database header that SQLite leaves to the application. With
    // 99 the store takes the book for one written by a newer program: it still reads it but
    // refuses adding, saving and beginning to write.
    sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto newer = openBook();
    ASSERT_TRUE(newer);
    EXPECT_TRUE(newer->readOnly());
    EXPECT_TRUE(newer->person(p.uid));
    Person q = named("Bo", "Kim");
    EXPECT_FALSE(newer->addPerson(q));
    std::string error;
    EXPECT_FALSE(newer->save(&error));
    EXPECT_FALSE(newer->beginWriting(&error));
    // The version is still 99, so opening the book and the refused writes did not set it back.
    EXPECT_EQ(countRows(bookPath(), "PRAGMA user_version"), 99);
}

// Two processes save 500 persons each, one save per person, while a third keeps reading
// the whole book: every person arrives and the database stays sound.
// A person saved as new replaces, rather than adds to, what the book holds under its uid:
// one another writer stored meanwhile, or one this book removed and added again before
// saving. Either way the person has the saved record's numbers only.
TEST_F(ContactStoreTest, APersonAddedAsNewReplacesTheStoredOneOfItsUid) {
    auto book = openBook();
    auto other = openBook();
    Person mine = named("Ann", "Lee", "111");
    mine.uid = "uid-raced";
    // Nothing is stored under uid-raced yet, so the add is accepted. The clash arises when other
    // saves the same uid while this one still pends.
    ASSERT_TRUE(book->addPerson(mine));
    Person theirs = named("Ann", "Other", "222");
    theirs.uid = mine.uid;
    theirs.emails.add("ann@example.org", kLabelWork);
    ASSERT_TRUE(other->addPerson(theirs) && other->save());

    Person again = named("Bo", "Kim", "333");
    // This save also writes mine, which was still pending, and so replaces the record that other
    // has just stored under uid-raced.
    ASSERT_TRUE(book->addPerson(again) && book->save());
    ASSERT_TRUE(book->removePerson(again.uid));
    // The removal and the new record under the same uid pend together and reach the file in a
    // single save.
    Person renewed = named("Bo", "Kim", "444");
    renewed.uid = again.uid;
    ASSERT_TRUE(book->addPerson(renewed));

    std::string error;
    ASSERT_TRUE(book->save(&error)) << error;
    // One phone and no email means nothing of the earlier records was merged in: 222 and the
    // address are gone from the first person, 333 from the second.
    for (const auto& [uid, last, fax] : {std::tuple{mine.uid, "Lee", "111"}, std::tuple{again.uid, "Kim", "444"}}) {
        auto stored = openBook()->person(uid);
        ASSERT_TRUE(stored) << uid;
        EXPECT_EQ(stored->lastName, last);
        ASSERT_EQ(stored->phones.items.size(), 1u) << uid;
        EXPECT_EQ(stored->phones.items[0].value, fax);
        EXPECT_TRUE(stored->emails.items.empty()) << uid;
    }
    EXPECT_EQ(countRows(bookPath(), "SELECT count(*) FROM person"), 2);
    EXPECT_EQ(integrity(bookPath()), "ok");
}

TEST_F(ContactStoreTest, ConcurrentSaversLoseNothing) {
    // The returned store is closed again at once, so no SQLite connection is open across the forks
    // below. SQLite does not allow a connection to be carried into a child process.
    openBook();  // the schema exists before the writers start
    // Runs in a child and never returns. _exit skips the destructors and exit handlers, so the
    // child cannot go on to TearDown and delete the folder the others are using. Code 2 means the
    // book did not open, 3 that an add or a save failed.
    auto writer = [&](const char* tag) {
        auto book = ContactStore::open(bookPath());
        if (!book) _exit(2);
        for (int i = 0; i < 500; ++i) {
            Person p = named(std::string(tag) + std::to_string(i), "Writer");
            if (!book->addPerson(p) || !book->save()) _exit(3);
        }
        _exit(0);
    };
    pid_t a = fork();
    if (a == 0) writer("a");
    // The first child has left through _exit by the time its writer ends, so only the parent gets
    // here to fork the next one.
    pid_t b = fork();
    if (b == 0) writer("b");
    pid_t reader = fork();
    if (reader == 0) {
        auto book = ContactStore::open(bookPath());
        // The reader is there to hold read locks against the writers. Its exit code tells whether
        // the book opened, not what it read.
        for (int i = 0; i < 200 && book; ++i) book->personsWithPhone();
        _exit(book ? 0 : 2);
    }
    // All three children have ended before the book is counted. A child killed by a signal fails
    // the WIFEXITED test.
    for (pid_t pid : {a, b, reader}) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Two writers with 500 persons each give 1000.
    EXPECT_EQ(openBook()->persons().size(), 1000u);
    EXPECT_EQ(integrity(bookPath()), "ok");
}

// An import is one transaction: a process killed in the middle of it leaves the book as
// it was before, or (when the kill came late) with the whole import.
TEST_F(ContactStoreTest, ImportKilledMidwayLeavesTheBookWhole) {
    {
        // Closed again before the forks, so each child works on a connection of its own.
        auto book = openBook();
        Person p = named("Before", "Import");
        ASSERT_TRUE(book->addPerson(p));
        ASSERT_TRUE(book->save());
    }
    std::string cards;
    // The cards carry no UID, so each import that completes adds 20000 new persons and never
    // updates those of an earlier round.
    for (int i = 0; i < 20000; ++i)
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Card;" + std::to_string(i) + ";;;\r\nTEL;TYPE=work,fax:" +
                 std::to_string(1000 + i) + "\r\nEND:VCARD\r\n";
    // The delays, in milliseconds, aim the kill at different stages of the import. Each round goes
    // on with the book the previous one left.
    for (int delayMs : {5, 40, 120}) {
        pid_t child = fork();
        if (child == 0) {
            auto book = ContactStore::open(bookPath());
            ImportReport report;
            importVCards(*book, cards, report);
            _exit(0);
        }
        ::usleep(delayMs * 1000);
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the process is gone, and its file locks with it, before the book is
        // read. The status is not checked, since a killed child and one that finished in time are
        // both fine.
        waitpid(child, &status, 0);
        int n = countRows(bookPath(), "SELECT count(*) FROM person");
        // One person was there before, and each of the three rounds adds 20000 or nothing, which
        // leaves 1, 20001, 40001 and 60001 as the whole set of allowed counts.
        EXPECT_TRUE(n == 1 || n == 20001 || n == 40001 || n == 60001) << "partial import of " << n - 1 << " persons";
        EXPECT_EQ(integrity(bookPath()), "ok");
    }
}

TEST(ContactStoreNames, PathUrlAndLabels) {
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv
    // changes HOME.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("ARD_USER_DATA_DIR", "/data/u", 1);
    EXPECT_EQ(defaultBookPath(), std::optional<std::string>("/data/u/ardenta/AddressBook.sqlite"));
    ::unsetenv("ARD_USER_DATA_DIR");
    ::setenv("XDG_DATA_HOME", "relative/not/used", 1);
    ::setenv("HOME", "/home/ann", 1);
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules demand, and the path
    // falls back to .local/share under HOME.
    EXPECT_EQ(defaultBookPath(), std::optional<std::string>("/home/ann/.local/share/ardenta/AddressBook.sqlite"));
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    // An absolute XDG_DATA_HOME is used and comes before HOME, which is still set.
    EXPECT_EQ(defaultBookPath(), std::optional<std::string>("/xdg/ardenta/AddressBook.sqlite"));
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", home.c_str(), 1);

    EXPECT_EQ(personURL("AB-12"), "addressbook://AB-12");
    // The space becomes %20, the semicolon %3B, the slash %2F and the ampersand %26, while letters
    // and the hyphen stay as they are.
    EXPECT_EQ(personURL("a b;rm -rf /&x"), "addressbook://a%20b%3Brm%20-rf%20%2F%26x");
    EXPECT_EQ(labelText(kLabelWorkFax), "work fax");
    EXPECT_EQ(labelText("Büro"), "Büro");
}

// The labels in the person's language: German for German, English for a language the
// book has no texts for, and an unknown label as it is.
TEST(ContactStoreLabels, FollowThePersonsLanguage) {
    struct Case {
        const char* language;
        const char* label;
        const char* text;
    };
    // LANGUAGE is a list separated by colons and the first language with texts wins. "fr_FR:de_DE"
    // passes over French and gives German, "en_GB:de_DE" stops at English, and "fr_FR" alone ends
    // at the English texts.
    const Case cases[] = {
        {"de_DE.UTF-8", kLabelWorkFax, "Fax (geschäftlich)"}, {"de", kLabelMobile, "mobil"},
        {"fr_FR:de_DE", kLabelHome, "privat"},                 {"fr_FR", kLabelWorkFax, "work fax"},
        {"en_GB:de_DE", kLabelWorkFax, "work fax"},            {"de_DE", "Büro", "Büro"},
    };
    for (const auto& c : cases) {
        ::setenv("LANGUAGE", c.language, 1);
        EXPECT_EQ(localizedLabelText(c.label), c.text) << c.language << " " << c.label;
    }
    ::unsetenv("LANGUAGE");
}

}  // namespace
}  // namespace ard::addressbook
