/*
 * Checks the helpers that fetch tickets from a print session and read or write typed values in
 * dictionaries. Reads hand their result back through an argument and leave it alone when they find
 * nothing usable, so several tests preload it with a known value to see that.
 */
#include <gtest/gtest.h>

#include "common/ticket/TicketAccess.h"

using namespace ard;

TEST(TicketAccess, GetTicketFromSessionLeavesTicketUnchangedWhenAbsent) {
    print::PrintSession session;
    print::TicketRef ticket;
    EXPECT_EQ(GetTicketFromSession(&session, "PMPrintSettingsTicket", ticket), 0);
    EXPECT_EQ(ticket, session.printSettings());

    // Starts non-null, so that a lookup that cleared it would be noticed. An absent item still
    // returns 0; a null session does not.
    print::TicketRef untouched = print::Ticket::create();
    auto before = untouched;
    EXPECT_EQ(GetTicketFromSession(&session, "NoSuchItem", untouched), 0);
    EXPECT_EQ(untouched, before);
    EXPECT_NE(GetTicketFromSession(nullptr, "PMPrintSettingsTicket", ticket), 0);
}

TEST(TicketAccess, GetCFIndexFromCFDictionary) {
    auto d = Dictionary::create();
    d->set("n", Value::int32(42));
    d->set("r", Value::real64(2.9));
    d->set("s", Value("42"));
    long v = -1;
    EXPECT_TRUE(GetCFIndexFromCFDictionary(d, "n", v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(GetCFIndexFromCFDictionary(d, "r", v));
    // The fraction is cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(v, 2);
    v = -1;
    EXPECT_FALSE(GetCFIndexFromCFDictionary(d, "s", v));  // a string is not a number
    EXPECT_FALSE(GetCFIndexFromCFDictionary(d, "absent", v));
    EXPECT_FALSE(GetCFIndexFromCFDictionary(nullptr, "n", v));
    EXPECT_EQ(v, -1);
}

TEST(TicketAccess, NumbersKeepTheirTypeAndRange) {
    auto d = Dictionary::create();
    float f = 1.5f;
    std::int16_t s = -3;
    // The type must match the variable behind the pointer, which is how the helper knows what to
    // read.
    CFDictionarySetNumber(d, "f", &f, NumberType::Float32);
    CFDictionarySetNumber(d, "s", &s, NumberType::SInt16);
    EXPECT_TRUE(d->get("f")->real()->single);
    EXPECT_EQ(d->get("s")->integer()->width, 2);

    double outD = 0;
    EXPECT_TRUE(CFDictionaryGetNumber(d, "f", &outD, NumberType::Float64));
    EXPECT_EQ(outD, 1.5);
    WriteTicketValue(d, "big", 100000);
    std::int8_t small = 9;
    // 100000 does not fit the range -128 to 127, so the read fails instead of storing a truncated
    // number.
    EXPECT_FALSE(CFDictionaryGetNumber(d, "big", &small, NumberType::SInt8));
    EXPECT_EQ(small, 9);
    d->set("str", Value("1"));
    std::int32_t i = 0;
    EXPECT_FALSE(CFDictionaryGetNumber(d, "str", &i, NumberType::SInt32));
}

TEST(TicketAccess, CStringsAreDecodedFromTheirEncoding) {
    auto d = Dictionary::create();
    // The literal is split because a hex escape takes every hex digit after it, and e is one.
    CFDictionarySetCString(d, "latin", "Gr\xfc\xdf" "e", "ISO-8859-1");
    EXPECT_EQ(*d->getString("latin"), "Grüße");
    CFDictionarySetCString(d, "utf8", "Grüße");
    EXPECT_EQ(*d->getString("utf8"), "Grüße");
    CFDictionarySetCString(d, "bad", "\xff\xfe", "UTF-16LE-NO-SUCH");
    EXPECT_FALSE(d->contains("bad"));
    // Bytes that are not UTF-8 are no text in it: nothing is stored.
    CFDictionarySetCString(d, "notUtf8", "Gr\xfc\xdf" "e");
    EXPECT_FALSE(d->contains("notUtf8"));
}

TEST(TicketAccess, GetDictionaryOrCreateReturnsTheSameDictionary) {
    auto outer = Dictionary::create();
    auto a = CFDictionaryGetDictionaryOrCreate(outer, "inner");
    auto b = CFDictionaryGetDictionaryOrCreate(outer, "inner");
    ASSERT_TRUE(a);
    // Compares references, not contents: the second call finds what the first one stored.
    EXPECT_EQ(a, b);
    EXPECT_EQ(outer->size(), 1u);
    EXPECT_EQ(CFDictionaryGetDictionaryOrCreate(nullptr, "inner"), nullptr);
}

TEST(TicketAccess, ReleaseAndNullOnAnEmptyReference) {
    DictionaryRef ref;
    CFReleaseAndNULL(&ref);
    EXPECT_EQ(ref, nullptr);
    ref = Dictionary::create();
    CFReleaseAndNULL(&ref);
    EXPECT_EQ(ref, nullptr);
    // The type is spelled out because it cannot be deduced from nullptr.
    CFReleaseAndNULL<DictionaryRef>(nullptr);
}
