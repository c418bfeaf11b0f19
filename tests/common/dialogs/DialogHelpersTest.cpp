/*
 * Checks how controls are resized and moved to fit translated text, how sections are moved from
 * one window to another, how help pages are opened and where the media limits come from. The
 * layout tests build controls in the fixture's window, call a helper and compare the resulting
 * frames. The help tests make a bundle on disk and read back what the driver recorded as opened.
 * The media limits depend on the current PPD, so that test reads them once before and once inside
 * a session scope.
 */
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/common/ppd/PPDTestSupport.h"
#include "tests/platform/ui/ModelFixture.h"
#include "TestBundle.h"
#include "common/dialogs/DialogHelpers.h"
#include "platform/ui/InterfaceFile.h"

namespace ard::test {
namespace {

using ui::Rect;

class LayoutTest : public ui::test::ModelTest {};

// A label at 100,50 (40 x 16) whose text got longer than it.
TEST_F(LayoutTest, BestRectKeepsTheEdgesTheFlagsName) {
    struct Case {
        std::uint32_t flags;
        // The expected frame is computed from the measured best size, because text widths depend
        // on the font and cannot be written down as constants.
        std::function<Rect(Rect old, ui::Size best)> expected;
    };
    const Case cases[] = {
        {kBestRectKeepRight | kBestRectKeepTop,
         [](Rect o, ui::Size b) { return Rect{o.right - b.width, o.top, o.right, o.top + b.height}; }},
        {kBestRectKeepLeft | kBestRectKeepBottom,
         [](Rect o, ui::Size b) { return Rect{o.left, o.bottom - b.height, o.left + b.width, o.bottom}; }},
        {kBestRectKeepTop | kBestRectKeepBottom,  // neither horizontal edge: centred; height kept
         [](Rect o, ui::Size b) {
             // Half of the extra width goes to either side. A best width of 100 in the 40 wide
             // label at 100 gives 100 + (40 - 100) / 2 = 70, so the frame runs from 70 to 170.
             int left = o.left + (o.width() - b.width) / 2;
             return Rect{left, o.top, left + b.width, o.bottom};
         }},
        {kBestRectKeepLeft | kBestRectKeepRight,  // width kept; the text wraps into more height
         [](Rect o, ui::Size b) {
             // The height is one line plus the share of lines the text needs at the old width. For
             // a best size of 100 x 16 in 40 x 16 that is 16 + 16 * 100 / 40 = 56. With neither
             // vertical edge kept the label is centred on its old place, so its top becomes 50 +
             // (16 - 56) / 2 = 30.
             int h = b.height + b.height * b.width / o.width();
             int top = o.top + (o.height() - h) / 2;
             return Rect{o.left, top, o.right, top + h};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        ui::Control* label = add(ui::ControlKind::StaticText, 1, nullptr, Rect::fromSize(100, 50, 40, 16));
        label->setText("A label whose translation is much longer");
        ui::Size best = label->bestSize();
        // Without real growth the flags could not be told apart by the frames they give.
        ASSERT_GT(best.width, 40);
        // Copied before the call, which overwrites the frame.
        Rect old = label->frame();
        EXPECT_EQ(SetControlBestRect(label, c.flags), noErr);
        EXPECT_EQ(label->frame(), c.expected(old, best));
        // The next case adds its label under the same number.
        ui::disposeControl(label);
    }
}

// Flag 2 on a label that grew: its left edge moves left, its right edge stays.
TEST_F(LayoutTest, BestRectWithKeepRightGrowsToTheLeft) {
    ui::Control* label = add(ui::ControlKind::StaticText, 1, nullptr, Rect::fromSize(200, 10, 30, 16));
    label->setText("Copies & Pages");
    SetControlBestRect(label, kBestRectKeepRight);
    EXPECT_LT(label->frame().left, 200);
    // 200 + 30, the right edge before the call.
    EXPECT_EQ(label->frame().right, 230);
    EXPECT_EQ(label->frame().width(), label->bestSize().width);
}

// A row of labels sharing an accumulator: each moves right by the growth of those before.
TEST_F(LayoutTest, AccumulatorsMoveARowByTheGrowthBeforeEachControl) {
    const char* texts[] = {"First label", "Second, longer label", "Third"};
    ui::Control* labels[3];
    int widths[3];
    for (int i = 0; i < 3; ++i) {
        labels[i] = add(ui::ControlKind::StaticText, 10 + i, nullptr, Rect::fromSize(60 * i, 0, 20, 16));
        labels[i]->setText(texts[i]);
        widths[i] = labels[i]->bestSize().width;
    }
    // Both sums start at zero for a row and are handed from one call to the next, so the calls
    // must follow the order of the controls on screen.
    int dh = 0, dv = 0;
    for (auto* l : labels) SetControlBestRect(l, kBestRectKeepLeft | kBestRectKeepTop | kBestRectKeepBottom, &dh, &dv);
    EXPECT_EQ(labels[0]->frame().left, 0);
    // With best widths of 50 and 90, for example, the second label moves by 30 to 90, and the
    // third by 30 + 70 to 220.
    EXPECT_EQ(labels[1]->frame().left, 60 + widths[0] - 20);
    EXPECT_EQ(labels[2]->frame().left, 120 + widths[0] + widths[1] - 40);
    // After the last call the sum holds the growth of the whole row, its own included: the new
    // widths less three times 20.
    EXPECT_EQ(dh, widths[0] + widths[1] + widths[2] - 60);
    EXPECT_EQ(dv, 0);  // heights kept
    // A null control is accepted without an error.
    EXPECT_EQ(SetControlBestRect(nullptr, 3, &dh), noErr);
}

// Frames are written as left, top, width and height. The second pane lies at 20 in the source,
// overlapping the first, so its final place can only come from the running position.
constexpr const char* kSections = R"(<interface>
  <window name="Sections" frame="0 0 400 300">
    <control kind="userPane" id="TPDE:100" frame="10 0 300 40">
      <control kind="staticText" id="TPDE:101" frame="0 0 100 16"/>
    </control>
    <control kind="userPane" id="TPDE:200" frame="0 20 300 60"/>
  </window>
</interface>)";

TEST_F(LayoutTest, SectionsAreAppendedOneBelowTheOther) {
    ui::InterfaceFileRef file;
    ASSERT_EQ(ui::InterfaceFile::parse(kSections, "Sections.xml", file), noErr);
    ui::Window* source = nullptr;
    ASSERT_EQ(file->createWindow("Sections", source), noErr);
    ui::Control* pane = add(ui::ControlKind::UserPane, 1, nullptr, Rect::fromSize(0, 0, 400, 300));

    // The position is both input and output: 5 for the first section, 5 + 40 = 45 for the second,
    // and 45 + 60 = 105 afterwards. The left edge is kept from the source, 10 and 0.
    int y = 5;
    EXPECT_EQ(AppendViewFromWindowAndUnpack(pane, source, id(100), &y), noErr);
    EXPECT_EQ(AppendViewFromWindowAndUnpack(pane, source, id(200), &y), noErr);
    EXPECT_EQ(y, 105);
    EXPECT_EQ(window->findControl(id(100))->frame(), Rect::fromSize(10, 5, 300, 40));
    EXPECT_EQ(window->findControl(id(200))->frame(), Rect::fromSize(0, 45, 300, 60));
    // The children travel with their pane, and the source window no longer has them.
    EXPECT_EQ(window->findControl(id(101))->parent(), window->findControl(id(100)));
    EXPECT_EQ(source->findControl(id(101)), nullptr);

    // Neither an unknown section nor a missing position pointer may move the running position,
    // which is still 105 below.
    EXPECT_EQ(AppendViewFromWindowAndUnpack(pane, source, id(300), &y), errUnknownControl);
    EXPECT_EQ(AppendViewFromWindowAndUnpack(pane, source, id(100), nullptr), paramErr);
    EXPECT_EQ(y, 105);

    // The offset is added to the origin and the size stays as it was.
    TranslateView(pane, 7, -3);
    EXPECT_EQ(pane->frame(), Rect::fromSize(7, -3, 400, 300));
    TranslateView(nullptr, 1, 1);
}

// The text view takes over the pane's number, parent, frame and help tag, so code that finds it by
// number or relies on its place keeps working.
TEST_F(LayoutTest, TextViewReplacesAnEmptyPaneInPlace) {
    ui::Control* group = add(ui::ControlKind::GroupBox, 1, nullptr, Rect::fromSize(0, 0, 300, 200));
    ui::Control* view = add(ui::ControlKind::UserPane, 2, group, Rect::fromSize(5, 6, 200, 100));
    view->setHelpTag("Summary");
    ASSERT_EQ(SetupTextViewControl(view, 10), noErr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->kind(), ui::ControlKind::ScrollingTextView);
    EXPECT_EQ(window->findControl(id(2)), view);
    EXPECT_EQ(view->parent(), group);
    EXPECT_EQ(view->frame(), Rect::fromSize(5, 6, 200, 100));
    EXPECT_EQ(view->helpTag(), "Summary");
    EXPECT_EQ(view->fontSize(), 10);

    view->setText("old summary");
    // A second call on a text view keeps the same control, but empties its text and sets the new
    // font size.
    ui::Control* same = view;
    ASSERT_EQ(SetupTextViewControl(view, 12), noErr);
    EXPECT_EQ(view, same);
    EXPECT_EQ(view->text(), "");
    EXPECT_EQ(view->fontSize(), 12);

    ui::Control* button = add(ui::ControlKind::PushButton, 3);
    ui::Control* none = nullptr;
    // A control of another kind is refused, and so is a null one.
    EXPECT_EQ(SetupTextViewControl(button, 10), paramErr);
    EXPECT_EQ(SetupTextViewControl(none, 10), paramErr);
}

class HelpTest : public ui::test::ModelTest {};

TEST_F(HelpTest, OpensTheBookAtPageAndAnchor) {
    auto bundle = MakeTestBundle({"help", {{"CFBundleHelpBookName", Value(std::string("Test Help"))}}, {}});
    // The book is expected in the language folder of the bundle's resources, and it has to exist
    // there for its full path to be passed on.
    std::string book = bundle->resourcesPath() + "/en.lproj/Test Help";
    std::filesystem::create_directories(book);
    struct Case {
        const char* page;
        const char* anchor;
        const char* openedPage;
        const char* openedAnchor;
    };
    const Case cases[] = {
        {"Paper_Output/Job_Type.htm", nullptr, "Paper_Output/Job_Type.htm", ""},
        {nullptr, nullptr, "", ""},                      // the start page
        {nullptr, "covers", "", "covers"},               // the anchor looked up in the book
        {"Covers.htm", "source", "Covers.htm", "source"},
    };
    for (const auto& c : cases) {
        // The records add up over calls, so they are cleared to see exactly one page per case.
        driver.clearRecords();
        EXPECT_EQ(DisplayHelp(bundle.get(), c.page, c.anchor), noErr);
        ASSERT_EQ(driver.helpPages().size(), 1u);
        // Compared as paths, so a doubled separator makes no difference.
        EXPECT_EQ(std::filesystem::path(driver.helpPages()[0].book), std::filesystem::path(book));
        EXPECT_EQ(driver.helpPages()[0].page, c.openedPage);
        EXPECT_EQ(driver.helpPages()[0].anchor, c.openedAnchor);
    }
}

TEST_F(HelpTest, BookNameMustBeAString) {
    auto unnamed = MakeTestBundle({"nohelp", {}, {}});
    // A name that is a number is refused just as a missing one is, and no page is opened.
    auto numbered = MakeTestBundle({"numberhelp", {{"CFBundleHelpBookName", Value::int32(3)}}, {}});
    auto folderless = MakeTestBundle({"folderless", {{"CFBundleHelpBookName", Value(std::string("Gone Help"))}}, {}});
    EXPECT_EQ(DisplayHelp(unnamed.get(), nullptr, nullptr), paramErr);
    EXPECT_EQ(DisplayHelp(numbered.get(), nullptr, nullptr), paramErr);
    EXPECT_EQ(DisplayHelp(nullptr, nullptr, nullptr), paramErr);
    EXPECT_TRUE(driver.helpPages().empty());
    // If the book's folder is not in the bundle, the bare name is passed on and the call still
    // succeeds.
    EXPECT_EQ(DisplayHelp(folderless.get(), "a.htm", nullptr), noErr);
    ASSERT_EQ(driver.helpPages().size(), 1u);
    EXPECT_EQ(driver.helpPages()[0].book, "Gone Help");
}

TEST(HostVersion, ThisPlatformIsModern) {
    EXPECT_TRUE(RunningOn104OrLater());
    EXPECT_TRUE(RunningOn105OrLater());
}

TEST(MediaLimits, ComeFromTheCurrentPPDElseTheDefaults) {
    float minW = 0, minL = 0, maxW = 0, maxL = 0;
    GetMediaLimits(minW, minL, maxW, maxL);
    EXPECT_EQ((std::array<float, 4>{minW, minL, maxW, maxL}), (std::array<float, 4>{432, 432, 864, 864}));

    // Makes this PPD the current one until the end of the test. The call above had to come first
    // to see the defaults.
    SessionScope scope(SamplePPD("Ardenta7110A.ppd"));
    GetMediaLimits(minW, minL, maxW, maxL);
    // *ParamCustomPageSize Width: 216 to 936, Height: 360 to 1368 points.
    EXPECT_EQ((std::array<float, 4>{minW, minL, maxW, maxL}), (std::array<float, 4>{216, 360, 936, 1368}));
}

}  // namespace
}  // namespace ard::test
