// The finishing pictures as drawn into the panel's image controls, compared pixel by pixel
// with reference pictures drawn from the geometry table (references/make_references.py):
// each state of the finishing controls must show the sheet its finisher makes. At most 1%
// of the pixels may differ by more than 24 levels (the GIF palette rounds colours).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Window.h"
#include "tests/paperoutput/PictureCompare.h"
#include "tests/support/TestHost.h"

namespace ard::test {
namespace {

struct ImageCase {
    const char* name;
    bool menuMode;  // the 7110A's finishing menu, else the 7110's pop-ups
    std::vector<std::pair<const char*, const char*>> choices;  // ticket PPD choices
    std::vector<std::pair<const char*, bool>> booleans;
    std::int32_t control;
    const char* reference;
};

class FinishingImages : public testing::TestWithParam<ImageCase> {};

TEST_P(FinishingImages, MatchTheirReference) {
    const ImageCase& c = GetParam();
    TestHost host(std::string(ARD_SOURCE_DIR) + (c.menuMode ? "/examples/ppd/Ardenta7110A.ppd" : "/examples/ppd/Ardenta7110.ppd"));
    ASSERT_EQ(host.start(), noErr);
    for (auto [k, v] : c.choices) host.ticket().ppdDict()->set(k, v);
    for (auto [k, v] : c.booleans) host.ticket().setItem("test", k, v);
    ASSERT_EQ(host.readTicket(), noErr);
    ASSERT_EQ(host.extension().open(), noErr);
    ui::Control* image = host.find(tpde(c.control));
    ASSERT_NE(image, nullptr);
    image->redraw();
    cairo_surface_t* drawn = image->drawing();
    EXPECT_LE(DifferentShare(drawn, c.reference), 0.01) << c.reference;
    // A neighbouring picture is not taken for it: the comparison tells them apart.
    const char* other = std::string(c.reference) == "OfficeFinishing_None" ? "OfficeFinishing_1St" : "OfficeFinishing_None";
    EXPECT_GT(DifferentShare(drawn, other), 0.01) << other;
}

INSTANTIATE_TEST_SUITE_P(
    States, FinishingImages,
    testing::Values(
        ImageCase{"none", true, {}, {}, 124, "OfficeFinishing_None"},
        ImageCase{"oneStaple", true, {{"StapleLocation", "SinglePortrait"}}, {}, 124, "OfficeFinishing_1St"},
        ImageCase{"twoStaplesFourHoles", true, {{"StapleLocation", "DualLandscape"}, {"TRPunch", "4HolePunch"}}, {}, 124,
                  "OfficeFinishing_2St&4Hp"},
        ImageCase{"oneStapleTwoHoles", true, {{"StapleLocation", "SinglePortrait"}, {"TRPunch", "2HolePunch"}}, {}, 124,
                  "OfficeFinishing_1St&2Hp"},
        ImageCase{"multipleStaples", true, {{"StapleLocation", "MultipleStaples"}}, {}, 124, "OfficeFinishing_4St"},
        ImageCase{"threeHoles", true, {{"TRPunch", "3HolePunch"}}, {}, 124, "OfficeFinishing_3Hp"},
        ImageCase{"cFold", true, {{"TRFold", "C"}}, {}, 124, "OfficeFinishing_CFold"},
        ImageCase{"zFold", true, {{"TRFold", "Z"}}, {}, 124, "OfficeFinishing_ZFold"},
        ImageCase{"bookletFold", true, {{"TRFold", "BiFold"}}, {}, 124, "OfficeFinishing_Bklt_Fold"},
        ImageCase{"bookletFoldLayout", true, {{"TRFold", "BiFold"}}, {{"com.tarvo.print.BookletLayout", true}}, 124,
                  "OfficeFinishing_Bklt_Fold_Layout"},
        ImageCase{"bookletFoldStaple", true, {{"TRFold", "BiFoldStaple"}}, {}, 124, "OfficeFinishing_BKlt_Fold&Stple"},
        ImageCase{"bookletLayout", true, {}, {{"com.tarvo.print.BookletLayout", true}}, 124, "OfficeFinishing_Bklt_Layout"},
        // Values only a ticket brings: a half-sheet Z fold, the generic punch, the
        // landscape forms, multiple staples with holes.
        ImageCase{"zFoldHalfSheet", true, {{"TRFold", "ZFoldHalfSheet"}}, {}, 124, "ProductionFinishing_ZFold_Half_Left"},
        ImageCase{"genericPunch", true, {{"TRPunch", "HolePunch"}}, {}, 124, "OfficeFinishing_3Hp"},
        ImageCase{"landscapeStapleAndHoles", true,
                  {{"StapleLocation", "SingleLandscape"}, {"TRPunch", "3HolePunchLandscape"}}, {}, 124,
                  "OfficeFinishing_1St&3Hp"},
        ImageCase{"multipleStaplesTwoHoles", true, {{"StapleLocation", "MultipleStaples"}, {"TRPunch", "2HolePunch"}},
                  {}, 124, "OfficeFinishing_4St&2Hp"},
        ImageCase{"popupStaple", false, {{"StapleLocation", "DualLandscape"}}, {}, 114, "OfficeFinishing_2St"},
        ImageCase{"popupPunch", false, {{"TRPunch", "4HolePunch"}}, {}, 117, "OfficeFinishing_4Hp"},
        ImageCase{"popupNone", false, {}, {}, 117, "OfficeFinishing_None"}),
    [](const testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

// The booklet dialog's picture (1608) follows its fold, layout and outline choices.
TEST(BookletPicture, FollowsTheDialogsChoices) {
    struct Case {
        std::vector<std::int32_t> clicks;  // in the dialog, in order
        const char* reference;
    } cases[] = {
        {{}, "BookletCreation_None"},
        {{1601}, "BookletCreation_Booklet-Fold"},  // a booklet fold turns the layout on
        {{1601, 1605}, "BookletCreation_Booklet-Fold-Outlines"},
        {{1602}, "BookletCreation_Booklet-Fold-Staple"},
        {{1602, 1605}, "BookletCreation_Booklet-Fold-Staple-Outlines"},
        {{1604}, "BookletCreation_Booklet"},
        {{1604, 1605}, "BookletCreation_Booklet-Outlines"},
        {{1601, 1603}, "BookletCreation_Fold"},
        {{1602, 1603}, "BookletCreation_Fold-Staple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        TestHost host(std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110A.ppd");
        ASSERT_EQ(host.startAndOpen(), noErr);
        host.driver().chooseByCommand(tpde(123), FourCC("Bkcr"));
        for (std::int32_t id : c.clicks) host.driver().click(tpde(id));
        double share = 1, nearestOther = 1;
        host.driver().inspect([&] {
            ui::Control* picture = ui::Application::shared().frontWindow()->findControl(tpde(1608));
            ASSERT_NE(picture, nullptr);
            picture->redraw();
            share = DifferentShare(picture->drawing(), c.reference);
            for (const Case& o : cases)
                if (o.reference != c.reference)
                    nearestOther = std::min(nearestOther, DifferentShare(picture->drawing(), o.reference));
        });
        host.driver().command(FourCC("not!"));
        host.play();
        EXPECT_LE(share, 0.01);
        // The pictures differ in a fold line or two staples, a small share of the sheet:
        // every other reference is further off than this one, by a clear margin.
        EXPECT_GT(nearestOther, share + 0.002) << share << " " << nearestOther;
    }
}

}  // namespace
}  // namespace ard::test
