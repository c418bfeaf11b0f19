// The print dialog's own panes, "Copies & Pages", "Paper" and "Printer Options", built with
// the toolkit model like every other window and driven through the same protocol as an
// extension: a pane that is shown reads the ticket, a pane that is left writes it. The
// ticket's PPD choices are the one truth they share with the vendor panes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/Extension.h"
#include "host/PrinterDescription.h"
#include "platform/print/PrintSession.h"
#include "platform/ui/EventTarget.h"

namespace ard::ui {
class Control;
}

namespace ard::host {

class StandardPane {
public:
    virtual ~StandardPane() = default;
    virtual std::string title() const = 0;
    // Makes the pane's controls inside pane, whose frame is the dialog's pane area. The
    // dialog calls it once, when the pane is first shown or first needed, then read().
    virtual void build(ui::Control& pane) = 0;
    // Sync: the ticket into the controls (read) or the controls into the ticket (write).
    virtual void read(print::PrintSession& session) = 0;
    virtual void write(print::PrintSession& session) = 0;
    // Before Print: false with what is wrong and the control that holds it.
    virtual bool check(std::string&, ui::Control*&) { return true; }
    // true when check() looks at what the controls hold, so that Print makes them first.
    virtual bool checksControls() const { return false; }
    // "Setting: Value" lines of what the pane shows now, in its own texts.
    virtual void summary(std::vector<SummaryLine>& lines) const = 0;
    // true when other panes may change what the pane shows (the PPD choices), so that it
    // reads the ticket again before it tells the Summary what it holds.
    virtual bool sharesChoices() const { return false; }
    // The control the keyboard goes to when the pane is shown.
    virtual ui::Control* firstControl() const = 0;

protected:
    std::vector<ui::EventHandlerRef> handlers_;
};

// The panes for this printer, in the order the selector lists them: "Copies & Pages",
// "Paper" (when the PPD has any of its options) and "Printer Options" (when the PPD has
// options beyond those).
std::vector<std::unique_ptr<StandardPane>> makeStandardPanes(const PrinterDescription& printer);

// The options the Paper pane shows, in its order; the Printer Options pane shows the rest,
// except PageRegion, which follows PageSize.
inline constexpr const char* kPaperPaneOptions[] = {"PageSize", "InputSlot", "MediaType", "Duplex"};
inline constexpr const char* kPaperPaneTitle = "Paper";
inline constexpr const char* kPrinterOptionsPaneTitle = "Printer Options";

}  // namespace ard::host
