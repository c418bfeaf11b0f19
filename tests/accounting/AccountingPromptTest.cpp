// The prompt dialogs through the real bundle: asked for at Print when the panel prompts,
// cancelled or confirmed, with the masks hiding the IDs.
#include <gtest/gtest.h>

#include <map>

#include "platform/ui/Application.h"
#include "platform/ui/EditText.h"
#include "platform/ui/Window.h"
#include "tests/accounting/AccountingHost.h"

namespace ard::test {
namespace {

// Records, for every field typed into, the window it is in and whether it hides its text.
class AccountingPrompt : public AccountingHost {
protected:
    void SetUp() override {
        AccountingHost::SetUp();
        // Installed on the application because the prompt windows do not exist yet; they open
        // while the script plays. Window name and hiding are copied at typing time, since the
        // prompt is gone when the test checks them.
        recorder_ = ui::Application::shared().installHandler({ui::kEventTextDidChange}, [this](ui::Event& e) {
            if (auto* field = dynamic_cast<ui::EditText*>(e.control))
                typed[field->id().id] = {field->window() ? field->window()->name() : "", field->isPassword()};
            // Left unhandled so that recording does not keep the event from other handlers.
            return eventNotHandledErr;
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it is removed before the base class takes the
        // windows and driver apart.
        recorder_.remove();
        AccountingHost::TearDown();
    }

    struct Typed {
        std::string window;
        bool hidden = false;
        bool operator==(const Typed&) const = default;
    };
    // Keyed by control number, with the latest change winning. The panel and the prompts use the
    // same numbers, so the window name tells where the text went. A field that got no text yields
    // an empty name and fails the comparison.
    std::map<std::int32_t, Typed> typed;

private:
    ui::EventHandlerRef recorder_;
};

// The ticket has no prompt item, which reads as prompting, so Print opens the prompt. Control 2
// cancels it and control 1 confirms it.
TEST_F(AccountingPrompt, SendAllAsksForEveryCodeAndCancelKeepsTheDialogOpen) {
    preset("com.tarvo.Act.On", 8);
    initializeAndOpen();

    driver.click(kPrintButton).type(tpde(402), "u1").click(tpde(2)).answerAlert(text("OK Command"));
    play();
    EXPECT_FALSE(printed);
    ASSERT_EQ(driver.alerts().size(), 1u);
    EXPECT_EQ(driver.alerts()[0].title, text("Accounting Codes Required Header"));
    EXPECT_EQ(driver.alerts()[0].message, text("Accounting Codes Required Message"));
    EXPECT_EQ(ui::Application::shared().windows().size(), 1u) << "the prompt window was not disposed";

    // Drops the alert of the cancelled round; otherwise the check for no alerts below would fail.
    driver.clearRecords();
    driver.click(kPrintButton)
        .type(tpde(402), "u1")
        .type(tpde(404), "pass1")
        .type(tpde(406), "acct")
        .type(tpde(408), "bill")
        .type(tpde(410), "bpas")
        .click(tpde(1));
    play();
    EXPECT_TRUE(printed);
    EXPECT_TRUE(driver.alerts().empty());
    // Both masks are on for a bare ticket: the IDs are hidden as the passcodes are.
    for (std::int32_t id : {402, 404, 406, 410}) EXPECT_EQ(typed[id], (Typed{"PromptAll", true})) << id;
    // The billing ID has no mask of its own and stays readable even with both masks on.
    EXPECT_EQ(typed[408], (Typed{"PromptAll", false}));

    ASSERT_EQ(sync(false), noErr);
    // Codes entered in the prompt reach the ticket while the prompt setting itself stays on.
    EXPECT_EQ(number("com.tarvo.Act.Prm"), 1);
    EXPECT_EQ(string("com.tarvo.Act.UID"), "u1");
    EXPECT_EQ(string("com.tarvo.Act.UP"), "pass1");
    EXPECT_EQ(string("com.tarvo.Act.AID"), "acct");
    EXPECT_EQ(string("com.tarvo.Act.BC"), "bill");
    EXPECT_EQ(string("com.tarvo.Act.BP"), "bpas");
}

TEST_F(AccountingPrompt, PromptRefusesMissingCodesAndStaysOpen) {
    preset("com.tarvo.Act.On", 6);
    initializeAndOpen();
    // Print is clicked once in this script. The code typed after the alert therefore has to land
    // in the same prompt, which shows that the refusal did not close it.
    driver.click(kPrintButton)
        .click(tpde(1))
        .answerAlert(text("OK Command"))
        .type(tpde(406), "A-9")
        .click(tpde(1));
    play();
    EXPECT_TRUE(printed);
    ASSERT_EQ(driver.alerts().size(), 1u);
    EXPECT_EQ(driver.alerts()[0].message, text("Default Codes Required Message", {1, 32}));
    EXPECT_EQ(typed[406].window, "PromptAcct");
    ASSERT_EQ(sync(false), noErr);
    EXPECT_EQ(string("com.tarvo.Act.AID"), "A-9");
}

// The parameter is the user mask followed by the account mask, 1 meaning hidden.
class AccountingMasks : public AccountingPrompt, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(AccountingMasks, AreReadWrittenAndApplied) {
    const auto [maskUser, maskAccount] = GetParam();
    preset("com.tarvo.Act.On", 4);
    preset("com.tarvo.Act.Prm", 1);
    preset("com.tarvo.Act.CU", maskUser);
    preset("com.tarvo.Act.CA", maskAccount);
    initializeAndOpen();
    EXPECT_EQ(control(301)->value(), maskUser);
    EXPECT_EQ(control(302)->value(), maskAccount);
    // Nothing has been clicked yet, so this sync must write back the masks just as they were read.
    ASSERT_EQ(sync(false), noErr);
    EXPECT_EQ(number("com.tarvo.Act.CU"), maskUser);
    EXPECT_EQ(number("com.tarvo.Act.CA"), maskAccount);

    driver.click(kPrintButton).type(tpde(402), "u").type(tpde(406), "a").click(tpde(1));
    play();
    EXPECT_TRUE(printed);
    // For the pair {1, 0}, field 402 is hidden and 406 is readable. The click on 301 below then
    // turns CU from 1 to 0 and leaves CA at 0.
    EXPECT_EQ(typed[402], (Typed{"PromptUserAcct", maskUser == 1}));
    EXPECT_EQ(typed[406], (Typed{"PromptUserAcct", maskAccount == 1}));

    // Each check box changes only its own item.
    driver.click(tpde(301));
    play();
    ASSERT_EQ(sync(false), noErr);
    EXPECT_EQ(number("com.tarvo.Act.CU"), 1 - maskUser);
    EXPECT_EQ(number("com.tarvo.Act.CA"), maskAccount);
}

// The mixed pairs matter most: with equal masks, a mix-up of the user and account items would go
// unnoticed in the first checks.
INSTANTIATE_TEST_SUITE_P(All, AccountingMasks,
                         ::testing::Values(std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}));

}  // namespace
}  // namespace ard::test
