/*
 * Runs the accounting panel inside the print dialog. Prologue creates a context that the other
 * operations receive back, and Terminate deletes it. Initialize hooks the dialog's OK and reads
 * the ticket, while the view is built at the first Open, so syncing has to work with no controls
 * present. Sync moves data between ticket and context in the direction its flag tells. When the
 * person prints, the OK handler prompts for codes or validates the defaults, and holds the job
 * back when that fails.
 */
#include "accounting/AccountingPanel.h"

#include <algorithm>
#include <cstdlib>

#include <new>

#include "accounting/AccountingContext.h"
#include "accounting/AccountingControls.h"
#include "accounting/AccountingPrompt.h"
#include "accounting/AccountingValidation.h"
#include "bundle/AccountingIdentity.h"
#include "common/dialogs/DialogHelpers.h"
#include "common/entry/PluginEntry.h"
#include "common/ticket/TicketAccess.h"
#include "platform/core/Status.h"
#include "platform/plugin/Boundary.h"
#include "platform/system/SystemConfiguration.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlHelpers.h"
#include "platform/ui/Window.h"

namespace ard::accounting {

namespace {

constexpr const char* kPanelWindow = "Panel";
constexpr std::uint32_t kMaxWidth = 150;
// The widest the panel's column grows in a wider pane.
constexpr int kColumnWidth = 260;
constexpr std::uint32_t kMaxHeight = 360;
constexpr const char* kCodesRequiredHeader = "Accounting Codes Required Header";
constexpr const char* kCodesRequiredMessage = "Accounting Codes Required Message";

AccountingContext* asContext(PDEContext c) { return static_cast<AccountingContext*>(c); }

// The check when the person prints: ask for this job's codes, or check the defaults.
// noErr lets the job go ahead.
OSStatus CheckAccountingCodesForJob(AccountingContext& context) {
    const AccountingSettings& s = context.settings;
    if (s.system != kSystemNone && s.prompt) {
        OSStatus status = RunModalAccountingPrompt(context);
        // Both are needed: the prompt ran without error and the person confirmed it. Anything
        // else, such as a cancel, shows the alert and refuses the job.
        if (status == noErr && context.promptResult == kPromptOK) return noErr;
        ShowAccountingAlert(context, kCodesRequiredHeader, kCodesRequiredMessage);
        return paramErr;
    }
    return ValidateAccountingCodes(context);
}

// The print dialog's OK: the print command from 10.5 on, a hit on its default button
// before. A refused OK keeps the dialog open.
OSStatus AccountingDialogEventHandler(AccountingContext& context, ui::Event& event) {
    const bool modernHost = RunningOn105OrLater();
    // eventNotHandledErr means the codes are fine and lets the event travel on to the dialog's own
    // handling. A refusal returns another status, which ends it here: kOKRefused for the command,
    // noErr for the older button hit.
    if (event.type == ui::kEventCommandProcess && event.command.id == FourCC("ok  ") && modernHost)
        return CheckAccountingCodesForJob(context) == noErr ? eventNotHandledErr : kOKRefused;
    if (event.type == ui::kEventControlHit && !modernHost && event.control && event.control == context.defaultButton)
        return CheckAccountingCodesForJob(context) == noErr ? eventNotHandledErr : noErr;
    return eventNotHandledErr;
}

// Children that reach the right edge of a parent oldWidth wide grow by delta with it
// (and theirs with them); children centred in it stay centred.
void widenColumn(ui::Control& parent, int oldWidth, int delta) {
    // With a parent 150 wide and a delta of 110, a child from 10 to 150 becomes 250 wide, and its
    // own children are then widened against its old width of 140. A child from 40 to 110 is
    // centred and moves right by 55. One that touches neither rule, say from 10 to 60, stays put.
    if (delta <= 0) return;
    for (const auto& child : parent.children()) {
        const ui::Rect f = child->frame();
        if (f.right == oldWidth) {
            child->setFrame(ui::Rect::fromSize(f.left, f.top, f.width() + delta, f.height()));
            widenColumn(*child, f.width(), delta);
        } else if (std::abs(f.left - (oldWidth - f.right)) <= 1) {
            // The tolerance of 1 accepts a child whose spare width is odd and cannot be halved
            // evenly.
            child->setFrame(f.offset(delta / 2, 0));
        }
    }
}

// Builds the panel view from the interface file into the parent pane.
OSStatus EmbedAccountingView(AccountingContext& context) {
    if (!context.bundle || !context.parentPane) return kPMInvalidPDEContext;
    ui::Window* nib = nullptr;
    OSStatus status = CreateAccountingWindow(*context.bundle, kPanelWindow, nib);
    if (status != noErr) return status;
    auto& app = ui::Application::shared();
    ui::Control* view = nib->findControl({kAccountingSignature, kPanelView});
    if (!view) {
        // The window was made just to load the view, so each way out from here on has to dispose
        // of it.
        app.disposeWindow(nib);
        return errUnknownControl;
    }
    // The column of the interface file is its narrowest layout; in a wider pane it grows
    // up to kColumnWidth, so that the longest system name and labels fit. Centred
    // horizontally in the pane, at its top (halves truncated).
    const ui::Rect pane = context.parentPane->frame();
    const ui::Rect laidOut = view->frame();
    // If the column is laid out 140 wide, a pane of 400 gives 260, one of 200 gives 200 and one of
    // 120 gives 140. The inner max keeps the upper bound from falling below the lower, which
    // std::clamp requires, should the layout be wider than kColumnWidth.
    const int width = std::clamp(pane.width(), laidOut.width(), std::max(laidOut.width(), kColumnWidth));
    view->setFrame(ui::Rect::fromSize(laidOut.left, laidOut.top, width, laidOut.height()));
    widenColumn(*view, laidOut.width(), width - laidOut.width());
    const ui::Rect frame = view->frame();
    // A pane of 400 and a view of 260 give 200 - 130 = 70. The result is negative when the view is
    // wider than the pane.
    const int left = pane.width() / 2 - frame.width() / 2;
    view->setFrame(ui::Rect::fromSize(left, 0, frame.width(), frame.height()));
    // The view has to be in the parent pane before its first window is disposed of, because it is
    // used from then on through context.view.
    status = EmbedAndShowControl(view, context.parentPane);
    app.disposeWindow(nib);
    if (status != noErr) return status;

    // Recorded only after embedding succeeded, so that a failed Open leaves viewEmbedded false and
    // the next one tries again.
    context.view = view;
    context.viewEmbedded = true;
    if (!context.imageManager) context.imageManager = std::make_unique<ImageImportManager>(context.bundle->resourcesPath());
    // Needs context.view, through which the controls are found.
    SetUpAccountingControls(context);
    std::vector<ui::EventType> types{ui::kEventControlHit};
    types.insert(types.end(), std::begin(kInputStateEvents), std::end(kInputStateEvents));
    AccountingContext* c = &context;
    // The handler holds a plain pointer to the context, so it must be removed before the context
    // is deleted; Terminate does that.
    context.viewHandler =
        view->installHandler(std::move(types), [c](ui::Event& e) { return HandleAccountingControlEvent(*c, e); });
    return noErr;
}

OSStatus ReadTicket(AccountingContext& context, print::Ticket& ticket) {
    OSStatus status = ReadAccountingTicket(ticket, context.settings, system::consoleUser());
    // Refreshed whatever the status, since an absent code still leaves the system and flags
    // freshly read. Before the view exists the lookups give nullptr and this changes no control.
    UpdateAccountingControls(context);
    return status;
}

OSStatus WriteTicket(AccountingContext& context, print::Ticket& ticket) {
    // The default codes are collected from the fields once more before writing. While prompting,
    // the record is written as it stands, because the hits on the radio buttons and mask boxes
    // have already updated it.
    if (!context.settings.prompt) AccountingControlsToContext(context);
    return WriteAccountingTicket(ticket, context.settings);
}

}  // namespace

OSStatus Prologue(PDEContext* context, uint32_t* creator, const char** kind, const char** title, uint32_t* maxWidth,
                  uint32_t* maxHeight) {
    // As in the other operations, the hook runs first, and any status but noErr from it ends the
    // call before the context is touched.
    if (OSStatus hook = TarvoPDEProlog(context, creator, kind, title, maxWidth, maxHeight); hook != noErr) return hook;
    auto* ctx = new (std::nothrow) AccountingContext{};
    if (!ctx) return kPMInvalidPDEContext;
    ctx->bundle = Bundle::findByIdentifier(bundle::Accounting::kIdentifier);
    ctx->title = ctx->bundle ? ctx->bundle->localizedString("Accounting") : std::string(kStringNotFound);
    if (context) *context = ctx;
    if (creator) *creator = FourCC("pde ").value;
    if (kind) *kind = kAccountingKind;
    // Points into the context's own string, so it is valid only until Terminate and only while
    // title is not changed.
    if (title) *title = ctx->title.c_str();
    if (maxWidth) *maxWidth = kMaxWidth;
    if (maxHeight) *maxHeight = kMaxHeight;
    return noErr;
}

OSStatus Initialize(PDEContext context, uint32_t* flags, PDEHostRef hostRef, PDEControlRef parentPane,
                    PMPrintSession session) {
    if (OSStatus hook = TarvoPDEInitialize(context, flags, hostRef, parentPane, session); hook != noErr) return hook;
    auto* ctx = asContext(context);
    if (!ctx || !session || !parentPane) return kPMInvalidPDEContext;
    ctx->parentPane = plugin::fromC(parentPane);
    ctx->session = plugin::fromC(session);
    ctx->mode = kPanelMode;
    ctx->dialogWindow = ctx->parentPane->window();
    // The OK handler is installed here rather than in Open, so the codes are checked even if the
    // person never shows this panel. The default button is fetched first because the handler
    // compares hits with it.
    if (ctx->dialogWindow) {
        ctx->defaultButton = ctx->dialogWindow->defaultButton();
        ctx->windowHandler = ctx->dialogWindow->installHandler(
            {ui::kEventControlHit, ui::kEventCommandProcess},
            [ctx](ui::Event& e) { return AccountingDialogEventHandler(*ctx, e); });
    }
    // Passing true reads the ticket into the context.
    OSStatus status = Sync(context, session, true);
    // A missing optional code (a passcode) is an ordinary ticket, not a reason to make
    // the whole extension unavailable.
    return status == kPMKeyNotFound ? noErr : status;
}

OSStatus Sync(PDEContext context, PMPrintSession session, uint8_t reinitialize) {
    if (OSStatus hook = TarvoPDESync(context, session, reinitialize); hook != noErr) return hook;
    auto* ctx = asContext(context);
    if (!ctx || !session) return kPMInvalidTicket;
    print::TicketRef ticket;
    OSStatus status = GetTicketFromSession(plugin::fromC(session), print::kPrintSettingsTicket, ticket);
    if (status != noErr) return status;
    // A noErr status may still come with no ticket, so the reference is tested separately.
    if (!ticket) return kPMInvalidTicket;
    // A nonzero flag reads the ticket into the record and the controls; zero writes the record to
    // the ticket.
    return reinitialize ? ReadTicket(*ctx, *ticket) : WriteTicket(*ctx, *ticket);
}

OSStatus GetSummaryText(PDEContext context, PDEStringArrayRef titles, PDEStringArrayRef summaries) {
    if (OSStatus hook = TarvoPDEGetSummaryText(context, titles, summaries); hook != noErr) return hook;
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    if (!ctx->bundle || !titles || !summaries) return noErr;
    // The settings in the panel's own words, the codes as typed (a code that is not ASCII
    // too, which Print refuses), passcodes masked.
    const Bundle& b = *ctx->bundle;
    auto label = [&](const char* key) {
        std::string text = b.localizedString(key);
        // The field labels end in a colon that a summary title does without: "Default User ID:"
        // becomes "Default User ID".
        if (!text.empty() && text.back() == ':') text.pop_back();
        return text;
    };
    // Title and text are added together, which keeps the two arrays the same length with matching
    // positions.
    auto add = [&](std::string title, std::string text) {
        plugin::fromC(titles)->items.push_back(std::move(title));
        plugin::fromC(summaries)->items.push_back(std::move(text));
    };
    const AccountingSettings& s = ctx->settings;
    std::string system;
    // A system number without a named row leaves the name empty, and the summary then shows the
    // number itself.
    for (const auto& row : AccountingSystemMap)
        if (row.key && row.value == s.system) system = b.localizedString(row.key);
    if (s.system == kSystemNone || system.empty()) {
        add(label("Accounting System"), system.empty() ? std::to_string(s.system) : system);
        return noErr;
    }
    if (s.prompt) {
        add(label("Accounting System"), system + " (" + label("Prompt for Every Job") + ")");
        return noErr;
    }
    add(label("Accounting System"), system);
    // Indexed by CodeField, so the order must follow that enumeration.
    static constexpr const char* kLabels[kCodeFieldCount] = {"Default User ID:", "Passcode:", "Default Account ID:",
                                                             "Default Billing ID:", "Passcode:"};
    for (const auto& info : kCodeFields) {
        if (!SystemUsesCode(s.system, info.field)) continue;
        const std::string& code = s.codes[info.field];
        // An empty passcode gets no row, whereas an empty ID is listed with an empty text. The
        // fixed eight asterisks below do not give away the passcode's length.
        if (info.passcode && code.empty()) continue;
        add(label(kLabels[info.field]), info.passcode ? std::string("********") : code);
    }
    return noErr;
}

OSStatus Open(PDEContext context) {
    if (OSStatus hook = TarvoPDEOpen(context); hook != noErr) return hook;
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    // The view is built once and kept; later calls only refresh it from the record.
    if (!ctx->viewEmbedded) {
        if (OSStatus status = EmbedAccountingView(*ctx); status != noErr) return status;
    }
    UpdateAccountingControls(*ctx);
    return noErr;
}

// The view stays embedded and the context keeps its values, ready for the next Open.
OSStatus Close(PDEContext context) {
    if (OSStatus hook = TarvoPDEClose(context); hook != noErr) return hook;
    return noErr;
}

OSStatus Terminate(PDEContext context, OSStatus status) {
    if (OSStatus hook = TarvoPDETerminate(context, status); hook != noErr) return hook;
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    // Both handlers hold a plain pointer to ctx, so they are removed before the delete; an event
    // arriving afterwards would otherwise use freed memory.
    ctx->viewHandler.remove();
    ctx->windowHandler.remove();
    delete ctx;
    return noErr;
}

}  // namespace ard::accounting
