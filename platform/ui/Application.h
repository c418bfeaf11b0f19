// The application: the last event target of every route, the owner of all windows, and
// where the host installs its Driver and its ModelObserver.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Driver.h"
#include "platform/ui/ModelObserver.h"
#include "platform/ui/Window.h"

namespace ard::ui {

class Application : public EventTarget, private ModelObserver {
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
    OSStatus openURL(const std::string& url) { return driver().openURL(url); }

    // Device pixels per point of the screen the front end shows (1, or 2 on a high-density
    // screen): control drawings are made at this density.
    int scale() const { return scale_; }
    void setScale(int scale) { scale_ = scale < 1 ? 1 : scale; }

    EventTarget* nextTarget() const override { return nullptr; }

private:
    Application();
    ~Application() override;
    friend class Window;

    // ModelObserver: the leaves' changes, passed on to the front end's observer.
    void windowOpened(Window& window) override;
    void windowClosed(Window& window) override;
    void windowChanged(Window& window) override;
    void controlAdded(Control& control) override;
    void controlRemoved(Control& control) override;
    void controlChanged(Control& control, ControlChange what) override;
    void menuChanged(Menu& menu) override;

    std::vector<std::unique_ptr<Window>> windows_;
    std::vector<Window*> showOrder_;  // visible windows, last shown last
    std::vector<Window*> modalStack_;
    Driver* driver_ = nullptr;
    std::unique_ptr<Driver> fallback_;
    ModelObserver* observer_ = nullptr;
    int scale_ = 1;
};

}  // namespace ard::ui
