/*
 * Turns a bundle path into a loaded plug-in and keeps two process-wide tables: the bundles loaded
 * so far, by path, and the number of live instances of each factory. Loading reads the factory and
 * type declarations first, then maps the executable and checks that the declared factories are
 * exported; the result is entered in the table only after that. Later lookups go from a factory
 * UUID to its function name and from there to the symbol. One mutex guards both tables; it is not
 * recursive, so code holding it must not call a function here that takes it.
 */
#include "platform/plugin/PluginLoader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <mutex>

namespace ard::plugin {

namespace {
std::mutex gMutex;
// Weak references, so the table does not keep a plug-in alive; an entry whose plug-in is gone
// counts as not loaded.
std::map<std::string, std::weak_ptr<LoadedPlugin>>& loaded() {
    static std::map<std::string, std::weak_ptr<LoadedPlugin>> m;
    return m;
}
std::map<Uuid, int>& instances() {
    static std::map<Uuid, int> m;
    return m;
}
}  // namespace

LoadedPlugin::~LoadedPlugin() {
    // Bundles stay mapped for the life of the process: code and tables handed out by a
    // plug-in may still be referenced by controls or handlers.
}

void* LoadedPlugin::symbol(const std::string& name) const {
    return handle_ ? ::dlsym(handle_, name.c_str()) : nullptr;
}

std::vector<Uuid> LoadedPlugin::factoriesForType(const Uuid& type) const {
    auto it = types_.find(type);
    return it == types_.end() ? std::vector<Uuid>{} : it->second;
}

// Resolves in two steps, UUID to exported name and name to address; an undeclared UUID gives
// nullptr without a symbol lookup.
PDEFactoryFunction LoadedPlugin::factoryFunction(const Uuid& factory) const {
    auto it = factories_.find(factory);
    if (it == factories_.end()) return nullptr;
    return reinterpret_cast<PDEFactoryFunction>(symbol(it->second));
}

LoadedPluginRef load(const std::string& bundlePath, std::string* error) {
    auto fail = [&](const std::string& why) -> LoadedPluginRef {
        if (error) *error = why;
        return nullptr;
    };
    std::string bundleError;
    auto bundle = Bundle::open(bundlePath, &bundleError);
    if (!bundle) return fail(bundleError);
    // Held until the return, across dlopen too, so two threads asking for the same bundle cannot
    // both load it.
    std::lock_guard lock(gMutex);
    if (auto it = loaded().find(bundle->path()); it != loaded().end())
        if (auto p = it->second.lock()) return p;

    std::string exe = bundle->executablePath();
    if (exe.empty()) return fail(bundlePath + ": Info.plist names no CFBundleExecutable");
    struct stat st {};
    if (::stat(exe.c_str(), &st) != 0) return fail(bundlePath + ": executable " + exe + " is missing");

    LoadedPluginRef p(new LoadedPlugin());
    p->bundle_ = bundle;
    if (auto f = bundle->info()->getDictionary("CFPlugInFactories")) {
        for (const auto& [k, v] : *f) {
            auto u = Uuid::parse(k);
            // Entries with a malformed UUID or a value that is not a string are skipped and do not
            // fail the load.
            if (u && v.isString()) p->factories_[*u] = *v.string();
        }
    }
    if (auto t = bundle->info()->getDictionary("CFPlugInTypes")) {
        for (const auto& [k, v] : *t) {
            auto type = Uuid::parse(k);
            auto list = v.array();
            if (!type || !list) continue;
            for (const auto& f : *list)
                if (auto s = f.string())
                    if (auto u = Uuid::parse(*s)) p->types_[*type].push_back(*u);
        }
    }
    ::dlerror();
    // RTLD_NOW resolves undefined functions here, so a missing one fails the load with a message
    // instead of stopping the process at its first call.
    p->handle_ = ::dlopen(exe.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!p->handle_) {
        const char* why = ::dlerror();
        return fail(bundlePath + ": cannot load " + exe + ": " + (why ? why : "unknown error"));
    }
    for (const auto& [u, name] : p->factories_) {
        if (!p->symbol(name))
            return fail(bundlePath + ": the executable does not export the factory " + name);
    }
    // Assignment rather than insertion, because an expired entry for the same path may still be
    // there and must be replaced.
    loaded()[bundle->path()] = p;
    return p;
}

std::string findBundle(const std::string& name, const std::vector<std::string>& searchPath) {
    std::string file = name;
    // The length test comes first because size() - 7 would wrap around for a shorter name: "Foo"
    // becomes "Foo.plugin", while "Foo.plugin" stays as it is.
    if (file.size() < 7 || file.compare(file.size() - 7, 7, ".plugin") != 0) file += ".plugin";
    for (const auto& dir : searchPath) {
        std::string p = dir + "/" + file;
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return p;
    }
    return {};
}

void addInstanceForFactory(const Uuid& factory) {
    std::lock_guard lock(gMutex);
    ++instances()[factory];
}

void removeInstanceForFactory(const Uuid& factory) {
    std::lock_guard lock(gMutex);
    auto it = instances().find(factory);
    if (it == instances().end()) return;
    // The entry goes with its last instance, and removing an unknown factory does nothing, so a
    // stored count is always above zero.
    if (--it->second <= 0) instances().erase(it);
}

int instanceCount(const Uuid& factory) {
    std::lock_guard lock(gMutex);
    auto it = instances().find(factory);
    return it == instances().end() ? 0 : it->second;
}

}  // namespace ard::plugin
