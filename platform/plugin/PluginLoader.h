// Loading plug-in bundles: open the bundle, read the factories and types its Info.plist
// declares, dlopen the executable (RTLD_LOCAL, so two bundles may export the same hook
// names) and look up exported symbols by name. The registry of live factory instances
// is kept per factory UUID.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Bundle.h"
#include "platform/core/Uuid.h"
#include "platform/plugin/PDEInterface.h"

namespace ard::plugin {

class LoadedPlugin {
public:
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    const std::shared_ptr<Bundle>& bundle() const { return bundle_; }
    // An exported symbol, or nullptr.
    void* symbol(const std::string& name) const;
    // Factory UUID -> exported function name, from CFPlugInFactories.
    const std::map<Uuid, std::string>& factories() const { return factories_; }
    // The factories that declare type, from CFPlugInTypes.
    std::vector<Uuid> factoriesForType(const Uuid& type) const;
    // The factory function for factory, or nullptr.
    PDEFactoryFunction factoryFunction(const Uuid& factory) const;

private:
    friend std::shared_ptr<LoadedPlugin> load(const std::string&, std::string*);
    LoadedPlugin() = default;
    std::shared_ptr<Bundle> bundle_;
    void* handle_ = nullptr;
    std::map<Uuid, std::string> factories_;
    std::map<Uuid, std::vector<Uuid>> types_;
};

using LoadedPluginRef = std::shared_ptr<LoadedPlugin>;

// Loads the bundle at path. On failure returns nullptr and an error naming the bundle and
// the reason (missing Info.plist, no executable, dlerror text). Loading the same bundle
// again returns the loaded one.
LoadedPluginRef load(const std::string& bundlePath, std::string* error);

// Finds NAME (with or without ".plugin") in the folders of searchPath, in order.
std::string findBundle(const std::string& name, const std::vector<std::string>& searchPath);

// The instance registry.
void addInstanceForFactory(const Uuid& factory);
void removeInstanceForFactory(const Uuid& factory);
int instanceCount(const Uuid& factory);

inline Uuid uuidFromBytes(const PDEUUIDBytes& b) {
    Uuid u;
    for (int i = 0; i < 16; ++i) u.bytes[i] = b.bytes[i];
    return u;
}
inline PDEUUIDBytes bytesFromUuid(const Uuid& u) {
    PDEUUIDBytes b;
    for (int i = 0; i < 16; ++i) b.bytes[i] = u.bytes[i];
    return b;
}

}  // namespace ard::plugin
