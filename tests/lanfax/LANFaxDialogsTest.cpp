// The LAN fax dialogs on the real bundle's windows, played with the scripted driver: the
// setup's options and recipients (with Cancel putting them back), the duplicate and
// removal questions, the dialing-string check, the recipient dialogs, the address book
// picker over a real contact store, and the cover sheet setup with its preview.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "lanfax/AddressBookPicker.h"
#include "lanfax/CoverSheetSetup.h"
#include "lanfax/DialingStringCheck.h"
#include "lanfax/FaxNumberNormalizer.h"
#include "lanfax/LANFaxSetup.h"
#include "lanfax/RecipientDialogs.h"
#include "platform/addressbook/StoredAddressBook.h"
#include "platform/core/LocalTime.h"
#include "platform/graphics/Pdf.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/Window.h"
#include "tests/common/ppd/PPDTestSupport.h"
#include "tests/common/prefs/PreferenceFolders.h"
#include "tests/platform/addressbook/BookFolder.h"

namespace ard::test {
namespace {

// The same number means different controls in different windows: 1000 is the tab control in the
// LAN fax setup, the name field in the recipient dialog and the group list in the picker.
ui::ControlID tpde(std::int32_t n) { return ui::ControlID{FourCC("TPDE"), n}; }
// The first two end a dialog, and the tests expect 1 back for OK and 2 for Cancel. The third is
// handled only by the handler that SetUp installs.
const FourCC kOK{"ok  "}, kCancel{"not!"}, kPeek{"Tchk"};
FaxField text(const char* s) { return std::make_shared<const std::string>(s); }

// A null first or last name becomes a null field, not an empty string, so tests can tell an absent
// name from an empty one. The fax number must not be null, because it goes straight into a
// std::string.
FaxRecipientRef recipient(const char* first, const char* last, const char* fax) {
    return MakeFaxRecipient(first ? text(first) : nullptr, last ? text(last) : nullptr, text(fax));
}

// The names come out in list order, so comparing the result checks order and content at once.
std::vector<std::string> names(const FaxRecipientList& list) {
    std::vector<std::string> out;
    for (long i = 0; i < list.count(); ++i) out.push_back(DisplayNameFromRecipient(list.recipientAtIndex(i)));
    return out;
}

// What a dialog showed when the script sent 'Tchk': a control's value, text or drawing.
struct Peek {
    std::int32_t n;
    std::string window;
};

// Each test queues its whole script on the driver first and then calls a function that runs a
// dialog modally; the queued steps play while that call blocks. Peeks in the script append to
// "seen", which the test examines after the call returns. Every test gets its own temporary folder
// and contact store.
class FaxDialogs : public ::testing::Test {
public:
    void SetUp() override {
        bundle = OpenMainBundle();
        ASSERT_TRUE(bundle);
        driver.attach();
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and "tmpl"
        // afterwards holds the real folder name.
        std::string tmpl = (std::filesystem::temp_directory_path() / "ard-fax-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        base = tmpl;
        ::setenv("ARD_USER_DATA_DIR", base.c_str(), 1);
        ::setenv("ARD_APPLICATION_SUPPORT_DIR", base.c_str(), 1);
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        // The shared address book is built on this very store, so what a test writes through
        // "store" is what the picker reads, and a group saved by a dialog can be read back here.
        store = addressbook::ContactStore::open(base + "/ardenta/AddressBook.sqlite");
        ASSERT_TRUE(store);
        addressbook::ABSetSharedAddressBook(addressbook::MakeStoredAddressBook(*store));
        auto& app = ui::Application::shared();
        peekHandler = app.installHandler({ui::kEventCommandProcess}, [this, &app](ui::Event& e) -> OSStatus {
            ui::Window* w = app.modalWindow();
            // Any other command is passed on as not handled; otherwise OK, Cancel and the dialogs'
            // own commands would stop at this handler. A peek with no modal window up is not
            // recorded either.
            if (e.command.id != kPeek || !w) return eventNotHandledErr;
            // The entry is added before any control is looked up, so one peek always makes one
            // entry, and tests can compare seen.size() with the number of peeks they queued.
            seen.emplace_back();
            for (std::int32_t n : watched)
                if (ui::Control* c = w->findControl(tpde(n))) {
                    seen.back().values[n] = c->value();
                    seen.back().texts[n] = c->text();
                    seen.back().enabled[n] = c->isEffectivelyEnabled();
                    seen.back().focused[n] = w->focus() == c;
                    if (auto* list = dynamic_cast<ui::DataBrowser*>(c)) {
                        std::vector<std::string> cells;
                        // Only the first column is recorded. A list without columns is asked with
                        // an empty property.
                        for (auto row : list->items())
                            cells.push_back(list->cellText(row, list->columns().empty() ? FourCC() : list->columns()[0].property));
                        seen.back().rows[n] = cells;
                    }
                    // Menu items count from 1 but the recorded titles from 0, so items[n].front()
                    // is menu item 1.
                    if (const auto& menu = c->menu())
                        for (int i = 1; i <= menu->count(); ++i) seen.back().items[n].push_back(menu->item(i)->title);
                    // A control that draws a document, such as the cover sheet preview, is parsed
                    // as a PDF, so tests can look for words on the page and check its size in
                    // points.
                    if (auto doc = c->drawnDocument())
                        if (auto pdf = graphics::PdfDocument::create(*doc)) {
                            seen.back().pageText[n] = pdf->pageText();
                            seen.back().pageSize[n] = {pdf->pageWidth(), pdf->pageHeight()};
                        }
                }
            return noErr;
        });
    }
    // The order matters: the handler and driver go first so nothing more reaches this fixture, and
    // the shared address book is dropped before the store it was built on is destroyed.
    void TearDown() override {
        peekHandler.remove();
        driver.detach();
        addressbook::ABSetSharedAddressBook(nullptr);
        store.reset();
        // ARD_NOW is not set in SetUp but by a test that pins the clock; clearing it here keeps
        // that time from reaching the next test.
        for (const char* v : {"ARD_USER_DATA_DIR", "ARD_APPLICATION_SUPPORT_DIR", "ARD_NOW"}) ::unsetenv(v);
        // With an error code, remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }
    // The script must be queued before this call. Both "options" and "list" are changed in place
    // by the dialog. Leftover actions count as a failure, since they mean the dialog closed before
    // the script was through. The checks are EXPECT, not ASSERT, because a gtest ASSERT cannot be
    // used in a function that returns a value.
    std::int32_t runSetup(const DictionaryRef& options, FaxRecipientList& list) {
        std::int32_t r = RunModalLANFaxSetup(bundle.get(), options, list);
        EXPECT_FALSE(driver.failed()) << driver.failure();
        EXPECT_EQ(driver.pending(), 0u) << "actions left over";
        return r;
    }
    // This only queues the peek; the recording happens when the dialog plays it. "watched" is read
    // at that moment, so it has to be filled before the dialog runs, though not before this call.
    ui::ScriptedDriver& peek() { return driver.command(kPeek); }
    // A null name is left unset on the card. The person is returned after being added so that
    // tests can use its uid for groups, for the own card and for comparisons.
    addressbook::Person person(const char* first, const char* last, std::vector<std::pair<std::string, std::string>> phones) {
        addressbook::Person p;
        if (first) p.firstName = first;
        if (last) p.lastName = last;
        for (auto& [number, label] : phones) p.phones.add(number, label);
        EXPECT_TRUE(store->addPerson(p));
        return p;
    }

    // One snapshot of the modal window, keyed by control number. A control that was not in the
    // window leaves no entry, and reading it with [] then yields 0, false or an empty value.
    struct Seen {
        std::map<std::int32_t, std::int32_t> values;
        std::map<std::int32_t, std::string> texts;
        std::map<std::int32_t, bool> enabled;
        std::map<std::int32_t, bool> focused;
        std::map<std::int32_t, std::vector<std::string>> rows;
        std::map<std::int32_t, std::vector<std::string>> items;  // menu item titles
        std::map<std::int32_t, std::string> pageText;
        std::map<std::int32_t, std::pair<double, double>> pageSize;
    };
    std::shared_ptr<Bundle> bundle;
    ui::ScriptedDriver driver;
    ui::EventHandlerRef peekHandler;
    // The control numbers that the next peeks record; numbers missing from the window are skipped.
    std::vector<std::int32_t> watched;
    // One entry per peek, in the order played. It grows through the whole test, so tests that loop
    // over cases clear it for each case.
    std::vector<Seen> seen;
    std::string base;
    std::unique_ptr<addressbook::ContactStore> store;
};

// The lists' column titles are fax texts like the rest of the windows: German for German.
TEST_F(FaxDialogs, ListColumnsAreTitledInThePersonsLanguage) {
    ::setenv("LANGUAGE", "de_DE", 1);
    // The destructor also runs when an ASSERT leaves the test early, so German cannot leak into
    // later tests, which choose pop-up items by their English titles.
    struct Restore {
        ~Restore() { ::unsetenv("LANGUAGE"); }
    } restore;
    struct Case {
        const char* window;
        std::int32_t list;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"Setup", 1111, {"Name", "Faxnummer", "Organisation", "Telefonnummer", "E-Mail-Adresse", "Postfach"}},
        {"Picker", 1000, {"Gruppe"}},
        {"Picker", 1001, {"Name", "Faxnummer"}},
    };
    for (const auto& c : cases) {
        ui::Window* w = nullptr;
        ASSERT_EQ(OpenFaxWindow(bundle.get(), c.window, w), noErr) << c.window;
        // The cast gives null both when the control is missing and when it is not a list, so the
        // one ASSERT below covers both.
        auto* list = dynamic_cast<ui::DataBrowser*>(w->findControl(tpde(c.list)));
        ASSERT_TRUE(list) << c.window;
        std::vector<std::string> titles;
        for (const auto& column : list->columns()) titles.push_back(column.title);
        EXPECT_EQ(titles, c.titles) << c.window;
        // The window was opened without a modal run, so no OK or Cancel will close it and it is
        // disposed of by hand.
        ui::Application::shared().disposeWindow(w);
    }
}

// With the clock pinned at 15:00 on 24 December and TZ set to UTC by SetUp, a send time of 09:00
// has already passed today, so it must be stored as 09:00 on 25 December.
TEST_F(FaxDialogs, OptionsAreWrittenOnOkAndShownAgain) {
    ::setenv("ARD_NOW", "2026-12-24T15:00:00Z", 1);
    auto options = Dictionary::create();
    // These entries exist beforehand so that OK has something to remove. The script switches off
    // the prefix and empties the notes; the card number is expected to be gone although no step
    // touches it.
    options->set("DialingPrefix", "9");
    options->set("CreditCard", "4111111111111111");
    options->set("CoverSheet", true);
    options->set("CoverSheetNotes", "old notes");
    FaxRecipientList list;
    driver.selectTab(tpde(1000), 3).chooseByTitle(tpde(1204), "G3 (Fixed)");
    // The time control counts seconds from midnight, so 9 * 3600 = 32400 is 09:00.
    driver.click(tpde(1225)).setValue(tpde(1209), 9 * 3600);  // Send At 09:00, before now
    driver.click(tpde(1211));                                 // prefix off
    driver.selectTab(tpde(1000), 2).clear(tpde(1306));        // notes emptied
    driver.command(kOK);
    ASSERT_EQ(runSetup(options, list), 1);
    EXPECT_EQ(options->getInt64("SendSpeed"), 2);
    // Neither the resolution nor the confirmation sheet was in the options or touched by the
    // script: OK writes the values the dialog was showing too.
    EXPECT_EQ(options->getInt64("Resolution"), 2);
    EXPECT_EQ(options->get("ConfirmationSheet")->boolean(), true);
    EXPECT_FALSE(options->get("DialingPrefix"));
    EXPECT_FALSE(options->get("CreditCard"));
    EXPECT_FALSE(options->get("CoverSheetNotes")) << "emptied notes are not printed again";
    // Tomorrow at 09:00 on the wall clock.
    const auto fields = LocalFields(*options->getInt64("SendTime"));
    ASSERT_TRUE(fields);
    EXPECT_EQ((std::array<int, 4>{fields->year, fields->month, fields->day, fields->hour}), (std::array<int, 4>{2026, 12, 25, 9}));

    // The second run takes the same dictionary, so it shows whether what OK wrote is read back
    // correctly. 1212 must be disabled because the prefix was switched off and its key removed.
    watched = {1204, 1225, 1209, 1212};
    driver.selectTab(tpde(1000), 3);
    peek().command(kCancel);
    ASSERT_EQ(runSetup(options, list), 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].values[1204], 2) << "reopening shows Fixed G3";
    EXPECT_EQ(seen[0].values[1225], 1);
    EXPECT_EQ(seen[0].values[1209], 9 * 3600);
    EXPECT_FALSE(seen[0].enabled[1212]);
}

// A field that its pop-up disables keeps showing its value, dimmed beside its dimmed label,
// and has it again once enabled: the setup's notes while no cover sheet is printed, the cover sheet's sender
// information while hidden (a name typed there included).
TEST_F(FaxDialogs, DisabledFieldsKeepShowingTheirValues) {
    // What one peek must show: the field's text, and the same enabled state for the field and its
    // label.
    struct Shown {
        std::int32_t control;
        const char* text;
        bool enabled;
        std::int32_t label;  // dims with the field
    };
    struct Case {
        const char* name;
        bool coverSheet;  // the cover sheet setup, else the LAN fax setup
        std::vector<std::pair<const char*, Value>> options;
        // The body runs inside the loop, not when the table is built, so each case queues its
        // steps just before its own dialog opens.
        std::function<void()> script;  // peeks between its steps, then OK
        std::vector<Shown> shown;      // per peek, in order
        std::vector<std::pair<const char*, const char*>> written;
    };
    const Case cases[] = {
        {"notes without a cover sheet", false, {{"CoverSheet", Value(false)}, {"CoverSheetNotes", Value("Call back")}},
         [&] {
             driver.selectTab(tpde(1000), 2);
             peek().chooseByTitle(tpde(1303), "Print a Cover Sheet...").command(kCancel);  // the setup opens at once
             // The Cancel before this went to the cover sheet setup that the choice opened. By now
             // the LAN fax setup is the modal window again, so this peek sees its notes field
             // enabled.
             peek();
         },
         {{1306, "Call back", false, 1305}, {1306, "Call back", true, 1305}},
         {{"CoverSheetNotes", "Call back"}}},
        {"sender information hidden", true, {{"ShowSender", Value(true)}, {"SenderName", Value("Ann Lee")}},
         [&] {
             // The stored name is replaced before the sender is hidden, so the text that must
             // survive exists only in the dialog, not yet in the options.
             driver.clear(tpde(1014)).type(tpde(1014), "Bo Kim");
             driver.chooseByTitle(tpde(1012), "Hide Sender's Information");
             peek().chooseByTitle(tpde(1012), "Show Sender's Information");
             peek();
         },
         {{1014, "Bo Kim", false, 1013}, {1014, "Bo Kim", true, 1013}},
         {{"SenderName", "Bo Kim"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        watched.clear();
        // Field and label are both watched, so the first case records 1306 and 1305 at each peek.
        for (const auto& s : c.shown) watched.insert(watched.end(), {s.control, s.label});
        auto options = Dictionary::create();
        for (const auto& [key, value] : c.options) options->set(key, value);
        FaxRecipientList list;
        c.script();
        driver.command(kOK);
        std::int32_t selected = 0;
        if (c.coverSheet) {
            ASSERT_EQ(RunModalCoverSheetSetupDialog(bundle.get(), list, options, "", selected), 1);
            // The cover sheet setup is run directly here, without runSetup, so the driver's
            // failure state has to be checked separately.
            ASSERT_FALSE(driver.failed()) << driver.failure();
        } else {
            ASSERT_EQ(runSetup(options, list), 1);
        }
        ASSERT_EQ(seen.size(), c.shown.size());
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(seen[i].texts[c.shown[i].control], c.shown[i].text) << "peek " << i;
            EXPECT_EQ(seen[i].enabled[c.shown[i].control], c.shown[i].enabled) << "peek " << i;
            EXPECT_EQ(seen[i].enabled[c.shown[i].label], c.shown[i].enabled) << "label, peek " << i;
        }
        for (const auto& [key, text] : c.written) {
            const std::string* stored = options->getString(key);
            // A missing key is compared as "(absent)", which gives a readable failure instead of a
            // null dereference.
            EXPECT_EQ(stored ? *stored : "(absent)", text) << key;
        }
    }
}

// Choosing to show custom recipient text or the sender's information puts the keyboard in
// the field that the choice enables.
TEST_F(FaxDialogs, CoverSheetChoicesThatEnableAFieldGiveItTheKeyboard) {
    struct Case {
        std::int32_t popup;
        const char* title;
        std::int32_t field;
    };
    const Case cases[] = {
        {1002, "Show Custom Text", 1003},
        {1012, "Show Sender's Information", 1014},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        seen.clear();
        watched = {c.field};
        auto options = Dictionary::create();
        // The sender is stored as hidden so that field 1014 starts disabled; otherwise the choice
        // in the second case would change nothing. Field 1003 must start disabled without any
        // stored option.
        options->set("ShowSender", Value(false));
        FaxRecipientList list;
        std::int32_t selected = 0;
        peek().chooseByTitle(tpde(c.popup), c.title);
        peek().command(kCancel);
        ASSERT_EQ(RunModalCoverSheetSetupDialog(bundle.get(), list, options, "", selected), 2);
        ASSERT_FALSE(driver.failed()) << driver.failure();
        // The first peek was played before the choice and the second after it, so the pair shows
        // the change itself and not just the end state.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_FALSE(seen[0].enabled[c.field]);
        EXPECT_TRUE(seen[1].enabled[c.field]);
        EXPECT_TRUE(seen[1].focused[c.field]);
    }
}

TEST_F(FaxDialogs, CancelPutsRecipientsAndOptionsBack) {
    auto options = Dictionary::create();
    options->set("SendSpeed", Value::int32(5));
    FaxRecipientList list;
    list.append(recipient("Ann", "Lee", "111").get());
    list.append(recipient("Bo", "Kim", "222").get());
    // Held, so that a new recipient cannot be given the freed one's address.
    const FaxRecipientRef held(list.recipientAtIndex(0));
    FaxRecipient* first = list.recipientAtIndex(0);
    driver.click(tpde(1101));  // add a recipient
    driver.type(tpde(1000), "Cy").type(tpde(1001), "333").command(kOK);
    // By this point one recipient was added and another removed, and the next step changes the
    // speed, so Cancel has to undo an addition, a removal and an option together.
    driver.selectRows(tpde(1111), {1}).command(FourCC("LFrm")).answerAlert("Remove");
    driver.selectTab(tpde(1000), 3).chooseByTitle(tpde(1204), "G3 (Automatic)");
    driver.command(kCancel);
    ASSERT_EQ(runSetup(options, list), 2);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Ann Lee", "Bo Kim"}));
    EXPECT_NE(list.recipientAtIndex(0), first) << "new objects with the saved values";
    EXPECT_EQ(options->getInt64("SendSpeed"), 5);
}

TEST_F(FaxDialogs, DuplicateAndRemovalQuestionsFollowThePreferences) {
    auto options = Dictionary::create();
    FaxRecipientList list;
    list.append(recipient("Ann", nullptr, "111").get());
    list.append(recipient("Bo", nullptr, "222").get());
    // Prompting on: the same person again is asked about, "No" keeps the list.
    driver.click(tpde(1101)).type(tpde(1000), "Ann").type(tpde(1001), "111").command(kOK);
    // Answering "No" only closes the question. Without the Cancel after it, the next step would
    // play against the recipient dialog and not the setup.
    driver.answerAlert("No").command(kCancel);  // the recipient dialog stays open: cancel it
    driver.selectRows(tpde(1111), {1, 2}).command(FourCC("LFrm")).answerAlert("Cancel");
    driver.command(kOK);
    ASSERT_EQ(runSetup(options, list), 1);
    // Alerts are recorded in the order shown: the duplicate question first, then the removal
    // question. The "No" and the "Cancel" leave both original recipients in place, which the count
    // further down confirms.
    ASSERT_EQ(driver.alerts().size(), 2u);
    EXPECT_EQ(driver.alerts()[0].title, "Duplicate Recipient");
    EXPECT_NE(driver.alerts()[1].message.find("Remove the 2 selected recipients"), std::string::npos)
        << driver.alerts()[1].message;
    EXPECT_EQ(list.count(), 2);

    // Prompting off: added and removed without a question.
    options->set("PromptDuplicate", false);
    options->set("PromptRemove", false);
    // Drops the two alerts recorded in the first run, so that the empty() check below speaks for
    // the second run only.
    driver.clearRecords();
    driver.click(tpde(1101)).type(tpde(1000), "Ann").type(tpde(1001), "111").command(kOK);
    // The list is now Ann, Bo, Ann, so row 2 is Bo and two equal entries remain, showing that the
    // duplicate really was added.
    driver.selectRows(tpde(1111), {2}).command(FourCC("LFrm"));
    driver.command(kOK);
    ASSERT_EQ(runSetup(options, list), 1);
    EXPECT_TRUE(driver.alerts().empty());
    EXPECT_EQ(names(list), (std::vector<std::string>{"Ann", "Ann"}));
}

TEST_F(FaxDialogs, DialingStringsLongerThanTheLimitAreReported) {
    FaxRecipientList list;
    // With the brackets, spaces and dash the number below is 52 characters long, but only its 47
    // digits count towards the limit of 50.
    const std::string digits47(47, '5');
    list.append(MakeFaxRecipient(text("Long"), nullptr, text(("(" + digits47 + ") - ").c_str())).get());
    list.append(recipient("Short", nullptr, "12").get());
    EXPECT_EQ(FindMaxCharacters(list, 4, 0).size(), 1u) << "47 + 4 = 51";
    EXPECT_TRUE(FindMaxCharacters(list, 3, 0).empty()) << "47 + 3 = 50; dropped characters do not count";

    // The alert: unchecking the prefix and OK still reports failure; the next check with
    // no prefix passes.
    bool prefixOn = true, cardOn = false;
    // Flag and text are both passed by reference, and the alert writes the user's change back into
    // them.
    std::optional<std::string> prefix = "9999", card;
    driver.click(tpde(1008)).command(kOK);
    // Clearing the prefix box would bring the number down to 47, which fits, yet the call returns
    // false. The prefix length was computed by the caller, so the caller has to work it out again
    // and repeat the check, as done below with 0.
    EXPECT_FALSE(ValidateMaxCharacters(bundle.get(), prefixOn, 4, prefix, cardOn, 0, card, list));
    EXPECT_FALSE(prefixOn);
    // The prefix comes back as an empty string and not as an absent value.
    EXPECT_EQ(prefix, std::optional<std::string>(""));
    // 47 + 0 is within the limit, so no alert appears and no step needs to be queued for this
    // call.
    EXPECT_TRUE(ValidateMaxCharacters(bundle.get(), prefixOn, 0, prefix, cardOn, 0, card, list));

    // Remove All in the alert takes every long number out and then passes.
    driver.command(FourCC("LFra")).answerAlert("Remove").command(kOK);
    // The length passed in counts even though prefixOn is false by now: 10 + 47 = 57 is over the
    // limit and raises the alert. Once the long number is removed, 10 + 2 = 12 fits and this same
    // call returns true.
    EXPECT_TRUE(ValidateMaxCharacters(bundle.get(), prefixOn, 10, prefix, cardOn, 0, card, list));
    EXPECT_EQ(names(list), std::vector<std::string>{"Short"});
    EXPECT_FALSE(driver.failed()) << driver.failure();
}

TEST_F(FaxDialogs, RecipientDialogsRequireNameAndNumberAndEditMovesToTheEnd) {
    FaxRecipientList list;
    // An OK that is refused shows its alert and leaves the dialog open with its contents, so the
    // script can go on correcting the same fields.
    driver.type(tpde(1001), "123").command(kOK).answerAlert("OK");  // no name
    driver.clear(tpde(1001)).type(tpde(1000), "Dee").command(kOK).answerAlert("OK");  // no number
    driver.command(kCancel);
    EXPECT_EQ(RunModalAddFaxRecipientDialog(bundle.get(), list), 2);
    ASSERT_EQ(driver.alerts().size(), 2u);
    EXPECT_EQ(driver.alerts()[0].message, "Type the recipient's name.");
    EXPECT_EQ(driver.alerts()[1].message, "Type the recipient's fax number.");
    EXPECT_EQ(list.count(), 0);

    list.append(recipient("Ann", "Lee", "111").get());
    list.append(recipient("Bo", nullptr, "222").get());
    watched = {1000};
    peek().command(kOK);
    // The edit dialog has a single name field, filled with the full display name. Even an
    // unchanged OK therefore stores "Ann Lee" as the first name with no last name, and the edited
    // recipient moves from index 0 to the end.
    EXPECT_EQ(RunModalEditFaxRecipientDialog(bundle.get(), list, list.recipientAtIndex(0)), 1);
    // at() throws if the peek never ran, where [] on an empty vector would be undefined behaviour.
    EXPECT_EQ(seen.at(0).texts[1000], "Ann Lee");
    EXPECT_EQ(names(list), (std::vector<std::string>{"Bo", "Ann Lee"}));
    EXPECT_EQ(*list.recipientAtIndex(1)->firstName(), "Ann Lee");
    EXPECT_FALSE(list.recipientAtIndex(1)->lastName());
    EXPECT_FALSE(driver.failed()) << driver.failure();
}

TEST_F(FaxDialogs, PickerListsEveryNumberByGroupAndSearch) {
    auto ann = person("Ann", "Lee", {{"+49 30 1", addressbook::kLabelWorkFax}, {"+49 30 2", addressbook::kLabelHome},
                                     {"+49 171 3", addressbook::kLabelMobile}});
    // Ann has three numbers and Bo one, while the third person has none and so yields no
    // candidate: 3 + 1 + 0 = 4.
    auto bo = person("Bo", "Zed", {{"555", addressbook::kLabelWorkFax}});
    person("No", "Phone", {});
    addressbook::Group sales{"", "Sales", {ann.uid}}, tech{"", "Tech", {bo.uid}};
    ASSERT_TRUE(store->addGroup(sales));
    ASSERT_TRUE(store->addGroup(tech));
    ASSERT_TRUE(store->save());

    auto candidates = InitializeFaxABPicker(bundle.get(), *addressbook::ABGetSharedAddressBook());
    ASSERT_EQ(candidates["All"].size(), 4u) << "one candidate per phone number";
    EXPECT_EQ(candidates["Sales"].size(), 3u);
    // A person's candidates follow the order of the numbers on the card, so index 1 is Ann's
    // second number.
    EXPECT_EQ(*candidates["All"][1]->faxNumberLabel(), "home");
    // The search ignores case and looks at the number's label as well as the names. "le" matches
    // because "Lee" starts with it; "ee" stands only inside the name.
    EXPECT_TRUE(CandidateMatchesSearch(*candidates["All"][0], "WORK"));
    EXPECT_TRUE(CandidateMatchesSearch(*candidates["All"][0], "le"));
    EXPECT_FALSE(CandidateMatchesSearch(*candidates["All"][0], "ee")) << "only the beginnings count";

    // Search narrows "All"; two groups selected empty the list and Add takes both groups.
    watched = {1001};
    FaxRecipientList list;
    // Only the label of Ann's mobile number starts with "mob", so one of her three rows is left.
    driver.type(tpde(1002), "mob");
    peek();
    // Row 1 of the group list is "All", so rows 2 and 3 are Sales and Tech. With both selected no
    // single person can be picked, and OK adds whole groups instead: 3 + 1 = 4 recipients.
    driver.clear(tpde(1002)).selectRows(tpde(1000), {2, 3});
    peek().command(kOK);
    EXPECT_EQ(RunModalFaxABPicker(bundle.get(), list), 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].rows[1001], std::vector<std::string>{"Ann Lee"});
    EXPECT_TRUE(seen[1].rows[1001].empty());
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(*list.recipientAtIndex(0)->uid(), ann.uid);
    EXPECT_FALSE(driver.failed()) << driver.failure();

    // 999 recipients leave room for 1: adding 2 is refused.
    FaxRecipientList full;
    for (int i = 0; i < 999; ++i) full.append(recipient("R", nullptr, std::to_string(i).c_str()).get());
    driver.clearRecords();
    // Row 2 is Sales, whose first two rows are two of Ann's numbers. After the refusal the picker
    // stays open, so the script has to cancel it.
    driver.selectRows(tpde(1000), {2}).selectRows(tpde(1001), {1, 2}).command(kOK).answerAlert("OK").command(kCancel);
    EXPECT_EQ(RunModalFaxABPicker(bundle.get(), full), 2);
    // The addition is refused as a whole; the one recipient that would still have fitted is not
    // added either.
    EXPECT_EQ(full.count(), 999);
    ASSERT_EQ(driver.alerts().size(), 1u);
    EXPECT_EQ(driver.alerts()[0].message,
              "2 recipients cannot be added: a fax job holds at most 1000 recipients, and there is room for 1 more.");
}

// Control characters in the book's names never reach a recipient: they become spaces, in
// every candidate of a person, while a clean name is taken as it is.
TEST_F(FaxDialogs, PickerCandidatesTakeControlCharactersFromTheBookAsSpaces) {
    auto p = person("Tab\tName", "Line\nBreak\x7f", {{"030 1", addressbook::kLabelWorkFax}, {"030 2", addressbook::kLabelHome}});
    // The helper takes no organization, so it is set on the returned copy and stored by
    // updatePerson. The bell character is followed by a real space, so two spaces are expected:
    // runs are not collapsed.
    p.organization = "Bell\x07 Ltd";
    ASSERT_TRUE(store->updatePerson(p));
    person("Clean", "Name", {{"030 3", addressbook::kLabelWorkFax}});
    ASSERT_TRUE(store->save());
    auto candidates = InitializeFaxABPicker(bundle.get(), *addressbook::ABGetSharedAddressBook());
    ASSERT_EQ(candidates["All"].size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(*candidates["All"][i]->firstName(), "Tab Name");
        // The DEL character counts as a control character too, and the space it leaves at the end
        // is not trimmed.
        EXPECT_EQ(*candidates["All"][i]->lastName(), "Line Break ");
        EXPECT_EQ(*candidates["All"][i]->organization(), "Bell  Ltd");
    }
    EXPECT_EQ(*candidates["All"][2]->firstName(), "Clean");
    EXPECT_EQ(*candidates["All"][2]->lastName(), "Name");
}

// Sorted by name or fax number, the person list keeps the list order among equal names
// and numbers, in "All", after a search and in a group, over more rows than a sort keeps
// in order by chance.
TEST_F(FaxDialogs, PickerSortsKeepListOrderAmongEqualKeys) {
    // The 36 people share just these two last names, 12 each, and the remaining 12 have none and
    // are sorted by first name. That gives long runs of equal keys.
    const char* const lasts[] = {"Lee", "Kim", nullptr};
    const char* const numbers[] = {"030 1", "089 2", "0170 3", "555 4"};
    addressbook::Group sales{"", "Sales", {}};
    for (int i = 0; i < 36; ++i) {
        // First names fall from P100 to P65 as people are added, so a sort that settled ties by
        // first name would give a visibly different order.
        const std::string first = "P" + std::to_string(100 - i);
        std::vector<std::pair<std::string, std::string>> phones = {{numbers[i % 4], addressbook::kLabelWorkFax}};
        // Every fifth person, i = 0, 5 ... 35, gets a second number: 8 more rows on top of 36,
        // which makes 44.
        if (i % 5 == 0) phones.push_back({numbers[(i + 1) % 4], addressbook::kLabelMobile});
        auto p = person(first.c_str(), lasts[i % 3], phones);
        // Leaves out everyone named Kim, so the group holds 24 people and mixes a shared last name
        // with people sorted by first name.
        if (i % 3 != 1) sales.members.push_back(p.uid);
    }
    ASSERT_TRUE(store->addGroup(sales));
    ASSERT_TRUE(store->save());

    // The expected rows, sorted here with stable sorts over the cell texts.
    auto candidates = InitializeFaxABPicker(bundle.get(), *addressbook::ABGetSharedAddressBook());
    // Builds the same text as "shown" reads from the NAME and FAX columns, so expected and
    // displayed rows can be compared as strings.
    auto cells = [](const FaxRecipient& r) {
        return DisplayNameFromRecipient(&r) + " | " + *r.faxNumber() + " (" + *r.faxNumberLabel() + ")";
    };
    // The fax order is laid over the name order: rows with the same number stay sorted by name,
    // and rows with the same name too keep the list order. The descending comparison swaps its
    // operands, because reversing an ascending result would also reverse the ties. Filtering after
    // sorting leaves the order as it is.
    auto sorted = [&](std::vector<FaxRecipientRef> rows, bool byFax, const char* search) {
        auto name = [](const FaxRecipientRef& r) { return r->lastName() ? *r->lastName() : *r->firstName(); };
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return name(a) < name(b); });
        if (byFax)
            std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return *b->faxNumber() < *a->faxNumber(); });
        std::vector<std::string> out;
        for (const auto& r : rows)
            if (CandidateMatchesSearch(*r, search)) out.push_back(cells(*r));
        return out;
    };
    // This reads the live window, so it works only inside driver.inspect while the picker is open.
    // The callback returns nothing to the test, hence the output parameter.
    auto shown = [&](std::vector<std::string>& out) {
        auto* list = dynamic_cast<ui::DataBrowser*>(ui::Application::shared().modalWindow()->findControl(tpde(1001)));
        for (auto row : list->shownItems()) out.push_back(list->cellText(row, FourCC("NAME")) + " | " + list->cellText(row, FourCC("FAX ")));
    };
    std::vector<std::string> byName, byFax, searched, grouped, groupedByName;
    driver.inspect([&] { shown(byName); }).sortRows(tpde(1001), FourCC("FAX "), true).inspect([&] { shown(byFax); });
    // The search is cleared again after its snapshot, so that the group chosen next is compared
    // with all of its rows.
    driver.type(tpde(1002), "0").inspect([&] { shown(searched); }).clear(tpde(1002));
    // No new sort is asked for before this snapshot: the descending fax order must survive the
    // change of group.
    driver.selectRows(tpde(1000), {2}).inspect([&] { shown(grouped); }).sortRows(tpde(1001), FourCC("NAME"));
    driver.inspect([&] { shown(groupedByName); }).command(kCancel);
    FaxRecipientList list;
    EXPECT_EQ(RunModalFaxABPicker(bundle.get(), list), 2);
    EXPECT_FALSE(driver.failed()) << driver.failure();
    ASSERT_EQ(byName.size(), 44u);
    EXPECT_EQ(byName, sorted(candidates["All"], false, ""));
    EXPECT_EQ(byFax, sorted(candidates["All"], true, ""));
    EXPECT_EQ(searched, sorted(candidates["All"], true, "0"));
    // Makes sure the search really dropped rows: "0" begins three of the four numbers but not "555
    // 4".
    EXPECT_LT(searched.size(), byFax.size());
    EXPECT_EQ(grouped, sorted(candidates["Sales"], true, ""));
    EXPECT_EQ(groupedByName, sorted(candidates["Sales"], false, ""));
}

// "Dialing From:" in the fax preferences: numbers taken from the book are dialled from
// that region; "Not Set" takes them as the book has them.
TEST_F(FaxDialogs, BookNumbersAreDialledFromTheChosenRegion) {
    ::setenv("ARD_USER_PREFERENCES_DIR", base.c_str(), 1);
    person("Ann", "Lee", {{"+49 30 1234567", addressbook::kLabelWorkFax}});
    bool duplicate = true, remove = true;
    // Each call opens a new picker with an empty list, so a region changed in between has to take
    // effect. It returns "none" unless exactly one recipient was added, which avoids reading from
    // an empty list.
    auto pickFirst = [&] {
        FaxRecipientList list;
        driver.selectRows(tpde(1001), {1}).command(kOK);
        EXPECT_EQ(RunModalFaxABPicker(bundle.get(), list), 1);
        return list.count() == 1 ? *list.recipientAtIndex(0)->faxNumber() : std::string("none");
    };
    EXPECT_EQ(pickFirst(), "+49 30 1234567");
    driver.chooseByTitle(tpde(1003), "Germany (DE)").command(kOK);
    ASSERT_EQ(RunModalFaxPreferencesDialog(bundle.get(), duplicate, remove), 1);
    EXPECT_EQ(StoredDialingFrom(), "DE");
    // Within Germany the country code is replaced by the trunk 0, giving 030 1234567.
    EXPECT_EQ(pickFirst(), "030 1234567");
    driver.chooseByTitle(tpde(1003), "United States (US)").command(kOK);
    ASSERT_EQ(RunModalFaxPreferencesDialog(bundle.get(), duplicate, remove), 1);
    // From the United States the same number needs the international prefix 011 before the country
    // code 49.
    EXPECT_EQ(pickFirst(), "011 49 30 1234567");
    // Shown again as stored; Cancel keeps it, "Not Set" removes it.
    watched = {1003};
    peek().command(kCancel);
    ASSERT_EQ(RunModalFaxPreferencesDialog(bundle.get(), duplicate, remove), 2);
    ASSERT_EQ(seen.size(), 1u);
    // "Not Set" is the first menu item, so a value above 1 means that a region is selected.
    EXPECT_GT(seen[0].values[1003], 1);
    EXPECT_EQ(StoredDialingFrom(), "US");
    driver.chooseByTitle(tpde(1003), "Not Set").command(kOK);
    ASSERT_EQ(RunModalFaxPreferencesDialog(bundle.get(), duplicate, remove), 1);
    EXPECT_EQ(StoredDialingFrom(), "");
    EXPECT_EQ(pickFirst(), "+49 30 1234567");
    EXPECT_FALSE(driver.failed()) << driver.failure();
    ::unsetenv("ARD_USER_PREFERENCES_DIR");
}

// The regions are in the alphabetical order of the dialog's language, "Not Set" first:
// a name starting with a letter outside ASCII sorts beside its base letter, not after Z.
TEST_F(FaxDialogs, DialingFromRegionsAreInTheLanguagesAlphabeticalOrder) {
    struct Case {
        const char* language;
        const char* notSet;
        const char* before;  // shown before "after"
        const char* after;
    };
    // The first two cases pin Ägypten between Afghanistan and Ålandinseln, as Af, Ag, Al. A
    // comparison by bytes would fail several rows, since in UTF-8 these accented letters start
    // with a byte above every ASCII letter and would land after Z.
    const Case cases[] = {
        {"de_DE", "Nicht festgelegt", "Afghanistan (AF)", "Ägypten (EG)"},
        {"de_DE", "Nicht festgelegt", "Ägypten (EG)", "Ålandinseln (AX)"},
        {"de_DE", "Nicht festgelegt", "Österreich (AT)", "Pakistan (PK)"},
        {"en", "Not Set", "Åland Islands (AX)", "Albania (AL)"},
        {"en", "Not Set", "Côte d’Ivoire (CI)", "Croatia (HR)"},
    };
    struct Restore {
        ~Restore() { ::unsetenv("LANGUAGE"); }
    } restore;
    watched = {1003};
    for (const auto& c : cases) {
        ::setenv("LANGUAGE", c.language, 1);
        seen.clear();
        bool duplicate = true, remove = true;
        peek().command(kCancel);
        ASSERT_EQ(RunModalFaxPreferencesDialog(bundle.get(), duplicate, remove), 2);
        ASSERT_EQ(seen.size(), 1u);
        const auto& titles = seen[0].items[1003];
        // Shows that the whole region list was recorded before positions in it are compared.
        ASSERT_GT(titles.size(), 200u) << c.language;
        EXPECT_EQ(titles.front(), c.notSet);
        const auto before = std::find(titles.begin(), titles.end(), c.before);
        const auto after = std::find(titles.begin(), titles.end(), c.after);
        // Both names must be found before their positions are compared: a missing "after" would
        // sit at end() and let the comparison pass.
        ASSERT_NE(before, titles.end()) << c.before;
        ASSERT_NE(after, titles.end()) << c.after;
        EXPECT_LT(before - titles.begin(), after - titles.begin()) << c.language << ": " << c.before << " / " << c.after;
    }
    EXPECT_FALSE(driver.failed()) << driver.failure();
}

TEST_F(FaxDialogs, SavingTheListAsAGroupStoresItInTheBook) {
    FaxRecipientList list;
    list.append(recipient("Ann", "Lee", "111").get());
    // The refused OK leaves the dialog open, so the name is typed into the same dialog and the
    // second OK saves.
    driver.command(kOK).answerAlert("OK");  // no group name
    driver.type(tpde(1001), "Weekly").command(kOK);
    EXPECT_EQ(RunModalSaveGroupDialog(bundle.get(), list), 1);
    EXPECT_EQ(driver.alerts().at(0).message, "Type a name for the group.");
    // Read straight from the store, which shows that the dialog wrote through the shared address
    // book and not just to its own list.
    auto groups = store->groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "Weekly");
    EXPECT_EQ(groups[0].members.size(), 1u);
    // This recipient was made from plain text and had no uid. Saving the group gives it one, tying
    // it to its card in the book.
    EXPECT_TRUE(list.recipientAtIndex(0)->uid());
}

TEST_F(FaxDialogs, CoverSheetSetupWritesItsChoicesAndThePreviewFollows) {
    auto me = person("Ann", "Lee", {{"030 1", addressbook::kLabelWork}});
    // The sender's name and phone number are expected to come from the card marked as the person's
    // own, so it must be set and saved before the dialog opens.
    ASSERT_TRUE(store->setMe(me.uid));
    ASSERT_TRUE(store->save());
    FaxRecipientList list;
    list.append(recipient("Bo", "Kim", "222").get());
    auto options = Dictionary::create();
    std::int32_t selected = 0;
    watched = {1014, 1040};
    peek();  // sender shown and filled from the own card
    driver.chooseByTitle(tpde(1002), "Show Custom Text").type(tpde(1003), "All of sales");
    driver.chooseByCommand(tpde(1032), FourCC("FwmA"));
    // This peek comes before OK, so the preview must follow what is chosen in the dialog and not
    // what is stored in the options.
    peek().command(kOK);
    ASSERT_EQ(RunModalCoverSheetSetupDialog(bundle.get(), list, options, "Call me", selected), 1);
    ASSERT_FALSE(driver.failed()) << driver.failure();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].texts[1014], "Ann Lee");
    EXPECT_NE(seen[0].pageText[1040].find("Bo Kim"), std::string::npos) << seen[0].pageText[1040];
    EXPECT_NE(seen[1].pageText[1040].find("All of sales"), std::string::npos) << seen[1].pageText[1040];
    // The custom text takes the place of the recipient's name and is not added to it.
    EXPECT_EQ(seen[1].pageText[1040].find("Bo Kim"), std::string::npos);
    EXPECT_NE(seen[1].pageText[1040].find("Call me"), std::string::npos);
    // 595 by 842 points is A4, the size picked by command above and stored below as 2.
    EXPECT_EQ(seen[1].pageSize[1040], (std::pair<double, double>{595, 842}));
    EXPECT_EQ(options->getInt64("ShowRecipients"), 3);
    EXPECT_EQ(*options->getString("CustomRecipientText"), "All of sales");
    EXPECT_EQ(options->getInt64("Size"), 2);
    // The script never typed a sender: OK stores the values that were filled in from the own card.
    EXPECT_EQ(*options->getString("SenderName"), "Ann Lee");
    EXPECT_EQ(*options->getString("SenderPhoneNumber"), "030 1");

    // Hiding the recipients stores 1 without the heading; Cancel keeps what OK stored.
    driver.chooseByTitle(tpde(1002), "Hide Recipient's Information").command(kOK);
    ASSERT_EQ(RunModalCoverSheetSetupDialog(bundle.get(), list, options, "", selected), 1);
    EXPECT_EQ(options->getInt64("ShowRecipients"), 1);
    EXPECT_FALSE(options->get("LocalizedToLabel"));
    // This third run starts from what the earlier OKs stored. ShowSender was first written by the
    // first one, and the choice made here has to be dropped on Cancel.
    driver.chooseByTitle(tpde(1012), "Hide Sender's Information").command(kCancel);
    ASSERT_EQ(RunModalCoverSheetSetupDialog(bundle.get(), list, options, "", selected), 2);
    EXPECT_EQ(options->get("ShowSender")->boolean(), true);
}

}  // namespace
}  // namespace ard::test
