/*
 * Checks how image shift options travel between an _IS_Options record and the dictionary kept in a
 * ticket. ImageShiftInitialize fills a record with defaults, ImageShiftCreateTicketFromOptions
 * turns it into a dictionary and ImageShiftSetOptionsFromTicket reads one back, so a test can
 * compare the stored numbers as well as the result of the round trip. The record counts tenths of
 * an inch or whole millimetres, and "Inches" tells which. The tests share no state.
 */
#include "imageoptions/ImageShift.h"

#include <gtest/gtest.h>

namespace ard {
namespace {

// Initialising comes first because it marks the record valid and would reset the values set after
// it. The arguments go X1, Y1, X2, Y2, whereas the record declares both X fields before the Y
// fields.
_IS_Options shifted(bool inches, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    _IS_Options o;
    ImageShiftInitialize(nullptr, nullptr, &o);
    o.option = kImageShiftOn;
    o.inches = inches;
    o.X1 = x1;
    o.Y1 = y1;
    o.X2 = x2;
    o.Y2 = y2;
    return o;
}

DictionaryRef ticketOf(const _IS_Options& o) { return ImageShiftCreateTicketFromOptions(&o, kExceptionContext); }

TEST(ImageShift, InitializeGivesDefaults) {
    // Each field starts away from its default, so one that the call leaves alone is noticed.
    _IS_Options o{.valid = false, .option = 1, .inches = false, .X1 = 4, .X2 = 4, .Y1 = 4, .Y2 = 4};
    ImageShiftInitialize(nullptr, nullptr, &o);
    EXPECT_TRUE(o.valid);
    EXPECT_EQ(o.option, kValueNotSet);
    EXPECT_TRUE(o.inches);
    // The OR of the four values is 0 only when each of them is 0.
    EXPECT_EQ(o.X1 | o.X2 | o.Y1 | o.Y2, 0);
}

TEST(ImageShift, NoDictionaryWithoutAChosenShift) {
    _IS_Options unset;
    ImageShiftInitialize(nullptr, nullptr, &unset);
    EXPECT_EQ(ImageShiftCreateTicketFromOptions(&unset, kExceptionContext), nullptr);
    _IS_Options invalid = shifted(true, 1, 1, 1, 1);
    // Clearing the valid mark is enough to get no dictionary, although the shift is on and its
    // values are 1.
    invalid.valid = false;
    EXPECT_EQ(ImageShiftCreateTicketFromOptions(&invalid, kExceptionContext), nullptr);
    EXPECT_EQ(ImageShiftCreateTicketFromOptions(nullptr, kExceptionContext), nullptr);
}

// Shifts are written in tenths of a millimetre and read back in the record's unit.
TEST(ImageShift, ConversionsRoundTrip) {
    struct Case {
        bool inches;
        std::int32_t value;
        std::int64_t written;
    };
    const Case cases[] = {
        {true, 3, 76},        // 3 tenths of an inch = 7.62 mm
        {false, 5, 50},       // 5 mm
        {true, -3, -76},
        {true, 10, 254},
        {true, 1, 25},        // 2.54 rounds down
        {true, 2, 51},        // 5.08 rounds up
        {false, -12, -120},
        {true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.inches ? "inches " : "mm ") << c.value);
        auto dict = ticketOf(shifted(c.inches, c.value, c.value, c.value, c.value));
        ASSERT_NE(dict, nullptr);
        for (const char* key : {"X1", "Y1", "X2", "Y2"}) EXPECT_EQ(dict->getInt64(key), c.written) << key;
        EXPECT_EQ(dict->getInt64("Inches"), c.inches ? 1 : 0);
        EXPECT_EQ(dict->getInt64("Option"), 1);
        EXPECT_EQ(dict->getBoolean("FullPrecision"), true);

        _IS_Options read;
        ImageShiftSetOptionsFromTicket(&read, dict);
        EXPECT_TRUE(read.valid);
        EXPECT_EQ(read.inches, c.inches);
        // Inches must be rounded on the way back: 3 was stored as 76, and 76 / 25.4 = 2.99, which
        // would become 2 if it were cut off.
        EXPECT_EQ(read.X1, c.value);
        EXPECT_EQ(read.Y2, c.value);
    }
}

TEST(ImageShift, EachSideKeepsItsOwnValue) {
    // Four different values reveal any two sides that are swapped.
    auto dict = ticketOf(shifted(false, 1, 2, 3, 4));
    EXPECT_EQ(dict->getInt64("X1"), 10);
    EXPECT_EQ(dict->getInt64("Y1"), 20);
    EXPECT_EQ(dict->getInt64("X2"), 30);
    EXPECT_EQ(dict->getInt64("Y2"), 40);
}

TEST(ImageShift, ReadingDefaultsAndOlderDictionaries) {
    _IS_Options o;
    ImageShiftSetOptionsFromTicket(&o, Dictionary::create());
    EXPECT_TRUE(o.valid);
    EXPECT_EQ(o.option, kValueNotSet);
    EXPECT_TRUE(o.inches);
    EXPECT_EQ(o.X1, 0);

    // Without "FullPrecision" the values are taken as they are; millimetres divide
    // with integer division.
    auto old = Dictionary::create();
    old->set("Option", Value::int64(1));
    old->set("Inches", Value::int64(0));
    old->set("X1", Value::int64(7));
    // Text in place of a number reads as 0, even if it looks like one.
    old->set("Y1", Value("7"));
    ImageShiftSetOptionsFromTicket(&o, old);
    EXPECT_EQ(o.option, 1);
    EXPECT_FALSE(o.inches);
    EXPECT_EQ(o.X1, 7);
    EXPECT_EQ(o.Y1, 0);
    old->set("FullPrecision", true);
    // 59 / 10 is cut to 5 here; rounding would give 6.
    old->set("X1", Value::int64(59));
    ImageShiftSetOptionsFromTicket(&o, old);
    EXPECT_EQ(o.X1, 5);

    // A nonzero "Inches" other than 1 also means inches.
    old->set("Inches", Value::int64(2));
    ImageShiftSetOptionsFromTicket(&o, old);
    EXPECT_TRUE(o.inches);
    EXPECT_EQ(o.X1, 2);  // 59 / 25.4 = 2.32
}

TEST(ImageShift, ExtremeValuesStayInRange) {
    // INT32_MAX * 25.4 is about 54.5 billion, so the stored number needs 64 bits.
    auto dict = ticketOf(shifted(true, INT32_MAX, INT32_MIN, 0, 0));
    _IS_Options read;
    ImageShiftSetOptionsFromTicket(&read, dict);
    EXPECT_EQ(read.X1, INT32_MAX);
    EXPECT_EQ(read.Y1, INT32_MIN);
    auto huge = Dictionary::create();
    // Without "FullPrecision" nothing is divided, and INT64_MAX does not fit the record's field.
    // It must become 0, neither the limit nor the -1 that its low 32 bits would give.
    huge->set("X1", Value::int64(INT64_MAX));
    ImageShiftSetOptionsFromTicket(&read, huge);
    EXPECT_EQ(read.X1, 0);
}

}  // namespace
}  // namespace ard
