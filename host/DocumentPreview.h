// The document a job prints, read with Poppler for the Copies & Pages pane: its page count
// and its pages drawn onto a sheet of the printer's paper, as the job will lay them out
// (each page fitted into the sheet and centred, the sheet turned for a landscape job).
// A document Poppler cannot read has no pages and says why; it still prints, because
// CUPS converts what it is given.
#pragma once
#include <memory>
#include <string>

typedef struct _cairo cairo_t;

namespace ard::host {

// A sheet or page size in points.
struct SheetSize {
    double width = 0, height = 0;
};

// Where a page lands in a control's area: the sheet's rectangle and the page's inside it,
// in the control's units (y downwards).
struct PreviewLayout {
    double sheetX = 0, sheetY = 0, sheetWidth = 0, sheetHeight = 0;
    double pageX = 0, pageY = 0, scale = 0;  // the page's origin and points-to-pixels scale
};

class DocumentPreview {
public:
    // Opens the document at path; readable() tells whether Poppler could.
    explicit DocumentPreview(const std::string& path);
    ~DocumentPreview();
    DocumentPreview(const DocumentPreview&) = delete;
    DocumentPreview& operator=(const DocumentPreview&) = delete;

    bool readable() const { return pageCount_ > 0; }
    // Why it is not readable, for the pane ("not a PDF document", Poppler's reason).
    const std::string& problem() const { return problem_; }
    int pageCount() const { return pageCount_; }
    // The media size of page (from 1); zero outside the document.
    SheetSize pageSize(int page) const;

    // The sheet fitted into an area of width x height and the page fitted into the sheet.
    // nullopt-like zero scale when either has no size.
    PreviewLayout layout(int page, SheetSize sheet, double width, double height) const;
    // Draws page onto a white sheet with a grey edge at layout(...) in cr. false when the
    // page is outside the document or nothing can be drawn.
    bool draw(cairo_t* cr, int page, SheetSize sheet, double width, double height) const;

private:
    struct Impl;  // the Poppler document and the pages read so far
    std::unique_ptr<Impl> impl_;
    int pageCount_ = 0;
    std::string problem_;
};

}  // namespace ard::host
