// The print dialog's Presets pull-down: "Save Current Settings as Preset…", the presets of
// the printer's model, "Delete Preset…". Choosing a preset replaces the ticket and every
// pane reads it again; saving asks for a name, deleting for the preset, each in a small
// modal window.
#include <iostream>

#include "host/HostText.h"
#include "host/PpdOptionControl.h"
#include "host/PrintDialog.h"
#include "host/Presets.h"
#include "host/SavedSettings.h"
#include "host/Secrets.h"
#include "host/TicketInCheck.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace ard::host {

using ui::Control;
using ui::ControlKind;
using ui::Rect;

namespace {

constexpr const char* kPresetsTitle = "Presets";
constexpr const char* kSaveTitle = "Save Current Settings as Preset\u2026";
constexpr const char* kDeleteTitle = "Delete Preset\u2026";
constexpr int kPresetsWidth = 150;

}  // namespace

// The order matters: refreshPresetsMenu uses presets_ without a null check and finds the button by
// its ID, so both must exist before it runs. The button's right edge stays 20 from the header's:
// with a width of 600 it starts at 600 - 20 - 150 = 430 and ends at 580.
void PrintDialog::buildPresets(Control& root, int width) {
    presets_ = std::make_unique<Presets>(printer_.makeAndModel);
    Control* button = ui::createControl(root, ControlKind::BevelButton, {kDialogSignature, kPresetsButton},
                                        Rect::fromSize(width - 20 - kPresetsWidth, 34, kPresetsWidth, 22));
    button->setTitle(hostText(kPresetsTitle));
    refreshPresetsMenu();
    handlers_.push_back(button->installHandler({ui::kEventCommandProcess}, [this](ui::Event& e) { return presetCommand(e); }));
}

// Builds a whole new menu and swaps it in, so nothing in it is updated piecemeal; savePreset and
// deletePreset call this after a success to keep the list current. Without the button it returns
// before touching presets_.
void PrintDialog::refreshPresetsMenu() {
    Control* button = control(kPresetsButton);
    if (!button) return;
    auto menu = ui::Menu::create();
    // With no presets stored, the two separators below end up next to each other; this attribute
    // lets the menu show them as one.
    menu->setAttributes(ui::kMenuAttrCondenseSeparators);
    auto add = [&](std::string title, FourCC command, std::int32_t value, bool enabled) {
        ui::MenuItem item;
        item.title = std::move(title);
        item.command = command;
        item.value = value;
        item.enabled = enabled;
        menu->append(std::move(item));
    };
    // Saving is offered only when the store has a path to write to.
    add(hostText(kSaveTitle), kSavePresetCommand, 0, !presets_->path().empty());
    menu->append(ui::MenuItem::makeSeparator());
    const auto names = presets_->names();
    // The value counts presets from 1, but presetCommand goes by the item's title, so the title
    // must stay the exact stored name and is not passed through hostText.
    for (std::size_t i = 0; i < names.size(); ++i) add(names[i], kApplyPresetCommand, std::int32_t(i + 1), true);
    menu->append(ui::MenuItem::makeSeparator());
    // Disabled when the list is empty, since askPresetName would then have no first item to
    // preselect.
    add(hostText(kDeleteTitle), kDeletePresetCommand, 0, !names.empty());
    button->setMenu(menu);
}

// Commands other than the three are left to other handlers. Once a preset command is taken up, the
// result is noErr even if the work failed, because the failure has already been shown in the
// alert.
OSStatus PrintDialog::presetCommand(ui::Event& e) {
    const FourCC id = e.command.id;
    if (id != kSavePresetCommand && id != kApplyPresetCommand && id != kDeletePresetCommand) return eventNotHandledErr;
    std::string error, name;
    bool done = true;
    if (id == kApplyPresetCommand) {
        const ui::MenuItem* item = e.command.menu ? e.command.menu->item(e.command.menuItem) : nullptr;
        if (!item) return eventNotHandledErr;
        // An empty name means the person cancelled: done stays true, so neither the store nor the
        // alert is reached.
        done = applyPreset(item->title, error);
    } else if (!(name = askPresetName(id == kDeletePresetCommand)).empty()) {
        done = id == kSavePresetCommand ? savePreset(name, error) : deletePreset(name, error);
    }
    if (!done) {
        ui::AlertRequest alert;
        alert.level = ui::AlertLevel::Caution;
        alert.title = hostText(id == kSavePresetCommand     ? "The preset could not be saved."
                               : id == kDeletePresetCommand ? "The preset could not be deleted."
                                                            : "The preset could not be used.");
        alert.message = error;
        alert.buttons = {hostText("OK")};
        ui::Application::shared().alert(alert);
    }
    // The button itself keeps no chosen item: it is a pull-down, not a setting.
    return noErr;
}

// Blocks in a modal loop until a button ends it. The name is handed back through chosen, which
// only an accepted confirmation fills, so cancelling yields the empty string.
std::string PrintDialog::askPresetName(bool forDelete) {
    auto& app = ui::Application::shared();
    ui::Window* w = app.createWindow(forDelete ? "DeletePreset" : "SavePreset", Rect::fromSize(0, 0, 380, 124));
    w->setTitle(hostText(forDelete ? "Delete Preset" : "Save Preset"));
    Control& root = w->root();
    Control* label = ui::createControl(root, ControlKind::StaticText, {kDialogSignature, kPresetPromptLabel},
                                       Rect::fromSize(20, 16, 340, 18));
    label->setText(hostText(forDelete ? "Delete the preset:" : "Save the current settings as:"));
    Control* input = nullptr;
    if (forDelete) {
        input = ui::createControl(root, ControlKind::PopupButton, {kDialogSignature, kPresetNamePopup},
                                  Rect::fromSize(20, 40, 340, 22));
        setPopupTitles(*input, presets_->names());
        input->setValue(1);
    } else {
        input = ui::createControl(root, ControlKind::EditText, {kDialogSignature, kPresetNameField},
                                  Rect::fromSize(20, 40, 340, 22));
    }
    // Cancel starts at 380 - 20 - 192 - 12 = 156 and ends at 252, which leaves a gap of 12 before
    // the confirm button at 264.
    Control* cancel = ui::createControl(root, ControlKind::PushButton, {kDialogSignature, kPresetCancelButton},
                                        Rect::fromSize(380 - 20 - 2 * 96 - 12, 84, 96, 26));
    cancel->setTitle(hostText("Cancel"));
    cancel->setCommand(FourCC("not!"));
    Control* confirm = ui::createControl(root, ControlKind::PushButton, {kDialogSignature, kPresetConfirmButton},
                                         Rect::fromSize(380 - 20 - 96, 84, 96, 26));
    confirm->setTitle(hostText(forDelete ? "Delete" : "Save"));
    confirm->setCommand(FourCC("ok  "));
    w->setDefaultButton(confirm);
    w->setCancelButton(cancel);

    std::string chosen;
    // The handler captures locals by reference, so it must not outlive this call.
    auto handler = w->installHandler({ui::kEventCommandProcess}, [&](ui::Event& e) {
        if (e.command.id == FourCC("ok  ")) {
            std::string name;
            if (!forDelete) name = input->text();
            else if (const ui::MenuItem* item = input->menu() ? input->menu()->item(input->value()) : nullptr) name = item->title;
            // An empty or overlong name keeps the window open.
            if (name.empty() || name.size() > kLongestPresetName) {
                // Returning noErr without quitting the loop lets the person correct the name. The
                // length limit counts bytes of the string, not characters.
                ui::Application::shared().beep();
                return noErr;
            }
            chosen = name;
            ui::Application::shared().quitModalLoop(*w);
            return noErr;
        }
        if (e.command.id == FourCC("not!")) {
            ui::Application::shared().quitModalLoop(*w);
            return noErr;
        }
        return eventNotHandledErr;
    });
    w->setFocus(input);
    app.runModalLoop(*w);
    // Removed while the window and the captured locals still exist; chosen is a separate copy, so
    // disposing of the controls does not affect it.
    handler.remove();
    app.disposeWindow(w);
    return chosen;
}

// Before buildPresets has run there is no store, and the list is simply empty.
std::vector<std::string> PrintDialog::presetNames() const { return presets_ ? presets_->names() : std::vector<std::string>{}; }

bool PrintDialog::savePreset(const std::string& name, std::string& error) {
    // The ticket holds what every pane shows before it is stored.
    syncAll();
    // A failed save leaves the menu alone, but the ticket already holds what syncAll wrote.
    if (!presets_->save(name, *session_.printSettings(), error)) return false;
    refreshPresetsMenu();
    return true;
}

// Both checks come before replaceSettings, so an unknown or unusable preset leaves the ticket as
// it was. There is no syncAll here: edits in the shown pane that were not yet written give way to
// the preset.
bool PrintDialog::applyPreset(const std::string& name, std::string& error) {
    auto stored = presets_->find(name);
    if (!stored) {
        error = "there is no preset \"" + name + "\" for " + printer_.makeAndModel;
        return false;
    }
    std::vector<std::string> dropped;
    std::string problem;
    auto settings = settingsForPrinter(*stored, printer_, dropped, problem);
    if (!settings) {
        error = "the preset \"" + name + "\" cannot be used: " + problem;
        return false;
    }
    // Dropped choices do not count as failure; the rest of the preset still applies.
    if (!dropped.empty()) std::cerr << "printdialog: " << safeMessage("preset \"" + name + "\": " + describeDropped(dropped)) << "\n";
    // Must precede rereadTicket, which makes the panes read whatever the ticket holds at that
    // moment.
    replaceSettings(*session_.printSettings(), *settings);
    rereadTicket();
    return true;
}

bool PrintDialog::deletePreset(const std::string& name, std::string& error) {
    if (!presets_->remove(name, error)) return false;
    refreshPresetsMenu();
    return true;
}

// The shown pane is recognised by its address in panes_, so the loop has to take references. With
// no current pane, no address matches and the loop covers every pane.
void PrintDialog::rereadTicket() {
    Pane* current = paneAt(current_);
    for (auto& p : panes_)
        if (&p != current) syncPane(p, true);
    // The shown pane last, so that what it shows is the ticket as every pane left it.
    if (current) syncPane(*current, true);
    // Checked last, because a pane may change the ticket's choices while it synchronises.
    checkConflicts();
}

}  // namespace ard::host
