// The Job Notes panel and its preferences dialog in the real bundle, shown in the test
// host with private preference folders and a fixed console user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "common/prefs/Preferences.h"
#include "jobnotes/JobNotesText.h"
#include "platform/graphics/Image.h"
#include "platform/core/PropertyList.h"
#include "platform/print/Ticket.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/EditText.h"
#include "platform/ui/Window.h"
#include "tests/common/prefs/PreferenceFolders.h"
#include "tests/support/TestHost.h"

namespace ard::test {
namespace {

const ui::ControlID kJobName = tpde(2001), kSender = tpde(2002), kRecipient = tpde(2003), kBanner = tpde(2004),
                    kJobStart = tpde(2005), kInfo = tpde(2006), kPrefsButton = tpde(2007);
// The boxes of the preferences dialog carry their own signature, so their numbers cannot clash
// with those of the panel's controls.
ui::ControlID prefsBox(int n) { return ui::ControlID{FourCC("Tjnp"), n}; }

constexpr const char* kMessage = "com.tarvo.print.JobNotesMessage";
constexpr const char* kSheet = "com.tarvo.print.JobNotesSheetMessage";
constexpr const char* kInfoKey = "com.tarvo.print.JobNotesAdditionalInfo";
constexpr const char* kUseJobName = "com.tarvo.print.JobNotesUseJobName";
constexpr const char* kJobNameKey = "com.tarvo.print.JobNotesJobName";
constexpr const char* kSenderFlag = "com.tarvo.print.JobNotesSenderUseLoginName";
constexpr const char* kSenderKey = "com.tarvo.print.JobNotesSenderName";
constexpr const char* kRecipientFlag = "com.tarvo.print.JobNotesRecipientUseLoginName";
constexpr const char* kRecipientKey = "com.tarvo.print.JobNotesRecipient";
// These are the keys that hold text. With the three Boolean flags they make up the nine keys the
// panel writes.
constexpr const char* kStringKeys[] = {kMessage, kSheet, kInfoKey, kJobNameKey, kSenderKey, kRecipientKey};

// The host is optional and starts only in open(), so a test can first prepare history files,
// preferences or another console user. Everything the helpers reach through host requires that
// open() has run.
class JobNotesPanel : public PreferenceFolders {
protected:
    void SetUp() override {
        // The folders are set up by the base class before the variables, and TearDown undoes them
        // in the reverse order.
        PreferenceFolders::SetUp();
        ::setenv("ARD_CONSOLE_USER", "tester", 1);
        ::setenv("LANGUAGE", "en", 1);
    }
    void TearDown() override {
        // The host goes first, while the folders and variables it ran with still exist.
        host.reset();
        ::unsetenv("ARD_CONSOLE_USER");
        ::unsetenv("LANGUAGE");
        PreferenceFolders::TearDown();
    }
    // Starts the dialog and shows the Job Notes panel.
    void open() {
        // emplace() destroys an earlier host and builds a new one, so a test may call open() more
        // than once.
        host.emplace();
        ASSERT_EQ(host->startAndOpen(), noErr);
        showPanel();
    }
    void showPanel() { ASSERT_TRUE(host->showPanel("Job Notes")) << "no Job Notes panel in the selector"; }
    // Any error from the ticket becomes nullopt, which lets a test tell a removed key from an
    // empty text.
    std::optional<std::string> string(const char* key) {
        std::string s;
        if (print::PMTicketGetCFString(host->ticket(), key, s) != noErr) return std::nullopt;
        return s;
    }
    // The same holds for flags: a missing key must not look like a stored false.
    std::optional<bool> flag(const char* key) {
        bool b = false;
        if (print::PMTicketGetCFBoolean(host->ticket(), key, b) != noErr) return std::nullopt;
        return b;
    }
    std::string text(ui::ControlID id) { return host->find(id)->text(); }
    // Walks the whole control tree and counts every control with this id. A lookup with find()
    // returns a single control and would not show that a pane was built twice.
    int count(ui::ControlID id) {
        int n = 0;
        // The lambda calls itself for the children, so it needs a named std::function that it can
        // capture by reference.
        std::function<void(const ui::Control&)> walk = [&](const ui::Control& c) {
            if (c.id() == id) ++n;
            for (const auto& child : c.children()) walk(*child);
        };
        walk(host->window().root());
        return n;
    }
    ui::ScriptedDriver& driver() { return host->driver(); }
    std::optional<TestHost> host;
};

TEST_F(JobNotesPanel, WritesTheNineKeysWithTypedAndAutomaticNames) {
    open();
    EXPECT_EQ(text(kJobName), "Use Job Name");
    EXPECT_EQ(text(kSender), "Use Login Name");
    EXPECT_EQ(host->window().focus(), host->find(kJobName));
    // The sender box already holds "Use Login Name", so it is cleared before the typing; the job
    // start box is empty and needs no clearing.
    driver().clear(kSender).type(kSender, "Ana Ortiz").type(kJobStart, "Staple it");
    host->play();
    ASSERT_EQ(host->writeTicket(), noErr);
    EXPECT_EQ(string(kMessage), "Staple it");
    EXPECT_EQ(string(kSheet), std::nullopt);  // empty messages remove their keys
    EXPECT_EQ(string(kInfoKey), std::nullopt);
    EXPECT_EQ(flag(kUseJobName), true);
    // The automatic job name is stored as the console user's name, set to "tester" in SetUp,
    // beside a flag that stays true.
    EXPECT_EQ(string(kJobNameKey), "tester");
    // A typed name turns its flag off, while the untouched recipient keeps the flag on and gets
    // the console user's name.
    EXPECT_EQ(flag(kSenderFlag), false);
    EXPECT_EQ(string(kSenderKey), "Ana Ortiz");
    EXPECT_EQ(flag(kRecipientFlag), true);
    EXPECT_EQ(string(kRecipientKey), "tester");
    EXPECT_EQ(host->ticket().itemRecord(kSenderKey)->client, "com.tarvo.printingmanager");

    // Emptying a message removes the key written before.
    driver().clear(kJobStart);
    host->play();
    ASSERT_EQ(host->writeTicket(), noErr);
    EXPECT_EQ(string(kMessage), std::nullopt);
}

TEST_F(JobNotesPanel, ReadsFlagsAsTrueUnlessTheTicketSaysFalse) {
    open();
    auto& t = host->ticket();
    print::PMTicketSetCFString(t, "x", kUseJobName, "false");  // wrong type: true
    // This text must not show up, because the flag above counts as true and the automatic entry
    // wins over a stored name.
    print::PMTicketSetCFString(t, "x", kJobNameKey, "Ignored");
    print::PMTicketSetCFBoolean(t, "x", kSenderFlag, false);
    print::PMTicketSetSInt32(t, "x", kSenderKey, 7);  // wrong type: absent
    print::PMTicketSetCFBoolean(t, "x", kRecipientFlag, false);
    print::PMTicketSetCFString(t, "x", kRecipientKey, "Bo");
    print::PMTicketSetSInt32(t, "x", kSheet, 1);
    ASSERT_EQ(host->readTicket(), noErr);
    EXPECT_EQ(text(kJobName), "Use Job Name");
    // The flag is off but its name is a number and so unusable, which leaves the box empty. The
    // write below then turns the flag back on.
    EXPECT_EQ(text(kSender), "");
    EXPECT_EQ(text(kRecipient), "Bo");
    EXPECT_EQ(text(kBanner), "");
    ASSERT_EQ(host->writeTicket(), noErr);
    EXPECT_EQ(flag(kUseJobName), true);
    EXPECT_EQ(string(kJobNameKey), "tester");
    EXPECT_EQ(flag(kSenderFlag), true);  // an empty box is the automatic entry
    EXPECT_EQ(flag(kRecipientFlag), false);
    EXPECT_EQ(string(kRecipientKey), "Bo");
    // The number stored under this key was read as an empty message, and writing an empty message
    // removes the key.
    EXPECT_EQ(string(kSheet), std::nullopt);
}

TEST_F(JobNotesPanel, HostileTicketTextsAreWrittenInTheSafeForm) {
    open();
    // The length 5 is passed because the constructor would otherwise stop at the zero byte after
    // "A".
    const std::string hostile[] = {"\x1b%-12345X@PJL ENTER LANGUAGE=PCL\r\n", std::string("A\0B\fC", 5),
                                   std::string(10000, 'x'), "ok\xff\xc0\xafend", "line\x85two\xe2\x80\xa8three"};
    for (const std::string& h : hostile) {
        auto& t = host->ticket();
        // The flags have to be off. With a flag on, the panel would show the automatic entry and
        // the text under test would never reach the name box.
        for (const char* key : {kUseJobName, kSenderFlag, kRecipientFlag}) print::PMTicketSetCFBoolean(t, "x", key, false);
        for (const char* key : kStringKeys) t.setItem("x", key, Value(h));
        ASSERT_EQ(host->readTicket(), noErr);
        ASSERT_EQ(host->writeTicket(), noErr);
        for (const char* key : kStringKeys) {
            auto written = string(key);
            // Comparing pointers is enough here, since kStringKeys holds these very constants.
            const bool message = key == kMessage || key == kSheet;
            const std::size_t limit = message ? jobnotes::kMessageLimit : jobnotes::kNameLimit;
            if (!written) continue;  // nothing safe was left
            EXPECT_TRUE(jobnotes::IsJobNotesSafeText(*written, key == kMessage || key == kSheet || key == kInfoKey, limit))
                << key << ": " << *written;
            EXPECT_EQ(written->find('\x1b'), std::string::npos);
            EXPECT_EQ(written->find('\r'), std::string::npos);
        }
    }
    // The ticket still holds the result of the last case. Both the lone byte 0x85 and the line
    // separator U+2028 disappear without leaving a line feed, so the three parts run together even
    // in a message.
    EXPECT_EQ(string(kSheet), "line" "two" "three");
    EXPECT_EQ(string(kSenderKey), "line" "two" "three");
    // The first case keeps its text without the escape and ends with one line feed.
    auto& t = host->ticket();
    // The loop has overwritten the first case, so it is read and written once more. Its closing
    // "\r\n" becomes a single line feed.
    t.setItem("x", kSheet, Value(hostile[0]));
    ASSERT_EQ(host->readTicket(), noErr);
    ASSERT_EQ(host->writeTicket(), noErr);
    EXPECT_EQ(string(kSheet), "%-12345X@PJL ENTER LANGUAGE=PCL\n");
}

TEST_F(JobNotesPanel, NamesRefuseControlCharactersAndHideSuchHistoryEntries) {
    auto history = Dictionary::create();
    // The history is written before open(), so that the combo box finds it when it is filled. The
    // entry with the escape character is left out of the list, not shown in a shortened form.
    history->set("jobNotesSenderName", Value(Array::create({Value("Esc\x1b" "ape"), Value("Cleo")})));
    ASSERT_TRUE(WriteUserPreferences(kInputHistoryFile, Value(history)));
    open();
    auto* sender = static_cast<ui::ComboBox*>(host->find(kSender));
    EXPECT_EQ(sender->items(), (std::vector<std::string>{"Use Login Name", "Cleo"}));
    // The last literal is split because "B" is a hexadecimal digit and would otherwise be taken
    // into the escape before it.
    driver().clear(kSender).type(kSender, "A\x1b").type(kSender, "\xc2\x9b" "B");
    host->play();
    EXPECT_EQ(sender->text(), "AB");  // each refused character alone
    // The two bytes c2 9b are one character, U+009B, so with the escape there are two refusals and
    // two beeps, not three.
    EXPECT_EQ(driver().beeps(), 2);
    // Messages take line feeds, nothing else of the kind.
    driver().type(kBanner, "x\ty\n");
    host->play();
    // The tab is dropped and the characters on both sides of it stay.
    EXPECT_EQ(text(kBanner), "xy\n");
}

TEST_F(JobNotesPanel, ReturnBreaksTheLineAtTheCaretWithinTheLimit) {
    open();
    auto* banner = static_cast<ui::EditText*>(host->find(kBanner));
    driver().type(kBanner, "ab");
    host->play();
    // Places the caret between "a" and "b", so that a line feed added at the end of the text would
    // show as a wrong result.
    banner->setSelection(1, 1);
    driver().type(kBanner, "\n");
    host->play();
    EXPECT_EQ(banner->text(), "a\nb");
    // The caret ends after the new line feed: position 1 plus one character.
    EXPECT_EQ(banner->selection(), (ui::TextSelection{2, 2}));
    // At the limit Return beeps and changes nothing.
    auto* info = static_cast<ui::EditText*>(host->find(kInfo));
    // The text is set directly, so the field is exactly full before Return is the first thing
    // typed into it.
    info->setText(std::string(jobnotes::kAdditionalInfoLimit, 'i'));
    driver().type(kInfo, "\n");
    host->play();
    EXPECT_EQ(info->text().size(), jobnotes::kAdditionalInfoLimit);
    // The count covers the whole test, so the accepted Return in the banner made no sound.
    EXPECT_EQ(driver().beeps(), 1);
}

TEST_F(JobNotesPanel, WithoutAConsoleUserTheAutomaticNamesAreRemoved) {
    ::setenv("ARD_CONSOLE_USER", "", 1);
    open();
    // An item is already there, so the write has to remove it and cannot pass by merely adding
    // nothing.
    host->ticket().setItem("x", kJobNameKey, Value(""));
    ASSERT_EQ(host->writeTicket(), noErr);
    for (const char* key : {kJobNameKey, kSenderKey, kRecipientKey}) EXPECT_FALSE(print::PMTicketContainsItem(host->ticket(), key)) << key;
    // The flag is still written as true although there is no name to go with it.
    EXPECT_EQ(flag(kUseJobName), true);
}

TEST_F(JobNotesPanel, TypedNamesEnterTheHistoryOnlyWhenTheDialogPrinted) {
    // The cancelled round must come first. Both rounds use the same preference folder, and a
    // printed round would leave "Dana" in the file, so the cancelled one could no longer be
    // judged.
    for (OSStatus status : {OSStatus(userCanceledErr), OSStatus(noErr)}) {
        open();
        driver().clear(kRecipient).type(kRecipient, "Dana");
        host->play();
        ASSERT_EQ(host->extension().terminate(status), noErr);
        // The file is expected after a cancel as well; only the entry for the recipient must be
        // missing from it.
        DictionaryRef file = CopyUserPreferences(kInputHistoryFile);
        ASSERT_TRUE(file);
        ArrayRef entries = file->getArray("jobNotesRecipientName");
        if (status == noErr) {
            ASSERT_TRUE(entries);
            EXPECT_EQ(*entries->at(0).string(), "Dana");
        } else {
            EXPECT_FALSE(entries) << "a cancelled dialog recorded its names";
        }
        // Ends this dialog before the next round, which then begins with a new host.
        host.reset();
    }
}

TEST_F(JobNotesPanel, ClosingAndOpeningAgainBuildsThePaneOnce) {
    open();
    driver().type(kInfo, "kept");
    host->play();
    // Two rounds of closing and opening, so the panel is shown three times in all.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(host->extension().close(), noErr);
        ASSERT_EQ(host->extension().open(), noErr);
        showPanel();
    }
    for (auto id : {kJobName, kSender, kRecipient, kBanner, kJobStart, kInfo, kPrefsButton}) EXPECT_EQ(count(id), 1);
    // The text was typed before the first close and never written to the ticket, so the controls
    // themselves have to keep it.
    EXPECT_EQ(text(kInfo), "kept");
    // A single item means that the automatic entry is not added again on each opening.
    EXPECT_EQ(static_cast<ui::ComboBox*>(host->find(kJobName))->itemCount(), 1);
}

// A picture is drawn at its natural size, centred: a pane smaller than it cuts its edges off.
TEST_F(JobNotesPanel, EachPictureFitsItsPane) {
    open();
    for (int id : {2021, 2022, 2023}) {
        ui::Control* pane = host->find(tpde(id));
        ASSERT_TRUE(pane) << id;
        const auto drawn = pane->drawnImages();
        // Exactly one picture must be drawn, which also makes drawn[0] below valid.
        ASSERT_EQ(drawn.size(), 1u) << id;
        auto image = graphics::loadImageFile(kTrellanBundle + "/Contents/Resources/" + drawn[0]);
        ASSERT_TRUE(image) << drawn[0];
        EXPECT_GE(pane->frame().width(), image->width()) << drawn[0];
        EXPECT_GE(pane->frame().height(), image->height()) << drawn[0];
    }
}

TEST_F(JobNotesPanel, TerminateBeforeALateClickLeavesNothingBehind) {
    open();
    // The pointer is taken before terminate() and used after it, which requires that the control
    // outlives the panel.
    ui::Control* button = host->find(kPrefsButton);
    ASSERT_EQ(host->extension().terminate(noErr), noErr);
    // The panes outlive the panel: a late click and late typing reach no freed context.
    driver().click(kPrefsButton).type(kBanner, "late\n");
    host->play();
    // The late click must not open the preferences dialog.
    EXPECT_EQ(ui::Application::shared().modalWindow(), nullptr);
    EXPECT_EQ(button->window(), &host->window());
    EXPECT_EQ(driver().alerts().size(), 0u);
}

// What the preferences dialog showed, read while it runs.
std::vector<std::int32_t> peekPreferences(TestHost& host, std::vector<std::function<void(ui::ScriptedDriver&)>> steps) {
    std::vector<std::int32_t> seen;
    auto& app = ui::Application::shared();
    // The handler runs while play() is inside the modal dialog, the only time its boxes can be
    // read. It captures locals by reference, so it must not outlive this call.
    auto peek = app.installHandler({ui::kEventCommandProcess}, [&](ui::Event& e) -> OSStatus {
        ui::Window* w = app.modalWindow();
        // Other commands are passed on, and so is "Tchk" when no dialog is up. In that case seen
        // stays empty and the caller's comparison fails.
        if (e.command.id != FourCC("Tchk") || !w) return eventNotHandledErr;
        for (int id : {9000, 9001, 9002}) seen.push_back(w->findControl(prefsBox(id))->value());
        return noErr;
    });
    // The reading command is queued right after the click that opens the dialog and before the
    // caller's steps, so the result holds the values at opening, not those after the clicks. The
    // steps have to close the dialog.
    host.driver().click(kPrefsButton).command(FourCC("Tchk"));
    for (auto& s : steps) s(host.driver());
    host.play();
    return seen;
}

TEST_F(JobNotesPanel, PreferencesMissingShowAllCheckedAndOKWritesKeepingOtherKeys) {
    open();
    // Box 9001 is clicked after the reading, so all three values are still 1 while the saved
    // sender setting becomes 0.
    auto seen = peekPreferences(*host, {[](auto& d) { d.click(prefsBox(9001)).command(FourCC("ok  ")); }});
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 1, 1}));
    DictionaryRef file = CopyUserPreferences(kJobNotesFile);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getInt64("useDocumentNameAsJobName"), 1);
    EXPECT_EQ(file->getInt64("useLoginNameAsSenderName"), 0);
    EXPECT_EQ(file->getInt64("useLoginNameAsRecipientName"), 1);

    // A key the dialog does not know is added to the file, to see that the next OK changes its own
    // keys and leaves this one.
    file->set("somethingElse", Value("kept"));
    ASSERT_TRUE(WriteUserPreferences(kJobNotesFile, Value(file)));
    seen = peekPreferences(*host, {[](auto& d) { d.click(prefsBox(9000)).command(FourCC("ok  ")); }});
    // The dialog reads the file anew on each opening: the 0 saved for the sender a moment ago
    // shows up in the middle.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 0, 1}));
    file = CopyUserPreferences(kJobNotesFile);
    EXPECT_EQ(file->getInt64("useDocumentNameAsJobName"), 0);
    EXPECT_EQ(*file->getString("somethingElse"), "kept");

    // Cancel writes nothing.
    seen = peekPreferences(*host, {[](auto& d) { d.click(prefsBox(9002)).command(FourCC("not!")); }});
    EXPECT_EQ(CopyUserPreferences(kJobNotesFile)->getInt64("useLoginNameAsRecipientName"), 1);
}

TEST_F(JobNotesPanel, UnparsablePreferencesReadAsAllOnAndAreKeptAside) {
    // The property list ends in the middle of an element, so it cannot be parsed.
    writeBytes(userFile(kJobNotesFile), "<plist><dict><key>broken");
    open();
    auto seen = peekPreferences(*host, {[](auto& d) { d.command(FourCC("ok  ")); }});
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 1, 1}));
    EXPECT_EQ(filesEndingWith(userDir_, ".corrupt").size(), 1u);
    // OK writes a new readable file in the old place, next to the one set aside.
    EXPECT_EQ(CopyUserPreferences(kJobNotesFile)->getInt64("useLoginNameAsSenderName"), 1);
}

TEST_F(JobNotesPanel, UnwritablePreferencesAlertAndTheTypedTextSurvivesTheReread) {
    open();
    driver().type(kJobStart, "typed before");
    host->play();
    // The preferences folder's place is taken by a file: nothing can be written there.
    std::filesystem::remove_all(userDir_);
    // A plain file with the folder's name keeps the folder from being created again, so the save
    // has to fail.
    writeBytes(userDir_, "not a folder");
    testing::internal::CaptureStderr();
    // The answer to the alert is queued after the OK command, because the failed save is what
    // brings the alert up.
    peekPreferences(*host, {[](auto& d) { d.command(FourCC("ok  ")).answerAlert("OK"); }});
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(driver().alerts().size(), 1u);
    EXPECT_EQ(driver().alerts()[0].title, "The Job Notes preferences could not be saved.");
    EXPECT_NE(err.find("WriteUserPreferences() failed"), std::string::npos) << err;
    // The text was only typed and not yet written to the ticket, so filling the panel from the
    // ticket again would lose it unless it is carried over.
    EXPECT_EQ(text(kJobStart), "typed before");
}

}  // namespace
}  // namespace ard::test
