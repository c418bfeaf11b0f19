#include "host/PrinterChooser.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>

#include "host/HostText.h"
#include "host/SessionSetup.h"
#include "platform/core/CDeleter.h"

namespace ard::host {

namespace {

struct Collected {
    std::vector<Destination> list;
};

std::string optionOf(const cups_dest_t* dest, const char* name) {
    const char* v = cupsGetOption(name, dest->num_options, dest->options);
    return v ? v : "";
}

// cupsEnumDests calls this once per destination it finds (and again when one goes away).
int collect(void* user, unsigned flags, cups_dest_t* dest) {
    auto& found = static_cast<Collected*>(user)->list;
    const std::string queue = dest->name ? dest->name : "", instance = dest->instance ? dest->instance : "";
    std::erase_if(found, [&](const Destination& d) { return d.queue == queue && d.instance == instance; });
    if (!(flags & CUPS_DEST_FLAGS_REMOVED) && !queue.empty()) {
        Destination d;
        d.queue = queue;
        d.instance = instance;
        d.description = optionOf(dest, "printer-info");
        d.location = optionOf(dest, "printer-location");
        d.makeAndModel = optionOf(dest, "printer-make-and-model");
        d.isDefault = dest->is_default != 0;
        found.push_back(std::move(d));
    }
    return 1;
}

}  // namespace

std::string Destination::title() const {
    std::string t = description.empty() ? queue : description;
    if (!instance.empty()) t += " (" + instance + ")";
    if (!location.empty()) t += ", " + location;
    return t;
}

DestinationList enumerateCupsDestinations(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    DestinationList out;
    // A server that does not answer would hold the enumeration for as long as the
    // system's connection timeout: it gets the timeout to accept a connection first.
    const std::string server = cupsServer();
    CHandle<http_t, httpClose> probe(httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                                  int(timeout.count()), nullptr));
    if (!probe) {
        out.problem = hostFormat("The CUPS server at %@ is unreachable.", server);
        return out;
    }
    probe.reset();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(timeout - (Clock::now() - start));
    Collected found;
    int cancel = 0;
    if (!cupsEnumDests(CUPS_DEST_FLAGS_NONE, int(std::max<std::int64_t>(left.count(), 1)), &cancel, 0, 0, collect,
                       &found) &&
        found.list.empty() && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        out.problem = hostFormat("The CUPS server at %@ is unreachable.", server);
    // The enumeration does not say which destination is the default: the person's
    // (lpoptions) or the server's.
    if (cups_dest_t* def = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)) {
        for (auto& d : found.list)
            d.isDefault = d.queue == (def->name ? def->name : "") && d.instance == (def->instance ? def->instance : "");
        cupsFreeDests(1, def);
    }
    std::stable_sort(found.list.begin(), found.list.end(), [](const Destination& a, const Destination& b) {
        if (a.isDefault != b.isDefault) return a.isDefault;
        return a.name() < b.name();
    });
    out.destinations = std::move(found.list);
    return out;
}

Destination ppdFileDestination(const std::string& ppdPath, const std::string& queue, const std::string& makeAndModel) {
    Destination d;
    d.queue = queue;
    d.description = makeAndModel.empty() ? queue : queue + " (" + makeAndModel + ")";
    d.ppdPath = ppdPath;
    d.isDefault = true;
    return d;
}

print::TicketRef carriedSettings(const print::Ticket& from) {
    auto to = print::Ticket::create();
    for (const char* key :
         {kCopiesKey, kCollateKey, kReverseOrderKey, kPageRangesKey, kFirstPageKey, kLastPageKey, kPageSetKey})
        if (const auto* record = from.itemRecord(key)) to->setItem(record->client, key, record->value, record->locked);
    return to;
}

PrinterDescription driverlessPrinter(const std::string& makeAndModel) {
    PrinterDescription d;
    d.makeAndModel = makeAndModel;
    d.defaultPageSize = "Letter";
    d.paperRect = print::PMRect{0, 0, 792, 612};
    return d;
}

std::string queueMakeAndModel(const std::string& queue) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (!dest) return {};
    std::string m = optionOf(dest, "printer-make-and-model");
    cupsFreeDests(1, dest);
    return m;
}

bool HostPrinterSwitcher::prepare(const Destination& destination, std::string& error) {
    FetchedPpd fetched;
    std::optional<PrinterDescription> printer;
    std::vector<PpdChoice> defaults;
    if (!destination.ppdPath.empty()) {
        printer = readPrinterDescription(destination.ppdPath, error);
    } else {
        bool noPpd = false;
        if (fetched.fetch(destination.queue, error, &noPpd)) printer = readPrinterDescription(fetched.path(), error);
        else if (noPpd) printer = driverlessPrinter(destination.makeAndModel);
        if (printer && !printer->ppdPath.empty() &&
            !queueDefaultChoices(destination.queue, printer->ppdPath, defaults, error, destination.instance))
            return false;
    }
    if (!printer) return false;
    destination_ = destination;
    fetched_ = std::move(fetched);
    printer_ = std::move(printer);
    defaults_ = std::move(defaults);
    return true;
}

void HostPrinterSwitcher::install(print::TicketRef settings, std::int32_t orientation) {
    // The old extensions go before the description and the PPD they read.
    current_.extensions.clear();
    current_.printer = std::move(*printer_);
    printer_.reset();
    current_.fetched = std::move(fetched_);
    current_.queue = destination_.queue;
    resetSession(current_.session, *current_.printer, destination_.name(), Orientation(orientation), settings);
    applyQueueDefaults(*settings, defaults_);
    current_.extensions = load_(*current_.printer);
}

}  // namespace ard::host
