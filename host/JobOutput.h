// Handing a job on once the dialog closed with Print: the print-settings ticket as a
// file, the equivalent lp command line, or a job submitted to CUPS with the PPD choices,
// copies and page ranges as job options.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/print/Ticket.h"

namespace ard::host {

// The job options the tickets stand for, in a stable order: "copies", "page-ranges",
// "collate", "outputorder", "page-set" and "orientation-requested" (from pageFormat, when
// given) where the tickets set them, then every PPD choice sorted by keyword.
std::vector<std::pair<std::string, std::string>> jobOptions(const print::Ticket& settings,
                                                            const print::Ticket* pageFormat = nullptr);

// "lp -d QUEUE [-t TITLE] [-n N] [-P RANGE] -o KEY=CHOICE ... -o ATTRIBUTE=VALUE ...
// [DOCUMENT]", each word quoted for a POSIX shell where it needs quoting. A secret value
// (the job's passcode) is shown as "…", and maskedSecret, when given, tells whether one was.
// pageFormat, when given, adds the orientation.
std::string lpCommandLine(const std::string& queue, const print::Ticket& settings, const std::string& document,
                          bool* maskedSecret = nullptr, const print::Ticket* pageFormat = nullptr);

// Quotes word for a POSIX shell when it holds anything but safe characters.
std::string shellQuote(const std::string& word);

// Submits document to queue on the CUPS server with the job options and the job
// attributes of host/JobAttributes.h; the job ID, or 0 with a message.
int submitJob(const std::string& queue, const print::Ticket& settings, const std::string& document, std::string& error,
              const print::Ticket* pageFormat = nullptr);

}  // namespace ard::host
