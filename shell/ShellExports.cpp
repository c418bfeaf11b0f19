// Functions of the main bundle that other code calls outside the protocol.
#include <sys/stat.h>

#include "common/entry/PluginEntry.h"
#include "common/ticket/TicketAccess.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Status.h"
#include "platform/plugin/Boundary.h"
#include "shell/Shell.h"

using namespace ard;

ARD_EXPORT OSStatus PDESync(PMPrintSession, uint8_t reinitialize) {
    return shell::Sync(shell::gContext, plugin::toC(ard::GetCurrentPrintSession()), reinitialize);
}

ARD_EXPORT const void* GetPDEBundle(void) { return shell::gBundle.get(); }

// The platform's help viewer opens books by name from the bundle's localised resources,
// so registering amounts to resolving the book's folder there.
ARD_EXPORT OSStatus RegisterMyHelpBook(PDEContext context) {
    auto* ctx = static_cast<shell::TrellanContext*>(context);
    const Bundle* bundle = ctx && ctx->bundle ? ctx->bundle.get() : nullptr;
    struct stat info {};
    if (!bundle || ::stat(bundle->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return fnfErr;
    const Value* book = bundle->infoValue("CFBundleHelpBookName");
    if (!book || !book->string() || bundle->resourcePath(*book->string()).empty()) return fnfErr;
    return noErr;
}

ARD_EXPORT const void* CreatePropertiesFromXMLFile(const char* path) {
    if (!path) return nullptr;
    auto result = plist::readFile(path);
    if (!result) return nullptr;
    return new Value(result.value->deepCopy());
}

ARD_EXPORT void ReleaseProperties(const void* properties) { delete static_cast<const Value*>(properties); }
