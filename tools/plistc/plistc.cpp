// plistc: rewrites a property list in binary form. Bundles ship resources that are read on
// every dialog open in that form, since it parses several times faster than XML.
// Usage: plistc IN OUT
#include <cstdio>

#include "platform/core/AtomicFile.h"
#include "platform/core/PropertyList.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: plistc IN OUT\n");
        return 2;
    }
    auto in = ard::plist::readFile(argv[1]);
    if (!in) {
        std::fprintf(stderr, "plistc: %s\n", in.error.c_str());
        return 1;
    }
    std::string error;
    if (!ard::file::writeAtomically(argv[2], ard::plist::toBinary(*in.value), &error)) {
        std::fprintf(stderr, "plistc: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
