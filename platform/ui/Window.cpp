/*
 * Keeps a window's title, frame, focus and button references in step with its control tree and
 * tells the model observer. The references do not own their controls: the setters accept only
 * controls of this window, and forgetSubtree clears them when a subtree leaves. Property changes
 * are announced only once registered_ is set, while show and hide report every real change of
 * visibility.
 */
#include "platform/ui/Window.h"

#include "platform/ui/ModelObserver.h"

namespace ard::ui {

namespace {

// A hidden match does not end a visibleOnly search; its children and later siblings are still
// tried.
Control* findIn(const Control& c, ControlID id, bool visibleOnly) {
    if (c.id() == id && (!visibleOnly || c.isEffectivelyVisible())) return const_cast<Control*>(&c);
    for (const auto& child : c.children())
        if (Control* f = findIn(*child, id, visibleOnly)) return f;
    return nullptr;
}

bool inSubtree(const Control* c, const Control& root) { return c && (c == &root || root.isAncestorOf(*c)); }

void drawAll(Control& c) {
    if (!c.isEffectivelyVisible()) return;
    c.redraw();
    for (const auto& child : c.children()) drawAll(*child);
}

}  // namespace

Window::Window(std::string name, Rect frame) : name_(std::move(name)), frame_(frame) {
    root_ = std::make_unique<Control>(ControlKind::Root);
    root_->frame_ = Rect::fromSize(0, 0, frame.width(), frame.height());
    root_->window_ = this;
}

Window::~Window() = default;

std::string Window::describe() const {
    // Title "Print" with name "Main" gives 'Print' (Main); an empty title gives just 'Main'.
    std::string d = "'" + (title_.empty() ? name_ : title_) + "'";
    if (!title_.empty() && !name_.empty() && name_ != title_) d += " (" + name_ + ")";
    return d;
}

void Window::notifyChanged() {
    if (!registered_) return;
    if (auto* o = modelObserver()) o->windowChanged(*this);
}

void Window::setTitle(std::string t) {
    title_ = std::move(t);
    notifyChanged();
}

void Window::setFrame(Rect r) {
    frame_ = r;
    // The root's frame is local to the window, so its origin stays at 0,0 wherever the window
    // moves.
    root_->frame_ = Rect::fromSize(0, 0, r.width(), r.height());
    notifyChanged();
}

OSStatus Window::setDefaultButton(Control* c) {
    if (c && c->window() != this) return paramErr;
    defaultButton_ = c;
    notifyChanged();
    return noErr;
}

OSStatus Window::setCancelButton(Control* c) {
    if (c && c->window() != this) return paramErr;
    cancelButton_ = c;
    notifyChanged();
    return noErr;
}

OSStatus Window::setFocus(Control* c) {
    if (c && c->window() != this) return paramErr;
    // Also covers a handler that, while old is losing the focus, asks for old again: focus_ is
    // still old, so that call does nothing and the outer move goes on.
    if (c == focus_) return noErr;
    if (Control* old = focus_) {
        Event e(kEventControlSetFocusPart);
        e.control = old;
        e.window = this;
        e.part = 0;
        sendEvent(e, *old);
        if (focus_ != old) return noErr;  // a handler moved the focus itself
    }
    focus_ = c;
    if (focus_) {
        Event e(kEventControlSetFocusPart);
        e.control = focus_;
        e.window = this;
        e.part = 1;
        sendEvent(e, *focus_);
    }
    notifyChanged();
    return noErr;
}

void Window::show() {
    if (visible_) return;
    // Set before the observer and the drawing run, so a nested show() returns at once.
    visible_ = true;
    if (auto* o = modelObserver()) o->windowOpened(*this);
    drawAll(*root_);
}

void Window::hide() {
    if (!visible_) return;
    visible_ = false;
    if (auto* o = modelObserver()) o->windowClosed(*this);
}

Control* Window::findControl(ControlID id) const { return findIn(*root_, id, false); }

Control* Window::findControlPreferVisible(ControlID id) const {
    if (Control* c = findIn(*root_, id, true)) return c;
    return findIn(*root_, id, false);
}

EventTarget* Window::nextTarget() const { return lastTarget(); }

// Clears the focus without sending focus events, and notifies once even when several references
// pointed into the subtree.
void Window::forgetSubtree(const Control& c) {
    bool changed = false;
    for (Control** ref : {&defaultButton_, &cancelButton_, &focus_})
        if (inSubtree(*ref, c)) {
            *ref = nullptr;
            changed = true;
        }
    if (changed) notifyChanged();
}

}  // namespace ard::ui
