// The skeleton of a built-in panel of the shell. A panel names its context (a record that
// derives from PanelContext) and writes only what is its own: how it copies between its
// record and the ticket (SyncTicket) and how it builds its controls (OpenPane), plus
// Initialize when it needs more than the default. BuiltInPanel supplies the rest the same
// way for every panel: Prologue, Initialize, Sync, GetSummaryText, Open, Close, Terminate,
// the operations table and the interface getter. Any of them the panel declares itself is
// the one the table takes (the table names Panel::X, so the panel's own hides the
// skeleton's).
//
//   struct _FooContext : shell::PanelContext {         // created zeroed by Prologue
//       std::int32_t staple = 0;                         // a "TRStaple" ticket value
//       ui::Control* staplePopup = nullptr;
//       ui::EventHandlerRef hitHandler;                  // removed when Terminate deletes it
//   };
//   struct FooPanel : shell::BuiltInPanel<FooPanel, _FooContext> {
//       static constexpr FourCC kCreator{"TPDE"};
//       static constexpr const char* kTitleKey = "Foo";          // key of the localised title
//       static constexpr const char* kInterfaceFile = "FooPanel"; // where OpenPane's window is
//       static constexpr const char* kWindowName = "Foo";
//       static constexpr shell::PPDPopupRow<_FooContext> kRows[] = {
//           {"TRStaple", &_FooContext::staple, &_FooContext::staplePopup}};
//       // reinitialize: ticket into record and controls; else record into ticket.
//       static OSStatus SyncTicket(_FooContext& ctx, const print::TicketRef& ticket, bool reinitialize);
//       // First Open, with bundle, pane and the interface file's window present: move the
//       // controls into ctx.parentView, install handlers, show the record.
//       static OSStatus OpenPane(_FooContext& ctx, const shell::PanelWindow& window);
//   };
//   ARD_EXPORT OSStatus GetFooPanelInterface(PDEInterface** object) { return FooPanel::GetInterface(object); }
//
// Pop-ups backed by PPD keywords are a table of PPDPopupRow read and written by
// ReadPPDRows / WritePPDRows, filled and shown by FillPPDRows / ShowPPDRows, and clicked
// through TakePPDRowHit (see advanced/AdvancedPanel.cpp).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "common/entry/PluginEntry.h"
#include "common/ppd/PPDAccess.h"
#include "platform/print/PPDFile.h"
#include "common/ppd/PPDMenus.h"
#include "common/ticket/PPDKeywordMap.h"
#include "common/ticket/SettingMaps.h"
#include "platform/core/Bundle.h"
#include "platform/core/FourCC.h"
#include "platform/core/Status.h"
#include "platform/plugin/Boundary.h"
#include "platform/plugin/PDEInterface.h"
#include "platform/print/Ticket.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfaceFile.h"

namespace ard::ui {
class Control;
class Window;
}  // namespace ard::ui

namespace ard::shell {

// Finds the main bundle and the localised title of titleKey (kept by the caller's
// context), and hands out context, title, the built-in panel kind and creator.
void BuiltInPanelPrologue(std::shared_ptr<Bundle>& bundle, std::string& title, const char* titleKey,
                          FourCC creator, PDEContext self, PDEContext* context, uint32_t* outCreator,
                          const char** outKind, const char** outTitle);

// The session's print-settings ticket: 0 and the ticket, the fetch status, or -30879
// without session or ticket.
OSStatus GetPrintSettingsTicket(PMPrintSession session, print::TicketRef& ticket);

// A window of an interface file of the bundle, disposed when this goes away.
class PanelWindow {
public:
    PanelWindow(const Bundle* bundle, const char* file, const char* window);
    ~PanelWindow();
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    ui::Window* window() const { return window_; }
    explicit operator bool() const { return window_ != nullptr; }
    // Whether the interface file was found and read (the window may still be missing).
    bool fileLoaded() const { return file_ != nullptr; }
    // The control ('TPDE', number) of the window, or nullptr.
    ui::Control* control(std::int32_t number) const;

private:
    ui::InterfaceFileRef file_;
    ui::Window* window_ = nullptr;
};

// Panes are built when they are first shown, not at Open: a dialog shows one panel, and
// building the others (interface file, string lookups, pictures, PPD menus) is most of
// what Open would cost. BuildWhenFirstShown keeps build for pane; the shell calls
// PaneWillShow when it is about to show a pane, before that panel reads the ticket, which
// runs the kept build once. A panel whose context goes away first calls ForgetPaneBuild.
// BuiltInPanel::Open does all of this for the panels written on it; a panel with its own
// Open that builds a window can do the same, as long as its Sync and handlers accept
// controls that do not exist yet.
void BuildWhenFirstShown(ui::Control* pane, std::function<void()> build);
void PaneWillShow(ui::Control* pane);
void ForgetPaneBuild(ui::Control* pane);

// What every built-in panel's context holds. Prologue creates the context zeroed (fields
// with initialisers take those) and Terminate deletes it, so a field that must let go of
// something (an event handler, a store) does so in its destructor.
struct PanelContext {
    bool opened = false;                // set by the first Open
    std::shared_ptr<Bundle> bundle;     // the main bundle, or empty when it was not found
    std::string title;                  // the localised title handed out by Prologue
    ui::Control* parentView = nullptr;  // the pane of Initialize; the panel's controls go in it
    ppd_file_t* ppd = nullptr;          // the current PPD at Initialize, or null
};

template <class Panel, class Context>
struct BuiltInPanel {
    static Context* context(PDEContext c) { return static_cast<Context*>(c); }

    // A new zeroed context; the out-values as BuiltInPanelPrologue gives them.
    static OSStatus Prologue(PDEContext* context, uint32_t* creator, const char** kind, const char** title,
                             uint32_t*, uint32_t*) {
        auto* ctx = new (std::nothrow) Context{};
        if (!ctx) return kPMInvalidPDEContext;
        BuiltInPanelPrologue(ctx->bundle, ctx->title, Panel::kTitleKey, Panel::kCreator, ctx, context, creator,
                             kind, title);
        return noErr;
    }

    // Keeps the pane and the current PPD, then reads the ticket (Sync with reinitialize).
    static OSStatus Initialize(PDEContext c, uint32_t*, PDEHostRef, PDEControlRef parentView,
                               PMPrintSession session) {
        Context* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        ctx->parentView = plugin::fromC(parentView);
        ctx->ppd = PPDGetCurrent();
        return Panel::Sync(c, session, 1);
    }

    // The session's print-settings ticket handed to Panel::SyncTicket; -30879 without
    // context, session or ticket, or the ticket's fetch status.
    static OSStatus Sync(PDEContext c, PMPrintSession session, uint8_t reinitialize) {
        Context* ctx = context(c);
        if (!ctx) return kPMInvalidTicket;
        print::TicketRef ticket;
        if (OSStatus st = GetPrintSettingsTicket(session, ticket); st != noErr) return st;
        return Panel::SyncTicket(*ctx, ticket, reinitialize != 0);
    }

    // No summary lines.
    static OSStatus GetSummaryText(PDEContext c, PDEStringArrayRef, PDEStringArrayRef) {
        return context(c) ? noErr : kPMInvalidPDEContext;
    }

    // The first Open builds the panel's controls (Panel::OpenPane) from the window
    // Panel::kWindowName of Panel::kInterfaceFile when the bundle, the pane and the window
    // are there: at once when the pane is shown, else when the shell first shows it (see
    // BuildWhenFirstShown); OpenPane shows the record as it is then. A second Open is
    // refused.
    static OSStatus Open(PDEContext c) {
        Context* ctx = context(c);
        if (!ctx || ctx->opened) return kPMInvalidPDEContext;
        ctx->opened = true;
        if (!ctx->bundle || !ctx->parentView) return noErr;
        if (!ctx->parentView->visible()) {
            BuildWhenFirstShown(ctx->parentView, [ctx] { BuildPane(*ctx); });
            return noErr;
        }
        return BuildPane(*ctx);
    }
    static OSStatus BuildPane(Context& ctx) {
        PanelWindow window(ctx.bundle.get(), Panel::kInterfaceFile, Panel::kWindowName);
        if (!window) return noErr;
        return Panel::OpenPane(ctx, window);
    }

    static OSStatus Close(PDEContext c) { return context(c) ? noErr : kPMInvalidPDEContext; }

    // Deletes the context; its handlers go with their refs, the controls belong to the pane.
    static OSStatus Terminate(PDEContext c, OSStatus) {
        Context* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        ForgetPaneBuild(ctx->parentView);
        delete ctx;
        return noErr;
    }

    // The seven operations in slots 3 to 9, the panel's own where it has them.
    static const entry::DialogOperations& operations() {
        static constexpr entry::DialogOperations kOperations{Panel::Prologue, Panel::Initialize,
                                                             Panel::Sync,     Panel::GetSummaryText,
                                                             Panel::Open,     Panel::Close,
                                                             Panel::Terminate};
        return kOperations;
    }

    // The body of the panel's exported getter.
    static OSStatus GetInterface(PDEInterface** object) { return entry::MakePanelInterface(object, operations()); }
};

// One PPD-backed pop-up of a panel: the PPD keyword, the context field holding its ticket
// value and the context field holding its pop-up. A table of rows drives Sync, the filling
// of the pop-ups and their clicks.
template <class Context>
struct PPDPopupRow {
    const char* keyword;
    std::int32_t Context::*value;
    ui::Control* Context::*popup;
};

// Reads each row's value from the ticket's choice, or the PPD's default (Sync, reinitialize).
template <class Context, class Rows>
void ReadPPDRows(Context& ctx, const print::TicketRef& ticket, const Rows& rows) {
    for (const auto& r : rows) PPDGetTicketValueForChoiceOrDefault(ctx.ppd, ticket, r.keyword, ctx.*r.value);
}

// Writes each row's value to the ticket as its PPD choice; a value without a choice
// writes nothing (Sync, write).
template <class Context, class Rows>
void WritePPDRows(const Context& ctx, const print::TicketRef& ticket, const Rows& rows) {
    for (const auto& r : rows)
        if (const char* choice = PPDChoiceForTicketValue(r.keyword, ctx.*r.value))
            PPDSetCurrentChoice(ticket, r.keyword, choice);
}

// Fills each row's pop-up with its keyword's PPD choices.
template <class Context, class Rows>
void FillPPDRows(Context& ctx, const Rows& rows) {
    for (const auto& r : rows) PPDPopulatePopupWithChoices(ctx.*r.popup, ctx.ppd, r.keyword, false);
}

// Sets each row's pop-up to the item of its value.
template <class Context, class Rows>
void ShowPPDRows(const Context& ctx, const Rows& rows) {
    for (const auto& r : rows) SetPopupButtonToTicketValue(ctx.*r.popup, ctx.*r.value);
}

// A click on a row's pop-up takes its item's value into the row's field; false when
// control is no row's pop-up.
template <class Context, class Rows>
bool TakePPDRowHit(Context& ctx, const Rows& rows, const ui::Control* control) {
    for (const auto& r : rows)
        if (control && control == ctx.*r.popup) {
            ctx.*r.value = GetPopupButtonTicketValue(control);
            return true;
        }
    return false;
}

}  // namespace ard::shell
