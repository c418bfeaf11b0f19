// The system configuration: file parsers, the environment overrides and the store keys.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstdlib>

#include "platform/system/SystemConfiguration.h"

using namespace ard;
using namespace ard::system;

namespace {

// Sets or unsets one variable for the lifetime of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvGuard() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

const char* kRoutes =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
    "wlan0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
    "eth9\t00000000\t0102A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"
    "eth1\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";

}  // namespace

TEST(SystemConfiguration, DefaultRouteIsTheFirstUpRouteToEverywhere) {
    EXPECT_EQ(defaultRouteInterface(kRoutes), "eth1");  // eth9's route is not up
    EXPECT_EQ(defaultRouteInterface(""), std::nullopt);
    // The header line never counts, and a line cut short is skipped.
    EXPECT_EQ(defaultRouteInterface("eth0\t00000000\t0\t0003\n"), std::nullopt);
    EXPECT_EQ(defaultRouteInterface("H\neth0\t00000000\n"), std::nullopt);
    EXPECT_EQ(defaultRouteInterface("H\neth0\t00000000\t0\tzz\n"), std::nullopt);
}

TEST(SystemConfiguration, EnvironmentFileValues) {
    struct Case {
        const char* text;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"PRETTY_HOSTNAME=\"Front Desk\"\n", "PRETTY_HOSTNAME", "Front Desk"},
        {"# PRETTY_HOSTNAME=x\nCHASSIS=laptop\n", "PRETTY_HOSTNAME", std::nullopt},
        {"PRETTY_HOSTNAME='a'\nPRETTY_HOSTNAME=b", "PRETTY_HOSTNAME", "b"},
        {"ACTIVE_UID = 1000\r\n", "ACTIVE_UID", "1000"},
        {"ACTIVE_UIDX=5\n", "ACTIVE_UID", std::nullopt},
        {"PRETTY_HOSTNAME=\"\n", "PRETTY_HOSTNAME", "\""},
    };
    for (const auto& c : cases) EXPECT_EQ(environmentFileValue(c.text, c.key), c.expected) << c.text;
}

TEST(SystemConfiguration, OverridesReplaceValuesAndEmptyMeansNone) {
    {
        EnvGuard user(kConsoleUserVariable, "avery"), name(kComputerNameVariable, "Desk 7"),
            ip(kPrimaryIPv4Variable, "10.1.2.3");
        EXPECT_EQ(consoleUser(), "avery");
        EXPECT_EQ(computerName(), "Desk 7");
        EXPECT_EQ(primaryIPv4(), "10.1.2.3");

        auto store = DynamicStore::create("TPDE");
        auto global = store->copyValue("State:/Network/Global/IPv4");
        ASSERT_TRUE(global && global->isDictionary());
        const std::string* iface = global->dictionary()->getString("PrimaryInterface");
        ASSERT_TRUE(iface);
        auto perInterface = store->copyValue("State:/Network/Interface/" + *iface + "/IPv4");
        ASSERT_TRUE(perInterface && perInterface->isDictionary());
        auto addresses = perInterface->dictionary()->getArray("Addresses");
        ASSERT_TRUE(addresses && addresses->size() == 1);
        EXPECT_EQ(*addresses->at(0).string(), "10.1.2.3");
        EXPECT_FALSE(store->copyValue("State:/Network/Interface/no-such-if/IPv4"));
        auto console = store->copyValue("State:/Users/ConsoleUser");
        ASSERT_TRUE(console && console->isDictionary());
        EXPECT_EQ(*console->dictionary()->getString("Name"), "avery");
    }
    EnvGuard user(kConsoleUserVariable, ""), name(kComputerNameVariable, ""), ip(kPrimaryIPv4Variable, "");
    EXPECT_EQ(consoleUser(), std::nullopt);
    EXPECT_EQ(computerName(), std::nullopt);
    EXPECT_EQ(primaryIPv4(), std::nullopt);
    auto store = DynamicStore::create("TPDE");
    EXPECT_FALSE(store->copyValue("State:/Network/Global/IPv4"));
    EXPECT_FALSE(store->copyValue("State:/Users/ConsoleUser"));
    EXPECT_FALSE(store->copyValue("Setup:/Nothing"));
}

TEST(SystemConfiguration, WithoutOverridesTheProcessUserAndHostNameAreFound) {
    EnvGuard user(kConsoleUserVariable, nullptr), name(kComputerNameVariable, nullptr);
    // Every process runs as some user and every machine has a host name.
    auto u = consoleUser();
    ASSERT_TRUE(u);
    EXPECT_FALSE(u->empty());
    auto n = computerName();
    ASSERT_TRUE(n);
    EXPECT_FALSE(n->empty());
}

// While a hold lives the values are those of the first reading, overrides included, and
// the last hold's end lets the next reading see the system (or the overrides) afresh.
TEST(SystemConfiguration, AHoldKeepsTheFirstReadingUntilTheLastHoldEnds) {
    EnvGuard user(kConsoleUserVariable, "avery"), ip(kPrimaryIPv4Variable, "10.1.2.3");
    {
        ConfigurationHold dialog;
        EXPECT_EQ(consoleUser(), "avery");
        ::setenv(kConsoleUserVariable, "blake", 1);
        ::setenv(kPrimaryIPv4Variable, "", 1);
        {
            ConfigurationHold nested;
            EXPECT_EQ(consoleUser(), "avery");
            // Not read before the change: the first reading is the new value.
            EXPECT_EQ(primaryIPv4(), std::nullopt);
        }
        EXPECT_EQ(consoleUser(), "avery");
        ::setenv(kPrimaryIPv4Variable, "10.9.9.9", 1);
        EXPECT_EQ(primaryIPv4(), std::nullopt);
    }
    EXPECT_EQ(consoleUser(), "blake");
    EXPECT_EQ(primaryIPv4(), "10.9.9.9");
}

// Without an override the address is the first IPv4 address that the interface list shows
// for the interface of the default route (none without such a route).
TEST(SystemConfiguration, ThePrimaryAddressIsTheFirstOfTheDefaultRoutesInterface) {
    EnvGuard ip(kPrimaryIPv4Variable, nullptr);
    std::optional<std::string> expected;
    if (auto iface = primaryInterface()) {
        struct ifaddrs* list = nullptr;
        ASSERT_EQ(::getifaddrs(&list), 0);
        for (auto* a = list; a && !expected; a = a->ifa_next) {
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || *iface != a->ifa_name) continue;
            char text[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
            expected = text;
        }
        ::freeifaddrs(list);
    }
    EXPECT_EQ(primaryIPv4(), expected);
}
