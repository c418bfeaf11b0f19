/*
 * Exercises the watermark store through its own functions and then reads the property list back
 * from disk, so a check sees what was written and not just what a call returned. The root
 * dictionary holds the list of names under one key, beside one dictionary per watermark and the
 * font programs, each under its own name. List and records are saved by separate calls, and
 * several tests rely on one staying as it was while the other changes. Later tests make a save
 * fail and follow its result into the text shown to a person. The tests of rights and of
 * simultaneous saving fork, because they need a second user or several writers on the same file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/core/StringFormat.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Control.h"
#include "tests/common/prefs/PreferenceFolders.h"
#include "tests/support/TempFolder.h"
#include "watermark/WatermarkStore.h"

using namespace ard;

namespace {

// Leaves the glyphs unset, so a record made this way is saved without glyph keys unless the test
// adds some. Size, density and origin keep the defaults of WatermarkData.
WatermarkData textWatermark(const std::string& text, std::int32_t angle = 45) {
    WatermarkData r;
    setWatermarkText(r.textString, text);
    setWatermarkText(r.fontName, "ArialMT");
    r.angle = angle;
    r.isText = 1;
    return r;
}

// Both sides of a list comparison are wrapped in Value, which compares the contents; the expected
// and the loaded list are separately created arrays.
ArrayRef names(std::initializer_list<const char*> list) {
    auto arr = Array::create();
    for (const char* n : list) arr->append(Value(n));
    return arr;
}

class WatermarkStore : public ard::test::PreferenceFolders {
protected:
    std::string store() const { return sharedFile(kWatermarkStoreFile); }
    // Parses the file again on each call, so a root fetched before a change does not show it and
    // has to be fetched anew. A file that cannot be read fails the test but still yields an empty
    // dictionary, which lets the caller go on to dereference the result.
    DictionaryRef storedRoot() const {
        auto parsed = plist::readFile(store());
        EXPECT_TRUE(parsed) << parsed.error;
        return parsed ? parsed.value->dictionary() : Dictionary::create();
    }
    ArrayRef storedList() const { return storedRoot()->getArray(kWatermarkListKey); }
};

}  // namespace

TEST_F(WatermarkStore, WithoutAStoreReadsAreEmptyAndOnlyListAndDataWritesCreateIt) {
    // The one entry is a marker: it tells an output that was left alone from one that was emptied
    // or set to null.
    ArrayRef list = names({"untouched"});
    EXPECT_FALSE(loadWatermarkList(kWatermarkStoreFile, nullptr, &list));
    ASSERT_NE(list, nullptr);  // an unreadable store leaves the output alone
    EXPECT_EQ(list->size(), 1u);
    EXPECT_FALSE(loadWatermarkList("", nullptr, &list));
    EXPECT_FALSE(loadWatermarkList(kWatermarkStoreFile, nullptr, nullptr));

    // The record is filled in, glyphs included, to show that a failed load resets all of it to the
    // defaults. The list output above behaves the other way and survives a failed load.
    WatermarkData r = textWatermark("Draft");
    r.glyphs = std::vector<std::uint16_t>{1, 2};
    EXPECT_FALSE(loadWatermarkData(kWatermarkStoreFile, "Draft", r));
    EXPECT_EQ(r, WatermarkData{});

    Data font;
    // Storing a font and removing a record both report success without a store, yet neither
    // creates one, as the check for the file below shows. A true result here therefore does not
    // mean that the font can be loaded afterwards.
    EXPECT_TRUE(storeFontData(kWatermarkStoreFile, "ArialMT", Data{'%', '!'}));
    EXPECT_TRUE(removeWatermarkData(kWatermarkStoreFile, "Draft"));
    loadFontData(kWatermarkStoreFile, "ArialMT", font);
    EXPECT_TRUE(font.empty());
    EXPECT_FALSE(std::filesystem::exists(store()));

    ASSERT_TRUE(saveWatermarkList(kWatermarkStoreFile, names({"Draft"})));
    ASSERT_TRUE(saveWatermarkData(kWatermarkStoreFile, textWatermark("Draft")));
    auto root = storedRoot();
    // Two entries: the list and the dictionary of "Draft". Saving the record alone would not have
    // put its name in the list.
    EXPECT_EQ(root->size(), 2u);
    EXPECT_EQ(Value(root->getArray(kWatermarkListKey)), Value(names({"Draft"})));
    ASSERT_NE(root->getDictionary("Draft"), nullptr);

    EXPECT_TRUE(loadWatermarkList(kWatermarkStoreFile, nullptr, &list));
    EXPECT_EQ(Value(list), Value(names({"Draft"})));
    // A readable store without a list hands out none.
    ASSERT_TRUE(UpdateXMLData(kWatermarkStoreFile, [](const DictionaryRef& root, bool) {
        // Takes out only the list key; the callback returns true and the change is in the file
        // when the list is next loaded. The dictionary of "Draft" stays, so the store is still
        // readable.
        root->remove(kWatermarkListKey);
        return true;
    }));
    // The output becomes null here, whereas a store that cannot be read leaves it as it was. A
    // caller that keeps using its old list after a false result has to tell these two cases apart.
    EXPECT_FALSE(loadWatermarkList(kWatermarkStoreFile, nullptr, &list));
    EXPECT_EQ(list, nullptr);
}

TEST_F(WatermarkStore, RecordsAreStoredUnderTheirNameAndReplacedByName) {
    WatermarkData draft = textWatermark("Draft");
    // The origins carry many digits, one of them tiny and negative, so that a writer that rounds
    // would fail the exact comparison below. The glyph 0x1234 does not fit one byte and its two
    // bytes differ, so a cut or swapped value would show as well.
    draft.xPos = 280.627441;
    draft.yPos = -0.000123456789012;
    draft.glyphs = std::vector<std::uint16_t>{0x1234, 3};
    ASSERT_TRUE(saveWatermarkData(kWatermarkStoreFile, draft));

    WatermarkData loaded;
    ASSERT_TRUE(loadWatermarkData(kWatermarkStoreFile, "Draft", loaded));
    loaded.isText = 1;  // not stored; callers set it from the text
    EXPECT_EQ(loaded, draft);  // doubles survive the file exactly

    // Changing the text and saving adds a second dictionary; the old one stays.
    WatermarkData renamed = draft;
    // The key comes from the text at the time of saving. A rename is therefore a save under the
    // new name, and getting rid of the old dictionary is a separate step.
    setWatermarkText(renamed.textString, "Final");
    ASSERT_TRUE(saveWatermarkData(kWatermarkStoreFile, renamed));
    EXPECT_NE(storedRoot()->getDictionary("Draft"), nullptr);
    EXPECT_NE(storedRoot()->getDictionary("Final"), nullptr);

    // A new watermark with an existing name replaces that dictionary; without glyphs it
    // stores no glyph keys, and loading it keeps the glyphs the record already had.
    WatermarkData again = textWatermark("Draft", 10);
    ASSERT_TRUE(saveWatermarkData(kWatermarkStoreFile, again));
    auto stored = storedRoot()->getDictionary("Draft");
    EXPECT_EQ(*stored->getInt64("angle"), 10);
    EXPECT_FALSE(stored->contains("glyphs"));
    EXPECT_FALSE(stored->contains("glyphCount"));
    // The record from the first load is reused on purpose: a fresh one would have no glyphs to
    // keep. The angle changes from 45 to 10 while the glyphs 0x1234 and 3 stay, so a caller that
    // wants only what is stored must clear the glyphs before loading.
    ASSERT_TRUE(loadWatermarkData(kWatermarkStoreFile, "Draft", loaded));
    EXPECT_EQ(loaded.angle, 10);
    ASSERT_TRUE(loaded.glyphs);
    EXPECT_EQ(*loaded.glyphs, *draft.glyphs);

    // A picture watermark is stored under its file name.
    WatermarkData picture;
    // The text stays empty, which leaves the file name as the key.
    setWatermarkText(picture.filename, "logo.png");
    setWatermarkText(picture.filePath, "/srv/images/logo.png");
    picture.scale = 50;
    ASSERT_TRUE(saveWatermarkData(kWatermarkStoreFile, picture));
    ASSERT_TRUE(loadWatermarkData(kWatermarkStoreFile, "logo.png", loaded));
    EXPECT_STREQ(loaded.filePath, "/srv/images/logo.png");
    EXPECT_EQ(loaded.scale, 50);
    // Names match as a whole: "logo" does not find "logo.png", and the failed load wipes the
    // picture's values from the record.
    EXPECT_FALSE(loadWatermarkData(kWatermarkStoreFile, "logo", loaded));
    EXPECT_EQ(loaded, WatermarkData{});
}

TEST_F(WatermarkStore, RemoveTakesTheDictionaryAndOnlyTheFirstListEntry) {
    // "A" is listed twice so that removing the first entry can be told from removing every one: A,
    // B, A, C becomes B, A, C. The remaining "A" then names a dictionary that is gone.
    ASSERT_TRUE(saveWatermarkList(kWatermarkStoreFile, names({"A", "B", "A", "C"})));
    ASSERT_TRUE(saveWatermarkData(kWatermarkStoreFile, textWatermark("A")));
    ASSERT_TRUE(saveWatermarkData(kWatermarkStoreFile, textWatermark("B")));
    ASSERT_TRUE(storeFontData(kWatermarkStoreFile, "TR-ArialMT-TR", Data{1, 2, 3}));

    ASSERT_TRUE(removeWatermarkData(kWatermarkStoreFile, "A"));
    auto root = storedRoot();
    EXPECT_FALSE(root->contains("A"));
    EXPECT_TRUE(root->contains("B"));
    EXPECT_EQ(Value(root->getArray(kWatermarkListKey)), Value(names({"B", "A", "C"})));

    // An unknown name counts as success and changes nothing.
    ASSERT_TRUE(removeWatermarkData(kWatermarkStoreFile, "not there"));
    EXPECT_EQ(Value(storedList()), Value(names({"B", "A", "C"})));

    // The buffer starts with a 9 because the load adds to what is there: 9 followed by 1, 2, 3. A
    // caller that wants the font program alone has to pass an empty buffer.
    Data font{9};
    loadFontData(kWatermarkStoreFile, "TR-ArialMT-TR", font);
    EXPECT_EQ(font, (Data{9, 1, 2, 3}));  // appended
    loadFontData(kWatermarkStoreFile, "B", font);  // a dictionary, not data
    loadFontData(kWatermarkStoreFile, "absent", font);
    EXPECT_EQ(font.size(), 4u);
}

TEST_F(WatermarkStore, ListEntriesThatAreNotNamesAreDropped) {
    auto list = names({"A"});
    // The number is saved with the rest and dropped only on loading: the file keeps three entries,
    // the loaded list has two.
    list->append(Value::int32(5));
    list->append(Value("B"));
    ASSERT_TRUE(saveWatermarkList(kWatermarkStoreFile, list));
    ArrayRef loaded;
    ASSERT_TRUE(loadWatermarkList(kWatermarkStoreFile, nullptr, &loaded));
    EXPECT_EQ(Value(loaded), Value(names({"A", "B"})));
    loaded->append(Value("C"));  // the caller's own copy
    EXPECT_EQ(storedList()->size(), 3u);

    // A list control gets one item per name; a menu item carries the name's index.
    auto popup = ui::makeControl(ui::ControlKind::PopupButton);
    // Menu items are counted from 1 but their values from 0, and the value is the index in the
    // loaded list, not in the file. "B" is third in the file, behind the number 5, yet it is item
    // 2 with value 1.
    auto combo = ui::makeControl(ui::ControlKind::ComboBox);
    ASSERT_TRUE(loadWatermarkList(kWatermarkStoreFile, popup.get(), &loaded));
    ASSERT_TRUE(loadWatermarkList(kWatermarkStoreFile, combo.get(), &loaded));
    ASSERT_NE(popup->menu(), nullptr);
    ASSERT_EQ(popup->menu()->count(), 2);
    EXPECT_EQ(popup->menu()->item(2)->title, "B");
    EXPECT_EQ(popup->menu()->item(2)->value, 1);
    EXPECT_EQ(static_cast<ui::ComboBox&>(*combo).items(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(WatermarkStore, DefaultsCarryTheLocalisedNamesAndExactValues) {
    ::setenv("LANGUAGE", "en", 1);
    // LANGUAGE is set before the bundle is opened and stays set while the defaults are made, since
    // their names, and so their keys in the store, depend on the language.
    auto bundle = Bundle::open(ARD_BUNDLE_DIR "/Trellan.plugin");
    ASSERT_NE(bundle, nullptr);
    ASSERT_TRUE(CreateDefaultWatermarks(bundle.get()));
    ::unsetenv("LANGUAGE");

    ArrayRef list;
    ASSERT_TRUE(loadWatermarkList(kWatermarkStoreFile, nullptr, &list));
    EXPECT_EQ(Value(list), Value(names({"Draft", "Confidential", "Copy"})));
    // The origin is the only value besides the name that differs between the three defaults. It is
    // compared exactly, without a tolerance.
    const struct {
        const char* name;
        double xPos, yPos;
    } origins[] = {{"Draft", 280.627441, 311.049927},
                   {"Confidential", 201.350601, 231.773102},
                   {"Copy", 276.36319, 306.785675}};
    for (const auto& o : origins) {
        WatermarkData r;
        ASSERT_TRUE(loadWatermarkData(kWatermarkStoreFile, o.name, r)) << o.name;
        // isText is left at its default because the store does not keep it; setting it here would
        // make the comparison fail.
        WatermarkData expected;
        setWatermarkText(expected.textString, o.name);
        setWatermarkText(expected.fontName, "ArialMT");
        expected.fontSize = 72;
        expected.angle = 45;
        expected.density = 25;
        expected.scale = 100;
        expected.wellColor = {0.0f, 0.0f, 1.0f, 1.0f};
        expected.fontColor = {0.75f, 0.75f, 1.0f, 1.0f};
        expected.xPos = o.xPos;
        expected.yPos = o.yPos;
        EXPECT_EQ(r, expected) << o.name;
        EXPECT_FALSE(storedRoot()->getDictionary(o.name)->contains("glyphs"));
    }
}

TEST_F(WatermarkStore, AStoreThatCannotBeWrittenSaysSo) {
    // Comes first because the link below can only be created once the shared folder exists.
    ASSERT_TRUE(CopyPreferenceFileURL(kWatermarkStoreFile));
    std::string elsewhere = base_ + "/elsewhere.plist";
    writeBytes(elsewhere, "keep me");
    std::filesystem::create_symlink(elsewhere, store());

    ::testing::internal::CaptureStderr();
    // The save must not write through the link. It fails with ELOOP, the system's error for a
    // refused symbolic link, and the file the link points to still holds its old bytes at the end.
    auto result = saveWatermarkData(kWatermarkStoreFile, textWatermark("Draft"));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result);
    EXPECT_NE(err.find("saveWatermarkData: Error " + std::to_string(ELOOP) + " writing data to file\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(readBytes(elsewhere), "keep me");

    ::setenv("LANGUAGE", "en", 1);
    auto bundle = Bundle::open(ARD_BUNDLE_DIR "/Trellan.plugin");
    ASSERT_NE(bundle, nullptr);
    std::string text = WatermarkStoreFailureText(bundle.get(), result);
    ::unsetenv("LANGUAGE");
    // A planted link is tampering, not a missing right: the text says so and names the file.
    EXPECT_EQ(text.rfind(bundle->localizedString("WatermarkStoreTampered"), 0), 0u) << text;
    EXPECT_NE(text.find(store()), std::string::npos) << text;
    EXPECT_EQ(bundle->findLocalizedString("WatermarkStoreTampered").has_value(), true);
    // Every word of it comes from the string tables, so that it is translated: the file is
    // named through a table text, the lower layer's own (English) message is left out.
    ASSERT_FALSE(result.message.empty());
    // Searching for an empty string succeeds at position 0, so this check means something only
    // after the message is known not to be empty.
    EXPECT_EQ(text.find(result.message), std::string::npos) << text;
    ASSERT_TRUE(bundle->findLocalizedString("WatermarkStoreFile"));
    EXPECT_NE(text.find(StringWithFormat(*bundle->findLocalizedString("WatermarkStoreFile"), store())),
              std::string::npos)
        << text;
}

// Each cause of a failed save gets its own text.
TEST_F(WatermarkStore, FailureTextsNameTheCause) {
    ::setenv("LANGUAGE", "en", 1);
    auto bundle = Bundle::open(ARD_BUNDLE_DIR "/Trellan.plugin");
    ASSERT_NE(bundle, nullptr);
    auto textFor = [&](const SharedFileResult& result) { return WatermarkStoreFailureText(bundle.get(), result); };
    // A key without a table entry is reported as a failure of its own and gives false, which also
    // keeps the empty optional from being dereferenced.
    auto startsWith = [&](const std::string& text, const char* key) {
        auto wanted = bundle->findLocalizedString(key);
        EXPECT_TRUE(wanted) << key;
        return wanted && text.rfind(*wanted, 0) == 0;
    };
    // The plant functions are plain pointers, so their lambdas can capture nothing and get both
    // paths as arguments. They return void, as ASSERT_EQ requires; when it fails it leaves only
    // the lambda, and the loop goes on to the save.
    const struct {
        const char* what;
        void (*plant)(const std::string& folder, const std::string& file);
        const char* key;
    } planted[] = {
        {"a FIFO as the store",
         [](const std::string& folder, const std::string& file) {
             // The loop has just removed the folder, so it must be made again before the FIFO can
             // go in. The other two entries need the folder's place to be free and put something
             // else there.
             std::filesystem::create_directories(folder);
             ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
         },
         "WatermarkStoreTampered"},
        {"a file as the folder",
         [](const std::string& folder, const std::string&) { std::ofstream(folder) << "x"; }, "WatermarkStoreNotAFolder"},
        {"a link as the folder",
         [](const std::string& folder, const std::string&) { std::filesystem::create_directory_symlink("/tmp", folder); },
         "WatermarkStoreTampered"},
    };
    for (const auto& p : planted) {
        SCOPED_TRACE(p.what);
        // Clears what the previous round planted, whatever its kind. remove_all does not follow
        // symbolic links, so for a planted link it deletes the link and not the contents of /tmp.
        std::filesystem::remove_all(sharedFolder());
        p.plant(sharedFolder(), store());
        ::testing::internal::CaptureStderr();
        auto result = saveWatermarkData(kWatermarkStoreFile, textWatermark("Draft"));
        ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(result);
        std::string text = textFor(result);
        EXPECT_TRUE(startsWith(text, p.key)) << text;
        // Looking for the folder's path serves both kinds of text, since the path of the store
        // file contains it.
        EXPECT_NE(text.find(sharedFolder()), std::string::npos) << text;
    }
    // The last round left a link to /tmp in the folder's place; only the link goes.
    std::filesystem::remove_all(sharedFolder());
    // Causes that cannot be planted here: a full disk, and a missing right (which only a
    // person who is not root can lack; root is told the store could not be written).
    EXPECT_TRUE(startsWith(textFor(SharedFileResult{ENOSPC, false, "f: No space", file::FileProblem::diskFull}),
                           "WatermarkStoreDiskFull"));
    // These results are built by hand, so the text depends on the problem they carry and on who is
    // running, not on the state of the disk.
    EXPECT_TRUE(startsWith(textFor(SharedFileResult{EACCES, false, "f: denied", file::FileProblem::noPermission}),
                           ::geteuid() == 0 ? "WatermarkStoreNotSaved" : "WatermarkStoreNotWritable"));
    EXPECT_TRUE(startsWith(textFor(SharedFileResult{EIO, false, "f: I/O", file::FileProblem::other}), "WatermarkStoreNotSaved"));
    ::unsetenv("LANGUAGE");
}

// Anyone who can write the shared store can put any property list there, binary ones too.
TEST_F(WatermarkStore, TextsHoldingNulAreReadWithoutHarmAndNotCopied) {
    ASSERT_TRUE(CopyPreferenceFileURL(kWatermarkStoreFile));
    writeBytes(store(), readBytes(ARD_SOURCE_DIR "/tests/watermark/fixtures/nul-in-text.bplist"));
    // The text and the angle of 45 are set beforehand to show a partial load: the unusable text is
    // skipped and "Old" stays, while the angle still becomes 30 and the load succeeds.
    WatermarkData r = textWatermark("Old");
    ASSERT_TRUE(loadWatermarkData(kWatermarkStoreFile, "Draft", r));
    EXPECT_STREQ(r.textString, "Old");  // a text holding NUL does not fit a C string field
    EXPECT_EQ(r.angle, 30);
    ArrayRef list;
    ASSERT_TRUE(loadWatermarkList(kWatermarkStoreFile, nullptr, &list));
    // The length is given because a string built from the bare literal would end at the NUL as
    // "Dr". It is six bytes for D, r, NUL, a, f, t and three for U+2713 in UTF-8, nine in all.
    // Unlike the record's text field, a list entry keeps the NUL.
    EXPECT_EQ(list->at(0), Value(std::string("Dr\0aft\u2713", 9)));
}

// A person outside the printer administrators' group may read the store but not change it.
TEST_F(WatermarkStore, OnlyTheGroupMayWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ASSERT_TRUE(saveWatermarkList(kWatermarkStoreFile, names({"Draft"})));
    ASSERT_TRUE(saveWatermarkData(kWatermarkStoreFile, textWatermark("Draft")));
    ::chmod(base_.c_str(), 0755);
    ::chmod(rootDir_.c_str(), 0755);
    // The group of the folder when lpadmin does not exist is root's; either way "nobody" is outside it.
    ::chown(sharedFolder().c_str(), 0, ::getegid() == 0 ? -1 : 0);

    // Giving up root cannot be undone, so a child does it and the parent stays able to check and
    // clean up. A failed expectation in the child would not reach the parent's test result; the
    // exit codes 10, 11 and 12 tell which step failed instead. _exit skips the exit handlers
    // copied from the parent.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group has to change first: once the user is no longer root, the process may not
        // switch to another group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
        ArrayRef list;
        if (!loadWatermarkList(kWatermarkStoreFile, nullptr, &list) || list->size() != 1) ::_exit(11);
        auto result = saveWatermarkData(kWatermarkStoreFile, textWatermark("Mine"));
        // The error must be EACCES in particular, so that a save failing for some other reason
        // does not pass as a refused one.
        if (result || result.error != EACCES || result.message.empty()) ::_exit(12);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The exit status has a meaning only if the child ended normally and was not killed by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(storedRoot()->contains("Mine"));
}

// Two dialogs saving at the same time both keep every watermark they saved.
TEST_F(WatermarkStore, ConcurrentSaversLoseNothing) {
    constexpr int kSaves = 200;
    ASSERT_TRUE(CopyPreferenceFileURL(kWatermarkStoreFile));
    pid_t children[2];
    // Each child writes names with its own letter, A0 to A199 and B0 to B199, so neither replaces
    // a record of the other and a missing name is a lost save.
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            int failures = 0;
            for (int i = 0; i < kSaves; ++i) {
                WatermarkData r = textWatermark(std::string(1, char('A' + c)) + std::to_string(i), i);
                // The vector holds i % 7 copies of the child's number, so the records differ in
                // size and the file does not grow evenly. With i = 9 the angle is 9 and there are
                // two glyphs; with i = 7 the glyphs are present but empty.
                r.glyphs = std::vector<std::uint16_t>(i % 7, std::uint16_t(c));
                if (!saveWatermarkData(kWatermarkStoreFile, r)) ++failures;
            }
            ::_exit(failures ? 1 : 0);
        }
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    auto root = storedRoot();
    // 400 dictionaries and nothing else: saving records does not create a list.
    EXPECT_EQ(root->size(), std::size_t(2 * kSaves));
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < kSaves; ++i) {
            std::string name = std::string(1, char('A' + c)) + std::to_string(i);
            WatermarkData r;
            ASSERT_TRUE(loadWatermarkData(kWatermarkStoreFile, name, r)) << name;
            // Angle and glyph count both follow from the name's number, so a record stored under
            // the wrong name would be noticed.
            EXPECT_EQ(r.angle, i);
            EXPECT_EQ(r.glyphCount(), i % 7);
        }
    }
    EXPECT_TRUE(filesEndingWith(sharedFolder(), ".corrupt").empty());
}

// The list is changed by name inside the lock, never by saving a copy read earlier.
TEST_F(WatermarkStore, ListEntriesAreAddedRemovedAndRenamedByName) {
    // Gives an empty vector when the store has no list. Each entry is dereferenced as a string, so
    // this suits only lists made of names.
    auto listed = [&] {
        std::vector<std::string> out;
        if (auto list = storedList())
            for (const auto& v : *list) out.push_back(*v.string());
        return out;
    };
    using Names = std::vector<std::string>;
    ASSERT_TRUE(addWatermarkListEntry(kWatermarkStoreFile, "A"));  // creates list and file
    ASSERT_TRUE(addWatermarkListEntry(kWatermarkStoreFile, "B"));
    // Gives "B" a record, so that the check after the steps can show that removing the list entry
    // leaves it in place.
    ASSERT_TRUE(saveWatermarkData(kWatermarkStoreFile, textWatermark("B")));
    // The steps build on each other: each starts from the list the one before it left, so adding
    // or moving one changes the expected lists after it. Renaming a name that is not listed adds
    // the new one at the end, so Q to D turns Z, B, C into Z, B, C, D.
    const struct {
        const char* what;
        SharedFileResult (*change)();
        Names after;
        bool written;
    } steps[] = {
        {"add a known name", [] { return addWatermarkListEntry(kWatermarkStoreFile, "A"); }, {"A", "B"}, false},
        {"add a new name", [] { return addWatermarkListEntry(kWatermarkStoreFile, "C"); }, {"A", "B", "C"}, true},
        {"rename in place", [] { return renameWatermarkListEntry(kWatermarkStoreFile, "A", "Z"); }, {"Z", "B", "C"}, true},
        {"rename an unlisted name", [] { return renameWatermarkListEntry(kWatermarkStoreFile, "Q", "D"); },
         {"Z", "B", "C", "D"}, true},
        {"remove", [] { return removeWatermarkListEntry(kWatermarkStoreFile, "B"); }, {"Z", "C", "D"}, true},
        {"remove an unlisted name", [] { return removeWatermarkListEntry(kWatermarkStoreFile, "B"); }, {"Z", "C", "D"},
         false},
        {"empty name", [] { return addWatermarkListEntry(kWatermarkStoreFile, ""); }, {"Z", "C", "D"}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        auto result = s.change();
        EXPECT_TRUE(result) << result.message;
        // Success and writing are separate answers: adding a known name, removing an unknown one
        // or passing an empty name succeeds without touching the file.
        EXPECT_EQ(result.written, s.written);
        EXPECT_EQ(listed(), s.after);
    }
    // The records are the caller's business: the list changes leave B's dictionary alone.
    EXPECT_TRUE(storedRoot()->contains("B"));

    // Four dialogs adding names at once keep every name.
    constexpr int kWriters = 4, kNames = 50;
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        children[w] = ::fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            // Failures are counted and not asserted, because the child can report to the parent
            // only through its exit status.
            int failures = 0;
            for (int i = 0; i < kNames; ++i)
                if (!addWatermarkListEntry(kWatermarkStoreFile, "n" + std::to_string(w) + "-" + std::to_string(i)))
                    ++failures;
            ::_exit(failures ? 1 : 0);
        }
    }
    ard::test::expectChildrenSucceed(children);
    // The three names left by the steps, Z, C and D, plus 4 times 50 new ones make 203. The
    // writer's number is part of each name, so no addition is dropped as already known.
    EXPECT_EQ(listed().size(), std::size_t(3 + kWriters * kNames));
}
