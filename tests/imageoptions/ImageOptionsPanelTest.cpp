// The Image Options panel in the real bundle, shown in the test host's dialog.
#include <gtest/gtest.h>

#include "platform/print/Ticket.h"
#include "tests/support/TestHost.h"

namespace ard::test {
namespace {

// Invert settings live under this one key as a dictionary, unlike the plain PPD choices that
// choice() reads.
constexpr const char* kInvertKey = "com.tarvo.print.InvertImageOptions";
const ui::ControlID kQualityPopup = tpde(102), kQualityIcon = tpde(103), kTonerBox = tpde(202),
                    kTonerIcon = tpde(203), kNegativeBox = tpde(302), kMirrorBox = tpde(303), kInvertIcon = tpde(304);

// The host with the Image Options panel (tab 2 in this build) shown.
class ImageOptionsPanel : public ::testing::Test {
protected:
    // The title check on item 2 catches a build whose tabs have moved. A failed assert here keeps
    // the test body from running, so no test looks up controls of a panel that is not shown.
    void SetUp() override {
        ASSERT_EQ(host.startAndOpen(), noErr);
        host.driver().chooseByIndex(shellID(16), 2);
        host.play();
        ASSERT_EQ(host.find(shellID(16))->menu()->item(2)->title, "Image Options");
    }
    // A missing keyword becomes "<absent>", so a comparison fails with a readable text instead of
    // dereferencing null.
    std::string choice(const char* keyword) {
        const std::string* s = host.ticket().ppdDict()->getString(keyword);
        return s ? *s : "<absent>";
    }
    std::vector<std::string> drawn(ui::ControlID id) { return host.driver().lastDrawn(id, "Print"); }

    TestHost host;
};

TEST_F(ImageOptionsPanel, ConserveDryInkWritesDraftOrNone) {
    ui::Control* box = host.find(kTonerBox);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title(), "On");  // beside its label "Toner Saver:"
    EXPECT_EQ(box->value(), 0);  // the PPD default "None"
    // The box starts at 0, so three clicks turn it on, off and on again. The third round shows
    // that Draft comes back after None has been written.
    for (const char* expected : {"Draft", "None", "Draft"}) {
        host.driver().click(kTonerBox);
        host.play();
        ASSERT_EQ(host.writeTicket(), noErr);
        EXPECT_EQ(choice("TREconomode"), expected);
        // "Draft" gives ImageOptions_TonerSaver_On.gif and "None" gives
        // ImageOptions_TonerSaver_Off.gif. One side of the comparison must be a std::string,
        // because == on two char pointers would compare addresses.
        EXPECT_EQ(drawn(kTonerIcon), std::vector<std::string>{std::string("ImageOptions_TonerSaver_") +
                                                              (expected == std::string("Draft") ? "On" : "Off") + ".gif"});
    }
}

TEST_F(ImageOptionsPanel, QualityIconFollowsTheOutputMode) {
    struct Case {
        const char* choice;
        const char* icon;  // nullptr: no icon
        std::int32_t resolution;
    };
    // The six known modes share three icons in pairs, yet each has its own resolution number. The
    // unknown mode comes last and must clear the icon left by HighResolution and give -1.
    for (const Case& c : {Case{"TonerSaver", "ImageOptions_ImgQual_TonerSaver.gif", 1},
                          Case{"HighSpeed", "ImageOptions_ImgQual_TonerSaver.gif", 4},
                          Case{"Standard", "ImageOptions_ImgQual_Standard.gif", 2},
                          Case{"HighQuality", "ImageOptions_ImgQual_Standard.gif", 5},
                          Case{"Enhanced", "ImageOptions_ImgQual_Enhanced.gif", 3},
                          Case{"HighResolution", "ImageOptions_ImgQual_Enhanced.gif", 6},
                          Case{"NoSuchMode", nullptr, -1}}) {
        host.ticket().ppdDict()->set("TROutputMode", c.choice);
        // Only a read happens in this loop, so the resolution item checked below has to be stored
        // while the ticket is read, not at the next write.
        ASSERT_EQ(host.readTicket(), noErr);
        EXPECT_EQ(drawn(kQualityIcon), c.icon ? std::vector<std::string>{c.icon} : std::vector<std::string>{})
            << c.choice;
        // No case expects 0, so a value that was never filled in cannot pass.
        std::int32_t resolution = 0;
        EXPECT_EQ(print::PMTicketGetSInt32(host.ticket(), "com.tarvo.print.ImageResolution", resolution), noErr);
        EXPECT_EQ(resolution, c.resolution) << c.choice;
    }
    // Choosing in the pop-up takes effect on the next write.
    host.driver().chooseByValue(kQualityPopup, 6);
    host.play();
    ASSERT_EQ(host.writeTicket(), noErr);
    EXPECT_EQ(choice("TROutputMode"), "HighResolution");
    EXPECT_EQ(host.ticket().itemRecord("com.tarvo.print.ImageResolution")->client, "com.tarvo.printingmanager");
}

TEST_F(ImageOptionsPanel, InvertOptionsReadAndWrite) {
    struct Case {
        std::optional<std::int32_t> negative, mirror;  // none: key missing
        bool dictionary;
        bool expectNegative, expectMirror;
        const char* icon;
    };
    // A value other than 0 counts as on, and the write makes it 1: NegativeImage 3 shows a checked
    // box and comes back as 1. A missing key counts as off and is written as 0, as MirrorImage is
    // in the fifth case.
    for (const Case& c : {Case{{}, {}, false, false, false, "ImageOptions_InvertImage_Off.gif"},
                          Case{{}, {}, true, false, false, "ImageOptions_InvertImage_Off.gif"},
                          Case{3, 0, true, true, false, "ImageOptions_InvertImage_Negative.gif"},
                          Case{0, 1, true, false, true, "ImageOptions_InvertImage_Mirror.gif"},
                          Case{1, {}, true, true, false, "ImageOptions_InvertImage_Negative.gif"},
                          Case{1, 1, true, true, true, "ImageOptions_InvertImage_Negative&Mirror.gif"}}) {
        // The previous case wrote this item. Without the release, the case with no dictionary
        // would read that older one.
        host.ticket().releaseItem(kInvertKey);
        if (c.dictionary) {
            auto d = Dictionary::create();
            if (c.negative) d->set("NegativeImage", Value::int32(*c.negative));
            if (c.mirror) d->set("MirrorImage", Value::int32(*c.mirror));
            print::PMTicketSetCFDictionary(host.ticket(), "T", kInvertKey, d);
        }
        ASSERT_EQ(host.readTicket(), noErr);
        EXPECT_EQ(host.find(kNegativeBox)->value(), c.expectNegative ? 1 : 0);
        EXPECT_EQ(host.find(kMirrorBox)->value(), c.expectMirror ? 1 : 0);
        EXPECT_EQ(drawn(kInvertIcon), std::vector<std::string>{c.icon});

        ASSERT_EQ(host.writeTicket(), noErr);
        DictionaryRef written;
        ASSERT_EQ(print::PMTicketGetCFDictionary(host.ticket(), kInvertKey, written), noErr);
        EXPECT_EQ(*written->get("NegativeImage"), Value::int32(c.expectNegative ? 1 : 0));
        EXPECT_EQ(*written->get("MirrorImage"), Value::int32(c.expectMirror ? 1 : 0));
        // The client is "T" in the first case too, where the test stored no dictionary, so the
        // name does not merely survive from the setter above.
        EXPECT_EQ(host.ticket().itemRecord(kInvertKey)->client, "T");
    }
    // Clicking a box changes the next write.
    host.driver().click(kMirrorBox);
    host.play();
    ASSERT_EQ(host.writeTicket(), noErr);
    DictionaryRef written;
    ASSERT_EQ(print::PMTicketGetCFDictionary(host.ticket(), kInvertKey, written), noErr);
    EXPECT_EQ(*written->get("MirrorImage"), Value::int32(0));
}

TEST_F(ImageOptionsPanel, QualityPopupListsThePPDChoices) {
    ui::Control* popup = host.find(kQualityPopup);
    // Both pointers are checked before use, and the assert on the count below guards the access to
    // item 6.
    ASSERT_TRUE(popup && popup->menu());
    ASSERT_EQ(popup->menu()->count(), 6);
    EXPECT_EQ(popup->menu()->item(1)->title, "Draft");
    EXPECT_EQ(popup->menu()->item(6)->value, 6);
    // The PPD default Standard is selected.
    EXPECT_EQ(popup->menu()->item(popup->value())->value, 2);
}

}  // namespace
}  // namespace ard::test
