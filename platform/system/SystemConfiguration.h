// The system configuration the panels report as client information: the user at the
// console, the computer's name and the primary IPv4 address.
//
// Each value can be replaced through an environment variable, so that tests and scripts
// see fixed values: ARD_CONSOLE_USER, ARD_COMPUTER_NAME and ARD_PRIMARY_IPV4. A variable
// that is set but empty means the system has no such value.
//
// The dynamic store answers the keys the panels read ("State:/Users/ConsoleUser",
// "State:/Network/Global/IPv4", "State:/Network/Interface/<name>/IPv4") with the
// dictionaries they expect, built from the values above.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace ard::system {

inline constexpr const char* kConsoleUserVariable = "ARD_CONSOLE_USER";
inline constexpr const char* kComputerNameVariable = "ARD_COMPUTER_NAME";
inline constexpr const char* kPrimaryIPv4Variable = "ARD_PRIMARY_IPV4";

// While a ConfigurationHold lives, each value (overrides included) is read once, on first
// use, and kept: the values do not change while a dialog is open, and finding the primary
// address walks the network interfaces. Every print session holds one, so one dialog asks
// the system once; values are read afresh after the last hold has gone.
class ConfigurationHold {
public:
    ConfigurationHold();
    ~ConfigurationHold();
    ConfigurationHold(const ConfigurationHold&) = delete;
    ConfigurationHold& operator=(const ConfigurationHold&) = delete;
};

// Login name of the user of the active local session, else the process's user.
std::optional<std::string> consoleUser();
// The pretty host name when set, else the host name.
std::optional<std::string> computerName();
// Name of the interface that carries the default route.
std::optional<std::string> primaryInterface();
// First IPv4 address (dotted quad) of the primary interface.
std::optional<std::string> primaryIPv4();

// Parsers of the system files behind the values, exposed for tests and fuzzing.
// The interface of the first default route in /proc/net/route text that is up.
std::optional<std::string> defaultRouteInterface(std::string_view procNetRoute);
// The value of KEY in an environment-style file (KEY=value, optional quotes, # comments);
// nullopt when absent.
std::optional<std::string> environmentFileValue(std::string_view text, std::string_view key);

// A read-only view of the values above under the store's keys.
class DynamicStore {
public:
    // name: the client name, for messages only.
    static std::unique_ptr<DynamicStore> create(std::string name);
    // The dictionary stored under key; nullopt when the key is unknown or has no value.
    std::optional<Value> copyValue(std::string_view key) const;
    const std::string& name() const { return name_; }

private:
    explicit DynamicStore(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace ard::system
