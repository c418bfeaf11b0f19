#include "accounting/AccountingPanel.h"

#include <new>

#include "common/PluginEntry.h"
#include "platform/core/Status.h"
#include "platform/plugin/Boundary.h"

namespace ard::accounting {

namespace {
// The panel's per-dialog record; the codes and the controls join it with the panel itself.
struct AccountingContext {
    std::shared_ptr<Bundle> bundle;
    std::string title;
    print::PrintSession* session = nullptr;
    PDEControlRef parentPane = nullptr;
};

AccountingContext* asContext(PDEContext c) { return static_cast<AccountingContext*>(c); }
}  // namespace

OSStatus Prologue(PDEContext* context, uint32_t* creator, const char** kind, const char** title, uint32_t* maxWidth,
                  uint32_t* maxHeight) {
    TarvoPDEProlog(context, creator, kind, title, maxWidth, maxHeight);
    auto* ctx = new (std::nothrow) AccountingContext{};
    if (!ctx) return kPMInvalidPDEContext;
    ctx->bundle = Bundle::findByIdentifier(kAccountingBundleID);
    ctx->title = ctx->bundle ? ctx->bundle->localizedString("Accounting") : std::string(kStringNotFound);
    if (context) *context = ctx;
    if (creator) *creator = 0x70646520;  // 'pde '
    if (kind) *kind = kAccountingKind;
    if (title) *title = ctx->title.c_str();
    if (maxWidth) *maxWidth = 150;
    if (maxHeight) *maxHeight = 360;
    return noErr;
}

OSStatus Initialize(PDEContext context, uint32_t* flags, PDEHostRef hostRef, PDEControlRef parentPane,
                    PMPrintSession session) {
    TarvoPDEInitialize(context, flags, hostRef, parentPane, session);
    auto* ctx = asContext(context);
    if (!ctx || !session) return kPMInvalidPDEContext;
    ctx->session = plugin::fromC(session);
    ctx->parentPane = parentPane;
    return Sync(context, session, true);
}

OSStatus Sync(PDEContext context, PMPrintSession session, uint8_t reinitialize) {
    TarvoPDESync(context, session, reinitialize);
    if (!asContext(context) || !session) return kPMInvalidTicket;
    return noErr;
}

OSStatus GetSummaryText(PDEContext context, PDEStringArrayRef titles, PDEStringArrayRef summaries) {
    TarvoPDEGetSummaryText(context, titles, summaries);
    return asContext(context) ? noErr : kPMInvalidPDEContext;
}

OSStatus Open(PDEContext context) {
    TarvoPDEOpen(context);
    return asContext(context) ? noErr : kPMInvalidPDEContext;
}

OSStatus Close(PDEContext context) {
    TarvoPDEClose(context);
    return asContext(context) ? noErr : kPMInvalidPDEContext;
}

OSStatus Terminate(PDEContext context, OSStatus status) {
    TarvoPDETerminate(context, status);
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    delete ctx;
    return noErr;
}

}  // namespace ard::accounting
