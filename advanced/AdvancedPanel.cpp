/*
 * Keeps four print settings in a context that stands between the job ticket and the pop-ups.
 * Opening the pane fills the pop-ups, lays out the rows and installs a hit handler; a choice then
 * changes only the context. SyncTicket carries the values between context and ticket, in the
 * direction its flag gives. The booklet order is handled by its own code, while banner, offset and
 * feed edge go through one table of PPD rows, which the shared shell functions walk for reading,
 * writing, filling, showing and hits.
 */
#include "advanced/AdvancedPanel.h"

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
constexpr int kAboutButtonInset = 8;

// Controls of the interface file (signature 'TPDE').
enum : std::int32_t {
    // Within a row the label is the group's number plus 1 and the pop-up plus 2, as in 420, 421
    // and 422.
    kBookletGroup = 410, kBookletLabel = 411, kBookletPopup = 412,
    kBannerGroup = 420, kBannerLabel = 421, kBannerPopup = 422,
    kOffsetGroup = 430, kOffsetLabel = 431, kOffsetPopup = 432,
    kFeedEdgeGroup = 440, kFeedEdgeLabel = 441, kFeedEdgePopup = 442,
    kAboutButton = 451,
};
ui::ControlID controlID(std::int32_t n) { return ui::ControlID{FourCC("TPDE"), n}; }

// The shared base receives this type as a template argument and supplies GetInterface; the
// constants and static functions here are the panel's own part.
struct AdvancedPanel : shell::BuiltInPanel<AdvancedPanel, _AdvancedContext> {
    static constexpr FourCC kCreator{"TPDE"};
    static constexpr const char* kTitleKey = "Advanced";
    static constexpr const char* kInterfaceFile = "AdvancedPanel";
    static constexpr const char* kWindowName = "Advanced";
    // The PPD-backed settings: keyword, the context field holding its ticket value, its pop-up.
    static constexpr shell::PPDPopupRow<_AdvancedContext> kPPDSettings[] = {
        {"JCLBanner", &_AdvancedContext::banner, &_AdvancedContext::bannerPopup},
        {"Jog", &_AdvancedContext::offset, &_AdvancedContext::offsetPopup},
        {"TRFeedEdge", &_AdvancedContext::feedEdge, &_AdvancedContext::feedEdgePopup},
    };

    static void setPopupsFromContext(const _AdvancedContext& ctx) {
        SetPopupButtonToTicketValue(ctx.bookletPopup, ctx.bookletOrder);
        shell::ShowPPDRows(ctx, kPPDSettings);
    }

    // Without reinitialize the context is written to the ticket and the pop-ups are left alone.
    // With it the ticket is read into the context, and the pop-ups are then moved to match.
    static OSStatus SyncTicket(_AdvancedContext& ctx, const print::TicketRef& ticket, bool reinitialize) {
        if (!reinitialize) {
            print::PMTicketSetSInt32(*ticket, kClientPrintingManager, kBookletLayoutOrderKey, ctx.bookletOrder);
            shell::WritePPDRows(ctx, ticket, kPPDSettings);
            return noErr;
        }
        // Set before the read, whose status is not checked, so that a ticket without the key
        // yields 2.
        std::int32_t order = kDefaultBookletOrder;
        print::PMTicketGetSInt32(*ticket, kBookletLayoutOrderKey, order);
        ctx.bookletOrder = order;
        shell::ReadPPDRows(ctx, ticket, kPPDSettings);
        setPopupsFromContext(ctx);
        return noErr;
    }

    static OSStatus OpenPane(_AdvancedContext& ctx, const shell::PanelWindow& window) {
        auto find = [&window](std::int32_t n) { return window.control(n); };
        const Bundle* bundle = ctx.bundle.get();
        SetLocalizedStaticText(bundle, "Booklet Image Order:", find(kBookletLabel));
        SetLocalizedStaticText(bundle, "Banner Sheet:", find(kBannerLabel));
        SetLocalizedStaticText(bundle, "Request Offset:", find(kOffsetLabel));
        SetLocalizedStaticText(bundle, "Bypass Feed Edge Label", find(kFeedEdgeLabel));
        ctx.bookletPopup = find(kBookletPopup);
        PopulatePopupButtonFromMap(bundle, ctx.bookletPopup, BookletLayoutOrderMap, kJobLevel, FourCC());
        ctx.bannerPopup = find(kBannerPopup);
        ctx.offsetPopup = find(kOffsetPopup);
        ctx.feedEdgePopup = find(kFeedEdgePopup);
        // The rows reach their pop-ups through the context's members, so the three pointers above
        // must be set first.
        shell::FillPPDRows(ctx, kPPDSettings);
        ctx.aboutButton = find(kAboutButton);
        SetLocalizedControlTitle(bundle, "About...", ctx.aboutButton);

        // Passed by address and shared by all four groups, so the position carries over from one
        // row to the next; the order of the list is the order on the pane.
        int y = 12;
        for (std::int32_t group : {kBookletGroup, kBannerGroup, kOffsetGroup, kFeedEdgeGroup})
            AppendViewFromWindowAndUnpack(ctx.parentView, window.window(), controlID(group), &y);
        // The About button sits at the panel's bottom left, whatever the rows above need.
        if (ctx.aboutButton && ui::embedControl(*ctx.aboutButton, *ctx.parentView) == noErr) {
            const ui::Rect pane = ctx.parentView->frame();
            const ui::Rect button = ctx.aboutButton->frame();
            // The top edge is the pane height less the inset and the button height: a pane 300
            // high and a button 20 high give 300 - 8 - 20 = 272, with the left edge at 8.
            ctx.aboutButton->setFrame(ui::Rect::fromSize(kAboutButtonInset,
                                                         pane.height() - kAboutButtonInset - button.height(),
                                                         button.width(), button.height()));
        } else {
            // A button that could not be embedded is forgotten; the hit handler rejects null
            // controls first, so it can never match this null.
            ctx.aboutButton = nullptr;
        }

        // The handler keeps this plain pointer, so the context must stay at its address for as
        // long as the handler is installed.
        _AdvancedContext* self = &ctx;
        ctx.hitHandler = ctx.parentView->installHandler({ui::kEventControlHit}, [self](ui::Event& e) -> OSStatus {
            ui::Control* c = e.control;
            if (!c) return eventNotHandledErr;
            if (c == self->aboutButton) {
                RunModalAboutDialog(*self->bundle);
                return noErr;
            }
            if (c == self->bookletPopup) {
                // Only the context changes here; the ticket gets the value at the next SyncTicket
                // without reinitialize.
                self->bookletOrder = GetPopupButtonTicketValue(c);
                return noErr;
            }
            // Covers the banner, offset and feed edge pop-ups; a hit on another control is passed
            // on as unhandled.
            return shell::TakePPDRowHit(*self, kPPDSettings, c) ? noErr : eventNotHandledErr;
        });
        // Comes after the pop-ups are filled, so that the values already in the context can be
        // selected among their items.
        setPopupsFromContext(ctx);
        return noErr;
    }
};
}  // namespace

}  // namespace ard::advanced

ARD_EXPORT OSStatus GetAdvancedPanelInterface(PDEInterface** object) {
    return ard::advanced::AdvancedPanel::GetInterface(object);
}
