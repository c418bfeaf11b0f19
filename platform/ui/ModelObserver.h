// The hook a front end installs to follow the model (Application::setObserver). Calls
// arrive on the UI thread right after the change; the model is the source of truth, so
// an observer reads the new state from the objects it is handed.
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

}  // namespace ard::ui
