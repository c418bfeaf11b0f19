/*
 * Works out the system version once, from an environment override when that parses, else from the
 * struct's defaults.
 */
#include "platform/system/SystemVersion.h"

#include <cstdio>
#include <cstdlib>

namespace ard::system {

SystemVersion systemVersion() {
    static const SystemVersion version = [] {
        SystemVersion v;
        if (const char* env = std::getenv("ARD_SYSTEM_VERSION")) {
            int major = 0, minor = 0, bugfix = 0;
            int n = std::sscanf(env, "%d.%d.%d", &major, &minor, &bugfix);
            // "10.4" gives n == 2 and becomes 10.4.0; "10" gives n == 1 and is ignored.
            if (n >= 2 && major > 0 && minor >= 0) v = SystemVersion{major, minor, n == 3 ? bugfix : 0};
        }
        return v;
    }();
    return version;
}

}  // namespace ard::system
