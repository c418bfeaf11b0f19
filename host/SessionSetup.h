// The print session the host hands to the extensions: the current printer, the
// printer-info ticket (make and model), the page-format ticket (default paper and the
// orientation) and the print-settings ticket (empty or loaded from a file).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/CommandLine.h"
#include "host/PrinterDescription.h"
#include "platform/print/PrintSession.h"

namespace ard::host {

// The client identifier of the items the host itself writes.
inline constexpr const char* kHostClient = "org.ardenta.printdialog";

// Ticket items of the Copies & Pages pane.
inline constexpr const char* kCopiesKey = "com.apple.print.PrintSettings.PMCopies";
// Copies a job may have: 1 to this, typed or handed in with a ticket.
inline constexpr std::int32_t kMaxCopies = 9999;
inline constexpr const char* kFirstPageKey = "com.apple.print.PrintSettings.PMFirstPage";
inline constexpr const char* kLastPageKey = "com.apple.print.PrintSettings.PMLastPage";
inline constexpr const char* kCollateKey = "com.apple.print.PrintSettings.PMCollate";
// The host's own: pages in reverse order (boolean), "odd" or "even" pages only, and the
// page list in CUPS's syntax ("1-3,7,10-").
inline constexpr const char* kReverseOrderKey = "org.ardenta.printdialog.ReverseOrder";
inline constexpr const char* kPageSetKey = "org.ardenta.printdialog.PageSet";
inline constexpr const char* kPageRangesKey = "org.ardenta.printdialog.PageRanges";

// printerName: the CUPS queue, or the name the host gives a printer known only by its PPD.
std::unique_ptr<print::PrintSession> makeSession(const PrinterDescription& printer, const std::string& printerName,
                                                 Orientation orientation, print::TicketRef printSettings);

// Starts session over for printer: its current printer and its three tickets, with
// printSettings (or an empty ticket) as the print settings.
void resetSession(print::PrintSession& session, const PrinterDescription& printer, const std::string& printerName,
                  Orientation orientation, print::TicketRef printSettings);

// The queue name for a printer known only by its PPD file: the file name without its
// extension, with every character other than letters, digits, '-' and '_' made '_'.
std::string queueNameForPpd(const std::string& ppdPath);

}  // namespace ard::host
