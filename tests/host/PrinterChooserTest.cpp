// The printer pop-up when things fail: a CUPS server that does not answer gives nothing and
// the reason, instead of a dialog that waits for the system's connection timeout; a printer
// that cannot be readied leaves the dialog as it was.
#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/PrintDialog.h"
#include "host/PrinterChooser.h"
#include "host/SessionSetup.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Window.h"

using namespace ard::host;

TEST(PrinterChooser, AServerThatDoesNotAnswerIsNamedUnreachable) {
    struct Case {
        const char* server;
        const char* named;
    };
    // A port nobody listens on refuses at once; an address nobody routes to is waited for
    // until the timeout.
    const Case cases[] = {{"127.0.0.1:1", "127.0.0.1"}, {"192.0.2.1:631", "192.0.2.1"}};
    for (const auto& c : cases) {
        cupsSetServer(c.server);
        DestinationList list = enumerateCupsDestinations(std::chrono::milliseconds(300));
        EXPECT_TRUE(list.destinations.empty()) << c.server;
        EXPECT_EQ(list.problem, "The CUPS server at " + std::string(c.named) + " is unreachable.") << c.server;
    }
    // A server that takes the connection and never answers: libcups would wait for its own
    // timeouts (minutes); the list gives up after the timeout.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 8), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    cupsSetServer(("127.0.0.1:" + std::to_string(ntohs(address.sin_port))).c_str());
    DestinationList list = enumerateCupsDestinations(std::chrono::milliseconds(300));
    EXPECT_TRUE(list.destinations.empty());
    EXPECT_EQ(list.problem, "The CUPS server at 127.0.0.1 is unreachable.");
    ::close(silent);
    cupsSetServer(nullptr);
}

namespace {

// A switcher whose other printer cannot be readied, with a server that did not answer.
class FailingSwitcher final : public PrinterSwitcher {
public:
    DestinationList list;
    int installs = 0;
    const DestinationList& destinations() const override { return list; }
    bool prepare(const Destination& d, std::string& error) override {
        error = "no PPD for " + d.queue;
        return false;
    }
    void install(ard::print::TicketRef, std::int32_t) override { ++installs; }
};

class AlertRecorder final : public ard::ui::Driver {
public:
    std::vector<ard::ui::AlertRequest> alerts;
    ard::OSStatus runModal(ard::ui::Window&) override { return ard::noErr; }
    void quitModal(ard::ui::Window&) override {}
    int alert(const ard::ui::AlertRequest& r) override {
        alerts.push_back(r);
        return r.defaultButton;
    }
    void beep() override {}
    ard::OSStatus openHelp(const std::string&, const std::string&, const std::string&) override { return ard::noErr; }
    ard::OSStatus chooseFile(const std::vector<std::string>&, std::string&) override { return ard::userCanceledErr; }
    bool pickColor(const std::string&, ard::ui::RGBColor&) override { return false; }
    ard::ui::TimerID startTimer(std::chrono::milliseconds, ard::ui::TimerCallback) override { return 1; }
    void stopTimer(ard::ui::TimerID) override {}
};

}  // namespace

// The pop-up says what it could not reach below the printers; a printer that cannot be
// readied is named in an alert and the dialog stays with its printer, its pop-up too.
TEST(PrinterChooser, APrinterThatCannotBeReadiedLeavesTheDialogAsItWas) {
    std::string error;
    auto printer = readPrinterDescription(ARD_SOURCE_DIR "/examples/ppd/Ardenta7110.ppd", error);
    ASSERT_TRUE(printer) << error;
    auto session = makeSession(*printer, "Ardenta7110", Orientation::Portrait, nullptr);
    std::vector<std::unique_ptr<Extension>> none;
    FailingSwitcher switcher;
    Destination self, other;
    self.queue = "Ardenta7110";
    other.queue = "Gone";
    other.description = "Gone Printer";
    switcher.list.destinations = {self, other};
    switcher.list.problem = "The CUPS server at 192.0.2.1 is unreachable.";
    AlertRecorder recorder;
    auto& app = ard::ui::Application::shared();
    ard::ui::Driver* previous = &app.driver();
    app.setDriver(&recorder);
    {
        PrintDialog dialog(*session, *printer, none);
        dialog.setPrinterSwitcher(&switcher);
        ASSERT_TRUE(dialog.open("", error)) << error;
        ard::ui::Control* popup = dialog.window().findControl({kDialogSignature, kPrinterName});
        ASSERT_TRUE(popup && popup->menu());
        ASSERT_EQ(popup->menu()->count(), 4);
        EXPECT_EQ(popup->menu()->item(2)->title, "Gone Printer");
        EXPECT_TRUE(popup->menu()->item(3)->separator);
        EXPECT_EQ(popup->menu()->item(4)->title, switcher.list.problem);
        EXPECT_FALSE(popup->menu()->item(4)->enabled);

        EXPECT_FALSE(dialog.choosePrinter("Gone", error));
        ASSERT_EQ(recorder.alerts.size(), 1u);
        EXPECT_EQ(recorder.alerts[0].title, "The printer Gone Printer cannot be used.");
        EXPECT_EQ(recorder.alerts[0].message, "no PPD for Gone");
        EXPECT_EQ(switcher.installs, 0);
        EXPECT_EQ(dialog.printerName(), "Ardenta7110");
        EXPECT_EQ(dialog.window().findControl({kDialogSignature, kPrinterName})->value(), 1);
        dialog.cancel();
        dialog.finish();
    }
    app.setDriver(previous);
}
