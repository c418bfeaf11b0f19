/*
 * Collects the handlers that want an event along a route of targets, then calls them in order
 * until one returns something other than eventNotHandledErr, with an optional standard behaviour
 * at the end. The chain is a snapshot of shared handler entries, so handlers may be removed while
 * it runs. Each route also opens a DispatchScope, whose shared counter decides when disposed
 * controls and windows are really destroyed.
 */
#include "platform/ui/EventTarget.h"

#include <algorithm>

#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

namespace ard::ui {

namespace {
EventTarget* gLastTarget = nullptr;

// What the dispatch scopes defer.
struct Graveyard {
    int depth = 0;
    std::vector<std::unique_ptr<Control>> controls;
    std::vector<std::unique_ptr<Window>> windows;
};
Graveyard& graveyard() {
    static Graveyard g;
    return g;
}
}  // namespace

EventTarget* lastTarget() { return gLastTarget; }
void setLastTarget(EventTarget* target) { gLastTarget = target; }

DispatchScope::DispatchScope() { ++graveyard().depth; }

DispatchScope::~DispatchScope() {
    Graveyard& g = graveyard();
    if (--g.depth == 0) {
        // Destroying may run cleanups that route events again; take the lists first.
        auto controls = std::move(g.controls);
        // With the depth back at 0, cleanups run by these destructors can open scopes of their own
        // and fill the emptied lists. Locals die in reverse order, so windows go before controls.
        auto windows = std::move(g.windows);
    }
}

bool DispatchScope::deferring() { return graveyard().depth > 0; }
void DispatchScope::keep(std::unique_ptr<Control> control) { graveyard().controls.push_back(std::move(control)); }
void DispatchScope::keep(std::unique_ptr<Window> window) { graveyard().windows.push_back(std::move(window)); }

struct Dispatch {
    std::vector<std::shared_ptr<HandlerEntry>> chain;  // in calling order
    const StandardBehaviour* standard = nullptr;
    // Shared by the nested runRoute calls that callNext() makes, so that no position in the chain
    // is run twice.
    std::size_t pos = 0;
    bool finished = false;
};

bool HandlerEntry::wants(const EventType& t) const {
    return std::find(types.begin(), types.end(), t) != types.end();
}

EventHandlerRef& EventHandlerRef::operator=(EventHandlerRef&& o) noexcept {
    if (this != &o) {
        // The handler held so far is removed before the new one is taken over; clearing o
        // afterwards leaves its destructor nothing to remove.
        remove();
        list_ = std::move(o.list_);
        entry_ = std::move(o.entry_);
        o.list_.reset();
        o.entry_.reset();
    }
    return *this;
}

void EventHandlerRef::remove() {
    auto list = list_.lock();
    auto entry = entry_.lock();
    list_.reset();
    entry_.reset();
    if (!list || !entry) return;
    // A dispatch in progress holds its own reference; the flag makes it skip the entry.
    entry->alive = false;
    std::erase(list->entries, entry);
}

bool EventHandlerRef::installed() const {
    auto entry = entry_.lock();
    return entry && entry->alive && !list_.expired();
}

EventTarget::~EventTarget() {
    // A route in progress may still hold these entries after the target is gone; the flag stops it
    // from calling them.
    for (auto& e : handlers_->entries) e->alive = false;
}

EventHandlerRef EventTarget::installHandler(std::vector<EventType> types, EventHandler fn) {
    auto entry = std::make_shared<HandlerEntry>();
    entry->types = std::move(types);
    entry->fn = std::move(fn);
    handlers_->entries.push_back(entry);
    return EventHandlerRef(handlers_, entry);
}

bool EventTarget::hasHandlerFor(const EventType& type) const {
    return std::any_of(handlers_->entries.begin(), handlers_->entries.end(),
                       [&](const auto& e) { return e->alive && e->wants(type); });
}

// Runs the chain from d.pos onward. With handlers A and B, if A calls callNext() and B passes the
// event on, a nested run calls B and then the standard behaviour and sets finished. Back in the
// outer loop A's own status becomes the result, even eventNotHandledErr, and nothing runs a second
// time.
OSStatus runRoute(Event& event, Dispatch& d) {
    Dispatch* outer = event.dispatch_;
    event.dispatch_ = &d;
    OSStatus result = eventNotHandledErr;
    bool stopped = false;
    while (d.pos < d.chain.size()) {
        auto entry = d.chain[d.pos++];
        if (!entry->alive) continue;
        OSStatus st = entry->fn(event);
        if (d.finished || st != eventNotHandledErr) {  // callNext() ran the rest, or the handler stopped it
            result = st;
            stopped = true;
            break;
        }
    }
    if (!stopped && !d.finished) {
        d.finished = true;
        result = (d.standard && *d.standard) ? (*d.standard)(event) : eventNotHandledErr;
    }
    d.finished = true;
    event.dispatch_ = outer;
    return result;
}

OSStatus Event::callNext() {
    if (!dispatch_ || dispatch_->finished) return eventNotHandledErr;
    Dispatch& d = *dispatch_;
    OSStatus st = runRoute(*this, d);
    dispatch_ = &d;  // still inside the calling handler's route
    return st;
}

OSStatus sendEventAlong(Event& event, const std::vector<EventTarget*>& route, const StandardBehaviour& standard) {
    Dispatch d;
    d.standard = &standard;
    for (EventTarget* t : route) {
        // Handlers installed once the chain is collected miss this event.
        const auto& entries = t->handlers().entries;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if ((*it)->alive && (*it)->wants(event.type)) d.chain.push_back(*it);
    }
    DispatchScope scope;  // controls disposed meanwhile die after the route
    return runRoute(event, d);
}

static std::vector<EventTarget*> routeFrom(EventTarget& target) {
    std::vector<EventTarget*> route;
    for (EventTarget* t = &target; t; t = t->nextTarget()) route.push_back(t);
    return route;
}

OSStatus sendEvent(Event& event, EventTarget& target, const StandardBehaviour& standard) {
    return sendEventAlong(event, routeFrom(target), standard);
}

bool routeWants(const EventTarget& target, const EventType& type) {
    for (const EventTarget* t = &target; t; t = t->nextTarget())
        if (t->hasHandlerFor(type)) return true;
    return false;
}

}  // namespace ard::ui
