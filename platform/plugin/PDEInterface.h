/* The C boundary between the print dialog host and a print-dialog-extension bundle.
 *
 * A bundle exports a factory (named in its Info.plist under CFPlugInFactories). The host
 * calls it with the print-dialog-extension type, queries the returned instance for the
 * dialog-extension interface and then drives the ten slots of PanelOperations in this
 * order: GetAPIVersion, Prologue, Initialize, any number of Open ... Sync /
 * GetSummaryText ... Close cycles, Terminate, Release. Built-in panels of a bundle hand
 * out the same table through their getters, with slots 0 to 2 empty.
 *
 * The handles below are opaque here; behind them are the platform's C++ objects. This
 * header compiles as C and as C++. */
#ifndef ARDENTA_PDE_INTERFACE_H
#define ARDENTA_PDE_INTERFACE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t OSStatus;

#define PDE_TYPE_PRINT_DIALOG_EXTENSION "BDB091F4-E57F-11D3-B5CC-0050E4603277"
#define PDE_INTERFACE_DIALOG_EXTENSION "A996FD7E-B738-11D3-8519-0050E4603277"
#define PDE_INTERFACE_IUNKNOWN "00000000-0000-0000-C000-000000000046"
#define PDE_E_NOINTERFACE ((OSStatus)0x80000004)

/* A UUID as its 16 bytes, the form in which interface identifiers cross the boundary. */
typedef struct PDEUUIDBytes {
    uint8_t bytes[16];
} PDEUUIDBytes;

typedef struct PDEOpaquePrintSession* PMPrintSession;   /* the job's print session */
typedef struct PDEOpaqueControl* PDEControlRef;         /* a control of the toolkit model */
typedef struct PDEOpaqueStringArray* PDEStringArrayRef; /* a mutable array of strings */
typedef void* PDEContext;                               /* an extension's or panel's own context */
typedef void* PDEHostRef;                               /* the host's reference, passed through */

typedef struct PDEAPIVersion {
    uint32_t buildMajor, buildMinor, baseMajor, baseMinor;
} PDEAPIVersion;

typedef struct PDEInterface PDEInterface;

typedef struct PanelOperations {
    /* Retain: adds a reference to the interface object. Returns 0. */
    OSStatus (*Retain)(PDEInterface* object);
    /* Release: *object may be empty (then nothing happens). Otherwise clears *object and
     * drops a reference; at zero the table and the object are freed. Returns 0. */
    OSStatus (*Release)(PDEInterface** object);
    /* GetAPIVersion: fills *version with 1, 0, 1, 0. Returns 0. */
    OSStatus (*GetAPIVersion)(PDEInterface* object, PDEAPIVersion* version);
    /* Prologue: creates the extension's context and hands it out with its creator code,
     * kind and title (UTF-8, owned by the context, valid until Terminate) and the largest
     * pane size it needs in pixels. Returns a status. */
    OSStatus (*Prologue)(PDEContext* context, uint32_t* creator, const char** kind, const char** title,
                         uint32_t* maxWidth, uint32_t* maxHeight);
    /* Initialize: builds the extension's controls inside parentPane (owned by the host) and
     * reads the session's ticket. flags points at the host's flags word. Returns 0, or
     * -9530 without context or session or when the printer is not supported. */
    OSStatus (*Initialize)(PDEContext context, uint32_t* flags, PDEHostRef hostRef, PDEControlRef parentPane,
                           PMPrintSession session);
    /* Sync: reads the ticket into the panel (reinitialize true) or writes the panel into the
     * ticket (false). Returns 0, -30879 without context or session, or the ticket's fetch
     * status. The ticket stays the session's; keep no references to its items. */
    OSStatus (*Sync)(PDEContext context, PMPrintSession session, uint8_t reinitialize);
    /* GetSummaryText: empties both host-owned arrays, then appends one title and one text per
     * summary line. Returns a status. */
    OSStatus (*GetSummaryText)(PDEContext context, PDEStringArrayRef titles, PDEStringArrayRef summaries);
    /* Open: the pane is about to be shown. Returns a status. */
    OSStatus (*Open)(PDEContext context);
    /* Close: the pane was hidden. Returns a status. */
    OSStatus (*Close)(PDEContext context);
    /* Terminate: frees the context; status is the dialog's result. Returns a status. */
    OSStatus (*Terminate)(PDEContext context, OSStatus status);
} PanelOperations;

/* The dialog-extension interface object: a table the object owns, and a count. */
struct PDEInterface {
    PanelOperations* operations;
    uint32_t refCount;
};

/* The IUnknown-style table embedded in a factory instance. */
typedef struct PDEIUnknownTable {
    void* reserved; /* always empty */
    OSStatus (*QueryInterface)(void* instance, PDEUUIDBytes interfaceID, void** object);
    uint32_t (*AddRef)(void* instance);
    uint32_t (*Release)(void* instance);
} PDEIUnknownTable;

/* A factory: returns a new instance (whose first field points at its PDEIUnknownTable)
 * for the print-dialog-extension type, or empty for any other type. allocator is unused. */
typedef void* (*PDEFactoryFunction)(void* allocator, PDEUUIDBytes typeID);

/* A panel getter: writes a panel interface object (slots 3 to 9 filled) to *object.
 * The object and its table are owned by the getter. Returns 0. */
typedef OSStatus (*PDEPanelGetter)(PDEInterface** object);

#ifdef __cplusplus
}
#endif

#endif
