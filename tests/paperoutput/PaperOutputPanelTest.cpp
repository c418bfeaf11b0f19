// The Paper/Output panel through the real bundle in the test host.
#include <gtest/gtest.h>

#include <cairo.h>

#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/print/Ticket.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/support/TestHost.h"

namespace ard::test {
namespace {

// This name is passed as the client to the ticket setters below, while the getters take the item
// key alone.
constexpr const char* kClient = "com.tarvo.print";
constexpr const char* kJobType = "com.tarvo.print.JobType";
constexpr const char* kJobStock = "com.tarvo.print.JobLevelStock";
// The tests look these controls up with host.find, so each number has to match a control in the
// bundle's panel.
const ui::ControlID kJobTypePopup = tpde(102), kSetupButton = tpde(103), kJobTypeImage = tpde(104),
                    kSummary = tpde(106), kPaperMenu = tpde(107), kPaperImage = tpde(108), kTwoSided = tpde(110),
                    kTwoSidedImage = tpde(111), kOutput = tpde(126);

// A missing keyword comes back as "<absent>", so a comparison fails with a readable value instead
// of dereferencing null. The string is returned as a copy, so a later write to the ticket cannot
// change what a test holds.
std::string choice(print::Ticket& t, const char* keyword) {
    const std::string* s = t.ppdDict()->getString(keyword);
    return s ? *s : "<absent>";
}

// The status of the get is dropped and d starts out empty, so a caller that needs the dictionary
// tests the reference before using it or hands it to text(), which accepts an empty one.
DictionaryRef dict(print::Ticket& t, const char* key) {
    DictionaryRef d;
    print::PMTicketGetCFDictionary(t, key, d);
    return d;
}

// An empty dictionary reference and a missing key give the same "<absent>", so callers can pass
// the result of dict() straight in.
std::string text(const DictionaryRef& d, const char* key) {
    const std::string* s = d ? d->getString(key) : nullptr;
    return s ? *s : "<absent>";
}

// The fallback -99 is a number no test here expects. An item that is missing or does not convert
// to an integer therefore fails a check, even one that expects 0.
std::int64_t number(print::Ticket& t, const char* key) {
    Value v;
    print::PMTicketGetCFNumber(t, key, v);
    return v.toInt64().value_or(-99);
}

// googletest builds a new fixture for each test, so ticket edits and panel choices do not carry
// over in host from one test to the next. A failed assertion in SetUp keeps the test body from
// running against a panel that did not open.
class PaperOutputPanel : public ::testing::Test {
protected:
    explicit PaperOutputPanel(const std::string& ppd = kSamplePPD) : host(ppd) {}
    void SetUp() override { ASSERT_EQ(host.startAndOpen(), noErr); }
    // The orientation goes into the session's page format, not into the ticket. Set it before the
    // read and the write that should depend on it.
    void setOrientation(std::int32_t o) {
        print::PMTicketSetSInt32(*host.session().pageFormat(), kClient, print::kPageOrientation, o);
    }
    // Reads the ticket into the record, then writes the record into it.
    void readThenWrite() {
        // A failed ASSERT returns from this helper alone: a failing read skips the write, but the
        // calling test goes on to its next line with the failure recorded.
        ASSERT_EQ(host.readTicket(), noErr);
        ASSERT_EQ(host.writeTicket(), noErr);
    }
    TestHost host;
};

// The test puts nothing into the ticket and chooses nothing in the panel before the write, so the
// values checked are the defaults. Entries that do not apply to a normal job must be left out
// altogether, not written empty.
TEST_F(PaperOutputPanel, AFreshJobTypeDictionary) {
    ASSERT_EQ(host.writeTicket(), noErr);
    auto jobType = dict(host.ticket(), kJobType);
    ASSERT_TRUE(jobType);
    EXPECT_EQ(jobType->getInt64("JobType"), 1);
    EXPECT_EQ(jobType->getInt64("MediaType"), 1);
    EXPECT_EQ(jobType->getBoolean("UseJobName"), true);
    EXPECT_FALSE(jobType->contains("SavedJobName"));
    EXPECT_FALSE(jobType->contains("SaveDisposition"));
    EXPECT_TRUE(jobType->contains("DelayedPrintTime"));
    EXPECT_EQ(host.find(kJobTypeImage)->drawnImages(), std::vector<std::string>{"JobType_NormalPrint.gif"});
}

// The test makes two passes over one ticket. Job type 3 with SaveDisposition 2 must keep the
// passcode, and a change to job type 1 must then drop both entries. "Vendor" stands for a key the
// panel does not know, and it has to survive both writes.
TEST_F(PaperOutputPanel, UnknownEntriesSaveDispositionAndThePasscode) {
    auto jobType = Dictionary::create();
    jobType->set("JobType", Value::int32(3));
    jobType->set("Vendor", Value("kept"));
    jobType->set("SaveDisposition", Value::int32(2));
    jobType->set("SecurePrintPassword", Value("1234"));
    print::PMTicketSetCFDictionary(host.ticket(), kClient, kJobType, jobType);
    readThenWrite();
    auto written = dict(host.ticket(), kJobType);
    EXPECT_EQ(text(written, "Vendor"), "kept");
    EXPECT_EQ(written->getInt64("SaveDisposition"), 2);
    EXPECT_EQ(text(written, "SecurePrintPassword"), "1234");  // a protected saved job

    // The driver is given the choice first, and play then carries it out, so the write has to come
    // after play.
    host.driver().chooseByValue(kJobTypePopup, 1);
    host.play();
    ASSERT_EQ(host.writeTicket(), noErr);
    // The dictionary is fetched from the ticket again, because the earlier reference was taken
    // before the second write.
    written = dict(host.ticket(), kJobType);
    EXPECT_FALSE(written->contains("SaveDisposition"));
    EXPECT_FALSE(written->contains("SecurePrintPassword"));  // never with a normal job
    EXPECT_EQ(text(written, "Vendor"), "kept");
}

TEST_F(PaperOutputPanel, SetupButtonFollowsTheJobType) {
    ui::Control* popup = host.find(kJobTypePopup);
    ASSERT_TRUE(popup && popup->menu());
    // The sample printer has a fax card, so LAN fax is offered.
    EXPECT_NE(popup->menu()->findByValue(5), 0);
    // The order makes the button change state in both directions: off for 1, on for 6, off for 8,
    // then on for 7 and 3. A button that kept its last state would fail at 6 or at 8.
    for (std::int32_t jobType : {1, 6, 8, 7, 3}) {
        const bool setup = jobType == 3 || jobType == 6 || jobType == 7;
        host.driver().chooseByValue(kJobTypePopup, jobType);
        // A job type with a setup opens it at once; it is cancelled here.
        if (setup) host.driver().command(FourCC("not!"));
        // For a type with a setup, the cancel command has to be handed to the driver before play,
        // since the setup opens while the choice is being played.
        host.play();
        EXPECT_EQ(host.find(kSetupButton)->enabled(), setup) << jobType;
    }
}

// The booklet layout overrides two things: the two-sided popup is locked, and the stock's old size
// 4 is dropped on writing.
TEST_F(PaperOutputPanel, BookletLayoutForcesShortEdgeAndRemovesTheSheetSize) {
    print::PMTicketSetCFBoolean(host.ticket(), kClient, "com.tarvo.print.BookletLayout", true);
    auto stock = Dictionary::create();
    stock->set("Size", Value::int64(4));
    print::PMTicketSetCFDictionary(host.ticket(), kClient, kJobStock, stock);
    // An old sheet size without "BookletForceNewSize" is not the booklet's.
    print::PMTicketSetCFBoolean(host.ticket(), kClient, "com.tarvo.print.BookletForceNewSize", false);
    ASSERT_EQ(host.readTicket(), noErr);
    EXPECT_FALSE(host.find(kTwoSided)->enabled());
    // The control's value is a position in its menu, so it is turned into the item's own value
    // before the comparison. Item value 2 is the one TwoSidedAndOutputBin picks by hand to get
    // DuplexNoTumble; with the booklet layout the same item is written as DuplexTumble.
    EXPECT_EQ(host.find(kTwoSided)->menu()->item(host.find(kTwoSided)->value())->value, 2);
    ASSERT_EQ(host.writeTicket(), noErr);
    EXPECT_EQ(choice(host.ticket(), "Duplex"), "DuplexTumble");
    // The short-edge setting goes into the ticket in three places, as the Duplex choice and as the
    // number 3 in two items, and they have to agree.
    EXPECT_EQ(number(host.ticket(), "com.tarvo.print.FinishingDuplex"), 3);
    EXPECT_EQ(number(host.ticket(), "com.apple.print.PrintSettings.PMDuplexing"), 3);
    EXPECT_FALSE(dict(host.ticket(), kJobStock)->contains("Size"));
    // Starting from true means that a get which leaves the variable untouched fails the check
    // below instead of passing it.
    bool force = true;
    print::PMTicketGetCFBoolean(host.ticket(), "com.tarvo.print.BookletForceNewSize", force);
    EXPECT_FALSE(force);
}

TEST_F(PaperOutputPanel, LandscapePunchAndStapleRoundTrip) {
    // Orientations 2 and 4 expect the landscape spellings and orientation 1 the portrait ones.
    struct Case {
        std::int32_t orientation;
        const char* punch;
        const char* staple;
    } cases[] = {{2, "3HolePunchLandscape", "SingleLandscape"}, {4, "3HolePunchLandscape", "SingleLandscape"},
                 {1, "3HolePunch", "SinglePortrait"}};
    for (const auto& c : cases) {
        setOrientation(c.orientation);
        // The portrait spellings are put back for each case, so the landscape names can come only
        // from the write. With orientation 2, "3HolePunch" goes in and "3HolePunchLandscape" comes
        // out.
        host.ticket().ppdDict()->set("TRPunch", "3HolePunch");
        host.ticket().ppdDict()->set("StapleLocation", "SinglePortrait");
        readThenWrite();  // read in this orientation, then write
        EXPECT_EQ(choice(host.ticket(), "TRPunch"), c.punch) << c.orientation;
        EXPECT_EQ(choice(host.ticket(), "StapleLocation"), c.staple) << c.orientation;
        // What was written reads back as the same punch and staple.
        readThenWrite();
        // The second pass starts from the spelling the first one wrote, so a name that is written
        // but not recognised on reading would show up here.
        EXPECT_EQ(choice(host.ticket(), "TRPunch"), c.punch);
        EXPECT_EQ(choice(host.ticket(), "StapleLocation"), c.staple);
    }
    // A dual staple in portrait is written as the portrait choice and read back by name.
    setOrientation(1);
    // The landscape name is given on purpose while the page is portrait: the read must recognise
    // it as a dual staple, and the write must then spell it for the page as DualPortrait.
    host.ticket().ppdDict()->set("StapleLocation", "DualLandscape");
    readThenWrite();
    EXPECT_EQ(choice(host.ticket(), "StapleLocation"), "DualPortrait");
    readThenWrite();
    EXPECT_EQ(choice(host.ticket(), "StapleLocation"), "DualPortrait");
}

TEST_F(PaperOutputPanel, ReReadsKeepTheStockTheMenuEdits) {
    // The menu's stock must stay the record's across reads (no freed stock behind it).
    for (int i = 0; i < 3; ++i) ASSERT_EQ(host.readTicket(), noErr);
    // The value 4 picked here has to arrive in three forms: the green picture, the number 4 in the
    // stock dictionary and the name "Green" in the MediaColor choice.
    host.driver().chooseByCommandAndValue(kPaperMenu, FourCC("Sclr"), 4);
    host.play();
    EXPECT_EQ(host.find(kPaperImage)->drawnImages().front(), "Paper_Plain-Green.gif");
    ASSERT_EQ(host.writeTicket(), noErr);
    EXPECT_EQ(dict(host.ticket(), kJobStock)->getInt64("Color"), 4);
    EXPECT_EQ(choice(host.ticket(), "MediaColor"), "Green");
}

// A printer choice wins over the stock dictionary only where the tables can map it. "Vellum" has
// no mapping, so Type stays 12; "Yellow" maps to 3, so Color changes from 2 to 3.
TEST_F(PaperOutputPanel, UnmappedPaperChoicesKeepTheDictionarysValues) {
    auto stock = Dictionary::create();
    stock->set("Type", Value::int64(12));
    stock->set("Color", Value::int64(2));
    print::PMTicketSetCFDictionary(host.ticket(), kClient, kJobStock, stock);
    host.ticket().ppdDict()->set("MediaType", "Vellum");  // not a type the tables know
    host.ticket().ppdDict()->set("MediaColor", "Yellow");
    ASSERT_EQ(host.readTicket(), noErr);
    ASSERT_EQ(host.writeTicket(), noErr);
    auto written = dict(host.ticket(), kJobStock);
    EXPECT_EQ(written->getInt64("Type"), 12);
    EXPECT_EQ(written->getInt64("Color"), 3);
}

TEST_F(PaperOutputPanel, SeparatorLineForTransparencies) {
    host.ticket().ppdDict()->set("MediaType", "Transparency");
    // With "None" the summary has no separator line, which gives the first check a text without
    // it.
    host.ticket().ppdDict()->set("TRSlipSheetPrint", "None");
    ASSERT_EQ(host.readTicket(), noErr);
    EXPECT_EQ(host.find(kSummary)->text(), "- Clear\n- Transparency");
    host.ticket().ppdDict()->set("TRSlipSheetPrint", "Printed");
    // The source is stored as "Tray2" but shown as "Tray 2", so the summary uses a display name
    // and not the raw choice.
    host.ticket().ppdDict()->set("TRSlipSheetSource", "Tray2");
    ASSERT_EQ(host.readTicket(), noErr);
    EXPECT_EQ(host.find(kSummary)->text(), "- Clear\n- Transparency\n- Separators: Tray 2");
    // A colour from the menu keeps the line (the summary is shown once, after the command).
    host.driver().chooseByCommandAndValue(kPaperMenu, FourCC("Sclr"), 6);
    host.play();
    EXPECT_EQ(host.find(kSummary)->text(), "- Clear\n- Transparency\n- Separators: Tray 2");
    // The write shows that the colour command left the separator settings alone in the record as
    // well as in the summary.
    ASSERT_EQ(host.writeTicket(), noErr);
    EXPECT_EQ(choice(host.ticket(), "TRSlipSheetPrint"), "Printed");
    EXPECT_EQ(choice(host.ticket(), "TRSlipSheetSource"), "Tray2");
}

TEST_F(PaperOutputPanel, ReopenShowsBothSummariesInTheirFrames) {
    ui::Control* before = host.find(kSummary);
    ASSERT_TRUE(before);
    // The frame and text are copied now because close takes the view away, and the before pointer
    // must not be used after that.
    const ui::Rect frame = before->frame();
    const std::string text = before->text();
    // Frames are relative to the section each view sits in, so the place on screen is
    // the section's too.
    struct Placed {
        ui::ControlID id;
        ui::Control* parent;
        ui::Rect frame;
    };
    std::vector<Placed> placed;
    // The summary and control 122 are recorded together, so a reopen that restores one view but
    // misplaces the other is caught.
    for (ui::ControlID id : {kSummary, tpde(122)}) {
        ui::Control* view = host.find(id);
        ASSERT_TRUE(view && view->parent());
        placed.push_back({id, view->parent(), view->frame()});
    }
    ASSERT_EQ(host.extension().close(), noErr);
    EXPECT_EQ(host.find(kSummary), nullptr);
    // With the view gone, a menu choice and a re-read still work.
    ASSERT_EQ(host.readTicket(), noErr);
    ASSERT_EQ(host.extension().open(), noErr);
    ui::Control* after = host.find(kSummary);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->frame(), frame);
    EXPECT_EQ(after->text(), text);
    for (const Placed& p : placed) {
        ui::Control* view = host.find(p.id);
        ASSERT_TRUE(view) << p.id.str();
        // The parent is compared by address: the new view has to sit in the very section object
        // that held the old one, since an equal frame inside another section would be another
        // place on screen.
        EXPECT_EQ(view->parent(), p.parent) << p.id.str();
        EXPECT_EQ(view->frame(), p.frame) << p.id.str();
    }
    host.driver().chooseByCommandAndValue(kPaperMenu, FourCC("Sclr"), 2);
    host.play();
    // "- Blue" is six characters long, so the check covers the colour line alone and leaves the
    // rest of the summary open.
    EXPECT_EQ(after->text().substr(0, 6), "- Blue");
}

// The menu buttons show their titles whole in every language the bundle speaks: bevel and
// padding take 12 pixels, the menu's arrow 12 more.
TEST(PaperOutputPanelTitles, MenuButtonsShowTheirTitlesWhole) {
    for (const char* language : {"en", "de"}) {
        ::setenv("LANGUAGE", language, 1);
        {
            // The host is created after LANGUAGE is set and destroyed at the end of the inner
            // block, before the variable is removed, so its whole life is spent in one language.
            TestHost host(kSamplePPD);
            ASSERT_EQ(host.startAndOpen(), noErr);
            for (ui::ControlID id : {kPaperMenu, tpde(123)}) {
                ui::Control* button = host.find(id);
                ASSERT_TRUE(button) << id.str();
                // The 24 is the sum of the two 12-pixel allowances. A title measured at 100 pixels
                // needs a button at least 124 wide.
                const int need = graphics::measureText(button->title(), button->fontSize()).width + 24;
                EXPECT_LE(need, button->frame().width()) << language << " " << id.str() << " \"" << button->title() << "\"";
            }
        }
        ::unsetenv("LANGUAGE");
    }
}

// The images outlive the record: after Terminate their draws find no handler of it.
TEST_F(PaperOutputPanel, TerminateRemovesTheDrawHandlers) {
    ui::Control* images[] = {host.find(kJobTypeImage), host.find(kTwoSidedImage), host.find(kPaperImage)};
    // The handlers must be there beforehand, otherwise finding none after terminate would prove
    // nothing.
    for (ui::Control* image : images) ASSERT_TRUE(image && image->hasHandlerFor(ui::kEventControlDraw));
    ASSERT_EQ(host.extension().close(), noErr);
    ASSERT_EQ(host.extension().terminate(noErr), noErr);
    for (ui::Control* image : images) {
        EXPECT_FALSE(image->hasHandlerFor(ui::kEventControlDraw));
        // The redraw makes the image draw again with its handler gone, and asking for the drawn
        // images follows it so that a leftover handler would be exercised.
        image->redraw();
        image->drawnImages();  // a draw now would reach a freed record
    }
    EXPECT_FALSE(host.find(kPaperMenu)->hasHandlerFor(ui::kEventCommandProcess));
}

TEST_F(PaperOutputPanel, TwoSidedAndOutputBin) {
    // Both choices are played in one run, so neither may undo the other before the write.
    host.driver().chooseByValue(kTwoSided, 2);
    host.driver().chooseByValue(kOutput, 3);
    host.play();
    EXPECT_EQ(host.find(kTwoSidedImage)->drawnImages(), std::vector<std::string>{"2SidedPrinting_2Sided.gif"});
    ASSERT_EQ(host.writeTicket(), noErr);
    EXPECT_EQ(choice(host.ticket(), "Duplex"), "DuplexNoTumble");
    EXPECT_EQ(choice(host.ticket(), "OutputBin"), "Side");
    readThenWrite();
    // After the extra read and write the popup must still stand on bin 3, which shows that "Side"
    // is read back to the value it was written from.
    EXPECT_EQ(host.find(kOutput)->menu()->item(host.find(kOutput)->value())->value, 3);
}

// Strings are stored where the panel expects two dictionaries, a list and a number. The read must
// still return noErr, and the write must put items of the proper type in place of the dictionaries
// and the number.
TEST_F(PaperOutputPanel, WrongTypedItemsReadAsAbsent) {
    print::PMTicketSetCFString(host.ticket(), kClient, kJobType, "not a dictionary");
    print::PMTicketSetCFString(host.ticket(), kClient, kJobStock, "nor this");
    print::PMTicketSetCFString(host.ticket(), kClient, "com.tarvo.print.FaxRecipientList", "no list");
    print::PMTicketSetCFString(host.ticket(), kClient, "com.tarvo.print.FinishingOptions", "x");
    ASSERT_EQ(host.readTicket(), noErr);
    ASSERT_EQ(host.writeTicket(), noErr);
    auto jobType = dict(host.ticket(), kJobType);
    ASSERT_TRUE(jobType);  // replaced by a dictionary
    EXPECT_EQ(jobType->getInt64("JobType"), 1);
    EXPECT_EQ(dict(host.ticket(), kJobStock)->getInt64("Size"), 1);  // the default stock
    // A 0 here means a real number was written, since number() would return -99 for an item that
    // does not convert.
    EXPECT_EQ(number(host.ticket(), "com.tarvo.print.FinishingOptions"), 0);
    Value list;
    print::PMTicketGetItem(host.ticket(), "com.tarvo.print.FaxRecipientList", list);
    // The check accepts a missing item as well as one that is not a list; what it rules out is a
    // recipient list made from the string.
    EXPECT_FALSE(list.isArray());
}

TEST_F(PaperOutputPanel, RecipientsRoundTrip) {
    auto array = Array::create();
    for (const char* n : {"555 1", "555 2"}) {
        auto d = Dictionary::create();
        d->set("FaxNumber", Value(n));
        d->set("UID", Value("id"));
        array->append(Value(d));
    }
    print::PMTicketSetCFArray(host.ticket(), kClient, "com.tarvo.print.FaxRecipientList", array);
    ASSERT_EQ(host.readTicket(), noErr);
    // The list is removed from the ticket after the read, so whatever the write puts there has to
    // come from the record and cannot be the original item left in place.
    print::PMTicketReleaseItem(host.ticket(), "com.tarvo.print.FaxRecipientList");
    ASSERT_EQ(host.writeTicket(), noErr);
    ArrayRef written;
    ASSERT_EQ(print::PMTicketGetCFArray(host.ticket(), "com.tarvo.print.FaxRecipientList", written), noErr);
    // The size is asserted before the entries are indexed. The checks after it look at positions 0
    // and 1, so the order of the recipients counts too.
    ASSERT_EQ(written->size(), 2u);
    EXPECT_EQ(*written->at(1).dictionary()->getString("FaxNumber"), "555 2");
    EXPECT_EQ(*written->at(0).dictionary()->getString("UID"), "id");
}

// At density 2 the pictograms are drawn from their @2x images, pixel for pixel, into
// surfaces of twice the control's size; the drawing still names the plain image.
TEST(PaperOutputDensity, PictogramsComeFromTheirDenseImages) {
    // The scale belongs to the shared application object, so it is set before the host exists and
    // put back to 1 at the end for the tests that run later in the same process.
    ui::Application::shared().setScale(2);
    {
        TestHost host;
        ASSERT_EQ(host.startAndOpen(), noErr);
        for (auto [id, name] : {std::pair{kJobTypeImage, "JobType_NormalPrint"}, std::pair{kTwoSidedImage, "2SidedPrinting_1Sided"}}) {
            ui::Control* c = host.find(id);
            ASSERT_TRUE(c);
            EXPECT_EQ(c->drawnImages(), std::vector<std::string>{std::string(name) + ".gif"});
            cairo_surface_t* drawn = c->drawing();
            ASSERT_EQ(cairo_image_surface_get_width(drawn), c->frame().width() * 2);
            auto dense = graphics::loadImageFile(std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin/Contents/Resources/" +
                                                 name + "@2x.gif");
            ASSERT_TRUE(dense);
            cairo_surface_t* want = dense->surface();
            const int w = cairo_image_surface_get_width(want), h = cairo_image_surface_get_height(want);
            // The dense image is expected in the middle of the control's surface. For a control 50
            // wide the surface is 100, and an image 80 wide then starts at dx = (100 - 80) / 2 =
            // 10.
            const int dx = (c->frame().width() * 2 - w) / 2, dy = (c->frame().height() * 2 - h) / 2;
            // cairo requires a flush before a surface's pixels are read directly, so that pending
            // drawing has reached the memory.
            cairo_surface_flush(drawn);
            int worst = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The stride counts bytes, so the row offset is added to the byte pointer
                    // first; the cast then lets x count whole 32-bit pixels.
                    auto px = [](cairo_surface_t* s, int x, int y) {
                        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                                      y * cairo_image_surface_get_stride(s))[x];
                    };
                    // The two pixels are compared one byte at a time, and worst keeps the largest
                    // difference over the whole image. A single channel off by 3 anywhere is
                    // enough to fail the limit of 2.
                    std::uint32_t a = px(drawn, dx + x, dy + y), b = px(want, x, y);
                    for (int shift = 0; shift < 32; shift += 8)
                        worst = std::max(worst, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
                }
            EXPECT_LE(worst, 2) << name;
        }
    }
    ui::Application::shared().setScale(1);
}

// The sections by installed features: no finishing on the 7100, pop-up mode on the 7105A,
// the finishing menu on the 7110A.
TEST(PaperOutputSections, FollowTheInstalledFeatures) {
    // The first three flags say whether sections 1003, 1004 and 1006 are in the pane, and fax says
    // whether the job type popup offers value 5.
    struct Case {
        const char* ppd;
        bool staples, punch, menu, fax;
    } cases[] = {{"Ardenta7100.ppd", false, false, false, false},
                 {"Ardenta7105A.ppd", true, true, false, true},
                 {"Ardenta7110A.ppd", false, false, true, true}};
    for (const auto& c : cases) {
        // The trace adds the printer description's name to failures inside the loop, which
        // otherwise would not tell the three cases apart.
        SCOPED_TRACE(c.ppd);
        TestHost host(std::string(ARD_SOURCE_DIR) + "/examples/ppd/" + c.ppd);
        ASSERT_EQ(host.startAndOpen(), noErr);
        ui::Control* pane = host.find(paneID(1));
        ASSERT_TRUE(pane);
        // A section counts only if it exists and lies under this pane, so one that was created but
        // left outside the pane reads as not installed.
        auto inPane = [&](std::int32_t n) {
            ui::Control* s = host.find(tpde(n));
            return s && pane->isAncestorOf(*s);
        };
        EXPECT_TRUE(inPane(1000) && inPane(1001) && inPane(1002) && inPane(1007));
        EXPECT_EQ(inPane(1003), c.staples);
        EXPECT_EQ(inPane(1004), c.punch);
        EXPECT_EQ(inPane(1006), c.menu);
        // findByValue gives 0 when no item has the value, so comparing with 0 turns the item's
        // position into a yes or no.
        EXPECT_EQ(host.find(kJobTypePopup)->menu()->findByValue(5) != 0, c.fax);
        // The tallest arrangement fits the pane.
        int bottom = 0;
        // The lowest bottom edge among the pane's direct children is taken, whichever sections
        // this printer shows, so a layout that grows with its features is measured at its full
        // height.
        for (const auto& child : pane->children()) bottom = std::max(bottom, child->frame().bottom);
        EXPECT_LE(bottom, 441);
    }
}

}  // namespace
}  // namespace ard::test
