// The main bundle's factory: answers the print-dialog-extension type with an instance
// whose dialog-extension interface carries the shell's seven operations.
#include "bundle/TrellanIdentity.h"
#include "common/entry/PluginEntry.h"
#include "shell/Shell.h"

namespace {
const ard::entry::DialogOperations kShellOperations{
    ard::shell::Prologue, ard::shell::Initialize, ard::shell::Sync, ard::shell::GetSummaryText,
    ard::shell::Open,     ard::shell::Close,      ard::shell::Terminate};
}  // namespace

ARD_EXPORT void* TarvoPDEPluginFactory(void* allocator, PDEUUIDBytes typeID) {
    return ard::entry::CreateFactoryInstance(typeID, ard::bundle::Trellan::kFactoryUUID, kShellOperations);
}
