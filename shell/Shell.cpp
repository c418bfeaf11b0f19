#include "shell/Shell.h"

#include <dlfcn.h>

#include <new>

#include "common/PluginEntry.h"
#include "platform/core/Status.h"
#include "platform/plugin/Boundary.h"
#include "platform/plugin/PluginLoader.h"

// The built-in panels in tab order, ending with an empty entry.
ARD_EXPORT const char* const PanelInterfaces[] = {
    "GetPaperOutputPanelInterface", "GetImageOptionsPanelInterface", "GetBookletWatermarkPanelInterface",
    "GetAdvancedPanelInterface", nullptr};

namespace ard::shell {

TrellanContext* gContext = nullptr;
std::shared_ptr<Bundle> gBundle;
std::int32_t gCurrentPanel = 0;
std::int32_t lastTabIndex = 0;

namespace {
constexpr const char* kColorOptionsGetter = "GetColorOptionPanelInterface";
constexpr const char* kColorOptionsBundle = "/Library/Printers/Tarvo/PDEs/ColorOptions.plugin";

TrellanContext* asContext(PDEContext c) { return static_cast<TrellanContext*>(c); }

// Looks a getter up by exported name: the colour-options getter in its own bundle, every
// other one in the shell's bundle.
PDEPanelGetter findGetter(const std::string& name) {
    if (name == kColorOptionsGetter) {
        auto plugin = plugin::load(kColorOptionsBundle, nullptr);
        return plugin ? reinterpret_cast<PDEPanelGetter>(plugin->symbol(name)) : nullptr;
    }
    Dl_info info{};
    // The shell's own bundle is the shared object this function lives in.
    if (!::dladdr(reinterpret_cast<void*>(&findGetter), &info) || !info.dli_fname) return nullptr;
    void* self = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!self) return nullptr;
    auto getter = reinterpret_cast<PDEPanelGetter>(::dlsym(self, name.c_str()));
    ::dlclose(self);
    return getter;
}
}  // namespace

void LoadBuiltInPanels(TrellanContext& context) {
    for (const char* const* name = PanelInterfaces; *name; ++name) {
        PDEPanelGetter getter = findGetter(*name);
        if (!getter) continue;
        PDEInterface* object = nullptr;
        if (getter(&object) != noErr || !object || !object->operations || !object->operations->Prologue) continue;
        PDEContext panelContext = nullptr;
        uint32_t creator = 0, width = 0, height = 0;
        const char* kind = nullptr;
        const char* title = nullptr;
        if (object->operations->Prologue(&panelContext, &creator, &kind, &title, &width, &height) != noErr) continue;
        if (context.panels.empty()) context.panels.reserve(10);
        PanelRecord record;
        record.operations = *object->operations;
        record.context = panelContext;
        record.title = title ? title : "";
        record.kind = kind ? kind : "";
        record.tabIndex = static_cast<std::int32_t>(context.panels.size() + 1);
        context.panels.push_back(std::move(record));
    }
}

OSStatus Prologue(PDEContext* context, uint32_t* creator, const char** kind, const char** title, uint32_t* maxWidth,
                  uint32_t* maxHeight) {
    TarvoPDEProlog(context, creator, kind, title, maxWidth, maxHeight);
    auto* ctx = new (std::nothrow) TrellanContext{};
    if (!ctx) return kPMInvalidPDEContext;
    ctx->bundle = Bundle::findByIdentifier(kTrellanBundleID);
    gCurrentPanel = 0;
    gContext = ctx;
    gBundle = ctx->bundle;
    if (context) *context = ctx;
    if (maxWidth) *maxWidth = kShellWidth;
    if (maxHeight) *maxHeight = kShellHeight;
    if (ctx->bundle) {
        if (auto t = ctx->bundle->findLocalizedString("Trellan")) {
            ctx->title = *t;
            if (title) *title = ctx->title.c_str();
        }
    }
    if (kind) *kind = kTrellanKind;
    if (creator) *creator = 0x70646520;  // 'pde '
    if (ctx->bundle) LoadBuiltInPanels(*ctx);
    return noErr;
}

OSStatus Initialize(PDEContext context, uint32_t* flags, PDEHostRef hostRef, PDEControlRef parentPane,
                    PMPrintSession session) {
    TarvoPDEInitialize(context, flags, hostRef, parentPane, session);
    auto* ctx = asContext(context);
    if (!ctx || !session) return kPMInvalidPDEContext;
    ctx->session = plugin::fromC(session);
    ctx->parentPane = parentPane;
    for (auto& record : ctx->panels)
        if (record.operations.Initialize)
            record.operations.Initialize(record.context, flags, hostRef, record.userPane, session);
    return Sync(context, session, true);
}

OSStatus Sync(PDEContext context, PMPrintSession session, uint8_t reinitialize) {
    OSStatus result = TarvoPDESync(context, session, reinitialize);
    auto* ctx = asContext(context);
    if (!ctx || !session) return kPMInvalidTicket;
    const PanelRecord* current = nullptr;
    for (const auto& record : ctx->panels) {
        if (record.tabIndex == lastTabIndex) {
            current = &record;
            continue;
        }
        if (record.operations.Sync) record.operations.Sync(record.context, session, reinitialize);
    }
    if (current && current->operations.Sync) current->operations.Sync(current->context, session, reinitialize);
    return result;
}

OSStatus GetSummaryText(PDEContext context, PDEStringArrayRef titles, PDEStringArrayRef summaries) {
    OSStatus result = TarvoPDEGetSummaryText(context, titles, summaries);
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    if (titles) plugin::fromC(titles)->items.clear();
    if (summaries) plugin::fromC(summaries)->items.clear();
    for (const auto& record : ctx->panels)
        if (record.operations.GetSummaryText) record.operations.GetSummaryText(record.context, titles, summaries);
    return result;
}

OSStatus Open(PDEContext context) {
    OSStatus result = TarvoPDEOpen(context);
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    ctx->opened = true;
    for (const auto& record : ctx->panels)
        if (record.operations.Open) record.operations.Open(record.context);
    if (gCurrentPanel == 0) gCurrentPanel = 1;
    return result;
}

OSStatus Close(PDEContext context) {
    OSStatus result = TarvoPDEClose(context);
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    for (const auto& record : ctx->panels)
        if (record.operations.Close) record.operations.Close(record.context);
    return result;
}

OSStatus Terminate(PDEContext context, OSStatus status) {
    OSStatus result = TarvoPDETerminate(context, status);
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    for (const auto& record : ctx->panels)
        if (record.operations.Terminate) record.operations.Terminate(record.context, status);
    delete ctx;
    gContext = nullptr;
    return result;
}

}  // namespace ard::shell
