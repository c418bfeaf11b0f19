// The printer pop-up's list when the CUPS server does not answer: nothing from it, and
// the reason, instead of a dialog that waits for the system's connection timeout.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include "host/PrinterChooser.h"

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
    cupsSetServer(nullptr);
}
