// The accounting panel through the real bundle: reading and writing the ticket, the
// enabling rules, input limits and the check of the default codes when printing.
#include <gtest/gtest.h>

#include "platform/plugin/Boundary.h"
#include "platform/ui/EditText.h"
#include "tests/accounting/AccountingHost.h"

namespace ard::test {
namespace {

constexpr const char* kOn = "com.tarvo.Act.On";
constexpr const char* kPrm = "com.tarvo.Act.Prm";
constexpr const char* kCU = "com.tarvo.Act.CU";
constexpr const char* kCA = "com.tarvo.Act.CA";
constexpr const char* kUID = "com.tarvo.Act.UID";
constexpr const char* kUP = "com.tarvo.Act.UP";
constexpr const char* kAID = "com.tarvo.Act.AID";
constexpr const char* kBC = "com.tarvo.Act.BC";
constexpr const char* kBP = "com.tarvo.Act.BP";
constexpr std::int32_t kSystemBillingOnlyValue = 7;

class AccountingPanel : public AccountingHost {
protected:
    // A passcode field takes no text or 4 to 12 characters: each case is typed, Print is
    // clicked, and the job goes ahead with the passcode under key or is refused with an alert.
    void expectEmptyOrFourToTwelveCharacters(int field, const char* key) {
        const struct {
            const char* passcode;
            bool accepted;
        } cases[] = {{"", true}, {"a", false}, {"abc", false}, {"abcd", true}, {"abcdefghijkl", true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.passcode);
            driver.clearRecords();
            driver.clear(tpde(field)).type(tpde(field), c.passcode).click(kPrintButton);
            if (!c.accepted) driver.answerAlert(text("OK Command"));
            printed = false;
            play();
            EXPECT_EQ(printed, c.accepted);
            if (c.accepted) {
                EXPECT_TRUE(driver.alerts().empty());
                ASSERT_EQ(sync(false), noErr);
                EXPECT_EQ(string(key), c.passcode);
            } else {
                ASSERT_EQ(driver.alerts().size(), 1u);
                EXPECT_EQ(driver.alerts()[0].title, text("Invalid Passcode Header"));
                EXPECT_EQ(driver.alerts()[0].message, text("Invalid Passcode Message", {4, 12}));
            }
        }
    }
};

TEST_F(AccountingPanel, BareTicketReadsAsNonePromptingWithBothMasks) {
    initializeAndOpen();
    EXPECT_STREQ(title, text("Accounting").c_str());
    EXPECT_STREQ(kind, "com.tarvo.print.pde.AccountingKind");
    EXPECT_EQ(maxWidth, 150u);
    EXPECT_EQ(maxHeight, 360u);
    EXPECT_EQ(control(201)->value(), 1);
    EXPECT_EQ(control(201)->menu()->count(), 6);
    EXPECT_FALSE(control(500)->visible());
    EXPECT_TRUE(control(501)->visible());
    EXPECT_EQ(driver.lastDrawn(tpde(202)), std::vector<std::string>{"Accounting-Off.gif"});

    ASSERT_EQ(sync(false), noErr);
    EXPECT_EQ(number(kOn), 1);
    EXPECT_EQ(number(kPrm), 1);
    EXPECT_EQ(number(kCU), 1);
    EXPECT_EQ(number(kCA), 1);
    for (const char* key : {kUID, kUP, kAID, kBC, kBP}) EXPECT_FALSE(ticket->contains(key)) << key;
    const auto* item = ticket->itemRecord(kOn);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->client, "com.pmvendor.printingmanager");
    EXPECT_FALSE(item->locked);

    // Choosing a system shows the prompt choice and both masks as read.
    driver.chooseByValue(tpde(201), 5);
    play();
    EXPECT_TRUE(control(500)->visible());
    EXPECT_FALSE(control(501)->visible());
    EXPECT_EQ(control(300)->value(), 1);
    EXPECT_EQ(control(400)->value(), 0);
    EXPECT_EQ(control(301)->value(), 1);
    EXPECT_EQ(control(302)->value(), 1);
    EXPECT_TRUE(control(301)->isEffectivelyEnabled());
    EXPECT_FALSE(control(402)->isEffectivelyEnabled());
    EXPECT_EQ(driver.lastDrawn(tpde(202)), std::vector<std::string>{"Accounting-On.gif"});
}

TEST_F(AccountingPanel, AccountOnlyWithoutAccountIDRefusesPrint) {
    initializeAndOpen();
    driver.chooseByValue(tpde(201), 6).click(tpde(400)).click(kPrintButton).answerAlert(text("OK Command"));
    play();
    EXPECT_FALSE(printed);
    ASSERT_EQ(driver.alerts().size(), 1u);
    EXPECT_EQ(driver.alerts()[0].title, text("Default Codes Required Header"));
    EXPECT_EQ(driver.alerts()[0].message, text("Default Codes Required Message", {1, 32}));
    // The keyboard goes to the code that is missing.
    ASSERT_NE(dialog->focus(), nullptr);
    EXPECT_EQ(dialog->focus()->id(), tpde(406));

    driver.type(tpde(406), "4711");
    EXPECT_TRUE(clickPrint());
    ASSERT_EQ(sync(false), noErr);
    EXPECT_EQ(number(kOn), 6);
    EXPECT_EQ(number(kPrm), 0);
    EXPECT_EQ(string(kAID), "4711");
    EXPECT_FALSE(ticket->contains(kUID));
    EXPECT_FALSE(ticket->contains(kBC));
}

// Choosing to use default codes puts the keyboard in the first code field the system uses.
TEST_F(AccountingPanel, UsingDefaultCodesGivesTheFirstCodeFieldTheKeyboard) {
    initializeAndOpen();
    const struct {
        std::int32_t system;  // "Send All", "Send Account Only", "Send Billing Only"
        std::int32_t field;
    } cases[] = {{8, 402}, {6, 406}, {kSystemBillingOnlyValue, 408}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        driver.chooseByValue(tpde(201), c.system).click(tpde(300)).click(tpde(400));
        play();
        ASSERT_NE(dialog->focus(), nullptr);
        EXPECT_EQ(dialog->focus()->id(), tpde(c.field));
    }
}

TEST_F(AccountingPanel, UserPasscodeIsEmptyOrFourToTwelveCharacters) {
    preset(kOn, 5);
    preset(kPrm, 0);
    initializeAndOpen();
    ASSERT_EQ(control(402)->text(), kTestConsoleUser);
    expectEmptyOrFourToTwelveCharacters(404, kUP);
}

// The billing passcode is held to the user passcode's rule, under each system that sends it.
class BillingPasscode : public AccountingPanel, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(BillingPasscode, IsEmptyOrFourToTwelveCharacters) {
    preset(kOn, GetParam());
    preset(kPrm, 0);
    preset(kUID, std::string("alice"));
    preset(kUP, std::string("pass1234"));
    preset(kAID, std::string("A-1"));
    preset(kBC, std::string("B-1"));
    initializeAndOpen();
    expectEmptyOrFourToTwelveCharacters(410, kBP);
}

INSTANTIATE_TEST_SUITE_P(BillingOnlyAndAll, BillingPasscode, ::testing::Values(7, 8));  // "Send Billing Only", "Send All"

TEST_F(AccountingPanel, SwitchingToBillingOnlyRemovesUserAndAccountItems) {
    preset(kOn, 4);
    preset(kPrm, 0);
    preset(kUID, std::string("alice"));
    preset(kUP, std::string("pass1234"));
    preset(kAID, std::string("A-1"));
    initializeAndOpen();
    EXPECT_EQ(control(402)->text(), "alice");
    EXPECT_EQ(control(404)->text(), "pass1234");
    EXPECT_EQ(control(406)->text(), "A-1");

    driver.chooseByValue(tpde(201), 7).type(tpde(408), "B-100").type(tpde(410), "secret12");
    play();
    // The unused field is dimmed with its value; the ticket loses the item.
    EXPECT_FALSE(control(402)->isEffectivelyEnabled());
    EXPECT_EQ(control(402)->text(), "alice");
    ASSERT_EQ(sync(false), noErr);
    EXPECT_EQ(number(kOn), 7);
    for (const char* key : {kUID, kUP, kAID}) EXPECT_FALSE(ticket->contains(key)) << key;
    EXPECT_EQ(string(kBC), "B-100");
    EXPECT_EQ(string(kBP), "secret12");
}

TEST_F(AccountingPanel, TypedCodesSurviveChangingTheSystem) {
    preset(kOn, 5);
    preset(kPrm, 0);
    initializeAndOpen();
    driver.clear(tpde(402)).type(tpde(402), "bob").chooseByValue(tpde(201), 4).type(tpde(406), "A-7");
    play();
    EXPECT_EQ(control(402)->text(), "bob");
    ASSERT_EQ(sync(false), noErr);
    EXPECT_EQ(string(kUID), "bob");
    EXPECT_EQ(string(kAID), "A-7");
}

TEST_F(AccountingPanel, PasscodeFieldsWaitForTheirID) {
    preset(kOn, 8);
    preset(kPrm, 0);
    initializeAndOpen();
    // The user ID starts as the console user; the billing ID is empty.
    EXPECT_TRUE(control(404)->isEffectivelyEnabled());
    EXPECT_FALSE(control(410)->isEffectivelyEnabled());
    EXPECT_FALSE(control(409)->isEffectivelyEnabled());

    driver.clear(tpde(402));
    play();
    EXPECT_FALSE(control(403)->isEffectivelyEnabled());
    EXPECT_FALSE(control(404)->isEffectivelyEnabled());
    driver.type(tpde(402), "x").type(tpde(408), "b");
    play();
    EXPECT_TRUE(control(404)->isEffectivelyEnabled());
    EXPECT_TRUE(control(410)->isEffectivelyEnabled());
    EXPECT_TRUE(control(409)->isEffectivelyEnabled());

    // Prompting: no default codes to type, masks to choose.
    driver.click(tpde(300));
    play();
    for (int id : {402, 404, 406, 408, 410}) EXPECT_FALSE(control(id)->isEffectivelyEnabled()) << id;
    EXPECT_TRUE(control(301)->isEffectivelyEnabled());
    EXPECT_TRUE(control(302)->isEffectivelyEnabled());
}

TEST_F(AccountingPanel, CodesOutsideTheirRangesOrLengthsAreRefusedWhileTyping) {
    preset(kOn, 8);
    preset(kPrm, 0);
    preset(kBC, std::string("b"));
    initializeAndOpen();
    const struct {
        std::int32_t field;
        std::string typed, kept;
        int beeps;
    } cases[] = {
        {402, std::string(33, 'u'), std::string(32, 'u'), 1},
        {402, "Zo\xC3\xAB", "Zo\xC3\xAB", 0},        // U+00EB is inside U+0020..U+00FF
        {406, "A\xC4\x80" "B", "AB", 1},              // U+0100 is outside
        {408, std::string(25, 'b'), std::string(24, 'b'), 1},
        {404, "p\xC3\xA4ss", "pss", 1},               // passcodes are U+0020..U+007E
        {410, std::string(13, 'p'), std::string(12, 'p'), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        driver.clearRecords();
        driver.clear(tpde(c.field)).type(tpde(c.field), c.typed);
        play();
        EXPECT_EQ(control(c.field)->text(), c.kept);
        EXPECT_EQ(driver.beeps(), c.beeps);
    }
}

TEST_F(AccountingPanel, CodeThatIsNotAsciiIsRefusedNotAltered) {
    preset(kOn, 5);
    preset(kPrm, 0);
    preset(kUID, std::string("old"));
    initializeAndOpen();
    driver.clear(tpde(402)).type(tpde(402), "Zo\xC3\xAB").click(kPrintButton).answerAlert(text("OK Command"));
    play();
    EXPECT_FALSE(printed);
    ASSERT_EQ(driver.alerts().size(), 1u);
    EXPECT_EQ(driver.alerts()[0].title, text("Accounting Codes Not ASCII Header"));
    // Neither the altered code nor the stale one reaches the ticket.
    ASSERT_EQ(sync(false), noErr);
    EXPECT_FALSE(ticket->contains(kUID));
}

// Fields and check boxes that the radio buttons disable keep showing their values.
TEST_F(AccountingPanel, DisabledControlsKeepShowingTheirValues) {
    preset(kOn, 8);
    preset(kPrm, 0);
    preset(kCU, 1);
    preset(kCA, 0);
    preset(kAID, std::string("A-7"));
    preset(kBC, std::string("B-9"));
    initializeAndOpen();
    EXPECT_FALSE(control(301)->isEffectivelyEnabled());
    EXPECT_EQ(control(301)->value(), 1);
    EXPECT_EQ(control(302)->value(), 0);
    driver.click(tpde(300));
    play();
    EXPECT_FALSE(control(406)->isEffectivelyEnabled());
    EXPECT_EQ(control(402)->text(), kTestConsoleUser);
    EXPECT_EQ(control(406)->text(), "A-7");
    EXPECT_EQ(control(408)->text(), "B-9");
    driver.click(tpde(302)).click(tpde(400));
    play();
    EXPECT_EQ(control(302)->value(), 1);
    EXPECT_FALSE(control(302)->isEffectivelyEnabled());
    // A system that does not send a code still shows it in its dimmed field.
    driver.chooseByValue(tpde(201), kSystemBillingOnlyValue);
    play();
    EXPECT_FALSE(control(406)->isEffectivelyEnabled());
    EXPECT_EQ(control(406)->text(), "A-7");
    ASSERT_EQ(sync(false), noErr);
    EXPECT_FALSE(ticket->contains(kAID));
    EXPECT_EQ(number(kCA), 1);
}

// The summary gives the settings in the panel's words, codes as typed (one that is not
// ASCII too), passcodes masked.
TEST_F(AccountingPanel, SummaryShowsTheCodesAsTypedAndMasksPasscodes) {
    preset(kOn, 8);
    preset(kPrm, 0);
    initializeAndOpen();
    driver.clear(tpde(402)).type(tpde(402), "bob").type(tpde(404), "pw1234").type(tpde(406), "K\xC3\xB6ln-3")
        .type(tpde(408), "B-1");
    play();
    plugin::StringArray titles, texts;
    ASSERT_EQ(ops->GetSummaryText(context, plugin::toC(&titles), plugin::toC(&texts)), noErr);
    auto strip = [](std::string t) { return t.back() == ':' ? t.substr(0, t.size() - 1) : t; };
    EXPECT_EQ(titles.items, (std::vector<std::string>{strip(text("Accounting System")), strip(text("Default User ID:")),
                                                      strip(text("Passcode:")), strip(text("Default Account ID:")),
                                                      strip(text("Default Billing ID:"))}));
    EXPECT_EQ(texts.items, (std::vector<std::string>{text("Send All"), "bob", "********", "K\xC3\xB6ln-3", "B-1"}));
    driver.click(tpde(300));
    play();
    titles.items.clear();
    texts.items.clear();
    ASSERT_EQ(ops->GetSummaryText(context, plugin::toC(&titles), plugin::toC(&texts)), noErr);
    EXPECT_EQ(texts.items, (std::vector<std::string>{text("Send All") + " (" + text("Prompt for Every Job") + ")"}));
}

TEST_F(AccountingPanel, ReadingDefaultCodes) {
    preset(kOn, 5);
    preset(kPrm, 0);
    preset(kUID, std::string("bob"));
    initialize();
    // The absent passcode is reported by the read, yet the extension stays available.
    EXPECT_EQ(initializeStatus, noErr);
    EXPECT_EQ(sync(true), kPMKeyNotFound);
    preset(kUP, std::string("1234"));
    EXPECT_EQ(sync(true), noErr);
    ASSERT_EQ(ops->Open(context), noErr);
    EXPECT_EQ(control(402)->text(), "bob");
    EXPECT_EQ(control(404)->text(), "1234");
    EXPECT_TRUE(dynamic_cast<ui::EditText*>(control(404))->isPassword());
    EXPECT_TRUE(dynamic_cast<ui::EditText*>(control(410))->isPassword());

    // Without a user ID item the console user stands in.
    ticket->releaseItem(kUID);
    EXPECT_EQ(sync(true), noErr);
    EXPECT_EQ(control(402)->text(), kTestConsoleUser);
}

TEST_F(AccountingPanel, OperationsWithoutContextOrSession) {
    initialize();
    EXPECT_EQ(ops->Open(nullptr), kPMInvalidPDEContext);
    EXPECT_EQ(ops->Sync(nullptr, plugin::toC(session.get()), true), kPMInvalidTicket);
    EXPECT_EQ(ops->Sync(context, nullptr, false), kPMInvalidTicket);
    EXPECT_EQ(ops->Terminate(nullptr, noErr), kPMInvalidPDEContext);
    EXPECT_EQ(ops->GetSummaryText(context, nullptr, nullptr), noErr);
}

// Each system chosen by its title writes its own value (a row whose title and value were
// swapped would write the wrong system).
TEST_F(AccountingPanel, EachSystemChosenByItsTitleWritesItsValue) {
    initializeAndOpen();
    const struct {
        const char* title;
        std::int32_t value;
    } systems[] = {{"Send User and Account", 4}, {"Send User Only", 5}, {"Send Account Only", 6},
                   {"Send Billing Only", 7},     {"Send All", 8},       {"None", 1}};
    for (const auto& s : systems) {
        SCOPED_TRACE(s.title);
        driver.chooseByTitle(tpde(201), text(s.title));
        play();
        ASSERT_EQ(sync(false), noErr);
        EXPECT_EQ(number(kOn), s.value);
    }
}

}  // namespace
}  // namespace ard::test
