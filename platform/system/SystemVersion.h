// The system version the plug-ins ask for. This platform answers 10.6.8, so code paths
// for 10.5 and later are taken; ARD_SYSTEM_VERSION ("10.4", "10.4.11") overrides it, for
// testing the older paths.
#pragma once

namespace ard::system {

struct SystemVersion {
    int major = 10, minor = 6, bugfix = 8;
};

// Read once per process.
SystemVersion systemVersion();

}  // namespace ard::system
