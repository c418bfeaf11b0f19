/*
 * Keeps a session's tickets behind integer references: the session data holds the number under a
 * key, and the session's own map leads from the number to the ticket. A process-wide table,
 * guarded by a mutex, lets code that has only the number find the ticket too. The session owns its
 * tickets, while the table refers to them weakly.
 */
#include "platform/print/PrintSession.h"

#include <mutex>

namespace ard::print {

namespace {
std::mutex gRefsMutex;
std::int32_t gNextReference = 0x1000;
std::map<std::int32_t, std::weak_ptr<Ticket>>& references() {
    static std::map<std::int32_t, std::weak_ptr<Ticket>> refs;
    return refs;
}
}  // namespace

PrintSession::PrintSession() {
    setTicket(kPrintSettingsTicket, Ticket::create());
    setTicket(kPageFormatTicket, Ticket::create());
    setTicket(kPrinterInfoTicket, Ticket::create());
}

PrintSession::~PrintSession() {
    std::lock_guard lock(gRefsMutex);
    for (const auto& [ref, t] : tickets_) references().erase(ref);
}

std::optional<Value> PrintSession::data(const std::string& key) const {
    auto it = data_.find(key);
    if (it == data_.end()) return std::nullopt;
    return it->second;
}

// Every call takes a fresh number, so a reference to a replaced ticket stops resolving instead of
// reaching the new one. The old number must be read before setData overwrites it.
void PrintSession::setTicket(const std::string& key, TicketRef ticket) {
    std::int32_t ref;
    {
        std::lock_guard lock(gRefsMutex);
        ref = gNextReference++;
        references()[ref] = ticket;
    }
    if (auto old = data(key)) {
        if (auto oldRef = old->toInt32()) {
            tickets_.erase(*oldRef);
            std::lock_guard lock(gRefsMutex);
            references().erase(*oldRef);
        }
    }
    tickets_[ref] = std::move(ticket);
    setData(key, Value::int32(ref));
}

TicketRef PrintSession::ticket(const std::string& key) const {
    auto v = data(key);
    if (!v) return nullptr;
    auto ref = v->toInt32();
    if (!ref) return nullptr;
    auto it = tickets_.find(*ref);
    return it == tickets_.end() ? nullptr : it->second;
}

TicketRef ticketForReference(std::int32_t reference) {
    std::lock_guard lock(gRefsMutex);
    auto it = references().find(reference);
    return it == references().end() ? nullptr : it->second.lock();
}

// An absent key is not an error: the status is still noErr and out is empty, so callers must test
// out.
OSStatus PMSessionGetDataFromSession(const PrintSession& session, const std::string& key, std::optional<Value>& out) {
    out = session.data(key);
    return noErr;
}

}  // namespace ard::print
