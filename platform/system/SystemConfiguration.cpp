/*
 * Answers who is at the console, what the computer is called, and which interface and IPv4 address
 * are primary, from environment overrides, system files and socket calls. Each public lookup goes
 * through kept(), which remembers the answer while a ConfigurationHold lives and reads afresh
 * otherwise. DynamicStore::copyValue builds its dictionaries from those same lookups, so within
 * one hold its answers agree with theirs. The hold count and kept values are process-wide and
 * unlocked, so holds and lookups belong on one thread.
 */
#include "platform/system/SystemConfiguration.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/FileOpener.h"

namespace ard::system {

namespace {

// nullopt: not overridden; "" : overridden with "the system has none".
std::optional<std::string> overrideFor(const char* variable) {
    const char* v = std::getenv(variable);
    if (!v) return std::nullopt;
    return std::string(v);
}

// Turns an override of "" into nullopt, the answer callers take as "none".
std::optional<std::string> nonEmpty(std::optional<std::string> s) {
    if (!s || s->empty()) return std::nullopt;
    return s;
}

std::optional<std::string> readSmallFile(const std::string& path) {
    return file::readFile(path, file::FileKind::systemFile);
}

// Tries buffers of 1024, 4096 and so on up to 1048576 bytes, six sizes in all, then gives up.
std::optional<std::string> userName(uid_t uid) {
    struct passwd pw{};
    struct passwd* result = nullptr;
    // Room for the entry's strings, grown while the entry does not fit; left uncleared,
    // as getpwuid_r writes what it hands out.
    for (std::size_t size = 1024; size <= (std::size_t(1) << 20); size *= 4) {
        std::unique_ptr<char[]> buffer(new char[size]);
        const int status = ::getpwuid_r(uid, &pw, buffer.get(), size, &result);
        if (status == ERANGE) continue;
        // An unknown uid is reported with status 0 and a null result, so both are tested.
        if (status != 0 || !result || !pw.pw_name) return std::nullopt;
        // pw_name points into buffer, so the name is copied out before the buffer is freed.
        return nonEmpty(std::string(pw.pw_name));
    }
    return std::nullopt;
}

// The values kept while a hold lives; an empty outer optional means not read yet.
struct KeptValues {
    std::optional<std::optional<std::string>> consoleUser, computerName, primaryInterface, primaryIPv4;
};
int gHolds = 0;
KeptValues gKept;

// The kept value of slot, read with read on first use; read every time without a hold.
template <class Read>
std::optional<std::string> kept(std::optional<std::optional<std::string>> KeptValues::*slot, Read read) {
    if (gHolds == 0) return read();
    auto& value = gKept.*slot;
    // A read that finds nothing still fills the outer optional, with an empty inner one, so a
    // failure is kept too and not tried again under the same hold.
    if (!value) value = read();
    return *value;
}

// Dropping '\r' lets lines that end in CRLF parse like the others. The result is a view into the
// caller's text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

// The line NAME = "a b" gives a b, and NAME=a=b gives a=b because the first '=' splits. NAME=
// gives an empty string, which is distinct from nullopt for a key that never occurs. Escapes
// inside quotes are left as written.
std::optional<std::string> environmentFileValue(std::string_view text, std::string_view key) {
    std::optional<std::string> found;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || trim(line.substr(0, eq)) != key) continue;
        std::string_view value = trim(line.substr(eq + 1));
        // A lone quote character is both front and back of the value; the size test leaves it as
        // it is.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        found = std::string(value);  // the last assignment wins, as in a shell
    }
    return found;
}

// Returns the interface of the first route that is up and has destination 00000000; metrics are
// not compared. A line starting "eth0 00000000 0101A8C0 0003" has flags 3, and 3 & 1 is set, so
// the answer is eth0.
std::optional<std::string> defaultRouteInterface(std::string_view procNetRoute) {
    constexpr unsigned long kRouteUp = 0x1;
    // The first four blank-separated fields of a line (blanks as the C locale has them).
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; };
    auto nextField = [&](std::string_view& line) {
        while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
        std::size_t n = 0;
        while (n < line.size() && !isBlank(line[n])) ++n;
        std::string_view field = line.substr(0, n);
        line.remove_prefix(n);
        return field;
    };
    bool header = true;
    while (!procNetRoute.empty()) {
        std::size_t end = procNetRoute.find('\n');
        std::string_view line = procNetRoute.substr(0, end);
        procNetRoute = end == std::string_view::npos ? std::string_view{} : procNetRoute.substr(end + 1);
        if (header) {
            header = false;
            continue;
        }
        // nextField takes its field off the front of line, so these calls must stay in column
        // order.
        const std::string_view iface = nextField(line), destination = nextField(line);
        nextField(line);  // gateway
        // Copied into a string because strtoul needs a terminating zero, which a view does not
        // have.
        const std::string flags(nextField(line));
        if (flags.empty()) continue;
        char* stop = nullptr;
        unsigned long f = std::strtoul(flags.c_str(), &stop, 16);
        // stop must have reached the end, so a flags field with trailing non-hex characters is not
        // accepted.
        if (destination == "00000000" && stop && *stop == '\0' && (f & kRouteUp)) return std::string(iface);
    }
    return std::nullopt;
}

ConfigurationHold::ConfigurationHold() { ++gHolds; }

ConfigurationHold::~ConfigurationHold() {
    // Holds nest: with two alive, ending one keeps the values, and ending the second clears them
    // so that the next lookup reads the system again.
    if (--gHolds == 0) gKept = KeptValues{};
}

namespace {
// An override settles the matter even when empty. Otherwise a seat file that is missing, has no
// usable ACTIVE_UID or names a uid without an account leads on to the process's effective user.
std::optional<std::string> readConsoleUser() {
    if (auto o = overrideFor(kConsoleUserVariable)) return nonEmpty(o);
    // The active session of the local seat, as the login manager records it.
    if (auto seat = readSmallFile("/run/systemd/seats/seat0")) {
        if (auto uid = environmentFileValue(*seat, "ACTIVE_UID")) {
            char* stop = nullptr;
            unsigned long n = std::strtoul(uid->c_str(), &stop, 10);
            // strtoul on an empty string also stops at the terminating zero, hence the separate
            // test; without it "" would pass as uid 0.
            if (!uid->empty() && stop && *stop == '\0')
                if (auto name = userName(static_cast<uid_t>(n))) return name;
        }
    }
    return userName(::geteuid());
}

std::optional<std::string> readComputerName() {
    if (auto o = overrideFor(kComputerNameVariable)) return nonEmpty(o);
    if (auto info = readSmallFile("/etc/machine-info"))
        if (auto pretty = nonEmpty(environmentFileValue(*info, "PRETTY_HOSTNAME"))) return pretty;
    // The zeroed array and the length one short of it keep the name terminated even if gethostname
    // cuts it off.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return std::nullopt;
    return nonEmpty(std::string(host));
}

std::optional<std::string> readPrimaryInterface() {
    auto routes = readSmallFile("/proc/net/route");
    return routes ? defaultRouteInterface(*routes) : std::nullopt;
}

std::optional<std::string> readPrimaryIPv4() {
    if (auto o = overrideFor(kPrimaryIPv4Variable)) return nonEmpty(o);
    // Asked through the public lookup, so under a hold the address belongs to the same interface
    // that other callers are given.
    auto iface = primaryInterface();
    // IFNAMSIZ counts the terminating zero. A shorter name leaves at least one zero byte of the
    // cleared request behind it after the memcpy.
    if (!iface || iface->size() >= IFNAMSIZ) return std::nullopt;
    // The interface's first IPv4 address, asked of that interface alone: listing every
    // interface and address (getifaddrs) costs a netlink dump of the whole system.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    struct ifreq request {};
    std::memcpy(request.ifr_name, iface->c_str(), iface->size());
    request.ifr_addr.sa_family = AF_INET;
    // The family is checked before the address is read as a sockaddr_in below. The result is kept
    // in a flag so that the socket is closed on success and failure alike.
    const bool found = ::ioctl(fd, SIOCGIFADDR, &request) == 0 && request.ifr_addr.sa_family == AF_INET;
    ::close(fd);
    if (!found) return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    auto* in = reinterpret_cast<const sockaddr_in*>(&request.ifr_addr);
    if (!::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) return std::nullopt;
    return std::string(text);
}
}  // namespace

std::optional<std::string> consoleUser() { return kept(&KeptValues::consoleUser, readConsoleUser); }
std::optional<std::string> computerName() { return kept(&KeptValues::computerName, readComputerName); }
std::optional<std::string> primaryInterface() { return kept(&KeptValues::primaryInterface, readPrimaryInterface); }
std::optional<std::string> primaryIPv4() { return kept(&KeptValues::primaryIPv4, readPrimaryIPv4); }

std::unique_ptr<DynamicStore> DynamicStore::create(std::string name) {
    return std::unique_ptr<DynamicStore>(new DynamicStore(std::move(name)));
}

// Knows three kinds of key: the console user, the global IPv4 state and one interface's IPv4
// state. Other keys, and known ones without a value, give nullopt.
std::optional<Value> DynamicStore::copyValue(std::string_view key) const {
    constexpr std::string_view kInterfacePrefix = "State:/Network/Interface/";
    constexpr std::string_view kIPv4Suffix = "/IPv4";
    // With an overridden address the interface keeps its real name when there is one.
    auto interfaceName = [] { return primaryInterface().value_or("primary"); };
    if (key == "State:/Users/ConsoleUser") {
        auto user = consoleUser();
        if (!user) return std::nullopt;
        auto d = Dictionary::create();
        d->set("Name", *user);
        return Value(d);
    }
    if (key == "State:/Network/Global/IPv4") {
        // Without an address there is no global entry, even when a default route names an
        // interface.
        if (!primaryIPv4()) return std::nullopt;
        auto d = Dictionary::create();
        d->set("PrimaryInterface", interfaceName());
        return Value(d);
    }
    // The strict length test leaves at least one character for the name and keeps prefix and
    // suffix from overlapping. For "State:/Network/Interface/eth0/IPv4", 34 characters less 25 and
    // 5 leaves the 4 of eth0.
    if (key.size() > kInterfacePrefix.size() + kIPv4Suffix.size() && key.substr(0, kInterfacePrefix.size()) == kInterfacePrefix &&
        key.substr(key.size() - kIPv4Suffix.size()) == kIPv4Suffix) {
        std::string_view name = key.substr(kInterfacePrefix.size(), key.size() - kInterfacePrefix.size() - kIPv4Suffix.size());
        auto address = primaryIPv4();
        if (!address || name != interfaceName()) return std::nullopt;
        auto d = Dictionary::create();
        d->set("Addresses", Array::create({Value(*address)}));
        return Value(d);
    }
    return std::nullopt;
}

}  // namespace ard::system
