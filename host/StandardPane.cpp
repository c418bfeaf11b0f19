/*
 * Builds the list of the dialog's own panes for one printer.
 */
#include "host/StandardPane.h"

#include "host/CopiesPagesPane.h"
#include "host/PpdOptionsPanes.h"

namespace ard::host {

std::vector<std::unique_ptr<StandardPane>> makeStandardPanes(const PrinterDescription& printer) {
    std::vector<std::unique_ptr<StandardPane>> panes;
    panes.push_back(std::make_unique<CopiesPagesPane>());
    // The pane itself works out from the PPD whether it has options to show, so it is made first
    // and dropped when empty.
    if (auto paper = std::make_unique<PaperPane>(printer); !paper->empty()) panes.push_back(std::move(paper));
    if (auto options = std::make_unique<PrinterOptionsPane>(printer); !options->empty()) panes.push_back(std::move(options));
    return panes;
}

}  // namespace ard::host
