// The paths a person's input takes through the model. The Qt front end calls these for
// real clicks and keys, the ScriptedDriver for script actions, so both reach the same
// handlers in the same order.
//
// Every user action on a control first checks that the control is effectively visible
// and enabled (errControlHiddenOrDisabled otherwise) and returns the status of the last
// event it routed.
#pragma once
#include <string_view>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/DataBrowser.h"

namespace ard::ui {

class ComboBox;

inline constexpr OSStatus errControlHiddenOrDisabled = -30582;

// Synthetic events (also what the user actions send).
// A control hit for control, routed from target (default: the control itself); the
// standard behaviour at the end is the control's own (a button sends its command, little
// arrows step).
OSStatus sendControlHit(Control& control, std::int16_t part = kControlNoPart, EventTarget* target = nullptr);
// A command process event routed from target.
OSStatus sendCommand(FourCC command, EventTarget& target, Control* sourceControl = nullptr, Menu* menu = nullptr,
                     int menuItem = 0);
// An event of any class and kind with control as its parameter (input-state events
// 'TPDE'/'ICno', 'ICfw', 'ICso'), routed from target (default: the control).
OSStatus sendControlEvent(EventType type, Control& control, EventTarget* target = nullptr);
// Menu enable-items for menu shown by control: the menu (and its supermenus) first, then
// the control's route.
OSStatus sendMenuEnableItems(Menu& menu, Control& control);

// Clicks a control: its kind's click action (check box toggles, radio button selects,
// colour well picks), then a control hit with part (kControlUpButtonPart or
// kControlDownButtonPart for little arrows).
OSStatus clickControl(Control& control, std::int16_t part = kControlButtonPart);
// Chooses item index (1-based) of menu, which is control's menu or one of its submenus.
// Pop-up: enable-items, the value becomes the item (top-level items), hit, then the
// item's command. Bevel button: enable-items, the item's command, and only when no
// handler stopped it the menu value and the hit. paramErr for a missing, disabled or
// separator item.
OSStatus chooseMenuItem(Control& control, int index, Menu* menu = nullptr);
// Chooses tab n (1-based) of a tab control: value, then hit.
OSStatus selectTab(Control& tabs, int tab);
// Types text character by character into a field: focus moves to it first; each
// character is a text-input event whose standard behaviour inserts it (then
// kEventTextDidChange). "\b" deletes backwards.
OSStatus typeText(Control& field, std::string_view text);
// Selects all of the field's text and deletes it through the same path; on a search field,
// its cancel button (cancelSearch).
OSStatus clearText(Control& field);
// Sets a slider's, arrows' or time field's value as dragging or editing it would,
// then sends a hit.
OSStatus setValueByUser(Control& control, std::int32_t value);
// Picks a combo-box list item (0-based): its text goes into the field, then
// kEventTextDidChange and kEventComboBoxListItemSelected.
OSStatus chooseComboItem(ComboBox& combo, int index);
// Row selection by the user: selects exactly these rows, sending item-selected and
// item-deselected notifications for each change and then selection-set-changed.
OSStatus selectRows(DataBrowser& browser, const std::vector<DataBrowserItemID>& rows);
// A double click on row (0: on empty space) after selecting it.
OSStatus doubleClickRow(DataBrowser& browser, DataBrowserItemID row);
// Sorts a list by the column with property, as clicking its header does (a click on the
// sorted column turns the order round): then kEventDataBrowserSortChanged. paramErr for
// a property that is no column.
OSStatus sortRows(DataBrowser& browser, FourCC property, bool descending);
OSStatus clickColumnHeader(DataBrowser& browser, FourCC property);
// The cancel button of a search field: the text empties, then
// kEventSearchFieldCancelClicked and kEventTextDidChange (when there was text).
OSStatus cancelSearch(Control& field);
// A command given to a window (a key equivalent, the dialog's OK): routed from its focus
// control, or from the window when nothing has focus.
OSStatus sendCommandToWindow(Window& window, FourCC command);
// A colour dropped on a colour well: the well takes it and is hit, as when the colour
// picker chose it. paramErr for any other control.
OSStatus dropColor(Control& well, RGBColor color);
// The close box: kEventWindowClose to the window.
OSStatus requestWindowClose(Window& window);

}  // namespace ard::ui
