// pdeinfo: loads print-dialog-extension bundles through the plug-in loader and prints
// what they are: identifier, version, factory, the interface they answer and its API
// version. Usage: pdeinfo BUNDLE.plugin...
#include <cstdio>
#include <string>

#include "platform/plugin/PluginLoader.h"

using namespace ard;

namespace {
// Returns 0 or 1 for one bundle. It stops at the first factory that fails; a bundle without
// factories for the type prints its header lines and counts as success.
int describe(const std::string& path) {
    std::string err;
    auto plugin = plugin::load(path, &err);
    if (!plugin) {
        std::fprintf(stderr, "pdeinfo: %s\n", err.c_str());
        return 1;
    }
    const auto& bundle = *plugin->bundle();
    std::printf("%s\n  identifier: %s\n  version:    %s (%s)\n", path.c_str(), bundle.identifier().c_str(),
                bundle.infoString("CFBundleShortVersionString").c_str(), bundle.infoString("CFBundleVersion").c_str());
    auto type = *Uuid::parse(PDE_TYPE_PRINT_DIALOG_EXTENSION);
    for (const auto& factoryID : plugin->factoriesForType(type)) {
        std::printf("  factory:    %s (%s)\n", plugin->factories().at(factoryID).c_str(), factoryID.str().c_str());
        auto factory = plugin->factoryFunction(factoryID);
        // A factory that cannot be found and one that returns null end the same way, in the
        // refusal below.
        void* instance = factory ? factory(nullptr, plugin::bytesFromUuid(type)) : nullptr;
        if (!instance) {
            std::printf("  the factory refused the print-dialog-extension type\n");
            return 1;
        }
        // An instance points to a structure whose first member is the pointer to its function
        // table, hence the double pointer.
        auto* table = *static_cast<PDEIUnknownTable**>(instance);
        void* object = nullptr;
        auto iid = *Uuid::parse(PDE_INTERFACE_DIALOG_EXTENSION);
        // A successful query gives a reference of its own, besides the one the factory gave with
        // the instance.
        OSStatus st = table->QueryInterface(instance, plugin::bytesFromUuid(iid), &object);
        auto* pde = static_cast<PDEInterface*>(object);
        if (st != 0 || !pde || !pde->operations) {
            std::printf("  no dialog-extension interface (status %d)\n", st);
            // The factory's reference has to be given back on this early return too.
            table->Release(instance);
            return 1;
        }
        // Zeroed, so fields the call leaves alone print as 0.
        PDEAPIVersion v{};
        pde->operations->GetAPIVersion(pde, &v);
        std::printf("  interface:  %s\n  API:        build %u.%u, base %u.%u\n", iid.str().c_str(), v.buildMajor,
                    v.buildMinor, v.baseMajor, v.baseMinor);
        // Two references are held by now, and each is released through its own table.
        pde->operations->Release(&pde);
        table->Release(instance);
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pdeinfo BUNDLE.plugin...\n");
        return 2;
    }
    int status = 0;
    // Combining with OR keeps going after a failure: the later bundles are still described, and
    // one failure makes the exit status 1.
    for (int i = 1; i < argc; ++i) status |= describe(argv[i]);
    return status;
}
