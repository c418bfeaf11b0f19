// The About dialog's model and version lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "advanced/AboutDialog.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "tests/support/TempFolder.h"

namespace ard::advanced {
namespace {

// The text taken off is the word together with the space after it, at the start or the end and as
// often as it repeats. So "Tarvo Tarvo Ardenta" becomes "Ardenta", while "Ardenta 7100 Tarvo "
// keeps the space before the word. A final "Tarvo" without a space, or one joined by a hyphen,
// stays.
TEST(AboutText, MakerNameIsTrimmedFromTheEnds) {
    struct Case {
        const char* name;
        const char* shown;
    };
    for (const Case& c : {Case{"Tarvo Ardenta 7110A", "Ardenta 7110A"}, Case{"Ardenta 7105", "Ardenta 7105"},
                          Case{"Ardenta 7100 Tarvo ", "Ardenta 7100 "}, Case{"Tarvo Tarvo Ardenta", "Ardenta"},
                          Case{"Tarvo-Ardenta 7110", "Tarvo-Ardenta 7110"}, Case{"Ardenta by Tarvo", "Ardenta by Tarvo"},
                          Case{"", ""}}) {
        EXPECT_EQ(AboutModelText(c.name), c.shown) << c.name;
    }
}

// A bundle folder with the given Info.plist entries and a "DriverVersion" text.
class TempBundle {
public:
    TempBundle(const char* name, const DictionaryRef& info) {
        // The folders must exist before the property lists are written into them.
        path_ = std::filesystem::path(folder_.path()) / name;
        std::filesystem::create_directories(path_ / "Contents/Resources/en.lproj");
        plist::writeFile(path_ / "Contents/Info.plist", Value(info));
        auto strings = Dictionary::create();
        strings->set("DriverVersion", "Driver Version");
        plist::writeFile(path_ / "Contents/Resources/en.lproj/Localizable.strings", Value(strings));
    }
    ~TempBundle() = default;
    std::string path() const { return path_.string(); }

private:
    ard::test::UniqueFolder folder_;  // its own, so that suites running side by side never meet
    std::filesystem::path path_;
};

TEST(AboutText, VersionLineNeedsAllThreeParts) {
    struct Case {
        const char* folder;
        const char* shortVersion;  // nullptr: missing
        const char* version;
        const char* shown;
    };
    for (const Case& c : {Case{"about-full.plugin", "7.0.1", "701", "Driver Version 7.0.1 (701)"},
                          Case{"about-noshort.plugin", nullptr, "701", ""},
                          Case{"about-noversion.plugin", "7.0.1", nullptr, ""}}) {
        auto info = Dictionary::create();
        info->set("CFBundleIdentifier", std::string("com.tarvo.test.") + c.folder);
        // A null version leaves the key out of Info.plist altogether; it is not stored as an empty
        // string.
        if (c.shortVersion) info->set("CFBundleShortVersionString", c.shortVersion);
        if (c.version) info->set("CFBundleVersion", c.version);
        // Declared before the bundle, so it is destroyed after it and the files are still there
        // while the version line is built.
        TempBundle folder(c.folder, info);
        std::string error;
        auto bundle = Bundle::open(folder.path(), &error);
        // Stops the test with the open error, since the next line dereferences the bundle.
        ASSERT_TRUE(bundle) << error;
        EXPECT_EQ(AboutVersionText(*bundle), c.shown) << c.folder;
    }
}

}  // namespace
}  // namespace ard::advanced
