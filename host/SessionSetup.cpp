/*
 * Fills a print session with what describes the chosen printer and the job. makeSession only
 * allocates and leaves the filling to resetSession, so a new session and one started over for
 * another printer are set up by the same steps.
 */
#include "host/SessionSetup.h"

namespace ard::host {

std::unique_ptr<print::PrintSession> makeSession(const PrinterDescription& printer, const std::string& printerName,
                                                 Orientation orientation, print::TicketRef printSettings) {
    auto session = std::make_unique<print::PrintSession>();
    resetSession(*session, printer, printerName, orientation, std::move(printSettings));
    return session;
}

void resetSession(print::PrintSession& session, const PrinterDescription& printer, const std::string& printerName,
                  Orientation orientation, print::TicketRef printSettings) {
    print::PrintSession* s = &session;
    s->setCurrentPrinter({printerName, printer.ppdPath, printer.makeAndModel});

    auto info = print::Ticket::create();
    print::PMTicketSetCFString(*info, kHostClient, print::kMakeAndModelName, printer.makeAndModel);
    s->setTicket(print::kPrinterInfoTicket, info);

    auto pageFormat = print::Ticket::create();
    auto paper = print::Ticket::create();
    // The paper rectangle sits one level down, in the paper-info ticket inside the page format,
    // while the orientation is an item of the page format itself.
    paper->setRect(kHostClient, print::kUnadjustedPaperRect, printer.paperRect);
    pageFormat->setSubTicket(print::kPaperInfoTicket, paper);
    print::PMTicketSetSInt32(*pageFormat, kHostClient, print::kPageOrientation, static_cast<std::int32_t>(orientation));
    s->setTicket(print::kPageFormatTicket, pageFormat);

    s->setTicket(print::kPrintSettingsTicket, printSettings ? printSettings : print::Ticket::create());
}

std::string queueNameForPpd(const std::string& ppdPath) {
    // Without a '/' find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    std::string name = ppdPath.substr(ppdPath.find_last_of('/') + 1);
    // Only the last extension goes, and a leading dot does not count as one: "/p/Laser 4.2.ppd"
    // becomes "Laser_4_2" and ".ppd" becomes "_ppd".
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) c = '_';
    return name.empty() ? "printer" : name;
}

}  // namespace ard::host
