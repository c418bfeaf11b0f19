// The Advanced panel and its About dialog in the real bundle, shown in the test host.
#include <gtest/gtest.h>

#include "platform/print/Ticket.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/support/TestHost.h"

namespace ard::test {
namespace {

constexpr const char* kOrderKey = "com.tarvo.print.AdvancedBookletLayoutOrderStr";
const ui::ControlID kBookletPopup = tpde(412), kBannerPopup = tpde(422), kOffsetPopup = tpde(432),
                    kFeedEdgePopup = tpde(442), kAboutButton = tpde(451);

// The host with the Advanced panel shown.
class AdvancedPanel : public ::testing::Test {
protected:
    // The make and model reach the host at construction, because SetUp already opens the dialog
    // with them.
    explicit AdvancedPanel(const std::string& makeAndModel = "") : host(kSamplePPD, makeAndModel) {}
    // Opens the dialog and switches to the panel through the pane pop-up. The tab is looked up by
    // title and its index kept for paneID. Menu indexes start at 1, so 0 or less means the panel
    // is not in the menu.
    void SetUp() override {
        ASSERT_EQ(host.startAndOpen(), noErr);
        const int tab = host.find(shellID(16))->menu()->findByTitle("Advanced");
        ASSERT_GT(tab, 0);
        // The choice is only queued here; play() carries it out.
        host.driver().chooseByIndex(shellID(16), tab);
        host.play();
        tabIndex = tab;
    }
    // Returns a marker for a keyword that is not in the ticket, so an absent choice fails a
    // comparison with a readable text and no null pointer is followed.
    std::string choice(const char* keyword) {
        const std::string* s = host.ticket().ppdDict()->getString(keyword);
        return s ? *s : "<absent>";
    }
    TestHost host;
    int tabIndex = 0;
};

TEST_F(AdvancedPanel, EachBookletOrderReadsBackAsTheEntryChosen) {
    // Without the item the pop-up shows the entry of order 2, not nothing.
    EXPECT_EQ(host.find(kBookletPopup)->value(), 2);
    for (int item : {1, 2}) {
        host.driver().chooseByIndex(kBookletPopup, item);
        host.play();
        ASSERT_EQ(host.writeTicket(), noErr);
        // Moves the pop-up to the other entry first, so the check below passes only if readTicket
        // really sets it back.
        host.find(kBookletPopup)->setValue(item == 1 ? 2 : 1);
        ASSERT_EQ(host.readTicket(), noErr);
        EXPECT_EQ(host.find(kBookletPopup)->value(), item);
    }
}

TEST_F(AdvancedPanel, BookletOrderIsTwoWhenTheTicketHasNone) {
    ASSERT_EQ(host.writeTicket(), noErr);
    std::int32_t order = 0;
    ASSERT_EQ(print::PMTicketGetSInt32(host.ticket(), kOrderKey, order), noErr);
    EXPECT_EQ(order, 2);
    EXPECT_EQ(host.ticket().itemRecord(kOrderKey)->client, "com.tarvo.printingmanager");

    // A chosen order is what the next write stores, and what a read gives back.
    host.driver().chooseByIndex(kBookletPopup, 2);
    host.play();
    ASSERT_EQ(host.writeTicket(), noErr);
    ASSERT_EQ(print::PMTicketGetSInt32(host.ticket(), kOrderKey, order), noErr);
    // The ticket holds the value of the menu entry, not its position in the menu.
    EXPECT_EQ(order, host.find(kBookletPopup)->menu()->item(2)->value);
    // With the item gone, reading has to bring the pop-up back to the default, which the following
    // write then stores as 2.
    host.ticket().releaseItem(kOrderKey);
    ASSERT_EQ(host.readTicket(), noErr);
    ASSERT_EQ(host.writeTicket(), noErr);
    ASSERT_EQ(print::PMTicketGetSInt32(host.ticket(), kOrderKey, order), noErr);
    EXPECT_EQ(order, 2);
}

TEST_F(AdvancedPanel, PopupsWriteTheirPPDChoices) {
    // Before any choice the PPD defaults are written back.
    ASSERT_EQ(host.writeTicket(), noErr);
    EXPECT_EQ(choice("JCLBanner"), "False");
    EXPECT_EQ(choice("Jog"), "None");
    EXPECT_EQ(choice("TRFeedEdge"), "LongEdge");
    struct Case {
        ui::ControlID popup;
        std::int32_t value;
        const char* keyword;
        const char* expected;
    };
    // The cases run on one host, so the last one shows that "False" replaces the "True" written by
    // the first. Values are those of the menu entries, not their positions.
    for (const Case& c : {Case{kBannerPopup, 1, "JCLBanner", "True"}, Case{kOffsetPopup, 1, "Jog", "EndOfSet"},
                          Case{kFeedEdgePopup, 2, "TRFeedEdge", "ShortEdge"}, Case{kBannerPopup, 0, "JCLBanner", "False"}}) {
        host.driver().chooseByValue(c.popup, c.value);
        host.play();
        ASSERT_EQ(host.writeTicket(), noErr);
        EXPECT_EQ(choice(c.keyword), c.expected);
    }
    // Reading a ticket's choices sets the pop-ups.
    host.ticket().ppdDict()->set("Jog", "None");
    ASSERT_EQ(host.readTicket(), noErr);
    ui::Control* offset = host.find(kOffsetPopup);
    // value() of a pop-up is the index of the chosen entry; the value behind it comes from the
    // menu item.
    EXPECT_EQ(offset->menu()->item(offset->value())->value, 0);
}

TEST_F(AdvancedPanel, AboutButtonSitsAtTheBottomLeft) {
    ui::Control* button = host.find(kAboutButton);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->title(), "About...");
    const ui::Rect pane = button->parent()->frame();
    EXPECT_EQ(button->parent()->id(), paneID(tabIndex));
    EXPECT_EQ(button->frame().left, 8);
    // The button's frame is relative to its pane, so the gap below it is the pane height less the
    // button's bottom edge.
    EXPECT_EQ(pane.height() - button->frame().bottom, 8);
}

// What the About dialog showed, read while it is the modal window.
struct AboutSeen {
    std::string title, model, version, trademark;
    // Stays false if no modal window was found, which tells a dialog that never ran from one with
    // empty texts.
    bool seen = false;
};

// Opens the dialog, reads its texts and closes it again. The click, the probe command and the
// close command are queued together before play(), because the dialog is modal and has to be read
// and closed while it runs. The handler fills a local variable by reference, so it must not be
// called after this function returns.
AboutSeen openAbout(TestHost& host) {
    AboutSeen seen;
    auto& app = ui::Application::shared();
    auto peek = app.installHandler({ui::kEventCommandProcess}, [&](ui::Event& e) -> OSStatus {
        ui::Window* w = app.modalWindow();
        // Other commands are passed on, so that the dialog still gets its own close command.
        if (e.command.id != FourCC("Tchk") || !w) return eventNotHandledErr;
        seen = {w->title(), w->findControl(tpde(2))->text(), w->findControl(tpde(3))->text(),
                w->findControl(tpde(4))->text(), true};
        return noErr;
    });
    host.driver().click(kAboutButton).command(FourCC("Tchk")).command(FourCC("CLOS"));
    host.play();
    return seen;
}

class AboutDialog : public AdvancedPanel {
protected:
    // The maker's name is given in full here, and the dialog is expected to show the model without
    // it.
    AboutDialog() : AdvancedPanel("Tarvo Ardenta 7110A") {}
};

TEST_F(AboutDialog, ShowsModelVersionAndNoticeAndClosesOnCLOS) {
    AboutSeen seen = openAbout(host);
    ASSERT_TRUE(seen.seen) << "the About dialog did not run modally";
    EXPECT_EQ(seen.title, "About the Ardenta Printer Features");
    EXPECT_EQ(seen.model, "Ardenta 7110A");
    EXPECT_EQ(seen.version, "Driver Version 7.0.0 (7.0.0)");
    EXPECT_NE(seen.trademark.find("trademarks"), std::string::npos);
    EXPECT_EQ(host.driver().lastDrawn(tpde(1), "About"), std::vector<std::string>{"Brand_About.png"});
    EXPECT_EQ(ui::Application::shared().modalWindow(), nullptr);
    // The window must be gone from the application's list, not merely no longer modal.
    for (const auto& w : ui::Application::shared().windows()) EXPECT_NE(w->name(), "About");
}

TEST_F(AdvancedPanel, AboutWithoutMakeAndModelLeavesTheModelEmpty) {
    auto infoTicket = host.session().ticket(print::kPrinterInfoTicket);
    ASSERT_TRUE(infoTicket);
    // Taken away after the host has opened, so the dialog must look the name up when the button is
    // clicked.
    infoTicket->releaseItem(print::kMakeAndModelName);
    testing::internal::CaptureStderr();
    AboutSeen seen = openAbout(host);
    // Capturing ends before the assertions, so their own messages are not swallowed if one of them
    // stops the test.
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.model, "");
    // The text is matched only up to "Line:", so moving the code that logs it does not break the
    // test.
    EXPECT_NE(err.find("ERROR: Could not find kPMMakeAndModelNameKey in PMTicket\t. File:About\t Line:"),
              std::string::npos)
        << err;
}

}  // namespace
}  // namespace ard::test
