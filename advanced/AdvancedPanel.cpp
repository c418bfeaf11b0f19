#include "advanced/AdvancedPanel.h"

#include <new>

#include "advanced/AboutDialog.h"
#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/Localization.h"
#include "common/ppd/PPDAccess.h"
#include "common/ppd/PPDMenus.h"
#include "common/entry/PluginEntry.h"
#include "common/ticket/SettingMaps.h"
#include "common/ticket/TicketAccess.h"
#include "platform/core/Status.h"
#include "platform/plugin/Boundary.h"
#include "platform/ui/Control.h"
#include "shell/BuiltInPanel.h"

namespace ard::advanced {

namespace {
constexpr FourCC kCreator{"TPDE"};
constexpr const char* kInterfaceFile = "AdvancedPanel";
constexpr const char* kWindowName = "Advanced";
constexpr int kAboutButtonInset = 8;

// Controls of the interface file (signature 'TPDE').
enum : std::int32_t {
    kBookletGroup = 410, kBookletLabel = 411, kBookletPopup = 412,
    kBannerGroup = 420, kBannerLabel = 421, kBannerPopup = 422,
    kOffsetGroup = 430, kOffsetLabel = 431, kOffsetPopup = 432,
    kFeedEdgeGroup = 440, kFeedEdgeLabel = 441, kFeedEdgePopup = 442,
    kAboutButton = 451,
};
ui::ControlID controlID(std::int32_t n) { return ui::ControlID{FourCC("TPDE"), n}; }

// The PPD-backed settings: keyword and the context field holding its ticket value.
struct PPDSetting {
    const char* keyword;
    std::int32_t _AdvancedContext::*value;
    ui::Control* _AdvancedContext::*popup;
};
constexpr PPDSetting kPPDSettings[] = {
    {"JCLBanner", &_AdvancedContext::banner, &_AdvancedContext::bannerPopup},
    {"Jog", &_AdvancedContext::offset, &_AdvancedContext::offsetPopup},
    {"TRFeedEdge", &_AdvancedContext::feedEdge, &_AdvancedContext::feedEdgePopup},
};

_AdvancedContext* asContext(PDEContext c) { return static_cast<_AdvancedContext*>(c); }

void setPopupsFromContext(_AdvancedContext& ctx) {
    SetPopupButtonToTicketValue(ctx.bookletPopup, ctx.bookletOrder);
    for (const auto& s : kPPDSettings) SetPopupButtonToTicketValue(ctx.*s.popup, ctx.*s.value);
}

OSStatus Prologue(PDEContext* context, uint32_t* creator, const char** kind, const char** title, uint32_t*, uint32_t*) {
    auto* ctx = new (std::nothrow) _AdvancedContext{};
    if (!ctx) return kPMInvalidPDEContext;
    shell::BuiltInPanelPrologue(ctx->bundle, ctx->title, "Advanced", kCreator, ctx, context, creator, kind, title);
    return noErr;
}

OSStatus Sync(PDEContext context, PMPrintSession session, uint8_t reinitialize);

OSStatus Initialize(PDEContext context, uint32_t*, PDEHostRef, PDEControlRef parentView, PMPrintSession session) {
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    ctx->parentView = plugin::fromC(parentView);
    ctx->ppd = PPDGetCurrent();
    return Sync(context, session, 1);
}

OSStatus Sync(PDEContext context, PMPrintSession session, uint8_t reinitialize) {
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidTicket;
    print::TicketRef ticket;
    if (OSStatus st = shell::GetPrintSettingsTicket(session, ticket); st != noErr) return st;

    if (!reinitialize) {
        print::PMTicketSetSInt32(*ticket, kClientPrintingManager, kBookletLayoutOrderKey, ctx->bookletOrder);
        for (const auto& s : kPPDSettings)
            if (const char* choice = PPDChoiceForTicketValue(s.keyword, ctx->*s.value))
                PPDSetCurrentChoice(ticket, s.keyword, choice);
        return noErr;
    }
    std::int32_t order = kDefaultBookletOrder;
    print::PMTicketGetSInt32(*ticket, kBookletLayoutOrderKey, order);
    ctx->bookletOrder = order;
    for (const auto& s : kPPDSettings) PPDGetTicketValueForChoiceOrDefault(ctx->ppd, ticket, s.keyword, ctx->*s.value);
    setPopupsFromContext(*ctx);
    return noErr;
}

OSStatus GetSummaryText(PDEContext context, PDEStringArrayRef, PDEStringArrayRef) {
    return asContext(context) ? noErr : kPMInvalidPDEContext;
}

OSStatus Open(PDEContext context) {
    auto* ctx = asContext(context);
    if (!ctx || ctx->opened) return kPMInvalidPDEContext;
    ctx->opened = true;
    if (!ctx->bundle || !ctx->parentView) return noErr;

    shell::PanelWindow window(ctx->bundle.get(), kInterfaceFile, kWindowName);
    if (!window) return noErr;
    auto find = [&window](std::int32_t n) { return window.control(n); };
    const Bundle* bundle = ctx->bundle.get();
    SetLocalizedStaticText(bundle, "Booklet Image Order:", find(kBookletLabel));
    SetLocalizedStaticText(bundle, "Banner Sheet:", find(kBannerLabel));
    SetLocalizedStaticText(bundle, "Request Offset:", find(kOffsetLabel));
    SetLocalizedStaticText(bundle, "Bypass Feed Edge Label", find(kFeedEdgeLabel));
    ctx->bookletPopup = find(kBookletPopup);
    PopulatePopupButtonFromMap(bundle, ctx->bookletPopup, BookletLayoutOrderMap, kJobLevel, FourCC());
    ctx->bannerPopup = find(kBannerPopup);
    ctx->offsetPopup = find(kOffsetPopup);
    ctx->feedEdgePopup = find(kFeedEdgePopup);
    for (const auto& s : kPPDSettings) PPDPopulatePopupWithChoices(ctx->*s.popup, ctx->ppd, s.keyword, false);
    ctx->aboutButton = find(kAboutButton);
    SetLocalizedControlTitle(bundle, "About...", ctx->aboutButton);

    int y = 12;
    for (std::int32_t group : {kBookletGroup, kBannerGroup, kOffsetGroup, kFeedEdgeGroup})
        AppendViewFromWindowAndUnpack(ctx->parentView, window.window(), controlID(group), &y);
    // The About button sits at the panel's bottom left, whatever the rows above need.
    if (ctx->aboutButton && ui::embedControl(*ctx->aboutButton, *ctx->parentView) == noErr) {
        const ui::Rect pane = ctx->parentView->frame();
        const ui::Rect button = ctx->aboutButton->frame();
        ctx->aboutButton->setFrame(ui::Rect::fromSize(kAboutButtonInset,
                                                      pane.height() - kAboutButtonInset - button.height(),
                                                      button.width(), button.height()));
    } else {
        ctx->aboutButton = nullptr;
    }

    ctx->hitHandler = ctx->parentView->installHandler({ui::kEventControlHit}, [ctx](ui::Event& e) -> OSStatus {
        ui::Control* c = e.control;
        if (!c) return eventNotHandledErr;
        if (c == ctx->aboutButton) {
            RunModalAboutDialog(*ctx->bundle);
            return noErr;
        }
        if (c == ctx->bookletPopup) {
            ctx->bookletOrder = GetPopupButtonTicketValue(c);
            return noErr;
        }
        for (const auto& s : kPPDSettings)
            if (c == ctx->*s.popup) {
                ctx->*s.value = GetPopupButtonTicketValue(c);
                return noErr;
            }
        return eventNotHandledErr;
    });
    setPopupsFromContext(*ctx);
    return noErr;
}

OSStatus Close(PDEContext context) { return asContext(context) ? noErr : kPMInvalidPDEContext; }

OSStatus Terminate(PDEContext context, OSStatus) {
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    delete ctx;
    return noErr;
}

constexpr entry::DialogOperations kOperations{Prologue, Initialize, Sync, GetSummaryText, Open, Close, Terminate};
}  // namespace

}  // namespace ard::advanced

ARD_EXPORT OSStatus GetAdvancedPanelInterface(PDEInterface** object) {
    return ard::entry::MakePanelInterface(object, ard::advanced::kOperations);
}
