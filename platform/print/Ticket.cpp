/*
 * Keeps a ticket's values by key and gives panels free functions over them that answer with a
 * status code. Setters turn away an argument of the wrong kind where one is possible, then go
 * through Ticket::setItem, where locks are enforced. Typed getters go through getTyped, which
 * settles presence and type before the output is written. Sub-tickets and the PPD dictionary sit
 * beside the items and pass no lock check.
 */
#include "platform/print/Ticket.h"

namespace ard::print {

// The lock that decides is the stored item's; the locked argument takes effect from the next write
// on. After a call with locked true, a second call for that key returns kPMLockIgnored and leaves
// value, client and flag as they were.
OSStatus Ticket::setItem(std::string_view client, std::string_view key, Value value, bool locked) {
    auto it = items_.find(key);
    if (it != items_.end()) {
        if (it->second.locked) return kPMLockIgnored;
        it->second = Item{std::move(value), std::string(client), locked};
        return noErr;
    }
    items_.emplace(std::string(key), Item{std::move(value), std::string(client), locked});
    return noErr;
}

// The pointer leads into the map: a later setItem for the key changes what it shows, and
// releaseItem leaves it dangling.
const Value* Ticket::item(std::string_view key) const {
    auto r = itemRecord(key);
    return r ? &r->value : nullptr;
}

const Ticket::Item* Ticket::itemRecord(std::string_view key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : &it->second;
}

// The locked flag is not consulted: it stops replacement in setItem, while a release removes the
// item and frees its key for a new value.
void Ticket::releaseItem(std::string_view key) {
    auto it = items_.find(key);
    if (it != items_.end()) items_.erase(it);
}

// A null ticket stored under key looks the same to the caller as an absent one.
TicketRef Ticket::subTicket(std::string_view key) const {
    auto it = subTickets_.find(key);
    return it == subTickets_.end() ? nullptr : it->second;
}

// Stored unlocked through setItem, so a locked item under key makes this return kPMLockIgnored.
OSStatus Ticket::setRect(std::string_view client, std::string_view key, const PMRect& r) {
    auto d = Dictionary::create();
    d->set("top", Value::real64(r.top));
    d->set("left", Value::real64(r.left));
    d->set("bottom", Value::real64(r.bottom));
    d->set("right", Value::real64(r.right));
    return setItem(client, key, d);
}

std::optional<PMRect> Ticket::rect(std::string_view key) const {
    auto v = item(key);
    auto d = v ? v->dictionary() : nullptr;
    if (!d) return std::nullopt;
    auto top = d->getDouble("top"), left = d->getDouble("left"), bottom = d->getDouble("bottom"),
         right = d->getDouble("right");
    // Presence is tested, not size: a stored top of 0 passes, while a dictionary lacking "right"
    // gives no rectangle at all rather than one filled with zeros.
    if (!top || !left || !bottom || !right) return std::nullopt;
    return PMRect{*top, *left, *bottom, *right};
}

// Items are put straight into the map so that client and lock carry over. Sub-tickets are cloned
// recursively, so they must not form a cycle.
TicketRef Ticket::clone() const {
    auto t = create();
    for (const auto& [k, item] : items_) t->items_.emplace(k, Item{item.value.deepCopy(), item.client, item.locked});
    for (const auto& [k, sub] : subTickets_) t->subTickets_.emplace(k, sub ? sub->clone() : nullptr);
    t->ppd_ = Value(ppd_).deepCopy().dictionary();
    return t;
}

namespace {
// pred must accept just those values that assign can dereference, since assign runs without a
// further check.
template <class Pred, class Assign>
OSStatus getTyped(const Ticket& t, std::string_view key, Pred pred, Assign assign) {
    auto v = t.item(key);
    if (!v) return kPMKeyNotFound;
    if (!pred(*v)) return kPMValueTypeMismatch;
    assign(*v);
    return noErr;
}
}  // namespace

OSStatus PMTicketSetCFString(Ticket& t, std::string_view client, std::string_view key, std::string value, bool locked) {
    return t.setItem(client, key, Value(std::move(value)), locked);
}
// Value can hold other types, so the check here keeps a non-number from being stored; an earlier
// item then stays.
OSStatus PMTicketSetCFNumber(Ticket& t, std::string_view client, std::string_view key, Value number, bool locked) {
    if (!number.isNumber()) return paramErr;
    return t.setItem(client, key, std::move(number), locked);
}
OSStatus PMTicketSetSInt32(Ticket& t, std::string_view client, std::string_view key, std::int32_t value, bool locked) {
    return t.setItem(client, key, Value::int32(value), locked);
}
OSStatus PMTicketSetCFBoolean(Ticket& t, std::string_view client, std::string_view key, bool value, bool locked) {
    return t.setItem(client, key, Value(value), locked);
}
OSStatus PMTicketSetCFDictionary(Ticket& t, std::string_view client, std::string_view key, DictionaryRef value, bool locked) {
    if (!value) return paramErr;
    return t.setItem(client, key, Value(std::move(value)), locked);
}
OSStatus PMTicketSetCFArray(Ticket& t, std::string_view client, std::string_view key, ArrayRef value, bool locked) {
    if (!value) return paramErr;
    return t.setItem(client, key, Value(std::move(value)), locked);
}

OSStatus PMTicketGetCFString(const Ticket& t, std::string_view key, std::string& out) {
    return getTyped(t, key, [](const Value& v) { return v.isString(); }, [&](const Value& v) { out = *v.string(); });
}
OSStatus PMTicketGetCFNumber(const Ticket& t, std::string_view key, Value& out) {
    return getTyped(t, key, [](const Value& v) { return v.isNumber(); }, [&](const Value& v) { out = v; });
}
// A present value that toInt32 cannot convert is reported as kPMValueTypeMismatch, not as missing.
OSStatus PMTicketGetSInt32(const Ticket& t, std::string_view key, std::int32_t& out) {
    return getTyped(t, key, [](const Value& v) { return v.toInt32().has_value(); },
                    [&](const Value& v) { out = *v.toInt32(); });
}
OSStatus PMTicketGetCFBoolean(const Ticket& t, std::string_view key, bool& out) {
    return getTyped(t, key, [](const Value& v) { return v.isBoolean(); }, [&](const Value& v) { out = *v.boolean(); });
}
OSStatus PMTicketGetBoolean(const Ticket& t, std::string_view key, bool& out) { return PMTicketGetCFBoolean(t, key, out); }
OSStatus PMTicketGetCFDictionary(const Ticket& t, std::string_view key, DictionaryRef& out) {
    return getTyped(t, key, [](const Value& v) { return v.isDictionary(); }, [&](const Value& v) { out = v.dictionary(); });
}
OSStatus PMTicketGetCFArray(const Ticket& t, std::string_view key, ArrayRef& out) {
    return getTyped(t, key, [](const Value& v) { return v.isArray(); }, [&](const Value& v) { out = v.array(); });
}
// The predicate accepts every type, which leaves absence as the one failure.
OSStatus PMTicketGetItem(const Ticket& t, std::string_view key, Value& out) {
    return getTyped(t, key, [](const Value&) { return true; }, [&](const Value& v) { out = v; });
}

bool PMTicketContainsItem(const Ticket& t, std::string_view key) { return t.contains(key); }
OSStatus PMTicketReleaseItem(Ticket& t, std::string_view key) {
    t.releaseItem(key);
    return noErr;
}
DictionaryRef PMTicketGetPPDDict(const Ticket& t) { return t.ppdDict(); }
OSStatus PMTicketGetTicket(const Ticket& t, std::string_view key, TicketRef& out) {
    auto sub = t.subTicket(key);
    if (!sub) return kPMKeyNotFound;
    out = sub;
    return noErr;
}
// rect() answers nullopt for an absent key and for a value that is not a full rectangle, so both
// arrive here as kPMKeyNotFound.
OSStatus PMTicketGetPMRect(const Ticket& t, std::string_view key, PMRect& out) {
    auto r = t.rect(key);
    if (!r) return kPMKeyNotFound;
    out = *r;
    return noErr;
}

}  // namespace ard::print
