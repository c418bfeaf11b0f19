// Layout, help and host helpers of the panels and dialogs.
#pragma once
#include <cstdint>

#include "platform/core/Status.h"
#include "platform/ui/ControlID.h"

namespace ard {
class Bundle;
namespace ui {
class Control;
class Window;
}  // namespace ui

// Flags of SetControlBestRect: which edges stay where they are.
enum : std::uint32_t {
    kBestRectKeepLeft = 1,
    kBestRectKeepRight = 2,
    kBestRectKeepTop = 4,
    kBestRectKeepBottom = 8,
};

// Resizes control to the best size for its content (Control::bestSize).
// Horizontally: keep-left only or keep-right only give the best width from that edge;
// both keep the width, and when the best width is larger the best height grows by
// best height x best width / current width (room for wrapped lines); neither centres the
// best width on the old centre. Vertically the same with keep-top and keep-bottom, except
// that both simply keep the height. With dh the control is first shifted right by *dh and
// *dh then grows by the width change; dv likewise downwards with the height, so that a
// row of controls sharing an accumulator moves by the growth of those before it.
// Returns noErr (also without control).
OSStatus SetControlBestRect(ui::Control* control, std::uint32_t flags, int* dh = nullptr, int* dv = nullptr);

// Moves the view viewID of sourceWindow (a window loaded from an interface file) with
// everything in it into destView, its top y below destView's top and its left edge where
// it was, and adds the view's height to *y. paramErr for a missing argument,
// errUnknownControl when the window has no such view, else the embedding status.
OSStatus AppendViewFromWindowAndUnpack(ui::Control* destView, ui::Window* sourceWindow, ui::ControlID viewID, int* y);

// Moves a view's frame by dx, dy.
void TranslateView(ui::Control* view, int dx, int dy);

// Makes control the read-only scrolling text view of the summaries, with fontSize (0: the
// default size) and empty text. A scrolling text view is set up in place; an empty user
// pane is replaced by a scrolling text view with its ID, frame and states, and control then
// names the new view. paramErr without control or for any other kind.
OSStatus SetupTextViewControl(ui::Control*& control, int fontSize);

// Opens the bundle's help book (Info.plist "CFBundleHelpBookName", a folder of HTML pages
// in the bundle's localised resources) through the driver's help service: at page (the
// start page when page is empty or missing) and anchor, or, with only an anchor, at that
// anchor looked up in the book. The driver gets the book folder's path, or the book's name
// when the bundle has no such folder. paramErr without bundle or when the name is missing
// or not a string; otherwise the driver's status.
OSStatus DisplayHelp(const Bundle* bundle, const char* page, const char* anchor);

// Whether the system is at least 10.4 / 10.5; computed once.
bool RunningOn104OrLater();
bool RunningOn105OrLater();

// The current PPD's custom page size limits in points; 432, 432, 864, 864 when there is
// no PPD or it allows no custom sizes.
void GetMediaLimits(float& minWidth, float& minLength, float& maxWidth, float& maxLength);

}  // namespace ard
