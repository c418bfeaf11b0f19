// The hook a front end installs to follow the model (Application::setObserver). Calls
// arrive on the UI thread right after the change; the model is the source of truth, so
// an observer reads the new state from the objects it is handed.
//
// Controls, menus and windows tell modelObserver() of their changes and know nothing
// above them. The application installs itself there: it keeps its order of shown
// windows, then passes every call on to the front end's observer.
#pragma once
#include "platform/ui/Control.h"

namespace ard::ui {

class Menu;
class Window;

class ModelObserver {
public:
    virtual ~ModelObserver() = default;
    virtual void windowOpened(Window& window) {}      // shown
    virtual void windowClosed(Window& window) {}      // hidden or about to be disposed
    virtual void windowChanged(Window& window) {}     // title, frame, focus, default/cancel button
    virtual void controlAdded(Control& control) {}    // embedded (created or moved in)
    virtual void controlRemoved(Control& control) {}  // about to leave its window (moved or disposed)
    virtual void controlChanged(Control& control, ControlChange what) {}
    virtual void menuChanged(Menu& menu) {}
};

// The observer the toolkit's objects tell (nullptr: nobody listens).
ModelObserver* modelObserver();
void setModelObserver(ModelObserver* observer);

}  // namespace ard::ui
