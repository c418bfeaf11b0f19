/*
 * Asks for a clock time in a modal dialog and turns it into the next moment the local clock shows
 * it. The event handler just records whether OK was chosen and ends the loop. The field is read
 * after the loop, while the window still exists, and the caller's time is written then and only on
 * OK.
 */
#include "paperoutput/DelayedPrintSetup.h"

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/Localization.h"
#include "platform/core/Bundle.h"
#include "platform/core/LocalTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/TimeField.h"
#include "platform/ui/Window.h"
#include "shell/BuiltInPanel.h"

namespace ard {
namespace {

enum : std::int32_t { kOKButton = 1, kCancelButton = 2, kTimeLabel = 21000, kTimeField = 21001, kImage = 21002 };

struct _DelayedPrintContext {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    // Null when the window has no such control or it is of another type. The dialog still runs
    // then, but time stays as it was.
    ui::TimeField* field = nullptr;
    bool accepted = false;
    ui::EventHandlerRef handler;
};

void InitializeDelayedPrint(_DelayedPrintContext& ctx, const shell::PanelWindow& dialog, std::int64_t time) {
    SetLocalizedWindowTitle(ctx.bundle, "DelayedPrint", ctx.window);
    SetLocalizedStaticText(ctx.bundle, "TimeToPrint:", dialog.control(kTimeLabel));
    SetLocalizedControlTitle(ctx.bundle, "OK Command", dialog.control(kOKButton));
    SetLocalizedControlTitle(ctx.bundle, "Cancel Command", dialog.control(kCancelButton));
    if (ui::Control* image = dialog.control(kImage)) {
        SetIconImageName(image, "JobType_DelayPrint.gif");
        InitializeIcon(image);
    }
    if (ctx.field) {
        // A count that cannot be split into fields falls back to a default LocalDateTime, so the
        // field still gets a valid start.
        const LocalDateTime fields = LocalFields(time).value_or(LocalDateTime{});
        ctx.field->setTime(fields.hour, fields.minute, fields.second);
        ctx.window->setFocus(ctx.field);
    }
}

OSStatus DelayedPrintEventHandler(_DelayedPrintContext& ctx, ui::Event& event) {
    if (event.type == ui::kEventWindowClose) {
        ui::Application::shared().quitModalLoop(*ctx.window);
        return noErr;
    }
    // Just two event kinds are installed, so whatever is not a close is a command. A third kind
    // would need its own test first.
    const FourCC command = event.command.id;
    if (command == FourCC("ok  ")) {
        ctx.accepted = true;
    } else if (command == FourCC("Thlp")) {
        DisplayHelp(ctx.bundle, "How_to/m_ht_use_Delayed_Print.htm", nullptr);
        return noErr;
    } else if (command != FourCC("not!")) {
        return eventNotHandledErr;
    }
    // Reached by OK and Cancel. Help returned earlier, which keeps the dialog open.
    ui::Application::shared().quitModalLoop(*ctx.window);
    return noErr;
}

}  // namespace

OSStatus RunModalDelayedPrintSetup(const Bundle* bundle, std::int64_t& time, bool* accepted) {
    // Cleared first, so the early error returns also report "not accepted".
    if (accepted) *accepted = false;
    if (!bundle) return paramErr;
    shell::PanelWindow dialog(bundle, "DelayedPrint", "DelayedPrint");
    if (!dialog) return errInterfaceFile;
    _DelayedPrintContext ctx;
    ctx.bundle = bundle;
    ctx.window = dialog.window();
    ctx.field = dynamic_cast<ui::TimeField*>(dialog.control(kTimeField));
    InitializeDelayedPrint(ctx, dialog, time);
    ctx.handler = ctx.window->installHandler({ui::kEventCommandProcess, ui::kEventWindowClose},
                                             [&ctx](ui::Event& e) { return DelayedPrintEventHandler(ctx, e); });
    ui::Application::shared().runModalLoop(*ctx.window);
    ctx.handler.remove();
    // The day is taken from the same reading of the clock that decides "earlier than now".
    if (ctx.accepted && ctx.field) time = NextLocalTimeOfDay(LocalNow(), ctx.field->value());
    if (accepted) *accepted = ctx.accepted;
    return noErr;
}

}  // namespace ard
