// The starting point of a job's PPD choices: for a CUPS queue, the queue's own defaults
// (which the scheduler keeps in the queue's PPD) and the person's lpoptions defaults for
// it (cupsGetNamedDest), marked on the PPD with cupsMarkOptions; for a PPD file alone,
// the PPD's defaults.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/print/Ticket.h"

namespace ard::host {

using PpdChoice = std::pair<std::string, std::string>;  // option keyword, choice keyword

// The choices that the queue's destination options mark on the PPD at ppdPath where they
// differ from the PPD's defaults, in the PPD's option order. Empty when the queue has no
// options that name PPD choices; false with a message when the queue is unknown or the
// PPD cannot be read. With instance, the options of that instance of the queue.
bool queueDefaultChoices(const std::string& queue, const std::string& ppdPath, std::vector<PpdChoice>& choices,
                         std::string& error, const std::string& instance = {});

// Puts choices into the ticket's PPD choices wherever the ticket has none yet (a ticket
// loaded with --ticket-in keeps its own).
void applyQueueDefaults(print::Ticket& settings, const std::vector<PpdChoice>& choices);

}  // namespace ard::host
