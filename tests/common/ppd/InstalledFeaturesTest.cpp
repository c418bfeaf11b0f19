/*
 * Loads the installable options marked in sample PPD files and checks which features count as
 * installed, with their ticket values and localised names. A load matches the PPD's marked choices
 * against a table of rows; the queries then take only a key and answer from that stored state. The
 * state is shared by the whole program and a second load is refused until an unload, so the tests
 * work inside a SessionScope that also sets the current PPD.
 */
#include <filesystem>
#include <set>

#include "PPDTestSupport.h"
#include "platform/core/PropertyList.h"

namespace ard {
namespace {

using test::PPDVariant;
using test::SamplePPD;
using test::SessionScope;

// InstalledKeys asks for these keys only. A key added to the feature table must be added here as
// well, or the model tests will not notice it.
const char* const kFeatureKeys[] = {"DualPunchKey",    "TriplePunchKey", "QuadruplePunchKey", "FaxKey",
                                    "Offset",          "SingleStapleKey", "DualStapleKey",   "BookletFoldKey",
                                    "SBBookletMaker",  "FinisherModuleKey"};

std::set<std::string> InstalledKeys() {
    std::set<std::string> out;
    for (const char* key : kFeatureKeys)
        if (getInstalledFeature(key)) out.insert(key);
    return out;
}

// The installed set is complete: a key missing from it must not be installed for that model.
struct ModelCase {
    const char* ppd;
    std::set<std::string> installed;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.ppd; }
class InstalledFeaturesOfModel : public ::testing::TestWithParam<ModelCase> {};

// Each model's installable options (finisher class, punch unit, fax card) installs
// exactly the features its rows name.
TEST_P(InstalledFeaturesOfModel, FollowTheInstallableOptions) {
    SessionScope scope(SamplePPD(GetParam().ppd));
    // A load succeeds when the options group is found, even if nothing is installed, as with
    // Ardenta7100.
    ASSERT_TRUE(LoadInstallableOptions(PPDGetCurrent(), InstalledFeatures));
    EXPECT_EQ(InstalledKeys(), GetParam().installed);
}

INSTANTIATE_TEST_SUITE_P(
    Models, InstalledFeaturesOfModel,
    ::testing::Values(
        ModelCase{"Ardenta7100.ppd", {}},
        ModelCase{"Ardenta7105.ppd", {"Offset"}},
        ModelCase{"Ardenta7105A.ppd", {"Offset", "SingleStapleKey", "DualPunchKey", "TriplePunchKey", "FaxKey"}},
        ModelCase{"Ardenta7110.ppd",
                  {"Offset", "SingleStapleKey", "DualStapleKey", "DualPunchKey", "QuadruplePunchKey"}},
        ModelCase{"Ardenta7110A.ppd", {"SingleStapleKey", "DualStapleKey", "BookletFoldKey", "SBBookletMaker",
                                       "QuadruplePunchKey", "FaxKey"}},
        ModelCase{"Ardenta7110A-UTF8.ppd", {"SingleStapleKey", "DualStapleKey", "BookletFoldKey", "SBBookletMaker",
                                            "QuadruplePunchKey", "FaxKey"}}),
    [](const auto& info) {
        // Test names allow only letters, digits and underscores: "Ardenta7110A-UTF8.ppd" is cut at
        // the dot and becomes "Ardenta7110A_UTF8".
        std::string name = info.param.ppd;
        name = name.substr(0, name.find('.'));
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

TEST(InstalledFeatures, RecordsTheMarkedChoices) {
    SessionScope scope(SamplePPD("Ardenta7110A.ppd"));
    std::string choice;
    EXPECT_FALSE(getInstallableOptionValue("TRFinisher", choice)) << "nothing before loading";
    EXPECT_FALSE(getInstalledFeature("SingleStapleKey"));
    ASSERT_TRUE(LoadInstallableOptions(PPDGetCurrent(), InstalledFeatures));
    ASSERT_TRUE(getInstallableOptionValue("TRFinisher", choice));
    EXPECT_EQ(choice, "SBClassBooklet");
    ASSERT_TRUE(getInstallableOptionValue("TRHolePunchUnit", choice));
    EXPECT_EQ(choice, "HolePunch4");
    EXPECT_FALSE(getInstallableOptionValue("Duplex", choice)) << "only the InstallableOptions group is recorded";
    EXPECT_FALSE(getInstalledFeature(""));
}

TEST(InstalledFeatures, NoInstallableOptionsGroup) {
    // Only the group is renamed and its options stay in the file, so the load must depend on the
    // group name and not on finding the options.
    SessionScope scope(PPDVariant("Ardenta7110A.ppd",
                                  {{"*OpenGroup: InstallableOptions", "*OpenGroup: Accessories/Accessories"},
                                   {"*CloseGroup: InstallableOptions", "*CloseGroup: Accessories"}},
                                  "nogroup.ppd"));
    // Rules out a PPD that failed to open as the reason for the false below.
    ASSERT_NE(PPDGetCurrent(), nullptr);
    EXPECT_FALSE(LoadInstallableOptions(PPDGetCurrent(), InstalledFeatures));
    EXPECT_EQ(InstalledKeys(), std::set<std::string>{});
}

// A second load without an unload changes nothing; after an unload the next PPD counts.
TEST(InstalledFeatures, LoadsOncePerDialog) {
    // This model installs nothing, so any key that appears after the refused second load could
    // only come from the booklet PPD.
    SessionScope scope(SamplePPD("Ardenta7100.ppd"));
    ASSERT_TRUE(LoadInstallableOptions(PPDGetCurrent(), InstalledFeatures));
    PpdFile booklet = PPDOpenFile(SamplePPD("Ardenta7110A.ppd"));
    ASSERT_TRUE(booklet);
    // The booklet PPD is passed in directly and is not the current one, so the load works on its
    // argument. It is refused here because the first load is still in force.
    EXPECT_FALSE(LoadInstallableOptions(booklet.get(), InstalledFeatures));
    EXPECT_EQ(InstalledKeys(), std::set<std::string>{});
    UnloadInstallableOptions();
    EXPECT_TRUE(LoadInstallableOptions(booklet.get(), InstalledFeatures));
    EXPECT_TRUE(getInstalledFeature("SBBookletMaker"));
    UnloadInstallableOptions();
    EXPECT_FALSE(getInstalledFeature("SBBookletMaker"));
}

// Rows without an installable option always hold; the first holding row of a key answers.
TEST(InstalledFeatures, OwnTableRowsAndTicketValues) {
    // A row holds when its option is marked with its choice, and its last number is the ticket
    // value. Two rows match SBClassBooklet, and 2 wins over 3 because it comes first. The table is
    // static because the queries use it after the load without being given it again.
    static constexpr _InstalledFeatureMap table[] = {
        {"Always", nullptr, nullptr, nullptr, 7},
        {"Finisher", "TRFinisher", "OCT", nullptr, 1},
        {"Finisher", "TRFinisher", "SBClassBooklet", nullptr, 2},
        {"Finisher", "TRFinisher", "SBClassBooklet", nullptr, 3},
    };
    struct Case {
        const char* ppd;
        const char* key;
        bool holds;
        std::int32_t value;
    };
    // Ardenta7105 has OCT marked and gets 1, while Ardenta7100 matches no Finisher row. FaxKey is
    // a row of the standard table, not of this one, so it does not hold.
    const Case cases[] = {
        {"Ardenta7110A.ppd", "Finisher", true, 2}, {"Ardenta7105.ppd", "Finisher", true, 1},
        {"Ardenta7100.ppd", "Finisher", false, -9}, {"Ardenta7100.ppd", "Always", true, 7},
        {"Ardenta7100.ppd", "FaxKey", false, -9},   // not a row of the table in force
    };
    for (const auto& c : cases) {
        // A new scope per case is needed: a load on top of the previous one would be refused and
        // the old choices would answer.
        SessionScope scope(SamplePPD(c.ppd));
        LoadInstallableOptions(PPDGetCurrent(), table);
        // A value no row uses, so the comparison shows that a failed lookup leaves the output
        // alone.
        std::int32_t value = -9;
        EXPECT_EQ(getInstallableOptionTicketValue(c.key, value), c.holds) << c.ppd << " " << c.key;
        EXPECT_EQ(value, c.value) << c.ppd << " " << c.key;
        EXPECT_EQ(getInstalledFeature(c.key), c.holds) << c.ppd << " " << c.key;
    }
}

// A bundle with a string table, written by the test.
std::shared_ptr<Bundle> StringsBundle() {
    // The process ID keeps parallel runs apart. Write results are not checked here; the caller
    // checks the bundle it gets.
    std::string root = ::testing::TempDir() + "features-" + std::to_string(::getpid()) + ".plugin";
    std::filesystem::create_directories(root + "/Contents/Resources/en.lproj");
    auto info = Dictionary::create();
    info->set("CFBundleIdentifier", "com.tarvo.test.features");
    plist::writeFile(root + "/Contents/Info.plist", Value(info));
    auto strings = Dictionary::create();
    // These are the only two keys in the table. The one for a single staple is left out so that a
    // failed string lookup can be tested.
    strings->set("4HolePunch", "4 Holes");
    strings->set("2 Staples", "2 Staples");
    plist::writeFile(root + "/Contents/Resources/en.lproj/Localizable.strings", Value(strings));
    return Bundle::open(root);
}

TEST(InstalledFeatures, LocalizedFeatureNames) {
    auto bundle = StringsBundle();
    ASSERT_TRUE(bundle);
    struct Case {
        const char* ppd;
        const char* key;
        std::optional<std::string> text;
    };
    // There are three outcomes: the text; no value when the feature is not installed or its row
    // has no localisation key; and kStringNotFound when the row has a key that the bundle's table
    // lacks.
    const Case cases[] = {
        {"Ardenta7110A.ppd", "QuadruplePunchKey", "4 Holes"},   // HolePunch4
        {"Ardenta7110.ppd", "QuadruplePunchKey", "4 Holes"},    // HolePunch24
        {"Ardenta7100.ppd", "QuadruplePunchKey", std::nullopt},  // not installed
        {"Ardenta7110A.ppd", "FaxKey", std::nullopt},           // installed, no localisation key
        {"Ardenta7110A.ppd", "DualStapleKey", "2 Staples"},
        {"Ardenta7110A.ppd", "SingleStapleKey", kStringNotFound},  // key missing from the table
    };
    for (const auto& c : cases) {
        SessionScope scope(SamplePPD(c.ppd));
        LoadInstallableOptions(PPDGetCurrent(), InstalledFeatures);
        EXPECT_EQ(CopyLocalizedStringForInstalledFeatureFromPlugin(c.key, bundle.get()), c.text) << c.ppd << " " << c.key;
        // Without a bundle there is no value even for an installed feature, so this differs from a
        // key missing in the table.
        EXPECT_EQ(CopyLocalizedStringForInstalledFeatureFromPlugin(c.key, nullptr), std::nullopt);
    }
}

}  // namespace
}  // namespace ard
