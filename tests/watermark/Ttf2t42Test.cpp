// The ttf2t42 command-line tool: the font's own PostScript name by default, the
// program on standard output, and a failure status without output for a bad font.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "tests/watermark/Type42TestSupport.h"
#include "tools/ttf2t42/PostScriptName.h"

namespace ard::test {
namespace {

struct CommandResult {
    // The raw value from pclose, not an exit code: 0 means the command exited with 0, and -1 stays
    // when the pipe could not be opened.
    int status;
    std::string out;
};

// popen hands the command to a shell, so quotes and redirections in it take effect. Only standard
// output is collected.
CommandResult run(const std::string& command) {
    CommandResult r{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[1 << 16];
    // Reads until end of file before pclose, so the tool is never stopped by a full or closed
    // pipe; append takes the length, so zero bytes survive.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    r.status = pclose(pipe);
    return r;
}

TEST(Ttf2t42, WritesTheGoldenProgramUnderTheFontsOwnName) {
    // No name is given, so the output can equal the golden file only if the tool finds
    // ArdentaTest-Regular in the font itself.
    const CommandResult r = run(std::string(TTF2T42) + " " + fixturePath("golden.ttf"));
    EXPECT_EQ(r.status, 0);
    const std::vector<uint8_t> golden = readBytes(fixturePath("golden.t42"));
    EXPECT_EQ(r.out, std::string(golden.begin(), golden.end()));
    const CommandResult named = run(std::string(TTF2T42) + " " + fixturePath("golden.ttf") + " Other-Name");
    EXPECT_EQ(named.status, 0);
    EXPECT_NE(named.out.find("/FontName /Other-Name def\n"), std::string::npos);
}

TEST(Ttf2t42, RefusesWithoutOutput) {
    // The inputs are a file that is no TrueType font, a missing file, and a bad name whose quotes
    // keep it one argument.
    for (const std::string& args : {fixturePath("golden.t42"), std::string("/nonexistent.ttf"),
                                   fixturePath("golden.ttf") + " 'Two Words'"}) {
        const CommandResult r = run(std::string(TTF2T42) + " " + args + " 2>/dev/null");
        EXPECT_NE(r.status, 0) << args;
        EXPECT_EQ(r.out, "") << args;
    }
}

TEST(PostScriptName, FromTheNameTable) {
    EXPECT_EQ(postScriptNameOf(readBytes(fixturePath("golden.ttf"))), "ArdentaTest-Regular");
    EXPECT_EQ(postScriptNameOf(readBytes(kLiberationSans)), "LiberationSans");
    EXPECT_EQ(postScriptNameOf(readBytes(kDejaVuSans)), "DejaVuSans");
    std::vector<uint8_t> font = readBytes(fixturePath("golden.ttf"));
    const auto name = find_table("name", font);
    ASSERT_TRUE(name);
    // Leaves the 6-byte table header and 2 bytes of the first 12-byte record.
    font.resize(name->offset + 8);  // the name records cut off
    EXPECT_EQ(postScriptNameOf(font), std::nullopt);
}

}  // namespace
}  // namespace ard::test
