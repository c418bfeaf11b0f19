// The system files behind the client information (/proc/net/route, /etc/machine-info,
// the login manager's seat file) are read with the same parsers whatever they hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/system/SystemConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto iface = ard::system::defaultRouteInterface(text); iface && iface->size() > size) std::abort();
    for (const char* key : {"PRETTY_HOSTNAME", "ACTIVE_UID"})
        if (auto value = ard::system::environmentFileValue(text, key); value && value->size() > size) std::abort();
    return 0;
}
