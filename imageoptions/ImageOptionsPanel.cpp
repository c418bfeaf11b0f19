/*
 * Keeps image quality, toner saving and inversion in step between a print ticket, a context struct
 * and the panel's controls. SyncTicket moves values between context and ticket, in the direction
 * its reinitialize flag gives, while takeControlValues and setControlsFromContext move them
 * between context and controls. OpenPane finds the controls, fills the pop-up and installs two
 * handlers. A hit updates the context and asks for a redraw of the icons, and the draw handler
 * then picks each image from the context. The ticket isn't written on a hit, only in SyncTicket.
 */
#include "imageoptions/ImageOptionsPanel.h"

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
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

namespace ard::imageoptions {

namespace {
constexpr const char* kOutputModeKeyword = "TROutputMode";
constexpr const char* kEconomodeKeyword = "TREconomode";

// Controls of the interface file (signature 'TPDE').
enum : std::int32_t {
    // OpenPane finds controls by these numbers, so they must equal the IDs in the interface file.
    // Each group's members share its hundred.
    kQualityGroup = 100, kQualityLabel = 101, kQualityPopup = 102, kQualityIcon = 103,
    kTonerGroup = 200, kTonerLabel = 201, kTonerBox = 202, kTonerIcon = 203,
    kInvertGroup = 300, kInvertLabel = 301, kNegativeBox = 302, kMirrorBox = 303, kInvertIcon = 304,
};
ui::ControlID controlID(std::int32_t n) { return ui::ControlID{FourCC("TPDE"), n}; }

void setChoiceForValue(const print::TicketRef& ticket, const char* keyword, std::int32_t value) {
    // A value with no choice under the keyword leaves the ticket's current choice as it was.
    if (const char* choice = PPDChoiceForTicketValue(keyword, value)) PPDSetCurrentChoice(ticket, keyword, choice);
}

// The icon's image for the context, drawn centred; no image erases the icon.
void drawIcon(ui::Control* icon, const char* image) {
    if (!icon) return;
    if (*image)
        DrawImage(image, icon, false);
    else
        icon->eraseDrawing();
}

const char* iconImageFor(const _ImageOptionsContext& ctx, const ui::Control* icon) {
    if (icon == ctx.qualityIcon) return QualityIconForOutputMode(ctx.outputMode);
    if (icon == ctx.tonerSaverIcon) return TonerSaverIconFor(ctx.tonerSaver);
    if (icon == ctx.invertIcon) return InvertIconFor(ctx.invert);
    return "";
}

void setControlsFromContext(_ImageOptionsContext& ctx) {
    if (!ctx.opened) return;
    SetPopupButtonToTicketValue(ctx.qualityPopup, ctx.outputMode);
    if (ctx.tonerSaverBox) ctx.tonerSaverBox->setValue(ctx.tonerSaver == kTonerSaverOn ? 1 : 0);
    if (ctx.negativeBox) ctx.negativeBox->setValue(ctx.invert.negative ? 1 : 0);
    if (ctx.mirrorBox) ctx.mirrorBox->setValue(ctx.invert.mirror ? 1 : 0);
    // The icons hold no state of their own; a redraw sends them through the draw handler, which
    // reads the context.
    for (ui::Control* icon : {ctx.qualityIcon, ctx.tonerSaverIcon, ctx.invertIcon})
        if (icon) icon->redraw();
}

void takeControlValues(_ImageOptionsContext& ctx) {
    // With the pane not opened the context keeps its values, so SyncTicket can write them to the
    // ticket without any controls.
    if (!ctx.opened) return;
    if (ctx.qualityPopup) ctx.outputMode = GetPopupButtonTicketValue(ctx.qualityPopup);
    if (ctx.tonerSaverBox) ctx.tonerSaver = ctx.tonerSaverBox->value() == 1 ? kTonerSaverOn : kTonerSaverOff;
    if (ctx.negativeBox) ctx.invert.negative = ctx.negativeBox->value() == 1;
    if (ctx.mirrorBox) ctx.invert.mirror = ctx.mirrorBox->value() == 1;
}

bool readFlag(const DictionaryRef& dict, const char* key) {
    long value = 0;
    // No dictionary, a failed lookup and a stored 0 all read as false, so a ticket without the
    // entry means no inversion.
    return dict && GetCFIndexFromCFDictionary(dict, key, value) && value != 0;
}

struct ImageOptionsPanel : shell::BuiltInPanel<ImageOptionsPanel, _ImageOptionsContext> {
    static constexpr FourCC kCreator{"Tshl"};
    static constexpr const char* kTitleKey = "ImageOptions";
    static constexpr const char* kInterfaceFile = "ImageOptionsPanel";
    static constexpr const char* kWindowName = "ImageOptionsPanel";

    static OSStatus Initialize(PDEContext c, uint32_t* flags, PDEHostRef host, PDEControlRef parentView,
                               PMPrintSession session) {
        // Marks the options valid with negative and mirror both off, before the shared Initialize
        // runs. Without a context this step is skipped and Initialize still runs.
        if (_ImageOptionsContext* ctx = context(c)) ctx->invert = InvertImageOptions{true, false, false};
        return BuiltInPanel::Initialize(c, flags, host, parentView, session);
    }

    static OSStatus SyncTicket(_ImageOptionsContext& ctx, const print::TicketRef& ticket, bool reinitialize) {
        if (!reinitialize) {
            // The controls are read first so that the ticket gets what the panel shows now, not
            // the values of the last hit.
            takeControlValues(ctx);
            setChoiceForValue(ticket, kEconomodeKeyword, ctx.tonerSaver);
            // Both flags are written each time, zeros included, so switching one off replaces an
            // earlier 1.
            auto invert = Dictionary::create();
            invert->set("NegativeImage", Value::int32(ctx.invert.negative ? 1 : 0));
            invert->set("MirrorImage", Value::int32(ctx.invert.mirror ? 1 : 0));
            print::PMTicketSetCFDictionary(*ticket, kClientShell, kInvertImageOptionsKey, invert);
        } else {
            PPDGetTicketValueForChoiceOrDefault(ctx.ppd, ticket, kEconomodeKeyword, ctx.tonerSaver);
            PPDGetTicketValueForChoiceOrDefault(ctx.ppd, ticket, kOutputModeKeyword, ctx.outputMode);
            DictionaryRef invert;
            print::PMTicketGetCFDictionary(*ticket, kInvertImageOptionsKey, invert);
            ctx.invert.negative = readFlag(invert, "NegativeImage");
            ctx.invert.mirror = readFlag(invert, "MirrorImage");
            ctx.invert.valid = true;
            setControlsFromContext(ctx);
        }
        // Both directions end here: the resolution entry and the PPD choice are written from the
        // same outputMode, so a value just read from the ticket is also put back in both forms.
        print::PMTicketSetSInt32(*ticket, kClientPrintingManager, kImageResolutionKey, ctx.outputMode);
        setChoiceForValue(ticket, kOutputModeKeyword, ctx.outputMode);
        return noErr;
    }

    static OSStatus OpenPane(_ImageOptionsContext& ctx, const shell::PanelWindow& window) {
        auto find = [&window](std::int32_t n) { return window.control(n); };
        const Bundle* bundle = ctx.bundle.get();
        SetLocalizedStaticText(bundle, "Image Quality:", find(kQualityLabel));
        SetLocalizedStaticText(bundle, "Toner Saver:", find(kTonerLabel));
        SetLocalizedStaticText(bundle, "Invert Image Label", find(kInvertLabel));
        SetLocalizedControlTitle(bundle, "Conserve Dry Ink", find(kTonerBox));
        SetLocalizedControlTitle(bundle, "Negative Image Title", find(kNegativeBox));
        SetLocalizedControlTitle(bundle, "Mirror Image Title", find(kMirrorBox));
        ctx.qualityPopup = find(kQualityPopup);
        // The choices must be in the pop-up before setControlsFromContext, at the end, selects one
        // of them.
        PPDPopulatePopupWithChoices(ctx.qualityPopup, ctx.ppd, kOutputModeKeyword, false);
        ctx.tonerSaverBox = find(kTonerBox);
        ctx.negativeBox = find(kNegativeBox);
        ctx.mirrorBox = find(kMirrorBox);
        ctx.qualityIcon = find(kQualityIcon);
        ctx.tonerSaverIcon = find(kTonerIcon);
        ctx.invertIcon = find(kInvertIcon);

        // One y goes by address to each call in turn, so the groups are placed in the order of
        // this list, beginning at 12.
        int y = 12;
        for (std::int32_t group : {kQualityGroup, kTonerGroup, kInvertGroup})
            AppendViewFromWindowAndUnpack(ctx.parentView, window.window(), controlID(group), &y);

        // The handlers keep a bare pointer to the context, so the context must outlive them; it
        // also holds their references.
        _ImageOptionsContext* self = &ctx;
        ctx.drawHandler = ctx.parentView->installHandler({ui::kEventControlDraw}, [self](ui::Event& e) -> OSStatus {
            ui::Control* icon = e.control;
            if (!icon || (icon != self->qualityIcon && icon != self->tonerSaverIcon && icon != self->invertIcon))
                return eventNotHandledErr;
            drawIcon(icon, iconImageFor(*self, icon));
            return noErr;
        });
        ctx.hitHandler = ctx.parentView->installHandler({ui::kEventControlHit}, [self](ui::Event& e) -> OSStatus {
            ui::Control* c = e.control;
            if (!c || (c != self->qualityPopup && c != self->tonerSaverBox && c != self->negativeBox &&
                       c != self->mirrorBox))
                return eventNotHandledErr;
            // Ticking the toner box, for example, gives value 1 and stores kTonerSaverOn, and the
            // redraw then shows the On image.
            takeControlValues(*self);
            setControlsFromContext(*self);
            return noErr;
        });
        setControlsFromContext(ctx);
        return noErr;
    }
};
}  // namespace

const char* QualityIconForOutputMode(std::int32_t outputMode) {
    switch (outputMode) {
    // Modes 1 to 3 and 4 to 6 share three images, so 5 shows the same one as 2.
    case 1: case 4: return "ImageOptions_ImgQual_TonerSaver.gif";
    case 2: case 5: return "ImageOptions_ImgQual_Standard.gif";
    case 3: case 6: return "ImageOptions_ImgQual_Enhanced.gif";
    default: return "";
    }
}

const char* TonerSaverIconFor(std::int32_t tonerSaver) {
    return tonerSaver == kTonerSaverOn ? "ImageOptions_TonerSaver_On.gif" : "ImageOptions_TonerSaver_Off.gif";
}

const char* InvertIconFor(const InvertImageOptions& invert) {
    // The combined case comes first, because either single test below would also match it.
    if (invert.negative && invert.mirror) return "ImageOptions_InvertImage_Negative&Mirror.gif";
    if (invert.negative) return "ImageOptions_InvertImage_Negative.gif";
    if (invert.mirror) return "ImageOptions_InvertImage_Mirror.gif";
    return "ImageOptions_InvertImage_Off.gif";
}

}  // namespace ard::imageoptions

ARD_EXPORT OSStatus GetImageOptionsPanelInterface(PDEInterface** object) {
    return ard::imageoptions::ImageOptionsPanel::GetInterface(object);
}
