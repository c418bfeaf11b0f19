// The paper menu, its commands, the stock summary and the paper icon, on the sample PPD and
// the Trellan bundle's texts.
#include <gtest/gtest.h>

#include "platform/ui/Control.h"
#include "platform/ui/Event.h"
#include "platform/ui/ScriptedDriver.h"
#include "stock/StockMenus.h"
#include "tests/common/ppd/PPDTestSupport.h"

namespace ard::test {
namespace {

class StockMenus : public ::testing::Test {
protected:
    // Menu items count from 1, so the loop includes count() itself. Separators become "-" so that
    // their positions can be compared too.
    std::vector<std::string> titles(const ui::Menu& menu) {
        std::vector<std::string> out;
        for (int i = 1; i <= menu.count(); ++i) out.push_back(menu.item(i)->separator ? "-" : menu.item(i)->title);
        return out;
    }
    std::vector<std::int32_t> values(const ui::Menu& menu) {
        std::vector<std::int32_t> out;
        for (int i = 1; i <= menu.count(); ++i) out.push_back(menu.item(i)->value);
        return out;
    }
    std::string summary(JobContext context, const Stock& stock) {
        return GenerateStockSummary(bundle.get(), context, &stock, " | ").value_or("<none>");
    }

    // Members are built in the order they are declared, so the printer session on the sample PPD
    // is in place before the bundle is opened, and it outlasts the bundle on the way out.
    SessionScope scope{SamplePPD("Ardenta7110A.ppd")};
    std::shared_ptr<Bundle> bundle = OpenMainBundle();
};

// The type is set last. A test that needs a colour the type would not leave in place has to set
// the colour again afterwards.
Stock stockOf(std::int32_t size, std::int32_t color, std::int32_t type) {
    Stock s;
    s.setSize(size);
    s.setColor(color);
    s.setType(type);
    return s;
}

TEST_F(StockMenus, SummaryLines) {
    Stock named = stockOf(1, 1, 1);
    named.setCustomName("Letterhead A");
    Stock nameOnly = named;
    nameOnly.setCustomNameOnly(true);
    Stock onlyFlag = stockOf(1, 1, 1);
    onlyFlag.setCustomNameOnly(true);
    Stock inserter = stockOf(1, 2, 1);
    inserter.setSource(kStockSourceInserter);
    Stock tray = stockOf(1, 2, 1);
    tray.setSource(1);
    Stock custom = stockOf(1, kStockColorCustom, 1);
    custom.setCustomColor("Mint");
    Stock tabs = stockOf(1, 1, kStockTypeTabStock);
    // A modulus of 0 leaves the count out of the tab line, as does one that was not set. With 5
    // the line ends in "(5)".
    tabs.setModulus(0);
    Stock tabs5 = tabs;
    tabs5.setModulus(5);
    Stock ordered = stockOf(1, 1, kStockTypeOrdered);
    ordered.setCustomType("Set of three");  // modulus not set
    Stock precut = stockOf(1, 1, kStockTypePreCutTab);
    precut.setModulus(3);
    Stock customType = stockOf(1, 1, kStockTypeCustom);
    customType.setCustomType("Thin card");
    // The source is looked at first: the inserter gives a single line and a tray gives none,
    // although both stocks have a colour and a type. Otherwise the custom name comes first, then
    // the size for covers, the colour and the type. The name-only flag drops the stock lines even
    // when there is no name, which leaves an empty summary.
    struct Case {
        const char* name;
        JobContext context;
        Stock stock;
        const char* expected;
    } cases[] = {
        {"job: colour then type, no size", kJobLevel, stockOf(1, 1, 1), "- White | - Plain"},
        {"cover: size first", kCoverContext, stockOf(4, 2, 1), "- A4 | - Blue | - Plain"},
        {"cover with nothing set", kCoverContext, stockOf(kValueNotSet, kValueNotSet, kValueNotSet), ""},
        {"name and stock", kJobLevel, named, "Paper Name: Letterhead A | - White | - Plain"},
        {"name only", kJobLevel, nameOnly, "Paper Name: Letterhead A"},
        {"name-only flag without a name", kJobLevel, onlyFlag, ""},
        {"inserter, whatever the stock says", kCoverContext, inserter, "- Post-Process Inserter"},
        {"a tray", kCoverContext, tray, ""},
        {"custom colour, no dash", kJobLevel, custom, "Color: Mint | - Plain"},
        {"tab stock without count", kJobLevel, tabs, "- White | - Tab Stock"},
        {"tab stock with count", kJobLevel, tabs5, "- White | - Tab Stock (5)"},
        {"ordered stock, count not set", kJobLevel, ordered, "- White | - Set of three"},
        {"pre-cut tabs", kJobLevel, precut, "- White | - Pre-Cut Tab Stock (3)"},
        {"custom type", kJobLevel, customType, "- White | - Thin card"},
        // Archive (45) has no choice in this PPD, a colour of -1 none: their lines are left out.
        {"type without a text", kJobLevel, stockOf(1, 1, 45), "- White"},
        {"colour without a text", kJobLevel, stockOf(1, -1, 1), "- Plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(summary(c.context, c.stock), c.expected) << c.name;
    // A null stock gives no summary at all, unlike a stock with nothing set, which gives an empty
    // one.
    EXPECT_FALSE(GenerateStockSummary(bundle.get(), kJobLevel, nullptr, "\n"));
}

TEST_F(StockMenus, ShownSummaryFallsBackToTheContextsDefault) {
    auto view = ui::makeControl(ui::ControlKind::ScrollingTextView);
    Stock empty = stockOf(kValueNotSet, kValueNotSet, kValueNotSet);
    // An empty summary is replaced by a text for the context: a cover follows the job, and the job
    // follows the printer.
    ASSERT_EQ(ShowStockSummary(bundle.get(), view.get(), &empty, kCoverContext), noErr);
    EXPECT_EQ(view->text(), "Use Job Setting");
    Stock tray = stockOf(1, 1, 1);
    // The colour and type are set, but a tray source empties the summary, so the fallback text
    // shows here as well.
    tray.setSource(2);
    ASSERT_EQ(ShowStockSummary(bundle.get(), view.get(), &tray, kJobLevel), noErr);
    EXPECT_EQ(view->text(), "Printer Default");
    Stock plain = stockOf(1, 1, 1);
    ASSERT_EQ(ShowStockSummary(bundle.get(), view.get(), &plain, kJobLevel), noErr);
    EXPECT_EQ(view->text(), "- White\n- Plain");
    // A null stock is not an error: the view is cleared and gets no fallback text. A missing
    // bundle or view is a parameter error.
    ASSERT_EQ(ShowStockSummary(bundle.get(), view.get(), nullptr, kJobLevel), noErr);
    EXPECT_EQ(view->text(), "");
    EXPECT_EQ(ShowStockSummary(nullptr, view.get(), &plain, kJobLevel), paramErr);
    EXPECT_EQ(ShowStockSummary(bundle.get(), nullptr, &plain, kJobLevel), paramErr);
}

TEST_F(StockMenus, IconImages) {
    Stock punchedEnvelope = stockOf(1, 11, 8);
    punchedEnvelope.setPunched(kStockPrePunched);
    Stock yellowTransparency = stockOf(1, 3, 2);  // as a ticket may hold it: read, not set
    // The colour is set again after the type so that the stock really holds yellow with type 2.
    // The icon then uses the yellow sheet with a gloss overlay, whereas the same type in colour 6
    // is a clear sheet without overlay.
    yellowTransparency.setColor(3);
    // The first image is the sheet and the rest are overlays in order. Type 25 in colour 2 gives a
    // blue sheet with two overlays. Some types choose their own sheet, such as the envelope for
    // type 8 or the tab for type 5, and an unset colour falls back to white, as type 33 shows.
    struct Case {
        Stock stock;
        std::vector<std::string> images;
    } cases[] = {
        {stockOf(1, 2, 25), {"Paper_Plain-Blue.gif", "Paper_Overlay-Labels.gif", "Paper_Overlay-LablesHeavyweight.gif"}},
        {punchedEnvelope, {"Paper_Envelope-Ivory.gif", "Paper_Overlay-HolePunchedEnvelope.gif"}},
        {stockOf(1, 6, 2), {"Paper_Plain-Clear.gif"}},
        {yellowTransparency, {"Paper_Plain-Yellow.gif", "Paper_Overlay-LightweightGloss.gif"}},
        {stockOf(1, 1, 11), {"Paper_Plain-White.gif", "Paper_Overlay-HolePunched.gif"}},
        {stockOf(1, 10, 10), {"Paper_Plain-White.gif", "Paper_Overlay-Recycled.gif"}},
        {stockOf(1, kValueNotSet, 33), {"Paper_Pre-CutTab-White.gif"}},
        {stockOf(1, 13, 5), {"Paper_FullCutTab-Orange.gif"}},
        {stockOf(1, 12, 32), {"Paper_Reloaded-Gray.gif", "Paper_Overlay-HeavyweightGlossReloaded.gif"}},
        {stockOf(1, 1, 45), {"Paper_Plain-White.gif", "Paper_Overlay-Archival.gif", "Paper_Overlay-Heavyweight.gif"}},
        {stockOf(1, 14, 17), {"Paper_Plain-White.gif", "Paper_Overlay-Custom3.gif"}},
    };
    for (const auto& c : cases) EXPECT_EQ(StockIconImages(c.stock), c.images) << c.images.front();
}

TEST_F(StockMenus, PaperMenuPerContext) {
    auto menu = ui::Menu::create();
    // The last argument is the command handler's data. It may be null when, as here, just the
    // menu's contents matter.
    ASSERT_EQ(PopulateStockMenu(menu.get(), bundle.get(), kJobLevel, nullptr), noErr);
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Paper Color", "Paper Type", "-", "-"}));
    // Two separators stand side by side at the end of the menu. This attribute lets them be drawn
    // as one, although both still count as items.
    EXPECT_TRUE(menu->attributes() & ui::kMenuAttrCondenseSeparators);
    // The same menu is filled a second time. The old items have to go first, or there would be
    // nine titles instead of five.
    ASSERT_EQ(PopulateStockMenu(menu.get(), bundle.get(), kCoverContext, nullptr), noErr);
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Paper Size", "Paper Color", "Paper Type", "-", "-"}));
    EXPECT_EQ(menu->item(1)->command, kStockSizeCommand);
    // No inserter in this family: covers get no inserter item.
    EXPECT_EQ(menu->findByCommand(kStockSourceCommand), 0);
}

TEST_F(StockMenus, SubmenusForJobAndSpecialPages) {
    auto plain = ui::Menu::create(), special = ui::Menu::create();
    PopulateStockTypeMenu(plain.get(), bundle.get(), kJobLevel);
    PopulateStockTypeMenu(special.get(), bundle.get(), kInsertContext);
    // Values 23 and 34 are offered for the job but not for special pages, whose menu opens with an
    // item for the unset value instead.
    auto plainValues = values(*plain), specialValues = values(*special);
    EXPECT_NE(std::find(plainValues.begin(), plainValues.end(), 23), plainValues.end());
    EXPECT_NE(std::find(plainValues.begin(), plainValues.end(), 34), plainValues.end());
    EXPECT_EQ(specialValues.front(), kValueNotSet);
    EXPECT_EQ(special->item(1)->title, "Use Job Setting");
    EXPECT_EQ(std::count(specialValues.begin(), specialValues.end(), 23), 0);
    EXPECT_EQ(std::count(specialValues.begin(), specialValues.end(), 34), 0);
    EXPECT_EQ(special->count(), plain->count() - 1);  // two out, one in

    PopulateStockColorMenu(plain.get(), bundle.get(), kJobLevel);
    PopulateStockColorMenu(special.get(), bundle.get(), kCoverContext);
    EXPECT_EQ(special->item(1)->value, kValueNotSet);
    EXPECT_EQ(special->findByValue(22), 0);
    EXPECT_NE(plain->findByValue(22), 0);
    // Colour 22 is taken out and the item for the unset value is added, so the two menus end up
    // equally long.
    EXPECT_EQ(special->count(), plain->count());

    PopulateStockSizeMenu(plain.get(), bundle.get(), kJobLevel);
    PopulateStockSizeMenu(special.get(), bundle.get(), kExceptionContext);
    EXPECT_EQ(special->item(1)->value, kValueNotSet);
    // No size is taken out for special pages, so the added item makes their menu one longer.
    EXPECT_EQ(special->count(), plain->count() + 1);
    EXPECT_EQ(plain->item(1)->command, kStockSizeCommand);
}

// SystemDefault and Unspecified are both taken out of a special page's type menu, in either
// order in the PPD.
TEST(StockTypeMenu, BothOrdersOfSystemDefaultAndUnspecified) {
    // The first edit drops the SystemDefault entry and the second puts it back behind Unspecified,
    // which gives the opposite order to the sample PPD.
    const std::string reordered = PPDVariant(
        "Ardenta7110A.ppd",
        {{"*MediaType SystemDefault/", ""},
         {"*MediaType Unspecified/", "*MediaType Unspecified/Unspecified: \"<</MediaType (Unspecified)>>setpagedevice\"\n"
                                     "*MediaType SystemDefault/Printer Default: \"<</MediaType (SystemDefault)>>setpagedevice\""}},
        "reordered-types.ppd");
    for (const std::string& path : {SamplePPD("Ardenta7110A.ppd"), reordered}) {
        // The scope is opened anew for each path and before the bundle and menu, because the
        // menu's entries come from the current PPD. It ends with the pass, so the second PPD does
        // not meet the first.
        SessionScope scope(path);
        auto bundle = OpenMainBundle();
        auto menu = ui::Menu::create();
        PopulateStockTypeMenu(menu.get(), bundle.get(), kCoverContext);
        // Items count from 1, so an index of 0 means that the value is not in the menu.
        EXPECT_EQ(menu->findByValue(23), 0) << path;
        EXPECT_EQ(menu->findByValue(34), 0) << path;
        EXPECT_EQ(menu->item(1)->value, kValueNotSet) << path;
    }
}

// Adds a filled cover menu, a stock of size 4, colour 2 and type 1, and a summary view, all tied
// together by the handler's data. Tests send commands to the handler and then look at the stock
// and the view.
class StockMenuCommands : public StockMenus {
protected:
    void SetUp() override {
        // The data holds plain pointers to objects the fixture owns, so it is valid as long as the
        // fixture is. It is completed before the menu is filled, since the menu is given its
        // address.
        data.bundle = bundle.get();
        data.stock = &stock;
        data.jobContext = kCoverContext;
        data.summaryView = view.get();
        PopulateStockMenu(menu.get(), bundle.get(), kCoverContext, &data);
    }
    // Chooses the item of value in the submenu of top-level item sub; the handler's status.
    OSStatus choose(int sub, std::int32_t value) {
        // In the cover menu, sub is 1 for size, 2 for colour and 3 for type.
        ui::Menu* submenu = menu->item(sub)->submenu.get();
        ui::Event e(ui::kEventCommandProcess);
        e.command.menu = submenu;
        // The value must exist in the submenu. A missing one gives index 0, which is no item, and
        // the next line reads the command through that index.
        e.command.menuItem = submenu->findByValue(value);
        e.command.id = submenu->item(e.command.menuItem)->command;
        return StockMenuCommandEventHandler(e, data);
    }

    Stock stock = stockOf(4, 2, 1);
    std::unique_ptr<ui::Control> view = ui::makeControl(ui::ControlKind::ScrollingTextView);
    ui::MenuRef menu = ui::Menu::create();
    _StockMenuCommandEventHandlerData data;
};

TEST_F(StockMenuCommands, ColourTypeAndSizeApplyAndClearTheNameAndSource) {
    // The stock is not reset between rows, so each row builds on the one before. From 4, 2, 1 the
    // colour becomes 3; the type then becomes 2 and takes the colour to 6; the size becomes 1 and
    // finally unset, while colour 6 and type 2 remain.
    struct Case {
        int sub;
        std::int32_t value;
        std::int32_t size, color, type;
    } cases[] = {
        {2, 3, 4, 3, 1},    // Yellow
        {3, 2, 4, 6, 2},    // Transparency makes it Clear
        {1, 1, 1, 6, 2},    // Letter
        {1, kValueNotSet, kValueNotSet, 6, 2},  // Use Job Setting
    };
    for (const auto& c : cases) {
        // The name, its flag and the source are set again in each pass because the previous choice
        // cleared them.
        stock.setCustomName("Named");
        stock.setCustomNameOnly(true);
        stock.setSource(3);
        // The choice has been applied, yet the handler reports the event as not handled, so that
        // it can travel on to other handlers.
        EXPECT_EQ(choose(c.sub, c.value), eventNotHandledErr);
        EXPECT_EQ(stock.size(), c.size);
        EXPECT_EQ(stock.color(), c.color);
        EXPECT_EQ(stock.type(), c.type);
        EXPECT_EQ(stock.customName(), "");
        EXPECT_FALSE(stock.customNameOnly());
        EXPECT_EQ(stock.source(), kValueNotSet);
    }
    // The last row unset the size, so the cover's summary starts with the colour. The handler has
    // refreshed the view itself.
    EXPECT_EQ(view->text(), "- Clear\n- Transparency");
}

TEST_F(StockMenuCommands, CancelledCustomSizeKeepsTheSizeAndIsHandled) {
    stock.setWidth(20000);
    stock.setLength(30000);
    stock.setCustomName("Named");
    ui::Menu* sizes = menu->item(1)->submenu.get();
    ASSERT_NE(sizes->findByValue(kStockSizeCustom), 0) << "the sample PPD offers a custom size";
    stock.setSize(4);
    ui::ScriptedDriver driver;
    driver.attach();
    // The dialog runs inside choose(), so the command that closes it must be queued before the
    // call.
    driver.command(FourCC("not!"));
    // noErr marks the event as handled, so a cancelled choice goes no further. The OK case below
    // returns eventNotHandledErr instead.
    EXPECT_EQ(choose(1, kStockSizeCustom), noErr);
    EXPECT_TRUE(driver.failure().empty()) << driver.failure();
    EXPECT_EQ(stock.size(), 4);
    // Cancelling protects the size but not the name, which is cleared as it is for other choices.
    EXPECT_EQ(stock.customName(), "");

    // OK takes the dialog's dimensions, and the command goes on to the button.
    stock.setWidth(20000);
    stock.setLength(30000);
    // Starting from size 1 makes the change to the custom size visible.
    stock.setSize(1);
    driver.command(FourCC("ok  "));
    EXPECT_EQ(choose(1, kStockSizeCustom), eventNotHandledErr);
    EXPECT_TRUE(driver.failure().empty()) << driver.failure();
    EXPECT_EQ(stock.size(), kStockSizeCustom);
    EXPECT_GT(stock.width(), 0);
    driver.detach();
}

TEST_F(StockMenuCommands, DefaultSourceAndUnknownCommands) {
    ui::Event e(ui::kEventCommandProcess);
    // The event carries a command but no menu or item, so the handler must manage with the command
    // alone.
    e.command.id = kStockDefaultCommand;
    EXPECT_EQ(StockMenuCommandEventHandler(e, data), eventNotHandledErr);
    EXPECT_EQ(stock.size(), kValueNotSet);  // a cover follows the job
    EXPECT_EQ(stock.color(), kValueNotSet);
    view->setText("stale");
    e.command.id = FourCC("zzzz");
    // The unknown command leaves the stock as the default command left it, with nothing set, so
    // the refreshed view shows the fallback text for a cover.
    EXPECT_EQ(StockMenuCommandEventHandler(e, data), eventNotHandledErr);
    EXPECT_EQ(view->text(), "Use Job Setting");  // shown again after any command
    // Besides commands, the handler also receives requests to enable menu items. It reports those
    // as handled, unlike the commands above.
    ui::Event enable(ui::kEventMenuEnableItems);
    EXPECT_EQ(StockMenuCommandEventHandler(enable, data), noErr);
}

}  // namespace
}  // namespace ard::test
