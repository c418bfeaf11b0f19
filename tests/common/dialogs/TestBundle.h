// A bundle made for a test in a temporary folder: Info.plist values, English strings and
// any resource files.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"

namespace ard::test {

// What MakeTestBundle writes to disk: info goes into Info.plist beside the identifier, strings
// into the English table.
struct TestBundleContents {
    std::string name;  // folder name, unique per test
    std::map<std::string, Value> info;
    std::map<std::string, std::string> strings;  // en.lproj/Localizable.strings
};

// The process ID keeps test programs running at the same time out of each other's folders.
inline std::string TestBundleRoot(const std::string& name) {
    return ::testing::TempDir() + "dialoghelpers-" + std::to_string(::getpid()) + "-" + name + ".plugin";
}

inline std::shared_ptr<Bundle> MakeTestBundle(const TestBundleContents& contents) {
    namespace fs = std::filesystem;
    std::string root = TestBundleRoot(contents.name);
    // Files left by an earlier call with the same name would otherwise mix with the new ones.
    fs::remove_all(root);
    fs::create_directories(root + "/Contents/Resources/en.lproj");
    auto info = Dictionary::create();
    info->set("CFBundleIdentifier", std::string("com.tarvo.test." + contents.name));
    for (const auto& [k, v] : contents.info) info->set(k, v);
    EXPECT_TRUE(plist::writeFile(root + "/Contents/Info.plist", Value(info)));
    auto strings = Dictionary::create();
    for (const auto& [k, v] : contents.strings) strings->set(k, v);
    EXPECT_TRUE(plist::writeFile(root + "/Contents/Resources/en.lproj/Localizable.strings", Value(strings)));
    std::string error;
    auto bundle = Bundle::open(root, &error);
    // ASSERT macros need a function that returns void, so a failure here only marks the test as
    // failed. The caller then gets a null bundle and must check it before use.
    EXPECT_TRUE(bundle) << error;
    return bundle;
}

}  // namespace ard::test
