/*
 * Carries three names and three messages between a print ticket, the panel's context and the
 * controls of its pane. The tables kNames and kMessages drive the loops in both directions, so one
 * row ties a ticket key to its context member and control. Initialize fills the context from the
 * ticket, Open builds and fills the pane, a write takes the fields before it sets the ticket
 * items, and Terminate frees the context. The pane may be built well after Initialize or not at
 * all; until then the field copies do nothing and the context alone holds the values.
 */
#include "jobnotes/JobNotesPanel.h"

#include <new>

#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/InputLimits.h"
#include "common/dialogs/Localization.h"
#include "common/entry/PluginEntry.h"
#include "common/prefs/HistoryComboBox.h"
#include "common/ticket/SettingMaps.h"
#include "common/ticket/TicketAccess.h"
#include "jobnotes/JobNotesText.h"
#include "platform/core/Status.h"
#include "platform/plugin/Boundary.h"
#include "platform/system/SystemConfiguration.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/EditText.h"
#include "platform/ui/UserInput.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Window.h"
#include "shell/BuiltInPanel.h"

namespace ard::jobnotes {

namespace {
constexpr const char* kInterfaceFile = "JobNotes";
constexpr const char* kWindowName = "JobNotesEnhanced";
constexpr std::int32_t kHistoryLimit = 10;


// The three names: combo box, map, history key, the context's text and flag, and the
// ticket keys of flag and name.
struct NameField {
    ui::Control* _JobNotesContext::*box;
    const SettingMap* map;
    const char* historyKey;
    std::string _JobNotesContext::*text;
    bool _JobNotesContext::*flag;
    const char* flagKey;
    const char* nameKey;
    std::int32_t id;
    const char* label;
};
const NameField kNames[] = {
    {&_JobNotesContext::jobNameBox, JobNameMap, "jobNotesJobName", &_JobNotesContext::jobName,
     &_JobNotesContext::useJobName, kJobNotesUseJobNameKey, kJobNotesJobNameKey, kJobNameBox, "Job Name:"},
    {&_JobNotesContext::senderBox, LoginNameMap, "jobNotesSenderName", &_JobNotesContext::senderName,
     &_JobNotesContext::useLoginNameAsSender, kJobNotesSenderUseLoginNameKey, kJobNotesSenderNameKey, kSenderBox,
     "Sender Name:"},
    {&_JobNotesContext::recipientBox, LoginNameMap, "jobNotesRecipientName", &_JobNotesContext::recipientName,
     &_JobNotesContext::useLoginNameAsRecipient, kJobNotesRecipientUseLoginNameKey, kJobNotesRecipientKey,
     kRecipientBox, "Recipient Name:"},
};

// The three messages: field, the context's text, ticket key, limit, label and icon.
struct MessageField {
    ui::Control* _JobNotesContext::*field;
    std::string _JobNotesContext::*text;
    const char* key;
    std::size_t limit;
    std::int32_t id;
    const char* label;
    std::int32_t iconID;
    const char* icon;
};
const MessageField kMessages[] = {
    {&_JobNotesContext::bannerField, &_JobNotesContext::bannerMessage, kJobNotesSheetMessageKey, kMessageLimit,
     kBannerMessageField, "Banner Message:", 2021, "JobNotes_BannerMessage.gif"},
    {&_JobNotesContext::jobStartField, &_JobNotesContext::jobStartMessage, kJobNotesMessageKey, kMessageLimit,
     kJobStartMessageField, "Job Start Message:", 2022, "JobNotes_SpecialInstructions.gif"},
    {&_JobNotesContext::additionalInfoField, &_JobNotesContext::additionalInfo, kJobNotesAdditionalInfoKey,
     kAdditionalInfoLimit, kAdditionalInfoField, "AdditionalInfo:", 2023, "JobNotes_SpecialInstructions.gif"},
};
// Static text IDs by position: the first three belong to the rows of kNames, the last three to
// those of kMessages. The label of kMessages[1] is at 3 + 1, so ID 2015; reordering a table
// without this list mislabels fields.
constexpr std::int32_t kLabelIDs[] = {2011, 2012, 2013, 2014, 2015, 2016};

// The console user's login name in the safe form; none when there is no console user.
std::optional<std::string> loginName() {
    auto name = system::consoleUser();
    if (!name) return std::nullopt;
    std::string safe = JobNotesSafeText(*name, false, kNameLimit);
    // A name of which the filter leaves nothing counts as no name, so callers test only the
    // optional and never meet an empty string.
    if (safe.empty()) return std::nullopt;
    return safe;
}

// Fields into the context: messages copied; a typed name is taken and clears its flag,
// the map entry or an empty box sets the flag and keeps the text.
void takeFields(_JobNotesContext& ctx) {
    if (!ctx.built) return;
    for (const auto& m : kMessages)
        if (ui::Control* f = ctx.*m.field) ctx.*m.text = JobNotesSafeText(f->text(), true, m.limit);
    for (const auto& n : kNames) {
        ui::Control* box = ctx.*n.box;
        if (!box) continue;
        Value value;
        // Only a string counts as typed; any other value, and a call that fails, falls to the
        // automatic branch.
        if (TComboBoxCopyValue(box, &value) == noErr && value.isString()) {
            ctx.*n.text = JobNotesSafeText(*value.string(), false, kNameLimit);
            ctx.*n.flag = false;
        } else {
            ctx.*n.flag = true;
        }
    }
}

// Context into the fields: a set flag shows the map entry, else the typed text.
void fillFields(_JobNotesContext& ctx) {
    if (!ctx.built) return;
    for (const auto& m : kMessages)
        if (ui::Control* f = ctx.*m.field) f->setText(ctx.*m.text);
    for (const auto& n : kNames) {
        ui::Control* box = ctx.*n.box;
        if (!box) continue;
        // The first entry of the name's map stands for the automatic choice. It goes in as a
        // number, not a string, which keeps it apart from typed text when takeFields reads the box
        // back.
        Value value = ctx.*n.flag ? Value(Integer{n.map[0].value, 4}) : Value(ctx.*n.text);
        TComboBoxSetValue(box, &value);
    }
}

// Declared ahead because preferencesClicked calls Sync, whose body needs the complete
// JobNotesPanel further down.
OSStatus Sync(PDEContext context, PMPrintSession session, uint8_t reinitialize);
OSStatus SyncTicket(_JobNotesContext& c, const print::TicketRef& ticket, bool reinitialize);

// Return in a message field: a line break at the caret while the field has room, never
// more; the key goes no further (it is not the dialog's Print).
OSStatus messageKey(ui::Control& field, std::size_t limit, ui::Event& e) {
    if (e.text != "\n" && e.text != "\r") return eventNotHandledErr;
    auto* edit = dynamic_cast<ui::EditText*>(&field);
    if (!edit) return noErr;
    const std::size_t selected = std::size_t(e.selection.end - e.selection.start);
    // The selected characters are replaced, so they do not count. With a limit of 1000, a full
    // field with no selection gives 1001 and beeps; with one character selected it gives 1000 and
    // the break goes in.
    if (utf8Length(field.text()) - selected + 1 > limit) {
        ui::Application::shared().beep();
        return noErr;
    }
    // Uses the selection the event carried, so the break replaces the same range that was counted
    // above.
    edit->setSelection(e.selection.start, e.selection.end);
    if (edit->acceptText("\n")) {
        ui::Event changed(ui::kEventTextDidChange);
        changed.control = &field;
        changed.window = field.window();
        ui::sendEvent(changed, field);
    }
    return noErr;
}

// Only OK in the dialog, result 1, goes on to the two Syncs. A failure or Cancel leaves the ticket
// alone, though the typed text is by then in the context.
void preferencesClicked(_JobNotesContext& ctx) {
    takeFields(ctx);
    std::int32_t result = 2;
    if (RunModalJobNotesPreferencesDialog(ctx.bundle.get(), 0, kJobLevel, &ctx.preferences, &result) != noErr ||
        result != 1)
        return;
    // What was typed since the last Sync is written first, so the re-read keeps it.
    Sync(&ctx, ctx.session, 0);
    Sync(&ctx, ctx.session, 1);
}

// Builds the pane once: loads the window, embeds its pane centred in the parent view and
// sets the controls up.
void buildPane(_JobNotesContext& ctx) {
    shell::PanelWindow window(ctx.bundle.get(), kInterfaceFile, kWindowName);
    // Giving up here or just below leaves built false, so a later Open tries again.
    if (!window) return;
    ui::Control* pane = window.control(kJobNotesPane);
    if (!pane || ui::embedControl(*pane, *ctx.parentView) != noErr) return;
    const ui::Rect parent = ctx.parentView->frame(), own = pane->frame();
    // Half the difference of the sizes on each side: a parent 600 wide and a pane 500 wide give dx
    // = 300 - 250 = 50. A pane 700 wide would give -50, which becomes 0 so that its left edge
    // stays in view.
    const int dx = parent.width() / 2 - own.width() / 2, dy = parent.height() / 2 - own.height() / 2;
    pane->setFrame(ui::Rect::fromSize(dx < 0 ? 0 : dx, dy, own.width(), own.height()));
    // Marks the embedding, not the controls: one that is not found stays null, and takeFields and
    // fillFields skip it.
    ctx.built = true;

    const Bundle* bundle = ctx.bundle.get();
    // Searches inside this pane only, so equal IDs elsewhere in the dialog are not met.
    auto find = [pane](std::int32_t n) { return ui::findControlIn(*pane, ui::ControlID{FourCC("TPDE"), n}); };
    for (std::size_t i = 0; i < 3; ++i) SetLocalizedStaticText(bundle, kNames[i].label, find(kLabelIDs[i]));
    for (std::size_t i = 0; i < 3; ++i) SetLocalizedStaticText(bundle, kMessages[i].label, find(kLabelIDs[3 + i]));
    for (const auto& n : kNames) {
        ctx.*n.box = find(n.id);
        _TComboBoxOptions options;
        options.kind = kTComboBoxText;
        options.bundle = bundle;
        options.map = n.map;
        options.historyKey = n.historyKey;
        options.historyLimit = kHistoryLimit;
        options.maxLength = std::int32_t(kNameLimit);
        options.noControlCharacters = true;
        TComboBoxInitializeWithMapAndHistory(ctx.*n.box, &options);
    }
    for (const auto& m : kMessages) {
        ui::Control* field = ctx.*m.field = find(m.id);
        if (field) {
            LimitInputLengthAndCharacters(field, 0, std::int32_t(m.limit), std::nullopt);
            RefuseControlCharacters(field);
            const std::size_t limit = m.limit;
            // The lambda outlives this loop, so it holds the field pointer and the limit by value;
            // release lets go of the reference, as nothing here keeps it.
            field->installHandler({ui::kEventTextInputUnicodeForKeyEvent}, [field, limit](ui::Event& e) -> OSStatus {
                     return e.control == field ? messageKey(*field, limit, e) : eventNotHandledErr;
                 })
                .release();
        }
        if (ui::Control* icon = find(m.iconID)) {
            SetIconImageName(icon, m.icon);
            InitializeIcon(icon);
            icon->redraw();
        }
    }
    ctx.preferencesButton = find(kPreferencesButton);
    SetLocalizedControlTitle(bundle, "Job Notes Preferences Button", ctx.preferencesButton);
    _JobNotesContext* c = &ctx;
    // The handler uses the context through a raw pointer, so its reference is kept in the context
    // and goes with it in Terminate. Hits on other controls are passed on.
    ctx.hitHandler = ctx.parentView->installHandler({ui::kEventControlHit}, [c](ui::Event& e) -> OSStatus {
        if (!e.control || e.control != c->preferencesButton) return eventNotHandledErr;
        preferencesClicked(*c);
        return noErr;
    });
}

// Dereferences ticket at once, so it must not be null; JobNotesSyncTicket checks that for outside
// callers.
OSStatus SyncTicket(_JobNotesContext& c, const print::TicketRef& ticket, bool reinitialize) {
    _JobNotesContext* ctx = &c;
    print::Ticket& t = *ticket;

    if (!reinitialize) {
        takeFields(*ctx);
        for (const auto& m : kMessages) {
            // Filtered again although takeFields has done so: without a built pane the text comes
            // straight from the context, as a caller may have left it.
            std::string text = JobNotesSafeText(ctx->*m.text, true, m.limit);
            if (text.empty()) print::PMTicketReleaseItem(t, m.key);
            else print::PMTicketSetCFString(t, kClientPrintingManager, m.key, text);
        }
        const auto login = loginName();
        for (const auto& n : kNames) {
            // Written in both states, because a missing flag reads back as true: a typed name
            // needs an explicit false.
            print::PMTicketSetCFBoolean(t, kClientPrintingManager, n.flagKey, ctx->*n.flag);
            if (!(ctx->*n.flag))
                print::PMTicketSetCFString(t, kClientPrintingManager, n.nameKey, JobNotesSafeText(ctx->*n.text, false, kNameLimit));
            else if (login)
                print::PMTicketSetCFString(t, kClientPrintingManager, n.nameKey, *login);
            else
                print::PMTicketReleaseItem(t, n.nameKey);
        }
        return noErr;
    }

    for (const auto& n : kNames) {
        bool flag = true;
        if (print::PMTicketGetCFBoolean(t, n.flagKey, flag) != noErr) flag = true;
        ctx->*n.flag = flag;
        std::string name;
        // A name beside a set flag is not taken as typed text, so the context's text is cleared
        // even when the ticket holds one.
        if (!flag && print::PMTicketGetCFString(t, n.nameKey, name) == noErr)
            ctx->*n.text = JobNotesSafeText(name, false, kNameLimit);
        else
            (ctx->*n.text).clear();
    }
    for (const auto& m : kMessages) {
        std::string text;
        ctx->*m.text = print::PMTicketGetCFString(t, m.key, text) == noErr ? JobNotesSafeText(text, true, m.limit) : "";
    }
    // During Initialize this does nothing, as the pane is not built yet; Open shows the values
    // later.
    fillFields(*ctx);
    return noErr;
}

// The base template receives this class as its argument and supplies context, Sync and
// GetInterface; the static functions here are the panel's own part.
struct JobNotesPanel : shell::BuiltInPanel<JobNotesPanel, _JobNotesContext> {
    static constexpr FourCC kCreator{"Tshl"};
    static constexpr const char* kTitleKey = "JobNotes";
    // buildPane uses the constants of the same names outside the class, so changing only this pair
    // does not change the window it loads.
    static constexpr const char* kInterfaceFile = "JobNotes";
    static constexpr const char* kWindowName = "JobNotesEnhanced";

    static OSStatus SyncTicket(_JobNotesContext& ctx, const print::TicketRef& ticket, bool reinitialize) {
        // The qualification matters: a plain SyncTicket would find this member and call itself
        // without end.
        return jobnotes::SyncTicket(ctx, ticket, reinitialize);
    }

    // Keeps the pane and the session, reads the stored preferences, then the ticket.
    static OSStatus Initialize(PDEContext c, uint32_t*, PDEHostRef, PDEControlRef parentView, PMPrintSession session) {
        auto* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        ctx->parentView = plugin::fromC(parentView);
        ctx->session = session;
        ctx->preferences = ReadJobNotesPreferences();
        return Sync(c, session, 1);
    }

    // The first Open builds the pane, or has the shell build it when it first shows the
    // pane; every Open shows the record and puts the keyboard in the job name.
    static OSStatus Open(PDEContext c) {
        auto* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        ctx->opened = true;
        if (!ctx->bundle || !ctx->parentView) return noErr;
        if (!ctx->built && !ctx->parentView->visible()) {
            // The build may run after Open has returned and holds the context by pointer, so the
            // context must stay alive until the build has run or been forgotten.
            shell::BuildWhenFirstShown(ctx->parentView, [ctx] {
                buildPane(*ctx);
                showRecord(*ctx);
            });
            return noErr;
        }
        if (!ctx->built) buildPane(*ctx);
        showRecord(*ctx);
        return noErr;
    }
    static void showRecord(_JobNotesContext& ctx) {
        fillFields(ctx);
        if (ctx.jobNameBox && ctx.jobNameBox->window()) ctx.jobNameBox->window()->setFocus(ctx.jobNameBox);
    }

    static OSStatus Close(PDEContext c) {
        auto* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        takeFields(*ctx);
        return noErr;
    }

    // The typed names enter the history only when the dialog printed.
    static OSStatus Terminate(PDEContext c, OSStatus status) {
        auto* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        for (const auto& n : kNames)
            if (ui::Control* box = ctx->*n.box) TComboBoxFinalize(box, status == noErr);
        // Comes before the delete, so that no waiting build is left with a pointer to the freed
        // context.
        shell::ForgetPaneBuild(ctx->parentView);
        delete ctx;
        return noErr;
    }
};

OSStatus Sync(PDEContext context, PMPrintSession session, uint8_t reinitialize) {
    return JobNotesPanel::Sync(context, session, reinitialize);
}

}  // namespace

OSStatus JobNotesSyncTicket(_JobNotesContext& ctx, const print::TicketRef& ticket, bool reinitialize) {
    return ticket ? SyncTicket(ctx, ticket, reinitialize) : kPMInvalidTicket;
}

}  // namespace ard::jobnotes

ARD_EXPORT OSStatus GetJobNotesPanelInterface(PDEInterface** object) {
    return ard::jobnotes::JobNotesPanel::GetInterface(object);
}
