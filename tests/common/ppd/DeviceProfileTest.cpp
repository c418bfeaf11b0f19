/*
 * Checks how device features and their defaults are looked up, first on small dictionaries built
 * in the test and then on the profile shipped in the main bundle. A feature is a dictionary with
 * properties and a syntax of keywords, a name or a number. The main bundle has to be open before
 * the TDP lookups, and the loaded profile is shared state that lasts until TDPFinalize. The last
 * test breaks a copy of the profile and reads the message this gives.
 */
#include <set>

#include <filesystem>
#include <fstream>

#include "PPDTestSupport.h"
#include "tests/support/TempFolder.h"

namespace ard {
namespace {

// Lets the cases write nested dictionaries inline. The order of the items does not carry over to
// lookups, as the case with keywords "B" and "A" shows.
DictionaryRef Dict(std::initializer_list<std::pair<const char*, Value>> items) {
    auto d = Dictionary::create();
    for (const auto& [k, v] : items) d->set(k, v);
    return d;
}

DictionaryRef FeatureWithSyntax(DictionaryRef syntax) { return Dict({{"Syntax", Value(syntax)}}); }

TEST(TDPGetFeatureDefaultValue, KeywordThenNameThenNumber) {
    auto keyword = [](std::initializer_list<std::pair<const char*, Value>> entries) { return Value(Dict(entries)); };
    // When found is false, kind and value only fill the row and are not compared.
    struct Case {
        const char* what;
        DictionaryRef feature;
        bool found;
        std::string kind;
        Value value;
    };
    // In the third case "On" has the Boolean false and "Off" the string "true", and neither counts
    // as a default. The search goes on to Name and answers "Standard", so the Number default of 3
    // is not reached.
    const Case cases[] = {
        {"default keyword", FeatureWithSyntax(Dict({{"Keyword", keyword({{"Off", Value(Dict({}))},
                                                                          {"On", Value(Dict({{"Default", true}}))}})},
                                                     {"Name", Value(Dict({{"Default", "x"}}))}})),
         true, "Keyword", Value("On")},
        {"first default keyword in key order",
         FeatureWithSyntax(Dict({{"Keyword", keyword({{"B", Value(Dict({{"Default", true}}))},
                                                       {"A", Value(Dict({{"Default", true}}))}})}})),
         true, "Keyword", Value("A")},
        {"no default keyword, a name default",
         FeatureWithSyntax(Dict({{"Keyword", keyword({{"On", Value(Dict({{"Default", false}}))},
                                                       {"Off", Value(Dict({{"Default", "true"}}))}})},
                                 {"Name", Value(Dict({{"Default", "Standard"}}))},
                                 {"Number", Value(Dict({{"Default", Value::int32(3)}}))}})),
         true, "Name", Value("Standard")},
        {"number default", FeatureWithSyntax(Dict({{"Name", Value(Dict({}))},
                                                    {"Number", Value(Dict({{"Default", Value::int32(3)}}))}})),
         true, "Number", Value::int32(3)},
        {"no default", FeatureWithSyntax(Dict({{"Keyword", keyword({{"On", Value(Dict({}))}})}})), false, "", Value()},
        {"no syntax", Dict({{"Properties", Value(Dict({}))}}), false, "", Value()},
        {"no feature", nullptr, false, "", Value()},
    };
    for (const auto& c : cases) {
        // The starting texts make a write visible: when there is no default, kind must still read
        // "untouched".
        std::string kind = "untouched";
        Value value("untouched");
        EXPECT_EQ(TDPGetFeatureDefaultValue(c.feature, kind, value), c.found) << c.what;
        if (!c.found) {
            EXPECT_EQ(kind, "untouched") << c.what;
            continue;
        }
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
}

class ShippedProfile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::OpenMainBundle());
        TDPInitialize();
    }
    // Drops the loaded profile so that the next test starts without it. After the Lookups test
    // this is a second finalise, since that test calls it too.
    void TearDown() override { TDPFinalize(); }
};

// The profile describes finishing, punch, fax and paper features, each with properties
// and one syntax; a feature tied to a PPD option uses only keywords the map knows, and a
// feature tied to hardware names a key of the installed-features table.
TEST_F(ShippedProfile, DescribesTheFamilyConsistently) {
    ArrayRef features = TDPGetFeaturesWithProperty("Category");
    // Without a lower limit, an empty or unread profile would pass the loop below without a single
    // check.
    ASSERT_GE(features->size(), 10u);
    std::set<std::string> categories, installedKeys;
    for (const auto& row : InstalledFeatures) installedKeys.insert(row.featureKey);
    for (const Value& v : *features) {
        DictionaryRef feature = v.dictionary();
        ASSERT_TRUE(feature);
        // Categories are dereferenced as strings, so a feature with any other type there would
        // break the test rather than fail a comparison.
        categories.insert(*TDPGetFeatureProperty(feature, "Category")->string());
        int syntaxes = 0;
        // Adds 1 for each of the three kinds that is present; a feature with none could be given
        // no setting.
        for (const char* kind : {"Keyword", "Name", "Number"}) syntaxes += TDPGetFeatureSyntax(feature, kind) != nullptr;
        EXPECT_GE(syntaxes, 1);
        if (const Value* hardware = TDPGetFeatureProperty(feature, "InstalledFeature")) {
            EXPECT_TRUE(installedKeys.count(*hardware->string())) << *hardware->string();
        }
        const Value* ppdKeyword = TDPGetFeatureProperty(feature, "PPDKeyword");
        const Value* keywords = TDPGetFeatureSyntax(feature, "Keyword");
        // The keyword check needs both a PPD option and a keyword list; features set by name or
        // number alone have nothing to map.
        if (!ppdKeyword || !keywords) continue;
        for (const auto& [keyword, entry] : *keywords->dictionary())
            EXPECT_NE(PPDTicketValueForChoice(*ppdKeyword->string(), keyword), -1)
                << *ppdKeyword->string() << " " << keyword;
    }
    // The comparison is exact, so a category added to the profile must be added here too.
    EXPECT_EQ(categories, (std::set<std::string>{"Fax", "Finishing", "Paper", "Punch"}));
}

TEST_F(ShippedProfile, Lookups) {
    DictionaryRef stapling = TDPGetFeature("Stapling");
    ASSERT_TRUE(stapling);
    EXPECT_EQ(TDPGetFeature("Stapling"), stapling);
    TDPInitialize();
    EXPECT_EQ(TDPGetFeature("Stapling"), stapling) << "a second initialisation keeps the loaded profile";
    EXPECT_FALSE(TDPGetFeature("Laminating"));
    EXPECT_EQ(*TDPGetFeatureProperty(stapling, "PPDKeyword"), Value("StapleLocation"));
    // A missing property or syntax is a null pointer, so callers must test before they
    // dereference, while the list lookups below answer with an empty array.
    EXPECT_EQ(TDPGetFeatureProperty(stapling, "Colour"), nullptr);
    EXPECT_EQ(TDPGetFeatureSyntax(stapling, "Number"), nullptr);

    std::string kind;
    Value value;
    ASSERT_TRUE(TDPGetFeatureDefaultValue(TDPGetFeature("FaxCoverSheet"), kind, value));
    EXPECT_EQ(kind, "Name");
    EXPECT_EQ(value, Value("Standard"));
    ASSERT_TRUE(TDPGetFeatureDefaultValue(TDPGetFeature("PaperWeight"), kind, value));
    EXPECT_EQ(kind, "Number");

    ArrayRef fax = TDPGetFeaturesWithPropertyAndValue("Category", Value("Fax"));
    EXPECT_EQ(fax->size(), 4u);
    for (const Value& v : *fax) EXPECT_EQ(*TDPGetFeatureProperty(v.dictionary(), "Category"), Value("Fax"));
    EXPECT_TRUE(TDPGetFeaturesWithPropertyAndValue("Category", Value("Laminating"))->empty());

    ArrayRef simplexOnly = TDPGetKeywordsWithPropertyAndValue(TDPGetFeature("MediaType"), "AllowsDuplex", Value(false));
    EXPECT_EQ(simplexOnly->size(), 3u) << "transparencies, labels and envelopes";
    ArrayRef twoStaples = TDPGetKeywordsWithPropertyAndValue(stapling, "StapleCount", Value::int32(2));
    ASSERT_EQ(twoStaples->size(), 1u);
    // The result holds the keywords' entries, not their names, which is why Position is read from
    // the entry's own Properties.
    EXPECT_EQ(*twoStaples->at(0).dictionary()->getDictionary("Properties")->get("Position"), Value("Left"));
    // PaperWeight takes its default from Number; asking it for keywords gives an empty array, not
    // null.
    EXPECT_TRUE(TDPGetKeywordsWithPropertyAndValue(TDPGetFeature("PaperWeight"), "Unit", Value("gsm"))->empty());

    TDPFinalize();
    EXPECT_FALSE(TDPGetFeature("Stapling"));
    EXPECT_TRUE(TDPGetFeaturesWithProperty("Category")->empty());
}

}  // namespace
}  // namespace ard

namespace ard {
namespace {

// A damaged profile is not used, and standard error says which file and what is wrong.
TEST(DamagedProfile, IsNamedWithTheParsersProblem) {
    ard::test::UniqueFolder folder;
    const std::string copy = folder.path() + "/Trellan.plugin";
    // Works on a copy, since the profile is about to be overwritten and the built bundle serves
    // other tests.
    std::filesystem::copy(ARD_BUNDLE_DIR "/Trellan.plugin", copy, std::filesystem::copy_options::recursive);
    const std::string profile = copy + "/Contents/Resources/Device Profile.plist";
    // Truncates the profile and leaves its tags unclosed, so the parser has to fail.
    std::ofstream(profile, std::ios::trunc) << "<plist><dict><key>Features</key>";
    // The returned bundle is not kept, yet the message must name the copy's profile: opening the
    // copy is what points the lookup at it.
    ASSERT_TRUE(Bundle::open(copy));
    TDPInitialize();
    ::testing::internal::CaptureStderr();
    // The profile is read at the first lookup and not in TDPInitialize, so the capture goes around
    // this call.
    EXPECT_FALSE(TDPGetFeature("Stapling"));
    std::string err = ::testing::internal::GetCapturedStderr();
    TDPFinalize();
    // Searching backwards from position 0 can match only at the start, so this means "begins with
    // the path".
    EXPECT_EQ(err.rfind(profile + ": ", 0), 0u) << err;
    EXPECT_NE(err.find("(the device profile is not used)\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace ard
