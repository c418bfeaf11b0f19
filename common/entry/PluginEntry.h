// The entry of a print-dialog-extension bundle: the factory instance with its embedded
// IUnknown-style table, the dialog-extension interface object with its ten-slot table,
// the process-wide hooks, and the panel-getter pattern. Both bundles share this code;
// each supplies its factory identifier and its seven dialog operations.
#pragma once
#include "common/entry/Export.h"
#include "platform/core/Uuid.h"
#include "platform/plugin/PDEInterface.h"

namespace ard::entry {

// The seven operations a deliverable installs in slots 3 to 9.
struct DialogOperations {
    decltype(PanelOperations::Prologue) prologue;
    decltype(PanelOperations::Initialize) initialize;
    decltype(PanelOperations::Sync) sync;
    decltype(PanelOperations::GetSummaryText) getSummaryText;
    decltype(PanelOperations::Open) open;
    decltype(PanelOperations::Close) close;
    decltype(PanelOperations::Terminate) terminate;
};

// A factory instance. The first field points at the embedded table, so the instance is
// its own IUnknown.
struct FactoryInstance {
    PDEIUnknownTable* interface;
    PDEIUnknownTable table;
    Uuid factoryID;
    std::uint32_t refCount;
    const DialogOperations* operations;
};

// The body of a deliverable's factory: a new instance for the print-dialog-extension
// type (registered for factoryUUID), none for any other type.
void* CreateFactoryInstance(PDEUUIDBytes typeID, const char* factoryUUID, const DialogOperations& operations);

OSStatus QueryInterface(void* instance, PDEUUIDBytes interfaceID, void** object);
std::uint32_t IUnknownAddRef(void* instance);
std::uint32_t IUnknownRelease(void* instance);

OSStatus Retain(PDEInterface* object);
OSStatus Release(PDEInterface** object);
OSStatus GetAPIVersion(PDEInterface* object, PDEAPIVersion* version);

// The panel-getter pattern: a new interface object whose table holds the panel's seven
// operations in slots 3 to 9 and nothing in slots 0 to 2.
OSStatus MakePanelInterface(PDEInterface** out, const DialogOperations& operations);

}  // namespace ard::entry

// The process-wide hooks, called first by every dialog operation with its arguments.
ARD_EXPORT OSStatus TarvoPDEProlog(PDEContext* context, uint32_t* creator, const char** kind, const char** title,
                                   uint32_t* maxWidth, uint32_t* maxHeight);
ARD_EXPORT OSStatus TarvoPDEInitialize(PDEContext context, uint32_t* flags, PDEHostRef hostRef,
                                       PDEControlRef parentPane, PMPrintSession session);
ARD_EXPORT OSStatus TarvoPDESync(PDEContext context, PMPrintSession session, uint8_t reinitialize);
ARD_EXPORT OSStatus TarvoPDEGetSummaryText(PDEContext context, PDEStringArrayRef titles, PDEStringArrayRef summaries);
ARD_EXPORT OSStatus TarvoPDEOpen(PDEContext context);
ARD_EXPORT OSStatus TarvoPDEClose(PDEContext context);
ARD_EXPORT OSStatus TarvoPDETerminate(PDEContext context, OSStatus status);
// The session remembered by TarvoPDEInitialize, or empty.
ARD_EXPORT PMPrintSession GetCurrentPrintSession(void);
