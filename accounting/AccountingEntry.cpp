// The accounting bundle's factory: the same entry shape as the main bundle, with the
// accounting panel's seven operations.
#include "accounting/AccountingPanel.h"
#include "bundle/AccountingIdentity.h"
#include "common/entry/PluginEntry.h"

namespace {
const ard::entry::DialogOperations kAccountingOperations{
    ard::accounting::Prologue, ard::accounting::Initialize, ard::accounting::Sync, ard::accounting::GetSummaryText,
    ard::accounting::Open,     ard::accounting::Close,      ard::accounting::Terminate};
}  // namespace

ARD_EXPORT void* AccountingPluginFactory(void* allocator, PDEUUIDBytes typeID) {
    return ard::entry::CreateFactoryInstance(typeID, ard::bundle::Accounting::kFactoryUUID, kAccountingOperations);
}
