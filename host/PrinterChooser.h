// The printers the dialog offers in its printer pop-up: the CUPS destinations (the local
// queues, those of the server that CUPS_SERVER or client.conf names, and their instances),
// the default first, or the one PPD file of --ppd. Choosing another printer is done by the
// program, which owns the printer's description and extensions; the dialog asks it
// through PrinterSwitcher.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Extension.h"
#include "host/PrinterDescription.h"
#include "host/QueueDefaults.h"
#include "platform/print/PrintSession.h"
#include "platform/print/Ticket.h"

namespace ard::host {

struct Destination {
    std::string queue, instance;  // the CUPS queue and instance (empty for a PPD file)
    std::string description, location, makeAndModel;
    std::string ppdPath;          // a PPD file given on the command line; empty: the queue's
    bool isDefault = false;

    // "queue" or "queue/instance": the name scripts and the command line use.
    std::string name() const { return instance.empty() ? queue : queue + "/" + instance; }
    // What the pop-up shows: the description (else the name), the instance, the location.
    std::string title() const;
};

struct DestinationList {
    std::vector<Destination> destinations;  // the default first, then by name
    std::string problem;                    // why the list may be short (a server that does not answer)
};

// How long the server gets to answer before the pop-up says it is unreachable.
inline constexpr std::chrono::milliseconds kDestinationTimeout{2000};

// The CUPS destinations (cupsEnumDests). A server that does not answer within timeout
// gives the destinations known without it and a problem naming the server.
DestinationList enumerateCupsDestinations(std::chrono::milliseconds timeout = kDestinationTimeout);

// The only destination of a printer given by its PPD file.
Destination ppdFileDestination(const std::string& ppdPath, const std::string& queue, const std::string& makeAndModel);

// The items a new printer's ticket takes over from the old one: copies, collation, page
// ranges, the page set and reverse order.
print::TicketRef carriedSettings(const print::Ticket& from);

class PrinterSwitcher {
public:
    virtual ~PrinterSwitcher() = default;
    virtual const DestinationList& destinations() const = 0;
    // Fetches and reads the destination's PPD (none for a queue without one); false with
    // a message, and nothing changed, when it cannot.
    virtual bool prepare(const Destination& destination, std::string& error) = 0;
    // Once the dialog has terminated the current printer's extensions: releases them,
    // makes the prepared printer current, loads its extensions and starts the session's
    // tickets over for it, settings' items over where its jobs start.
    virtual void install(print::TicketRef settings, std::int32_t orientation) = 0;
};

// The description of a queue that has no PPD (a driverless printer): no options, no
// extensions, a Letter page.
PrinterDescription driverlessPrinter(const std::string& makeAndModel);
// The make and model CUPS reports for queue, or "".
std::string queueMakeAndModel(const std::string& queue);

// The program's current printer, which the switcher below replaces: references into what
// the program holds for the dialog's life.
struct CurrentPrinter {
    FetchedPpd& fetched;
    std::string& queue;
    std::optional<PrinterDescription>& printer;
    std::vector<std::unique_ptr<Extension>>& extensions;
    print::PrintSession& session;
};

// The extensions a printer's PPD names, loaded (the program reports what it skips).
using ExtensionLoader = std::function<std::vector<std::unique_ptr<Extension>>(const PrinterDescription&)>;
// Puts the settings a destination's jobs start from (its last-used ones) into a new ticket
// that holds the queue's defaults; none: the defaults.
using TicketStart = std::function<void(const Destination&, const PrinterDescription&, print::Ticket&)>;

class HostPrinterSwitcher final : public PrinterSwitcher {
public:
    HostPrinterSwitcher(CurrentPrinter current, DestinationList list, ExtensionLoader load, TicketStart start = {})
        : current_(current), list_(std::move(list)), load_(std::move(load)), start_(std::move(start)) {}
    const DestinationList& destinations() const override { return list_; }
    bool prepare(const Destination& destination, std::string& error) override;
    void install(print::TicketRef settings, std::int32_t orientation) override;

private:
    CurrentPrinter current_;
    DestinationList list_;
    ExtensionLoader load_;
    TicketStart start_;
    // What prepare readied for install.
    Destination destination_;
    FetchedPpd fetched_;
    std::optional<PrinterDescription> printer_;
    std::vector<PpdChoice> defaults_;
};

}  // namespace ard::host
