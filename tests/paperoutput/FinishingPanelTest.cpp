// The finishing controls and the print-time check through the real bundle: tickets as
// start states, choices made like a person, then marks, summary, picture and ticket.
#include <gtest/gtest.h>

#include "platform/print/Ticket.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "tests/support/TestHost.h"

namespace ard::test {
namespace {

const std::string kPPD7110A = std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110A.ppd";
const std::string kPPD7110 = std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110.ppd";
const ui::ControlID kMenu = tpde(123), kSummary = tpde(122), kImage = tpde(124), kTwoSided = tpde(110);

// A ticket start state: PPD choices and numbers.
struct Start {
    std::vector<std::pair<const char*, const char*>> choices;
    std::vector<std::pair<const char*, std::int32_t>> numbers;
    std::vector<std::pair<const char*, bool>> booleans;
};

void Apply(TestHost& host, const Start& start) {
    for (auto [k, v] : start.choices) host.ticket().ppdDict()->set(k, v);
    for (auto [k, v] : start.numbers) host.ticket().setItem("test", k, Value::int32(v));
    for (auto [k, v] : start.booleans) host.ticket().setItem("test", k, v);
}

std::vector<std::string> Checked(TestHost& host) {
    std::vector<std::string> out;
    const ui::Menu& menu = *host.find(kMenu)->menu();
    for (int i = 1; i <= menu.count(); ++i)
        if (menu.item(i)->checked) out.push_back(menu.item(i)->command.str());
    return out;
}

std::string Choice(TestHost& host, const char* keyword) {
    const std::string* s = host.ticket().ppdDict()->getString(keyword);
    return s ? *s : "<absent>";
}

std::int32_t Number(TestHost& host, const char* key) {
    std::int32_t v = -999;
    print::PMTicketGetSInt32(host.ticket(), key, v);
    return v;
}

struct CommandCase {
    const char* name;
    Start start;
    std::vector<FourCC> commands;  // chosen in the finishing menu, in order
    std::vector<std::string> checked;
    const char* summary;
    const char* image;
    std::int32_t finishingOptions;
    const char* staple;  // StapleLocation written
    const char* punch;   // TRPunch written
};

class FinishingMenu : public testing::TestWithParam<CommandCase> {};

TEST_P(FinishingMenu, CommandsFromAStartState) {
    const CommandCase& c = GetParam();
    TestHost host(kPPD7110A);
    ASSERT_EQ(host.start(), noErr);
    Apply(host, c.start);
    ASSERT_EQ(host.readTicket(), noErr);
    ASSERT_EQ(host.extension().open(), noErr);
    for (FourCC command : c.commands) host.driver().chooseByCommand(kMenu, command);
    host.play();
    EXPECT_EQ(Checked(host), c.checked);
    EXPECT_EQ(host.find(kSummary)->text(), c.summary);
    const auto drawn = host.driver().lastDrawn(kImage);
    EXPECT_EQ(drawn.empty() ? "" : drawn.back(), c.image);
    ASSERT_EQ(host.writeTicket(), noErr);
    EXPECT_EQ(Number(host, "com.tarvo.print.FinishingOptions"), c.finishingOptions);
    EXPECT_EQ(Choice(host, "StapleLocation"), c.staple);
    EXPECT_EQ(Choice(host, "TRPunch"), c.punch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishingMenu,
    testing::Values(
        CommandCase{"punchKeepsDualStaple", {}, {FourCC("Stp2"), FourCC("Hpn4")}, {"Stp2", "Hpn4"},
                    "- 2 Staples\n- 4-Hole Punch\n- No Fold\n", "OfficeFinishing_2St&4Hp.gif", 30, "DualPortrait",
                    "4HolePunch"},
        CommandCase{"noStapleAfterOneStapleKeepsOptions", {}, {FourCC("Stp1"), FourCC("Stp0")},
                    {"Stp0", "Hpn0"}, "- No Staple\n- No Hole Punch\n- No Fold\n", "OfficeFinishing_None.gif", 4,
                    "None", "None"},
        // A booklet fold from the ticket: the staple command gives it up.
        CommandCase{"stapleAfterBookletFold",
                    {{{"TRFold", "BiFold"}}, {{"com.tarvo.print.FinishingOptions", 24}}, {}},
                    {FourCC("Stp1")}, {"Stp1", "Hpn0"}, "- 1 Staple\n- No Hole Punch\n- No Fold\n",
                    "OfficeFinishing_1St.gif", 4, "SinglePortrait", "None"},
        // Booklet layout from the ticket: only 'Bkcr' checked, until a punch is chosen,
        // which is checked and summarised besides it.
        CommandCase{"punchUnderBookletLayout", {{}, {}, {{"com.tarvo.print.BookletLayout", true}}},
                    {FourCC("Hpn4")}, {"Hpn4", "Bkcr"}, "- No Fold\n- Booklet Layout\n- 4-Hole Punch\n",
                    "OfficeFinishing_4Hp.gif", 30, "None", "4HolePunch"},
        // A punch value the 7110A has no item for (three holes): nothing checked for it.
        CommandCase{"valuesWithoutItems", {{{"StapleLocation", "SingleLandscape"}, {"TRPunch", "3HolePunch"}}, {}, {}},
                    {}, {"Stp1"}, "- 1 Staple\n- 3-Hole Punch\n- No Fold\n", "OfficeFinishing_1St&3Hp.gif", 0,
                    "SinglePortrait", "3HolePunch"},
        // Choices that name no finishing (a damaged ticket) are replaced by ones the printer has.
        CommandCase{"unknownChoices", {{{"TRPunch", "8HolePunchLandscape"}, {"TRFold", "Origami"}}, {}, {}}, {},
                    {"Stp0", "Hpn0"}, "- No Staple\n- No Hole Punch\n- No Fold\n", "OfficeFinishing_None.gif", 0,
                    "None", "None"}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// 'Bkcr' on, Cancel, on again, off: the two-sided choice survives, and Cancel changes
// nothing (not the ticket's booklet item, not the covers).
TEST(FinishingBooklet, OnCancelOffKeepsTheTwoSidedChoice) {
    TestHost host(kPPD7110A);
    ASSERT_EQ(host.startAndOpen(), noErr);
    auto& d = host.driver();
    d.chooseByValue(kTwoSided, 3);
    d.chooseByCommand(kMenu, FourCC("Bkcr")).click(tpde(1604)).click(tpde(1));
    host.play();
    EXPECT_EQ(host.find(kTwoSided)->menu()->item(host.find(kTwoSided)->value())->value, 2);
    EXPECT_FALSE(host.find(kTwoSided)->enabled());
    ASSERT_EQ(host.writeTicket(), noErr);  // the write forces two-sided 3 while the layout is on
    EXPECT_EQ(Choice(host, "Duplex"), "DuplexTumble");
    host.ticket().releaseItem("com.tarvo.print.BookletLayout");
    d.chooseByCommand(kMenu, FourCC("Bkcr")).click(tpde(1603)).click(tpde(2));
    host.play();
    bool layout = true;
    EXPECT_NE(print::PMTicketGetCFBoolean(host.ticket(), "com.tarvo.print.BookletLayout", layout), noErr)
        << "Cancel wrote the booklet item";
    EXPECT_FALSE(host.find(kTwoSided)->enabled());
    // Re-opened with the layout on (the ticket holds the forced 3), then turned off.
    d.chooseByCommand(kMenu, FourCC("Bkcr")).click(tpde(1)).chooseByCommand(kMenu, FourCC("Bkcr"));
    d.click(tpde(1603)).click(tpde(1));
    host.play();
    EXPECT_TRUE(host.find(kTwoSided)->enabled());
    EXPECT_EQ(host.find(kTwoSided)->menu()->item(host.find(kTwoSided)->value())->value, 3);
    ASSERT_EQ(host.writeTicket(), noErr);
    EXPECT_EQ(Choice(host, "Duplex"), "DuplexTumble");
    ASSERT_EQ(print::PMTicketGetCFBoolean(host.ticket(), "com.tarvo.print.BookletLayout", layout), noErr);
    EXPECT_FALSE(layout);
}

TEST(FinishingBooklet, BookletFoldClearsStaplesAndPunch) {
    TestHost host(kPPD7110A);
    ASSERT_EQ(host.startAndOpen(), noErr);
    auto& d = host.driver();
    d.chooseByCommand(kMenu, FourCC("Hpn4")).chooseByCommand(kMenu, FourCC("Bkcr")).click(tpde(1602)).click(tpde(1));
    host.play();
    EXPECT_EQ(Checked(host), std::vector<std::string>{"Bkcr"});
    EXPECT_EQ(host.find(kSummary)->text(), "- Booklet Crease and Staple\n- Booklet Layout\n");
    ASSERT_EQ(host.writeTicket(), noErr);
    EXPECT_EQ(Number(host, "com.tarvo.print.FinishingOptions"), 24);
    EXPECT_EQ(Choice(host, "TRPunch"), "None");
    EXPECT_EQ(Choice(host, "TRFold"), "BiFoldStaple");
    // A staple from the ticket closes the booklet choices in the dialog.
    host.ticket().ppdDict()->set("StapleLocation", "DualPortrait");
    host.ticket().ppdDict()->set("TRFold", "None");
    host.ticket().setItem("test", "com.tarvo.print.BookletLayout", false);
    host.ticket().setItem("test", "com.tarvo.print.FinishingOptions", Value::int32(9));
    ASSERT_EQ(host.readTicket(), noErr);
    d.chooseByCommand(kMenu, FourCC("Bkcr")).click(tpde(1601)).click(tpde(2));
    EXPECT_FALSE(d.run());  // 1601 is disabled: the click cannot happen
    EXPECT_NE(d.failure().find("disabled"), std::string::npos) << d.failure();
}

// Pop-up mode: a ticket's landscape dual staple shows the dual entry; every finishing
// change redraws both pictures.
TEST(FinishingPopups, TicketValuesAndPictures) {
    TestHost host(kPPD7110);
    ASSERT_EQ(host.start(), noErr);
    host.ticket().ppdDict()->set("StapleLocation", "DualLandscape");
    ASSERT_EQ(host.readTicket(), noErr);
    ASSERT_EQ(host.extension().open(), noErr);
    EXPECT_EQ(host.find(tpde(113))->menu()->item(host.find(tpde(113))->value())->value, 10);
    host.driver().chooseByValue(tpde(116), 3);
    host.play();
    EXPECT_EQ(host.driver().lastDrawn(tpde(117)), std::vector<std::string>{"OfficeFinishing_2Hp.gif"});
    EXPECT_EQ(host.driver().lastDrawn(tpde(114)), std::vector<std::string>{"OfficeFinishing_2St.gif"});
    EXPECT_EQ(host.find(kSummary)->text(), "- 2 Staples\n- 2-Hole Punch\n");
}

// Print by job type and passcode: a job nobody could release stays in the dialog.
TEST(PrintTimeCheck, JobTypeByPasscode) {
    struct Case {
        std::int32_t jobType;
        const char* passcode;  // nullptr: none in the job-type dictionary
        bool stopped;
        const char* digits;    // the notice's range
    } cases[] = {
        {6, nullptr, true, "1 to 12"},      {6, "", true, "1 to 12"},
        {6, "7", false, nullptr},           {6, "123456789012", false, nullptr},
        {6, "1234567890123", true, "1 to 12"}, {6, "12a4", true, "1 to 12"},
        {3, "12345678901234567890", false, nullptr}, {3, "123456789012345678901", true, "1 to 20"},
        {3, nullptr, false, nullptr},       {1, nullptr, false, nullptr},
        {1, "x", false, nullptr},           {7, nullptr, false, nullptr},
        {8, nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.jobType) + " " + (c.passcode ? c.passcode : "none"));
        TestHost host(kPPD7110A);
        ASSERT_EQ(host.start(), noErr);
        auto jobType = Dictionary::create();
        jobType->set("JobType", Value::int32(c.jobType));
        if (c.passcode) jobType->set("SecurePrintPassword", c.passcode);
        host.ticket().setItem("test", "com.tarvo.print.JobType", jobType);
        ASSERT_EQ(host.readTicket(), noErr);
        ASSERT_EQ(host.extension().open(), noErr);
        host.driver().command(FourCC("ok  "));
        if (c.stopped) host.driver().answerAlert("OK");
        host.play();
        EXPECT_EQ(host.driver().lastStatus(), c.stopped ? kOKRefused : eventNotHandledErr);
        ASSERT_EQ(host.driver().alerts().size(), c.stopped ? 1u : 0u);
        if (c.stopped) {
            EXPECT_EQ(host.driver().alerts()[0].title, "Invalid Passcode");
            EXPECT_NE(host.driver().alerts()[0].message.find(c.digits), std::string::npos);
        }
    }
}

// A fax job prints only with a recipient; without one Print opens the LAN fax setup and
// the dialog stays, whatever that setup answers.
TEST(PrintTimeCheck, FaxJobByRecipients) {
    struct Case {
        const char* name;
        int recipients;  // -1: no list in the ticket
        bool stopped;
    } cases[] = {{"no list", -1, true}, {"empty list", 0, true}, {"one recipient", 1, false}, {"two", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host(kPPD7110A);
        ASSERT_EQ(host.start(), noErr);
        auto jobType = Dictionary::create();
        jobType->set("JobType", Value::int32(5));
        host.ticket().setItem("test", "com.tarvo.print.JobType", jobType);
        if (c.recipients >= 0) {
            auto list = Array::create();
            for (int i = 0; i < c.recipients; ++i) {
                auto r = Dictionary::create();
                r->set("LastName", "Recipient " + std::to_string(i));
                r->set("FaxNumber", "555010" + std::to_string(i));
                list->append(Value(r));
            }
            host.ticket().setItem("test", "com.tarvo.print.FaxRecipientList", list);
        }
        ASSERT_EQ(host.readTicket(), noErr);
        ASSERT_EQ(host.extension().open(), noErr);
        std::string opened;
        host.driver().command(FourCC("ok  "));
        if (c.stopped)
            host.driver()
                .inspect([&] { opened = ui::Application::shared().frontWindow()->name(); })
                .click(tpde(2));
        host.play();
        EXPECT_EQ(host.driver().lastStatus(), c.stopped ? kOKRefused : eventNotHandledErr);
        EXPECT_EQ(opened, c.stopped ? "Setup" : "");
        EXPECT_TRUE(host.driver().alerts().empty());
    }
}

}  // namespace
}  // namespace ard::test
