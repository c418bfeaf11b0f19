// The print dialog window with the real bundles: its panes, the summary (secrets
// masked) and the protocol the panes drive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "host/Extension.h"
#include "host/PrintDialog.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/print/TicketFile.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/Driver.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "tests/host/FrontEndText.h"
#include "tests/host/WalkingDriver.h"
#include "tests/support/TempFolder.h"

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
        // The extensions' own lines under their titles.
        EXPECT_NE(summary.find("\n" + extensions[1]->title() + "\n  Accounting System: "), std::string::npos) << summary;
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

// Trellan and Accounting through the real plug-in loader.
void loadBundles(std::vector<std::unique_ptr<Extension>>& out) {
    for (const char* name : {"Trellan", "Accounting"}) {
        std::string error;
        auto e = Extension::load(std::string(ARD_BUNDLE_DIR) + "/" + name + ".plugin", nullptr, error);
        ASSERT_TRUE(e) << error;
        out.push_back(std::move(e));
    }
}

// Each text of the window's controls that does not fit its frame as the Qt front end draws
// it: one-line titles and texts by width, static texts wrapped at their width by height
// (descenders included in the font's line height); pop-ups with every item; a bevel
// button's picture beside its title. A shown control that reaches past its parent's edge
// is cut there; a static text that a later control beside it (a field, a button) overlaps
// is painted over where they meet.
void collectClipped(const ui::Control& c, const std::string& pane, std::vector<std::string>& clipped) {
    const ui::Rect inside = c.frame();
    const auto& children = c.children();
    for (std::size_t n = 0; n < children.size(); ++n) {
        const auto& child = children[n];
        if (child->kind() == ui::ControlKind::StaticText && child->visible() && !child->text().empty())
            for (std::size_t m = n + 1; m < children.size(); ++m) {
                const ui::Control& later = *children[m];
                const ui::Rect a = child->frame(), b = later.frame();
                const bool paints = later.kind() != ui::ControlKind::UserPane && later.kind() != ui::ControlKind::StaticText &&
                                    later.kind() != ui::ControlKind::Separator && later.kind() != ui::ControlKind::ImageView &&
                                    later.kind() != ui::ControlKind::GroupBox;
                if (paints && later.visible() && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    clipped.push_back(pane + ": " + child->id().str() + " text \"" + child->text() + "\" (" +
                                      std::to_string(a.top) + " to " + std::to_string(a.bottom) + ") is covered by " +
                                      later.id().str() + " from " + std::to_string(b.top));
            }
        const ui::Rect f = child->frame();
        const int px = child->fontSize();
        auto report = [&](const std::string& text, const char* what, int need, int have) {
            clipped.push_back(pane + ": " + child->id().str() + " " + what + " \"" + text + "\" needs " +
                              std::to_string(need) + ", has " + std::to_string(have));
        };
        if (child->visible() && inside.width() > 0 && inside.height() > 0 && (f.right > inside.width() || f.bottom > inside.height()))
            clipped.push_back(pane + ": " + child->id().str() + " reaches " + std::to_string(f.right) + "," +
                              std::to_string(f.bottom) + " in " + (c.parent() ? c.id().str() : std::string("its window")) + " of " +
                              std::to_string(inside.width()) + " by " + std::to_string(inside.height()));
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
            if (int need = graphics::controlTextWidth(child->title(), px) + test::kIndicatorRoom; need > f.width())
                report(child->title(), "title", need, f.width());
            break;
        case ui::ControlKind::PushButton:
            // The button's bevel and padding take 12 pixels; a picture it draws shows beside
            // the title, at most as tall as the button's face (its height less 6) and 4 more.
            if (!child->title().empty()) {
                const int picture = child->drawnImages().empty() ? 0 : std::max(f.height() - 6, 0) + 4;
                if (int need = graphics::measureText(child->title(), px).width + 12 + picture; need > f.width())
                    report(child->title(), "title", need, f.width());
            }
            break;
        case ui::ControlKind::BevelButton:
            // Bevel and padding take 12 pixels, the arrow of an attached menu 12 more, a
            // picture beside the title its room.
            if (!child->title().empty()) {
                const auto* bevel = dynamic_cast<const ui::BevelButton*>(child.get());
                const bool beside = bevel && bevel->image() && f.height() < test::kBevelPictureAboveHeight;
                if (int need = graphics::controlTextWidth(child->title(), px) + (child->menu() ? 24 : 12) +
                               (beside ? test::kBevelPictureRoom : 0);
                    need > f.width())
                    report(child->title(), "title", need, f.width());
            }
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
    loadBundles(extensions);
    ASSERT_EQ(extensions.size(), 2u);
    {
        PrintDialog dialog(*session, *printer, extensions);
        ASSERT_TRUE(dialog.open(dialog.paneTitles().front(), error)) << error;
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

namespace {

// A window of an interface file built as it is and measured with the texts its keys name in
// the bundle's table (for windows the walk cannot open).
void collectClippedFromFile(const Bundle& bundle, const std::string& file, const std::string& window,
                            std::vector<std::string>& clipped) {
    ui::InterfaceFileRef f;
    ASSERT_EQ(ui::InterfaceFile::open(bundle, file, f), noErr) << file;
    std::unique_ptr<ui::Window> w;
    ASSERT_EQ(f->buildWindow(window, w), noErr) << file << ":" << window;
    auto localize = [&](const std::string& key) {
        for (const auto& table : std::filesystem::directory_iterator(bundle.resourcesPath() + "/en.lproj"))
            if (table.path().extension() == ".strings")
                if (std::string text = bundle.localizedString(key, table.path().stem().string()); text != kStringNotFound)
                    return text;
        return key;
    };
    std::function<void(ui::Control&)> walk = [&](ui::Control& c) {
        for (const auto& child : c.children()) {
            if (!child->title().empty()) child->setTitle(localize(child->title()));
            if (!child->text().empty()) child->setText(localize(child->text()));
            if (child->menu())
                for (int i = 1; i <= child->menu()->count(); ++i)
                    child->menu()->setItemTitle(i, localize(child->menu()->item(i)->title));
            walk(*child);
        }
    };
    walk(w->root());
    collectClipped(w->root(), file + ".xml:" + window + " (as in the file)", clipped);
}

}  // namespace

// Every panel of both bundles and every dialog of their interface files, opened as a person
// would open them (each button pressed, each pop-up item chosen), shows its texts whole.
TEST(PrintDialog, EveryPanelAndDialogShowsItsTextsWhole) {
    test::UniqueFolder home;
    for (const char* v : {"ARD_USER_PREFERENCES_DIR", "ARD_APPLICATION_SUPPORT_DIR", "ARD_USER_DATA_DIR"})
    {
        std::filesystem::create_directories(home.path() + "/" + v + "/Tarvo");
        ::setenv(v, (home.path() + "/" + v).c_str(), 1);
    }
    // The booklet maker and the fax card installed, so that their dialogs can be opened.
    const std::string ppd = test::writeFullyEquippedPPD(home.path());
    ASSERT_FALSE(ppd.empty());
    std::string error;
    auto printer = readPrinterDescription(ppd, error);
    ASSERT_TRUE(printer) << error;
    auto session = makeSession(*printer, "Ardenta7110", Orientation::Portrait, nullptr);
    std::vector<std::unique_ptr<Extension>> extensions;
    loadBundles(extensions);
    ASSERT_EQ(extensions.size(), 2u);
    auto& app = ui::Application::shared();
    test::WalkingDriver walker;
    std::set<std::string> clipped;
    walker.measure = [&](ui::Window& w, const std::string& name) {
        std::vector<std::string> found;
        collectClipped(w.root(), name, found);
        clipped.insert(found.begin(), found.end());
    };
    ui::Driver* previous = &app.driver();
    app.setDriver(&walker);
    {
        PrintDialog dialog(*session, *printer, extensions);
        ASSERT_TRUE(dialog.open(extensions[0]->title(), error)) << error;
        ui::Window& window = dialog.window();
        ui::Control* pane = window.findControl({kDialogSignature, kExtensionPaneBase + 1});
        ui::Control* selector = window.findControlPreferVisible({FourCC("Tshl"), 16});
        ASSERT_TRUE(pane && selector && selector->menu());
        auto measurePane = [&](const std::string& title) {
            std::vector<std::string> found;
            collectClipped(*pane, title, found);
            clipped.insert(found.begin(), found.end());
        };
        for (int panel = 1; panel <= selector->menu()->count(); ++panel) {
            OSStatus chosen = ui::chooseMenuItem(*selector, panel);
            ASSERT_TRUE(chosen == noErr || chosen == eventNotHandledErr) << chosen;
            const std::string title = selector->menu()->item(panel)->title;
            measurePane(title);
            // The selector itself is left alone: the walk stays in the panel.
            selector->setEnabled(false);
            walker.pressButtons(window, *pane, [&] { measurePane(title); }, true);
            selector->setEnabled(true);
        }
        ASSERT_TRUE(dialog.choosePane(extensions[1]->title(), error)) << error;
        ui::Control* accounting = window.findControl({kDialogSignature, kExtensionPaneBase + 2});
        auto measureAccounting = [&] {
            std::vector<std::string> found;
            collectClipped(*accounting, extensions[1]->title(), found);
            clipped.insert(found.begin(), found.end());
        };
        walker.pressButtons(window, *accounting, measureAccounting, true);
        // Each system's prompt, which opens at Print (cancelled, so the job is refused).
        ui::Control* systems = window.findControlPreferVisible({FourCC("TPDE"), 201});
        ASSERT_TRUE(systems && systems->menu());
        for (int system = 1; system <= systems->menu()->count(); ++system) {
            ui::chooseMenuItem(*systems, system);
            if (ui::Control* prompt = window.findControlPreferVisible({FourCC("TPDE"), 300}); prompt && prompt->isEffectivelyEnabled()) {
                ui::clickControl(*prompt);
                measureAccounting();
                ui::sendCommandToWindow(window, FourCC("ok  "));
            }
        }
        EXPECT_EQ(dialog.result(), PrintDialog::Result::Open);
        dialog.cancel();
        dialog.finish();
    }
    app.setDriver(previous);
    extensions.clear();

    // The panels were measured in the dialog; the windows no press reaches are measured as
    // their files build them.
    for (const char* panel : {"AccountingGR.xml:Panel", "AdvancedPanel.xml:Advanced", "BookletWatermarkPanel.xml:Panel",
                              "ImageOptionsPanel.xml:ImageOptionsPanel", "JobNotes.xml:JobNotesEnhanced",
                              "Paper_Output.xml:Panel", "SpecialPages.xml:SpecialPages", "Trellan.xml:Window"})
        walker.reached.insert(panel);
    std::vector<std::string> fromFiles;
    for (const char* bundleName : {"Trellan", "Accounting"}) {
        auto bundle = Bundle::open(std::string(ARD_BUNDLE_DIR) + "/" + bundleName + ".plugin");
        ASSERT_TRUE(bundle) << bundleName;
        for (const auto& entry : std::filesystem::directory_iterator(bundle->resourcesPath() + "/en.lproj")) {
            if (entry.path().extension() != ".xml") continue;
            const std::string file = entry.path().stem().string();
            ui::InterfaceFileRef f;
            ASSERT_EQ(ui::InterfaceFile::open(*bundle, file, f), noErr) << file;
            for (const auto& name : f->windowNames())
                if (!walker.reached.count(file + ".xml:" + name)) collectClippedFromFile(*bundle, file, name, fromFiles);
        }
    }
    clipped.insert(fromFiles.begin(), fromFiles.end());
    for (const auto& c : clipped) ADD_FAILURE() << c;
}

// The conflict strip is as tall as its sentences, wrapped at its width (up to a limit, then
// it scrolls); the window grows by what the strip needs beyond its room, Print and Cancel
// stay below it, and all goes back once the conflicts are fixed.
TEST(PrintDialog, ConflictStripGrowsWithItsSentences) {
    std::string error;
    auto printer = readPrinterDescription(ARD_SOURCE_DIR "/examples/ppd/Ardenta7110A.ppd", error);
    ASSERT_TRUE(printer) << error;
    struct StripCase {
        std::vector<std::pair<const char*, const char*>> choices;
        std::size_t conflicts;
        bool scrolls;
    };
    const std::pair<const char*, const char*> transparency{"MediaType", "Transparency"}, duplex{"Duplex", "DuplexNoTumble"},
        staple{"StapleLocation", "SinglePortrait"}, punch{"TRPunch", "2HolePunch"};
    for (const StripCase& c : {StripCase{{transparency, duplex}, 1, false}, StripCase{{transparency, duplex, staple}, 2, false},
                               StripCase{{transparency, duplex, staple, punch}, 4, true}}) {
        SCOPED_TRACE(c.conflicts);
        auto ticket = print::Ticket::create();
        for (auto [keyword, choice] : c.choices) ticket->ppdDict()->set(keyword, Value(choice));
        auto session = makeSession(*printer, "Ardenta7110A", Orientation::Portrait, ticket);
        std::vector<std::unique_ptr<Extension>> extensions;
        loadBundles(extensions);
        PrintDialog dialog(*session, *printer, extensions);
        ASSERT_TRUE(dialog.open("Summary", error)) << error;
        ASSERT_EQ(dialog.conflicts().size(), c.conflicts);
        ui::Window& window = dialog.window();
        auto frame = [&](std::int32_t id) { return window.findControl({kDialogSignature, id})->frame(); };

        const ui::Control& text = *window.findControl({kDialogSignature, kConflictText});
        const int line = graphics::measureText("X").height;
        // At least the lines of the text measured in its whole width.
        const int needed = graphics::measureText(text.text(), 0, false, text.frame().width() - 12).height + 12;
        const ui::Rect strip = frame(kConflictStrip), windowFrame = window.frame(), print = frame(kPrintButton),
                       cancel = frame(kCancelButton);
        EXPECT_EQ(text.frame().height(), strip.height());
        if (c.scrolls) {
            EXPECT_GT(needed, text.frame().height());
            EXPECT_GE(text.frame().height(), 6 * line);
        }
        for (const ui::Rect& button : {print, cancel}) {
            EXPECT_GE(button.top, strip.bottom);
            EXPECT_LE(button.bottom, windowFrame.height());
        }
        const ui::Rect fix = frame(kConflictFix);
        EXPECT_TRUE(fix.top >= 0 && fix.bottom <= strip.height());

        // Fixed, the strip goes back to the room it always has, and the window with it.
        dialog.fixConflicts();
        EXPECT_TRUE(dialog.conflicts().empty());
        const ui::Rect room = frame(kConflictStrip);
        EXPECT_EQ(room.top, strip.top);
        if (!c.scrolls) EXPECT_GE(strip.height(), std::max(needed, room.height()));
        const int grow = strip.height() - room.height();
        EXPECT_EQ(window.frame().height(), windowFrame.height() - grow);
        EXPECT_EQ(frame(kPrintButton).top, print.top - grow);
        EXPECT_EQ(frame(kCancelButton).top, cancel.top - grow);
        // One sentence fits the room the strip always has; two need more.
        if (c.conflicts == 1) EXPECT_EQ(grow, 0);
        else EXPECT_GT(grow, 0);
        dialog.cancel();
        dialog.finish();
    }
}
