// The "Paper" and "Printer Options" panes: the PPD's options as Qt's and GTK's dialogs
// show them. Paper holds page size, paper source, paper type and two-sided printing; the
// Printer Options pane every other option, one group at a time (chosen in its pop-up),
// with the installed options shown but not changeable.
#pragma once
#include <memory>
#include <vector>

#include "host/PpdOptionControl.h"
#include "host/StandardPane.h"

namespace ard::host {

class PpdOptionsPane : public StandardPane {
public:
    void read(print::PrintSession& session) override;
    void write(print::PrintSession& session) override;
    void summary(std::vector<SummaryLine>& lines) const override;
    bool sharesChoices() const override { return true; }
    const std::vector<std::unique_ptr<PpdOptionControl>>& rows() const { return rows_; }

protected:
    // Lays options out in parent from top as rows, in two columns when one does not fit
    // into height; the control IDs count up from firstID in steps of two.
    void layOut(ui::Control& parent, const std::vector<const PpdOptionText*>& options, int top, int height,
                std::int32_t firstID, bool readOnly);
    // Gives the labels (and check boxes) of rows_[from, to) Alt letters of their own, none
    // of those in taken (the dialog's buttons' and the pane's others).
    void pickMnemonics(std::size_t from, std::size_t to, std::string taken);

    std::vector<std::unique_ptr<PpdOptionControl>> rows_;
};

class PaperPane final : public PpdOptionsPane {
public:
    explicit PaperPane(const PrinterDescription& printer);
    std::string title() const override { return kPaperPaneTitle; }
    void build(ui::Control& pane) override;
    void write(print::PrintSession& session) override;
    ui::Control* firstControl() const override;
    bool empty() const { return options_.empty(); }

private:
    std::vector<const PpdOptionText*> options_;
};

// The platform's two-sided item ("PMDuplexing": 1 one-sided, 2 long edge, 3 short edge) set
// to follow the ticket's PPD Duplex choice, as the platform's own dialog keeps them; nothing
// without a choice.
void SyncPlatformDuplex(print::Ticket& settings);

class PrinterOptionsPane final : public PpdOptionsPane {
public:
    explicit PrinterOptionsPane(const PrinterDescription& printer);
    std::string title() const override { return kPrinterOptionsPaneTitle; }
    void build(ui::Control& pane) override;
    ui::Control* firstControl() const override { return selector_; }
    // The options whose choice is not the PPD's default.
    void summary(std::vector<SummaryLine>& lines) const override;
    bool empty() const { return groups_.empty(); }

private:
    struct Group {
        std::string name, text;
        std::vector<const PpdOptionText*> options;
        ui::Control* pane = nullptr;
    };
    void showGroup(int index);

    std::vector<Group> groups_;
    ui::Control* selector_ = nullptr;
};

}  // namespace ard::host
