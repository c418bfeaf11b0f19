// The Special Pages panel in the real bundle: the table's rows and cells, the buttons,
// the confirmations and the undo level, the inserts and exceptions dialogs it opens.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/core/PropertyList.h"
#include "platform/print/Ticket.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/Window.h"
#include "tests/support/TestHost.h"

namespace ard::test {
namespace {

constexpr const char* kInserts = "com.tarvo.print.SpecialPages.InsertList";
constexpr const char* kExceptions = "com.tarvo.print.SpecialPages.ExceptionList";
constexpr const char* kFront = "com.tarvo.print.SpecialPages.FrontCover";
constexpr const char* kBack = "com.tarvo.print.SpecialPages.BackCover";
// The signature is shared with other panes of the window, so a search through the whole window may
// meet a control of the same ID elsewhere; find() below stays inside the panel for that reason.
const ui::ControlID kTable = tpde(1100), kAddCovers = tpde(100), kAddInserts = tpde(200), kAddExceptions = tpde(300),
                    kEdit = tpde(1200), kDelete = tpde(1300), kDeleteAll = tpde(1400), kUndo = tpde(1500),
                    kUp = tpde(1600), kDown = tpde(1700);
// Command codes have exactly four characters, so the two spaces in "ok  " belong to the code.
const FourCC kOK{"ok  "}, kCancel{"not!"};
// The two dialogs have buttons under signatures of their own. Number 10 is the one that accepts
// the dialog in both.
ui::ControlID ins(int n) { return ui::ControlID{FourCC("Tins"), n}; }
ui::ControlID exc(int n) { return ui::ControlID{FourCC("Texc"), n}; }

// Builds a page's dictionary by hand instead of through the page classes, so a test can leave
// entries out and see the default. An insert without Quantity, for example, shows as "Sheets [1]".
DictionaryRef page(std::initializer_list<std::pair<const char*, std::int64_t>> numbers) {
    auto d = Dictionary::create();
    for (auto [k, v] : numbers) d->set(k, Value(Integer{v, 8}));
    return d;
}
ArrayRef array(std::initializer_list<DictionaryRef> pages) {
    auto a = Array::create();
    for (const auto& p : pages) a->append(Value(p));
    return a;
}

// Starts a host with the panel showing for each test. Tests put pages into the ticket with load(),
// queue user actions on driver(), run them with play() and then look at the table or at written().
// The members are public because the edit functions of the undo test reach them through a
// SpecialPagesPanel reference, which protected access would not allow from a derived test class.
class SpecialPagesPanel : public ::testing::Test {
public:
    void SetUp() override {
        host.emplace();
        ASSERT_EQ(host->startAndOpen(), noErr);
        showPanel();
    }
    void showPanel() { ASSERT_TRUE(host->showPanel("Special Pages")) << "no Special Pages panel in the selector"; }
    // Looked up on every call, so a test that closes and reopens the panel gets the current table.
    // The cast is unchecked and the result is dereferenced, so the panel must have been shown
    // before.
    ui::DataBrowser& table() { return *static_cast<ui::DataBrowser*>(host->find(kTable)); }
    // Row numbers start at 1 and serve directly as item IDs. The array parameter of five accepts
    // only literals of four characters plus the terminator, which is what a column code needs.
    std::string cell(int row, const char (&column)[5]) { return table().cellText(ui::DataBrowserItemID(row), FourCC(column)); }
    std::vector<std::string> column(const char (&c)[5]) {
        std::vector<std::string> out;
        for (int r = 1; r <= table().itemCount(); ++r) out.push_back(cell(r, c));
        return out;
    }
    print::Ticket& ticket() { return host->ticket(); }
    // Puts pages into the ticket and lets the panels read it.
    void load(ArrayRef inserts, ArrayRef exceptions) {
        // A null array leaves the key as it is in the ticket; it doesn't remove the pages.
        // Removing them takes PMTicketReleaseItem.
        if (inserts) print::PMTicketSetCFArray(ticket(), "com.tarvo.print", kInserts, inserts);
        if (exceptions) print::PMTicketSetCFArray(ticket(), "com.tarvo.print", kExceptions, exceptions);
        ASSERT_EQ(host->readTicket(), noErr);
    }
    // The special pages as the ticket holds them after a write, as XML.
    std::string written() {
        // EXPECT and not ASSERT, because an ASSERT can't return from a function with a result.
        EXPECT_EQ(host->writeTicket(), noErr);
        auto d = Dictionary::create();
        // Keys that the ticket lacks are left out, so a list that was removed and a list that is
        // present give different texts. Covers are included, which lets one string comparison
        // stand for all the special pages.
        for (const char* key : {kInserts, kExceptions, kFront, kBack}) {
            Value v;
            if (print::PMTicketGetItem(ticket(), key, v) == noErr) d->set(key, v);
        }
        return plist::toXml(Value(d));
    }
    ui::ScriptedDriver& driver() { return host->driver(); }
    void play() { host->play(); }
    // The panel's own control: other panes of the window use the same IDs.
    ui::Control* find(ui::ControlID id) { return ui::findControlIn(*table().parent(), id); }
    // Takes the enclosing controls into account as well as the control's own state. The ID must
    // exist in the panel, since the result of find() is not checked.
    bool enabled(ui::ControlID id) { return find(id)->isEffectivelyEnabled(); }
    // Optional so that it is built in SetUp, where a failed start can still end the test.
    std::optional<TestHost> host;
};

TEST_F(SpecialPagesPanel, RowsComeInPageOrderWithTheirCellTexts) {
    print::PMTicketSetCFDictionary(ticket(), "com.tarvo.print", kFront, page({{"SidesImaged", 2}}));
    // The tray entries alone are enough to make a cover row: the back cover appears in the table
    // although the ticket has no dictionary for it.
    ticket().ppdDict()->set("TRFrontCoverSheet", "Tray1");
    ticket().ppdDict()->set("TRBackCoverSheet", "Tray2");
    auto named = page({{"StartPage", 7}, {"EndPage", 7}});
    auto stock = Dictionary::create();
    stock->set("CustomName", Value("Blue card"));
    stock->set("Type", Value(Integer{24, 8}));
    stock->set("Modulus", Value(Integer{5, 8}));
    named->set("Stock", Value(stock));
    load(array({page({{"StartPage", 3}, {"Quantity", 2}}), page({{"StartPage", 0}})}),
         array({page({{"StartPage", 3}, {"EndPage", 5}, {"SidesImaged", 2}}), named}));
    // At page 3 the exception 3-5 comes before the insert. An insert at start page 0 reads "Before
    // Page 1", and the range 7-7 shrinks to a single number.
    EXPECT_EQ(column("PAGE"), (std::vector<std::string>{"Front Cover", "Before Page 1", "3-5", "3", "7", "Back Cover"}));
    EXPECT_EQ(column("TYPE"), (std::vector<std::string>{"Cover", "Insert", "Exception", "Insert", "Exception", "Cover"}));
    // Without a two-sided setting a cover shows no printing text; the tray source hides
    // the paper of a cover.
    print::PMTicketReleaseItem(ticket(), "com.apple.print.PrintSettings.PMDuplexing");
    ASSERT_EQ(host->readTicket(), noErr);
    EXPECT_EQ(cell(1, "ATTR"), "");
    EXPECT_EQ(cell(2, "ATTR"), "Sheets [1]");
    EXPECT_EQ(cell(3, "ATTR"), "Two-Sided (Long Edge)");
    EXPECT_EQ(cell(4, "ATTR"), "Sheets [2]");
    EXPECT_NE(cell(5, "ATTR").find("Paper Name: Blue card; "), std::string::npos) << cell(5, "ATTR");
    // The number in parentheses is the stock's Modulus, shown here together with the custom name.
    EXPECT_NE(cell(5, "ATTR").find(" (5)"), std::string::npos) << cell(5, "ATTR");

    // A two-sided job: sidesImaged 2 has no row in the duplex map, so the simplex map names it.
    print::PMTicketSetSInt32(ticket(), "x", "com.apple.print.PrintSettings.PMDuplexing", 2);
    ASSERT_EQ(host->readTicket(), noErr);
    EXPECT_EQ(cell(1, "ATTR"), "Printed");
    // The back cover has no SidesImaged of its own, so it shows the default, blank.
    EXPECT_EQ(cell(6, "ATTR"), "Blank or Preprinted");
}

TEST_F(SpecialPagesPanel, EachRowShowsItsOwnPaper) {
    // One-page exception ranges whose papers repeat or differ in one field at a time: a
    // text shown for one page's paper must not stand for another's.
    struct Paper {
        std::int64_t size, color, type, modulus;
        const char* customType;
    };
    // A -1 leaves the entry out of the stock dictionary. Neighbouring rows differ in one field at
    // a time, such as modulus 5 against 3, and the last row repeats the first so that a text has
    // to be right again after others came between.
    const Paper papers[] = {
        {1, 2, -1, -1, nullptr}, {1, 2, -1, -1, nullptr}, {2, 2, -1, -1, nullptr}, {1, 3, -1, -1, nullptr},
        {-1, -1, 24, 5, nullptr}, {-1, -1, 24, 3, nullptr}, {-1, -1, 6, 2, "Red-Blue"}, {-1, -1, 6, 2, "Green"},
        {-1, -1, 6, 4, "Green"}, {-1, -1, 4, 2, nullptr}, {1, 2, -1, -1, nullptr},
    };
    auto exceptions = Array::create();
    // Each paper gets a page of its own, 1 to 11, so nothing overlaps and the rows keep the order
    // of the array.
    std::int64_t at = 1;
    for (const Paper& p : papers) {
        auto d = page({{"StartPage", at}, {"EndPage", at}});
        ++at;
        auto stock = Dictionary::create();
        for (auto [key, v] : {std::pair{"Size", p.size}, {"Color", p.color}, {"Type", p.type}, {"Modulus", p.modulus}})
            if (v >= 0) stock->set(key, Value(Integer{v, 8}));
        if (p.customType) stock->set("CustomType", Value(p.customType));
        d->set("Stock", Value(stock));
        exceptions->append(Value(d));
    }
    load(nullptr, exceptions);
    // Type 6 is named by its CustomType, so "Red-Blue" and "Green" must stay apart although size,
    // color, type and modulus agree. A paper with no type set shows just its size and color.
    EXPECT_EQ(column("ATTR"), (std::vector<std::string>{
                                  "US Letter; Blue", "US Letter; Blue", "US Legal; Blue", "US Letter; Yellow",
                                  "Tab Stock (5)", "Tab Stock (3)", "Red-Blue (2)", "Green (2)", "Green (4)",
                                  "Pre-Cut Tab Stock (2)", "US Letter; Blue"}));
}

TEST_F(SpecialPagesPanel, OnlyCoversCanBeAddedForBookletsAndSeveralPagesPerSheet) {
    EXPECT_TRUE(enabled(kAddInserts));
    for (const char* key : {"com.tarvo.print.BookletLayout", "com.apple.print.PrintSettings.PMLayoutNUp"}) {
        print::PMTicketSetCFBoolean(ticket(), "x", key, true);
        // Clicked before any read: the click itself finds the layout and only disables.
        driver().click(kAddInserts);
        play();
        EXPECT_EQ(ui::Application::shared().modalWindow(), nullptr);
        EXPECT_FALSE(enabled(kAddInserts)) << key;
        EXPECT_FALSE(enabled(kAddExceptions)) << key;
        EXPECT_TRUE(enabled(kAddCovers));
        // Takes the layout away again and rereads, so the second key also starts with the buttons
        // enabled.
        print::PMTicketReleaseItem(ticket(), key);
        ASSERT_EQ(host->readTicket(), noErr);
        EXPECT_TRUE(enabled(kAddExceptions));
    }
}

// One edit of each kind, then Undo: the ticket's special pages come back byte for byte,
// and a second Undo changes nothing.
TEST_F(SpecialPagesPanel, UndoGivesBackEveryKindOfEdit) {
    struct Edit {
        const char* name;
        // Only queues the steps; the loop plays them, so that it can take the ticket's text before
        // and after.
        std::function<void(SpecialPagesPanel&)> act;
    };
    // Steps that work on rows rely on the five rows set up in the loop. The moves use the two
    // inserts after page 5, whose quantities 1 and 3 are all that sets them apart, so a swap is
    // visible in the written text.
    const Edit edits[] = {
        {"add covers", [](auto& t) { t.driver().click(kAddCovers).chooseByValue(tpde(3001), 5).click(tpde(3041)); }},
        {"add inserts", [](auto& t) { t.driver().click(kAddInserts).type(tpde(3105), "4, 9").click(ins(10)); }},
        {"add exceptions", [](auto& t) { t.driver().click(kAddExceptions).type(tpde(3202), "2-4").click(exc(10)); }},
        {"edit an insert", [](auto& t) {
             t.driver().selectRows(kTable, {2}).click(kEdit).clear(tpde(3105)).type(tpde(3105), "8").click(ins(10));
         }},
        {"edit an exception", [](auto& t) {
             t.driver().selectRows(kTable, {3}).click(kEdit).clear(tpde(3202)).type(tpde(3202), "6-9").click(exc(10));
         }},
        {"edit a cover", [](auto& t) {
             t.driver().selectRows(kTable, {1}).click(kEdit).chooseByValue(tpde(3001), 3).click(tpde(3041));
         }},
        {"delete selected", [](auto& t) {
             t.driver().selectRows(kTable, {2, 4}).click(kDelete).answerAlert("Yes");
         }},
        {"delete all", [](auto& t) { t.driver().click(kDeleteAll).answerAlert("Yes"); }},
        {"move up", [](auto& t) { t.driver().selectRows(kTable, {5}).click(kUp); }},
        {"move down", [](auto& t) { t.driver().selectRows(kTable, {4}).click(kDown); }},
    };
    for (const Edit& e : edits) {
        // Rows: the front cover, the insert after 2, the exception 3-4, the two inserts
        // after 5.
        ticket().ppdDict()->set("TRFrontCoverSheet", "Tray1");
        // The cover edits write this key and load() replaces only the two lists, so a cover left
        // by one edit would otherwise reach the next.
        print::PMTicketReleaseItem(ticket(), kFront);
        load(array({page({{"StartPage", 2}}), page({{"StartPage", 5}, {"Quantity", 1}}),
                    page({{"StartPage", 5}, {"Quantity", 3}})}),
             array({page({{"StartPage", 3}, {"EndPage", 4}})}));
        // Taken from a write and not from the dictionaries above, because the panel writes entries
        // that the short ones leave out.
        const std::string before = written();
        e.act(*this);
        play();
        const std::string after = written();
        // Without this check an edit that did nothing would pass the undo comparison below.
        EXPECT_NE(after, before) << e.name << " changed nothing";
        EXPECT_TRUE(enabled(kUndo)) << e.name;
        driver().click(kUndo);
        play();
        EXPECT_EQ(written(), before) << e.name;
        EXPECT_FALSE(enabled(kUndo)) << e.name;
        // Clears the selection so that the next edit starts from the same state as the first.
        driver().selectRows(kTable, {});
        play();
    }
}

// Opened from this panel the covers dialog has no Paper/Output record: "Printed" stands
// for both sides of a two-sided job and for the front side otherwise.
TEST_F(SpecialPagesPanel, CoversDialogPrintsBySidesOfTheJob) {
    struct Case {
        // nullopt leaves the duplexing entry out of the ticket altogether, which the dialog treats
        // like a value of 1.
        std::optional<std::int32_t> duplexing;
        // One number used in three places: the value of the "Printed" menu item, the choice made
        // in the dialog and the SidesImaged expected in the ticket. It is 2 for the front side and
        // 4 for both sides.
        std::int32_t printed;
        const char* picture;
    };
    const Case cases[] = {{std::nullopt, 2, "SpclPgs_CoversPrinting-FrontSide.gif"},
                          {1, 2, "SpclPgs_CoversPrinting-FrontSide.gif"},
                          {2, 4, "SpclPgs_CoversPrinting-BothSides.gif"},
                          {3, 4, "SpclPgs_CoversPrinting-BothSides.gif"}};
    for (const Case& c : cases) {
        const std::string name = c.duplexing ? std::to_string(*c.duplexing) : "none";
        print::PMTicketReleaseItem(ticket(), kFront);
        print::PMTicketReleaseItem(ticket(), "com.apple.print.PrintSettings.PMDuplexing");
        if (c.duplexing) print::PMTicketSetSInt32(ticket(), "x", "com.apple.print.PrintSettings.PMDuplexing", *c.duplexing);
        ASSERT_EQ(host->readTicket(), noErr);
        // The inspection is a step of the script and runs while the dialog is open; after play()
        // the dialog has closed. An ASSERT in it leaves only the lambda and not the test.
        driver().click(kAddCovers).chooseByValue(tpde(3001), 2).inspect([&] {
            ui::Window* w = ui::Application::shared().frontWindow();
            ASSERT_TRUE(w);
            ui::Control* printing = w->findControl(tpde(3014));
            ASSERT_TRUE(printing && printing->menu()) << name;
            std::vector<std::pair<std::string, std::int32_t>> items;
            for (int i = 1; i <= printing->menu()->count(); ++i)
                items.emplace_back(printing->menu()->item(i)->title, printing->menu()->item(i)->value);
            EXPECT_EQ(items, (std::vector<std::pair<std::string, std::int32_t>>{{"Printed", c.printed},
                                                                               {"Blank or Preprinted", 1}}))
                << name;
            for (int id : {3011, 3021}) EXPECT_EQ(w->findControl(tpde(id))->title(), "Paper") << id;
        });
        driver().chooseByValue(tpde(3014), c.printed);
        driver().inspect([&] { EXPECT_EQ(driver().lastDrawn(tpde(3015)), std::vector<std::string>{c.picture}) << name; });
        driver().click(tpde(3041));
        play();
        // Checked before the ticket is read, so that a step the script couldn't carry out is
        // reported as such and not as a wrong ticket value.
        ASSERT_FALSE(driver().failed()) << driver().failure();
        DictionaryRef front;
        ASSERT_EQ(print::PMTicketGetCFDictionary(ticket(), kFront, front), noErr) << name;
        EXPECT_EQ(front->getInt64("SidesImaged"), std::optional<std::int64_t>(c.printed)) << name;
        // The table names the printing only when the job says how many sides it has.
        EXPECT_EQ(cell(1, "ATTR"), c.duplexing ? "Printed" : "") << name;
    }
}

TEST_F(SpecialPagesPanel, NoAndCancelKeepTheEarlierLevel) {
    load(array({page({{"StartPage", 2}})}), nullptr);
    const std::string original = written();
    // This is the one edit that may set an undo level. Had a refused or cancelled step below set
    // another, Undo would bring back two inserts and not the original one.
    driver().click(kAddInserts).type(tpde(3105), "6").click(ins(10));
    play();
    // Delete All answered No, the covers dialog and the inserts dialog cancelled: the
    // level of the added insert stays.
    driver().click(kDeleteAll).answerAlert("No");
    driver().click(kAddCovers).chooseByValue(tpde(3001), 2).command(kCancel);
    driver().click(kAddInserts).type(tpde(3105), "7").command(kCancel);
    play();
    EXPECT_EQ(table().itemCount(), 2);
    driver().click(kUndo);
    play();
    EXPECT_EQ(written(), original);
}

TEST_F(SpecialPagesPanel, MovesShiftTheSelectionAsABlockAndUndoKeepsTheOrder) {
    // Inserts after 2, 4, 6 and 8, each with its own quantity to tell them apart.
    load(array({page({{"StartPage", 2}, {"Quantity", 1}}), page({{"StartPage", 4}, {"Quantity", 2}}),
                page({{"StartPage", 6}, {"Quantity", 3}}), page({{"StartPage", 8}, {"Quantity", 4}})}),
         nullptr);
    // Picks the digit after the bracket, so "Sheets [3]" gives 3. It suits only a table of
    // inserts: without a bracket, find() + 1 wraps to 0 and the first letter of the text would be
    // taken.
    auto quantities = [this] {
        std::string q;
        for (const auto& a : column("ATTR")) q += a.substr(a.find('[') + 1, 1);
        return q;
    };
    // Rows 2 and 3 pass the insert above them together, so 1234 becomes 2314. The rows are given
    // in the order 3, 2 to show below that the selection keeps its order.
    driver().selectRows(kTable, {3, 2}).click(kUp);
    play();
    EXPECT_EQ(quantities(), "2314");
    EXPECT_EQ(table().selection(), (std::vector<ui::DataBrowserItemID>{2, 1}));  // kept by page
    EXPECT_FALSE(enabled(kUp));  // the last selected is at the top now... its block is
    // The first press takes 2314 back to 1234. The second carries the block of 2 and 3 past the 4,
    // which gives 1423.
    driver().click(kDown).click(kDown);
    play();
    EXPECT_EQ(quantities(), "1423");
    // Undo after a further change gives back the moved order exactly.
    driver().click(kAddExceptions).type(tpde(3202), "20").click(exc(10));
    play();
    driver().click(kUndo);
    play();
    EXPECT_EQ(quantities(), "1423");
}

TEST_F(SpecialPagesPanel, MovesPassOverExceptionRowsAndStopAtBlockedNeighbours) {
    // Rows: insert before page 1 (quantity 1), after 2 (2), exception 3, after 4 (3),
    // exception 5, after 6 (4), after 8 (5). The digits are the inserts' quantities in
    // table order after one press.
    struct Case {
        const char* name;
        // The order matters: in these cases the last row listed decides whether the button is
        // enabled. {5, 6} ends on an insert and enables it, {6, 5} ends on an exception and does
        // not.
        std::vector<std::uint32_t> rows;
        bool up, enabled;
        const char* after;
    };
    // Moving {4, 6} up from 12345, the 3 passes the exception row and changes places with the 2,
    // then the 4 does the same, giving 13425. For {2, 4} upward the 2 is blocked by the insert
    // before page 1 and in turn blocks the 3, so the enabled button changes nothing.
    const Case cases[] = {
        {"two inserts apart move up as a block", {4, 6}, true, true, "13425"},
        {"two inserts move down as a block", {2, 4}, false, true, "14235"},
        {"an exception row in the selection does not move", {5, 6}, true, true, "12435"},
        {"the last row an exception: no move", {6, 5}, true, false, "12345"},
        {"never past the insert before page 1", {2}, true, false, "12345"},
        {"a neighbour that stayed holds the next one", {2, 4}, true, true, "12345"},
        {"at the bottom the block stays", {7, 6}, false, true, "12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(array({page({{"StartPage", 0}, {"Quantity", 1}}), page({{"StartPage", 2}, {"Quantity", 2}}),
                    page({{"StartPage", 4}, {"Quantity", 3}}), page({{"StartPage", 6}, {"Quantity", 4}}),
                    page({{"StartPage", 8}, {"Quantity", 5}})}),
             array({page({{"StartPage", 3}, {"EndPage", 3}}), page({{"StartPage", 5}, {"EndPage", 5}})}));
        driver().selectRows(kTable, c.rows);
        play();
        const ui::ControlID button = c.up ? kUp : kDown;
        EXPECT_EQ(enabled(button), c.enabled);
        // Where the button is disabled nothing is pressed, and the text below is checked against
        // the order as loaded.
        if (c.enabled) {
            driver().click(button);
            play();
        }
        std::string quantities;
        // Exception rows have no bracket in their text and are skipped.
        for (const auto& a : column("ATTR"))
            if (auto at = a.find('['); at != std::string::npos) quantities += a.substr(at + 1, 1);
        EXPECT_EQ(quantities, c.after);
    }
}

TEST_F(SpecialPagesPanel, ARereadKeepsUndoOnlyForTheSamePages) {
    load(array({page({{"StartPage", 2}})}), nullptr);
    driver().click(kAddInserts).type(tpde(3105), "6").click(ins(10));
    play();
    ASSERT_EQ(host->writeTicket(), noErr);
    ASSERT_EQ(host->readTicket(), noErr);  // the same pages: the level stays
    EXPECT_TRUE(enabled(kUndo));
    // Now the ticket differs from the pages the panel holds. Going back would restore a state from
    // before someone else's change, so the level has to go.
    print::PMTicketReleaseItem(ticket(), kInserts);  // another panel removed them
    ASSERT_EQ(host->readTicket(), noErr);
    EXPECT_FALSE(enabled(kUndo));
    EXPECT_EQ(table().itemCount(), 0);
}

TEST_F(SpecialPagesPanel, ClosingAndOpeningAgainBuildsThePaneOnce) {
    load(array({page({{"StartPage", 2}})}), nullptr);
    for (int i = 0; i < 2; ++i) {
        // Two rounds, because a pane built anew at each opening would leave further tables behind
        // in the window.
        ASSERT_EQ(host->extension().close(), noErr);
        ASSERT_EQ(host->extension().open(), noErr);
        showPanel();
    }
    int tables = 0;
    // A std::function, because the lambda calls itself and needs a name with a known type to do
    // so.
    std::function<void(const ui::Control&)> walk = [&](const ui::Control& c) {
        if (c.id() == kTable) ++tables;
        for (const auto& child : c.children()) walk(*child);
    };
    // Walks the whole window from its root. table() would return one table even if several
    // existed.
    walk(host->window().root());
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(table().itemCount(), 1);
}

TEST_F(SpecialPagesPanel, TerminateBeforeLateEventsLeavesNoCallbackOnTheContext) {
    load(array({page({{"StartPage", 2}}), page({{"StartPage", 3}})}), nullptr);
    // Fetched before the panel ends and used after it. The control stays in the window, and an
    // empty cell text shows that it no longer asks the panel for its data.
    ui::DataBrowser* list = &table();
    ASSERT_EQ(host->extension().terminate(noErr), noErr);
    EXPECT_EQ(list->cellText(1, FourCC("PAGE")), "");
    // Both buttons would normally open something, an alert or a dialog. After terminate the clicks
    // must have no effect at all.
    driver().click(kDeleteAll).click(kAddInserts);
    play();
    EXPECT_EQ(ui::Application::shared().modalWindow(), nullptr);
    EXPECT_TRUE(driver().alerts().empty());
}

// What the front dialog showed at a point of the script ('Tchk').
struct Peek {
    std::vector<std::string> seen;
    ui::EventHandlerRef handler;
    // The handler holds a pointer to this object, so a Peek has to stay where it was made until
    // play() has run the script.
    explicit Peek(std::function<std::string(ui::Window&)> look) {
        auto& app = ui::Application::shared();
        handler = app.installHandler({ui::kEventCommandProcess}, [this, look, &app](ui::Event& e) -> OSStatus {
            ui::Window* w = app.modalWindow();
            // Other commands are passed on as not handled, or the dialogs would not get them. A
            // check with no modal window open adds no entry, so the length of seen also tells how
            // many checks met a dialog.
            if (e.command.id != FourCC("Tchk") || !w) return eventNotHandledErr;
            seen.push_back(look(*w));
            return noErr;
        });
    }
};
std::string state(ui::Window& w, ui::ControlID id) {
    ui::Control* c = w.findControl(id);
    return !c ? "none" : c->isEffectivelyEnabled() ? "on" : "off";
}

TEST_F(SpecialPagesPanel, InsertsDialogPlacesOnePerPageAndKeepsOKToItsRule) {
    // Each entry gives the accepting button first and the page field second, so "off on" means
    // that OK is refused while text can be entered.
    Peek ok([](ui::Window& w) { return state(w, ins(10)) + " " + state(w, tpde(3105)); });
    const FourCC check{"Tchk"};
    driver().click(kAddInserts).command(check);
    driver().type(tpde(3105), "2").command(check).clear(tpde(3105)).command(check);
    // Value 2 is the position before page 1. It needs no page number, so the field goes off and OK
    // comes on; 'rvrt' returns to the state at opening.
    driver().chooseByValue(tpde(3101), 2).command(check).command(FourCC("rvrt")).command(check);
    // Page text is spread over single inserts here: 5-6 gives one for page 5 and one for page 6,
    // each with the quantity 3.
    driver().type(tpde(3105), "2, 5-6").clear(tpde(3103)).type(tpde(3103), "3").click(ins(10));
    play();
    EXPECT_EQ(ok.seen, (std::vector<std::string>{"off on", "on on", "off on", "on off", "off on"}));
    EXPECT_EQ(column("PAGE"), (std::vector<std::string>{"2", "5", "6"}));
    EXPECT_EQ(column("ATTR"), (std::vector<std::string>(3, "Sheets [3]")));

    // A quantity of 0 beeps and keeps the dialog; a text with a page above 99999 alerts.
    driver().click(kAddInserts).type(tpde(3105), "9").clear(tpde(3103)).type(tpde(3103), "0").click(ins(10));
    // Goes on in the same dialog, which the quantity of 0 must have left open. The quantity is set
    // back to 1 so that only the page number can be refused.
    driver().clear(tpde(3105)).type(tpde(3105), "100000").clear(tpde(3103)).type(tpde(3103), "1").click(ins(10));
    driver().answerAlert("OK").command(kCancel);
    play();
    EXPECT_EQ(driver().beeps(), 1);
    ASSERT_EQ(driver().alerts().size(), 1u);
    EXPECT_EQ(driver().alerts()[0].title, "Page Number Too Large");
    // Still the three inserts from before, so neither refusal added a page.
    EXPECT_EQ(table().itemCount(), 3);

    // Editing the insert after 5 with "3, 4" replaces it by two.
    driver().selectRows(kTable, {2}).click(kEdit).clear(tpde(3105)).type(tpde(3105), "3, 4").click(ins(10));
    play();
    EXPECT_EQ(column("PAGE"), (std::vector<std::string>{"2", "3", "4", "6"}));
}

TEST_F(SpecialPagesPanel, EditingAnInsertBeforePageOneOpensOnThatPosition) {
    load(array({page({{"StartPage", 0}, {"Quantity", 4}})}), nullptr);
    Peek opened([](ui::Window& w) {
        // Reads the position menu, the state of the page field, the quantity and the title. Start
        // page 0 has to come back as menu value 2, with the page field off.
        return std::to_string(w.findControl(tpde(3101))->value()) + " " + state(w, tpde(3105)) + " " +
               w.findControl(tpde(3103))->text() + " " + w.title();
    });
    driver().selectRows(kTable, {1}).click(kEdit).command(FourCC("Tchk")).command(kCancel);
    play();
    EXPECT_EQ(opened.seen, (std::vector<std::string>{"2 off 4 Edit Insert"}));
}

TEST_F(SpecialPagesPanel, ExceptionsDialogRangesTabStockAndDefaults) {
    load(nullptr, array({page({{"StartPage", 5}, {"EndPage", 9}}), page({{"StartPage", 12}, {"EndPage", 12}})}));
    const std::string before = written();
    // A range from page 0 is refused with its alert and changes nothing.
    driver().click(kAddExceptions).type(tpde(3202), "0-3").click(exc(10)).answerAlert("OK").command(kCancel);
    play();
    ASSERT_EQ(driver().alerts().size(), 1u);
    EXPECT_EQ(driver().alerts()[0].title, "Page Number Too Small");
    EXPECT_EQ(written(), before);

    // Editing 5-9 opens on its text; 5-7 shortens it and leaves 12 alone.
    Peek text([](ui::Window& w) {
        ui::Control* pages = w.findControl(tpde(3202));
        return (pages ? pages->text() : std::string("-")) + " " + w.name();
    });
    driver().selectRows(kTable, {1}).click(kEdit).command(FourCC("Tchk"));
    driver().clear(tpde(3202)).type(tpde(3202), "5-7").click(exc(10));
    play();
    EXPECT_EQ(text.seen, (std::vector<std::string>{"5-9 Office Exceptions"}));
    EXPECT_EQ(column("PAGE"), (std::vector<std::string>{"5-7", "12"}));

    // Tab stock asks for the shift (the tab stock setup window comes up); Standard does not.
    driver().selectRows(kTable, {2}).click(kEdit).chooseByCommandAndValue(tpde(3203), FourCC("Styp"), 24);
    // The first check runs while the tab stock window is in front. The one after the change to
    // Standard finds the exceptions dialog, which shows that no second setup window came up.
    driver().command(FourCC("Tchk")).chooseByValue(tpde(4101), 3).command(kOK);
    driver().chooseByCommandAndValue(tpde(3203), FourCC("Styp"), 1).command(FourCC("Tchk")).click(exc(10));
    play();
    // One entry from the edit of 5-9 and two from this one. The size is asserted first because the
    // lines below index into the list.
    ASSERT_EQ(text.seen.size(), 3u);
    EXPECT_EQ(text.seen[1].substr(text.seen[1].find(' ') + 1), "TabStockSetup");
    EXPECT_EQ(text.seen[2], "12 Office Exceptions");
    // Changed to Standard, the page carries no shift; the untouched page keeps none either.
    ASSERT_EQ(host->writeTicket(), noErr);
    ArrayRef list;
    ASSERT_EQ(print::PMTicketGetCFArray(ticket(), kExceptions, list), noErr);
    // Entry 1 is page 12. The shift chosen in the setup window must not outlive the change of
    // paper.
    EXPECT_FALSE(list->at(1).dictionary()->contains("com.tarvo.print.ImageShiftOptionsPage"));

    // Tab stock with a shift, then Defaults: no shift is left on the page.
    driver().selectRows(kTable, {2}).click(kEdit).chooseByCommandAndValue(tpde(3203), FourCC("Styp"), 24);
    driver().chooseByValue(tpde(4101), 3).command(kOK).click(exc(10));
    play();
    ASSERT_EQ(host->writeTicket(), noErr);
    ASSERT_EQ(print::PMTicketGetCFArray(ticket(), kExceptions, list), noErr);
    // Proves that the shift really was stored; only then does its absence after Defaults mean
    // something.
    ASSERT_TRUE(list->at(1).dictionary()->contains("com.tarvo.print.ImageShiftOptionsPage"));
    EXPECT_FALSE(list->at(0).dictionary()->contains("com.tarvo.print.ImageShiftOptionsPage"));
    // 'rvrt' resets the page text along with the paper, so the 12 is typed again before the dialog
    // is accepted.
    driver().selectRows(kTable, {2}).click(kEdit).command(FourCC("rvrt")).type(tpde(3202), "12").click(exc(10));
    play();
    ASSERT_EQ(host->writeTicket(), noErr);
    ASSERT_EQ(print::PMTicketGetCFArray(ticket(), kExceptions, list), noErr);
    EXPECT_FALSE(list->at(1).dictionary()->contains("com.tarvo.print.ImageShiftOptionsPage"));
}

// The job's paper in each dialog is the ticket's: none while the ticket holds none (an empty
// summary and no picture, not a made-up white sheet), else what Paper/Output wrote.
TEST_F(SpecialPagesPanel, DialogsShowTheTicketsJobPaperAndNothingWithoutOne) {
    struct DialogCase {
        ui::ControlID button;
        std::int32_t summary, icon;
    };
    // Makes the look function for one dialog. The inner lambda copies both numbers, since it is
    // called long after job() has returned. Its result is the summary in brackets followed by the
    // names of the drawn images.
    auto job = [](std::int32_t summary, std::int32_t icon) {
        return [summary, icon](ui::Window& w) {
            ui::Control* text = w.findControl(tpde(summary));
            ui::Control* picture = w.findControl(tpde(icon));
            if (!text || !picture) return std::string("missing");
            std::string images;
            for (const auto& image : picture->drawnImages()) images += " " + image;
            return "[" + text->text() + "]" + images;
        };
    };
    for (const DialogCase& c : {DialogCase{kAddCovers, 3031, 3032}, DialogCase{kAddInserts, 3109, 3110},
                                DialogCase{kAddExceptions, 3206, 3207}}) {
        SCOPED_TRACE(c.summary);
        ticket().releaseItem("com.tarvo.print.JobLevelStock");
        ASSERT_EQ(host->readTicket(), noErr);
        Peek none(job(c.summary, c.icon));
        driver().click(c.button).command(FourCC("Tchk")).command(kCancel);
        play();
        // Empty brackets with nothing after them: no summary text and no image drawn.
        EXPECT_EQ(none.seen, (std::vector<std::string>{"[]"}));

        auto blue = Dictionary::create();
        // The size is stored but does not show up in the summary, which lists color 2 as Blue and
        // type 1 as Plain. The picture's name follows from the same two values.
        for (auto [key, value] : {std::pair{"Size", 1}, std::pair{"Color", 2}, std::pair{"Type", 1}})
            blue->set(key, Value(Integer{value, 8}));
        print::PMTicketSetCFDictionary(ticket(), "com.tarvo.print", "com.tarvo.print.JobLevelStock", blue);
        ASSERT_EQ(host->readTicket(), noErr);
        Peek written(job(c.summary, c.icon));
        driver().click(c.button).command(FourCC("Tchk")).command(kCancel);
        play();
        EXPECT_EQ(written.seen, (std::vector<std::string>{"[- Blue\n- Plain] Paper_Plain-Blue.gif"}));
    }
}

}  // namespace
}  // namespace ard::test
