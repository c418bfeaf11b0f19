// The application: the last event target of every route, the owner of all windows, and
// where the host installs its Driver and its ModelObserver.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Driver.h"
#include "platform/ui/Window.h"

namespace ard::ui {

class ModelObserver;

class Application : public EventTarget {
public:
    static Application& shared();

    // Windows, in creation order; the front window is the innermost modal window when a
    // modal loop runs, else the window shown last that is still visible.
    Window* createWindow(std::string name, Rect frame);
    // Takes a window built elsewhere (the interface-file loader).
    Window* adoptWindow(std::unique_ptr<Window> window);
    // Hides and destroys the window and its controls (deferred during event routing).
    void disposeWindow(Window* window);
    const std::vector<std::unique_ptr<Window>>& windows() const { return windows_; }
    bool contains(const Window* window) const;
    Window* frontWindow() const;

    // The driver; a built-in one that refuses everything (no modal loop, alerts answered
    // with their cancel button, beeps counted) until the host installs its own.
    void setDriver(Driver* driver);
    Driver& driver() const;
    void setObserver(ModelObserver* observer) { observer_ = observer; }
    ModelObserver* observer() const { return observer_; }

    // Shows window and runs the driver's modal loop for it until quitModalLoop(window).
    OSStatus runModalLoop(Window& window);
    void quitModalLoop(Window& window);
    Window* modalWindow() const { return modalStack_.empty() ? nullptr : modalStack_.back(); }

    int alert(const AlertRequest& request) { return driver().alert(request); }
    void beep() { driver().beep(); }

    EventTarget* nextTarget() const override { return nullptr; }

    // While alive, disposals are deferred until the outermost scope ends, so that a
    // route never touches a destroyed control or window.
    class DispatchScope {
    public:
        DispatchScope();
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
    };
    bool deferring() const { return dispatchDepth_ > 0; }
    void deferDestruction(std::unique_ptr<Control> c) { graveyard_.push_back(std::move(c)); }

private:
    Application();
    friend class Window;

    std::vector<std::unique_ptr<Window>> windows_;
    std::vector<Window*> showOrder_;  // visible windows, last shown last
    std::vector<Window*> modalStack_;
    Driver* driver_ = nullptr;
    std::unique_ptr<Driver> fallback_;
    ModelObserver* observer_ = nullptr;
    int dispatchDepth_ = 0;
    std::vector<std::unique_ptr<Control>> graveyard_;
    std::vector<std::unique_ptr<Window>> windowGraveyard_;
};

}  // namespace ard::ui
