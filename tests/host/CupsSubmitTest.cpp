// printdialog --submit against a private CUPS scheduler: the job reaches the queue with
// the PPD choices, copies and page ranges as its options. The scheduler is the one
// scripts/cupsd-test.sh started for the test run (CUPS_SERVER, ARD_CUPS_QUEUE); without
// one the test starts its own, and it is skipped only when cupsd is not installed.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/CDeleter.h"

namespace {

const std::string kSource = ARD_SOURCE_DIR;

std::string run(const std::string& command, int& status) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), p)) out.append(buffer.data(), n);
    int raw = ::pclose(p);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

bool cupsdInstalled() { return ::access("/usr/sbin/cupsd", X_OK) == 0 || std::system("command -v cupsd >/dev/null 2>&1") == 0; }

// The scheduler of the test run, or one started here for this test.
class PrivateScheduler {
public:
    bool start(std::string& error) {
        if (const char* server = std::getenv("CUPS_SERVER"); server && std::getenv("ARD_CUPS_QUEUE")) {
            queue_ = std::getenv("ARD_CUPS_QUEUE");
            return true;
        }
        int status = 0;
        std::string exports = run("ARD_CUPSD_DIR= bash " + kSource + "/scripts/cupsd-test.sh start", status);
        if (status != 0) {
            error = "scripts/cupsd-test.sh start failed (status " + std::to_string(status) + ")";
            return false;
        }
        // "export NAME=VALUE" lines.
        std::size_t pos = 0;
        while ((pos = exports.find("export ", pos)) != std::string::npos) {
            std::size_t eq = exports.find('=', pos), end = exports.find('\n', pos);
            std::string name = exports.substr(pos + 7, eq - pos - 7), value = exports.substr(eq + 1, end - eq - 1);
            ::setenv(name.c_str(), value.c_str(), 1);
            pos = end;
        }
        queue_ = std::getenv("ARD_CUPS_QUEUE") ? std::getenv("ARD_CUPS_QUEUE") : "";
        owned_ = true;
        return !queue_.empty();
    }
    ~PrivateScheduler() {
        if (!owned_) return;
        int status = 0;
        run("bash " + kSource + "/scripts/cupsd-test.sh stop", status);
        ::unsetenv("CUPS_SERVER");
        ::unsetenv("ARD_CUPS_QUEUE");
        ::unsetenv("ARD_CUPSD_DIR");
    }
    const std::string& queue() const { return queue_; }

private:
    std::string queue_;
    bool owned_ = false;
};

ard::CHandle<ipp_t, ippDelete> jobAttributes(int job) {
    ard::CHandle<http_t, httpClose> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr));
    if (!http) return nullptr;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return ard::CHandle<ipp_t, ippDelete>(cupsDoRequest(http.get(), request, "/"));
}

// An attribute of any type as IPP writes it ("1-2,4-4", "landscape").
std::string attributeText(ipp_t* response, const char* name) {
    ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO);
    if (!a) return "<absent>";
    char buffer[256];
    ippAttributeString(a, buffer, sizeof buffer);
    return buffer;
}

// Runs printdialog on the scheduler's queue with a ticket and a script, submitting the
// sample document; the job ID (0 on failure) and everything it printed.
int submitSample(const std::string& queue, const std::string& ticket, const std::string& script, const std::string& more,
                 std::string& out, const std::string& document = kSource + "/examples/documents/sample.pdf") {
    int status = 0;
    std::string command = std::string(PRINTDIALOG_PATH) + " --printer " + queue + " --ticket-in " + kSource +
                          "/tests/host/fixtures/" + ticket + " --script " + kSource + "/tests/host/fixtures/" + script +
                          " " + more + " --submit " + document;
    out = run(command + " 2>&1", status);
    std::string prefix = "request id is " + queue + "-";
    auto at = out.find(prefix);
    if (status != 0 || at == std::string::npos) {
        out = command + "\n" + out;
        return 0;
    }
    return std::atoi(out.c_str() + at + prefix.size());
}

std::string readFile(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::array<char, 65536> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f)) out.append(buffer.data(), n);
        std::fclose(f);
    }
    return out;
}

}  // namespace

// Every case runs against the test run's private scheduler (or one started for it), and is
// skipped only when cupsd is not installed.
class CupsSubmit : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("CUPS_SERVER") && !cupsdInstalled())
            GTEST_SKIP() << "cupsd is not installed: no private CUPS scheduler for the submit tests";
        std::string error;
        ASSERT_TRUE(scheduler.start(error)) << error;
        // The settings each job prints are remembered in a folder of the case's own (the
        // printdialog runs inherit it), never the person's, and never seen by another case.
        ASSERT_NE(::mkdtemp(preferences.data()), nullptr);
        ::setenv("ARD_USER_PREFERENCES_DIR", preferences.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("ARD_USER_PREFERENCES_DIR");
        run("rm -rf " + preferences, status);
    }
    PrivateScheduler scheduler;
    std::string preferences = ::testing::TempDir() + "cups-submit-preferences-XXXXXX";
    int status = 0;
};

TEST_F(CupsSubmit, JobCarriesPpdChoicesCopiesAndPageRanges) {
    std::string out;
    int job = submitSample(scheduler.queue(), "RoundTrip.ticket.plist", "submit-three-copies.txt", "", out);
    ASSERT_GT(job, 0) << out;

    // Read the job back from the scheduler.
    auto response = jobAttributes(job);
    ASSERT_TRUE(response) << cupsLastErrorString();
    ASSERT_LT(ippGetStatusCode(response.get()), IPP_STATUS_REDIRECTION_OTHER_SITE) << cupsLastErrorString();

    ipp_attribute_t* copies = ippFindAttribute(response.get(), "copies", IPP_TAG_INTEGER);
    ASSERT_TRUE(copies);
    EXPECT_EQ(ippGetInteger(copies, 0), 3);
    ipp_attribute_t* fold = ippFindAttribute(response.get(), "TRFold", IPP_TAG_ZERO);
    ASSERT_TRUE(fold);
    EXPECT_STREQ(ippGetString(fold, 0, nullptr), "BiFold");
    ipp_attribute_t* ranges = ippFindAttribute(response.get(), "page-ranges", IPP_TAG_RANGE);
    ASSERT_TRUE(ranges);
    int upper = 0;
    EXPECT_EQ(ippGetRange(ranges, 0, &upper), 1);
    EXPECT_EQ(upper, 1);
}

// A secure job with accounting codes and a saved job's own name: the name, the codes and
// the two-sided choice come back from the scheduler; the passcode reached it (its request
// log shows the attribute, which CUPS never reports back) and none of our output holds it.
TEST_F(CupsSubmit, JobCarriesNamePasscodeAccountingAndSides) {
    std::string out;
    int job = submitSample(scheduler.queue(), "SecureAccounted.ticket.plist", "print.txt", "--lp", out);
    ASSERT_GT(job, 0) << out;
    EXPECT_EQ(out.find("424242"), std::string::npos) << out;
    EXPECT_NE(out.find("job-password=\u2026"), std::string::npos) << out;

    auto response = jobAttributes(job);
    ASSERT_TRUE(response) << cupsLastErrorString();
    EXPECT_EQ(attributeText(response.get(), "job-name"), "Quarterly Report");
    EXPECT_EQ(attributeText(response.get(), "job-account-id"), "4711");
    EXPECT_EQ(attributeText(response.get(), "job-accounting-user-id"), "ann");
    EXPECT_EQ(attributeText(response.get(), "sides"), "two-sided-short-edge");
    EXPECT_EQ(attributeText(response.get(), "Duplex"), "DuplexTumble");
    if (const char* dir = std::getenv("ARD_CUPSD_DIR")) {
        std::string log = readFile(std::string(dir) + "/log/error_log");
        if (!log.empty()) EXPECT_NE(log.find("job-password octetString '424242'"), std::string::npos);
    }
}

// What the dialog's own panes chose reaches the job: copies, collate, output order, the
// page list, odd or even pages, the orientation and a Paper choice.
TEST_F(CupsSubmit, StandardPanesReachTheJob) {
    std::string out;
    // A document with the pages the list names: a page past its last one is refused.
    int job = submitSample(scheduler.queue(), "RoundTrip.ticket.plist", "submit-standard-panes.txt", "", out,
                           ARD_TEST_DOCUMENTS "/five-pages.pdf");
    ASSERT_GT(job, 0) << out;
    auto response = jobAttributes(job);
    ASSERT_TRUE(response) << cupsLastErrorString();
    const std::pair<const char*, const char*> expected[] = {
        {"copies", "2"},      {"collate", "false"}, {"outputorder", "reverse"}, {"page-ranges", "1-2,4-4"},
        {"page-set", "even"}, {"orientation-requested", "landscape"},       {"Duplex", "DuplexTumble"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(attributeText(response.get(), name), value) << name;
}

// A queue's defaults (lpadmin -o) and the person's own (lpoptions) are the ticket's PPD
// choices before any pane reads them, and the job carries them.
TEST_F(CupsSubmit, QueueAndPersonalDefaultsAreTheStartingPoint) {
    const std::string queue = "ArdentaQueueDefaults";
    int status = 0;
    std::string out = run("lpadmin -p " + queue + " -E -v file:///dev/null -P " + kSource +
                              "/examples/ppd/Ardenta7110.ppd -o TROutputMode=HighQuality 2>&1",
                          status);
    ASSERT_EQ(status, 0) << out;
    // The person's defaults, in a home of the test's own.
    const std::string home = ::testing::TempDir() + "queue-defaults-home";
    const std::string lpoptions = home + "/.cups/lpoptions";
    run("mkdir -p " + home + "/.cups", status);
    FILE* f = std::fopen(lpoptions.c_str(), "w");
    ASSERT_TRUE(f);
    std::fprintf(f, "Dest %s TRImageQuality=Lighten3 sides=two-sided-long-edge\n", queue.c_str());
    std::fclose(f);

    std::string command = "HOME=" + home + " " + PRINTDIALOG_PATH + " --printer " + queue + " --script " + kSource +
                          "/tests/host/fixtures/queue-defaults.txt --lp";
    out = run(command + " 2>&1", status);
    EXPECT_EQ(status, 0) << command << "\n" << out;
    for (const char* option : {"-o TROutputMode=HighQuality", "-o TRImageQuality=Lighten3", "-o Duplex=DuplexNoTumble"})
        EXPECT_NE(out.find(option), std::string::npos) << option << " missing in " << out;
    run("lpadmin -x " + queue, status);
    std::remove(lpoptions.c_str());
}

// The printer pop-up against a scheduler of the test's own, so that the destinations are
// known: a second Ardenta (the default, with an instance of the person's own) and a queue
// without PPD. Switching carries the copies and pages to the driverless queue, whose job
// the scheduler then holds with them.
TEST(CupsPrinterChooser, SwitchCarriesCopiesAndReloadsExtensions) {
    if (!cupsdInstalled()) GTEST_SKIP() << "cupsd is not installed";
    const std::string tmp = ::testing::TempDir() + "printer-chooser";
    int status = 0;
    run("rm -rf " + tmp + " && mkdir -p " + tmp + "/home/.cups", status);
    // Its own TMPDIR keeps the scheduler apart from the test run's.
    const std::string script = "TMPDIR=" + tmp + " ARD_CUPSD_DIR= ARD_CUPS_QUEUE=Ardenta7110 bash " + kSource +
                               "/scripts/cupsd-test.sh";
    std::string exports = run(script + " start", status);
    ASSERT_EQ(status, 0) << exports;
    std::string server, dir;
    for (auto [name, value] : {std::pair{"CUPS_SERVER=", &server}, std::pair{"ARD_CUPSD_DIR=", &dir}}) {
        auto at = exports.find(name);
        ASSERT_NE(at, std::string::npos) << exports;
        *value = exports.substr(at + std::strlen(name), exports.find('\n', at) - at - std::strlen(name));
    }
    struct Stop {
        std::string command;
        ~Stop() {
            int s = 0;
            run(command, s);
        }
    } stop{"ARD_CUPSD_DIR=" + dir + " " + script + " stop"};
    const std::string env =
        "CUPS_SERVER=" + server + " HOME=" + tmp + "/home ARD_USER_PREFERENCES_DIR=" + tmp + "/home/preferences ";
    std::string out = run(env + "lpadmin -p Office7100 -E -v file://" + dir + "/out/office.out -P " + kSource +
                              "/examples/ppd/Ardenta7100.ppd -D 'Ardenta 7100 Office' -L 'Room 12' 2>&1 && " + env +
                              "lpadmin -p Plain -E -v file://" + dir + "/out/plain.out -D Driverless 2>&1 && " + env +
                              "lpadmin -d Office7100 2>&1",
                          status);
    ASSERT_EQ(status, 0) << out;
    FILE* f = std::fopen((tmp + "/home/.cups/lpoptions").c_str(), "w");
    ASSERT_TRUE(f);
    std::fprintf(f, "Dest Office7100/draft TROutputMode=TonerSaver\n");
    std::fclose(f);

    // A job printed on the 7100 leaves its last-used settings, which switching to it brings.
    const std::string earlier = env + PRINTDIALOG_PATH + " --printer Office7100 --script " + kSource +
                                "/tests/host/fixtures/print-high-quality.txt";
    out = run(earlier + " 2>&1", status);
    ASSERT_EQ(status, 0) << earlier << "\n" << out;

    std::string command = env + PRINTDIALOG_PATH + " --printer Ardenta7110 --script " + kSource +
                          "/tests/host/fixtures/printer-switch.txt --submit " ARD_TEST_DOCUMENTS "/five-pages.pdf";  // has pages 2 to 4
    out = run(command + " 2>&1", status);
    ASSERT_EQ(status, 0) << command << "\n" << out;
    const std::string prefix = "request id is Plain-";
    auto at = out.find(prefix);
    ASSERT_NE(at, std::string::npos) << out;

    // A driverless queue as the first printer.
    const std::string driverless = env + PRINTDIALOG_PATH + " --printer Plain --script " + kSource +
                                   "/tests/host/fixtures/printer-driverless.txt";
    std::string shown = run(driverless + " 2>&1", status);
    EXPECT_EQ(status, 1) << driverless << "\n" << shown;

    // Read back from this scheduler; the run's own is named again afterwards.
    const char* before = std::getenv("CUPS_SERVER");
    const std::string previous = before ? before : "";
    cupsSetServer(server.c_str());
    auto response = jobAttributes(std::atoi(out.c_str() + at + prefix.size()));
    ASSERT_TRUE(response) << cupsLastErrorString();
    EXPECT_EQ(attributeText(response.get(), "copies"), "3");
    EXPECT_EQ(attributeText(response.get(), "page-ranges"), "2-4");
    EXPECT_EQ(attributeText(response.get(), "TROutputMode"), "<absent>");
    cupsSetServer(previous.empty() ? nullptr : previous.c_str());
}
