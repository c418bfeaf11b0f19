/*
 * Opens a PDF through Poppler, places its pages on a sheet and renders them with cairo. The
 * constructor settles whether the document is readable, and from then on the page count does not
 * change. Sizes, layout and drawing fetch pages through Impl, which keeps each page once read.
 * draw takes its positions from layout, so a caller that asks layout with the same arguments
 * learns exactly where the drawing went.
 */
#include "host/DocumentPreview.h"

#include <cairo.h>
#include <poppler.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <vector>

#include "platform/core/CDeleter.h"

namespace ard::host {

using Document = CHandle<PopplerDocument, g_object_unref>;
using Page = CHandle<PopplerPage, g_object_unref>;

struct DocumentPreview::Impl {
    Document document;
    std::vector<Page> pages;  // by page - 1; read on first use
    // Page numbers start at 1 here and at 0 in Poppler. Returns null outside the document, and for
    // every number when the document was not readable, since pages is then empty.
    PopplerPage* page(int number) {
        if (number < 1 || number > int(pages.size())) return nullptr;
        Page& p = pages[std::size_t(number - 1)];
        if (!p) p.reset(poppler_document_get_page(document.get(), number - 1));
        return p.get();
    }
};

DocumentPreview::DocumentPreview(const std::string& path) : impl_(std::make_unique<Impl>()) {
    // Only a regular file is handed to Poppler: opening a FIFO never waits here.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem_ = fd < 0 ? std::strerror(errno) : "not a regular file";
        if (fd >= 0) ::close(fd);
        return;
    }
    GError* error = nullptr;
    impl_->document.reset(poppler_document_new_from_fd(fd, nullptr, &error));  // takes the descriptor
    if (!impl_->document) {
        problem_ = error && error->message ? error->message : "not a PDF document";
        if (error) g_error_free(error);
        return;
    }
    const int count = poppler_document_get_n_pages(impl_->document.get());
    if (count < 1) {
        problem_ = "the document has no pages";
        // Dropped so that a document without pages is in the same state as one that failed to
        // open.
        impl_->document.reset();
        return;
    }
    pageCount_ = count;
    impl_->pages.resize(std::size_t(count));
}

DocumentPreview::~DocumentPreview() = default;

SheetSize DocumentPreview::pageSize(int page) const {
    SheetSize s;
    if (PopplerPage* p = impl_->page(page)) poppler_page_get_size(p, &s.width, &s.height);
    return s;
}

// Fits twice: the sheet into the area, then the page into the sheet. A 400 x 400 sheet in a 200 x
// 100 area becomes 100 x 100 at x 50; a 200 x 400 page on it gets scale 0.25 and starts at x 75.
PreviewLayout DocumentPreview::layout(int page, SheetSize sheet, double width, double height) const {
    PreviewLayout l;
    const SheetSize media = pageSize(page);
    // Written as !(x > 0) so that a NaN is turned away as well as zero and negative sizes, before
    // any division.
    if (!(sheet.width > 0) || !(sheet.height > 0) || !(media.width > 0) || !(media.height > 0) || !(width > 0) ||
        !(height > 0))
        return l;
    const double sheetScale = std::min(width / sheet.width, height / sheet.height);
    l.sheetWidth = std::floor(sheet.width * sheetScale);
    l.sheetHeight = std::floor(sheet.height * sheetScale);
    l.sheetX = std::floor((width - l.sheetWidth) / 2);
    l.sheetY = std::floor((height - l.sheetHeight) / 2);
    l.scale = std::min(l.sheetWidth / media.width, l.sheetHeight / media.height);
    l.pageX = l.sheetX + (l.sheetWidth - media.width * l.scale) / 2;
    l.pageY = l.sheetY + (l.sheetHeight - media.height * l.scale) / 2;
    return l;
}

bool DocumentPreview::draw(cairo_t* cr, int page, SheetSize sheet, double width, double height) const {
    PopplerPage* p = impl_->page(page);
    const PreviewLayout l = layout(page, sheet, width, height);
    if (!cr || !p || !(l.scale > 0)) return false;
    cairo_save(cr);
    cairo_rectangle(cr, l.sheetX, l.sheetY, l.sheetWidth, l.sheetHeight);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The stroke used up the path, so the rectangle is set again, now as a clip that keeps the
    // page's content on the sheet.
    cairo_rectangle(cr, l.sheetX, l.sheetY, l.sheetWidth, l.sheetHeight);
    cairo_clip(cr);
    cairo_translate(cr, l.pageX, l.pageY);
    cairo_scale(cr, l.scale, l.scale);
    poppler_page_render(p, cr);
    cairo_restore(cr);
    return true;
}

}  // namespace ard::host
