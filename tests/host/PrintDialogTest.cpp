// The print dialog window with the real bundles: its panes, the summary (secrets
// masked) and the protocol the panes drive.
#include <gtest/gtest.h>

#include "host/Extension.h"
#include "host/PrintDialog.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/print/TicketFile.h"
#include "platform/ui/Menu.h"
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

namespace {

// Each text of the window's controls that does not fit its frame in the front end's font:
// one-line titles and texts by width, static texts wrapped at their width by height
// (descenders included in the font's line height). Pop-ups are measured with every item.
void collectClipped(const ui::Control& c, const std::string& pane, std::vector<std::string>& clipped) {
    for (const auto& child : c.children()) {
        const ui::Rect f = child->frame();
        const int px = child->fontSize();
        auto report = [&](const std::string& text, const char* what, int need, int have) {
            clipped.push_back(pane + ": " + child->id().str() + " " + what + " \"" + text + "\" needs " +
                              std::to_string(need) + ", has " + std::to_string(have));
        };
        switch (child->kind()) {
        case ui::ControlKind::StaticText:
            if (!child->text().empty()) {
                auto e = graphics::measureText(child->text(), px, false, f.width());
                if (e.height > f.height()) report(child->text(), "text", e.height, f.height());
                if (e.lines == 1 && e.width > f.width()) report(child->text(), "text", e.width, f.width());
            }
            break;
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::RadioButton:
            // The box or circle and its gap take 22 pixels.
            if (int need = graphics::measureText(child->title(), px).width + 22; need > f.width())
                report(child->title(), "title", need, f.width());
            break;
        case ui::ControlKind::PopupButton:
            // The button's margins and arrow take 40 pixels.
            if (child->menu())
                for (int i = 1; i <= child->menu()->count(); ++i)
                    if (int need = graphics::measureText(child->menu()->item(i)->title, px).width + 40; need > f.width())
                        report(child->menu()->item(i)->title, "item", need, f.width());
            break;
        default: break;
        }
        collectClipped(*child, pane, clipped);
    }
}

}  // namespace

// Every extension gets the whole pane area; the dialog's own panes and the Accounting
// pane show every text whole.
TEST(PrintDialog, PanesTakeThePaneAreaAndTheirTextsFit) {
    std::string error;
    auto printer = readPrinterDescription(ARD_SOURCE_DIR "/examples/ppd/Ardenta7110.ppd", error);
    ASSERT_TRUE(printer) << error;
    auto session = makeSession(*printer, "Ardenta7110", Orientation::Portrait, nullptr);
    std::vector<std::unique_ptr<Extension>> extensions;
    for (const char* name : {"Trellan", "Accounting"}) {
        auto e = Extension::load(std::string(ARD_BUNDLE_DIR) + "/" + name + ".plugin", nullptr, error);
        ASSERT_TRUE(e) << error;
        extensions.push_back(std::move(e));
    }
    {
        PrintDialog dialog(*session, *printer, extensions);
        ASSERT_TRUE(dialog.open("Copies & Pages", error)) << error;
        const ui::Rect area = dialog.window().findControl({kDialogSignature, kCopiesPane})->frame();
        for (std::int32_t id : std::initializer_list<std::int32_t>{kExtensionPaneBase + 1, kExtensionPaneBase + 2, kPaperPane, kOptionsPane, kSummaryPane})
            EXPECT_EQ(dialog.window().findControl({kDialogSignature, id})->frame(), area) << id;
        std::vector<std::string> clipped;
        for (const auto& title : dialog.paneTitles()) {
            ASSERT_TRUE(dialog.choosePane(title, error)) << error;
            for (std::int32_t id : std::initializer_list<std::int32_t>{kCopiesPane, kPaperPane, kOptionsPane, kSummaryPane, kExtensionPaneBase + 2})
                if (const ui::Control* pane = dialog.window().findControl({kDialogSignature, id}); pane && pane->visible())
                    collectClipped(*pane, title, clipped);
        }
        for (const auto& c : clipped) ADD_FAILURE() << c;
        dialog.cancel();
        dialog.finish();
    }
    extensions.clear();
}
