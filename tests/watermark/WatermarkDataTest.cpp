/*
 * Exercises the watermark record and its dictionary form without files or windows. One full sample
 * record is written to a dictionary and read back, and hand-made dictionaries with missing,
 * mistyped, overlong and inconsistent entries are read over records that already hold values. What
 * the reader rejects must leave the old value standing, so those records start out filled rather
 * than cleared. The last test covers the record's display name and its reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "watermark/WatermarkData.h"

using namespace ard;

namespace {

// Most fields get a value that differs from the cleared record's, so a field lost on the way to
// the dictionary or back shows in the comparison. 0.1f has no exact binary form, which lets the
// tests tell a kept float from a value widened or rounded again.
WatermarkData sampleText() {
    WatermarkData r;
    setWatermarkText(r.textString, "Entwurf ✓");
    setWatermarkText(r.fontName, "Helvetica-Bold");
    setWatermarkText(r.filePath, "/tmp/unused");
    r.xOffset = 0.1f;
    r.yOffset = -2.25f;
    r.fontColor = {0.75f, 0.5f, 1.0f, 1.0f};
    r.wellColor = {0.1f, 0.2f, 0.3f, 0.4f};
    r.angle = -30;
    r.density = 40;
    r.scale = 100;
    r.units = 1;
    r.fontSize = 96;
    r.isText = 1;
    r.paperHeight = 842;
    r.paperWidth = 595;
    r.xPos = 280.627441;
    r.yPos = 311.049927;
    r.glyphs = std::vector<std::uint16_t>{0x0102, 0xabcd, 7};
    return r;
}

}  // namespace

TEST(WatermarkData, StoredFormKeepsTypesWidthsAndLittleEndianGlyphs) {
    WatermarkData r = sampleText();
    auto dict = WatermarkDataToDictionary(r);

    EXPECT_EQ(*dict->getString("textString"), "Entwurf ✓");
    // The sample never sets filename, yet its key is present with an empty string.
    EXPECT_EQ(*dict->getString("filename"), "");
    for (const char* key : {"xOffset", "yOffset", "fontColorRed", "fontColorGreen", "fontColorBlue", "fontColorAlpha",
                            "wellColorRed", "wellColorGreen", "wellColorBlue", "wellColorAlpha"}) {
        ASSERT_TRUE(dict->get(key) && dict->get(key)->isReal()) << key;
        EXPECT_TRUE(dict->get(key)->real()->single) << key;
    }
    EXPECT_EQ(dict->get("xOffset")->real()->value, double(0.1f));  // the float's value, not 0.1
    for (const char* key : {"xPos", "yPos"}) {
        ASSERT_TRUE(dict->get(key) && dict->get(key)->isReal()) << key;
        EXPECT_FALSE(dict->get(key)->real()->single) << key;
    }
    EXPECT_EQ(dict->get("xPos")->real()->value, 280.627441);
    for (const char* key : {"angle", "density", "scale", "units", "fontSize", "glyphCount"}) {
        ASSERT_TRUE(dict->get(key) && dict->get(key)->isInteger()) << key;
        EXPECT_EQ(dict->get(key)->integer()->width, 4) << key;
    }
    EXPECT_EQ(*dict->getInt64("angle"), -30);
    EXPECT_EQ(*dict->getInt64("glyphCount"), 3);
    // Two bytes per glyph, low byte first: 0x0102 becomes 02 01, and 7 becomes 07 00.
    EXPECT_EQ(*dict->get("glyphs")->data(), (Data{0x02, 0x01, 0xcd, 0xab, 0x07, 0x00}));
    for (const char* key : {"isText", "paperHeight", "paperWidth"}) EXPECT_FALSE(dict->contains(key)) << key;

    // Reading it into a cleared record gives back every stored field.
    WatermarkData back;
    WatermarkDataFromDictionary(*dict, back);
    WatermarkData expected = r;
    // isText and the paper size have no keys, so they keep the cleared record's zeros instead of
    // the sample's 1, 842 and 595.
    expected.isText = 0;
    expected.paperHeight = expected.paperWidth = 0;
    EXPECT_EQ(back, expected);

    // Without a glyph array neither glyph key is written.
    r.glyphs.reset();
    dict = WatermarkDataToDictionary(r);
    EXPECT_FALSE(dict->contains("glyphs"));
    EXPECT_FALSE(dict->contains("glyphCount"));
}

TEST(WatermarkData, ReadingLeavesAbsentWrongAndOversizedFieldsAlone) {
    WatermarkData r = sampleText();
    auto dict = Dictionary::create();
    // The text arrays need room for a terminating zero: 511 characters are taken, and 512 are
    // refused whole rather than cut, so the font name stays.
    dict->set("textString", Value(std::string(511, 'x')));  // fits exactly
    dict->set("fontName", Value(std::string(512, 'y')));    // one byte too long
    dict->set("filePath", Value(std::string(8191, 'p')));
    dict->set("angle", Value("ninety"));                     // wrong type
    dict->set("density", Value::real64(12.9));               // numbers of another kind convert
    dict->set("fontSize", Value::int64(1LL << 40));          // out of range
    WatermarkDataFromDictionary(*dict, r);

    EXPECT_EQ(std::string(r.textString), std::string(511, 'x'));
    EXPECT_EQ(std::string(r.fontName), "Helvetica-Bold");
    EXPECT_EQ(std::string(r.filePath).size(), 8191u);
    EXPECT_EQ(r.angle, -30);
    EXPECT_EQ(r.density, 12);
    EXPECT_EQ(r.fontSize, 96);
    EXPECT_EQ(r.xPos, 280.627441);
    ASSERT_TRUE(r.glyphs);  // no "glyphs" key: the old array stays
    EXPECT_EQ(r.glyphCount(), 3);

    char small[4] = {'a', 'b', 'c', 0};
    EXPECT_FALSE(setWatermarkText(small, "abcd"));
    EXPECT_STREQ(small, "abc");
    // The explicit length 3 carries the zero byte into the call; a plain literal would end at it.
    // Text with a zero inside is refused, as a C string could not give it back.
    EXPECT_FALSE(setWatermarkText(small, std::string_view("a\0b", 3)));
    EXPECT_TRUE(setWatermarkText(small, "z"));
    EXPECT_STREQ(small, "z");
}

TEST(WatermarkData, GlyphCountNeverReachesBeyondTheStoredData) {
    struct Case {
        const char* what;
        Data bytes;
        std::optional<std::int64_t> count;
        std::vector<std::uint16_t> expected;
    };
    const Case cases[] = {
        {"count matches", {1, 0, 2, 0}, 2, {1, 2}},
        {"count shorter than data", {1, 0, 2, 0, 3, 0}, 1, {1}},
        {"count longer than data", {1, 0, 2, 0}, 1000, {1, 2}},
        {"negative count", {1, 0}, -5, {1}},
        {"no count", {0xff, 0xff, 9, 0}, std::nullopt, {0xffff, 9}},
        {"odd byte ignored", {1, 0, 2}, 2, {1}},
        {"empty array", {}, 0, {}},
    };
    for (const auto& c : cases) {
        auto dict = Dictionary::create();
        dict->set("glyphs", Value(c.bytes));
        if (c.count) dict->set("glyphCount", Value::int64(*c.count));
        WatermarkData r;
        // Fifty old glyphs stand in the record first, so any left over after the read would show.
        // The shorter of the stored count and the whole 16-bit units in the data decides: three
        // bytes with count 2 give one glyph.
        r.glyphs = std::vector<std::uint16_t>(50, 42);
        WatermarkDataFromDictionary(*dict, r);
        ASSERT_TRUE(r.glyphs) << c.what;
        EXPECT_EQ(*r.glyphs, c.expected) << c.what;
        EXPECT_EQ(r.glyphCount(), std::int32_t(c.expected.size())) << c.what;
    }
}

TEST(WatermarkData, NameFollowsTheKindAndClearForgetsEverything) {
    WatermarkData r = sampleText();
    setWatermarkText(r.filename, "logo.png");
    EXPECT_EQ(r.name(), "Entwurf ✓");
    r.isText = 0;
    EXPECT_EQ(r.name(), "logo.png");
    r.clear();
    // The sample's isText, colours, numbers and texts must all go, as equality covers the whole
    // record.
    EXPECT_EQ(r, WatermarkData{});
    EXPECT_FALSE(r.glyphs);
    EXPECT_EQ(r.name(), "");
}
