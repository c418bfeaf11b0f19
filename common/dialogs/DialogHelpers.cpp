/*
 * Fits, moves and swaps dialog controls, opens a help book, and answers questions about the system
 * version and the paper size limits of the current PPD. The layout functions work through in/out
 * offsets: SetControlBestRect shifts a control by the growth so far and adds its own, and
 * AppendViewFromWindowAndUnpack advances a running top. Passing the same variables from call to
 * call therefore stacks controls without overlap, provided the calls follow the layout order.
 */
#include "common/dialogs/DialogHelpers.h"

#include <string>

#include "common/ppd/PPDAccess.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollingTextView.h"
#include "platform/system/SystemVersion.h"
#include "platform/ui/Window.h"

namespace ard {

namespace {

// One axis of SetControlBestRect: the edges lo..hi of the current frame, the best
// length, and which edges stay.
void fitAxis(int& lo, int& hi, int best, bool keepLo, bool keepHi) {
    // With both edges fixed, the best length is ignored on this axis.
    if (keepLo && keepHi) return;
    if (keepLo) {
        hi = lo + best;
    } else if (keepHi) {
        lo = hi - best;
    } else {
        // With neither edge kept, the change is split evenly around the centre: 10..50 with best
        // 20 becomes 20..40.
        lo += (hi - lo - best) / 2;
        hi = lo + best;
    }
}

bool versionAtLeast(int major, int minor) {
    system::SystemVersion v = system::systemVersion();
    // The minor number counts only when the majors are equal, so 11.0 passes a test for 10.5.
    return v.major > major || (v.major == major && v.minor >= minor);
}

}  // namespace

OSStatus SetControlBestRect(ui::Control* control, std::uint32_t flags, int* dh, int* dv) {
    if (!control) return noErr;
    ui::Rect r = control->frame().offset(dh ? *dh : 0, dv ? *dv : 0);
    const int width = r.width(), height = r.height();
    ui::Size best = control->bestSize();
    const bool keepLeft = flags & kBestRectKeepLeft, keepRight = flags & kBestRectKeepRight;
    // A fixed width that is too narrow wraps the text: the best height grows by the lines
    // it needs. A control without width has no lines to wrap into.
    if (keepLeft && keepRight && best.width > width && width > 0)
        best.height += int(std::int64_t(best.height) * best.width / width);
    fitAxis(r.left, r.right, best.width, keepLeft, keepRight);
    fitAxis(r.top, r.bottom, best.height, flags & kBestRectKeepTop, flags & kBestRectKeepBottom);
    control->setFrame(r);
    // Adds the growth to the incoming offset: a *dv of 10 and a height going from 16 to 32 leave
    // 26 for the next control.
    if (dh) *dh += r.width() - width;
    if (dv) *dv += r.height() - height;
    return noErr;
}

OSStatus AppendViewFromWindowAndUnpack(ui::Control* destView, ui::Window* sourceWindow, ui::ControlID viewID, int* y) {
    if (!destView || !sourceWindow || !y) return paramErr;
    ui::Control* view = sourceWindow->findControl(viewID);
    if (!view) return errUnknownControl;
    // A failed embedding returns before *y changes, so no gap is left for the view.
    if (OSStatus st = ui::embedControl(*view, *destView); st != noErr) return st;
    ui::Rect f = view->frame();
    view->setFrame(ui::Rect::fromSize(f.left, *y, f.width(), f.height()));
    *y += f.height();
    return noErr;
}

void TranslateView(ui::Control* view, int dx, int dy) {
    if (view) view->moveBy(dx, dy);
}

// Turns an empty user pane into a scrolling text view, or takes an existing one, and clears its
// text. The pane is destroyed, so callers must drop other pointers to it and use the updated
// control.
OSStatus SetupTextViewControl(ui::Control*& control, int fontSize) {
    if (!control) return paramErr;
    if (control->kind() == ui::ControlKind::UserPane && control->childCount() == 0 && control->parent()) {
        ui::Control* pane = control;
        auto view = ui::makeControl(ui::ControlKind::ScrollingTextView);
        view->setID(pane->id());
        view->setFrame(pane->frame());
        view->setVisible(pane->visible(), false);
        view->setEnabled(pane->enabled());
        view->setActive(pane->active());
        view->setHelpTag(pane->helpTag());
        // The parent and the pane's state have to be read before the disposal below.
        ui::Control* parent = pane->parent();
        ui::disposeControl(pane);
        control = ui::adoptControl(*parent, std::move(view));
        if (!control) return paramErr;
    }
    if (control->kind() != ui::ControlKind::ScrollingTextView) return paramErr;
    control->setFontSize(fontSize);
    control->setText("");
    return noErr;
}

OSStatus DisplayHelp(const Bundle* bundle, const char* page, const char* anchor) {
    if (!bundle) return paramErr;
    const Value* name = bundle->infoValue("CFBundleHelpBookName");
    if (!name || !name->isString()) return paramErr;
    std::string book = bundle->resourcePath(*name->string());
    // A book without a resource path is passed on by its plain name.
    if (book.empty()) book = *name->string();
    // With only an anchor the service looks the anchor up in the book (no page).
    return ui::Application::shared().driver().openHelp(book, page ? page : "", anchor ? anchor : "");
}

bool RunningOn104OrLater() {
    // The version is queried once, on the first call.
    static const bool answer = versionAtLeast(10, 4);
    return answer;
}

bool RunningOn105OrLater() {
    static const bool answer = versionAtLeast(10, 5);
    return answer;
}

void GetMediaLimits(float& minWidth, float& minLength, float& maxWidth, float& maxLength) {
    // These limits stand when the PPD gives none, so all four outputs are set either way.
    minWidth = minLength = 432;
    maxWidth = maxLength = 864;
    if (auto limits = PPDGetCustomSizeLimits(PPDGetCurrent())) {
        minWidth = limits->minWidth;
        minLength = limits->minHeight;
        maxWidth = limits->maxWidth;
        maxLength = limits->maxHeight;
    }
}

}  // namespace ard
