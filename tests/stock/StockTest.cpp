/*
 * Checks the stock record from four sides: what it writes to a dictionary, what it reads back, how
 * its setters change one another's fields, and when two stocks count as equal. Most tests are
 * tables whose rows hold a lambda; the loop applies it to a stock or reads a field through it, and
 * the trace names the failing row. One fully filled stock serves the round trip, the XML text,
 * equality and the per-context defaults, so a new field belongs there first. Reading a dictionary
 * and copying keep values as they come, while setters and assignment adjust related fields, and
 * several expectations differ only for that reason.
 */
#include "stock/Stock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/PropertyList.h"

namespace ard {
namespace {

using Entries = std::vector<std::pair<std::string, Value>>;

// Lets a table row state its dictionary inline; an empty list gives an empty dictionary, as the
// "no colour" row needs.
DictionaryRef dictOf(const Entries& entries) {
    auto d = Dictionary::create();
    for (const auto& [k, v] : entries) d->set(k, v);
    return d;
}

// Makes a 64-bit number, the width the ticket writes. The one row that reads a narrower number
// calls Value::int32 itself.
Value n(std::int64_t v) { return Value::int64(v); }

// A stock with every field set to a distinct value.
Stock fullStock() {
    // The values depend on each other. Width and length survive only with the custom size, the
    // modulus is read back only for some types, tab stock among them, and the coating type is
    // written only when sides coated is set. Changing one of these can make the round trip lose
    // another field.
    Stock s;
    s.setSize(kStockSizeCustom);
    s.setWidth(21000);
    s.setLength(29700);
    s.setType(kStockTypeTabStock);
    s.setCustomType("Ordered Blue");
    s.setColor(kStockColorCustom);
    s.setCustomColor("Sea Green");
    s.setModulus(5);
    s.setPunched(kStockPrePunched);
    s.setWeight(90);
    s.setDescription("Tab dividers");
    s.setSidesCoated(2);
    s.setCoatingType(3);
    s.setFinish(4);
    s.setGrain(1);
    s.setCustomName("Dividers");
    s.setCustomNameOnly(true);
    s.setComment("Keep dry");
    s.setSource(3);
    return s;
}

// An unset type is still written, as the not-set number, whereas an unset colour is left out;
// Color appears here because a new stock starts with colour 1.
TEST(Stock, DefaultWritesOnlyTypeAndColorAsPointerWideNumbers) {
    auto dict = Stock().asTicket();
    EXPECT_EQ(Value(dict), Value(dictOf({{"Type", n(kValueNotSet)}, {"Color", n(1)}})));
    EXPECT_EQ(dict->get("Type")->integer()->width, 8);
}

// One change to a new stock and what the ticket then holds under one key.
struct WriteCase {
    const char* name;
    std::function<void(Stock&)> change;
    const char* key;
    std::optional<Value> expected;  // nullopt: key absent
};

// Pairs of rows show a condition met and not met. Sides coated 1 alone brings out kCoatingType 1,
// the value a new stock already holds, while coating type 3 without sides coated writes nothing.
TEST(Stock, WriteConditions) {
    const WriteCase cases[] = {
        {"coating type needs sides coated", [](Stock& s) { s.setCoatingType(3); }, "kCoatingType", std::nullopt},
        {"coating type with sides coated", [](Stock& s) { s.setSidesCoated(1); }, "kCoatingType", n(1)},
        {"custom size writes width even unset", [](Stock& s) { s.setSize(75); }, "Width", n(kValueNotSet)},
        {"standard size writes no length", [](Stock& s) { s.setSize(4); }, "Length", std::nullopt},
        {"grain key", [](Stock& s) { s.setGrain(2); }, "kGrain", n(2)},
        {"comment key", [](Stock& s) { s.setComment("x"); }, "CustomComment", Value("x")},
        {"empty comment", [](Stock& s) { s.setComment(""); }, "CustomComment", std::nullopt},
        {"name only false", [](Stock& s) { s.setCustomNameOnly(false); }, "CustomNameOnly", std::nullopt},
        {"name only true", [](Stock& s) { s.setCustomNameOnly(true); }, "CustomNameOnly", Value(true)},
        {"unset colour", [](Stock& s) { s.setColor(kValueNotSet); }, "Color", std::nullopt},
        {"source", [](Stock& s) { s.setSource(kStockSourceInserter); }, "Source", n(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stock s;
        c.change(s);
        auto dict = s.asTicket();
        const Value* v = dict->get(c.key);
        if (!c.expected) {
            EXPECT_EQ(v, nullptr);
        } else {
            // Stops the test here when the key is absent, since the next line dereferences the
            // pointer.
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(*v, *c.expected);
        }
    }
}

// A dictionary to read and the getter whose result is compared; the other fields are not looked
// at.
struct ReadCase {
    const char* name;
    Entries input;
    std::function<std::int32_t(const Stock&)> field;
    std::int32_t expected;
};

// A value of the wrong kind, or one that does not fit, reads as not set instead of being
// converted: 1 << 40 cut to its low 32 bits would be 0, but the type must come back unset. Reading
// also skips the setters' side effects, so a lone Width leaves the size unset and is itself
// ignored unless Size is 75.
TEST(Stock, ReadRules) {
    auto size = [](const Stock& s) { return s.size(); };
    auto width = [](const Stock& s) { return s.width(); };
    auto length = [](const Stock& s) { return s.length(); };
    auto type = [](const Stock& s) { return s.type(); };
    auto color = [](const Stock& s) { return s.color(); };
    auto modulus = [](const Stock& s) { return s.modulus(); };
    auto coating = [](const Stock& s) { return s.coatingType(); };
    const ReadCase cases[] = {
        {"type not set reads back", {{"Type", n(kValueNotSet)}}, type, kValueNotSet},
        {"custom size without width", {{"Size", n(75)}}, width, kValueNotSet},
        {"custom size without length", {{"Size", n(75)}}, length, kValueNotSet},
        {"custom size with width", {{"Size", n(75)}, {"Width", n(2000)}}, width, 2000},
        {"width ignored for letter", {{"Size", n(1)}, {"Width", n(2000)}}, width, kValueNotSet},
        {"width does not make the size custom", {{"Width", n(2000)}}, size, kValueNotSet},
        {"coating type without sides coated", {{"kCoatingType", n(3)}}, coating, 1},
        {"coating type with sides coated", {{"SidesCoated", n(2)}, {"kCoatingType", n(3)}}, coating, 3},
        {"no colour", {}, color, kValueNotSet},
        {"transparency keeps its colour", {{"Type", n(2)}, {"Color", n(2)}}, color, 2},
        {"modulus of tab stock", {{"Type", n(24)}, {"Modulus", n(5)}}, modulus, 5},
        {"modulus of heavy tab stock", {{"Type", n(33)}, {"Modulus", n(5)}}, modulus, 5},
        {"modulus of pre-cut tabs", {{"Type", n(4)}, {"Modulus", n(5)}}, modulus, 5},
        {"modulus of ordered stock", {{"Type", n(6)}, {"Modulus", n(5)}}, modulus, 5},
        {"modulus of standard stock", {{"Type", n(1)}, {"Modulus", n(5)}}, modulus, kValueNotSet},
        {"modulus of full-cut tabs", {{"Type", n(5)}, {"Modulus", n(5)}}, modulus, kValueNotSet},
        {"string under a number key", {{"Size", Value("1")}}, size, kValueNotSet},
        {"boolean under a number key", {{"Color", Value(true)}}, color, kValueNotSet},
        {"number beyond 32 bits", {{"Type", n(std::int64_t{1} << 40)}}, type, kValueNotSet},
        {"32-bit integer", {{"Type", Value::int32(9)}}, type, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.field(Stock(dictOf(c.input))), c.expected);
    }
}

// The integer 1 does not count as true, and numbers or booleans under text keys leave the text
// empty.
TEST(Stock, ReadIgnoresWrongTypesForStringsAndBoolean) {
    Stock s(dictOf({{"CustomName", n(4)}, {"CustomNameOnly", n(1)}, {"Description", Value(true)}}));
    EXPECT_EQ(s.customName(), "");
    EXPECT_FALSE(s.customNameOnly());
    EXPECT_EQ(s.description(), "");
}

TEST(Stock, NullDictionaryGivesStartingState) {
    // Braces are needed: with parentheses this line would declare a function.
    Stock s{DictionaryRef()};
    Stock expected;
    // A new stock has colour 1, but reading finds no Color key and leaves the colour unset, so the
    // expected stock must drop it.
    expected.setColor(kValueNotSet);
    EXPECT_EQ(Value(s.asTicket()), Value(expected.asTicket()));
    // Checked apart from the tickets, which leave the coating type out while sides coated is
    // unset.
    EXPECT_EQ(s.coatingType(), 1);
}

TEST(Stock, RoundTripKeepsEveryField) {
    const Stock original = fullStock();
    const Stock read(original.asTicket());
    // Equality ignores letter case in some texts, so the tickets and the exact comment text are
    // compared as well.
    EXPECT_TRUE(read == original);
    EXPECT_EQ(Value(read.asTicket()), Value(original.asTicket()));
    EXPECT_EQ(read.modulus(), 5);
    EXPECT_EQ(read.comment(), "Keep dry");
    EXPECT_EQ(read.grain(), 1);
}

TEST(Stock, TicketIsByteStable) {
    // The whitespace is part of the expected text: tabs indent the entries and a newline ends it.
    // Keys stand in byte order, which puts capitals first and so kCoatingType and kGrain after
    // Width.
    const std::string golden = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Color</key>
	<integer>10</integer>
	<key>CustomColor</key>
	<string>Sea Green</string>
	<key>CustomComment</key>
	<string>Keep dry</string>
	<key>CustomName</key>
	<string>Dividers</string>
	<key>CustomNameOnly</key>
	<true/>
	<key>CustomType</key>
	<string>Ordered Blue</string>
	<key>Description</key>
	<string>Tab dividers</string>
	<key>Finish</key>
	<integer>4</integer>
	<key>Length</key>
	<integer>29700</integer>
	<key>Modulus</key>
	<integer>5</integer>
	<key>Punched</key>
	<integer>2</integer>
	<key>SidesCoated</key>
	<integer>2</integer>
	<key>Size</key>
	<integer>75</integer>
	<key>Source</key>
	<integer>3</integer>
	<key>Type</key>
	<integer>24</integer>
	<key>Weight</key>
	<integer>90</integer>
	<key>Width</key>
	<integer>21000</integer>
	<key>kCoatingType</key>
	<integer>3</integer>
	<key>kGrain</key>
	<integer>1</integer>
</dict>
</plist>
)";
    EXPECT_EQ(plist::toXml(Value(fullStock().asTicket())), golden);
}

// Setter calls run in order on a new stock, with four resulting fields checked in every row so
// that side effects show too.
struct SetterCase {
    const char* name;
    std::function<void(Stock&)> steps;
    std::int32_t size, width, length, color;
};

// Order decides the result. Width 2000 and length 3000 first make the size 75; setting size 1
// afterwards clears both. The other way round, size 1 followed by width 2000 ends at 75 with the
// width kept. The colour change is one-way: type 2 turns colour 2 into 6, and going on to type 1
// does not bring 2 back.
TEST(Stock, SetterInvariants) {
    const SetterCase cases[] = {
        {"transparency makes blue clear", [](Stock& s) { s.setColor(2); s.setType(2); }, kValueNotSet, kValueNotSet,
         kValueNotSet, 6},
        {"clear stays after leaving transparency", [](Stock& s) { s.setColor(2); s.setType(2); s.setType(1); },
         kValueNotSet, kValueNotSet, kValueNotSet, 6},
        {"width makes letter custom", [](Stock& s) { s.setSize(1); s.setWidth(2000); }, 75, 2000, kValueNotSet, 1},
        {"length makes letter custom", [](Stock& s) { s.setSize(1); s.setLength(3000); }, 75, kValueNotSet, 3000, 1},
        {"letter clears width and length",
         [](Stock& s) { s.setWidth(2000); s.setLength(3000); s.setSize(1); }, 1, kValueNotSet, kValueNotSet, 1},
        {"custom size keeps width", [](Stock& s) { s.setWidth(2000); s.setSize(75); }, 75, 2000, kValueNotSet, 1},
        {"unset width leaves size", [](Stock& s) { s.setSize(4); s.setWidth(kValueNotSet); }, 4, kValueNotSet,
         kValueNotSet, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stock s;
        c.steps(s);
        EXPECT_EQ(s.size(), c.size);
        EXPECT_EQ(s.width(), c.width);
        EXPECT_EQ(s.length(), c.length);
        EXPECT_EQ(s.color(), c.color);
    }
}

TEST(Stock, AssignmentRunsTheSettersCopyDoesNot) {
    // Read straight from a dictionary, a Transparency stock may be Blue.
    const Stock source(dictOf({{"Type", n(2)}, {"Color", n(2)}, {"CustomName", Value("Film")}}));
    const Stock copy(source);
    EXPECT_EQ(copy.color(), 2);
    Stock assigned;
    assigned = source;
    EXPECT_EQ(assigned.color(), 6);
    EXPECT_EQ(assigned.type(), 2);
    EXPECT_EQ(assigned.sharedCustomName(), source.sharedCustomName());  // shared, not copied
    // Assigning a stock to itself must not lose the text it holds.
    assigned = assigned;
    EXPECT_EQ(assigned.customName(), "Film");

    Stock full;
    // Since setters alter other fields, a stock with everything set shows that assignment still
    // ends with all compared fields equal.
    full = fullStock();
    EXPECT_TRUE(full == fullStock());
}

// Comparing the shared pointers checks for the same object, not just the same text. Setting a
// stock's own string again keeps it, and a null string reads as empty.
TEST(Stock, StringSettersKeepTheHeldObject) {
    Stock s;
    auto name = std::make_shared<const std::string>("Dividers");
    s.setCustomName(name);
    EXPECT_EQ(s.sharedCustomName(), name);
    s.setCustomName(s.sharedCustomName());
    EXPECT_EQ(s.sharedCustomName(), name);
    s.setCustomName(SharedString());
    EXPECT_EQ(s.customName(), "");
}

// One change to a full stock, and whether it still equals an unchanged one.
struct EqualityCase {
    const char* name;
    std::function<void(Stock&)> change;
    bool equal;
};

// The custom name, custom colour and comment compare without regard to case; the rows for other
// fields change the value itself and must break equality.
TEST(Stock, Equality) {
    const EqualityCase cases[] = {
        {"custom name case", [](Stock& s) { s.setCustomName("DIVIDERS"); }, true},
        {"comment case", [](Stock& s) { s.setComment("KEEP DRY"); }, true},
        {"custom colour case", [](Stock& s) { s.setCustomColor("SEA GREEN"); }, true},
        {"custom type text", [](Stock& s) { s.setCustomType("Ordered Red"); }, false},
        {"description text", [](Stock& s) { s.setDescription("Tab divider"); }, false},
        {"source", [](Stock& s) { s.setSource(4); }, false},
        {"coating type", [](Stock& s) { s.setCoatingType(9); }, false},
        {"name only", [](Stock& s) { s.setCustomNameOnly(false); }, false},
        {"grain", [](Stock& s) { s.setGrain(2); }, false},
        {"modulus", [](Stock& s) { s.setModulus(6); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stock s = fullStock();
        c.change(s);
        EXPECT_EQ(s == fullStock(), c.equal);
    }
    // Case folding has to reach beyond ASCII: folding only A to Z would leave these two names
    // different.
    Stock umlaut, upper;
    umlaut.setCustomName("äpfel");
    upper.setCustomName("ÄPFEL");
    EXPECT_TRUE(umlaut == upper);
}

TEST(Stock, DefaultStockPerContext) {
    struct Case {
        JobContext context;
        std::int32_t size, color, type;
    };
    const Case cases[] = {
        {kJobLevel, 1, 1, 1},
        {kCoverContext, kValueNotSet, kValueNotSet, kValueNotSet},
        {kInsertContext, kValueNotSet, kValueNotSet, kValueNotSet},
        {kExceptionContext, kValueNotSet, kValueNotSet, kValueNotSet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        // Starts from a full stock, since on a new one most cleared fields could not be told from
        // untouched ones.
        Stock s = fullStock();
        DefaultStock(&s, c.context);
        EXPECT_EQ(s.size(), c.size);
        EXPECT_EQ(s.color(), c.color);
        EXPECT_EQ(s.type(), c.type);
        EXPECT_EQ(s.width(), kValueNotSet);
        EXPECT_EQ(s.length(), kValueNotSet);
        EXPECT_EQ(s.punched(), kValueNotSet);
        EXPECT_EQ(s.weight(), kValueNotSet);
        EXPECT_EQ(s.modulus(), kValueNotSet);
        EXPECT_EQ(s.sidesCoated(), kValueNotSet);
        EXPECT_EQ(s.customType(), "");
        EXPECT_EQ(s.customColor(), "");
        EXPECT_EQ(s.description(), "");
        EXPECT_EQ(s.customName(), "");
        EXPECT_FALSE(s.customNameOnly());
        // Left as they were.
        EXPECT_EQ(s.source(), 3);
        // Stays 3 although sides coated was just cleared, so the ticket would omit it until sides
        // coated is set again.
        EXPECT_EQ(s.coatingType(), 3);
        EXPECT_EQ(s.finish(), 4);
        EXPECT_EQ(s.grain(), 1);
        EXPECT_EQ(s.comment(), "Keep dry");
    }
    // A null stock is accepted; returning from the call is the whole check.
    DefaultStock(nullptr, kJobLevel);
}

}  // namespace
}  // namespace ard
