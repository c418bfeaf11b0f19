// The parts of printdialog below the window: command line, printer description, session,
// extension search and loading through the real bundles, the protocol check and job
// output.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "host/CommandLine.h"
#include "host/DocumentCheck.h"
#include "host/Extension.h"
#include "host/ExtensionSearch.h"
#include "host/JobOutput.h"
#include "host/PageList.h"
#include "host/PrinterDescription.h"
#include "host/ProtocolCheck.h"
#include "host/SessionSetup.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

using namespace ard;
using namespace ard::host;

namespace {

// Drives each host part directly, without running the whole program: command lines and PPD files
// go in, and options, tickets, search results, protocol reports or lp lines come out. Failures are
// checked by a fragment of the error text, so wording around the fragment may change freely. The
// ticket tests write the same keys the job output reads, then compare the option list and the lp
// line built from one ticket. The extension test joins the parts: a description makes a session,
// and the session takes real bundles from load to release.
const std::string kSampleDir = ARD_SOURCE_DIR "/examples/ppd/";
const std::string kFixtures = ARD_SOURCE_DIR "/tests/host/fixtures/";

// The parser expects the program's name as the first argument, so it is put in front here. A
// refused command line fails the test with the parser's reason but still returns the options.
Options parsed(std::vector<std::string> args) {
    args.insert(args.begin(), "printdialog");
    Options o;
    std::string error;
    EXPECT_TRUE(parseCommandLine(args, o, error)) << error;
    return o;
}

}  // namespace

TEST(CommandLine, OptionsAndDocument) {
    // Values are given both as a following argument and after an equals sign. --plugins may be
    // repeated and keeps its order, while the bare argument becomes the document.
    Options o = parsed({"--ppd", "a.ppd", "--plugins", "d1", "--plugins=d2", "--orientation", "reverse-landscape",
                        "--ticket-in", "in.plist", "--ticket-out=out.plist", "--script", "s.txt", "--front-end", "none",
                        "--lp", "--pane", "Summary", "doc.pdf"});
    EXPECT_EQ(o.ppd, "a.ppd");
    EXPECT_EQ(o.plugins, (std::vector<std::string>{"d1", "d2"}));
    EXPECT_EQ(o.orientation, Orientation::ReverseLandscape);
    EXPECT_EQ(o.ticketIn, "in.plist");
    EXPECT_EQ(o.ticketOut, "out.plist");
    EXPECT_EQ(o.frontEnd, FrontEndChoice::None);
    EXPECT_TRUE(o.lp);
    // --lp does not switch submitting on; the two flags are separate.
    EXPECT_FALSE(o.submit);
    EXPECT_EQ(o.pane, "Summary");
    EXPECT_EQ(o.document, "doc.pdf");
    // This needs its own command line, because --submit requires --printer, and --printer and
    // --ppd exclude each other.
    EXPECT_TRUE(parsed({"--printer", "q", "--submit", "doc.pdf"}).submit);
}

TEST(CommandLine, BadCommandLinesAreRefusedWithTheReason) {
    // The last case shows that a plain flag takes no value: --lp=yes is unknown although --lp is
    // an option. The two --submit cases lack the queue and the document in turn and get the same
    // message.
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } cases[] = {
        {{"--ppd", "a", "--frobnicate"}, "unknown option --frobnicate"},
        {{"doc.pdf"}, "--ppd FILE or --printer QUEUE"},
        {{"--ppd", "a", "--printer", "q"}, "exclude each other"},
        {{"--ppd"}, "--ppd needs a value"},
        {{"--ppd", "a", "--ppd", "b"}, "given twice"},
        {{"--ppd", "a", "--orientation", "sideways"}, "unknown orientation"},
        {{"--ppd", "a", "--front-end", "gtk"}, "unknown front end"},
        {{"--ppd", "a", "--submit", "doc.pdf"}, "--submit needs --printer"},
        {{"--printer", "q", "--submit"}, "--submit needs --printer QUEUE and a DOCUMENT"},
        {{"--ppd", "a", "x.pdf", "y.pdf"}, "more than one document"},
        {{"--ppd", "a", "--lp=yes"}, "unknown option"},
    };
    // The loop variable is not const because the program's name is inserted into each case's own
    // arguments.
    for (auto& c : cases) {
        c.args.insert(c.args.begin(), "printdialog");
        Options o;
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, o, error)) << c.fragment;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST(PrinterDescription, SamplePpdGivesModelPaperAndExtensions) {
    std::string error;
    auto d = readPrinterDescription(kSampleDir + "Ardenta7110.ppd", error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->makeAndModel, "Tarvo Ardenta 7110");
    EXPECT_EQ(d->defaultPageSize, "Letter");
    // The rectangle gives the height before the width: Letter, 612 wide and 792 high, reads 0, 0,
    // 792, 612.
    EXPECT_EQ(d->paperRect, (print::PMRect{0, 0, 792, 612}));
    EXPECT_EQ(d->extensions, (std::vector<std::string>{"/Library/Printers/Tarvo/PDEs/Trellan.plugin",
                                                       "/Library/Printers/Tarvo/PDEs/Accounting.plugin"}));
    EXPECT_EQ(choiceText(*d, "PageSize", "A4"), "A4");
    // A choice the PPD does not have comes back as its own keyword, so the caller still has
    // something to show.
    EXPECT_EQ(choiceText(*d, "PageSize", "NoSuchSize"), "NoSuchSize");

    auto fixture = readPrinterDescription(kFixtures + "NoExtensions.ppd", error);
    ASSERT_TRUE(fixture) << error;
    EXPECT_TRUE(fixture->extensions.empty());
    EXPECT_EQ(fixture->paperRect, (print::PMRect{0, 0, 842, 595}));
    // Here the keyword and its text differ, which shows that the text is looked up in the PPD and
    // not just handed back.
    EXPECT_EQ(choiceText(*fixture, "TRFold", "BiFold"), "Bi-Fold");
}

TEST(PrinterDescription, UnreadableAndMalformedFilesAreNamed) {
    std::string error;
    EXPECT_FALSE(readPrinterDescription(kFixtures + "nothing-here.ppd", error));
    EXPECT_NE(error.find("nothing-here.ppd: cannot read"), std::string::npos) << error;
    // This failure comes one step later than the missing file above: the file can be read, but its
    // content is no PPD.
    EXPECT_FALSE(readPrinterDescription(kFixtures + "Broken.ticket.plist", error));
    EXPECT_NE(error.find("not a valid PPD file"), std::string::npos) << error;
}

TEST(SessionSetup, TicketsCarryPrinterPaperAndOrientation) {
    std::string error;
    auto d = readPrinterDescription(kSampleDir + "Ardenta7110.ppd", error);
    ASSERT_TRUE(d) << error;
    auto settings = print::Ticket::create();
    auto session = makeSession(*d, "Front_Desk", Orientation::Landscape, settings);
    EXPECT_EQ(session->currentPrinter().name, "Front_Desk");
    EXPECT_EQ(session->currentPrinter().ppdPath, kSampleDir + "Ardenta7110.ppd");
    // The handles are compared, not the contents, so the session has to work on the very ticket it
    // was given.
    EXPECT_EQ(session->printSettings(), settings);
    std::string model;
    EXPECT_EQ(print::PMTicketGetCFString(*session->ticket(print::kPrinterInfoTicket), print::kMakeAndModelName, model), noErr);
    EXPECT_EQ(model, "Tarvo Ardenta 7110");
    auto pageFormat = session->pageFormat();
    std::int32_t orientation = 0;
    EXPECT_EQ(print::PMTicketGetSInt32(*pageFormat, print::kPageOrientation, orientation), noErr);
    // The ticket stores the orientation as a number, and landscape is 2.
    EXPECT_EQ(orientation, 2);
    auto paper = pageFormat->subTicket(print::kPaperInfoTicket);
    ASSERT_TRUE(paper);
    // The paper keeps its upright size, 792 high and 612 wide, although the session is landscape;
    // the turn is carried by the orientation item alone.
    EXPECT_EQ(paper->rect(print::kUnadjustedPaperRect), (print::PMRect{0, 0, 792, 612}));
    // Without a loaded ticket the session starts with an empty one.
    EXPECT_TRUE(makeSession(*d, "q", Orientation::Portrait, nullptr)->printSettings()->items().empty());

    // The folder and the .ppd ending go, and the space becomes an underscore, while letters,
    // digits and the hyphen stay. In the next line the name is nothing but .ppd, so it is kept
    // whole and its dot is replaced.
    EXPECT_EQ(queueNameForPpd("/x/Ardenta 7110A-UTF8.ppd"), "Ardenta_7110A-UTF8");
    EXPECT_EQ(queueNameForPpd("/x/.ppd"), "_ppd");
}

TEST(ExtensionSearch, BundleNamesMapOntoTheSearchPathInOrder) {
    std::vector<std::string> path = {"/no/such/dir", ARD_BUNDLE_DIR};
    // The folder written in the request is ignored and its last part is looked for along the
    // search path. A trailing slash is tolerated, and a bare name such as Trellan gets .plugin
    // added. The first folder of the path does not exist and is passed over.
    auto found = findExtensions({"/Library/Printers/Tarvo/PDEs/Accounting.plugin", "/Library/Missing.plugin/", "Trellan"}, path);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].bundle, "Accounting.plugin");
    EXPECT_EQ(found[0].path, std::string(ARD_BUNDLE_DIR) + "/Accounting.plugin");
    EXPECT_EQ(found[1].bundle, "Missing.plugin");
    // A bundle that is not found keeps its place with an empty path, so results line up with
    // requests and the caller can name what is missing.
    EXPECT_TRUE(found[1].path.empty());
    EXPECT_EQ(found[2].path, std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin");

    ::setenv(kPluginPathVariable, "/env/a::/env/b", 1);
    auto search = pluginSearchPath({"/cli"});
    ::unsetenv(kPluginPathVariable);
    // The double colon in the variable leaves an empty entry, which is dropped. The size is
    // asserted first because the next line takes three elements from the front; the fourth shows
    // that further folders follow the ones given here.
    ASSERT_GE(search.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(search.begin(), search.begin() + 3), (std::vector<std::string>{"/cli", "/env/a", "/env/b"}));
}

TEST(ProtocolCheck, TheProtocolOrderPassesAndEveryOtherCallIsReported) {
    using C = ProtocolCall;
    ProtocolCheck ok("E");
    // Sync is accepted before opening, while open and after closing, and the pane may be opened
    // again after a close. record() returns a message for a call out of order and nothing for a
    // good one.
    for (C c : {C::Factory, C::Query, C::GetAPIVersion, C::Prologue, C::Initialize, C::Sync, C::Open, C::Sync,
                C::GetSummaryText, C::Close, C::Open, C::Close, C::Sync, C::Terminate, C::Release})
        EXPECT_FALSE(ok.record(c)) << protocolCallName(c);
    EXPECT_TRUE(ok.violations().empty());

    // The message names the state the extension was in: the call before the bad one, or "while
    // open" once Open has been accepted.
    struct Case {
        std::vector<C> calls;  // the last one is out of order
        const char* message;
    } cases[] = {
        {{C::Factory, C::Query, C::GetAPIVersion, C::Initialize}, "Initialize called on E after GetAPIVersion"},
        {{C::Factory, C::Query, C::GetAPIVersion, C::Prologue, C::Open}, "Open called on E after Prologue"},
        {{C::Factory, C::Query, C::GetAPIVersion, C::Prologue, C::Initialize, C::Open, C::Open}, "Open called on E while open"},
        {{C::Factory, C::Query, C::GetAPIVersion, C::Prologue, C::Initialize, C::Close}, "Close called on E after Initialize"},
        {{C::Factory, C::Query, C::GetAPIVersion, C::Prologue, C::Initialize, C::Open, C::Terminate}, "Terminate called on E while open"},
        {{C::Factory, C::Query, C::GetAPIVersion, C::Prologue, C::Initialize, C::Terminate, C::Sync}, "Sync called on E after Terminate"},
        {{C::Factory, C::Query, C::GetAPIVersion, C::Prologue, C::Initialize, C::Release}, "Release called on E after Initialize"},
    };
    for (const auto& c : cases) {
        ProtocolCheck check("E");
        // Every call but the last has to be accepted, so the message and the single violation
        // below can come from the last call alone.
        for (std::size_t i = 0; i + 1 < c.calls.size(); ++i) ASSERT_FALSE(check.record(c.calls[i])) << c.message;
        auto message = check.record(c.calls.back());
        ASSERT_TRUE(message) << c.message;
        EXPECT_NE(message->find(c.message), std::string::npos) << *message;
        EXPECT_EQ(check.violations().size(), 1u);
    }

    // After a failed Initialize only Terminate and Release remain.
    ProtocolCheck failed("E");
    // These five calls are in order, so their results are not looked at here; Initialize is
    // recorded first and its failure is told afterwards.
    for (C c : {C::Factory, C::Query, C::GetAPIVersion, C::Prologue, C::Initialize}) failed.record(c);
    failed.initializeFailed();
    // The refused Open does not change the state: Terminate is out of order while open, yet the
    // next line still accepts it.
    EXPECT_TRUE(failed.record(C::Open));
    EXPECT_FALSE(failed.record(C::Terminate));
    EXPECT_FALSE(failed.record(C::Release));
}

// Both bundles through the real loader, driven in protocol order without a violation.
TEST(Extension, RealBundlesRunTheWholeProtocol) {
    std::string error;
    auto printer = readPrinterDescription(kSampleDir + "Ardenta7110.ppd", error);
    ASSERT_TRUE(printer) << error;
    auto session = makeSession(*printer, "Ardenta7110", Orientation::Portrait, nullptr);
    // One window serves both bundles and is disposed of after the loop, when each extension has
    // already been released.
    auto* window = ui::Application::shared().createWindow("HostPartsTest", ui::Rect::fromSize(0, 0, 600, 600));
    for (const char* name : {"Trellan", "Accounting"}) {
        // Declared before the extension, because the callback holds a reference to it and may
        // still be called while the extension is released.
        std::vector<std::string> reported;
        auto e = Extension::load(std::string(ARD_BUNDLE_DIR) + "/" + name + ".plugin",
                                 [&](const std::string& m) { reported.push_back(m); }, error);
        ASSERT_TRUE(e) << error;
        EXPECT_EQ(e->bundleName(), std::string(name) + ".plugin");
        EXPECT_EQ(e->prologue(), noErr);
        EXPECT_FALSE(e->title().empty());
        EXPECT_GT(e->maxWidth(), 0u);
        // The pane gets the extension's own maximum size, so it has to be made after the prologue
        // and before initialize().
        ui::Control* pane = ui::createControl(window->root(), ui::ControlKind::UserPane, {FourCC("test"), 1},
                                              ui::Rect::fromSize(0, 0, int(e->maxWidth()), int(e->maxHeight())));
        EXPECT_EQ(e->initialize(*pane, *session), noErr) << name;
        EXPECT_TRUE(e->available());
        EXPECT_EQ(e->open(), noErr);
        e->sync(*session, false);
        std::vector<SummaryLine> lines;
        e->summary(lines);
        EXPECT_EQ(e->close(), noErr);
        // Calls the protocol forbids are refused before they reach the bundle.
        EXPECT_EQ(e->close(), kPMInvalidPDEContext);
        // The one report belongs to the second close(). Any earlier call out of order would have
        // raised the count too.
        EXPECT_EQ(reported.size(), 1u);
        // Comes after close(), since terminating an open extension breaks the protocol.
        EXPECT_EQ(e->terminate(noErr), noErr);
        e.reset();  // Release
        // Terminating and releasing in order add nothing, so the count stays at 1.
        EXPECT_EQ(reported.size(), 1u) << reported.back();
    }
    ui::Application::shared().disposeWindow(window);
}

TEST(Extension, LoadFailuresNameTheBundleAndTheReason) {
    std::string error;
    // No callback is passed; a failed load returns nothing and gives its reason in the error
    // string.
    EXPECT_FALSE(Extension::load(kFixtures + "Nothing.plugin", {}, error));
    EXPECT_NE(error.find("Nothing.plugin"), std::string::npos) << error;
}

TEST(JobOutput, OptionsAndLpLine) {
    auto t = print::Ticket::create();
    EXPECT_EQ(lpCommandLine("Desk", *t, ""), "lp -d Desk");
    print::PMTicketSetSInt32(*t, kHostClient, kCopiesKey, 3);
    print::PMTicketSetSInt32(*t, kHostClient, kFirstPageKey, 2);
    print::PMTicketSetSInt32(*t, kHostClient, kLastPageKey, 7);
    t->ppdDict()->set("TRFold", "BiFold");
    t->ppdDict()->set("PageSize", "A4");
    // Collation was not set, but with 3 copies its default is written out as true. The PPD choices
    // follow the standard options ordered by keyword: PageSize precedes TRFold although it was set
    // later.
    auto options = jobOptions(*t);
    EXPECT_EQ(options, (std::vector<std::pair<std::string, std::string>>{
                           {"copies", "3"}, {"page-ranges", "2-7"}, {"collate", "true"}, {"PageSize", "A4"}, {"TRFold", "BiFold"}}));
    // The lp line has short forms for two options, -n for copies and -P for pages; the others go
    // through -o. The path is quoted because of its space.
    EXPECT_EQ(lpCommandLine("Desk", *t, "/tmp/my file.pdf"),
              "lp -d Desk -n 3 -P 2-7 -o collate=true -o PageSize=A4 -o TRFold=BiFold '/tmp/my file.pdf'");
    // One copy and all pages add nothing.
    print::PMTicketSetSInt32(*t, kHostClient, kCopiesKey, 1);
    t->releaseItem(kFirstPageKey);
    t->releaseItem(kLastPageKey);
    // The two left are the PPD choices; collation disappears together with the extra copies.
    EXPECT_EQ(jobOptions(*t).size(), 2u);

    // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
    // is added, and the quoting is opened again.
    EXPECT_EQ(shellQuote("it's"), "'it'\\''s'");
    EXPECT_EQ(shellQuote(""), "''");
    // Within single quotes the shell expands nothing, so the command substitution stays plain
    // text.
    EXPECT_EQ(shellQuote("$(rm -rf /)"), "'$(rm -rf /)'");
}

TEST(PageList, CupsSyntaxParsesAndWritesBack) {
    struct Case {
        const char* text;
        // An open end is stored as 0, so 10- becomes 10 and 0, and a single page has equal ends,
        // so 7 becomes 7 and 7. No value means that the list is refused as a whole.
        std::optional<std::vector<PageSpan>> spans;
        const char* written;
    };
    const Case cases[] = {
        {"1-3,7,10-", std::vector<PageSpan>{{1, 3}, {7, 7}, {10, 0}}, "1-3,7,10-"},
        {" 2 - 5 , 9 ", std::vector<PageSpan>{{2, 5}, {9, 9}}, "2-5,9"},
        {"4-4", std::vector<PageSpan>{{4, 4}}, "4"},
        {"", std::nullopt, ""},
        {"0", std::nullopt, ""},
        {"3-1", std::nullopt, ""},
        {"1,", std::nullopt, ""},
        {",1", std::nullopt, ""},
        {"1--2", std::nullopt, ""},
        {"1-2-3", std::nullopt, ""},
        {"1000000", std::nullopt, ""},
        {"a", std::nullopt, ""},
    };
    // Writing back gives a normal form: blanks go, and 4-4 becomes 4. A refused list has nothing
    // to write, so the second check is skipped for it.
    for (const auto& c : cases) {
        auto spans = parsePageList(c.text);
        EXPECT_EQ(spans, c.spans) << c.text;
        if (spans) EXPECT_EQ(formatPageList(*spans), c.written) << c.text;
    }
}

TEST(JobOutput, StandardPaneSettingsBecomeJobOptions) {
    auto t = print::Ticket::create();
    auto pageFormat = print::Ticket::create();
    // First page 1 and last page INT32_MAX mean the whole document and would add no option. The
    // range in the line below therefore comes from the page list.
    print::PMTicketSetSInt32(*t, kHostClient, kFirstPageKey, 1);
    print::PMTicketSetSInt32(*t, kHostClient, kLastPageKey, INT32_MAX);
    print::PMTicketSetCFString(*t, kHostClient, kPageRangesKey, "1-3,10-");
    print::PMTicketSetCFBoolean(*t, kHostClient, kCollateKey, false);
    print::PMTicketSetCFBoolean(*t, kHostClient, kReverseOrderKey, true);
    print::PMTicketSetCFString(*t, kHostClient, kPageSetKey, "odd");
    // The two numberings differ by more than an offset: orientation 4 in the ticket becomes 5 for
    // CUPS, which is reverse landscape there.
    print::PMTicketSetSInt32(*pageFormat, kHostClient, print::kPageOrientation, 4);
    EXPECT_EQ(lpCommandLine("Desk", *t, "", nullptr, pageFormat.get()),
              "lp -d Desk -P 1-3,10- -o collate=false -o outputorder=reverse -o page-set=odd -o orientation-requested=5");
    // The defaults add nothing: one copy (collated), normal order, every page, portrait.
    print::PMTicketSetCFBoolean(*t, kHostClient, kCollateKey, true);
    t->releaseItem(kReverseOrderKey);
    t->releaseItem(kPageSetKey);
    t->releaseItem(kPageRangesKey);
    t->releaseItem(kFirstPageKey);
    t->releaseItem(kLastPageKey);
    // Portrait is 1 in the ticket and what a job gets anyway, so no option is written for it.
    print::PMTicketSetSInt32(*pageFormat, kHostClient, print::kPageOrientation, 1);
    EXPECT_EQ(lpCommandLine("Desk", *t, "", nullptr, pageFormat.get()), "lp -d Desk");
}

TEST(DocumentCheck, OnlyAReadableRegularFileIsADocument) {
    std::string error;
    EXPECT_TRUE(checkDocument(ARD_SOURCE_DIR "/examples/documents/sample.pdf", error)) << error;
    EXPECT_FALSE(checkDocument(ARD_SOURCE_DIR "/examples/documents/none.pdf", error));
    EXPECT_NE(error.find("none.pdf: no such document"), std::string::npos) << error;
    EXPECT_FALSE(checkDocument(ARD_SOURCE_DIR "/examples", error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    // The device exists and can be opened, but it is not a regular file, so it is refused with a
    // reason of its own.
    EXPECT_FALSE(checkDocument("/dev/null", error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// A range that starts at page 1 is a restriction too: lp and CUPS both get "1-N".
TEST(JobOutput, PageRangesReachLpAndCupsAsTyped) {
    // INT32_MAX as the last page leaves the range open, so 3 gives "3-". Both ends are written
    // even when they are equal: 1 and 1 give "1-1", unlike formatPageList(), which shortens 4-4 to
    // 4.
    const struct {
        std::int32_t first, last;
        const char* ranges;  // nullptr: all pages, no option
    } cases[] = {{1, 5, "1-5"}, {1, 1, "1-1"}, {2, 7, "2-7"}, {3, INT32_MAX, "3-"}, {1, INT32_MAX, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " to " + std::to_string(c.last));
        auto t = print::Ticket::create();
        print::PMTicketSetSInt32(*t, kHostClient, kFirstPageKey, c.first);
        print::PMTicketSetSInt32(*t, kHostClient, kLastPageKey, c.last);
        const auto options = jobOptions(*t);  // what submitJob hands to CUPS
        auto found = std::find_if(options.begin(), options.end(), [](const auto& o) { return o.first == "page-ranges"; });
        const std::string line = lpCommandLine("Desk", *t, "doc.pdf");
        if (c.ranges) {
            // Asserted, because the iterator is dereferenced next.
            ASSERT_NE(found, options.end());
            EXPECT_EQ(found->second, c.ranges);
            // The blank after the range keeps "1-5" from matching the start of a longer one such
            // as "1-50". It is there because a document follows on the line.
            EXPECT_NE(line.find(std::string(" -P ") + c.ranges + " "), std::string::npos) << line;
        } else {
            EXPECT_EQ(found, options.end());
            EXPECT_EQ(line.find(" -P "), std::string::npos) << line;
        }
    }
}
