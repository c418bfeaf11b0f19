// The Layout/Watermark panel in the real bundle, shown in the test host and driven like a
// person would: the watermark menu, the booklet pop-ups, the editor it opens, and what
// the ticket and the watermark store hold afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/core/PropertyList.h"
#include "platform/graphics/Pdf.h"
#include "platform/print/PrintSession.h"
#include "platform/print/Ticket.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "tests/common/prefs/PreferenceFolders.h"
#include "tests/support/TestHost.h"
#include "watermark/BookletWatermarkPanel.h"
#include "watermark/WatermarkStore.h"

namespace ard::test {
namespace {

constexpr const char* kWatermarkKey = "com.tarvo.print.watermark.Watermark";
constexpr const char* kSubsetKey = "com.tarvo.print.watermark.SubsetFontName";
constexpr const char* kLayerKey = "com.tarvo.print.watermark.Option";
constexpr const char* kFirstPageKey = "com.tarvo.print.watermark.FirstPageOnly";
constexpr const char* kFinishingKey = "com.tarvo.print.FinishingOptions";
// These IDs are unique only within a panel or dialog: 6002 is the booklet pop-up here and the text
// field in the watermark editor.
const ui::ControlID kBookletPopup = tpde(6002), kBordersPopup = tpde(6003), kPicture = tpde(6004),
                    kMenu = tpde(6007), kPreview = tpde(6008);

// A copy of a sample PPD with the booklet finisher installed.
class BookletPPD {
public:
    BookletPPD() {
        std::ifstream in(std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7100.ppd");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The pattern must match the sample's line exactly; otherwise the copy keeps its finisher
        // setting and the booklet tests run on the wrong printer.
        text = std::regex_replace(text, std::regex(R"(\*DefaultTRFinisher: None)"), "*DefaultTRFinisher: SBClassBooklet");
        // The process ID keeps test processes apart, but two BookletPPD objects alive in one
        // process would share the file, and the first to go would remove it.
        path_ = std::filesystem::temp_directory_path() / ("booklet-" + std::to_string(::getpid()) + ".ppd");
        std::ofstream(path_) << text;
    }
    ~BookletPPD() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Tests that need a prepared store or environment set it up before open(), which starts the
// plug-in. After that they act through the menu and driver helpers and check the ticket, or the
// store as it stands on disk.
class LayoutWatermark : public PreferenceFolders {
protected:
    // Starts the host (optionally changing the ticket first) and shows the panel.
    void open(const std::string& ppd = kSamplePPD, const std::function<void(TestHost&)>& before = {}) {
        // Assignment alone would build the new host before destroying the old one, and the old
        // destructor disposes all windows of the shared application, the new host's included.
        host.reset();  // one host at a time
        host = std::make_unique<TestHost>(ppd);
        // Runs once the session exists but before the extension is initialized, so the plug-in
        // meets the changed ticket from its first call.
        if (before) before(*host);
        // A fatal assertion in this helper ends only open(); the calling test goes on to its next
        // line.
        ASSERT_EQ(host->startAndOpen(), noErr);
        const int tab = host->find(shellID(16))->menu()->findByTitle("Layout/Watermark");
        ASSERT_GT(tab, 0);
        host->driver().chooseByIndex(shellID(16), tab);
        host->play();
        ASSERT_TRUE(host->find(kMenu));
    }
    ui::Menu& menu() { return *host->find(kMenu)->menu(); }
    // Reads the live menu into a vector, with "-" for a separator. Menu items count from 1 and the
    // vector from 0, so item 5 is titles()[4].
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (int i = 1; i <= menu().count(); ++i) out.push_back(menu().item(i)->separator ? "-" : menu().item(i)->title);
        return out;
    }
    ui::Menu& options() { return *menu().item(menu().findByCommand(FourCC("TWmO")))->submenu; }
    bool enabled(FourCC command) { return menu().item(menu().findByCommand(command))->enabled; }
    // Plays at once, unlike command(), so the result can be checked on the next line.
    void choose(const std::string& title) {
        host->driver().chooseByTitle(kMenu, title);
        host->play();
    }
    // Only queues the command: the caller adds any answers for the editor or alert it opens and
    // then calls play(). The array type limits code to literals of four characters.
    void command(const char (&code)[5]) { host->driver().chooseByCommand(kMenu, FourCC(code)); }
    std::string ticketString(const char* key) {
        std::string s;
        return print::PMTicketGetCFString(host->ticket(), key, s) == noErr ? s : "<absent>";
    }
    // The status is ignored; -999 is what the caller sees if the call leaves v alone, and no test
    // expects it as a real value.
    std::int32_t ticketInt(const char* key) {
        std::int32_t v = -999;
        print::PMTicketGetSInt32(host->ticket(), key, v);
        return v;
    }
    std::string ppdChoice(const char* keyword) {
        const std::string* s = host->ticket().ppdDict()->getString(keyword);
        return s ? *s : "<absent>";
    }
    // Parses the file anew on each call, so it shows what has been saved rather than what the
    // panel holds in memory. A file that cannot be parsed, or whose root is no dictionary, reads
    // as an empty store.
    DictionaryRef store() {
        auto parsed = plist::readFile(sharedFile(kWatermarkStoreFile));
        return parsed && parsed.value->dictionary() ? parsed.value->dictionary() : Dictionary::create();
    }
    std::vector<std::string> storedList() {
        std::vector<std::string> out;
        // The names come in list order, which is also the menu order. An entry that is not a
        // string would be dereferenced as null, so the list must hold strings only.
        if (auto list = store()->getArray(kWatermarkListKey))
            for (std::size_t i = 0; i < list->size(); ++i) out.push_back(*list->at(i).string());
        return out;
    }
    // Measures the PDF the preview last drew. With no document, or one that cannot be opened, it
    // returns a default PageInk, so tests expecting ink assert any before they use the
    // coordinates.
    graphics::PageInk previewInk() {
        auto pdf = host->find(kPreview)->drawnDocument();
        if (!pdf) return {};
        auto doc = graphics::PdfDocument::create(*pdf);
        return doc ? graphics::measurePageInk(*doc) : graphics::PageInk{};
    }
    std::unique_ptr<TestHost> host;
};

using Titles = std::vector<std::string>;

TEST_F(LayoutWatermark, FreshStoreGetsTheDefaultsAndNothingIsSelected) {
    open();
    EXPECT_EQ(titles(), (Titles{"None", "Draft", "Confidential", "Copy", "-", "Options", "New...", "Edit...", "Delete"}));
    EXPECT_EQ(storedList(), (Titles{"Draft", "Confidential", "Copy"}));
    // Item 1 is "None", so the stored watermarks start at item 2.
    EXPECT_EQ(host->find(kMenu)->value(), 1);
    EXPECT_FALSE(enabled(FourCC("TWmE")));
    EXPECT_FALSE(enabled(FourCC("TWmD")));
    // Layer and page options apply to a watermark, so they stay disabled while none is selected.
    for (int i = 1; i <= options().count(); ++i)
        if (!options().item(i)->separator) EXPECT_FALSE(options().item(i)->enabled) << i;
    EXPECT_FALSE(previewInk().any);
    ASSERT_EQ(host->writeTicket(), noErr);
    EXPECT_EQ(ticketString(kWatermarkKey), "<absent>");
}

TEST_F(LayoutWatermark, ChoosingDraftPreviewsItAndWritesNameLayerPagesAndFontProgram) {
    open();
    choose("Draft");
    EXPECT_EQ(host->find(kMenu)->value(), 2);
    EXPECT_TRUE(enabled(FourCC("TWmE")));
    auto ink = previewInk();
    ASSERT_TRUE(ink.any);
    // A Letter page is 612 by 792 points, so its centre is at 306, 396; the tolerance of 2 allows
    // for the shape of the letters.
    EXPECT_NEAR((ink.x0 + ink.x1) / 2, 306, 2);  // Letter, ink centred
    EXPECT_NEAR((ink.y0 + ink.y1) / 2, 396, 2);
    EXPECT_GT(ink.blue, ink.red + 0.1);  // blue at density 25
    // Marks: blend and all pages by default.
    for (int i = 1; i <= options().count(); ++i) {
        const ui::MenuItem* item = options().item(i);
        if (item->separator) continue;
        EXPECT_TRUE(item->enabled);
        // The option items with values 2 and 4 are the two defaults, one for the layer and one for
        // the pages.
        EXPECT_EQ(item->checked, item->value == 2 || item->value == 4) << item->title;
    }
    // Both commands wait in the queue and run in one play(), so the second must not undo the
    // first.
    command("TWmF");
    command("TWm1");
    host->play();
    EXPECT_TRUE(options().item(options().findByCommand(FourCC("TWmF")))->checked);
    // The layer choices exclude each other: checking TWmF has to uncheck TWmL.
    EXPECT_FALSE(options().item(options().findByCommand(FourCC("TWmL")))->checked);
    EXPECT_EQ(host->find(kMenu)->value(), 2);  // the pop-up shows the watermark after a command

    ASSERT_EQ(host->writeTicket(), noErr);
    EXPECT_EQ(ticketString(kWatermarkKey), "Draft");
    // Both values differ from the defaults, which are written as 2 for the layer and 0 for the
    // pages, so this shows that the two commands reached the ticket.
    EXPECT_EQ(ticketInt(kLayerKey), 3);
    EXPECT_EQ(ticketInt(kFirstPageKey), 1);
    const std::string subset = ticketString(kSubsetKey);
    // The eight hexadecimal digits tell subsets of one font apart, so the pattern fixes their form
    // and not their value.
    EXPECT_TRUE(std::regex_match(subset, std::regex("TR-ArialMT-[0-9A-F]{8}-TR"))) << subset;
    // root keeps the parsed dictionary alive while program points into it; calling get() on a
    // temporary store() would not.
    auto root = store();
    const Value* program = root->get(subset);
    ASSERT_TRUE(program && program->data());
    const std::string text(program->data()->begin(), program->data()->end());
    EXPECT_TRUE(text.starts_with("%!PS-TrueTypeFont"));
    // The program must define the font under the same name the ticket gives, or the job would ask
    // for a font it does not carry.
    EXPECT_NE(text.find("/FontName /" + subset + " def"), std::string::npos);
    auto draft = store()->getDictionary("Draft");
    ASSERT_TRUE(draft && draft->get("glyphs"));
    // "Draft" has five letters, none repeated, hence five glyphs.
    EXPECT_EQ(draft->getInt64("glyphCount").value_or(0), 5);
}

TEST_F(LayoutWatermark, EachTextGetsItsOwnProgramAndAPictureClearsTheName) {
    open();
    choose("Draft");
    ASSERT_EQ(host->writeTicket(), noErr);
    const std::string draft = ticketString(kSubsetKey);
    choose("Copy");
    ASSERT_EQ(host->writeTicket(), noErr);
    const std::string copy = ticketString(kSubsetKey);
    EXPECT_NE(draft, copy);  // same font, other glyphs
    auto root = store();
    // Writing the second program must not remove the first, since another job may still name it.
    EXPECT_TRUE(root->get(draft) && root->get(copy));

    // A picture watermark needs no program: the stale name goes.
    const std::string png = base_ + "/logo.png";
    {
        WatermarkData picture;
        setWatermarkText(picture.filename, "logo.png");
        setWatermarkText(picture.filePath, png);
        picture.scale = 100;
        // Stored behind the panel's back while it is open, so the menu does not list the picture
        // yet.
        ASSERT_TRUE(storeWatermarkUnderName(kWatermarkStoreFile, picture, {}));
    }
    command("TWmE");  // the re-read brings the picture into the menu
    host->driver().command(FourCC("not!"));
    host->play();
    // A picture has no text, so its file name serves as title, store name and ticket value.
    choose("logo.png");
    ASSERT_EQ(host->writeTicket(), noErr);
    EXPECT_EQ(ticketString(kWatermarkKey), "logo.png");
    EXPECT_EQ(ticketString(kSubsetKey), "<absent>");
}

// The variable is set before the host starts and cleared after the ticket is written, so the whole
// run happens with subsets off.
TEST_F(LayoutWatermark, WholeFontProgramWhenSubsetsAreOff) {
    ::setenv("ARD_NO_FONT_SUBSETS", "1", 1);
    open();
    choose("Draft");
    ASSERT_EQ(host->writeTicket(), noErr);
    ::unsetenv("ARD_NO_FONT_SUBSETS");
    EXPECT_EQ(ticketString(kSubsetKey), "<absent>");
    auto root = store();
    // Without a subset the program is stored under the plain font name, and the ticket gets no
    // subset name.
    const Value* program = root->get("ArialMT");
    ASSERT_TRUE(program && program->data());
    const std::string text(program->data()->begin(), program->data()->end());
    EXPECT_NE(text.find("/FontName /ArialMT def"), std::string::npos);
    EXPECT_GT(text.size(), 200000u);  // the whole font
}

TEST_F(LayoutWatermark, TicketNamesSelectExactlyFirstThenIgnoringCase) {
    {
        // The store is filled before open(), so the panel finds a list and does not add the three
        // defaults. The menu becomes None, Draft, draft at items 1 to 3.
        auto list = Array::create({Value("Draft"), Value("draft")});
        saveWatermarkList(kWatermarkStoreFile, list);
        for (const char* name : {"Draft", "draft"}) {
            WatermarkData r;
            setWatermarkText(r.textString, name);
            setWatermarkText(r.fontName, "ArialMT");
            r.fontSize = 72;
            r.isText = 1;
            saveWatermarkData(kWatermarkStoreFile, r);
        }
    }
    struct Case {
        const char* ticket;
        // "draft" has to give 3 although item 2 already matches when case is ignored, so exact
        // names are tried first. "DRAFT" has no exact match and takes the first loose one, 2.
        // "Missing" matches nothing and gives 1.
        int item;
    } cases[] = {{"draft", 3}, {"Draft", 2}, {"DRAFT", 2}, {"Missing", 1}};
    open();
    // The cases share one host, so each starts from the selection before it; "Missing" comes right
    // after a match and shows that an unknown name clears the selection.
    for (const Case& c : cases) {
        print::PMTicketSetCFString(host->ticket(), "test", kWatermarkKey, c.ticket);
        ASSERT_EQ(host->readTicket(), noErr);
        EXPECT_EQ(host->find(kMenu)->value(), c.item) << c.ticket;
    }
    // Without the item the selection goes back to none.
    print::PMTicketReleaseItem(host->ticket(), kWatermarkKey);
    ASSERT_EQ(host->readTicket(), noErr);
    EXPECT_EQ(host->find(kMenu)->value(), 1);
    EXPECT_FALSE(enabled(FourCC("TWmE")));
}

TEST_F(LayoutWatermark, NoWatermarkRemovesOnlyTheNameAndUnvisitedPaneKeepsTheTicket) {
    open();
    choose("Draft");
    ASSERT_EQ(host->writeTicket(), noErr);
    // The first write put the name, layer and pages into the ticket; this second one, with nothing
    // selected, may take back only the name.
    choose("None");
    ASSERT_EQ(host->writeTicket(), noErr);
    EXPECT_EQ(ticketString(kWatermarkKey), "<absent>");
    EXPECT_EQ(ticketInt(kLayerKey), 2);  // layer and pages stay
    EXPECT_EQ(ticketInt(kFirstPageKey), 0);

    // A job whose ticket names a watermark keeps it when the pane was never shown.
    host.reset();
    // Built directly because open() would show the panel, and this part needs a pane that was
    // never visited.
    host = std::make_unique<TestHost>();
    print::PMTicketSetCFString(host->ticket(), "test", kWatermarkKey, "Copy");
    ASSERT_EQ(host->startAndOpen(), noErr);
    ASSERT_EQ(host->writeTicket(), noErr);
    EXPECT_EQ(ticketString(kWatermarkKey), "Copy");
}

TEST_F(LayoutWatermark, BookletOnForcesTumbleAndOffRestoresTheEarlierChoiceOnce) {
    BookletPPD ppd;
    // DuplexNoTumble is the earlier choice that must come back when the booklet is turned off.
    open(ppd.path(), [](TestHost& h) { PPDSetCurrentChoice(h.session().printSettings(), "Duplex", "DuplexNoTumble"); });
    EXPECT_FALSE(host->find(kBordersPopup)->isEffectivelyEnabled());
    // Value 1 turns the booklet layout on and value 2 turns it off.
    host->driver().chooseByValue(kBookletPopup, 1);
    host->play();
    EXPECT_TRUE(host->find(kBordersPopup)->isEffectivelyEnabled());
    bool on = false;
    // Checked before any writeTicket(), so the value can only come from the pop-up's own action.
    EXPECT_EQ(print::PMTicketGetCFBoolean(host->ticket(), "com.tarvo.print.BookletLayout", on), noErr);
    EXPECT_TRUE(on);  // written at once
    // Repeated writes must not take the forced DuplexTumble for the user's earlier choice. If the
    // second write remembered it, turning the booklet off would restore tumble instead of
    // DuplexNoTumble.
    for (int write = 0; write < 3; ++write) {
        ASSERT_EQ(host->writeTicket(), noErr);
        EXPECT_EQ(ppdChoice("Duplex"), "DuplexTumble");
        // The duplex setting is held in three places that must agree: the PPD choice and these two
        // numbers, where 3 goes with tumble and 2 with no tumble.
        EXPECT_EQ(ticketInt("com.apple.print.PrintSettings.PMDuplexing"), 3);
        EXPECT_EQ(ticketInt("com.tarvo.print.FinishingDuplex"), 3);
    }
    EXPECT_EQ(ticketInt("com.tarvo.print.Gutter"), 24);
    EXPECT_EQ(host->ticket().itemRecord("com.tarvo.print.Gutter")->client, "T");
    host->driver().chooseByValue(kBookletPopup, 2);
    host->play();
    ASSERT_EQ(host->writeTicket(), noErr);
    EXPECT_EQ(ppdChoice("Duplex"), "DuplexNoTumble");
    EXPECT_EQ(ticketInt("com.apple.print.PrintSettings.PMDuplexing"), 2);
    ASSERT_EQ(host->writeTicket(), noErr);  // restored once; later writes leave it
    EXPECT_EQ(ppdChoice("Duplex"), "DuplexNoTumble");
}

TEST_F(LayoutWatermark, BiFoldWritesBookletFinishingAndOtherFoldsClearOnlyIt) {
    BookletPPD ppd;
    struct Case {
        const char* fold;
        std::int32_t before, after;
    } cases[] = {{"BiFold", 0, 24}, {"BiFoldStaple", 7, 24}, {"None", 24, 0}, {"None", 7, 7}, {"C", 24, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fold);
        // The fold and the old finishing value go in before the plug-in starts, and nothing is
        // touched in the panel, so the result comes from the ticket alone.
        open(ppd.path(), [&](TestHost& h) {
            PPDSetCurrentChoice(h.session().printSettings(), "TRFold", c.fold);
            print::PMTicketSetSInt32(h.ticket(), "test", kFinishingKey, c.before);
        });
        ASSERT_EQ(host->writeTicket(), noErr);
        EXPECT_EQ(ticketInt(kFinishingKey), c.after);
        EXPECT_EQ(ppdChoice("TRFold"), c.fold);
        // With the booklet layout off, only the two BiFold choices have a picture of their own;
        // "None" and "C" both show the empty one.
        EXPECT_EQ(host->driver().lastDrawn(kPicture),
                  (Titles{std::string(c.fold) == "BiFold"         ? "BookletCreation_Fold.gif"
                          : std::string(c.fold) == "BiFoldStaple" ? "BookletCreation_Fold-Staple.gif"
                                                                  : "BookletCreation_None.gif"}));
    }
    // The picture follows layout, fold and borders (the last fold is C).
    host->driver().chooseByValue(kBookletPopup, 1).chooseByValue(kBordersPopup, 2);
    host->play();
    EXPECT_EQ(host->driver().lastDrawn(kPicture), (Titles{"BookletCreation_Booklet-Outlines.gif"}));
    // Only the borders change here, so the plain booklet picture shows that the outlines follow
    // that pop-up.
    host->driver().chooseByValue(kBordersPopup, 1);
    host->play();
    EXPECT_EQ(host->driver().lastDrawn(kPicture), (Titles{"BookletCreation_Booklet.gif"}));
}

TEST_F(LayoutWatermark, StaplesAndSpecialPagesDisableBookletLayout) {
    BookletPPD ppd;  // staples installed, so the Paper/Output panel keeps the ticket's staple
    // pages may be empty, which leaves the special pages untouched so that the staple alone
    // decides. The later cases use staple "None" so that only the page lists can disable the
    // layout.
    struct Case {
        const char* staple;
        std::function<void(print::Ticket&)> pages;
        bool enabled;
    } cases[] = {
        {"None", {}, true},
        {"SinglePortrait", {}, false},
        {"DualLandscape", {}, false},  // written back as "DualPortrait" in portrait
        {"SingleLandscape", {}, false},
        {"MultipleStaples", {}, true},
        {"None", [](print::Ticket& t) { print::PMTicketSetCFArray(t, "test", "com.tarvo.print.SpecialPages.InsertList", Array::create({Value(1)})); }, false},
        {"None", [](print::Ticket& t) { print::PMTicketSetCFArray(t, "test", "com.tarvo.print.SpecialPages.ExceptionList", Array::create()); }, true},
        // An empty exception list decides before a full insert list is looked at.
        {"None", [](print::Ticket& t) {
             print::PMTicketSetCFArray(t, "test", "com.tarvo.print.SpecialPages.ExceptionList", Array::create());
             print::PMTicketSetCFArray(t, "test", "com.tarvo.print.SpecialPages.InsertList", Array::create({Value(1)}));
         }, true},
        // Covers stored as dictionaries never match the list tests.
        {"None", [](print::Ticket& t) { print::PMTicketSetCFDictionary(t, "test", "com.tarvo.print.SpecialPages.BackCover", Dictionary::create()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.staple);
        open(ppd.path(), [&](TestHost& h) {
            PPDSetCurrentChoice(h.session().printSettings(), "StapleLocation", c.staple);
            // An empty std::function tests false, and calling it would throw.
            if (c.pages) c.pages(h.ticket());
        });
        // Checks the effective state, which also counts a disabled parent.
        EXPECT_EQ(host->find(kBookletPopup)->isEffectivelyEnabled(), c.enabled);
    }
}

TEST_F(LayoutWatermark, LandscapeSwapsThePreviewPage) {
    open(kSamplePPD, [](TestHost& h) {
        // The orientation belongs to the page format and not to the print settings, and it is set
        // before the start so that the first preview is already turned.
        print::PMTicketSetSInt32(*h.session().pageFormat(), "test", print::kPageOrientation, 2);
    });
    choose("Confidential");
    auto pdf = host->find(kPreview)->drawnDocument();
    ASSERT_TRUE(pdf);
    auto doc = graphics::PdfDocument::create(*pdf);
    ASSERT_TRUE(doc);
    // Letter is 612 by 792, so landscape gives 792 by 612. The comparison is exact because the
    // sides are swapped, not computed.
    EXPECT_DOUBLE_EQ(doc->pageWidth(), 792);
    EXPECT_DOUBLE_EQ(doc->pageHeight(), 612);
}

TEST_F(LayoutWatermark, NewWatermarkFromTheEditorIsListedSelectedAndStored) {
    open();
    command("TWmN");
    // The editor is open by now, so 6002 means its text field and not the booklet pop-up of the
    // panel.
    host->driver().type(tpde(6002), "Secret").command(FourCC("ok  "));
    host->play();
    // The new name is appended after "Copy", at index 4, where the separator stood before.
    EXPECT_EQ(titles()[4], "Secret");
    EXPECT_EQ(menu().item(host->find(kMenu)->value())->title, "Secret");
    EXPECT_EQ(storedList(), (Titles{"Draft", "Confidential", "Copy", "Secret"}));
    auto stored = store()->getDictionary("Secret");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored->getString("fontName"), "ArialMT");
    EXPECT_EQ(stored->getInt64("angle").value_or(0), 45);

    // A taken name and an empty one are refused; the editor stays open with the input.
    command("TWmN");
    // The answer is queued after the OK command because that command raises the alert.
    host->driver().type(tpde(6002), "Draft").command(FourCC("ok  ")).answerAlert("OK");
    // Works on the same editor, which the refusal left open, so no second TWmN is needed.
    host->driver().clear(tpde(6002)).command(FourCC("ok  ")).answerAlert("OK");
    // Closes the editor, which both refusals have left open, without storing anything.
    host->driver().command(FourCC("not!"));
    host->play();
    ASSERT_GE(host->driver().alerts().size(), 2u);
    EXPECT_NE(host->driver().alerts()[0].message.find("already exists"), std::string::npos);
    EXPECT_NE(host->driver().alerts()[1].message.find("Type a text"), std::string::npos);
    EXPECT_EQ(storedList(), (Titles{"Draft", "Confidential", "Copy", "Secret"}));
}

TEST_F(LayoutWatermark, EditRenamesInPlaceAndDeleteAsksFirst) {
    open();
    choose("Copy");
    command("TWmE");
    // Cleared first so that the field holds only the new text.
    host->driver().clear(tpde(6002)).type(tpde(6002), "Copyright").command(FourCC("ok  "));
    host->play();
    // The new name takes the old one's place in the list instead of going to the end.
    EXPECT_EQ(storedList(), (Titles{"Draft", "Confidential", "Copyright"}));
    // The record under the old name must go too, or it would stay in the store with no list entry
    // pointing to it.
    EXPECT_FALSE(store()->get("Copy"));
    EXPECT_EQ(menu().item(host->find(kMenu)->value())->title, "Copyright");

    command("TWmD");
    host->driver().answerAlert("No");
    host->play();
    EXPECT_EQ(storedList(), (Titles{"Draft", "Confidential", "Copyright"}));
    EXPECT_EQ(host->find(kMenu)->value(), 4);
    ASSERT_FALSE(host->driver().alerts().empty());
    EXPECT_NE(host->driver().alerts().back().message.find("\u201cCopyright\u201d"), std::string::npos);

    command("TWmD");
    host->driver().answerAlert("Yes");
    host->play();
    EXPECT_EQ(storedList(), (Titles{"Draft", "Confidential"}));
    EXPECT_FALSE(store()->get("Copyright"));
    // With the selected watermark deleted, the selection falls back to "None".
    EXPECT_EQ(host->find(kMenu)->value(), 1);
}

TEST_F(LayoutWatermark, EditFollowsTheWatermarkByNameWhenAnotherDialogChangedTheList) {
    open();
    choose("Copy");
    // Another dialog removes "Draft" meanwhile: the item values of the menu are stale.
    ASSERT_TRUE(removeWatermarkData(kWatermarkStoreFile, "Draft"));
    // Edit reads the list again before the editor opens, so the menu is refreshed even though the
    // editor is then cancelled.
    command("TWmE");
    host->driver().command(FourCC("not!"));
    host->play();
    EXPECT_EQ(titles()[1], "Confidential");
    // "Copy" was item 4 and is now item 3, while item 4 has become the separator. A selection kept
    // by position would be wrong, so the panel must look the name up again.
    EXPECT_EQ(menu().item(host->find(kMenu)->value())->title, "Copy");
    ASSERT_EQ(host->writeTicket(), noErr);
    EXPECT_EQ(ticketString(kWatermarkKey), "Copy");
}

TEST_F(LayoutWatermark, UnwritableStoreRefusesNewWithAnAlertAndChangesNothing) {
    open();
    choose("Copy");
    // A folder where nobody, not even the superuser, can make the store's files.
    ::setenv("ARD_APPLICATION_SUPPORT_DIR", "/proc/self", 1);
    command("TWmN");
    host->driver().type(tpde(6002), "Secret").command(FourCC("ok  ")).answerAlert("OK");
    host->play();
    ::setenv("ARD_APPLICATION_SUPPORT_DIR", rootDir_.c_str(), 1);
    ASSERT_EQ(host->driver().alerts().size(), 1u);
    EXPECT_NE(host->driver().alerts()[0].message.find("could not be saved"), std::string::npos);
    // Nine is the fresh menu: None, three watermarks, the separator, Options, New, Edit and
    // Delete. A tenth would mean that the refused name was listed anyway.
    EXPECT_EQ(titles().size(), 9u);
    EXPECT_EQ(menu().item(host->find(kMenu)->value())->title, "Copy");
    EXPECT_EQ(storedList(), (Titles{"Draft", "Confidential", "Copy"}));
}

TEST_F(LayoutWatermark, TwoDialogsAddingAtOnceLoseNothing) {
    open();
    // Two processes store ten watermarks each through the same locked update.
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = ::fork();
        if (children[p] == 0) {
            for (int i = 0; i < 10; ++i) {
                WatermarkData r;
                // Names run from P0-0 to P1-9, so no two collide and a lost entry can only come
                // from one process overwriting the other's update.
                setWatermarkText(r.textString, "P" + std::to_string(p) + "-" + std::to_string(i));
                r.isText = 1;
                // A failed expectation in the child would not reach the parent's results, so
                // failure travels as the exit status. _exit() also skips the destructors and exit
                // handlers inherited from the parent, which would act on its host and folders.
                if (!storeWatermarkUnderName(kWatermarkStoreFile, r, {})) ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // WIFEXITED comes first because the exit status means nothing for a child ended by a
        // signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The panel was opened before the children wrote, so its own addition must build on the list
    // now on disk and not on the one it loaded.
    command("TWmN");
    host->driver().type(tpde(6002), "Mine").command(FourCC("ok  "));
    host->play();
    // Three defaults, twenty from the children and "Mine" make 24.
    EXPECT_EQ(storedList().size(), 3u + 20u + 1u);
    // The menu grows from 9 to 30 items, so it shows the children's watermarks as well as its own.
    EXPECT_EQ(titles().size(), 9u + 21u);
}

TEST_F(LayoutWatermark, BookletOptionsSetThePopupsFromWhatTheyReturn) {
    open();
    // 6005 opens the options dialog, and the two clicks and OK are played inside it.
    host->driver().click(tpde(6005)).click(tpde(1604)).click(tpde(1605)).command(FourCC("ok  "));
    host->play();
    EXPECT_EQ(host->find(kBookletPopup)->value(), 1);  // "Enabled"
    EXPECT_TRUE(host->find(kBordersPopup)->isEffectivelyEnabled());
    EXPECT_EQ(host->find(kBordersPopup)->value(), 2);  // "Draw Page Borders"
    EXPECT_EQ(host->driver().lastDrawn(kPicture), (Titles{"BookletCreation_Booklet-Outlines.gif"}));
    ASSERT_EQ(host->writeTicket(), noErr);
    bool on = false;
    EXPECT_EQ(print::PMTicketGetCFBoolean(host->ticket(), "com.tarvo.print.BookletLayout", on), noErr);
    EXPECT_TRUE(on);
    // The ticket holds the value of the borders pop-up itself, 2, and not a true or false.
    EXPECT_EQ(ticketInt("com.tarvo.print.BookletDrawOutlines"), 2);
    // Cancel changes nothing.
    host->driver().click(tpde(6005)).click(tpde(1603)).command(FourCC("not!"));
    host->play();
    // The click on 1603 was made in the dialog but never confirmed, so the pop-up keeps its 1.
    EXPECT_EQ(host->find(kBookletPopup)->value(), 1);
}

}  // namespace
}  // namespace ard::test
