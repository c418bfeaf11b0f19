/*
 * Plays user actions on controls and windows as the events that input sends. Actions on a control
 * are refused with errControlHiddenOrDisabled unless it passes usable(), while the plain send
 * functions make no such check. Tabs, values, rows, sort order and colours change before their
 * event goes out, so handlers read the new state. Typed text is instead applied by a closure
 * passed along with its event.
 */
#include "platform/ui/UserInput.h"

#include "platform/ui/ColorWell.h"

#include "platform/ui/BevelButton.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/EditText.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Window.h"

namespace ard::ui {

namespace {

// The window test must stay: callers go on to use field.window()->focus() without checking for
// null.
bool usable(const Control& c) { return c.window() && c.isEffectivelyVisible() && c.isEffectivelyEnabled(); }

// Menu events start at the menu and its supermenus, then go along the control's route.
std::vector<EventTarget*> menuRoute(Menu& menu, Control& control) {
    std::vector<EventTarget*> route;
    for (Menu* m = &menu; m; m = m->supermenu()) route.push_back(m);
    for (EventTarget* t = &control; t; t = t->nextTarget()) route.push_back(t);
    return route;
}

// Climbs from a submenu to its root. The loop ends before comparing a null menu, so a control
// without a menu matches nothing.
bool belongsTo(const Menu* menu, const Control& control) {
    for (const Menu* m = menu; m; m = m->supermenu())
        if (m == control.menu().get()) return true;
    return false;
}

}  // namespace

OSStatus sendControlHit(Control& control, std::int16_t part, EventTarget* target) {
    Event e(kEventControlHit);
    e.control = &control;
    e.window = control.window();
    e.part = part;
    Control* c = &control;
    // The closure is bound to the control, so the standard hit acts on it even when the event is
    // sent to another target.
    return sendEvent(e, target ? *target : control, [c](Event& ev) { return c->standardHit(ev); });
}

OSStatus sendCommand(FourCC command, EventTarget& target, Control* sourceControl, Menu* menu, int menuItem) {
    Event e(kEventCommandProcess);
    e.command = Command{command, menu, menuItem, sourceControl};
    e.control = sourceControl;
    // The source control decides the window, then the target. A target that is neither control nor
    // window leaves it null.
    if (sourceControl) e.window = sourceControl->window();
    else if (auto* c = dynamic_cast<Control*>(&target)) e.window = c->window();
    else e.window = dynamic_cast<Window*>(&target);
    return sendEvent(e, target);
}

OSStatus sendControlEvent(EventType type, Control& control, EventTarget* target) {
    Event e(type);
    e.control = &control;
    e.window = control.window();
    return sendEvent(e, target ? *target : control);
}

OSStatus sendMenuEnableItems(Menu& menu, Control& control) {
    Event e(kEventMenuEnableItems);
    e.control = &control;
    e.window = control.window();
    e.command.menu = &menu;
    return sendEventAlong(e, menuRoute(menu, control));
}

OSStatus clickControl(Control& control, std::int16_t part) {
    if (!usable(control)) return errControlHiddenOrDisabled;
    // When tracking reports false, no hit event is sent.
    if (!control.track(part)) return userCanceledErr;
    return sendControlHit(control, part);
}

OSStatus dropColor(Control& well, RGBColor color) {
    auto* w = dynamic_cast<ColorWell*>(&well);
    // Checked before usability, so a control of the wrong kind gives paramErr even while hidden.
    if (!w) return paramErr;
    if (!usable(well)) return errControlHiddenOrDisabled;
    w->setColor(color);
    return sendControlHit(well, kControlNoPart);
}

OSStatus chooseMenuItem(Control& control, int index, Menu* menu) {
    if (!usable(control)) return errControlHiddenOrDisabled;
    if (!menu) menu = control.menu().get();
    if (!menu || !belongsTo(menu, control)) return paramErr;
    // Handlers may enable or disable items here, so the item is looked up and tested only
    // afterwards.
    sendMenuEnableItems(*menu, control);
    const MenuItem* item = menu->item(index);
    if (!item || item->separator || !item->enabled) return paramErr;
    // Copied now because the handlers called below could change the menu and leave the item
    // pointer stale.
    FourCC command = item->command;
    // Only an index in the control's own menu can be its value; item 3 of a submenu leaves the
    // value alone.
    bool topLevel = menu == control.menu().get();
    Control* c = &control;
    if (auto* bevel = dynamic_cast<BevelButton*>(c)) {
        // A bevel button sends the command first. Its menu value changes and the hit follows only
        // if nobody handled that command.
        if (command) {
            OSStatus st = sendCommand(command, control, c, menu, index);
            if (st != eventNotHandledErr) return st;  // the handler kept the previous selection
        }
        if (topLevel) bevel->setMenuValue(index);
        return sendControlHit(control, kControlMenuPart);
    }
    // Other controls take the value first, then send the hit, then the command, whose status
    // replaces the hit's.
    if (topLevel) control.setValue(index);
    OSStatus st = sendControlHit(control, kControlMenuPart);
    if (command) st = sendCommand(command, control, c, menu, index);
    return st;
}

OSStatus selectTab(Control& tabs, int tab) {
    if (!usable(tabs)) return errControlHiddenOrDisabled;
    if (tabs.kind() != ControlKind::TabControl) return paramErr;
    tabs.setValue(tab);
    // Reading the value back catches a tab the control did not take, such as 5 in a row of three,
    // and then no hit is sent.
    if (tabs.value() != tab) return paramErr;
    return sendControlHit(tabs, std::int16_t(tab));
}

OSStatus typeText(Control& field, std::string_view text) {
    if (!usable(field)) return errControlHiddenOrDisabled;
    auto* edit = dynamic_cast<EditText*>(&field);
    if (field.window()->focus() != &field) field.window()->setFocus(&field);
    OSStatus last = noErr;
    // Each character is its own event and the last one's status is returned; empty text sends
    // nothing and gives noErr.
    for (const auto& ch : utf8Characters(text)) {
        Event e(kEventTextInputUnicodeForKeyEvent);
        e.control = &field;
        e.window = field.window();
        e.text = ch;
        // Read afresh for each character, since the one before may have moved it.
        if (edit) e.selection = edit->selection();
        Control* f = &field;
        last = sendEvent(e, field, [f](Event& ev) {
            // The change event follows only when the control accepts the character; a refused one
            // still ends as noErr.
            if (f->acceptText(ev.text)) {
                Event changed(kEventTextDidChange);
                changed.control = f;
                changed.window = f->window();
                sendEvent(changed, *f);
            }
            return noErr;
        });
    }
    return last;
}

OSStatus clearText(Control& field) {
    if (!usable(field)) return errControlHiddenOrDisabled;
    if (field.kind() == ControlKind::SearchField) return cancelSearch(field);
    auto* edit = dynamic_cast<EditText*>(&field);
    if (!edit) return paramErr;
    if (field.window()->focus() != &field) field.window()->setFocus(&field);
    if (field.text().empty()) return noErr;
    // Selecting everything and typing a backspace sends the deletion through the same event as
    // other typing, so handlers see it.
    edit->selectAll();
    return typeText(field, "\b");
}

OSStatus setValueByUser(Control& control, std::int32_t value) {
    if (!usable(control)) return errControlHiddenOrDisabled;
    // The result is not compared with the request, unlike in selectTab, and the hit is sent even
    // if the value stays the same.
    control.setValue(value);
    return sendControlHit(control, kControlNoPart);
}

OSStatus chooseComboItem(ComboBox& combo, int index) {
    if (!usable(combo)) return errControlHiddenOrDisabled;
    if (index < 0 || index >= combo.itemCount()) return paramErr;
    combo.setText(combo.items()[std::size_t(index)]);
    // Text handlers run before the list selection event, whose status is the one returned.
    sendControlEvent(kEventTextDidChange, combo);
    Event e(kEventComboBoxListItemSelected);
    e.control = &combo;
    e.window = combo.window();
    e.item = std::uint32_t(index);
    return sendEvent(e, combo);
}

OSStatus selectRows(DataBrowser& browser, const std::vector<DataBrowserItemID>& rows) {
    if (!usable(browser)) return errControlHiddenOrDisabled;
    // Every row is checked before the selection is touched, so a refused call leaves it as it was.
    for (auto r : rows)
        if (!browser.containsItem(r)) return paramErr;
    if (!browser.multipleSelection() && rows.size() > 1) return paramErr;
    auto before = browser.selection();
    browser.setSelection(rows, SelectionOp::Assign);
    auto notifyItem = [&](EventType type, DataBrowserItemID id) {
        Event e(type);
        e.control = &browser;
        e.window = browser.window();
        e.item = id;
        return sendEvent(e, browser);
    };
    // Going from rows 1 and 2 to rows 2 and 3 reports 1 as deselected and 3 as selected; row 2
    // gets no event.
    for (auto id : before)
        if (!browser.isSelected(id)) notifyItem(kEventDataBrowserItemDeselected, id);
    for (auto id : browser.selection())
        if (std::find(before.begin(), before.end(), id) == before.end()) notifyItem(kEventDataBrowserItemSelected, id);
    // Sent once per call, even if the selection is the same as before; item 0 names no row.
    return notifyItem(kEventDataBrowserSelectionSetChanged, 0);
}

OSStatus doubleClickRow(DataBrowser& browser, DataBrowserItemID row) {
    if (!usable(browser)) return errControlHiddenOrDisabled;
    if (row != 0) {
        if (!browser.containsItem(row)) return paramErr;
        // The row is selected first, with its events. eventNotHandledErr only means nobody took
        // them, so the double click goes on.
        if (OSStatus st = selectRows(browser, {row}); st != noErr && st != eventNotHandledErr) return st;
    }
    Event e(kEventDataBrowserItemDoubleClicked);
    e.control = &browser;
    e.window = browser.window();
    e.item = row;
    return sendEvent(e, browser);
}

OSStatus sortRows(DataBrowser& browser, FourCC property, bool descending) {
    if (!usable(browser)) return errControlHiddenOrDisabled;
    // An empty property or one the browser refuses ends here, before any event.
    if (property == FourCC() || !browser.setSortProperty(property, descending)) return paramErr;
    Event e(kEventDataBrowserSortChanged);
    e.control = &browser;
    e.window = browser.window();
    e.command.id = property;
    return sendEvent(e, browser);
}

OSStatus clickColumnHeader(DataBrowser& browser, FourCC property) {
    // A column already sorted ascending turns descending; another column, or one sorted
    // descending, becomes ascending.
    const bool descending = browser.sortProperty() == property && !browser.sortDescending();
    return sortRows(browser, property, descending);
}

OSStatus cancelSearch(Control& field) {
    if (!usable(field)) return errControlHiddenOrDisabled;
    if (field.kind() != ControlKind::SearchField) return paramErr;
    if (field.window()->focus() != &field) field.window()->setFocus(&field);
    // Noted before the text is emptied, because the change event is sent only if there was text to
    // remove. The cancel event goes out either way.
    const bool hadText = !field.text().empty();
    field.setText("");
    OSStatus st = sendControlEvent(kEventSearchFieldCancelClicked, field);
    if (hadText) st = sendControlEvent(kEventTextDidChange, field);
    return st;
}

OSStatus sendCommandToWindow(Window& window, FourCC command) {
    // The command starts at the focused control if there is one, otherwise at the window itself.
    if (Control* f = window.focus()) return sendCommand(command, *f, nullptr);
    return sendCommand(command, window);
}

// Only sends the close event; whether the window closes is up to what handles it.
OSStatus requestWindowClose(Window& window) {
    Event e(kEventWindowClose);
    e.window = &window;
    return sendEvent(e, window);
}

}  // namespace ard::ui
