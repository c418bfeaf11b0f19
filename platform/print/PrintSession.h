// A print session: the printer being printed to and the named data items of the job.
// Tickets are kept as session data under "PMPrintSettingsTicket", "PMPageFormatTicket"
// and "PMPrinterInfoTicket"; like the system it stands in for, the session stores a
// ticket as a 32-bit reference number that ticketForReference() resolves.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Status.h"
#include "platform/core/Value.h"
#include "platform/print/Ticket.h"
#include "platform/system/SystemConfiguration.h"

namespace ard::print {

struct Printer {
    std::string name;          // queue name
    std::string ppdPath;       // description file
    std::string makeAndModel;  // "Tarvo Ardenta 7110"
};

class PrintSession {
public:
    PrintSession();
    ~PrintSession();
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    const Printer& currentPrinter() const { return printer_; }
    void setCurrentPrinter(Printer p) { printer_ = std::move(p); }

    // Named data items. A missing item gives nullopt.
    std::optional<Value> data(const std::string& key) const;
    void setData(const std::string& key, Value value) { data_.insert_or_assign(key, std::move(value)); }
    void removeData(const std::string& key) { data_.erase(key); }

    // Stores a ticket under key as its reference number; the session keeps it alive.
    void setTicket(const std::string& key, TicketRef ticket);
    // The ticket stored under key, or nullptr.
    TicketRef ticket(const std::string& key) const;

    TicketRef printSettings() const { return ticket(kPrintSettingsTicket); }
    TicketRef pageFormat() const { return ticket(kPageFormatTicket); }

private:
    Printer printer_;
    std::map<std::string, Value> data_;
    std::map<std::int32_t, TicketRef> tickets_;  // reference number -> ticket
    system::ConfigurationHold systemValues_;  // the system is asked once per dialog
};

// Resolves a ticket reference number stored in any live session; nullptr when unknown.
TicketRef ticketForReference(std::int32_t reference);

// The session data item operation the panels use.
OSStatus PMSessionGetDataFromSession(const PrintSession& session, const std::string& key, std::optional<Value>& out);

}  // namespace ard::print
