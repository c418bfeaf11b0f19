// Panel switching and the shell's event handler.
#include <string>

#include "common/dialogs/DialogHelpers.h"
#include "platform/core/Status.h"
#include "platform/plugin/Boundary.h"
#include "platform/ui/Control.h"
#include "platform/ui/Window.h"
#include "shell/BuiltInPanel.h"
#include "shell/Shell.h"

namespace ard::shell {

namespace {

// Panel index + step, wrapping at both ends.
std::int32_t neighbour(const TrellanContext& ctx, std::int32_t step) {
    std::int32_t next = lastTabIndex + step;
    if (next > ctx.panelCount()) return 1;
    if (next < 1) return ctx.panelCount();
    return next;
}

void showAndSelect(TrellanContext& ctx, std::int32_t index) {
    selectPanel(ctx, index);
    if (ctx.panelSelector) ctx.panelSelector->setValue(index);
}

// The event the shell handlers are passing on right now. The shell installs its handler
// on several targets of one route (the dialog window twice), so an event that one of
// them did not handle must not be acted on again by the next.
const ui::Event* gEventPassedOn = nullptr;
}  // namespace

void selectPanel(TrellanContext& ctx, std::int32_t index) {
    PMPrintSession session = plugin::toC(ctx.session);
    const PanelRecord* outgoing = nullptr;
    // The panel shown again (the pane reopened) that the host wrote when the pane was left
    // reads like the others: another pane may have changed the ticket since.
    for (const auto& record : ctx.panels)
        if (record.tabIndex == lastTabIndex && !(record.tabIndex == index && ctx.writtenLast)) outgoing = &record;
    if (outgoing && outgoing->operations.Sync) outgoing->operations.Sync(outgoing->context, session, 0);
    ctx.writtenLast = false;

    if (ctx.switchingContainer) ctx.switchingContainer->setVisible(false);
    for (const auto& record : ctx.panels) {
        ui::Control* pane = record.userPane;
        // A panel built on first show builds now, before it reads the ticket, so that the
        // read reaches its controls.
        if (record.tabIndex == index && pane) PaneWillShow(pane);
        if (&record != outgoing && record.operations.Sync) record.operations.Sync(record.context, session, 1);
        if (record.tabIndex == index) {
            if (pane) {
                pane->setActive(true);
                pane->setVisible(true);
                pane->setEnabled(true);
            }
            gCurrentPanel = index;
        } else if (pane) {
            pane->setEnabled(false);
            pane->setVisible(false);
            pane->setActive(false);
        }
    }
    lastTabIndex = index;
    if (ctx.switchingContainer) ctx.switchingContainer->setVisible(true);
}

OSStatus trellanEventHandler(ui::Event& event, TrellanContext& ctx) {
    if (event.type == ui::kEventControlHit) {
        ui::Control* control = event.control;
        if (!control || control->id().signature != kShellSignature) return eventNotHandledErr;
        switch (control->id().id) {
        case kPanelSelector:
            if (control->value() == lastTabIndex) return eventNotHandledErr;
            selectPanel(ctx, control->value());
            return noErr;
        case kNextButton:
            showAndSelect(ctx, neighbour(ctx, +1));
            return noErr;
        case kPreviousButton:
            showAndSelect(ctx, neighbour(ctx, -1));
            return noErr;
        default:
            return eventNotHandledErr;
        }
    }
    if (event.type == ui::kEventCommandProcess) {
        const FourCC command = event.command.id;
        if (command == kCommandOK) return PrintTimeJobCheck(ctx);
        if (command == kCommandHelp) return DisplayHelp(ctx.bundle.get(), nullptr, nullptr);
        if (command == kCommandPanelUp) {
            showAndSelect(ctx, neighbour(ctx, +1));
            return eventNotHandledErr;
        }
        if (command == kCommandPanelDown) {
            showAndSelect(ctx, neighbour(ctx, -1));
            return eventNotHandledErr;
        }
        return eventNotHandledErr;
    }
    if (event.type == ui::kEventMenuEnableItems) return noErr;
    return eventNotHandledErr;
}

ui::EventHandlerRef InstallShellHandler(ui::EventTarget& target, std::vector<ui::EventType> types,
                                        TrellanContext& ctx) {
    return target.installHandler(std::move(types), [&ctx](ui::Event& event) -> OSStatus {
        if (&event == gEventPassedOn) return eventNotHandledErr;
        OSStatus status = trellanEventHandler(event, ctx);
        if (status != eventNotHandledErr) return status;
        // Run the rest of the route now, with this event marked as seen.
        const ui::Event* outer = gEventPassedOn;
        gEventPassedOn = &event;
        status = event.callNext();
        gEventPassedOn = outer;
        return status;
    });
}

}  // namespace ard::shell
