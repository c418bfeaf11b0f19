/*
 * Runs a set of option panels as one print dialog extension: it answers the host's calls and
 * forwards them to the panels it holds. Prologue makes the context and loads the panels,
 * Initialize gives them panes and a first read of the ticket, Open builds the visible shell around
 * them, Close undoes only the per-opening handler, and Terminate deletes the context. Data moves
 * through Sync, which reads or writes the session's ticket depending on its flag. Panels are known
 * by a tab index counted from 1, and the globals for the current and last shown panel are shared
 * with the switching code in selectPanel.
 */
#include "shell/Shell.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "bundle/TrellanIdentity.h"
#include "common/ppd/DeviceProfile.h"
#include "common/dialogs/DialogHelpers.h"
#include "common/ppd/InstalledFeatures.h"
#include "common/ppd/PPDAccess.h"
#include "common/entry/PluginEntry.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Status.h"
#include "platform/plugin/Boundary.h"
#include "platform/plugin/PluginLoader.h"
#include "platform/ui/Application.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Window.h"

// The built-in panels in tab order, ending with an empty entry. Getters that this build
// does not contain are skipped when the panels are loaded.
ARD_EXPORT const char* const PanelInterfaces[] = {
    "GetPaperOutputPanelInterface", "GetImageOptionsPanelInterface", "GetBookletWatermarkPanelInterface",
    "GetAdvancedPanelInterface", "GetSpecialPagesPanelInterface", "GetJobNotesPanelInterface", nullptr};

namespace ard::shell {

// The object the host holds as its PDEContext, kept here as a plain pointer. Prologue sets it and
// Terminate, which deletes the object, resets it.
TrellanContext* gContext = nullptr;
// Shares ownership with the context, so the bundle outlives the context that Terminate deletes.
std::shared_ptr<Bundle> gBundle;
// 0 means no panel has been chosen since Prologue; the first Open turns that into 1.
std::int32_t gCurrentPanel = 0;
// Tab index that selectPanel showed last. The starting 0 matches no record, because tab indexes
// begin at 1.
std::int32_t lastTabIndex = 0;

namespace {
constexpr const char* kColorOptionsGetter = "GetColorOptionPanelInterface";
constexpr const char* kColorOptionsBundle = "/Library/Printers/Tarvo/PDEs/ColorOptions.plugin";

// A null handle stays null through the cast, so the operations test the result before using it.
TrellanContext* asContext(PDEContext c) { return static_cast<TrellanContext*>(c); }

// A handle on the shell's own bundle, the shared object this code lives in, for the
// getter lookups of one LoadBuiltInPanels; null when it cannot be had.
struct OwnBundleHandle {
    void* handle = nullptr;
    // dladdr finds the image holding the anchor's address. RTLD_NOLOAD then yields a handle only
    // if that image is already loaded, yet still counts as a reference.
    OwnBundleHandle() {
        Dl_info info{};
        if (::dladdr(reinterpret_cast<void*>(&ownBundleAnchor), &info) && info.dli_fname)
            handle = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    }
    // Gives back the reference taken by dlopen; the image itself stays loaded, as this code is
    // running from it.
    ~OwnBundleHandle() {
        if (handle) ::dlclose(handle);
    }
    // A copy would close the same handle twice.
    OwnBundleHandle(const OwnBundleHandle&) = delete;
    OwnBundleHandle& operator=(const OwnBundleHandle&) = delete;
    // Empty because only its address matters: it must lie inside this image for dladdr to find it.
    static void ownBundleAnchor() {}
};

// Looks a getter up by exported name: the colour-options getter in its own bundle, every
// other one in the shell's bundle (self).
PDEPanelGetter findGetter(void* self, const std::string& name) {
    if (name == kColorOptionsGetter) {
        auto plugin = plugin::load(kColorOptionsBundle, nullptr);
        return plugin ? reinterpret_cast<PDEPanelGetter>(plugin->symbol(name)) : nullptr;
    }
    // dlsym gives null for a getter that is not in the build. A null self gives null as well, so
    // LoadBuiltInPanels then skips the name.
    return self ? reinterpret_cast<PDEPanelGetter>(::dlsym(self, name.c_str())) : nullptr;
}

// The shell's control id of the window, or nullptr.
ui::Control* shellControl(const ui::Window* window, std::int32_t id) {
    return window ? window->findControl(ui::ControlID{kShellSignature, id}) : nullptr;
}

// Half the container's extent minus half the item's, halves truncated towards zero.
int centringOffset(int container, int item) { return container / 2 - item / 2; }

// The flag becomes 1 to make the panel read the ticket and 0 to make it write. The panel's own
// status is dropped, so one failing panel does not stop the others.
void callSync(const PanelRecord& record, PMPrintSession session, bool reinitialize) {
    if (record.operations.Sync) record.operations.Sync(record.context, session, reinitialize ? 1 : 0);
}
}  // namespace

// Looked up through the parent pane on every call, so it is null until Initialize has set
// parentPane.
ui::Window* TrellanContext::dialogWindow() const { return parentPane ? parentPane->window() : nullptr; }

// A panel that fails any step is left out without stopping the rest. Tab indexes stay without
// gaps: if the second getter is missing, the third name in the table becomes tab 2.
void LoadBuiltInPanels(TrellanContext& context) {
    const OwnBundleHandle self;
    for (const char* const* name = PanelInterfaces; *name; ++name) {
        PDEPanelGetter getter = findGetter(self.handle, *name);
        if (!getter) continue;
        PDEInterface* object = nullptr;
        // The record keeps a copy of the operations; the interface object goes on every path.
        ScopeGuard release([&object] { entry::Release(&object); });
        // Only Prologue is demanded here; the other operations may be empty and are tested before
        // each call.
        if (getter(&object) != noErr || !object || !object->operations || !object->operations->Prologue) continue;
        PDEContext panelContext = nullptr;
        // Asked for because the operation has these outputs, but not kept: a pane's size comes
        // from the shell's host area instead.
        uint32_t creator = 0, width = 0, height = 0;
        const char* kind = nullptr;
        const char* title = nullptr;
        if (object->operations->Prologue(&panelContext, &creator, &kind, &title, &width, &height) != noErr) continue;
        if (context.panels.empty()) context.panels.reserve(10);
        PanelRecord record;
        record.operations = *object->operations;
        record.context = panelContext;
        // Copied into the record, so the text no longer depends on the panel's pointer; a null
        // title becomes an empty one.
        record.title = title ? title : "";
        record.kind = kind ? kind : "";
        // Taken before the push, so the first record gets 1. selectPanel, the selector's menu and
        // Sync all rely on this numbering.
        record.tabIndex = static_cast<std::int32_t>(context.panels.size() + 1);
        record.getter = *name;
        context.panels.push_back(std::move(record));
    }
}

OSStatus Prologue(PDEContext* context, uint32_t* creator, const char** kind, const char** title, uint32_t* maxWidth,
                  uint32_t* maxHeight) {
    // Runs first; the shell's own answers then overwrite the outputs below.
    TarvoPDEProlog(context, creator, kind, title, maxWidth, maxHeight);
    // The nothrow form turns a failed allocation into a status, so no exception from it reaches
    // the host.
    auto* ctx = new (std::nothrow) TrellanContext{};
    if (!ctx) return kPMInvalidPDEContext;
    // May be null. Prologue then still succeeds, without a title or panels, and Initialize refuses
    // later.
    ctx->bundle = Bundle::findByIdentifier(bundle::Trellan::kIdentifier);
    gCurrentPanel = 0;
    gContext = ctx;
    gBundle = ctx->bundle;
    if (context) *context = ctx;
    if (maxWidth) *maxWidth = kShellWidth;
    if (maxHeight) *maxHeight = kShellHeight;
    if (ctx->bundle) {
        if (auto t = ctx->bundle->findLocalizedString("Trellan")) {
            ctx->title = *t;
            // The host receives a pointer into ctx->title, so that string must stay unchanged
            // until Terminate clears it.
            if (title) *title = ctx->title.c_str();
        }
    }
    if (kind) *kind = kTrellanKind;
    if (creator) *creator = kShellCreator.value;
    if (ctx->bundle) LoadBuiltInPanels(*ctx);
    return noErr;
}

OSStatus Initialize(PDEContext context, uint32_t* flags, PDEHostRef hostRef, PDEControlRef parentPane,
                    PMPrintSession session) {
    TarvoPDEInitialize(context, flags, hostRef, parentPane, session);
    auto* ctx = asContext(context);
    if (!ctx || !session) return kPMInvalidPDEContext;

    // Only this maker's printers: the manufacturer must match exactly.
    ppd_file_t* ppd = PPDGetCurrent();
    if (!ppd || !ppd->manufacturer || std::strcmp(ppd->manufacturer, kTrellanManufacturer) != 0) {
        // The fixed line alone does not say what is wrong; the line before it does.
        if (!ppd)
            std::fputs("Trellan: the printer's PPD file cannot be read\n", stderr);
        else
            std::fprintf(stderr, "Trellan: the printer is made by \"%s\", not %s; this extension does not serve it\n",
                         ppd->manufacturer ? ppd->manufacturer : "", kTrellanManufacturer);
        std::fputs("Initialize()::GetTicketFromSession() failed.\n", stderr);
        return kPMInvalidPDEContext;
    }
    // Done only once the printer is accepted, since the installable options are read from its PPD.
    // Terminate unloads them.
    TDPInitialize();
    LoadInstallableOptions(ppd, InstalledFeatures);

    // Must precede dialogWindow(), which reaches the window through this pane.
    ctx->parentPane = plugin::fromC(parentPane);
    ctx->session = plugin::fromC(session);
    ui::Window* dialog = ctx->dialogWindow();
    if (dialog) {
        ctx->defaultButton = dialog->defaultButton();
        ctx->cancelButton = dialog->cancelButton();
    }
    RegisterMyHelpBook(ctx);

    const std::vector<ui::EventType> hitsAndCommands{ui::kEventControlHit, ui::kEventCommandProcess};
    // From 10.5 one handler on the window hears the commands; earlier systems need one on each
    // button. Either way the OK command ends in PrintTimeJobCheck.
    if (RunningOn105OrLater()) {
        if (dialog) ctx->initWindowHandler = InstallShellHandler(*dialog, hitsAndCommands, *ctx);
    } else {
        if (ctx->defaultButton) ctx->defaultButtonHandler = InstallShellHandler(*ctx->defaultButton, hitsAndCommands, *ctx);
        if (ctx->cancelButton) ctx->cancelButtonHandler = InstallShellHandler(*ctx->cancelButton, hitsAndCommands, *ctx);
    }

    std::string fileError;
    // Without a bundle the open is not tried and fileError stays empty, so only the fixed line is
    // printed.
    if (!ctx->bundle || ui::InterfaceFile::open(*ctx->bundle, kShellInterfaceFile, ctx->shellFile, &fileError) != noErr) {
        if (!fileError.empty()) std::fprintf(stderr, "Trellan: %s\n", fileError.c_str());
        std::fputs("Initialize()::CreateNibReferenceWithCFBundle() failed.\n", stderr);
        return kPMInvalidPDEContext;
    }
    if (ctx->shellFile->buildWindow(kShellWindow, ctx->shellWindow) != noErr) {
        ctx->shellFile.reset();
        std::fputs("Initialize()::CreateWindowFromNib() failed.\n", stderr);
        return kPMInvalidPDEContext;
    }
    // Measured in the shell's window that is not yet part of the dialog, so the panes have their
    // size before Open embeds the view. A missing area gives an empty rectangle.
    ui::Control* hostArea = shellControl(ctx->shellWindow.get(), kPanelHostArea);
    const ui::Rect paneRect = hostArea ? hostArea->frame() : ui::Rect{};

    // Panes start under the dialog's root; the first Open moves them into the host area.
    for (auto& record : ctx->panels) {
        ui::Control* pane = dialog ? ui::createControl(dialog->root(), ui::ControlKind::UserPane,
                                                       ui::ControlID{kPanelPaneSignature, record.tabIndex}, paneRect)
                                   : nullptr;
        if (!pane) continue;
        // Stays hidden until selectPanel shows it.
        pane->setVisible(false, false);
        record.userPane = pane;
        // The panel gets its own pane as parent, where the shell was given the host's; flags, host
        // reference and session pass through unchanged.
        if (record.operations.Initialize)
            record.operations.Initialize(record.context, flags, hostRef, plugin::toC(pane), session);
    }
    // The first read of the ticket. As a read, it writes no shell items and leaves writtenLast
    // false.
    return Sync(context, session, true);
}

// Goes through the hidden panels first and the shown one last, so on a write the shown panel has
// the last word among them. With six panels and lastTabIndex 2, the order is 1, 3, 4, 5, 6, 2.
OSStatus Sync(PDEContext context, PMPrintSession session, uint8_t reinitialize) {
    OSStatus result = TarvoPDESync(context, session, reinitialize);
    auto* ctx = asContext(context);
    if (!ctx || !session) return kPMInvalidTicket;
    const PanelRecord* current = nullptr;
    for (const auto& record : ctx->panels) {
        if (record.tabIndex == lastTabIndex) {
            current = &record;
            continue;
        }
        callSync(record, session, reinitialize);
    }
    if (current) callSync(*current, session, reinitialize);
    // Tells selectPanel whether the shown panel should read the ticket, rather than write it, when
    // it is shown again.
    ctx->writtenLast = !reinitialize;
    if (reinitialize) return result;
    // Reached only on a write, after the panels. A failure here takes precedence over the status
    // from TarvoPDESync.
    OSStatus written = WriteShellTicketItems(*plugin::fromC(session));
    return written != noErr ? written : result;
}

OSStatus GetSummaryText(PDEContext context, PDEStringArrayRef titles, PDEStringArrayRef summaries) {
    OSStatus result = TarvoPDEGetSummaryText(context, titles, summaries);
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    // Emptied after the common call, so that the arrays hold only what the panels add, in tab
    // order.
    if (titles) plugin::fromC(titles)->items.clear();
    if (summaries) plugin::fromC(summaries)->items.clear();
    for (const auto& record : ctx->panels)
        if (record.operations.GetSummaryText) record.operations.GetSummaryText(record.context, titles, summaries);
    return result;
}

namespace {
// Moves the shell view of the interface file into the parent pane, centred; attempted once.
void embedShellView(TrellanContext& ctx) {
    // Set before any early return, so a failed attempt is not repeated by a later Open.
    ctx.shellViewEmbedded = true;
    // The window Initialize built goes when this is done, whichever way it ends.
    ui::InterfaceFileRef file = std::move(ctx.shellFile);
    std::unique_ptr<ui::Window> window = std::move(ctx.shellWindow);
    if (!ctx.bundle || !ctx.parentPane) return;
    // Builds afresh only if Initialize's window is gone; the window is not tried when the file
    // fails to open.
    if (!window && (ui::InterfaceFile::open(*ctx.bundle, kShellInterfaceFile, file) != noErr ||
                    file->buildWindow(kShellWindow, window) != noErr))
        return;
    ui::Control* view = shellControl(window.get(), kShellView);
    if (!view) return;
    const ui::Rect pane = ctx.parentPane->frame();
    const ui::Rect bounds = view->frame();
    // The left edge is never negative: a pane 540 wide and a view 601 wide give 270 - 300 = -30,
    // raised to 0. The top is not limited: heights 491 and 501 give 245 - 250 = -5.
    int dx = std::max(0, centringOffset(pane.width(), bounds.width()));
    int dy = centringOffset(pane.height(), bounds.height());
    view->setFrame(ui::Rect::fromSize(dx, dy, bounds.width(), bounds.height()));
    // Shown only once it sits in the parent pane; if embedding fails it stays unshown.
    if (ui::embedControl(*view, *ctx.parentPane) == noErr) view->setVisible(true);
}

// The selector's menu: one item per panel, item n showing tab index n.
void fillSelector(TrellanContext& ctx) {
    ui::Control* selector = ctx.panelSelector;
    if (!selector) return;
    if (!selector->menu()) selector->setMenu(ui::Menu::create());
    ui::Menu& menu = *selector->menu();
    // Counts down, because removing an item from the front would renumber those still to be
    // removed.
    for (int item = menu.count(); item >= 1; --item) menu.remove(item);
    for (const auto& record : ctx.panels) {
        ui::MenuItem item;
        item.title = record.title;
        // The value equals the tab index, so trellanEventHandler can hand the selector's value
        // straight to selectPanel.
        item.value = record.tabIndex;
        menu.insert(std::move(item), record.tabIndex - 1);
    }
    // Lets the selector take every tab index as its value, up to the last panel's.
    selector->setMaximum(menu.count());
}

// Hides the button when there is no bundle, the image is not listed or the control is not a bevel
// button; the selector still switches panels.
void showButtonImage(TrellanContext& ctx, std::int32_t id, const char* imageName, const char* helpKey) {
    // Open finds shellView through the dialog's window, so a non-null view implies there is a
    // window to search.
    auto* button = ctx.shellView ? ctx.dialogWindow()->findControl(ui::ControlID{kShellSignature, id}) : nullptr;
    if (!button) return;
    if (ctx.bundle) button->setHelpTag(ctx.bundle->localizedString(helpKey));
    // The picture is decoded when the button is first drawn.
    std::string path = ctx.bundle && ctx.images && ctx.images->contains(imageName)
                           ? ctx.bundle->resourcesPath() + "/" + imageName
                           : std::string();
    auto* bevel = dynamic_cast<ui::BevelButton*>(button);
    if (!path.empty() && bevel)
        bevel->setImageFile(std::move(path), imageName);
    else
        button->setVisible(false);
}

// Sets the selector after the switch, so that it agrees with lastTabIndex; the event handler
// ignores a hit whose value equals that index.
void showCurrentPanel(TrellanContext& ctx) {
    selectPanel(ctx, gCurrentPanel);
    if (ctx.panelSelector) ctx.panelSelector->setValue(gCurrentPanel);
}
}  // namespace

OSStatus Open(PDEContext context) {
    OSStatus result = TarvoPDEOpen(context);
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    ui::Window* dialog = ctx->dialogWindow();
    // Installed anew on each Open and removed by Close, unlike the handlers from Initialize, which
    // last until Terminate.
    if (dialog) ctx->openWindowHandler = InstallShellHandler(*dialog, {ui::kEventCommandProcess}, *ctx);

    // On a reopening the shell view and panes are already in place, so only the panels' Open and
    // the display are repeated.
    if (ctx->opened) {
        for (const auto& record : ctx->panels)
            if (record.operations.Open) record.operations.Open(record.context);
        showCurrentPanel(*ctx);
        return result;
    }

    ctx->opened = true;
    if (!ctx->images && ctx->bundle) ctx->images = std::make_unique<ImageImportManager>(ctx->bundle->resourcesPath());
    if (!ctx->shellViewEmbedded) embedShellView(*ctx);

    // Searched for in the dialog, since embedShellView has moved the view out of its own window.
    // Null means the embedding failed, and the selector and buttons are then not set up.
    ctx->shellView = dialog ? dialog->findControl(ui::ControlID{kShellSignature, kShellView}) : nullptr;
    if (ctx->shellView) {
        ctx->panelSelector = dialog->findControl(ui::ControlID{kShellSignature, kPanelSelector});
        fillSelector(*ctx);
        ctx->shellViewHandler =
            InstallShellHandler(*ctx->shellView, {ui::kEventControlHit, ui::kEventMenuEnableItems}, *ctx);
        showButtonImage(*ctx, kPreviousButton, kPreviousButtonImage, "Previous Panel");
        showButtonImage(*ctx, kNextButton, kNextButtonImage, "Next Panel");
        ctx->switchingContainer = dialog->findControl(ui::ControlID{kShellSignature, kSwitchingContainer});
        ctx->hostArea = dialog->findControl(ui::ControlID{kShellSignature, kPanelHostArea});
        for (const auto& record : ctx->panels) {
            if (record.userPane && ctx->hostArea) {
                const ui::Rect area = ctx->hostArea->frame();
                const ui::Rect pane = record.userPane->frame();
                // The offsets are relative to the host area. A pane still as large as that area
                // lands at 0, 0.
                record.userPane->setFrame(ui::Rect::fromSize(centringOffset(area.width(), pane.width()),
                                                             centringOffset(area.height(), pane.height()),
                                                             pane.width(), pane.height()));
                ui::embedControl(*record.userPane, *ctx->hostArea);
            }
            // Called after the move, so the panel opens with its pane already in the host area.
            if (record.operations.Open) record.operations.Open(record.context);
        }
    }
    // Only a fresh context starts at the first panel; later openings return to the one last shown.
    if (gCurrentPanel == 0) gCurrentPanel = 1;
    showCurrentPanel(*ctx);
    return result;
}

OSStatus Close(PDEContext context) {
    OSStatus result = TarvoPDEClose(context);
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    for (const auto& record : ctx->panels)
        if (record.operations.Close) record.operations.Close(record.context);
    // The other handlers, the shell view and the panes are kept for the next Open.
    ctx->openWindowHandler.remove();
    return result;
}

OSStatus Terminate(PDEContext context, OSStatus status) {
    OSStatus result = TarvoPDETerminate(context, status);
    auto* ctx = asContext(context);
    if (!ctx) return kPMInvalidPDEContext;
    ctx->title.clear();
    for (auto& record : ctx->panels) {
        // Panels end first, while the context, the PPD and the installable options still exist.
        if (record.operations.Terminate) record.operations.Terminate(record.context, status);
        record.title.clear();
        record.kind.clear();
    }
    ctx->images.reset();
    // These handlers hold a reference to the context, so they must be gone before it is deleted.
    for (ui::EventHandlerRef* handler : {&ctx->openWindowHandler, &ctx->shellViewHandler, &ctx->initWindowHandler,
                                         &ctx->defaultButtonHandler, &ctx->cancelButtonHandler}) {
        // If none is installed, the status from TarvoPDETerminate is returned unchanged.
        if (!handler->installed()) continue;
        handler->remove();
        result = noErr;  // removing a handler cannot fail here
    }
    // The host's handle is invalid from here on, and so is gContext until the next line resets it.
    delete ctx;
    gContext = nullptr;
    PPDCloseCurrent();
    UnloadInstallableOptions();
    TDPFinalize();
    return result;
}

}  // namespace ard::shell
