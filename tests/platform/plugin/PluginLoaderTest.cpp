/*
 * Writes plug-in bundles to disk, each broken in its own way, and checks that plugin::load refuses
 * them with an error that says what is wrong. A lambda builds each bundle and returns its path for
 * the case table. The last bundle gets its library only after the table exists, so that copy must
 * precede the loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/PropertyList.h"
#include "platform/plugin/PluginLoader.h"

using namespace ard;
namespace fs = std::filesystem;

TEST(PluginLoader, BrokenBundlesGiveErrorsNamingWhatIsMissing) {
    auto root = fs::temp_directory_path() / ("ard-loader-" + std::to_string(::getpid()));
    auto makeBundle = [&](const std::string& name, bool withInfo, const std::string& exe, const std::string& exeBytes) {
        auto b = root / (name + ".plugin");
        fs::create_directories(b / "Contents/Linux");
        if (withInfo) {
            auto info = Dictionary::create();
            info->set("CFBundleIdentifier", Value("com.example." + name));
            if (!exe.empty()) info->set("CFBundleExecutable", Value(exe));
            auto factories = Dictionary::create();
            factories->set("FD10ECA4-9139-48E2-B8BD-507DF7AA6E20", Value("NoSuchFactory"));
            info->set("CFPlugInFactories", factories);
            plist::writeFile(b / "Contents/Info.plist", info);
        }
        // With empty exeBytes no file is written, so Info.plist can name an executable that is
        // absent.
        if (!exeBytes.empty()) std::ofstream(b / "Contents/Linux" / exe) << exeBytes;
        return b.string();
    };
    struct Case {
        std::string path;
        const char* expected;
    } cases[] = {
        {makeBundle("NoInfo", false, "", ""), "Info.plist"},
        {makeBundle("NoExecutableKey", true, "", ""), "CFBundleExecutable"},
        {makeBundle("MissingExecutable", true, "Gone.so", ""), "is missing"},
        {makeBundle("NotALibrary", true, "Junk.so", "this is not an ELF file"), "cannot load"},
        {makeBundle("NoFactory", true, "libc.so", ""), ""},
    };
    // A real shared library that lacks the declared factory.
    fs::copy_file("/lib/x86_64-linux-gnu/libm.so.6", root / "NoFactory.plugin/Contents/Linux/libc.so",
                  fs::copy_options::overwrite_existing);
    // An empty string is found in any text, so the table's placeholder would check nothing. Index
    // 4 must stay the NoFactory row.
    cases[4].expected = "does not export the factory NoSuchFactory";
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(plugin::load(c.path, &err)) << c.path;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        // The error must also name the bundle folder, such as NoInfo.plugin.
        EXPECT_NE(err.find(fs::path(c.path).filename().string()), std::string::npos) << err;
    }
}
