// The preview of the "Copies & Pages" pane: the document's page count, the chosen pages
// as a strip of thumbnails and the current one large, each on a sheet of the chosen
// paper in the chosen orientation, redrawn as the page list, odd or even pages, the
// orientation or the paper change. Each drawing records the pages it drew as images
// named "page N", which scripts check.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "host/CopiesPagesPane.h"
#include "host/HostText.h"
#include "host/PrintDialog.h"
#include "host/PpdOptionControl.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

namespace ard::host {

using ui::Control;
using ui::ControlKind;
using ui::Rect;

namespace {

// These sizes and offsets are in the pane's own units; buildPreview measures the arrows, label and
// strip from them.
constexpr int kPreviewWidth = 190;  // the current page, at the pane's right
constexpr int kPreviewTop = 36;
constexpr int kStripTop = 224;      // the thumbnails, under the pane's fields
constexpr int kStripHeight = 100;
constexpr int kThumbWidth = 56;
// Thumbnails repeat every kThumbWidth + kGap = 64 units, with no gap needed after the last one.
constexpr int kGap = 8;

// Both draw handlers name their images here from the document's page number, not from its position
// among the chosen pages.
std::string pageImage(int page) { return "page " + std::to_string(page); }

}  // namespace

// Only notes what to show and opens nothing. The printer is kept by address, so it must outlive
// the pane's use of it.
void CopiesPagesPane::showDocument(const std::string& path, const PrinterDescription& printer) {
    printer_ = &printer;
    documentPath_ = path;
    const std::size_t slash = path.rfind('/');
    // "/tmp/report.pdf" gives "report.pdf"; a path without a slash is its own name.
    documentName_ = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns null only when no path was given. A document that cannot be read still yields an object,
// so it is tried once and its problem stays available to the pane.
const DocumentPreview* CopiesPagesPane::document() const {
    // Read when first needed, so that opening the dialog loads no PDF reader.
    if (!document_ && !documentPath_.empty()) document_ = std::make_unique<DocumentPreview>(documentPath_);
    return document_.get();
}

int CopiesPagesPane::documentPages() const { return document() ? document()->pageCount() : 0; }

// Expands the spans in list order, cutting each at the document's last page; nothing here removes
// a page that two spans share. The result is empty without a readable document, when the list does
// not parse, or when no page matches the odd or even choice.
std::vector<int> CopiesPagesPane::chosenPages() const {
    std::vector<int> pages;
    const int count = documentPages();
    auto spans = pageList();
    if (!count || !spans) return pages;
    // An empty list means all pages, written as a span from 1 whose last page 0 stands for the end
    // of the document.
    if (spans->empty()) spans->push_back({1, 0});
    const int set = pageSet_ ? pageSet_->value() : 1;  // 2 odd, 3 even
    for (const auto& s : *spans) {
        const int last = s.last == 0 ? count : std::min(s.last, count);
        // With set 2 an odd p passes, and with set 3 an even one does, since both sides of the
        // comparison are then false. In a document of 10 pages, the span {3, 0} with odd pages
        // gives 3, 5, 7, 9.
        for (int p = s.first; p <= last; ++p)
            if (set == 1 || (set == 2) == (p % 2 == 1)) pages.push_back(p);
    }
    return pages;
}

// Starts from the printer's paper rectangle, or 612 x 792 without a printer, and lets the job's
// PageSize replace it when the PPD knows that size with a positive width. Both draw handlers ask
// again at each drawing, so a redraw is enough to show a new paper or orientation.
SheetSize CopiesPagesPane::sheet() const {
    SheetSize s{printer_ ? printer_->paperRect.right : 612, printer_ ? printer_->paperRect.bottom : 792};
    const Value* chosen = session_ ? session_->printSettings()->ppdDict()->get("PageSize") : nullptr;
    if (chosen && chosen->string() && printer_ && printer_->ppd)
        if (ppd_size_t* size = ppdPageSize(printer_->ppd->file(), chosen->string()->c_str()); size && size->width > 0)
            s = {size->width, size->length};
    // Landscape and reverse landscape turn the sheet.
    if (orientation_ && orientation_->value() % 2 == 0) std::swap(s.width, s.height);
    return s;
}

// Copies everything but digits unchanged and judges each run of digits by itself. With 20 pages,
// "5-99" becomes "5-20", while "5-12" gives nullopt, which tells the caller to leave the text
// alone.
std::optional<std::string> CopiesPagesPane::withinDocument(const std::string& text) const {
    const int count = documentPages();
    if (!count) return std::nullopt;
    std::string out;
    bool changed = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        const std::string digits = text.substr(i, end - i);
        // Longer than the count's digits, or larger: past the last page.
        const std::string last = std::to_string(count);
        // Compared as text, so a run of digits too long for an int cannot overflow. Leading zeros
        // go first, because only then does a longer text mean a larger number: with 20 pages,
        // "0025" is judged as "25" and replaced, while "007" is kept as typed. A run of zeros
        // trims to nothing and is kept too.
        const std::string trimmed = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
        if (trimmed.size() > last.size() || (trimmed.size() == last.size() && trimmed > last)) {
            out += last;
            changed = true;
        } else {
            out += digits;
        }
        i = end;
    }
    return changed ? std::optional<std::string>(out) : std::nullopt;
}

// Creates all the preview's controls first and then hides those that have nothing to show. The
// handlers come last, after both early returns, so they may use document_ without testing it. With
// a readable document, list_, group_, pageSet_ and orientation_ must already exist.
void CopiesPagesPane::buildPreview(Control& pane) {
    const int width = pane.frame().width(), height = pane.frame().height();
    // A pane 600 wide puts the preview at 410; one 500 wide keeps 352 for the fields and leaves
    // the preview 148.
    const int left = std::max(width - kPreviewWidth, 352);
    // Room for a portrait sheet up to A4's proportions; the arrows and label just under it.
    const int viewHeight = std::min(height - kPreviewTop - 36, int((width - left) * 1.42));
    // When the pane's height is the limit, the view ends at height - 36 and the arrows start at
    // height - 30, so their 24 units still fit.
    const int arrowsTop = kPreviewTop + viewHeight + 6;
    documentText_ = ui::createControl(pane, ControlKind::StaticText, {kDialogSignature, kDocumentText},
                                      Rect::fromSize(0, 196, left - 16, 36));
    pageView_ = ui::createControl(pane, ControlKind::UserPane, {kDialogSignature, kPreviewPage},
                                  Rect::fromSize(left, kPreviewTop, width - left, viewHeight));
    pageLabel_ = ui::createControl(pane, ControlKind::StaticText, {kDialogSignature, kPreviewPageLabel},
                                   Rect::fromSize(left + 32, arrowsTop + 3, width - left - 64, 18));
    previous_ = ui::createControl(pane, ControlKind::PushButton, {kDialogSignature, kPreviewPrevious},
                                  Rect::fromSize(left, arrowsTop, 28, 24));
    previous_->setTitle("\u2039");
    previous_->setHelpTag(hostText("Previous page"));
    next_ = ui::createControl(pane, ControlKind::PushButton, {kDialogSignature, kPreviewNext},
                              Rect::fromSize(width - 28, arrowsTop, 28, 24));
    next_->setTitle("\u203A");
    next_->setHelpTag(hostText("Next page"));
    strip_ = ui::createControl(pane, ControlKind::UserPane, {kDialogSignature, kPreviewStrip},
                               Rect::fromSize(0, kStripTop, left - 16, std::min(height - kStripTop, kStripHeight)));
    // This first call to document() is also what opens the file.
    if (!document()) {
        for (Control* c : {documentText_, pageView_, pageLabel_, previous_, next_, strip_}) c->setVisible(false);
        return;
    }
    // The text control stays visible to say why there is no preview, with the detailed reason in
    // its help tag.
    if (!document_->readable()) {
        documentText_->setText(
            hostFormat("No preview: %@ is not a PDF document this dialog can read. It prints all the same.", documentName_));
        documentText_->setHelpTag(document_->problem());
        for (Control* c : {pageView_, pageLabel_, previous_, next_, strip_}) c->setVisible(false);
        return;
    }
    const int count = document_->pageCount();
    documentText_->setText(count == 1 ? hostFormat("%@: 1 page", documentName_) : hostFormat("%@: %d pages", documentName_, count));

    // The pages are worked out afresh at each drawing, so current_ may lie past the end of a list
    // that has just become shorter; it is clamped for this drawing without being changed.
    handlers_.push_back(pageView_->installHandler({ui::kEventControlDraw}, [this](ui::Event& e) {
        const auto pages = chosenPages();
        if (pages.empty() || !e.context) return noErr;
        const int page = pages[std::size_t(std::clamp(current_, 0, int(pages.size()) - 1))];
        const int width = pageView_->frame().width(), height = pageView_->frame().height();
        if (!document_->draw(e.context, page, sheet(), width, height)) return noErr;
        pageView_->recordDrawnImage(pageImage(page));
        const PreviewLayout l = document_->layout(page, sheet(), width, height);
        // Records the sheet's rectangle, not the page's, from the same arguments that draw was
        // given, so the two agree.
        pageView_->recordDrawnRect(Rect::fromSize(int(l.sheetX), int(l.sheetY), int(l.sheetWidth), int(l.sheetHeight)));
        return noErr;
    }));
    handlers_.push_back(strip_->installHandler({ui::kEventControlDraw}, [this](ui::Event& e) {
        const auto pages = chosenPages();
        if (pages.empty() || !e.context) return noErr;
        // As many thumbnails as fit, the current page among them.
        const int fits = std::max(1, (strip_->frame().width() + kGap) / (kThumbWidth + kGap));
        // For a strip 394 wide, (394 + 8) / 64 gives 6 thumbnails; the added gap makes up for the
        // one the last thumbnail does not need.
        const int shown = std::min(fits, int(pages.size()));
        const int current = std::clamp(current_, 0, int(pages.size()) - 1);
        // Keeps the current page near the middle and the window inside the list. With 20 pages and
        // 6 shown, index 10 starts at 7, and index 19 starts at 14 instead of 16. Since shown is
        // never more than the page count, the upper bound cannot fall below 0.
        const int first = std::clamp(current - shown / 2, 0, int(pages.size()) - shown);
        const double cellHeight = strip_->frame().height() - 6;
        for (int i = first; i < first + shown; ++i) {
            cairo_save(e.context);
            cairo_translate(e.context, 3 + (i - first) * (kThumbWidth + kGap), 3);
            const int page = pages[std::size_t(i)];
            // Filled before the page is drawn, so the white sheet covers all but a border of 3
            // units. The strip's offset of 3 and the 6 taken from its height leave room for that
            // border.
            if (i == current) {  // the page shown large, framed
                const PreviewLayout l = document_->layout(page, sheet(), kThumbWidth, cellHeight);
                cairo_set_source_rgb(e.context, 0.2, 0.45, 0.85);
                cairo_rectangle(e.context, l.sheetX - 3, l.sheetY - 3, l.sheetWidth + 6, l.sheetHeight + 6);
                cairo_fill(e.context);
            }
            if (document_->draw(e.context, page, sheet(), kThumbWidth, cellHeight))
                strip_->recordDrawnImage(pageImage(page));
            cairo_restore(e.context);
        }
        return noErr;
    }));
    // The inner max keeps the clamp's upper bound at 0 when no page is chosen; a bound of -1 would
    // be below the lower one, which std::clamp does not allow.
    auto step = [this](int by) {
        const int count = int(chosenPages().size());
        current_ = std::clamp(current_ + by, 0, std::max(count - 1, 0));
        updatePreview();
    };
    handlers_.push_back(previous_->installHandler({ui::kEventControlHit}, [step](ui::Event&) {
        step(-1);
        return noErr;
    }));
    handlers_.push_back(next_->installHandler({ui::kEventControlHit}, [step](ui::Event&) {
        step(1);
        return noErr;
    }));
    // A page past the document's last page is refused as it is typed: a beep, and the
    // field shows the last page in its place.
    handlers_.push_back(list_->installHandler({ui::kEventTextInputUnicodeForKeyEvent}, [this](ui::Event& e) {
        // Works out the text as it would be after the key, before the field changes. The selection
        // is first forced into the text's range with end not before start, so that replace cannot
        // be given a bad position.
        std::string after = list_->text();
        const auto sel = e.selection;
        const std::size_t start = std::min<std::size_t>(std::size_t(std::max(sel.start, 0)), after.size());
        const std::size_t end = std::clamp<std::size_t>(std::size_t(std::max(sel.end, 0)), start, after.size());
        // Backspace and delete are left to the field; inserted here as characters they would make
        // a wrong text.
        if (e.text == "\b" || e.text == "\x7f") return eventNotHandledErr;
        after.replace(start, end - start, e.text);
        auto within = withinDocument(after);
        if (!within) return eventNotHandledErr;
        // With 12 pages, typing "5" after "1-1" would make "1-15", so the field gets "1-12".
        // Returning noErr claims the key, so that it is not inserted as well.
        ui::Application::shared().beep();
        list_->setText(*within);
        updatePreview();
        return noErr;
    }));
    for (Control* c : {list_, group_, pageSet_, orientation_})
        handlers_.push_back(c->installHandler({ui::kEventTextDidChange, ui::kEventControlHit}, [this](ui::Event& e) {
            // A hit is passed on first, so that the control has its new value before the preview
            // reads it. The text has already changed by the time of its event, which is left
            // unhandled for others.
            OSStatus st = e.type == ui::kEventControlHit ? e.callNext() : eventNotHandledErr;
            // current_ is a position in the old list of pages and means nothing in the new one, so
            // the preview returns to the first page.
            current_ = 0;
            updatePreview();
            return st;
        }));
}

// Brings current_, the label and the arrows into line with the fields, then asks for both
// drawings. Does nothing before buildPreview or without a readable document.
void CopiesPagesPane::updatePreview() {
    if (!pageView_ || !document() || !document()->readable()) return;
    const auto pages = chosenPages();
    current_ = std::clamp(current_, 0, std::max(int(pages.size()) - 1, 0));
    if (pages.empty()) {
        // "No pages" is for a list that parses but selects nothing, such as page 1 with even
        // pages; a list that does not parse leaves the label blank.
        pageLabel_->setText(pageList() ? hostText("No pages") : "");
    } else {
        // Shows the page's number and then its place in the job: for pages 3, 5, 7 and current_ 1,
        // "Page 5 (2 of 3)".
        pageLabel_->setText(hostFormat("Page %d (%d of %d)", pages[std::size_t(current_)], current_ + 1, int(pages.size())));
    }
    // With no pages both conditions are false, so both arrows are disabled.
    previous_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < int(pages.size()));
    pageView_->redraw();
    strip_->redraw();
}

}  // namespace ard::host
