/*
 * Drives the job-name, mailbox and number combo boxes through a real window and checks what ends
 * up in the input history file. A test usually seeds the file, initializes the combo with options,
 * types or chooses through the scripted driver, finalizes, and reads the file back. Initialize
 * fills the list from the map and the stored history, and Finalize saves the text if asked and
 * drops the state, so a combo must be initialized again before its value can be copied. The tests
 * share state through the preference file in the fixture's temporary folder, which makes the order
 * of seeding, set-up and finalizing significant.
 */
#include <unicode/locid.h>

#include <unistd.h>

#include <filesystem>
#include <set>

#include "common/prefs/HistoryComboBox.h"
#include "common/prefs/Preferences.h"
#include "common/ticket/SettingMaps.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/Window.h"
#include "tests/common/prefs/PreferenceFolders.h"
#include "tests/support/TempFolder.h"

using namespace ard;

namespace {

// The driver finds the field by this identifier, so a second combo box in the same window needs
// another number, as the two-dialog test gives it.
constexpr ui::ControlID kField{FourCC("TJob"), 1};

// Each test gets a new window with one uninitialized combo box, and leaves the choice of options
// and the moment of set-up to the test body.
class TComboBoxTest : public ard::test::PreferenceFolders {
protected:
    void SetUp() override {
        // The base fixture comes first because it redirects the preference folders that the tests
        // write to. LANGUAGE is likewise set before the bundle is asked for its string, so that
        // the lookup runs under the English setting.
        PreferenceFolders::SetUp();
        ::setenv("LANGUAGE", "en", 1);
        bundle = Bundle::open(ARD_BUNDLE_DIR "/Trellan.plugin");
        ASSERT_NE(bundle, nullptr);
        useJobName = bundle->localizedString("UseJobName");
        // Without this check, a missing string would make the later comparisons use the not-found
        // marker as the expected item text.
        ASSERT_NE(useJobName, kStringNotFound);
        driver.attach();
        window = ui::Application::shared().createWindow("Job", ui::Rect::fromSize(0, 0, 300, 100));
        combo = static_cast<ui::ComboBox*>(
            ui::createControl(window->root(), ui::ControlKind::ComboBox, kField, ui::Rect::fromSize(10, 10, 200, 22)));
        window->show();
    }
    void TearDown() override {
        // Teardown undoes set-up in reverse: the window goes while the driver is still attached,
        // and the folders go last. The combo is not deleted here, as it was created under the
        // window's root.
        ui::Application::shared().disposeWindow(window);
        driver.detach();
        ::unsetenv("LANGUAGE");
        PreferenceFolders::TearDown();
    }

    // The job-name combo box of the job-type dialogs.
    _TComboBoxOptions jobNames() const {
        _TComboBoxOptions o;
        o.kind = kTComboBoxText;
        // The options hold a bare pointer, so the fixture's shared pointer has to keep the bundle
        // alive for as long as they are in use.
        o.bundle = bundle.get();
        o.map = JobNameMap;
        o.historyKey = "savedJobNames";
        o.historyLimit = 10;
        o.maxLength = 24;
        // The range runs from space to tilde, the printable ASCII characters.
        o.allowedCharacters = CharacterRange(0x20, 0x7e);
        return o;
    }
    // The mailbox-number combo box: no map, three digits.
    static _TComboBoxOptions mailboxes() {
        // The kind keeps its default here. Digits are enforced by the character set alone, so
        // entries remain strings and leading zeros survive, as in "007".
        _TComboBoxOptions o;
        o.historyKey = "mailboxNumbers";
        o.historyLimit = 10;
        o.maxLength = 3;
        o.allowedCharacters = "0123456789";
        return o;
    }

    // Replaces the whole file with a dictionary holding just this key, so a second call discards
    // whatever other keys were stored. The first entry is the newest.
    void storeHistory(const std::string& key, std::vector<std::string> entries) {
        auto arr = Array::create();
        for (auto& e : entries) arr->append(Value(std::move(e)));
        auto root = Dictionary::create();
        root->set(key, Value(arr));
        ASSERT_TRUE(WriteUserPreferences(kInputHistoryFile, Value(root)));
    }
    // A missing file, folder or key gives an empty vector. An element that is not a string becomes
    // a marker text, so a comparison fails visibly instead of skipping it.
    std::vector<std::string> storedHistory(const std::string& key) {
        std::vector<std::string> out;
        auto prefs = CopyUserPreferences(kInputHistoryFile);
        if (auto arr = prefs ? prefs->getArray(key) : nullptr)
            for (const auto& v : *arr) out.push_back(v.string() ? *v.string() : "<not a string>");
        return out;
    }
    // Plays a person's typing or choosing into the field.
    void type(const std::string& text) {
        // The assertion sits in a void helper, so a driver failure is recorded and ends this
        // helper, but the calling test carries on.
        driver.type(kField, text);
        ASSERT_TRUE(driver.run()) << driver.failure();
    }
    // The item is a zero-based index into the whole list, counting the map's items that come
    // before the history.
    void choose(int item) {
        driver.chooseComboItem(kField, item);
        ASSERT_TRUE(driver.run()) << driver.failure();
    }

    std::shared_ptr<Bundle> bundle;
    std::string useJobName;
    ui::ScriptedDriver driver;
    ui::Window* window = nullptr;
    ui::ComboBox* combo = nullptr;
};

}  // namespace

TEST_F(TComboBoxTest, NewEntriesGoToTheFrontAndKnownOnesKeepTheirPlace) {
    storeHistory("savedJobNames", {"B", "C"});
    auto options = jobNames();
    ASSERT_EQ(TComboBoxInitializeWithMapAndHistory(combo, &options), noErr);
    EXPECT_EQ(combo->items(), (std::vector<std::string>{useJobName, "B", "C"}));
    type("A");
    // The text "A" is not in the stored list, so saving puts it in front and moves B and C down
    // one place.
    TComboBoxFinalize(combo, true);
    EXPECT_EQ(storedHistory("savedJobNames"), (std::vector<std::string>{"A", "B", "C"}));

    // Choosing B again (or typing it) records nothing and keeps the order.
    const struct {
        const char* what;
        bool typeIt;
    } again[] = {{"chosen", false}, {"typed", true}};
    for (const auto& a : again) {
        SCOPED_TRACE(a.what);
        combo->removeAllItems();  // as a fresh dialog would be
        combo->setText("");
        // The previous Finalize dropped the state, so each round sets the combo up again and
        // thereby picks up the history as it is now stored.
        ASSERT_EQ(TComboBoxInitializeWithMapAndHistory(combo, &options), noErr);
        EXPECT_EQ(combo->items(), (std::vector<std::string>{useJobName, "A", "B", "C"}));
        if (a.typeIt) {
            type("B");
        } else {
            // With the list "UseJobName" text, A, B, C at indexes 0 to 3, index 2 is B.
            choose(2);
        }
        EXPECT_EQ(combo->text(), "B");
        TComboBoxFinalize(combo, true);
        EXPECT_EQ(storedHistory("savedJobNames"), (std::vector<std::string>{"A", "B", "C"}));
    }
}

TEST_F(TComboBoxTest, TheEleventhEntryDropsTheOldest) {
    std::vector<std::string> ten;
    // The list is stored newest first, so "Job 1" counts as the newest and "Job 10" as the oldest.
    for (int i = 1; i <= 10; ++i) ten.push_back("Job " + std::to_string(i));
    storeHistory("savedJobNames", ten);
    auto options = jobNames();
    ASSERT_EQ(TComboBoxInitializeWithMapAndHistory(combo, &options), noErr);
    // One item from the map plus ten from the history makes eleven; the history limit does not
    // count the map item.
    EXPECT_EQ(combo->itemCount(), 11);
    type("Job 11");
    TComboBoxFinalize(combo, true);
    auto stored = storedHistory("savedJobNames");
    ASSERT_EQ(stored.size(), 10u);
    EXPECT_EQ(stored.front(), "Job 11");
    // Adding "Job 11" would make eleven entries, so "Job 10" falls off the end and "Job 9" becomes
    // the last.
    EXPECT_EQ(stored.back(), "Job 9");
}

TEST_F(TComboBoxTest, CancelAndEmptyTextNeverWrite) {
    auto options = jobNames();
    struct Case {
        const char* what;
        const char* typed;
        bool save;
    };
    // The two cases reach the same result from opposite sides: one has text but is not saved, the
    // other is saved but has no text.
    const Case cases[] = {{"cancelled", "Quarterly", false}, {"empty text confirmed", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(TComboBoxInitializeWithMapAndHistory(combo, &options), noErr);
        combo->setText("");
        if (*c.typed) type(c.typed);
        // The preset value reveals whether the copy writes to its output: with an empty field it
        // must report no value and leave this one alone.
        Value value = Value("untouched");
        EXPECT_EQ(TComboBoxCopyValue(combo, &value), *c.typed ? noErr : kTComboBoxNoValue);
        if (!*c.typed) {
            EXPECT_EQ(value, Value("untouched"));
        }
        TComboBoxFinalize(combo, c.save);
        // No history was seeded in this test, so the mere existence of the file would prove a
        // write.
        EXPECT_FALSE(std::filesystem::exists(userFile(kInputHistoryFile)));
        // Finalize released the state in either case.
        EXPECT_EQ(TComboBoxCopyValue(combo, &value), ui::controlPropertyNotFoundErr);
        combo->removeAllItems();
    }
}

TEST_F(TComboBoxTest, EntriesInvalidForTheLimitsAreHiddenButKept) {
    storeHistory("mailboxNumbers", {"1234", "12a", "007", "", "12"});
    auto options = mailboxes();
    ASSERT_EQ(TComboBoxInitializeWithMapAndHistory(combo, &options), noErr);
    // "1234" is too long and "12a" contains a letter, so both are left out. The empty string
    // breaks neither limit and stays in the list.
    EXPECT_EQ(combo->items(), (std::vector<std::string>{"007", "", "12"}));

    // Typing obeys the same limits: a letter and a fourth digit are refused with a beep.
    type("5a67");
    // The 5, 6 and 7 are accepted and fill the three places, while the letter accounts for the
    // single beep.
    EXPECT_EQ(combo->text(), "567");
    EXPECT_EQ(driver.beeps(), 1);
    TComboBoxFinalize(combo, true);
    // Saving works on the stored list, not on the visible one. If it wrote back just the displayed
    // items, "1234" and "12a" would be lost.
    EXPECT_EQ(storedHistory("mailboxNumbers"), (std::vector<std::string>{"567", "1234", "12a", "007", "", "12"}));
}

TEST_F(TComboBoxTest, TheJobNameItemReadsAsItsFourCharacterCode) {
    auto options = jobNames();
    ASSERT_EQ(TComboBoxInitializeWithMapAndHistory(combo, &options), noErr);
    choose(0);
    EXPECT_EQ(combo->text(), useJobName);
    Value value;
    ASSERT_EQ(TComboBoxCopyValue(combo, &value), noErr);
    // The field shows the localized text, but the value copied is the map's 32-bit code, which
    // does not depend on the language.
    EXPECT_EQ(value, Value::int32(fourCharValue("Tujn")));

    // The chosen item's text is still in the field and has to go before new text is typed.
    driver.clear(kField);
    type("Budget 2025");
    ASSERT_EQ(TComboBoxCopyValue(combo, &value), noErr);
    EXPECT_EQ(value, Value("Budget 2025"));

    // Showing values: strings unchanged, map values as their item, other types ignored.
    Value tujn = Value::int32(fourCharValue("Tujn"));
    Value text = Value("Minutes");
    Value date = Value(Date{5});
    ASSERT_EQ(TComboBoxSetValue(combo, &tujn), noErr);
    EXPECT_EQ(combo->text(), useJobName);
    ASSERT_EQ(TComboBoxSetValue(combo, &text), noErr);
    EXPECT_EQ(combo->text(), "Minutes");
    // A date is neither a string nor a map value, yet the call still returns noErr and the earlier
    // text "Minutes" stays.
    ASSERT_EQ(TComboBoxSetValue(combo, &date), noErr);
    EXPECT_EQ(combo->text(), "Minutes");
    TComboBoxFinalize(combo, false);
}

TEST_F(TComboBoxTest, NumberKindKeepsValuesWithinTheirBounds) {
    _TComboBoxOptions options;
    options.kind = kTComboBoxNumber;
    options.historyKey = "copies";
    options.minValue = 1;
    options.maxValue = 999;
    storeHistory("copies", {"5", "0", "1000", "x", "999"});
    ASSERT_EQ(TComboBoxInitializeWithMapAndHistory(combo, &options), noErr);
    // With bounds 1 to 999, "0" and "1000" fall outside and "x" is no number, so two of the five
    // entries are shown.
    EXPECT_EQ(combo->items(), (std::vector<std::string>{"5", "999"}));

    type("1200");  // three digits at most
    // The maximum of 999 has three digits, which limits typing to three characters: "1200" stops
    // at "120".
    EXPECT_EQ(combo->text(), "120");
    struct Case {
        const char* text;
        OSStatus status;
        std::optional<Value> value;
        const char* shown;
    };
    // Each case gives the field text, the expected status, the value if one is expected, and the
    // text left in the field afterwards.
    const Case cases[] = {
        {"120", noErr, Value::int32(120), "120"},
        {"0", noErr, Value::int32(1), "1"},        // below the minimum: the minimum
        {"5000", noErr, Value::int32(999), "999"}, // above the maximum: the maximum
        {"", kTComboBoxNoValue, std::nullopt, ""},
        {"12x", paramErr, std::nullopt, "12x"},
    };
    for (const auto& c : cases) {
        // The first case uses the text typed above. The others are set directly, which gets past
        // the typing limit and lets "5000" and "12x" into the field.
        if (std::string(c.text) != "120") combo->setText(c.text);
        Value value;
        EXPECT_EQ(TComboBoxCopyValue(combo, &value), c.status) << c.text;
        if (c.value) {
            EXPECT_EQ(value, *c.value) << c.text;
        }
        // Copying also corrects the display: "5000" yields 999 and the field then reads "999".
        // When no value can be read, the text stays as it was.
        EXPECT_EQ(combo->text(), c.shown) << c.text;
    }
    combo->setText("42");
    TComboBoxFinalize(combo, true);
    // The out-of-range and non-numeric entries are still stored behind the new "42", although the
    // list did not show them.
    EXPECT_EQ(storedHistory("copies"), (std::vector<std::string>{"42", "5", "0", "1000", "x", "999"}));
}

// Other numbers are shown and read in the decimal style of the locale current at set-up.
TEST_F(TComboBoxTest, NumbersFollowTheLocale) {
    // ICU's default locale belongs to the whole process, so it is saved here and put back at the
    // end for the tests that follow.
    const icu::Locale saved = icu::Locale::getDefault();
    const struct {
        const char* locale;
        const char* shown;
    } cases[] = {{"en_US", "1,234"}, {"de_DE", "1.234"}};
    for (const auto& c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        // The locale must change before the combo is initialized, since set-up decides the number
        // style.
        icu::Locale::setDefault(icu::Locale(c.locale), status);
        _TComboBoxOptions options;
        options.kind = kTComboBoxNumber;
        options.minValue = 0;
        options.maxValue = 5000;
        ASSERT_EQ(TComboBoxInitializeWithMapAndHistory(combo, &options), noErr);
        Value number = Value::int32(1234);
        ASSERT_EQ(TComboBoxSetValue(combo, &number), noErr);
        EXPECT_EQ(combo->text(), c.shown) << c.locale;
        Value back;
        ASSERT_EQ(TComboBoxCopyValue(combo, &back), noErr) << c.locale;
        // Reading back must use the same separators as showing: in German style the dot in "1.234"
        // groups thousands, so the result is 1234 and not a fraction.
        EXPECT_EQ(back, number) << c.locale;
        TComboBoxFinalize(combo, false);
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(saved, status);
}

TEST_F(TComboBoxTest, MissingArgumentsAndControlsNotSetUp) {
    Value value = Value("x");
    EXPECT_EQ(TComboBoxInitializeWithMapAndHistory(nullptr, nullptr), noErr);
    // Null options are accepted without error but set nothing up, which is why the calls below on
    // this combo report a missing property.
    EXPECT_EQ(TComboBoxInitializeWithMapAndHistory(combo, nullptr), noErr);
    // A null argument gives paramErr, distinct from the error for a valid control that was never
    // initialized.
    EXPECT_EQ(TComboBoxSetValue(nullptr, &value), paramErr);
    EXPECT_EQ(TComboBoxSetValue(combo, nullptr), paramErr);
    EXPECT_EQ(TComboBoxSetValue(combo, &value), ui::controlPropertyNotFoundErr);
    EXPECT_EQ(TComboBoxCopyValue(combo, &value), ui::controlPropertyNotFoundErr);
    EXPECT_EQ(TComboBoxCopyValue(nullptr, &value), paramErr);
    TComboBoxFinalize(combo, true);  // nothing to tear down
    TComboBoxFinalize(nullptr, true);
    EXPECT_EQ(combo->itemCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(userFile(kInputHistoryFile)));
}

TEST_F(TComboBoxTest, ACorruptedHistoryIsKeptAsideWhenTheNextEntryIsSaved) {
    // The text breaks off in the middle of a string element, as a partly written file would.
    const std::string garbage = "<?xml version=\"1.0\"?><plist><dict><key>savedJobNames</key><array><string>Ol";
    writeBytes(userFile(kInputHistoryFile), garbage);
    auto options = jobNames();
    ASSERT_EQ(TComboBoxInitializeWithMapAndHistory(combo, &options), noErr);
    // An unreadable history counts as empty at set-up, so the map's item is all that is listed and
    // initialization still succeeds.
    EXPECT_EQ(combo->items(), (std::vector<std::string>{useJobName}));
    type("Fresh");
    ::testing::internal::CaptureStderr();
    // Saving is what moves the damaged file aside. Its error output is captured so that it does
    // not clutter the test log.
    TComboBoxFinalize(combo, true);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(storedHistory("savedJobNames"), (std::vector<std::string>{"Fresh"}));
    auto aside = filesEndingWith(userDir_, ".corrupt");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), garbage);
}

// Two dialogs open at once: each confirms its own entry, and neither writes the history it
// read at set-up over the other's.
TEST_F(TComboBoxTest, TwoOpenDialogsBothKeepTheirEntries) {
    storeHistory("savedJobNames", {"Old"});
    auto* other = static_cast<ui::ComboBox*>(ui::createControl(window->root(), ui::ControlKind::ComboBox,
                                                               ui::ControlID{FourCC("TJob"), 2},
                                                               ui::Rect::fromSize(10, 40, 200, 22)));
    auto options = jobNames();
    ASSERT_EQ(TComboBoxInitializeWithMapAndHistory(combo, &options), noErr);
    // Both combos are set up before either is finalized, so each has seen just "Old" and knows
    // nothing of the other's entry.
    ASSERT_EQ(TComboBoxInitializeWithMapAndHistory(other, &options), noErr);
    combo->setText("First");
    other->setText("Second");
    TComboBoxFinalize(combo, true);
    TComboBoxFinalize(other, true);
    // The second Finalize has to add to the file as it is by then, {"First", "Old"}. Writing from
    // its own set-up list would drop "First".
    EXPECT_EQ(storedHistory("savedJobNames"), (std::vector<std::string>{"Second", "First", "Old"}));

    // An entry the other dialog recorded meanwhile is not recorded twice.
    ASSERT_EQ(TComboBoxInitializeWithMapAndHistory(combo, &options), noErr);
    // Rewriting the file between set-up and Finalize stands for the other dialog's save. The
    // combo's own list lacks "Meanwhile", so the duplicate must be found in the stored history.
    storeHistory("savedJobNames", {"Meanwhile", "Second", "First", "Old"});
    combo->setText("Meanwhile");
    TComboBoxFinalize(combo, true);
    EXPECT_EQ(storedHistory("savedJobNames"), (std::vector<std::string>{"Meanwhile", "Second", "First", "Old"}));
}

// Eight processes confirming 200 entries each at the same time lose none of them.
TEST_F(TComboBoxTest, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 8, kEntries = 200;
    auto options = mailboxes();
    // Zero lifts both the history limit and the length limit, and no character set is given, so
    // 1600 entries such as "w7-199" can all be stored.
    options.historyLimit = 0;
    options.maxLength = 0;
    options.allowedCharacters = std::nullopt;
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        // Each child works on its own copy of the combo after the fork; what they share is the
        // history file on disk.
        children[w] = ::fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            for (int i = 0; i < kEntries; ++i) {
                combo->removeAllItems();
                // A child cannot report through the parent's test framework, so it signals failure
                // by its exit status. It leaves with _exit so that it never runs the fixture's
                // teardown, which would delete the shared folder.
                if (TComboBoxInitializeWithMapAndHistory(combo, &options) != noErr) ::_exit(1);
                combo->setText("w" + std::to_string(w) + "-" + std::to_string(i));
                TComboBoxFinalize(combo, true);
            }
            ::_exit(0);
        }
    }
    ard::test::expectChildrenSucceed(children);
    auto stored = storedHistory("mailboxNumbers");
    std::set<std::string> unique(stored.begin(), stored.end());
    EXPECT_EQ(stored.size(), std::size_t(kWriters * kEntries));
    // The total count shows that nothing was lost, and the count of distinct entries shows that no
    // duplicate makes up for a loss.
    EXPECT_EQ(unique.size(), std::size_t(kWriters * kEntries));
    // Each writer's entries stay newest first.
    for (int w = 0; w < kWriters; ++w) {
        std::string prefix = "w" + std::to_string(w) + "-";
        // One past the highest index, so the writer's newest entry, 199, passes the first
        // comparison. After that every index must be lower than the one before.
        int last = kEntries;
        for (const auto& e : stored) {
            if (e.rfind(prefix, 0) != 0) continue;
            int i = std::stoi(e.substr(prefix.size()));
            EXPECT_LT(i, last) << e;
            last = i;
        }
    }
}
