// Event targets (controls, windows, menus, the application) and their handlers.
//
// A handler is installed for a list of event types and removed through the
// EventHandlerRef it returns (removal also happens when the ref is destroyed, so keep
// the ref for as long as the handler should live; release() detaches it for the
// target's lifetime). Handlers of a target run newest first.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Event.h"

namespace ard::ui {

using EventHandler = std::function<OSStatus(Event&)>;

struct HandlerEntry {
    std::vector<EventType> types;
    EventHandler fn;
    bool alive = true;
    bool wants(const EventType& t) const;
};

struct HandlerList {
    std::vector<std::shared_ptr<HandlerEntry>> entries;  // oldest first
};

class EventHandlerRef {
public:
    EventHandlerRef() = default;
    EventHandlerRef(std::weak_ptr<HandlerList> list, std::weak_ptr<HandlerEntry> entry)
        : list_(std::move(list)), entry_(std::move(entry)) {}
    EventHandlerRef(EventHandlerRef&& o) noexcept { *this = std::move(o); }
    EventHandlerRef& operator=(EventHandlerRef&& o) noexcept;
    EventHandlerRef(const EventHandlerRef&) = delete;
    EventHandlerRef& operator=(const EventHandlerRef&) = delete;
    ~EventHandlerRef() { remove(); }

    // Removes the handler; harmless when already removed or when its target is gone.
    void remove();
    // Leaves the handler installed until its target goes away.
    void release() { list_.reset(); entry_.reset(); }
    // True while the handler is installed on a living target.
    bool installed() const;
    explicit operator bool() const { return installed(); }

private:
    std::weak_ptr<HandlerList> list_;
    std::weak_ptr<HandlerEntry> entry_;
};

class EventTarget {
public:
    EventTarget() : handlers_(std::make_shared<HandlerList>()) {}
    virtual ~EventTarget();
    EventTarget(const EventTarget&) = delete;
    EventTarget& operator=(const EventTarget&) = delete;

    [[nodiscard]] EventHandlerRef installHandler(std::vector<EventType> types, EventHandler fn);
    // Where an event goes when this target's handlers pass it on.
    virtual EventTarget* nextTarget() const = 0;
    bool hasHandlerFor(const EventType& type) const;
    const HandlerList& handlers() const { return *handlers_; }

private:
    std::shared_ptr<HandlerList> handlers_;
};

// What runs when every handler passed the event on.
using StandardBehaviour = std::function<OSStatus(Event&)>;

// Routes event from target along nextTarget() to the application, then runs standard
// (eventNotHandledErr when there is none). Returns the status of the handler that
// stopped the event, or of the standard behaviour.
OSStatus sendEvent(Event& event, EventTarget& target, const StandardBehaviour& standard = {});
// The same with an explicit list of targets (menus route through their control).
OSStatus sendEventAlong(Event& event, const std::vector<EventTarget*>& route, const StandardBehaviour& standard = {});
// True when some target on the route from target has a handler for type.
bool routeWants(const EventTarget& target, const EventType& type);

// The target every window's route ends at (the application, which installs itself).
EventTarget* lastTarget();
void setLastTarget(EventTarget* target);

class Control;
class Window;

// While alive, disposals are deferred until the outermost scope ends, so that a route
// never touches a destroyed control or window. Every route runs inside one.
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

    static bool deferring();
    // Keeps a disposed control or window until the outermost scope ends.
    static void keep(std::unique_ptr<Control> control);
    static void keep(std::unique_ptr<Window> window);
};

}  // namespace ard::ui
