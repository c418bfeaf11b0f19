/*
 * Checks the basic value types and the bundles that are built on them. The value tests cover
 * shared and copied containers and the rules for converting and comparing numbers; UUIDs and
 * four-character codes are parsed and written back. The bundle tests first lay out a small plugin
 * folder on disk, with an Info.plist and one string table for each of two languages, and then open
 * it and look strings up. The language comes from the LANGUAGE environment variable, which the
 * fixture saves and sets again after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Bundle.h"
#include "platform/core/FourCC.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Uuid.h"
#include "platform/core/Value.h"

using namespace ard;
namespace fs = std::filesystem;

TEST(Value, ContainersShareIdentityUntilDeepCopied) {
    auto inner = Dictionary::create();
    auto outer = Dictionary::create();
    outer->set("inner", inner);
    outer->getDictionary("inner")->set("k", Value::int32(1));
    EXPECT_EQ(inner->getInt64("k"), 1);  // the same object for every holder

    // A deep copy takes nested containers along too, so the change to the copy's inner dictionary
    // must not show in the original.
    Value copy = Value(outer).deepCopy();
    copy.dictionary()->getDictionary("inner")->set("k", Value::int32(2));
    EXPECT_EQ(inner->getInt64("k"), 1);
    EXPECT_FALSE(Value(outer) == copy);
}

TEST(Value, NumbersConvertAndCompareByKind) {
    // Conversion cuts towards zero: -3.7 gives -3, where rounding down would give -4.
    EXPECT_EQ(Value::real64(-3.7).toInt64(), -3);
    EXPECT_FALSE(Value::int64(1LL << 40).toInt32());
    // The 32-bit bounds themselves convert; one past either is refused.
    const struct {
        // Held in 64 bits, so that the values one past each bound can be formed without
        // overflowing an int.
        std::int64_t value;
        bool converts;
    } bounds[] = {{INT32_MAX, true}, {INT32_MIN, true}, {std::int64_t(INT32_MAX) + 1, false},
                  {std::int64_t(INT32_MIN) - 1, false}};
    for (const auto& b : bounds) {
        auto converted = Value::int64(b.value).toInt32();
        EXPECT_EQ(converted.has_value(), b.converts) << b.value;
        if (converted) {
            EXPECT_EQ(*converted, b.value);
        }
    }
    // Text is not parsed as a number, even when it is all digits.
    EXPECT_FALSE(Value("5").toInt64());
    // The width does not matter for equality, but the kind does: an integer never equals a real
    // here, even for the same 5.
    EXPECT_EQ(Value::int32(5), Value::int64(5));
    EXPECT_FALSE(Value::int32(5) == Value::real64(5));
}

TEST(Uuid, ParsesEitherCaseAndComparesAsUuid) {
    auto a = Uuid::parse("bdb091f4-e57f-11d3-b5cc-0050e4603277");
    auto b = Uuid::parse("BDB091F4-E57F-11D3-B5CC-0050E4603277");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(a->str(), "BDB091F4-E57F-11D3-B5CC-0050E4603277");
    // One digit short, 35 characters. The next text has the right length of 36, so the length
    // alone must not be enough.
    EXPECT_FALSE(Uuid::parse("BDB091F4-E57F-11D3-B5CC-0050E460327"));
    EXPECT_FALSE(Uuid::parse("not a uuid at all, but 36 chars long"));
}

TEST(FourCC, LiteralsAndText) {
    constexpr FourCC ok("ok  ");
    // The first character lands in the highest byte: 'o' is 0x6f, 'k' 0x6b and each space 0x20.
    static_assert(ok.value == 0x6f6b2020);
    FourCC parsed;
    ASSERT_TRUE(FourCC::parse("TPDE", parsed));
    EXPECT_EQ(parsed.str(), "TPDE");
    EXPECT_FALSE(FourCC::parse("TPD", parsed));
}

// A sample plugin in a temporary folder. The German table lacks one key that the English one has,
// which is what the fallback case needs.
class BundleStrings : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("ard-bundle-" + std::to_string(::getpid())) / "Sample.plugin";
        fs::create_directories(root / "Contents/Resources/en.lproj");
        fs::create_directories(root / "Contents/Resources/de.lproj");
        auto info = Dictionary::create();
        info->set("CFBundleIdentifier", Value("com.example.sample"));
        info->set("CFBundleExecutable", Value("Sample.so"));
        ASSERT_TRUE(plist::writeFile(root / "Contents/Info.plist", info));
        writeTable("en", {{"Hello", "Hello"}, {"OnlyEnglish", "English only"}});
        writeTable("de", {{"Hello", "Hallo"}});
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        // The copy also stays valid when the tests change the variable.
        saved = std::getenv("LANGUAGE") ? std::getenv("LANGUAGE") : "";
    }
    void TearDown() override { ::setenv("LANGUAGE", saved.c_str(), 1); }
    void writeTable(const std::string& lang, std::vector<std::pair<std::string, std::string>> rows) {
        auto d = Dictionary::create();
        for (auto& [k, v] : rows) d->set(k, Value(v));
        // A string table is an ordinary property list holding one dictionary. A failed write ends
        // only this helper, not the SetUp that called it.
        ASSERT_TRUE(plist::writeFile(root / "Contents/Resources" / (lang + ".lproj") / "Localizable.strings", d));
    }
    fs::path root;
    std::string saved;
};

TEST_F(BundleStrings, LanguageFallbackAndMissingKey) {
    std::string err;
    auto bundle = Bundle::open(root, &err);
    ASSERT_TRUE(bundle) << err;
    EXPECT_EQ(Bundle::findByIdentifier("com.example.sample"), bundle);
    // The temporary folder may be reached through a symbolic link, so the expected path is made
    // canonical as well. The fixture creates no such executable: the path is put together from
    // Info.plist, not found on disk.
    EXPECT_EQ(bundle->executablePath(), fs::canonical(root).string() + "/Contents/Linux/Sample.so");

    struct Case {
        const char* language;
        const char* key;
        const char* expected;
    } cases[] = {
        {"de_DE.UTF-8", "Hello", "Hallo"},
        {"de_DE.UTF-8", "OnlyEnglish", "English only"},  // falls back to English
        {"fr", "Hello", "Hello"},                        // a language without a table
        {"de", "NoSuchKey", "STRING NOT FOUND"},
    };
    // The bundle stays open while the language changes, so each lookup must go by the current
    // setting and not the one at opening.
    for (const auto& c : cases) {
        ::setenv("LANGUAGE", c.language, 1);
        EXPECT_EQ(bundle->localizedString(c.key), c.expected) << c.language << " " << c.key;
    }
    EXPECT_EQ(bundle->localizedString("Hello", "NoSuchTable"), "STRING NOT FOUND");
}

TEST_F(BundleStrings, MissingInfoPlistIsAClearError) {
    auto bare = root.parent_path() / "Bare.plugin";
    fs::create_directories(bare / "Contents");
    std::string err;
    EXPECT_FALSE(Bundle::open(bare, &err));
    EXPECT_NE(err.find("Info.plist"), std::string::npos) << err;
    // Here the folder itself does not exist. The message is reused, but the earlier one names only
    // Bare.plugin, so old text could not satisfy the check below.
    EXPECT_FALSE(Bundle::open(root.parent_path() / "Nowhere.plugin", &err));
    EXPECT_NE(err.find("Nowhere.plugin"), std::string::npos) << err;
}
