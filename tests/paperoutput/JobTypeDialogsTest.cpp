// The job-type setup dialogs played like a person: typed passcodes, a chosen time, a job
// name and folder, OK or Cancel; then what the caller's values and files hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "common/ticket/SettingMaps.h"
#include "paperoutput/DelayedPrintSetup.h"
#include "paperoutput/SavedJobDialog.h"
#include "paperoutput/SecurePrintSetup.h"
#include "platform/core/Bundle.h"
#include "platform/core/LocalTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/Window.h"
#include "tests/common/prefs/PreferenceFolders.h"

namespace ard {
namespace {

// The numbers used below are bare; this pairs one with the 'TPDE' signature to form the full ID
// that the driver and findControl take.
ui::ControlID tpde(std::int32_t n) { return ui::ControlID{FourCC("TPDE"), n}; }

// Each test queues its steps on driver_ first and then calls a RunModal function, which returns
// only once the dialog has closed. The queue therefore has to contain everything the dialog will
// ask for, in order: the input, an answer for each notice, and a last command that closes it.
// Results are read afterwards from the variables passed by reference, from the driver's records
// and from the history file, with expectPlayed() confirming that the script ran without a failed
// step.
class JobTypeDialogs : public test::PreferenceFolders {
protected:
    // The base class runs first, so its preference folders are in place before a dialog opens. The
    // assertion on the bundle returns from here, so without a bundle the driver is not attached
    // and the test body does not run.
    void SetUp() override {
        PreferenceFolders::SetUp();
        std::string error;
        bundle_ = Bundle::open(ARD_BUNDLE_DIR "/Trellan.plugin", &error);
        ASSERT_NE(bundle_, nullptr) << error;
        driver_.attach();
    }
    // Undoes the setup in reverse order. The delayed-print test changes TZ and ARD_NOW for the
    // whole process, so both are removed here and tzset() makes the C library drop the zone it had
    // cached; otherwise later tests would run in New York time.
    void TearDown() override {
        driver_.detach();
        ::unsetenv("ARD_NOW");
        ::unsetenv("TZ");
        ::tzset();
        PreferenceFolders::TearDown();
    }
    // Expected titles and button labels come from the same string table as the dialogs, so the
    // comparisons don't depend on the wording or the language.
    std::string text(const char* key) const { return bundle_->localizedString(key); }
    // A probe run inside the modal loop: records what a control shows at that moment.
    void expectPlayed() { EXPECT_FALSE(driver_.failed()) << driver_.failure(); }
    // Returns the whole file as raw text for substring searches and before/after comparison. If
    // the file does not exist, the result is an empty string.
    std::string historyFile() const {
        std::ifstream in(userFile("com.tarvo.print.inputhistory.plist"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The dialogs receive only the raw pointer, so this member has to keep the bundle alive across
    // each modal call.
    std::shared_ptr<Bundle> bundle_;
    ui::ScriptedDriver driver_;
};

// The secure-print passcode field and its confirmation field.
constexpr std::int32_t kSecurePasscode = 20001, kSecureConfirm = 20004;

// Nothing is typed before OK, so the dialog makes up a passcode and shows it in a notice. That
// notice has to be answered before the modal call can return.
TEST_F(JobTypeDialogs, SecurePrintGeneratesAFourDigitPasscodeWhenBothFieldsAreEmpty) {
    std::set<std::string> seen;
    for (int run = 0; run < 200; ++run) {
        // Alerts accumulate in the driver; without this the check for exactly one alert would fail
        // from the second run on.
        driver_.clearRecords();
        driver_.command(FourCC("ok  ")).answerAlert(text("OK Command"));
        std::optional<std::string> passcode;
        bool accepted = false;
        ASSERT_EQ(RunModalSecurePrintSetup(bundle_.get(), passcode, &accepted), noErr);
        expectPlayed();
        ASSERT_TRUE(accepted && passcode);
        const int n = std::stoi(*passcode);
        // Checking both length and value rules out a leading zero: "0421" has four characters but
        // reads as 421, which is below 1000.
        ASSERT_TRUE(passcode->size() == 4 && n >= 1000 && n <= 9999) << *passcode;
        seen.insert(*passcode);
        ASSERT_EQ(driver_.alerts().size(), 1u);
        const auto& alert = driver_.alerts()[0];
        // The notice contains the passcode itself, so it must carry the secret mark; the
        // invalid-passcode notice in the next test must not.
        EXPECT_TRUE(alert.secret);
        EXPECT_EQ(alert.title, text("Passcode Required Header"));
        EXPECT_NE(alert.message.find(*passcode), std::string::npos);
        EXPECT_NE(alert.message.find("1 to 12"), std::string::npos) << alert.message;
    }
    // With 200 even draws from the 9000 possible values, about two repeats are expected, so
    // roughly 198 distinct ones. The limit of 100 leaves ample room for chance while still
    // catching a constant or a very small range.
    EXPECT_GT(seen.size(), 100u);  // a random source, not a fixed passcode
}

TEST_F(JobTypeDialogs, SecurePrintPasscodeRules) {
    // The value in stored is what the caller passes in, and expected is what it must hold after
    // the call. When the dialog is refused and cancelled the two are equal, as with "777".
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        const char* passcode;  // typed after clearing (nullptr: left as opened)
        const char* confirm;
        bool refused;  // an invalid-passcode notice, then Cancel
        std::optional<std::string> expected;
    } cases[] = {
        {"match", std::nullopt, "4321", "4321", false, "4321"},
        {"mismatch keeps the stored passcode", "777", "1234", "1235", true, "777"},
        {"confirmation missing", std::nullopt, "1234", "", true, std::nullopt},
        {"stored passcode kept by OK", "9876", nullptr, nullptr, false, "9876"},
        {"twelve digits", std::nullopt, "123456789012", "123456789012", false, "123456789012"},
        {"typing past twelve digits is refused", std::nullopt, "1234567890123", "123456789012", false, "123456789012"},
        {"letters are refused", std::nullopt, "12ab", "12", false, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver_.clearRecords();
        // The passcode goes in before the confirmation because the confirmation field is enabled
        // only while the passcode field has text. Clearing first removes a stored passcode that
        // the field may open with. In the thirteen-digit row the last digit is rejected, so the
        // field holds 123456789012 and matches the confirmation.
        if (c.passcode) driver_.clear(tpde(kSecurePasscode)).type(tpde(kSecurePasscode), c.passcode);
        if (c.confirm) driver_.clear(tpde(kSecureConfirm)).type(tpde(kSecureConfirm), c.confirm);
        driver_.command(FourCC("ok  "));
        // A refused OK leaves the dialog open behind its notice, so the script needs a Cancel as
        // well to end the modal loop.
        if (c.refused) driver_.answerAlert(text("OK Command")).command(FourCC("not!"));
        std::optional<std::string> passcode = c.stored;
        bool accepted = false;
        ASSERT_EQ(RunModalSecurePrintSetup(bundle_.get(), passcode, &accepted), noErr);
        expectPlayed();
        EXPECT_EQ(accepted, !c.refused);
        EXPECT_EQ(passcode, c.expected);
        if (c.refused) {
            ASSERT_EQ(driver_.alerts().size(), 1u);
            EXPECT_EQ(driver_.alerts()[0].title, text("Invalid Secure Print Passcode Header"));
            EXPECT_EQ(driver_.alerts()[0].level, ui::AlertLevel::Caution);
            EXPECT_FALSE(driver_.alerts()[0].secret);
        } else {
            EXPECT_TRUE(driver_.alerts().empty());
        }
    }
}

// What the dialog shows, checked from inside its modal loop: an unknown command "Tprb"
// reaches the application's handler, which records the passcode field's text and whether
// the confirmation is open.
TEST_F(JobTypeDialogs, SecurePrintShowsOnlyAReleasableStoredPasscode) {
    // The shown flag tells whether the stored passcode may appear in the field. "1234567890123"
    // has thirteen digits, one over the limit of twelve, and "12x4" contains a letter, so both
    // open as an empty field.
    struct Case {
        std::optional<std::string> stored;
        bool shown;
    } cases[] = {{"246810", true}, {"1234567890123", false}, {"12x4", false}, {std::nullopt, false}};
    auto& app = ui::Application::shared();
    std::vector<std::pair<std::string, bool>> seen;
    auto handler = app.installHandler({ui::kEventCommandProcess}, [&](ui::Event& e) -> OSStatus {
        // Other commands must be passed on as not handled; if this handler claimed them, OK and
        // Cancel would not reach the dialog.
        if (e.command.id != FourCC("Tprb")) return eventNotHandledErr;
        ui::Window* w = app.modalWindow();
        seen.emplace_back(w->findControl(tpde(kSecurePasscode))->text(), w->findControl(tpde(kSecureConfirm))->enabled());
        return noErr;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("none"));
        // The handler keeps appending to this one vector, so each case has to start with it empty.
        seen.clear();
        const FourCC probe("Tprb");
        // Three probes per case: as opened, after typing "5" over the cleared field, and after
        // emptying it again.
        driver_.command(probe);
        driver_.clear(tpde(kSecurePasscode)).type(tpde(kSecurePasscode), "5").command(probe);
        driver_.clear(tpde(kSecurePasscode)).command(probe);
        driver_.command(FourCC("not!"));
        std::optional<std::string> passcode = c.stored;
        ASSERT_EQ(RunModalSecurePrintSetup(bundle_.get(), passcode), noErr);
        expectPlayed();
        // For "246810" this gives {"246810", true}, {"5", true}, {"", false}. For "12x4" the first
        // entry is {"", false} instead, because nothing is shown and the confirmation stays
        // closed.
        const std::vector<std::pair<std::string, bool>> expected = {
            {c.shown ? *c.stored : "", c.shown}, {"5", true}, {"", false}};
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(passcode, c.stored);  // Cancel
    }
    // The handler writes into a local vector, so it must not outlive this test.
    handler.remove();
}

// The help command leaves the dialog open, so a Cancel follows it each time. Records are not
// cleared between the three dialogs, so the help pages are listed in the order the dialogs are run
// here.
TEST_F(JobTypeDialogs, SetupDialogsOpenTheirHelpPages) {
    std::optional<std::string> passcode;
    driver_.command(FourCC("Thlp")).command(FourCC("not!"));
    RunModalSecurePrintSetup(bundle_.get(), passcode);
    std::int64_t time = 0;
    driver_.command(FourCC("Thlp")).command(FourCC("not!"));
    RunModalDelayedPrintSetup(bundle_.get(), time);
    SavedJobFields fields;
    driver_.command(FourCC("Thlp")).command(FourCC("not!"));
    RunModalSavedJobDialog(bundle_.get(), fields);
    expectPlayed();
    ASSERT_EQ(driver_.helpPages().size(), 3u);
    EXPECT_EQ(driver_.helpPages()[0].page, "How_to/m_ht_use_Secure_Print.htm");
    EXPECT_EQ(driver_.helpPages()[1].page, "How_to/m_ht_use_Delayed_Print.htm");
    EXPECT_EQ(driver_.helpPages()[2].page, "Paper_Output/Job_Type/db_save_to_mailbox_e.htm");
}

TEST_F(JobTypeDialogs, DelayedPrintStartsAtTheNextSuchClockTime) {
    // The field holds only a time of day; the date has to be worked out from ARD_NOW in the given
    // zone. At 09:00, choosing 8:00 means tomorrow, 10:00 means today, and 9:00 itself still
    // counts as today. In New York 2:30 does not exist on 10 March 2024, when clocks jump from
    // 2:00 to 3:00, so 3:30 is expected. The last row crosses the same change: adding 24 hours to
    // 8:00 on the 9th would give 9:00 on the 10th, not 8:00.
    struct Case {
        const char* zone;
        const char* now;
        int chosen;  // seconds of day set in the field
        LocalDateTime expected;
    } cases[] = {
        {"UTC", "2024-06-01T09:00:00Z", 8 * 3600, {2024, 6, 2, 8, 0, 0}},
        {"UTC", "2024-06-01T09:00:00Z", 10 * 3600, {2024, 6, 1, 10, 0, 0}},
        {"UTC", "2024-06-01T09:00:00Z", 9 * 3600, {2024, 6, 1, 9, 0, 0}},
        {"America/New_York", "2024-03-10T01:00:00-05:00", 2 * 3600 + 1800, {2024, 3, 10, 3, 30, 0}},
        {"America/New_York", "2024-03-09T09:00:00-05:00", 8 * 3600, {2024, 3, 10, 8, 0, 0}},
    };
    for (const Case& c : cases) {
        // The zone has to be set before the starting time is built on the lines below, and ARD_NOW
        // before the dialog asks for the current time.
        SCOPED_TRACE(std::string(c.zone) + " " + c.now);
        ::setenv("TZ", c.zone, 1);
        ::setenv("ARD_NOW", c.now, 1);
        // Starts from a date in 2030 that no row expects, so the comparison succeeds only if the
        // dialog replaced the whole value and kept nothing of the old date.
        std::int64_t time = *WallClockOfFields({2030, 1, 1, 13, 14, 15});
        driver_.setValue(tpde(21001), c.chosen).command(FourCC("ok  "));
        bool accepted = false;
        ASSERT_EQ(RunModalDelayedPrintSetup(bundle_.get(), time, &accepted), noErr);
        expectPlayed();
        EXPECT_TRUE(accepted);
        EXPECT_EQ(LocalFields(time), c.expected);
    }
}

TEST_F(JobTypeDialogs, DelayedPrintShowsTheStoredTimeAndCancelKeepsIt) {
    auto& app = ui::Application::shared();
    // One ordinary time, then a negative and a huge value. The last two must open as 0, midnight,
    // yet come back unchanged after Cancel.
    for (std::int64_t stored : {*WallClockOfFields({2030, 1, 1, 13, 14, 15}), std::int64_t{-5},
                                std::int64_t{999999999999999}}) {
        // A field value of 0 is a valid result, so -1 marks a probe that never ran.
        int shown = -1;
        auto handler = app.installHandler({ui::kEventCommandProcess}, [&](ui::Event& e) -> OSStatus {
            if (e.command.id == FourCC("Tprb")) shown = app.modalWindow()->findControl(tpde(21001))->value();
            return eventNotHandledErr;
        });
        // The field is changed to 01:00 before Cancel, so an unchanged result shows that the edit
        // was really dropped.
        driver_.command(FourCC("Tprb")).setValue(tpde(21001), 3600).command(FourCC("not!"));
        std::int64_t time = stored;
        ASSERT_EQ(RunModalDelayedPrintSetup(bundle_.get(), time), noErr);
        handler.remove();
        expectPlayed();
        // The ordinary time 13:14:15 is 46800 + 840 + 15 = 47655 seconds of the day.
        EXPECT_EQ(shown, stored > 0 && stored < 999999999999 ? 13 * 3600 + 14 * 60 + 15 : 0) << stored;
        EXPECT_EQ(time, stored);
    }
}

// Controls of the saved-job dialog: job name, folder number, protection box, passcode and its
// confirmation.
constexpr std::int32_t kJobName = 2002, kFolder = 2015, kProtect = 2005, kPasscode = 2007, kConfirm = 2010;

TEST_F(JobTypeDialogs, SavedJobFolderNumbers) {
    // Folders run from 1 to 200 and are judged by value, not by length: "007" counts as 7 and is
    // accepted, while "000" is zero and is refused. An accepted folder is returned exactly as
    // typed, leading zeros included.
    struct Case {
        const char* folder;
        bool accepted;
    } cases[] = {{"200", true}, {"1", true}, {"007", true}, {"201", false}, {"0", false}, {"000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        driver_.clearRecords();
        driver_.type(tpde(kFolder), c.folder).command(FourCC("ok  "));
        // This notice's button is looked up under "OK", whereas the passcode notices use "OK
        // Command"; the answer has to name the right one.
        if (!c.accepted) driver_.answerAlert(text("OK")).command(FourCC("not!"));
        SavedJobFields fields;
        bool accepted = false;
        ASSERT_EQ(RunModalSavedJobDialog(bundle_.get(), fields, &accepted), noErr);
        expectPlayed();
        EXPECT_EQ(accepted, c.accepted);
        // A refused folder is followed by Cancel, so the record must still say that it has no
        // location.
        EXPECT_EQ(fields.noLocation, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(fields.savedJobLocation, c.folder);
            EXPECT_TRUE(driver_.alerts().empty());
        } else {
            ASSERT_EQ(driver_.alerts().size(), 1u);
            EXPECT_EQ(driver_.alerts()[0].title, text("Invalid Mailbox Headline"));
            EXPECT_NE(driver_.alerts()[0].message.find("1 to 200"), std::string::npos) << driver_.alerts()[0].message;
        }
    }
}

// Three runs share one record, so each opens with what the run before left in it. The order
// matters: the later runs rely on folder "12" from the first.
TEST_F(JobTypeDialogs, SavedJobNameAndHistories) {
    // A typed name and folder: committed to the record and to the input history.
    testing::internal::CaptureStderr();
    driver_.clear(tpde(kJobName)).type(tpde(kJobName), "Quarterly report").type(tpde(kFolder), "12");
    driver_.command(FourCC("ok  "));
    SavedJobFields fields;
    ASSERT_EQ(RunModalSavedJobDialog(bundle_.get(), fields), noErr);
    // Fetching the captured text also ends the capture, so output from the later runs goes to
    // stderr as usual.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Values restored.\n"), std::string::npos);
    expectPlayed();
    EXPECT_FALSE(fields.useJobName);
    EXPECT_EQ(fields.savedJobName, "Quarterly report");
    EXPECT_EQ(fields.savedJobLocation, "12");
    // Kept for the last line of the test. Neither the run that picks the document's name nor the
    // cancelled one may alter the file.
    const std::string history = historyFile();
    EXPECT_NE(history.find("Quarterly report"), std::string::npos);
    EXPECT_NE(history.find("savedJobNames"), std::string::npos);
    EXPECT_NE(history.find("mailboxNumbers"), std::string::npos);

    // The document's name chosen from the list; Cancel afterwards changes nothing.
    driver_.chooseComboItem(tpde(kJobName), 0).command(FourCC("ok  "));
    ASSERT_EQ(RunModalSavedJobDialog(bundle_.get(), fields), noErr);
    expectPlayed();
    EXPECT_TRUE(fields.useJobName);
    EXPECT_EQ(fields.savedJobLocation, "12");

    // A copy, because the next call works on the same record and the comparison needs its values
    // from before the cancelled edits.
    const SavedJobFields before = fields;
    driver_.clear(tpde(kJobName)).type(tpde(kJobName), "Other").clear(tpde(kFolder)).type(tpde(kFolder), "99");
    driver_.command(FourCC("not!"));
    ASSERT_EQ(RunModalSavedJobDialog(bundle_.get(), fields), noErr);
    expectPlayed();
    EXPECT_EQ(fields.savedJobName, before.savedJobName);
    EXPECT_EQ(fields.useJobName, before.useJobName);
    EXPECT_EQ(historyFile(), history);
}

TEST_F(JobTypeDialogs, SavedJobPasscodes) {
    // The generated and refused flags select both the script and the checks: each brings up one
    // notice, but only a refusal leaves the dialog open and needs a Cancel. When neither is set,
    // OK closes the dialog at once.
    struct Case {
        const char* name;
        bool tick;            // click the protection box (from off)
        const char* passcode;
        const char* confirm;
        bool generated, refused;
    } cases[] = {
        {"matching", true, "12345678901234567890", "12345678901234567890", false, false},
        {"one digit", true, "5", "5", false, false},
        {"different", true, "1234", "4321", false, true},
        {"both empty", true, "", "", true, false},
        {"box off keeps the earlier passcode", false, nullptr, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver_.clearRecords();
        // OK is disabled while the folder is empty, so even the passcode cases have to enter one.
        driver_.type(tpde(kFolder), "5");
        if (c.tick) driver_.click(tpde(kProtect));
        // The fields open showing the earlier passcode "1111"; emptying the passcode empties
        // (and closes) the confirmation too.
        if (c.passcode) driver_.clear(tpde(kPasscode)).type(tpde(kPasscode), c.passcode);
        // An empty confirmation is skipped rather than typed, since the field is already closed
        // once the passcode is empty.
        if (c.confirm && *c.confirm) driver_.clear(tpde(kConfirm)).type(tpde(kConfirm), c.confirm);
        driver_.command(FourCC("ok  "));
        if (c.generated || c.refused) driver_.answerAlert(text("OK Command"));
        if (c.refused) driver_.command(FourCC("not!"));
        SavedJobFields fields;
        // An earlier passcode is present while protection is off. This lets the checks tell a kept
        // passcode from a replaced one, and the flag from the value: with the box left off, "1111"
        // survives but passcodePresent stays false.
        fields.securePasscode = "1111";
        bool accepted = false;
        ASSERT_EQ(RunModalSavedJobDialog(bundle_.get(), fields, &accepted), noErr);
        expectPlayed();
        EXPECT_EQ(accepted, !c.refused);
        if (c.refused) {
            EXPECT_EQ(fields.securePasscode, "1111");
            EXPECT_FALSE(fields.passcodePresent);
            ASSERT_EQ(driver_.alerts().size(), 1u);
            EXPECT_NE(driver_.alerts()[0].message.find("1 to 20"), std::string::npos);
        } else if (c.generated) {
            ASSERT_TRUE(fields.securePasscode);
            EXPECT_EQ(fields.securePasscode->size(), 4u);
            ASSERT_EQ(driver_.alerts().size(), 1u);
            EXPECT_TRUE(driver_.alerts()[0].secret);
            EXPECT_NE(driver_.alerts()[0].message.find(*fields.securePasscode), std::string::npos);
            // Saved jobs allow up to twenty digits, against twelve for secure print, so the range
            // in the notice differs between the two dialogs.
            EXPECT_NE(driver_.alerts()[0].message.find("1 to 20"), std::string::npos);
        } else if (c.tick) {
            EXPECT_TRUE(fields.passcodePresent);
            EXPECT_EQ(fields.securePasscode, c.passcode);
        } else {
            EXPECT_FALSE(fields.passcodePresent);
            EXPECT_EQ(fields.securePasscode, "1111");
        }
        // Passcodes never reach the input history.
        const std::string history = historyFile();
        // The passcode "5" is not among the searched values: the folder typed in every case is
        // also "5", and folder numbers do go into the history.
        for (const char* secret : {"1111", "1234", "4321", "12345678901234567890"})
            EXPECT_EQ(history.find(secret), std::string::npos) << secret;
    }
}

// Enable states from opening on: OK needs a folder; the confirmation row opens by the
// passcode field's state (a single digit is enough).
TEST_F(JobTypeDialogs, SavedJobEnableRules) {
    // As in the secure-print test, a probe command handled inside the modal loop records the state
    // after each step, and other commands are passed on.
    auto& app = ui::Application::shared();
    std::vector<std::pair<bool, bool>> seen;  // (OK enabled, confirmation enabled)
    auto handler = app.installHandler({ui::kEventCommandProcess}, [&](ui::Event& e) -> OSStatus {
        if (e.command.id != FourCC("Tprb")) return eventNotHandledErr;
        ui::Window* w = app.modalWindow();
        seen.emplace_back(w->findControl(tpde(1))->enabled(), w->findControl(tpde(kConfirm))->enabled());
        return noErr;
    });
    const FourCC probe("Tprb");
    driver_.command(probe);                                      // opened: no folder, box off
    driver_.type(tpde(kFolder), "3").command(probe);             // folder typed
    driver_.click(tpde(kProtect)).command(probe);                // box on, no passcode yet
    driver_.type(tpde(kPasscode), "7").command(probe);           // one digit
    driver_.clear(tpde(kPasscode)).command(probe);               // emptied
    driver_.clear(tpde(kJobName)).command(probe);                // no job name
    driver_.command(FourCC("not!"));
    SavedJobFields fields;
    ASSERT_EQ(RunModalSavedJobDialog(bundle_.get(), fields), noErr);
    handler.remove();
    expectPlayed();
    // One pair per probe, in script order. The fourth is the only one with the confirmation open,
    // after the digit "7"; emptying the passcode closes it again but leaves OK enabled. In the
    // last pair OK is off although folder "3" is still there, so a job name is required as well.
    const std::vector<std::pair<bool, bool>> expected = {{false, false}, {true, false}, {true, false},
                                                         {true, true},   {true, false}, {false, false}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace ard
