// The booklet dialog in both variants, played through clicks and typing: what comes back
// in the parameter block, what the controls allow, and the panel's staple items.
#include <gtest/gtest.h>

#include "common/ppd/InstalledFeatures.h"
#include "common/ppd/PPDAccess.h"
#include "common/ticket/TicketAccess.h"
#include "paperoutput/BookletCreationDialog.h"
#include "platform/core/Bundle.h"
#include "platform/print/PrintSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/Window.h"

namespace ard {
namespace {

ui::ControlID tpde(std::int32_t n) { return ui::ControlID{FourCC("TPDE"), n}; }
const std::string kPPD = std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110A.ppd";

// Shared state for the dialog tests. The driver holds a script that is queued first and played
// while a RunModal call runs, so the clicks come before the call that opens the dialog. Without a
// closing command such as "ok  " or "not!" in the script, nothing here would end the modal loop.
class BookletDialog : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        bundle_ = Bundle::open(ARD_BUNDLE_DIR "/Trellan.plugin", &error);
        ASSERT_NE(bundle_, nullptr) << error;
        print::Printer printer;
        printer.ppdPath = kPPD;
        session_.setCurrentPrinter(printer);
        session_.setTicket(print::kPrintSettingsTicket, print::Ticket::create());
        // Hands out the address of a fixture member, so TearDown has to set the current session
        // back to null before the fixture is destroyed.
        SetCurrentPrintSession(&session_);
        driver_.attach();
        menu_ = ui::Menu::create();
        // Titles are just the command codes. "Hpn0" is the one item that is not a staple;
        // stapleItemsEnabled() leaves it out.
        for (FourCC command : {FourCC("Stp0"), FourCC("Stp1"), FourCC("Stp2"), FourCC("Stp4"), FourCC("Hpn0")}) {
            ui::MenuItem item;
            item.title = command.str();
            item.command = command;
            menu_->append(item);
        }
    }
    void TearDown() override {
        driver_.detach();
        SetCurrentPrintSession(nullptr);
        PPDCloseCurrent();
    }
    _BookletCreationParams params(std::int32_t fold, std::int32_t layout) const {
        _BookletCreationParams p;
        // A borrowed pointer: bundle_ keeps the bundle alive for the whole test. Fields other than
        // these three keep their defaults, which the tests later compare against.
        p.bundle = bundle_.get();
        p.fold = fold;
        p.bookletLayout = layout;
        return p;
    }
    // Reads the three staple items as one switch. A mixed state fails the expectation here and
    // then returns false, so callers need not check the items one by one.
    bool stapleItemsEnabled() const {
        bool all = true, none = true;
        for (FourCC c : {FourCC("Stp1"), FourCC("Stp2"), FourCC("Stp4")}) {
            const bool on = menu_->item(menu_->findByCommand(c))->enabled;
            all = all && on;
            none = none && !on;
        }
        EXPECT_TRUE(all || none);
        return all;
    }
    // Records, from inside the modal loop, which of the given controls are enabled and on.
    struct Seen {
        // Parallel lists in the order of the ids given to probeOn(), so a test picks out a control
        // by its position in that list.
        std::vector<bool> enabled, on;
    };
    // Installs a handler that takes one snapshot into out each time the probe command is played.
    // The ids are copied but out is held by reference, so the handler must not receive the probe
    // after that vector is gone; callers remove it before their vector goes out of scope.
    void probeOn(FourCC probe, std::vector<std::int32_t> ids, std::vector<Seen>& out) {
        handler_ = ui::Application::shared().installHandler({ui::kEventCommandProcess}, [=, &out](ui::Event& e) -> OSStatus {
            // Passing on other commands lets the dialog still receive its own, such as OK and
            // Cancel.
            if (e.command.id != probe) return eventNotHandledErr;
            ui::Window* w = ui::Application::shared().modalWindow();
            Seen s;
            for (std::int32_t id : ids) {
                ui::Control* c = w->findControl(tpde(id));
                // A control the window lacks reads as disabled and off instead of crashing, so
                // false can also mean absent.
                s.enabled.push_back(c && c->enabled());
                s.on.push_back(c && c->value() != 0);
            }
            out.push_back(s);
            return noErr;
        });
    }

    std::shared_ptr<Bundle> bundle_;
    print::PrintSession session_;
    ui::ScriptedDriver driver_;
    ui::MenuRef menu_;
    ui::EventHandlerRef handler_;
};

TEST_F(BookletDialog, FoldChoicesDriveTheLayout) {
    const FourCC probe("Tprb");
    std::vector<Seen> seen;
    // 1605 outlines, 1607 size, 1612/1613 gutter, 1616/1617 creep, then layout 1603/1604.
    probeOn(probe, {1605, 1607, 1612, 1613, 1616, 1617, 1603, 1604}, seen);
    // Three snapshots: as opened, after the fold choice 1601, and after going back to no fold with
    // 1600. The clicks between them touch only the fold, so any change of layout in the snapshots
    // is the dialog's own doing.
    driver_.command(probe).click(tpde(1601)).command(probe).click(tpde(1600)).command(probe);
    // Ends on fold and staple plus outlines. Layout is never clicked, yet the block must come back
    // with bookletLayout 1.
    driver_.click(tpde(1602)).click(tpde(1605)).command(FourCC("ok  "));
    auto p = params(1, 2);
    BookletPanelLinks links;
    links.finishingMenu = menu_.get();
    EXPECT_EQ(RunModalBookletCreationDialog(p, links), noErr);
    handler_.remove();
    EXPECT_FALSE(driver_.failed()) << driver_.failure();
    ASSERT_EQ(seen.size(), 3u);
    // Six flags for the six detail controls at the head of the id list; the last two ids are the
    // layout pair and are compared by their values.
    const std::vector<bool> off(6, false), on(6, true);
    EXPECT_EQ(std::vector<bool>(seen[0].enabled.begin(), seen[0].enabled.begin() + 6), off);
    EXPECT_EQ(std::vector<bool>(seen[1].enabled.begin(), seen[1].enabled.begin() + 6), on);
    EXPECT_EQ(std::vector<bool>(seen[2].enabled.begin(), seen[2].enabled.begin() + 6), off);
    // 1603 off and 1604 on: choosing a fold moved the layout to booklet. The next check sees it
    // move back once the fold is dropped.
    EXPECT_EQ(std::vector<bool>(seen[1].on.begin() + 6, seen[1].on.end()), (std::vector<bool>{false, true}));
    EXPECT_EQ(std::vector<bool>(seen[2].on.begin() + 6, seen[2].on.end()), (std::vector<bool>{true, false}));
    EXPECT_EQ(p.fold, kBookletFoldStaple);
    EXPECT_EQ(p.bookletLayout, 1);
    EXPECT_EQ(p.drawOutlines, 2);
    EXPECT_EQ(p.sheetSize, kValueNotSet);
    EXPECT_EQ(BookletImageName(p), std::string("BookletCreation_Booklet-Fold-Staple-Outlines.gif"));
    EXPECT_FALSE(stapleItemsEnabled());
}

// The staple items of the panel follow the job after the dialog, after Cancel too.
TEST_F(BookletDialog, CancelKeepsTheBlockAndTheStapleItemsFollowTheJob) {
    // itemsEnabled is true only for the rows with neither a fold nor booklet layout: 1/2 and 19/2.
    // Row 1/1 shows that layout alone closes the items, row 43/2 that a fold alone does.
    struct Case {
        std::int32_t fold, layout;
        bool itemsEnabled;
    } cases[] = {{1, 2, true}, {1, 1, false}, {43, 2, false}, {53, 1, false}, {19, 2, true}};
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: fold 43 with layout 2 reads
        // 432.
        SCOPED_TRACE(c.fold * 10 + c.layout);
        // Starts every item in the opposite of the expected state, so a dialog that left the menu
        // alone would fail. Menu items count from 1.
        for (int i = 1; i <= menu_->count(); ++i) menu_->setItemEnabled(i, !c.itemsEnabled);
        // The clicks pick a fold and booklet layout before cancelling. For row 1/2 the items must
        // still end up enabled, which shows they follow the kept job and not the abandoned
        // choices.
        driver_.click(tpde(1601)).click(tpde(1604)).command(FourCC("not!"));
        auto p = params(c.fold, c.layout);
        p.gutter = 300;  // shown clamped, kept on Cancel
        const auto before = p;
        BookletPanelLinks links;
        links.finishingMenu = menu_.get();
        EXPECT_EQ(RunModalBookletCreationDialog(p, links), kBookletCancelled);
        EXPECT_FALSE(driver_.failed()) << driver_.failure();
        EXPECT_EQ(p.fold, before.fold);
        EXPECT_EQ(p.bookletLayout, before.bookletLayout);
        EXPECT_EQ(p.gutter, 300);
        EXPECT_EQ(p.drawOutlines, 0);
        EXPECT_EQ(stapleItemsEnabled(), c.itemsEnabled);
    }
}

TEST_F(BookletDialog, StapleOrSpecialPagesDisableTheBookletChoices) {
    // The value 1 stands for no staple in all three links. The ticket rows show that an item's
    // presence is not enough: an empty list or a string in place of a dictionary leaves the
    // choices open.
    struct Case {
        const char* name;
        std::int32_t single, dual, multiple;
        const char* ticketKey;  // a special-pages item put in the ticket
        Value item;
        bool disabled;
    } cases[] = {
        {"nothing", 1, 1, 1, nullptr, Value(), false},
        {"single staple", 5, 1, 1, nullptr, Value(), true},
        {"dual staple", 1, 10, 1, nullptr, Value(), true},
        {"multiple staple", 1, 1, 54, nullptr, Value(), true},
        {"front cover", 1, 1, 1, "com.tarvo.print.SpecialPages.FrontCover", Value(Dictionary::create()), true},
        {"empty insert list", 1, 1, 1, "com.tarvo.print.SpecialPages.InsertList", Value(Array::create()), false},
        {"exception list", 1, 1, 1, "com.tarvo.print.SpecialPages.ExceptionList",
         Value(Array::create({Value(Dictionary::create())})), true},
        {"back cover of another type", 1, 1, 1, "com.tarvo.print.SpecialPages.BackCover", Value("cover"), false},
    };
    const FourCC probe("Tprb");
    std::vector<Seen> seen;
    probeOn(probe, {1601, 1602, 1604, 1600, 1603}, seen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is installed once and keeps appending to this vector, so it is emptied for
        // each case to make the size check below mean one snapshot.
        seen.clear();
        auto ticket = print::Ticket::create();
        if (c.ticketKey) ticket->setItem("test", c.ticketKey, c.item);
        session_.setTicket(print::kPrintSettingsTicket, ticket);
        driver_.command(probe).command(FourCC("not!"));
        auto p = params(1, 2);
        BookletPanelLinks links{c.single, c.dual, c.multiple, menu_.get()};
        RunModalBookletCreationDialog(p, links);
        EXPECT_FALSE(driver_.failed()) << driver_.failure();
        ASSERT_EQ(seen.size(), 1u);
        // The folds and booklet layout close together, while 1600 and 1603, no fold and the plain
        // layout, stay open in every case.
        EXPECT_EQ(seen[0].enabled, (std::vector<bool>{!c.disabled, !c.disabled, !c.disabled, true, true}));
        // The Booklet Options variant has no staple links: only the special pages count.
        if (c.single == 1 && c.dual == 1 && c.multiple == 1) {
            // Rows with a staple are skipped since their disabled flag would be wrong for this
            // variant. The block can be reused because the first dialog was cancelled.
            seen.clear();
            driver_.command(probe).command(FourCC("not!"));
            RunModalBookletOptionsDialog(p);
            ASSERT_EQ(seen.size(), 1u);
            // Only the layout is checked: this window has no fold choices, so the probe would
            // report those as false whatever the ticket holds.
            EXPECT_EQ(seen[0].enabled[2], !c.disabled);  // 1604
        }
    }
    handler_.remove();
}

TEST_F(BookletDialog, SizeGutterAndCreep) {
    auto& app = ui::Application::shared();
    std::vector<std::string> titles;
    std::vector<std::int32_t> values;
    // A handler of its own, since this test needs the size menu's titles and values, which
    // probeOn() does not collect. They are read while the dialog is open.
    handler_ = app.installHandler({ui::kEventCommandProcess}, [&](ui::Event& e) -> OSStatus {
        if (e.command.id != FourCC("Tprb")) return eventNotHandledErr;
        ui::Control* size = app.modalWindow()->findControl(tpde(1607));
        for (int i = 1; i <= size->menu()->count(); ++i) {
            titles.push_back(size->menu()->item(i)->title);
            values.push_back(size->menu()->item(i)->value);
        }
        return noErr;
    });
    driver_.command(FourCC("Tprb"));
    driver_.chooseByValue(tpde(1607), 2);  // the first PageSize value of the map ("Letter")
    driver_.clear(tpde(1612)).type(tpde(1612), "36");
    // Creep comes back in tenths: "0.5" typed gives 5 in the block, while the gutter's "36" comes
    // back as 36.
    driver_.clear(tpde(1616)).type(tpde(1616), "0.5");
    driver_.command(FourCC("ok  "));
    // Opens in booklet layout with no fold, so the size, gutter and creep fields are reachable
    // without a click on the layout first.
    auto p = params(1, 1);
    BookletPanelLinks links;
    ASSERT_EQ(RunModalBookletCreationDialog(p, links), noErr);
    handler_.remove();
    EXPECT_FALSE(driver_.failed()) << driver_.failure();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0], "Off");
    EXPECT_EQ(values[0], kValueNotSet);
    EXPECT_EQ(std::count(values.begin(), values.end(), 75), 0);  // no custom size
    EXPECT_GT(titles.size(), 5u);
    EXPECT_EQ(p.sheetSize, 2);
    EXPECT_EQ(p.gutter, 36);
    EXPECT_EQ(p.creep, 5);
    // OK writes 1 for outlines left off, as against 2 when ticked and the untouched 0 after
    // Cancel.
    EXPECT_EQ(p.drawOutlines, 1);
}

TEST_F(BookletDialog, OptionsWindowWithoutFoldsKeepsTheFold) {
    // No finisher loaded: window "BookletOptions", which has no fold choices.
    driver_.click(tpde(1604)).command(FourCC("ok  "));
    // The fold has no control in this window, so OK must carry it through while the clicked layout
    // changes from 2 to 1.
    auto p = params(kBookletFoldStaple, 2);
    ASSERT_EQ(RunModalBookletOptionsDialog(p), noErr);
    EXPECT_FALSE(driver_.failed()) << driver_.failure();
    EXPECT_EQ(p.fold, kBookletFoldStaple);
    EXPECT_EQ(p.bookletLayout, 1);

    // With the booklet maker installed the fold choices are there.
    ASSERT_TRUE(LoadInstallableOptions(PPDGetCurrent(), InstalledFeatures));
    ASSERT_TRUE(getInstalledFeature("BookletFoldKey"));
    // The same block is used again, still at fold and staple, so the change to a plain fold can
    // only come from this click.
    driver_.click(tpde(1601)).command(FourCC("ok  "));
    ASSERT_EQ(RunModalBookletOptionsDialog(p), noErr);
    EXPECT_FALSE(driver_.failed()) << driver_.failure();
    EXPECT_EQ(p.fold, kBookletFold);
    // Help must leave the dialog open: Cancel is played after it and still has to end the run.
    driver_.command(FourCC("Thlp")).command(FourCC("not!"));
    EXPECT_EQ(RunModalBookletOptionsDialog(p), kBookletCancelled);
    ASSERT_EQ(driver_.helpPages().size(), 1u);
    EXPECT_EQ(driver_.helpPages()[0].page, "Paper_Output/Finishing/M_Booklet_Creation_Overview.htm");
}

TEST(BookletImages, TableOfPictures) {
    // The name is built from parts. Fold 43 gives Fold, 53 gives Fold-Staple, and 1 and 19 give
    // nothing; layout 1 puts Booklet in front. Outlines count only at 2 and only with layout 1, so
    // 53/2/2 is plain Fold-Staple while 53/1/2 becomes Booklet-Fold-Staple-Outlines. With no part
    // left, as in 1/2/2, the name is None.
    struct Case {
        std::int32_t fold, layout, outlines;
        const char* name;
    } cases[] = {
        {43, 2, 0, "BookletCreation_Fold.gif"},
        {43, 1, 1, "BookletCreation_Booklet-Fold.gif"},
        {43, 1, 2, "BookletCreation_Booklet-Fold-Outlines.gif"},
        {53, 2, 2, "BookletCreation_Fold-Staple.gif"},
        {53, 1, 0, "BookletCreation_Booklet-Fold-Staple.gif"},
        {53, 1, 2, "BookletCreation_Booklet-Fold-Staple-Outlines.gif"},
        {1, 2, 2, "BookletCreation_None.gif"},
        {19, 1, 1, "BookletCreation_Booklet.gif"},
        {1, 1, 2, "BookletCreation_Booklet-Outlines.gif"},
    };
    for (const Case& c : cases) {
        _BookletCreationParams p;
        p.fold = c.fold;
        p.bookletLayout = c.layout;
        p.drawOutlines = c.outlines;
        EXPECT_EQ(BookletImageName(p), std::string(c.name));
    }
}

}  // namespace
}  // namespace ard
