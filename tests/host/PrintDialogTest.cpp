// The print dialog window with the real bundles: its panes, the summary (secrets
// masked) and the protocol the panes drive.
#include <gtest/gtest.h>

#include "host/Extension.h"
#include "host/PrintDialog.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/print/TicketFile.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

using namespace ard;
using namespace ard::host;

TEST(PrintDialog, SummaryShowsChoicesAndItemsWithSecretsMasked) {
    std::string error;
    auto printer = readPrinterDescription(ARD_SOURCE_DIR "/examples/ppd/Ardenta7110.ppd", error);
    ASSERT_TRUE(printer) << error;
    auto ticket = print::loadTicket(ARD_SOURCE_DIR "/tests/host/fixtures/RoundTrip.ticket.plist", kHostClient, &error);
    ASSERT_TRUE(ticket) << error;
    print::PMTicketSetCFString(*ticket, kHostClient, "com.tarvo.Act.UP", "9876");
    auto session = makeSession(*printer, "Ardenta7110", Orientation::Portrait, ticket);

    std::vector<std::string> violations;
    std::vector<std::unique_ptr<Extension>> extensions;
    for (const char* name : {"Trellan", "Accounting"}) {
        auto e = Extension::load(std::string(ARD_BUNDLE_DIR) + "/" + name + ".plugin",
                                 [&](const std::string& m) { violations.push_back(m); }, error);
        ASSERT_TRUE(e) << error;
        extensions.push_back(std::move(e));
    }
    {
        PrintDialog dialog(*session, *printer, extensions);
        ASSERT_TRUE(dialog.open("Summary", error)) << error;
        EXPECT_EQ(dialog.currentPane(), 6);
        EXPECT_EQ(dialog.paneTitles(), (std::vector<std::string>{"Copies & Pages", "Paper", extensions[0]->title(),
                                                                 extensions[1]->title(), "Printer Options", "Summary"}));
        // What a person reads: settings by pane in the panes' own words, no internal keys.
        std::string summary = dialog.summaryText();
        EXPECT_NE(summary.find("Copies & Pages\n  Copies: 2\n"), std::string::npos) << summary;
        EXPECT_NE(summary.find("Printer Options\n  Folding: Bi-Fold\n"), std::string::npos) << summary;
        EXPECT_NE(summary.find("  Page Size: US Letter\n"), std::string::npos) << summary;
        for (const char* internal : {"com.apple.print", "com.tarvo", "ClientInformation", "TRFold", "s3cret", "9876"})
            EXPECT_EQ(summary.find(internal), std::string::npos) << internal << " in\n" << summary;
        // The details: keys and items, secrets masked even there.
        std::string details = dialog.summaryText(true);
        EXPECT_NE(details.find("TRFold=BiFold"), std::string::npos) << details;
        EXPECT_NE(details.find("com.apple.print.PrintSettings.PMCopies = 2"), std::string::npos) << details;
        EXPECT_NE(details.find("Passcode = ********"), std::string::npos) << details;
        EXPECT_NE(details.find("com.tarvo.Act.UP = ********"), std::string::npos) << details;
        EXPECT_EQ(details.find("s3cret"), std::string::npos) << details;
        EXPECT_EQ(details.find("9876"), std::string::npos) << details;
        // The summary pane's view shows the same texts, the details once asked for.
        ui::Control* view = dialog.window().findControl({kDialogSignature, kSummaryText});
        EXPECT_EQ(view->text(), summary);
        ui::clickControl(*dialog.window().findControl({kDialogSignature, kSummaryDetails}));
        EXPECT_EQ(view->text(), details);

        std::string choose;
        EXPECT_FALSE(dialog.choosePane("Nope", choose));
        EXPECT_NE(choose.find("\"Copies & Pages\""), std::string::npos) << choose;
        ASSERT_TRUE(dialog.choosePane(extensions[1]->title(), choose)) << choose;
        EXPECT_TRUE(extensions[1]->isOpen());
        ASSERT_TRUE(dialog.choosePane(extensions[0]->title(), choose)) << choose;
        EXPECT_FALSE(extensions[1]->isOpen());
        EXPECT_TRUE(extensions[0]->isOpen());
        dialog.cancel();
        dialog.finish();
        EXPECT_FALSE(extensions[0]->isOpen());
    }
    extensions.clear();
    EXPECT_TRUE(violations.empty()) << violations.front();
}
