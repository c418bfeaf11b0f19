// The accounting bundle's factory: the same entry shape as the main bundle, with the
// accounting panel's seven operations.
#include "accounting/AccountingPanel.h"
#include "common/entry/PluginEntry.h"

namespace {
constexpr const char* kAccountingFactoryUUID = "43B48260-BC79-4C91-A555-6E7DBA634CD2";

const ard::entry::DialogOperations kAccountingOperations{
    ard::accounting::Prologue, ard::accounting::Initialize, ard::accounting::Sync, ard::accounting::GetSummaryText,
    ard::accounting::Open,     ard::accounting::Close,      ard::accounting::Terminate};
}  // namespace

ARD_EXPORT void* AccountingPluginFactory(void* allocator, PDEUUIDBytes typeID) {
    return ard::entry::CreateFactoryInstance(typeID, kAccountingFactoryUUID, kAccountingOperations);
}
