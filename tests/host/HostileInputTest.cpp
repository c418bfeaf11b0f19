// printdialog given files that are not what they claim: a FIFO, a device, a folder or a
// huge file as PPD, ticket or script is refused at once with a message naming it (exit 3),
// never waited on or read whole.
#include <fstream>
#include <sstream>

#include "host/PrintDialogProgram.h"
#include "tests/support/TempFolder.h"

using namespace ard;
using namespace ard::host;

namespace {

const std::string kPpd = ARD_SOURCE_DIR "/examples/ppd/Ardenta7110.ppd";

class HostileInput : public ard::test::TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        fifo = makeFifo("fifo");
        script = dir + "/cancel.txt";
        std::ofstream(script) << "cancel\n";
    }

    int run(std::vector<std::string> args, std::string& err) {
        args.insert(args.begin(), "printdialog");
        args.insert(args.end(), {"--plugins", ARD_BUNDLE_DIR, "--front-end", "none"});
        std::ostringstream out, errors;
        int status = runPrintDialog(args, out, errors, nullptr);
        err = errors.str();
        return status;
    }

    std::string fifo, script;
};

}  // namespace

TEST_F(HostileInput, NonRegularAndHugeInputFilesAreRefusedWithTheirName) {
    const std::string hugeScript = sparse("huge.txt", off_t(5) << 20);
    const std::string hugeTicket = sparse("huge.plist", off_t(17) << 20);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string fragment;
    } cases[] = {
        {"PPD FIFO", {"--ppd", fifo, "--script", script}, fifo + ": cannot read the PPD file: is a FIFO, not a regular file"},
        {"PPD device", {"--ppd", "/dev/zero", "--script", script}, "/dev/zero: cannot read the PPD file: is a character device"},
        {"PPD folder", {"--ppd", dir, "--script", script}, dir + ": cannot read the PPD file: is a folder"},
        {"ticket FIFO", {"--ppd", kPpd, "--ticket-in", fifo, "--script", script}, "--ticket-in: " + fifo + ": is a FIFO"},
        {"ticket device", {"--ppd", kPpd, "--ticket-in", "/dev/zero", "--script", script},
         "--ticket-in: /dev/zero: is a character device"},
        {"huge ticket", {"--ppd", kPpd, "--ticket-in", hugeTicket, "--script", script},
         "--ticket-in: " + hugeTicket + ": is larger than 16 MiB"},
        {"script FIFO", {"--ppd", kPpd, "--script", fifo}, fifo + ": cannot read the script: is a FIFO"},
        {"script device", {"--ppd", kPpd, "--script", "/dev/zero"}, "/dev/zero: cannot read the script: is a character device"},
        {"huge script", {"--ppd", kPpd, "--script", hugeScript}, hugeScript + ": the script is larger than 4 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        EXPECT_EQ(run(c.args, err), kExitBadInput);
        EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
    }
    // The same files, when regular, run.
    std::string err;
    EXPECT_EQ(run({"--ppd", kPpd, "--script", script}, err), kExitCancelled) << err;
}

// A script of garbage is refused (exit 2) with its bytes escaped, never echoed raw.
TEST_F(HostileInput, AGarbageScriptIsReportedWithItsBytesEscaped) {
    const std::string garbage = dir + "/garbage.txt";
    std::ofstream(garbage, std::ios::binary) << "\x1b]0;owned\x07\xff\xfe print\n";
    std::string err;
    EXPECT_EQ(run({"--ppd", kPpd, "--script", garbage}, err), kExitScriptFailed);
    EXPECT_NE(err.find("\\x1B]0;owned\\x07\\xFF\\xFE"), std::string::npos) << err;
    for (char c : err) EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)) << int(c);
}
