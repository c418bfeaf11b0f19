// Events of the toolkit model. An event has a class and a kind (custom events may use
// any pair, e.g. 'TPDE'/'ICso'), and carries the parameters its kind needs. Events are
// routed by sendEvent (EventTarget.h): control -> parent controls -> window ->
// application, newest handler first, and only eventNotHandledErr passes them on.
#pragma once
#include <any>
#include <cstdint>
#include <string>

#include "platform/core/FourCC.h"
#include "platform/core/Status.h"
#include "platform/ui/Geometry.h"

typedef struct _cairo cairo_t;

namespace ard::ui {

class Control;
class Menu;
class Window;
struct Dispatch;

struct EventType {
    FourCC eventClass;
    std::uint32_t kind = 0;
    constexpr bool operator==(const EventType&) const = default;
};

inline constexpr FourCC kEventClassControl{"cntl"};
inline constexpr FourCC kEventClassCommand{"cmds"};
inline constexpr FourCC kEventClassMenu{"menu"};
inline constexpr FourCC kEventClassTextInput{"text"};
inline constexpr FourCC kEventClassTextField{"txfd"};
inline constexpr FourCC kEventClassWindow{"wind"};
inline constexpr FourCC kEventClassDataBrowser{"dbrw"};
inline constexpr FourCC kEventClassComboBox{"hicb"};
inline constexpr FourCC kEventClassSearchField{"srfd"};

// A control was hit by the user (after its value changed); part names where.
inline constexpr EventType kEventControlHit{kEventClassControl, 1};
// Draw the control: Event::context is a Cairo context on the control's area.
inline constexpr EventType kEventControlDraw{kEventClassControl, 4};
// Keyboard focus: part 0 when the control loses focus, 1 when it gains it.
inline constexpr EventType kEventControlSetFocusPart{kEventClassControl, 7};
// A command, with its source (Event::command).
inline constexpr EventType kEventCommandProcess{kEventClassCommand, 1};
// A menu is about to be shown; handlers enable or disable its items.
inline constexpr EventType kEventMenuEnableItems{kEventClassMenu, 8};
// Typed text before it is accepted (Event::text, Event::selection); a handler that
// returns noErr without calling callNext() refuses it.
inline constexpr EventType kEventTextInputUnicodeForKeyEvent{kEventClassTextInput, 2};
// The text of a field changed through typing.
inline constexpr EventType kEventTextDidChange{kEventClassTextField, 3};
// A list item of a combo box was chosen (its text is already in the field).
inline constexpr EventType kEventComboBoxListItemSelected{kEventClassComboBox, 1};
// The cancel button of a search field was clicked (its text is already empty).
inline constexpr EventType kEventSearchFieldCancelClicked{kEventClassSearchField, 1};
// The user clicked a data browser's column header (Event::command.id is the column's
// property); the browser is sorted already.
inline constexpr EventType kEventDataBrowserSortChanged{kEventClassDataBrowser, 5};
// The user asked to close a window.
inline constexpr EventType kEventWindowClose{kEventClassWindow, 72};
// Data browser notifications; Event::item names the row (0: none, e.g. a double click
// on empty space).
inline constexpr EventType kEventDataBrowserItemSelected{kEventClassDataBrowser, 1};
inline constexpr EventType kEventDataBrowserItemDeselected{kEventClassDataBrowser, 2};
inline constexpr EventType kEventDataBrowserItemDoubleClicked{kEventClassDataBrowser, 3};
inline constexpr EventType kEventDataBrowserSelectionSetChanged{kEventClassDataBrowser, 4};

// Control parts named in hit events.
inline constexpr std::int16_t kControlNoPart = 0;
inline constexpr std::int16_t kControlButtonPart = 10;
inline constexpr std::int16_t kControlUpButtonPart = 20;
inline constexpr std::int16_t kControlDownButtonPart = 21;
inline constexpr std::int16_t kControlMenuPart = 2;

// Where a command came from: a menu item (menu and 1-based item), a control, or neither.
struct Command {
    FourCC id;
    Menu* menu = nullptr;
    int menuItem = 0;
    Control* control = nullptr;
};

// Text selection in characters (Unicode code points), end exclusive.
struct TextSelection {
    int start = 0, end = 0;
    constexpr bool operator==(const TextSelection&) const = default;
};

class Event {
public:
    explicit Event(EventType type) : type(type) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventType type;
    Control* control = nullptr;  // the control parameter
    Window* window = nullptr;
    std::int16_t part = kControlNoPart;
    Command command;
    std::string text;             // typed text (UTF-8)
    TextSelection selection;      // selection when the text was typed
    std::uint32_t item = 0;       // data browser row, combo-box list index
    cairo_t* context = nullptr;   // draw events
    Rect drawBounds;              // draw events: the area, 0,0-based
    std::any userData;            // parameters of custom events

    // Runs the rest of the route (later handlers, then the standard behaviour) now and
    // returns its status; the route does not run again after this handler returns.
    // eventNotHandledErr when there is nothing left to run.
    OSStatus callNext();

private:
    friend OSStatus runRoute(Event&, Dispatch&);
    Dispatch* dispatch_ = nullptr;
};

}  // namespace ard::ui
