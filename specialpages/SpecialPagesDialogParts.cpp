/*
 * Connects the paper controls of a special pages dialog to two stocks, the page's and the job's.
 * wire fills one record for each and passes it to InitializeStockMenuButton; finalize hands the
 * same two records to FinalizeStockMenuButton. In between, refresh brings the display up to date
 * from the page's stock. Controls are found by signature and number.
 */
#include "specialpages/SpecialPagesDialogParts.h"

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/Localization.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

namespace ard::special {

namespace {
ui::Control* find(ui::Window& w, std::int32_t n) { return w.findControl(ui::ControlID{FourCC("TPDE"), n}); }
}  // namespace

void PaperParts::wire(const Bundle* b, ui::Window& window, DialogMode mode, JobContext c, Stock* stock,
                      Stock* jobStock, PaperIDs ids) {
    bundle = b;
    context = c;
    button = find(window, ids.button);
    SetLocalizedControlTitle(b, "Paper Menu Title", button);
    ui::Control* summary = find(window, ids.summary);
    ui::Control* jobSummary = find(window, ids.jobSummary);
    if (summary) SetupTextViewControl(summary, 9);
    if (jobSummary) SetupTextViewControl(jobSummary, 9);
    page.bundle = b;
    page.stock = stock;
    page.dialogMode = mode;
    page.jobContext = c;
    page.summaryView = summary;
    page.iconControl = find(window, ids.icon);
    InitializeStockMenuButton(button, &page);
    // wire does not set page.menu itself, so it is tested only after the call above; appending now
    // keeps the advanced item last.
    if (page.menu) {
        ui::MenuItem advanced;
        advanced.title = b->localizedString("Advanced Paper Selection Option");
        advanced.command = kStockAdvancedCommand;
        page.menu->append(std::move(advanced));
    }
    job.bundle = b;
    job.stock = jobStock;
    job.jobContext = kJobLevel;
    job.summaryView = jobSummary;
    job.iconControl = find(window, ids.jobIcon);
    InitializeStockMenuButton(nullptr, &job);
    ShowStockSummary(b, jobSummary, jobStock, kJobLevel);
    // Writes the page's summary from the members set above; the job's summary is written just
    // before, as refresh only redraws the job's icon.
    refresh();
}

void PaperParts::refresh() {
    ShowStockSummary(bundle, page.summaryView, page.stock, context);
    if (page.iconControl) page.iconControl->redraw();
    if (job.iconControl) job.iconControl->redraw();
}

void PaperParts::finalize() {
    FinalizeStockMenuButton(button, &page);
    FinalizeStockMenuButton(nullptr, &job);
}

void LocalizeLabels(const Bundle* bundle, ui::Window& window, FourCC sign, std::initializer_list<const char*> keys) {
    std::int32_t n = 1;
    // n goes up even when a control is not found, so the third key belongs to ID 3 regardless.
    for (const char* key : keys) SetLocalizedStaticText(bundle, key, window.findControl(ui::ControlID{sign, n++}));
}

void LocalizeButtons(const Bundle* bundle, ui::Window& window, FourCC sign) {
    std::int32_t n = 10;
    // IDs follow the order of this list, so reordering it would put titles on the wrong buttons.
    for (const char* key : {"OK Command", "Cancel Command", "Defaults"})
        SetLocalizedControlTitle(bundle, key, window.findControl(ui::ControlID{sign, n++}));
}

}  // namespace ard::special
