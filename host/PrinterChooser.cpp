/*
 * Lists the CUPS destinations within a time limit and moves an open dialog from one printer to
 * another. The enumeration runs on a detached thread and hands its result back through a
 * mutex-guarded block that both sides own, so a stalled server cannot hold the dialog. A switch
 * takes two steps: prepare gathers the new printer's description and defaults without touching the
 * current one, then install puts them in place. install relies on a prepare that succeeded just
 * before it.
 */
#include "host/PrinterChooser.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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
    // Dropping the old entry first means a repeated report replaces it and a removal report simply
    // leaves it out, so each queue and instance pair appears at most once.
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
    // Nonzero tells libcups to carry on; 0 would end the enumeration at this destination.
    return 1;
}

}  // namespace

// Description "Office", instance "draft" and location "Floor 2" give "Office (draft), Floor 2";
// without a description the queue name leads.
std::string Destination::title() const {
    std::string t = description.empty() ? queue : description;
    if (!instance.empty()) t += " (" + instance + ")";
    if (!location.empty()) t += ", " + location;
    return t;
}

namespace {

// An enumeration on a thread of its own, which the dialog leaves behind when the server
// does not answer in time.
struct Enumeration {
    // Guards the members below, which the worker writes and the waiting caller reads.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false, unreachable = false;
    std::vector<Destination> found;
};

// The thread holds its own copy of the shared_ptr, so e stays valid even after the caller has
// given up and returned.
void enumerate(const std::shared_ptr<Enumeration>& e, const std::string& server, int port,
               std::chrono::milliseconds timeout) {
    // libcups keeps the server per thread.
    cupsSetServer(server.front() == '/' ? server.c_str() : (server + ":" + std::to_string(port)).c_str());
    // Results gather in a local, so the mutex is not held during the slow network calls.
    Collected found;
    bool unreachable = false;
    // A server that refuses or does not accept is known at once.
    CHandle<http_t, httpClose> probe(httpConnect2(server.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                                  int(timeout.count()), nullptr));
    if (!probe) {
        unreachable = true;
    } else {
        probe.reset();
        int cancel = 0;
        // A failed enumeration counts as unreachable only if it found nothing and CUPS reports an
        // error status; a partial list is still offered.
        unreachable = !cupsEnumDests(CUPS_DEST_FLAGS_NONE, int(timeout.count()), &cancel, 0, 0, collect, &found) &&
                      found.list.empty() && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
        // The enumeration does not say which destination is the default: the person's
        // (lpoptions) or the server's.
        if (cups_dest_t* def = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)) {
            // Queue and instance must both match: a default of "office/draft" leaves plain
            // "office" unmarked.
            for (auto& d : found.list)
                d.isDefault = d.queue == (def->name ? def->name : "") && d.instance == (def->instance ? def->instance : "");
            cupsFreeDests(1, def);
        }
        std::stable_sort(found.list.begin(), found.list.end(), [](const Destination& a, const Destination& b) {
            if (a.isDefault != b.isDefault) return a.isDefault;
            return a.name() < b.name();
        });
    }
    // done changes under the mutex the caller waits with, so the wake-up cannot slip between its
    // test and its sleep.
    std::lock_guard lock(e->mutex);
    e->found = std::move(found.list);
    e->unreachable = unreachable;
    e->done = true;
    e->finished.notify_all();
}

}  // namespace

DestinationList enumerateCupsDestinations(std::chrono::milliseconds timeout) {
    const std::string server = cupsServer();
    // A server that accepts connections and never answers holds libcups for as long as
    // its own timeouts: the dialog waits timeout and goes on without it.
    auto e = std::make_shared<Enumeration>();
    std::thread(enumerate, e, server, ippPort(), timeout).detach();
    DestinationList out;
    std::unique_lock lock(e->mutex);
    if (!e->finished.wait_for(lock, timeout, [&] { return e->done; }) || e->unreachable) {
        out.problem = hostFormat("The CUPS server at %@ is unreachable.", server);
        return out;
    }
    out.destinations = std::move(e->found);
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

// Copies only these job settings, each with its client and lock state; a key absent from the
// source stays absent.
print::TicketRef carriedSettings(const print::Ticket& from) {
    auto to = print::Ticket::create();
    for (const char* key :
         {kCopiesKey, kCollateKey, kReverseOrderKey, kPageRangesKey, kFirstPageKey, kLastPageKey, kPageSetKey})
        if (const auto* record = from.itemRecord(key)) to->setItem(record->client, key, record->value, record->locked);
    return to;
}

// ppdPath stays empty, which is what makes callers skip the queue's PPD defaults. The rectangle is
// Letter in points: 11 × 72 = 792 high, 8.5 × 72 = 612 wide.
PrinterDescription driverlessPrinter(const std::string& makeAndModel) {
    PrinterDescription d;
    d.makeAndModel = makeAndModel;
    d.defaultPageSize = "Letter";
    d.paperRect = print::PMRect{0, 0, 792, 612};
    return d;
}

// An unknown queue gives an empty string, not an error.
std::string queueMakeAndModel(const std::string& queue) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (!dest) return {};
    std::string m = optionOf(dest, "printer-make-and-model");
    cupsFreeDests(1, dest);
    return m;
}

// Works in locals and stores them only at the end, so a failure leaves the members as they were.
bool HostPrinterSwitcher::prepare(const Destination& destination, std::string& error) {
    FetchedPpd fetched;
    std::optional<PrinterDescription> printer;
    std::vector<PpdChoice> defaults;
    if (!destination.ppdPath.empty()) {
        printer = readPrinterDescription(destination.ppdPath, error);
    } else {
        // noPpd separates a queue that has no PPD, which gets the driverless description, from a
        // failed fetch, which leaves printer empty and ends in false.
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

// Settings are layered from weakest to strongest: queue defaults, what start_ adds, then the
// settings passed in. With copies of 1, 2 and 3 from these, the job starts at 3.
void HostPrinterSwitcher::install(print::TicketRef settings, std::int32_t orientation) {
    // The old extensions go before the description and the PPD they read.
    current_.extensions.clear();
    current_.printer = std::move(*printer_);
    // A moved-from optional still counts as filled; reset marks the prepared printer as used up.
    printer_.reset();
    current_.fetched = std::move(fetched_);
    current_.queue = destination_.queue;
    auto ticket = print::Ticket::create();
    resetSession(current_.session, *current_.printer, destination_.name(), Orientation(orientation), ticket);
    applyQueueDefaults(*ticket, defaults_);
    if (start_) start_(destination_, *current_.printer, *ticket);
    for (const auto& [key, item] : settings->items()) ticket->setItem(item.client, key, item.value, item.locked);
    // Loading comes last because the loader is given the description in its final place,
    // current_.printer.
    current_.extensions = load_(*current_.printer);
}

}  // namespace ard::host
