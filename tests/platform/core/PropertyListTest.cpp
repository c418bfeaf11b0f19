/*
 * Checks that property lists come back as they were written, and that bad ones are refused with a
 * message that helps. A sample tree holding the value types goes through a file and through XML
 * text, and is compared both as a whole and value by value. Binary input is given as raw bytes or
 * made by the library's own writer, and goes to the same parse call as the XML. Refusals cover
 * broken text, colliding keys and containers nested too deep. The files lie in a temporary folder
 * named after the process, where each test uses its own file names.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/PropertyList.h"

using namespace ard;
namespace fs = std::filesystem;

namespace {

// The process id in the folder name keeps test runs at the same time from writing over each
// other's files. Creating a folder that already exists is no error, so each call may do it.
fs::path tempFile(const std::string& name) {
    auto dir = fs::temp_directory_path() / ("ard-plist-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// The numbers are chosen to show a lost width: the lowest 32-bit integer, 1 << 40, which needs 64
// bits, and 0.1 in both precisions, where rounding gives two different numbers.
Value sampleOfEveryType() {
    auto inner = Dictionary::create();
    inner->set("min32", Value::int32(-2147483648));
    inner->set("big", Value::int64(1LL << 40));
    inner->set("f32", Value::real32(0.1f));
    inner->set("f64", Value::real64(0.1));
    // XML dates carry whole seconds.
    auto arr = Array::create({Value("text"), Value(true), Value(false), Value(Data{0, 1, 254, 255}),
                              Value(Date{3600}), Value(Array::create())});
    auto root = Dictionary::create();
    root->set("inner", inner);
    root->set("list", arr);
    // Text outside ASCII, so an encoding mistake in either direction breaks the comparison.
    root->set("unicode", Value("Grüße ✓"));
    root->set("empty", Value(Dictionary::create()));
    return root;
}

}  // namespace

TEST(PropertyList, EveryValueTypeSurvivesAFileRoundTrip) {
    auto path = tempFile("all.plist");
    Value original = sampleOfEveryType();
    std::string err;
    ASSERT_TRUE(plist::writeFile(path, original, &err)) << err;
    auto back = plist::readFile(path);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, original);

    auto inner = back.value->dictionary()->getDictionary("inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->get("min32")->integer()->value, -2147483648LL);
    // Widths are checked on their own because equality ignores them: an int32 and an int64 of the
    // same value compare equal, so the comparison above would not notice a change.
    EXPECT_EQ(inner->get("min32")->integer()->width, 4);
    EXPECT_EQ(inner->get("big")->integer()->width, 8);
    // A 32-bit real keeps its float value and is recognised as one; a 64-bit 0.1 stays 64-bit.
    EXPECT_TRUE(inner->get("f32")->real()->single);
    // Narrowed back to float before comparing, as 0.1f widened to a double is not the double 0.1.
    EXPECT_EQ(static_cast<float>(inner->get("f32")->real()->value), 0.1f);
    EXPECT_FALSE(inner->get("f64")->real()->single);
    EXPECT_EQ(inner->get("f64")->real()->value, 0.1);
}

TEST(PropertyList, ReadContainersAreMutableAndWritingIsStable) {
    Value v = sampleOfEveryType();
    std::string a = plist::toXml(v);
    auto back = plist::parse(a);
    ASSERT_TRUE(back);
    // A key is added and taken out again, so the text written afterwards must match the first one
    // byte for byte.
    back.value->dictionary()->set("added", Value("x"));
    EXPECT_TRUE(back.value->dictionary()->contains("added"));
    back.value->dictionary()->remove("added");
    EXPECT_EQ(plist::toXml(*back.value), a);
    // Keys are written sorted whatever the insertion order.
    auto d = Dictionary::create();
    d->set("b", Value("2"));
    d->set("a", Value("1"));
    auto xml = plist::toXml(d);
    EXPECT_LT(xml.find("<key>a</key>"), xml.find("<key>b</key>"));
}

TEST(PropertyList, BinaryFilesAreRead) {
    // bplist00 holding the dictionary {"k": 7}.
    const unsigned char bin[] = {0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0xd1, 0x01, 0x02, 0x51, 0x6b, 0x10,
                                 0x07, 0x08, 0x0b, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0f};
    // The length is passed explicitly because the data holds zero bytes, at which a C string would
    // end.
    auto r = plist::parse(std::string_view(reinterpret_cast<const char*>(bin), sizeof bin));
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.value->dictionary()->getInt64("k"), 7);
}

TEST(PropertyList, BinaryKeysThatCollideAreRefused) {
    // bplist00 holding {"a": 2, "a\0b": 1}: the second key reads back cut short at its NUL.
    const unsigned char bin[] = {0x62,0x70,0x6c,0x69,0x73,0x74,0x30,0x30,0xd2,0x01,0x02,0x03,0x04,0x51,0x61,0x53,0x61,
                                 0x00,0x62,0x10,0x02,0x10,0x01,0x08,0x0d,0x0f,0x13,0x15,0x00,0x00,0x00,0x00,0x00,0x00,
                                 0x01,0x01,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x05,0x00,0x00,0x00,0x00,0x00,0x00,0x00,
                                 0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x17};
    auto r = plist::parse(std::string_view(reinterpret_cast<const char*>(bin), sizeof bin));
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("duplicate"), std::string::npos) << r.error;
}

TEST(PropertyList, MalformedInputGivesAnErrorNamingTheFile) {
    std::string deep = "<plist>";
    // Far past the limit of 128 levels. The tags are balanced, so depth is the only thing wrong
    // with this text.
    for (int i = 0; i < 1000; ++i) deep += "<array>";
    for (int i = 0; i < 1000; ++i) deep += "</array>";
    deep += "</plist>";
    struct Case {
        const char* name;
        std::string text;
        // Only a fragment of the message is matched: a line number for broken XML, otherwise the
        // word that tells the cause.
        const char* expected;  // part of the message
    } cases[] = {
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><str", "line 1"},
        {"not-xml", "garbage \x01\x02", "line 1"},
        {"cut-after-element", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>x</string></dict>",
         "line 1"},
        {"wrong-root", "<?xml version=\"1.0\"?><html></html>", "<plist>"},
        {"deep", deep, "nesting"},
        {"bad-binary", "bplist00\xff\xff", "binary"},
    };
    for (const auto& c : cases) {
        auto path = tempFile(std::string(c.name) + ".plist");
        // The unnamed stream is closed at the end of this statement, so the whole text is in the
        // file before it is read.
        std::ofstream(path) << c.text;
        auto r = plist::readFile(path);
        EXPECT_FALSE(r) << c.name;
        EXPECT_NE(r.error.find(path.string()), std::string::npos) << c.name << ": " << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.name << ": " << r.error;
        // Nothing was written over the file.
        std::ifstream in(path);
        std::string content((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(content, c.text) << c.name;
    }
    EXPECT_FALSE(plist::readFile(tempFile("missing.plist")));
}

// kMaxDepth nested containers are read, one more is refused, in both forms and for
// arrays and dictionaries alike.
TEST(PropertyList, NestingExactlyAtTheLimitIsReadAndOneDeeperRefused) {
    // Builds from the inside out. The innermost empty container is level one and each turn wraps
    // one more around it, so the loop starts at 1: for 128 levels it runs 127 times.
    auto nested = [](int levels, bool dictionaries) {
        Value v = dictionaries ? Value(Dictionary::create()) : Value(Array::create());
        for (int i = 1; i < levels; ++i) {
            if (dictionaries) {
                auto d = Dictionary::create();
                d->set("k", v);
                v = Value(d);
            } else {
                auto a = Array::create();
                a->append(v);
                v = Value(a);
            }
        }
        return v;
    };
    for (bool dictionaries : {false, true}) {
        for (bool binary : {false, true}) {
            SCOPED_TRACE(std::string(dictionaries ? "dictionaries" : "arrays") + (binary ? ", binary" : ", XML"));
            // Writes a tree of the given depth in the form under test. The writers have to manage
            // one level more than the reader takes, or the refusal below could not be reached.
            auto form = [&](int levels) {
                Value v = nested(levels, dictionaries);
                return binary ? plist::toBinary(v) : plist::toXml(v);
            };
            auto atLimit = plist::parse(form(plist::kMaxDepth));
            EXPECT_TRUE(atLimit) << atLimit.error;
            auto deeper = plist::parse(form(plist::kMaxDepth + 1));
            EXPECT_FALSE(deeper);
            // The limit is spelled out here, so a change of kMaxDepth needs this text changed as
            // well.
            EXPECT_NE(deeper.error.find("nesting deeper than 128 levels"), std::string::npos) << deeper.error;
        }
    }
}
