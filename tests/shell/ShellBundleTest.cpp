// The shell through the real Trellan bundle, driven like the print dialog drives it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <fstream>

#include "platform/core/Value.h"
#include "platform/plugin/PluginLoader.h"
#include "platform/print/Ticket.h"
#include "platform/ui/Menu.h"
#include "tests/support/TestHost.h"

namespace ard::test {
namespace {

// Drives the printer features extension through TestHost and compares what it leaves in the
// ticket, the controls and the driver's records; the first test calls two exported C functions
// directly instead. A test starts the host, with or without opening the dialog, then either reads
// and writes the ticket or gives the driver input and calls play() before looking at the result.
// The panel shown last outlives a host within the process, so tests that need a known starting
// panel choose it themselves. Client information arrives through environment variables that
// ClientEnvironment holds for one scope.
constexpr const char* kUserKey = "com.tarvo.print.ClientInformation.UserName";
constexpr const char* kComputerKey = "com.tarvo.print.ClientInformation.ComputerName";
constexpr const char* kIPKey = "com.tarvo.print.ClientInformation.IPAddress";

// Fixed client information for the duration of a test.
class ClientEnvironment {
public:
    // Must exist before the ticket is written, because the write looks for these values. An empty
    // string still defines its variable, which is not the same as leaving it unset.
    ClientEnvironment(const char* user, const char* computer, const char* ip) {
        set("ARD_CONSOLE_USER", user);
        set("ARD_COMPUTER_NAME", computer);
        set("ARD_PRIMARY_IPV4", ip);
    }
    ~ClientEnvironment() {
        // The variables are unset, not put back to earlier values. Two of these objects must
        // therefore not overlap: the first to be destroyed clears the variables for both.
        for (const char* name : {"ARD_CONSOLE_USER", "ARD_COMPUTER_NAME", "ARD_PRIMARY_IPV4"}) ::unsetenv(name);
    }

private:
    static void set(const char* name, const char* value) { ::setenv(name, value, 1); }
};

// Turns a status other than noErr into "<absent>", so one comparison covers both presence and
// content, and a failure prints readable text.
std::string stringItem(const print::Ticket& t, const char* key) {
    std::string s;
    return print::PMTicketGetCFString(t, key, s) == noErr ? s : "<absent>";
}

std::string ppdChoice(const print::Ticket& t, const char* keyword) {
    // The ticket must already have a PPD dictionary, since ppdDict() is dereferenced without a
    // check. Only the keyword may be missing.
    const std::string* s = t.ppdDict()->getString(keyword);
    return s ? *s : "<absent>";
}

// A C caller gets the properties of a file and gives them back through the bundle.
TEST(ShellBundle, PropertiesFromAFileAreFreedByTheBundle) {
    std::string error;
    auto plugin = plugin::load(std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin", &error);
    ASSERT_TRUE(plugin) << error;
    using Create = const void* (*)(const char*);
    using Release = void (*)(const void*);
    // A symbol is looked up by its plain name and carries no type, so the aliases above must match
    // the exported C signatures. A mismatch would compile and fail only when called.
    auto create = reinterpret_cast<Create>(plugin->symbol("CreatePropertiesFromXMLFile"));
    auto release = reinterpret_cast<Release>(plugin->symbol("ReleaseProperties"));
    ASSERT_TRUE(create && release);

    const std::string path = testing::TempDir() + "shell-properties.plist";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before create() reads it. The literal is split before the "e" because a hex escape
    // takes in every hex digit that follows, and "\x9fe" would be one escape.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>Name</key><string>Gr\xc3\xbc\xc3\x9f" "e</string></dict></plist>\n";
    const void* properties = create(path.c_str());
    ASSERT_NE(properties, nullptr);
    // To a C caller the result is an opaque pointer. The test looks inside by treating it as the
    // Value it points to, so both sides must agree on that type.
    const Value& value = *static_cast<const Value*>(properties);
    ASSERT_NE(value.dictionary(), nullptr);
    const std::string* name = value.dictionary()->getString("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "Gr\xc3\xbc\xc3\x9f" "e");
    // value and name point into the released object, so nothing may read them after this call. The
    // content checks have to come before it.
    release(properties);
    // Releasing null must be harmless, so a caller can pass on the result of a failed create
    // without testing it.
    release(nullptr);
    std::remove(path.c_str());
    EXPECT_EQ(create((path + ".missing").c_str()), nullptr);
    EXPECT_EQ(create(nullptr), nullptr);
}

TEST(ShellBundle, PrologueHostsThePanelsThatExistInTableOrder) {
    TestHost host;
    ASSERT_EQ(host.startAndOpen(), noErr);
    EXPECT_EQ(host.extension().title(), "Printer Features");
    EXPECT_EQ(host.extension().kind(), "com.tarvo.print.pde.tarvofeatureskind");
    EXPECT_EQ(host.extension().maxWidth(), 540u);
    EXPECT_EQ(host.extension().maxHeight(), 491u);

    // The panels of this build in the order of PanelInterfaces (getters not built are skipped).
    const std::vector<std::string> titles = {"Paper / Output", "Image Options", "Layout/Watermark", "Advanced",
                                             "Special Pages", "Job Notes"};
    const int n = int(titles.size());
    ui::Control* selector = host.find(shellID(16));
    ASSERT_TRUE(selector && selector->menu());
    ASSERT_EQ(selector->menu()->count(), n);
    // Menu items count from 1 and the titles from 0, hence the i - 1: item 1 is compared with
    // titles[0], "Paper / Output".
    for (int i = 1; i <= n; ++i) EXPECT_EQ(selector->menu()->item(i)->title, titles[std::size_t(i - 1)]);
    EXPECT_EQ(selector->maximum(), n);
    // One pane per panel, numbered by tab index, inside the host area; one visible.
    ui::Control* area = host.find(shellID(17));
    ASSERT_TRUE(area);
    int visible = 0;
    for (int tab = 1; tab <= n; ++tab) {
        ui::Control* pane = host.find(paneID(tab));
        ASSERT_TRUE(pane) << tab;
        EXPECT_EQ(pane->parent(), area);
        visible += pane->visible() ? 1 : 0;
        // Ties each pane to the selector. This alone would also pass with a selector value of 0
        // and every pane hidden, which is why the visible panes are counted as well.
        EXPECT_EQ(pane->visible(), selector->value() == tab);
    }
    EXPECT_EQ(visible, 1);
    // With six panels, a pane numbered 7 must not exist. This catches a pane created for a panel
    // that the menu does not list.
    EXPECT_EQ(host.find(paneID(n + 1)), nullptr);
    EXPECT_TRUE(host.violations().empty());
}

// The manufacturer has to match exactly: a trailing blank or a change of case is enough to be
// refused. A refusal shows in three places that must agree, namely the status, a line on stderr
// and the lack of a first pane.
TEST(ShellBundle, InitializeRefusesPrintersOfAnotherMaker) {
    struct Case {
        const char* manufacturer;
        bool accepted;
    };
    for (const Case& c : {Case{"Tarvo", true}, Case{"Tarvo ", false}, Case{"tarvo", false}, Case{"TARVO", false},
                          Case{"Other Maker", false}}) {
        // Declared before the host, so it is destroyed after it and the PPD object outlives the
        // host that was given its path.
        PPDWithManufacturer ppd(c.manufacturer);
        TestHost host(ppd.path());
        // Capturing begins just before start() and ends right after it, so the text searched below
        // comes from this start and not from setting up the host.
        testing::internal::CaptureStderr();
        OSStatus status = host.start();
        std::string err = testing::internal::GetCapturedStderr();
        const bool refusedLine = err.find("Initialize()::GetTicketFromSession() failed.\n") != std::string::npos;
        EXPECT_EQ(status, c.accepted ? noErr : kPMInvalidPDEContext) << '"' << c.manufacturer << '"';
        EXPECT_EQ(refusedLine, !c.accepted) << '"' << c.manufacturer << '"';
        // A refused printer gets no panel panes.
        EXPECT_EQ(host.find(paneID(1)) != nullptr, c.accepted) << '"' << c.manufacturer << '"';
    }
}

TEST(ShellBundle, InitializeWithoutPPDFails) {
    TestHost host("/nonexistent/printer.ppd");
    testing::internal::CaptureStderr();
    // A missing PPD gives the same status and message as a printer of another maker, so a caller
    // cannot tell the two apart by the status.
    EXPECT_EQ(host.start(), kPMInvalidPDEContext);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Initialize()::GetTicketFromSession() failed."),
              std::string::npos);
    EXPECT_FALSE(host.extension().available());
}

TEST(ShellBundle, WriteAddsJobOptionsAndControllerItems) {
    ClientEnvironment env("alice", "Office Mac", "192.168.4.20");
    TestHost host;
    ASSERT_EQ(host.startAndOpen(), noErr);
    // Planted before the write so that its absence afterwards proves the write took it out, and
    // not merely that it was never there.
    print::PMTicketSetCFBoolean(host.ticket(), "T", "com.tarvo.print.RotateBooklet180Degrees", true);
    ASSERT_EQ(host.writeTicket(), noErr);
    const print::Ticket& t = host.ticket();

    DictionaryRef options;
    ASSERT_EQ(print::PMTicketGetCFDictionary(t, "com.tarvo.print.TJTOptions", options), noErr);
    // The count rules out extra options, and the loop below checks the three expected ones by
    // name. A missing key becomes nullopt there, which differs from true, so it fails the check
    // without a null pointer being dereferenced.
    EXPECT_EQ(options->size(), 3u);
    for (const char* key : {"TJTOptionCovers", "TJTOptionExceptions", "TJTOptionInserts"})
        EXPECT_EQ(options->get(key) ? options->get(key)->boolean() : std::nullopt, std::optional<bool>(true)) << key;
    EXPECT_FALSE(t.contains("com.tarvo.print.RotateBooklet180Degrees"));
    EXPECT_EQ(stringItem(t, "com.tarvo.print.ControllerInformation.ControllerFamily"), "Green");
    EXPECT_EQ(stringItem(t, "com.tarvo.print.ControllerInformation.ControllerVersion"), "7.0");
    EXPECT_EQ(stringItem(t, kUserKey), "alice");
    EXPECT_EQ(stringItem(t, kComputerKey), "Office Mac");
    EXPECT_EQ(stringItem(t, kIPKey), "192.168.4.20");
    // Reads the record around the value, to check which client the item is filed under and that it
    // is left unlocked.
    const auto* record = t.itemRecord(kIPKey);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->client, "T");
    EXPECT_FALSE(record->locked);
}

TEST(ShellBundle, ClientItemsThatCannotBeFilledAreRemoved) {
    struct Case {
        const char* computer;
        bool written;
    };
    // U+0020 to U+00FE are reportable; U+00FF, control characters and anything beyond not.
    for (const Case& c : {Case{"Büro-Mac ÿ", false}, Case{"Büro-Mac þ", true}, Case{"Tab\tName", false},
                          Case{"  ~ ", true}, Case{"\xE6\x97\xA5\xE6\x9C\xAC", false}, Case{"", true}}) {
        // User and address are empty in all cases, so their items must disappear whatever the
        // computer name is. The computer name alone varies: "ÿ" is U+00FF, one past the limit,
        // while "þ" is U+00FE and still passes.
        ClientEnvironment env("", c.computer, "");
        TestHost host;
        ASSERT_EQ(host.start(), noErr);
        // Items left from an earlier write must go when they cannot be filled now.
        for (const char* key : {kUserKey, kComputerKey, kIPKey}) print::PMTicketSetCFString(host.ticket(), "T", key, "old");
        ASSERT_EQ(host.writeTicket(), noErr);
        EXPECT_FALSE(host.ticket().contains(kUserKey));
        EXPECT_FALSE(host.ticket().contains(kIPKey));
        // Handled apart because stringItem would have to return an empty string for this case to
        // match its own name. The written flag is not looked at here.
        if (*c.computer == '\0') {
            // An empty override means there is no computer name.
            EXPECT_FALSE(host.ticket().contains(kComputerKey));
        } else {
            // One unreportable character drops the whole item. "Tab\tName" leaves no item at all,
            // not a shortened name and not the "old" value planted above.
            EXPECT_EQ(stringItem(host.ticket(), kComputerKey), c.written ? c.computer : "<absent>") << c.computer;
        }
    }
}

TEST(ShellBundle, FaxJobsPrintInBlackAndWhite) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> jobType;  // none: a job-type dictionary without "JobType"
        bool hasDictionary;
        const char* expected;
    };
    for (const Case& c : {Case{"fax", 5, true, "BW"}, Case{"normal", 1, true, "Color"},
                          Case{"secure", 6, true, "Color"}, Case{"no type", std::nullopt, true, "Color"},
                          Case{"no dictionary", std::nullopt, false, "Color"}}) {
        TestHost host;
        ASSERT_EQ(host.start(), noErr);
        // Starting from "Color" means that "BW" can only come from the read and write below, and
        // that the other cases show the choice being left alone.
        host.ticket().ppdDict()->set("TRVColor", "Color");
        if (c.hasDictionary) {
            auto jobType = Dictionary::create();
            // Without a type the dictionary is still stored, but empty. That keeps "no type"
            // distinct from "no dictionary", where the ticket gets no such item.
            if (c.jobType) jobType->set("JobType", Value::int32(*c.jobType));
            print::PMTicketSetCFDictionary(host.ticket(), "com.tarvo.printingmanager", "com.tarvo.print.JobType", jobType);
        }
        // The Paper/Output panel owns the job type: it reads the ticket's before writing.
        ASSERT_EQ(host.readTicket(), noErr);
        ASSERT_EQ(host.writeTicket(), noErr);
        EXPECT_EQ(ppdChoice(host.ticket(), "TRVColor"), c.expected) << c.name;
    }
}

TEST(ShellBundle, NextAndPreviousWrapAndTheSelectorFollows) {
    TestHost host;
    ASSERT_EQ(host.startAndOpen(), noErr);
    ui::Control* selector = host.find(shellID(16));
    ASSERT_TRUE(selector);
    // Start from panel 1 whatever an earlier dialog of this process showed last.
    host.driver().chooseByIndex(shellID(16), 1);
    host.play();
    const int n = selector->menu()->count();
    ASSERT_GE(n, 2);
    // Returns the tab of the visible pane, or 0 if none is visible. With several visible it would
    // return the highest, so it does not prove that there is just one.
    auto shown = [&] {
        int tab = 0;
        for (int t = 1; t <= n; ++t)
            if (host.find(paneID(t))->visible()) tab = t;
        return tab;
    };
    ASSERT_EQ(shown(), 1);
    // The steps build on each other. With six panels, starting at 1, the expected tabs are 6, 5,
    // 6, 1, 2 and 1, so both ends are crossed and the last step returns to panel 1 for the
    // commands below.
    struct Step {
        std::int32_t button;
        int expected;
    };
    // Previous from the first wraps to the last, next from the last back to the first.
    for (const Step& s : {Step{1966, n}, Step{1966, n - 1}, Step{1967, n}, Step{1967, 1}, Step{1967, 2}, Step{1966, 1}}) {
        host.driver().click(shellID(s.button));
        host.play();
        EXPECT_EQ(shown(), s.expected) << "button " << s.button;
        EXPECT_EQ(selector->value(), s.expected);
    }
    // The keyboard commands step the same way and leave the command to the host.
    host.driver().command(FourCC("TFdn"));
    host.play();
    // From panel 1 this command wraps to the last panel, so "TFdn" steps back through the menu and
    // "TFup" steps forward, as the check after it shows.
    EXPECT_EQ(shown(), n);
    EXPECT_EQ(host.driver().lastStatus(), eventNotHandledErr);
    host.driver().command(FourCC("TFup"));
    host.play();
    EXPECT_EQ(shown(), 1);
}

TEST(ShellBundle, ButtonsShowTheirImages) {
    TestHost host;
    ASSERT_EQ(host.startAndOpen(), noErr);
    for (std::int32_t id : {1966, 1967}) {
        ui::Control* button = host.find(shellID(id));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->visible()) << id;
    }
}

TEST(ShellBundle, HelpOpensTheBookAtItsStartPage) {
    TestHost host;
    ASSERT_EQ(host.startAndOpen(), noErr);
    host.driver().command(FourCC("help"));
    host.play();
    ASSERT_EQ(host.driver().helpPages().size(), 1u);
    const auto& help = host.driver().helpPages().front();
    EXPECT_NE(help.book.find("Trellan Help"), std::string::npos);
    EXPECT_EQ(help.page, "");
    // Unlike the panel commands, help is reported as handled, so it ends here and is not passed on
    // to the host.
    EXPECT_EQ(host.driver().lastStatus(), noErr);
}

TEST(ShellBundle, PrintPassesForANormalPrintJob) {
    TestHost host;
    ASSERT_EQ(host.startAndOpen(), noErr);
    // The code is padded with two blanks because a four-character code needs exactly four
    // characters.
    host.driver().command(FourCC("ok  "));
    host.play();
    // Not handled is the good outcome here: the extension raises no objection and leaves the print
    // command to the host. The empty alert list shows that the user was not asked anything.
    EXPECT_EQ(host.driver().lastStatus(), eventNotHandledErr);
    EXPECT_TRUE(host.driver().alerts().empty());
}

TEST(ShellBundle, ReopenShowsTheLastPanelAgain) {
    TestHost host;
    ASSERT_EQ(host.startAndOpen(), noErr);
    host.driver().chooseByIndex(shellID(16), 2);
    host.play();
    ASSERT_EQ(host.extension().close(), noErr);
    // After closing, one of the two panes may still be visible, but not both.
    EXPECT_FALSE(host.find(paneID(1))->visible() && host.find(paneID(2))->visible());
    ASSERT_EQ(host.extension().open(), noErr);
    EXPECT_TRUE(host.find(paneID(2))->visible());
    EXPECT_FALSE(host.find(paneID(1))->visible());
    // The shell view was moved into the dialog once.
    int views = 0;
    for (const auto& child : host.find(ui::ControlID{FourCC("Hdlg"), 100})->children())
        views += child->id() == shellID(10) ? 1 : 0;
    // Opening a second time must reuse the view already in the dialog. Moving in another one would
    // make this count 2.
    EXPECT_EQ(views, 1);
    EXPECT_TRUE(host.violations().empty());
}

// A panel that is not shown builds nothing at Open; when first shown it builds its
// controls and shows the ticket as it is then, not as it was at Open.
TEST(ShellBundle, AHiddenPanelIsBuiltWhenFirstShownWithTheTicketOfThatMoment) {
    {
        // The next dialog in this process starts on the panel shown last: the first.
        TestHost before;
        // This host runs in its own scope and is gone before the next one starts. What carries
        // over is the process-wide record of the panel shown last.
        ASSERT_EQ(before.startAndOpen(), noErr);
        before.driver().chooseByIndex(shellID(16), 1);
        before.play();
    }
    TestHost host;
    ASSERT_EQ(host.startAndOpen(), noErr);
    ASSERT_EQ(host.find(shellID(16))->value(), 1);
    const ui::Menu& panels = *host.find(shellID(16))->menu();
    // The position is looked up by title, so the test does not depend on the menu order. It stays
    // 0 if the title is missing, and the check for more than 1 then fails; that check also ensures
    // the panel is not the one shown first.
    int advanced = 0;
    for (int i = 1; i <= panels.count(); ++i)
        if (panels.item(i)->title == "Advanced") advanced = i;
    ASSERT_GT(advanced, 1);
    EXPECT_FALSE(host.find(paneID(1))->children().empty());
    for (int i = 2; i <= panels.count(); ++i)
        EXPECT_TRUE(host.find(paneID(i))->children().empty()) << panels.item(i)->title;
    EXPECT_EQ(host.find(tpde(412)), nullptr);  // the Advanced booklet order pop-up

    // The ticket changes after Open, while the Advanced panel has no controls yet. A panel that
    // kept the state from Open would miss this value when it is first shown.
    print::PMTicketSetSInt32(host.ticket(), "T", "com.tarvo.print.AdvancedBookletLayoutOrderStr", 1);
    ASSERT_EQ(host.readTicket(), noErr);
    host.driver().chooseByIndex(shellID(16), advanced);
    host.play();
    ui::Control* order = host.find(tpde(412));
    ASSERT_TRUE(order && order->menu());
    // Compares the value stored in the chosen menu item, not the item's position, because value()
    // gives the position and the two need not be equal.
    EXPECT_EQ(order->menu()->item(order->value())->value, 1);
    EXPECT_TRUE(order->isEffectivelyVisible());
    // Shown again later, it is not built a second time.
    const std::size_t built = host.find(paneID(advanced))->children().size();
    // Goes away to panel 1 and comes back, so the panel is shown a second time. Building it again
    // would raise the number of children above the one noted before.
    for (int panel : {1, advanced}) host.driver().chooseByIndex(shellID(16), panel);
    host.play();
    EXPECT_EQ(host.find(paneID(advanced))->children().size(), built);
    EXPECT_TRUE(host.violations().empty());
}

}  // namespace
}  // namespace ard::test
