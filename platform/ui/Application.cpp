/*
 * Owns the windows and passes model changes and modal work on to the host. The leaves report to
 * this object, which hands the reports to the front end's observer when one is set, while modal
 * loops go to the installed driver or a refusing fallback. Beside the owning list stand two lists
 * of plain pointers: the show order, kept by the opened and closed reports, and the modal stack,
 * kept by runModalLoop.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/ui/ModelObserver.h"

namespace ard::ui {

namespace {

// Stands in until the host installs a driver: nothing can be shown to a person.
class RefusingDriver final : public Driver {
public:
    OSStatus runModal(Window&) override { return paramErr; }
    void quitModal(Window&) override {}
    int alert(const AlertRequest& r) override { return r.cancelButton; }
    void beep() override {}
    OSStatus openHelp(const std::string&, const std::string&, const std::string&) override { return paramErr; }
    OSStatus chooseFile(const std::vector<std::string>&, std::string&) override { return userCanceledErr; }
    bool pickColor(const std::string&, RGBColor&) override { return false; }
    TimerID startTimer(std::chrono::milliseconds, TimerCallback) override { return 0; }
    void stopTimer(TimerID) override {}
};

// Made when the library loads, so that the leaves find it installed from the start.
[[maybe_unused]] Application& gInstalled = Application::shared();

}  // namespace

Application::Application() : fallback_(std::make_unique<RefusingDriver>()) {
    setModelObserver(this);
    setLastTarget(this);
}

// The body runs before the members are destroyed, so windows that go down with windows_ no longer
// report to this object.
Application::~Application() {
    setModelObserver(nullptr);
    setLastTarget(nullptr);
}

Application& Application::shared() {
    static Application app;
    return app;
}

void Application::windowOpened(Window& window) {
    showOrder_.push_back(&window);
    if (observer_) observer_->windowOpened(window);
}

void Application::windowClosed(Window& window) {
    std::erase(showOrder_, &window);
    if (observer_) observer_->windowClosed(window);
}

void Application::windowChanged(Window& window) {
    if (observer_) observer_->windowChanged(window);
}

void Application::controlAdded(Control& control) {
    if (observer_) observer_->controlAdded(control);
}

void Application::controlRemoved(Control& control) {
    if (observer_) observer_->controlRemoved(control);
}

void Application::controlChanged(Control& control, ControlChange what) {
    if (observer_) observer_->controlChanged(control, what);
}

void Application::menuChanged(Menu& menu) {
    if (observer_) observer_->menuChanged(menu);
}

Window* Application::createWindow(std::string name, Rect frame) {
    return adoptWindow(std::make_unique<Window>(std::move(name), frame));
}

// Controls report changes only in a registered window, so what happened while the window was being
// built stays unreported.
Window* Application::adoptWindow(std::unique_ptr<Window> window) {
    window->registered_ = true;
    windows_.push_back(std::move(window));
    return windows_.back().get();
}

bool Application::contains(const Window* window) const {
    return std::any_of(windows_.begin(), windows_.end(), [&](const auto& w) { return w.get() == window; });
}

// The pointer is only compared until it is found in the list, so null or a window already disposed
// of is ignored.
void Application::disposeWindow(Window* window) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.get() == window; });
    if (it == windows_.end()) return;
    window->hide();
    std::erase(modalStack_, window);
    // Ownership moves out before the erase, so windows_ no longer lists the window when its
    // destructor runs.
    std::unique_ptr<Window> owned = std::move(*it);
    windows_.erase(it);
    owned->registered_ = false;
    // During event routing the scope takes the window over; otherwise it is destroyed on return.
    if (DispatchScope::deferring()) DispatchScope::keep(std::move(owned));
}

Window* Application::frontWindow() const {
    if (!modalStack_.empty()) return modalStack_.back();
    return showOrder_.empty() ? nullptr : showOrder_.back();
}

void Application::setDriver(Driver* driver) { driver_ = driver; }

Driver& Application::driver() const { return driver_ ? *driver_ : *fallback_; }

OSStatus Application::runModalLoop(Window& window) {
    if (!contains(&window)) return paramErr;
    window.show();
    window.quitRequested_ = false;
    // Counts nested loops on the same window, which also appears once per loop in modalStack_.
    ++window.modalDepth_;
    modalStack_.push_back(&window);
    OSStatus st = driver().runModal(window);
    // The window may have been disposed by a handler inside the loop.
    if (contains(&window)) {
        --window.modalDepth_;
        window.quitRequested_ = false;
        auto it = std::find(modalStack_.rbegin(), modalStack_.rend(), &window);
        // Removes only the innermost entry: a stack A, B, A becomes A, B. The base of the next
        // reverse iterator is the forward iterator to the element found.
        if (it != modalStack_.rend()) modalStack_.erase(std::next(it).base());
    }
    return st;
}

void Application::quitModalLoop(Window& window) {
    if (!contains(&window)) return;
    // Set before the driver is called, so the request is already visible inside quitModal.
    window.quitRequested_ = true;
    driver().quitModal(window);
}

}  // namespace ard::ui
