// printdialog given files that are not what they claim: a FIFO, a device, a folder or a
// huge file as PPD, ticket or script is refused at once with a message naming it (exit 3),
// never waited on or read whole.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host/PrintDialogProgram.h"
#include "host/SessionSetup.h"
#include "platform/print/TicketFile.h"
#include "tests/support/TempFolder.h"

using namespace ard;
using namespace ard::host;

namespace {

// Runs the whole program in this process through runPrintDialog(), with files written into a
// temporary folder, and judges it by its exit status and messages. The fixture supplies a FIFO, a
// valid script that cancels, and run(), which adds the arguments the tests share. Inputs go from
// wrong kinds of file, through garbage content and damaged bundle files, to well-formed tickets
// with values out of range. Good inputs run beside the bad ones, to show that a refusal comes from
// the bad file and not from the setup.
const std::string kPpd = ARD_SOURCE_DIR "/examples/ppd/Ardenta7110.ppd";

// Reads all bytes unchanged. A file that cannot be opened gives an empty string and no error.
std::string readFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HostileInput : public ard::test::TempFolder {
protected:
    // The base class goes first, because the paths set here are built from its folder.
    void SetUp() override {
        TempFolder::SetUp();
        // What a run prints is remembered in the test's folder, never the person's.
        ::setenv("ARD_USER_PREFERENCES_DIR", (dir + "/preferences").c_str(), 1);
        fifo = makeFifo("fifo");
        script = dir + "/cancel.txt";
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before a run reads it.
        std::ofstream(script) << "cancel\n";
    }

    // Runs the program without a front end on the built bundles and returns its exit status. What
    // it writes to the error stream replaces err; its normal output is collected and dropped.
    int run(std::vector<std::string> args, std::string& err) {
        args.insert(args.begin(), "printdialog");
        args.insert(args.end(), {"--plugins", ARD_BUNDLE_DIR, "--front-end", "none"});
        std::ostringstream out, errors;
        int status = runPrintDialog(args, out, errors, nullptr);
        err = errors.str();
        return status;
    }

    void TearDown() override {
        ::unsetenv("ARD_USER_PREFERENCES_DIR");
        TempFolder::TearDown();
    }

    std::string fifo, script;
};

}  // namespace

TEST_F(HostileInput, NonRegularAndHugeInputFilesAreRefusedWithTheirName) {
    // 5 << 20 is 5 MiB, above the script's limit of 4 MiB; the ticket below has 17 MiB against a
    // limit of 16.
    const std::string hugeScript = sparse("huge.txt", off_t(5) << 20);
    const std::string hugeTicket = sparse("huge.plist", off_t(17) << 20);
    // Each case has one bad input and keeps the others good, so the message has to be about that
    // one. The fragments start with the path, or with the option and the path.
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
    // The same PPD and script as in the cases above now reach the script's cancel, which has an
    // exit status of its own.
    EXPECT_EQ(run({"--ppd", kPpd, "--script", script}, err), kExitCancelled) << err;
}

// A script of garbage is refused (exit 2) with its bytes escaped, never echoed raw.
TEST_F(HostileInput, AGarbageScriptIsReportedWithItsBytesEscaped) {
    const std::string garbage = dir + "/garbage.txt";
    // The bytes form a terminal sequence that sets the window title, followed by two bytes that
    // are not valid UTF-8. Echoed raw, it would act on the terminal that shows the message.
    std::ofstream(garbage, std::ios::binary) << "\x1b]0;owned\x07\xff\xfe print\n";
    std::string err;
    EXPECT_EQ(run({"--ppd", kPpd, "--script", garbage}, err), kExitScriptFailed);
    // Each such byte is expected as a backslash, an x and two capital hex digits, while the
    // printable text between them stays as it is.
    EXPECT_NE(err.find("\\x1B]0;owned\\x07\\xFF\\xFE"), std::string::npos) << err;
    // The cast matters where char is signed: a byte such as 0xFF would be negative there and look
    // like a control character. Bytes from 0x80 up pass this loop; the check above covers the two
    // in the script.
    for (char c : err) EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)) << int(c);
}

// A damaged file of the extension says which file and what is wrong, on the line before
// the fixed line where there is one, instead of failing silently or with that line alone.
TEST_F(HostileInput, DamagedBundleFilesAreNamedWithTheProblem) {
    const std::string ardentaPpd = readFileText(kPpd);
    std::string otherMaker = ardentaPpd;
    // 22 is the length of the text being replaced, quotes included. If the sample PPD lost that
    // line, find() would return npos and replace() would throw, so the case cannot run on an
    // unchanged PPD.
    otherMaker.replace(otherMaker.find("*Manufacturer: \"Tarvo\""), 22, "*Manufacturer: \"Other\"");
    const struct {
        const char* what;
        const char* file;  // in Trellan.plugin/Contents/Resources, or the PPD
        // Replaces the whole content of the file, not a part of it.
        std::string bytes;
        std::vector<std::string> stderrLines;
    } cases[] = {
        {"string table", "en.lproj/Localizable.strings", "<plist><dict><key>x</key><string>y",
         {"en.lproj/Localizable.strings: ", "(its texts are not shown)"}},
        {"interface file", "en.lproj/Trellan.xml", "<interface>\n  <window name=\"x\">\n    <oops",
         {"en.lproj/Trellan.xml:3: Error parsing", "Initialize()::CreateNibReferenceWithCFBundle() failed."}},
        {"another maker's PPD", nullptr, otherMaker,
         {"made by \"Other\", not Tarvo", "Initialize()::GetTicketFromSession() failed."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string plugins = dir + "/" + c.what;
        // Each case damages its own copy of the bundle, so the built one stays intact for the
        // other tests.
        std::filesystem::create_directories(plugins);
        std::filesystem::copy(ARD_BUNDLE_DIR "/Trellan.plugin", plugins + "/Trellan.plugin",
                              std::filesystem::copy_options::recursive);
        std::string ppd = kPpd;
        if (c.file) {
            std::ofstream(plugins + "/Trellan.plugin/Contents/Resources/" + c.file, std::ios::trunc) << c.bytes;
        } else {
            ppd = plugins + "/Other.ppd";
            std::ofstream(ppd) << c.bytes;
        }
        // run() is not used here because it adds the folder of the built bundles, while this case
        // needs the damaged copy.
        std::vector<std::string> args{"printdialog", "--plugins", plugins, "--front-end", "none", "--ppd", ppd,
                                      "--script", script};
        std::ostringstream out, messages;
        ::testing::internal::CaptureStderr();  // the extension writes its lines there
        runPrintDialog(args, out, messages, nullptr);
        // Ends the capture and joins it with the program's own messages, so a line is found
        // whichever way it was written. The exit status is not checked here.
        const std::string err = ::testing::internal::GetCapturedStderr() + messages.str();
        for (const auto& line : c.stderrLines) EXPECT_NE(err.find(line), std::string::npos) << err;
    }
}

// A ticket handed in is held to what typing would allow: values out of range are refused
// with the item named (exit 3), and PPD choices the printer's PPD lacks are dropped with
// one line naming them, before anything reaches lp or CUPS.
TEST_F(HostileInput, TicketValuesAreHeldToWhatTypingAllows) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing; each fills a new,
        // empty ticket.
        void (*fill)(print::Ticket& t);
        int status;
        std::string fragment;
    } cases[] = {
        {"no copies", [](print::Ticket& t) { print::PMTicketSetSInt32(t, kHostClient, kCopiesKey, 0); }, kExitBadInput,
         "PMCopies 0 is outside 1 to 9999"},
        {"too many copies", [](print::Ticket& t) { print::PMTicketSetSInt32(t, kHostClient, kCopiesKey, 10000); },
         kExitBadInput, "PMCopies 10000 is outside 1 to 9999"},
        {"reversed range",
         [](print::Ticket& t) {
             print::PMTicketSetSInt32(t, kHostClient, kFirstPageKey, 5);
             print::PMTicketSetSInt32(t, kHostClient, kLastPageKey, 2);
         },
         kExitBadInput, "PMFirstPage 5 to com.apple.print.PrintSettings.PMLastPage 2 is not a page range"},
        {"page 0", [](print::Ticket& t) { print::PMTicketSetSInt32(t, kHostClient, kFirstPageKey, 0); }, kExitBadInput,
         "is not a page range"},
        {"page list", [](print::Ticket& t) { print::PMTicketSetCFString(t, kHostClient, kPageRangesKey, "3-1"); },
         kExitBadInput, "PageRanges \"3-1\" is not a page list"},
        {"unknown choices",
         [](print::Ticket& t) {
             t.ppdDict()->set("NoSuchKeyword", Value("x"));
             // The keyword exists in the PPD but this choice does not, so the pair is dropped just
             // like an unknown keyword. PageSize=A4 is known and is missing from the expected list
             // of dropped choices.
             t.ppdDict()->set("TRFold", Value("Origami"));
             t.ppdDict()->set("PageSize", Value("A4"));
         },
         kExitPrinted, "dropped the PPD choices the printer's PPD lacks: NoSuchKeyword=x, TRFold=Origami"},
        {"a whole range", [](print::Ticket& t) { print::PMTicketSetSInt32(t, kHostClient, kFirstPageKey, 1); },
         kExitPrinted, ""},
    };
    const std::string printScript = dir + "/print.txt";
    std::ofstream(printScript) << "print\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto ticket = print::Ticket::create();
        c.fill(*ticket);
        const std::string in = dir + "/in.plist", out = dir + "/out.plist";
        // All cases share these two paths. The old output is removed, so a ticket found afterwards
        // was written by this run.
        std::filesystem::remove(out);
        ASSERT_TRUE(print::saveTicket(*ticket, in, nullptr));
        std::string err;
        std::vector<std::string> args{"--ppd", kPpd, "--ticket-in", in, "--ticket-out", out, "--script", printScript};
        EXPECT_EQ(run(args, err), c.status) << err;
        EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
        if (c.status != kExitPrinted) {
            EXPECT_NE(err.find("--ticket-in: " + in + ": "), std::string::npos) << err;
            // A refused ticket must stop the run before the output ticket is written.
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        auto written = print::loadTicket(out, kHostClient, &err);
        ASSERT_TRUE(written) << err;
        EXPECT_FALSE(written->ppdDict()->contains("NoSuchKeyword"));
        // getString() gives a null pointer when the item is absent. The choice may be gone or have
        // another value, as long as the refused one is not written out.
        const std::string* fold = written->ppdDict()->getString("TRFold");
        EXPECT_TRUE(!fold || *fold != "Origami");
    }
}
