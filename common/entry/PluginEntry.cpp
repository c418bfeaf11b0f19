/*
 * Supplies the COM-style object plumbing of a print dialog extension and the C hooks around it.
 * CreateFactoryInstance hands out a reference-counted instance; QueryInterface on it either
 * returns that instance again or builds a dialog-extension object whose table joins the shared
 * Retain, Release and GetAPIVersion to the deliverable's seven operations. The two kinds of object
 * count their references separately. The TarvoPDE hooks return noErr, and only the initialize and
 * terminate ones do work, setting and clearing the current print session.
 */
#include "common/entry/PluginEntry.h"

#include <new>

#include "common/ticket/TicketAccess.h"
#include "platform/plugin/Boundary.h"
#include "platform/plugin/PluginLoader.h"

namespace ard::entry {

namespace {
// The dereference relies on each macro holding UUID text that parses.
const Uuid kPrintDialogExtensionType = *Uuid::parse(PDE_TYPE_PRINT_DIALOG_EXTENSION);
const Uuid kDialogExtensionInterface = *Uuid::parse(PDE_INTERFACE_DIALOG_EXTENSION);
const Uuid kIUnknownInterface = *Uuid::parse(PDE_INTERFACE_IUNKNOWN);

FactoryInstance* asInstance(void* p) { return static_cast<FactoryInstance*>(p); }
}  // namespace

void* CreateFactoryInstance(PDEUUIDBytes typeID, const char* factoryUUID, const DialogOperations& operations) {
    auto factory = Uuid::parse(factoryUUID);
    if (!factory || plugin::uuidFromBytes(typeID) != kPrintDialogExtensionType) return nullptr;
    auto* instance = new (std::nothrow) FactoryInstance{};
    if (!instance) return nullptr;
    instance->table = PDEIUnknownTable{nullptr, QueryInterface, IUnknownAddRef, IUnknownRelease};
    // The pointer refers into this same instance, so an instance must stay where it was allocated;
    // a copy would still point at the first one's table.
    instance->interface = &instance->table;
    instance->factoryID = *factory;
    instance->refCount = 1;
    // Only the address is kept, so the operations must outlive the instance.
    instance->operations = &operations;
    plugin::addInstanceForFactory(*factory);
    return instance;
}

OSStatus QueryInterface(void* p, PDEUUIDBytes interfaceID, void** object) {
    auto* instance = asInstance(p);
    if (!object) return paramErr;
    Uuid requested = plugin::uuidFromBytes(interfaceID);
    if (instance && requested == kIUnknownInterface) {
        instance->interface->AddRef(instance);
        *object = instance;
        return noErr;
    }
    if (instance && requested == kDialogExtensionInterface) {
        // This object starts with its own count of 1, owned by the caller; the factory instance's
        // count does not change.
        auto* result = new (std::nothrow) PDEInterface{nullptr, 1};
        if (result) {
            auto* table = new (std::nothrow) PanelOperations{};
            if (table) {
                const auto& ops = *instance->operations;
                *table = PanelOperations{Retain, Release, GetAPIVersion, ops.prologue, ops.initialize, ops.sync,
                                         ops.getSummaryText, ops.open, ops.close, ops.terminate};
            }
            result->operations = table;
        }
        *object = result;
        return noErr;
    }
    *object = nullptr;
    return PDE_E_NOINTERFACE;
}

std::uint32_t IUnknownAddRef(void* p) {
    auto* instance = asInstance(p);
    if (!instance) return 0;
    return ++instance->refCount;
}

std::uint32_t IUnknownRelease(void* p) {
    auto* instance = asInstance(p);
    if (!instance || instance->refCount == 0) return 0;
    if (--instance->refCount > 0) return instance->refCount;
    // Balances the registration in CreateFactoryInstance, and comes before the delete because
    // factoryID lives in the instance.
    plugin::removeInstanceForFactory(instance->factoryID);
    delete instance;
    return 0;
}

OSStatus Retain(PDEInterface* object) {
    if (object) ++object->refCount;
    return noErr;
}

OSStatus Release(PDEInterface** object) {
    if (!object || !*object) return noErr;
    // Saved first because the caller's pointer is cleared even when other references remain: at a
    // count of 2 the object lives on with 1.
    PDEInterface* o = *object;
    *object = nullptr;
    if (o->refCount > 0 && --o->refCount == 0) {
        // The table was allocated separately for this one object, so it goes with it.
        delete o->operations;
        delete o;
    }
    return noErr;
}

OSStatus GetAPIVersion(PDEInterface*, PDEAPIVersion* version) {
    if (version) *version = PDEAPIVersion{1, 0, 1, 0};
    return noErr;
}

OSStatus MakePanelInterface(PDEInterface** out, const DialogOperations& ops) {
    if (!out) return paramErr;
    auto* object = new (std::nothrow) PDEInterface{nullptr, 1};
    if (object) {
        // The empty braces zero the table, which leaves the first three slots null.
        if (auto* table = new (std::nothrow) PanelOperations{}) {
            table->Prologue = ops.prologue;
            table->Initialize = ops.initialize;
            table->Sync = ops.sync;
            table->GetSummaryText = ops.getSummaryText;
            table->Open = ops.open;
            table->Close = ops.close;
            table->Terminate = ops.terminate;
            object->operations = table;
        }
    }
    *out = object;
    return noErr;
}

}  // namespace ard::entry

using ard::noErr;

OSStatus TarvoPDEProlog(PDEContext*, uint32_t*, const char**, const char**, uint32_t*, uint32_t*) { return noErr; }
OSStatus TarvoPDEInitialize(PDEContext, uint32_t*, PDEHostRef, PDEControlRef, PMPrintSession session) {
    ard::SetCurrentPrintSession(ard::plugin::fromC(session));
    return noErr;
}
OSStatus TarvoPDESync(PDEContext, PMPrintSession, uint8_t) { return noErr; }
OSStatus TarvoPDEGetSummaryText(PDEContext, PDEStringArrayRef, PDEStringArrayRef) { return noErr; }
OSStatus TarvoPDEOpen(PDEContext) { return noErr; }
OSStatus TarvoPDEClose(PDEContext) { return noErr; }
// Clears the session whatever status says, so GetCurrentPrintSession is empty afterwards.
OSStatus TarvoPDETerminate(PDEContext, OSStatus) {
    ard::SetCurrentPrintSession(nullptr);
    return noErr;
}
PMPrintSession GetCurrentPrintSession(void) { return ard::plugin::toC(ard::GetCurrentPrintSession()); }
