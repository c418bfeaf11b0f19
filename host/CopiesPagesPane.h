// The "Copies & Pages" pane of the print dialog.
#pragma once
#include <memory>
#include <optional>

#include "host/DocumentPreview.h"
#include "host/PageList.h"
#include "host/StandardPane.h"

namespace ard::host {

class CopiesPagesPane final : public StandardPane {
public:
    CopiesPagesPane();
    std::string title() const override;
    void build(ui::Control& pane) override;
    void read(print::PrintSession& session) override;
    void write(print::PrintSession& session) override;
    bool check(std::string& problem, ui::Control*& field) override;
    bool checksControls() const override { return true; }
    void summary(std::vector<SummaryLine>& lines) const override;
    ui::Control* firstControl() const override;

    // The document the job prints, for its page count and preview (CopiesPagesPreview.cpp);
    // before build. Without one the pane shows no preview.
    void showDocument(const std::string& path, const PrinterDescription& printer);
    // The document's page count; 0 without a document or when it cannot be read.
    int documentPages() const;
    // The pages the job prints, in order (the page list and odd or even pages applied).
    std::vector<int> chosenPages() const;

private:
    ui::Control* control(std::int32_t id) const;
    // The chosen pages: empty for all; nullopt when the list does not parse.
    std::optional<std::vector<PageSpan>> pageList() const;

    ui::Control* pane_ = nullptr;
    ui::Control* copies_ = nullptr;
    ui::Control* arrows_ = nullptr;
    ui::Control* collate_ = nullptr;
    ui::Control* reverse_ = nullptr;
    ui::Control* group_ = nullptr;
    ui::Control* list_ = nullptr;
    ui::Control* pageSet_ = nullptr;
    ui::Control* orientation_ = nullptr;

    // The preview: the document's text, the current page, its label and arrows, the strip.
    void buildPreview(ui::Control& pane);
    void updatePreview();
    // The sheet of the chosen paper, turned for a landscape orientation.
    SheetSize sheet() const;
    // text with every page number past the document's last page made the last page;
    // nullopt when none is.
    std::optional<std::string> withinDocument(const std::string& text) const;
    const DocumentPreview* document() const;
    mutable std::unique_ptr<DocumentPreview> document_;
    std::string documentPath_, documentName_;
    const PrinterDescription* printer_ = nullptr;
    print::PrintSession* session_ = nullptr;
    int current_ = 0;  // index into chosenPages() of the page shown large
    ui::Control* documentText_ = nullptr;
    ui::Control* pageView_ = nullptr;
    ui::Control* pageLabel_ = nullptr;
    ui::Control* strip_ = nullptr;
    ui::Control* previous_ = nullptr;
    ui::Control* next_ = nullptr;
};

}  // namespace ard::host
