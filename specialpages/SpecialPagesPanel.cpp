#include "specialpages/SpecialPagesPanel.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <typeinfo>

#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/Localization.h"
#include "common/ticket/SettingMaps.h"
#include "common/ticket/TicketAccess.h"
#include "platform/core/Status.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/plugin/Boundary.h"
#include "platform/ui/Application.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/Control.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/Window.h"
#include "specialpages/CoversDialog.h"
#include "specialpages/SpecialPageKeys.h"
#include "specialpages/SpecialPagesDialogs.h"
#include "specialpages/SpecialPagesTicket.h"
#include "specialpages/SyncCovers.h"
#include "stock/StockMenus.h"

namespace ard::specialpages {

_SpecialPagesContext* gSpecialPagesContext = nullptr;

namespace {
constexpr const char* kInterfaceFile = "SpecialPages";
constexpr const char* kWindowName = "SpecialPages";
constexpr const char* kJobLevelStockKey = "com.tarvo.print.JobLevelStock";
constexpr const char* kNUpKey = "com.apple.print.PrintSettings.PMLayoutNUp";
constexpr const char* kDuplexingKey = "com.apple.print.PrintSettings.PMDuplexing";
constexpr FourCC kPageColumn{"PAGE"}, kTypeColumn{"TYPE"}, kAttributesColumn{"ATTR"};
constexpr std::int32_t kInserterSource = 10;

// The buttons: ID, label key and icon.
struct ButtonRow {
    std::int32_t id;
    const char* label;
    const char* icon;
};
constexpr ButtonRow kButtons[] = {
    {kAddCoversButton, "Add Covers Command", "ButtonGraphic_AddCovers.icns"},
    {kAddInsertsButton, "Add Inserts Command", "ButtonGraphic_AddInserts.icns"},
    {kAddExceptionsButton, "Add Exceptions Command", "ButtonGraphic_AddExceptions.icns"},
    {kEditButton, "Edit Command", "ButtonGraphic_Edit.icns"},
    {kDeleteButton, "Delete Command", "ButtonGraphic_Delete.icns"},
    {kDeleteAllButton, "Delete All Command", "ButtonGraphic_DeleteAll.icns"},
    {kUndoButton, "Undo Command", "ButtonGraphic_Undo.icns"},
    {kMoveUpButton, "Move Up Command", "ButtonGraphic_Move_Up.icns"},
    {kMoveDownButton, "Move Down Command", "ButtonGraphic_Move_Down.icns"},
};

// A control of the panel's own pane (other panes of the window use the same IDs).
ui::Control* button(const _SpecialPagesContext& ctx, std::int32_t id) {
    return ctx.pane ? ui::findControlIn(*ctx.pane, ui::ControlID{FourCC("TPDE"), id}) : nullptr;
}

std::unique_ptr<Cover> copyOf(const std::unique_ptr<Cover>& c) { return c ? c->cloneCover() : nullptr; }

SpecialPagesState copyOf(const SpecialPagesState& s) {
    SpecialPagesState copy;
    copy.front = copyOf(s.front);
    copy.back = copyOf(s.back);
    copy.inserts.copyPagesExactly(s.inserts);
    copy.exceptions.copyPagesExactly(s.exceptions);
    return copy;
}

// The pages in their ticket form, for telling whether a read changed them.
Value ticketForm(const SpecialPagesState& s) {
    auto d = Dictionary::create();
    if (s.front) d->set("front", Value(s.front->asTicket()));
    if (s.back) d->set("back", Value(s.back->asTicket()));
    if (auto a = s.inserts.asTicket()) d->set("inserts", Value(a));
    if (auto a = s.exceptions.asTicket()) d->set("exceptions", Value(a));
    return Value(d);
}

bool isCover(const _SpecialPagesContext& ctx, const SpecialPage* p) {
    return p && (p == ctx.pages.front.get() || p == ctx.pages.back.get());
}

// The rows hold the panel's own pages only, so the class tells the list. The records
// are of these very classes, so their type is compared, not searched (every cell asks).
const Insert* asInsert(const _SpecialPagesContext&, const SpecialPage* p) {
    return p && typeid(*p) == typeid(Insert) ? static_cast<const Insert*>(p) : nullptr;
}
const ExceptionPage* asException(const _SpecialPagesContext&, const SpecialPage* p) {
    return p && typeid(*p) == typeid(ExceptionPage) ? static_cast<const ExceptionPage*>(p) : nullptr;
}

std::vector<const SpecialPage*> selectedPages(const _SpecialPagesContext& ctx) {
    std::vector<const SpecialPage*> out;
    if (!ctx.table) return out;
    for (ui::DataBrowserItemID id : ctx.table->selection())
        if (id >= 1 && id <= ctx.rows.size()) out.push_back(ctx.rows[id - 1]);
    return out;
}

void updateAddButtons(const _SpecialPagesContext& ctx) {
    const bool allowed = !ctx.nUp && !ctx.booklet;
    for (std::int32_t id : {kAddInsertsButton, kAddExceptionsButton})
        if (ui::Control* b = button(ctx, id)) b->setEnabled(allowed);
}

// The place in the insert list of row id's page, -1 when it is not an insert: as the
// last fill found it, or searched when the list changed since.
long insertPlace(const _SpecialPagesContext& ctx, ui::DataBrowserItemID id) {
    if (id < 1 || id > ctx.rows.size()) return -1;
    const SpecialPage* page = ctx.rows[id - 1];
    const long at = id <= ctx.rowPlaces.size() ? ctx.rowPlaces[id - 1] : -1;
    if (at >= 0 && ctx.pages.inserts.pageAtIndex(at) == page) return at;
    return asInsert(ctx, page) ? ctx.pages.inserts.indexOfPage(page) : -1;
}

// Runs at every selection event (one per row when many are selected): it looks at the
// selection's size and last row only.
void updateButtons(const _SpecialPagesContext& ctx) {
    if (!ctx.built) return;
    auto enable = [&ctx](std::int32_t id, bool on) {
        if (ui::Control* b = button(ctx, id)) b->setEnabled(on);
    };
    // A fill numbers the rows 1 to n and the table selects only rows it holds.
    const std::vector<ui::DataBrowserItemID> none;
    const auto& selection = ctx.table ? ctx.table->selection() : none;
    enable(kEditButton, selection.size() == 1);
    enable(kDeleteButton, !selection.empty());
    enable(kDeleteAllButton, !ctx.rows.empty());
    enable(kUndoButton, ctx.undo.has_value());
    const long last = selection.empty() ? -1 : insertPlace(ctx, selection.back());
    enable(kMoveUpButton, ctx.pages.inserts.canPromoteAt(last));
    enable(kMoveDownButton, ctx.pages.inserts.canDemoteAt(last));
    updateAddButtons(ctx);
}

// Row IDs are display positions: the rows are all new after every fill.
void fillTable(_SpecialPagesContext& ctx, std::vector<const SpecialPage*> keep) {
    ctx.rows = SpecialPagesInTableOrder(ctx.pages);
    // The inserts come in list order, so the k-th insert row holds the list's k-th insert.
    ctx.rowPlaces.assign(ctx.rows.size(), -1);
    long inserts = 0;
    for (std::size_t i = 0; i < ctx.rows.size(); ++i)
        if (asInsert(ctx, ctx.rows[i])) ctx.rowPlaces[i] = inserts++;
    ctx.words = {};
    if (!ctx.table) return;
    ctx.table->removeItems({});
    std::vector<ui::DataBrowserItemID> ids(ctx.rows.size());
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = ui::DataBrowserItemID(i + 1);
    ctx.table->addItems(ids);
    std::vector<ui::DataBrowserItemID> selection;
    if (!keep.empty()) {
        // The kept pages' rows, found by halving a list of the rows sorted by page.
        std::vector<std::pair<const SpecialPage*, ui::DataBrowserItemID>> byPage(ctx.rows.size());
        for (std::size_t i = 0; i < ctx.rows.size(); ++i) byPage[i] = {ctx.rows[i], ids[i]};
        std::sort(byPage.begin(), byPage.end());
        for (const SpecialPage* p : keep) {
            auto it = std::lower_bound(byPage.begin(), byPage.end(), std::make_pair(p, ui::DataBrowserItemID(0)));
            if (it != byPage.end() && it->first == p) selection.push_back(it->second);
        }
    }
    ctx.table->setSelection(selection);
    ctx.table->updateItems();
    updateButtons(ctx);
}

std::string localized(const Bundle* b, const char* key) { return b ? b->localizedString(key) : std::string(); }

// The localised text of key, looked up at its first use after a fill.
const std::string& word(const _SpecialPagesContext& ctx, const char* key) {
    for (const auto& [k, text] : ctx.words.localized)
        if (k == key) return text;
    return ctx.words.localized.emplace_back(key, localized(ctx.bundle.get(), key)).second;
}

// The cover's printing text in the map the covers dialog uses for this job; the other
// map when that one has no row for the value; nothing without a two-sided setting.
std::optional<std::string> coverPrinting(const _SpecialPagesContext& ctx, const Cover& c) {
    if (!ctx.duplexing) return std::nullopt;
    const bool duplex = *ctx.duplexing == 2 || *ctx.duplexing == 3;
    const SettingMap* inUse = duplex ? CoverSidesDuplexImagedMap : CoverSidesSimplexImagedMap;
    const SettingMap* other = duplex ? CoverSidesSimplexImagedMap : CoverSidesDuplexImagedMap;
    const char* key = LocalizedKeyForTicketValue(inUse, c.sidesImaged());
    if (!key) key = LocalizedKeyForTicketValue(other, c.sidesImaged());
    if (!key) return std::nullopt;
    return word(ctx, key);
}

// The attribute items are joined with "; ".
void appendItem(std::string& text, const std::string& item) {
    if (!text.empty()) text += "; ";
    text += item;
}

// Appends the stock's items to text.
void appendStockItems(const _SpecialPagesContext& ctx, const Stock& s, std::string& text) {
    if (s.source() != kValueNotSet) {
        if (s.source() == kInserterSource) {
            if (!ctx.words.inserterName) ctx.words.inserterName = PostPrintInserterName(ctx.bundle.get());
            if (*ctx.words.inserterName) appendItem(text, **ctx.words.inserterName);
        }
        return;
    }
    auto addSet = [&text](const std::optional<std::string>& t) {
        if (t && !t->empty()) appendItem(text, *t);
    };
    // Looked up once per fill for each value: pages mostly share their papers.
    auto once = [&ctx](int field, std::int32_t value, std::int32_t count, const auto& lookUp) -> const auto& {
        auto [at, added] = ctx.words.stockTexts.try_emplace({field, value, count});
        if (added) at->second = lookUp();
        return at->second;
    };
    if (s.size() != kValueNotSet)
        addSet(once(0, s.size(), 0, [&s] { return StockChoiceText("PageSize", s.size()); }));
    if (s.color() == kStockColorCustom) addSet(s.customColor());
    else if (s.color() != kValueNotSet)
        addSet(once(1, s.color(), 0, [&s] { return StockChoiceText("MediaColor", s.color()); }));
    // An ordered or custom type shows the stock's own type name, any other type depends
    // on the type and its count alone.
    if (s.type() == kStockTypeOrdered || s.type() == kStockTypeCustom) addSet(StockTypeText(ctx.bundle.get(), s));
    else if (s.type() != kValueNotSet)
        addSet(once(2, s.type(), s.modulus(), [&ctx, &s] { return StockTypeText(ctx.bundle.get(), s); }));
}

// Buttons of the two delete confirmations: No (the default), Yes.
bool confirmed(const _SpecialPagesContext& ctx, const char* messageKey) {
    const Bundle* b = ctx.bundle.get();
    ui::AlertRequest alert;
    alert.level = ui::AlertLevel::Caution;
    alert.title = localized(b, "Delete Special Pages Title");
    alert.message = localized(b, messageKey);
    alert.buttons = {localized(b, "No Command"), localized(b, "Yes Command")};
    alert.defaultButton = 0;
    alert.cancelButton = 0;
    return ui::Application::shared().alert(alert) == 1;
}

// Moves the selected inserts one place as a block: from the top for Up, from the bottom
// for Down, none passing a selected neighbour that could not move.
void moveSelection(_SpecialPagesContext& ctx, bool up) {
    if (!ctx.table) return;
    InsertList& list = ctx.pages.inserts;
    std::vector<long> places;
    for (ui::DataBrowserItemID id : ctx.table->selection())
        if (const long at = insertPlace(ctx, id); at >= 0) places.push_back(at);
    if (up) std::sort(places.begin(), places.end());
    else std::sort(places.begin(), places.end(), std::greater<>());
    // A move swaps an insert with the one before (after) it, so the inserts still to move,
    // further down (up), keep their places, and one that stayed is never moved later.
    std::vector<bool> stayed(std::size_t(list.count()), false);
    for (long at : places) {
        const long neighbour = up ? at - 1 : at + 1;
        const bool blocked = neighbour >= 0 && neighbour < list.count() && stayed[std::size_t(neighbour)];
        if (blocked || !(up ? list.canPromoteAt(at) : list.canDemoteAt(at))) {
            stayed[std::size_t(at)] = true;
            continue;
        }
        if (up) list.promoteAt(at);
        else list.demoteAt(at);
    }
}

void runCovers(_SpecialPagesContext& ctx) {
    // The level is taken before the dialog and kept only when it changed the covers.
    SpecialPagesState before = copyOf(ctx.pages);
    std::int32_t result = 2;
    const Stock* jobStock = ctx.jobStock ? &*ctx.jobStock : nullptr;
    RunModalCoversDialog(ctx.bundle.get(), kDialogModeAdd, jobStock, &ctx.pages.front, &ctx.pages.back, &result,
                         nullptr);
    if (result == 1) ctx.undo = std::move(before);
}

SpecialPagesDialogHost dialogHost(_SpecialPagesContext& ctx) {
    _SpecialPagesContext* c = &ctx;
    SpecialPagesDialogHost host;
    host.saveUndoState = [c] {
        c->previousUndo = std::move(c->undo);
        SaveUndoState(*c);
    };
    host.revertUndoState = [c] {
        c->undo = std::move(c->previousUndo);
        c->previousUndo.reset();
    };
    return host;
}

print::TicketRef currentTicket(const _SpecialPagesContext& ctx) {
    print::TicketRef ticket;
    if (ctx.session) shell::GetPrintSettingsTicket(ctx.session, ticket);
    return ticket;
}

// Several pages per sheet and booklet layout, as the ticket says now.
void readLayout(_SpecialPagesContext& ctx, const print::Ticket& t) {
    bool on = false;
    ctx.nUp = print::PMTicketGetBoolean(t, kNUpKey, on) == noErr && on;
    on = false;
    ctx.booklet = print::PMTicketGetBoolean(t, kBookletLayoutKey, on) == noErr && on;
}

void edit(_SpecialPagesContext& ctx, const SpecialPage* page, std::int32_t& result) {
    const Stock* jobStock = ctx.jobStock ? &*ctx.jobStock : nullptr;
    if (isCover(ctx, page)) {
        SpecialPagesState before = copyOf(ctx.pages);
        RunModalCoversDialog(ctx.bundle.get(), kDialogModeEdit, jobStock, &ctx.pages.front, &ctx.pages.back, &result,
                             nullptr);
        if (result == 1) ctx.undo = std::move(before);
    } else if (const Insert* i = asInsert(ctx, page)) {
        RunModalInsertsDialog(ctx.bundle.get(), kDialogModeEdit, jobStock, &ctx.pages.inserts, i, &result,
                              dialogHost(ctx));
    } else if (const ExceptionPage* e = asException(ctx, page)) {
        RunModalExceptionsDialog(ctx.bundle.get(), kDialogModeEdit, jobStock, currentTicket(ctx), &ctx.pages.exceptions,
                                 e, &result, dialogHost(ctx));
    }
}

// A click on one of the buttons.
OSStatus buttonHit(_SpecialPagesContext& ctx, std::int32_t id) {
    const Stock* jobStock = ctx.jobStock ? &*ctx.jobStock : nullptr;
    auto keep = selectedPages(ctx);
    std::int32_t result = 1;
    switch (id) {
    case kAddCoversButton: runCovers(ctx); result = 1; break;
    case kAddInsertsButton:
    case kAddExceptionsButton:
        if (auto ticket = currentTicket(ctx)) readLayout(ctx, *ticket);
        if (ctx.nUp || ctx.booklet) {
            updateAddButtons(ctx);
            return noErr;
        }
        result = 2;
        if (id == kAddInsertsButton)
            RunModalInsertsDialog(ctx.bundle.get(), kDialogModeAdd, jobStock, &ctx.pages.inserts, nullptr, &result,
                                  dialogHost(ctx));
        else
            RunModalExceptionsDialog(ctx.bundle.get(), kDialogModeAdd, jobStock, currentTicket(ctx),
                                     &ctx.pages.exceptions, nullptr, &result, dialogHost(ctx));
        break;
    case kEditButton: {
        const auto selected = selectedPages(ctx);
        if (selected.size() != 1) return noErr;
        result = 2;
        edit(ctx, selected.front(), result);
        break;
    }
    case kDeleteButton: {
        const auto selected = selectedPages(ctx);
        if (selected.empty() || !confirmed(ctx, "Delete Selected Special Pages")) return noErr;
        SaveUndoState(ctx);
        for (const SpecialPage* p : selected) {
            if (p == ctx.pages.front.get()) ctx.pages.front.reset();
            else if (p == ctx.pages.back.get()) ctx.pages.back.reset();
            else if (ctx.pages.inserts.remove(p) != noErr) ctx.pages.exceptions.remove(p);
        }
        keep.clear();
        break;
    }
    case kDeleteAllButton:
        if (!confirmed(ctx, "Delete All Special Pages")) return noErr;
        SaveUndoState(ctx);
        ctx.pages.front.reset();
        ctx.pages.back.reset();
        ctx.pages.inserts.clear();
        ctx.pages.exceptions.clear();
        keep.clear();
        break;
    case kUndoButton:
        if (!ctx.undo) return noErr;
        ctx.pages = std::move(*ctx.undo);
        ctx.undo.reset();
        keep.clear();
        break;
    case kMoveUpButton:
    case kMoveDownButton:
        SaveUndoState(ctx);
        moveSelection(ctx, id == kMoveUpButton);
        break;
    default: return eventNotHandledErr;
    }
    if (result == 1) fillTable(ctx, keep);
    return noErr;
}

// Builds the pane once: the window's user pane 1 centred in the parent view, the table's
// columns and cells, the buttons' titles and icons.
void buildPane(_SpecialPagesContext& ctx) {
    shell::PanelWindow window(ctx.bundle.get(), kInterfaceFile, kWindowName);
    if (!window.fileLoaded()) {
        std::fprintf(stderr, "!! Failed to load nib from bundle.\n");
        return;
    }
    if (!window) {
        std::fprintf(stderr, "!! Failed to create window from nib.\n");
        return;
    }
    ui::Control* pane = window.control(kSpecialPagesPane);
    if (!pane || ui::embedControl(*pane, *ctx.parentView) != noErr) {
        std::fprintf(stderr, "!! Failed to get user pane control reference.\n");
        return;
    }
    const ui::Rect parent = ctx.parentView->frame(), own = pane->frame();
    const int dx = parent.width() / 2 - own.width() / 2, dy = parent.height() / 2 - own.height() / 2;
    pane->setFrame(ui::Rect::fromSize(dx < 0 ? 0 : dx, dy, own.width(), own.height()));
    ctx.pane = pane;
    ctx.built = true;
    const Bundle* bundle = ctx.bundle.get();

    ctx.table = dynamic_cast<ui::DataBrowser*>(button(ctx, kSpecialPagesTable));
    if (ctx.table) {
        std::vector<ui::DataBrowserColumn> columns = ctx.table->columns();
        ctx.table->removeAllColumns();
        for (auto column : columns) {
            column.title = localized(bundle, column.title.c_str());
            ctx.table->addColumn(column);
        }
        _SpecialPagesContext* c = &ctx;
        ctx.table->setCellText([c](ui::DataBrowserItemID id, FourCC column) -> std::string {
            if (id < 1 || id > c->rows.size()) return {};
            return SpecialPagesCellText(*c, *c->rows[id - 1], column);
        });
        ctx.handlers.push_back(ctx.table->installHandler(
            {ui::kEventDataBrowserSelectionSetChanged, ui::kEventDataBrowserItemSelected,
             ui::kEventDataBrowserItemDeselected},
            [c](ui::Event&) -> OSStatus {
                updateButtons(*c);
                return eventNotHandledErr;
            }));
    }
    for (const ButtonRow& row : kButtons) {
        ui::Control* b = button(ctx, row.id);
        if (!b) continue;
        SetLocalizedControlTitle(bundle, row.label, b);
        b->setHelpTag(localized(bundle, row.label));
        if (auto* bevel = dynamic_cast<ui::BevelButton*>(b)) {
            // Decoded when the button is first drawn.
            if (std::string path = bundle->resourcePath(row.icon); !path.empty()) bevel->setImageFile(path, row.icon);
        }
    }
    // Each row of buttons (the picture above the title) widens a button whose localised
    // title needs more than its frame, moving the ones after it along.
    for (const auto& row : {std::initializer_list<std::int32_t>{kAddCoversButton, kAddInsertsButton, kAddExceptionsButton},
                            std::initializer_list<std::int32_t>{kEditButton, kDeleteButton, kDeleteAllButton, kUndoButton,
                                                                kMoveUpButton, kMoveDownButton}}) {
        int shift = 0;
        for (std::int32_t id : row)
            if (ui::Control* b = button(ctx, id)) {
                const ui::Rect f = b->frame();
                const int width = std::max(f.width(), graphics::controlTextWidth(b->title(), b->fontSize()) + 16);
                b->setFrame(ui::Rect::fromSize(f.left + shift, f.top, width, f.height()));
                shift += width - f.width();
            }
    }
    _SpecialPagesContext* c = &ctx;
    ctx.handlers.push_back(ctx.parentView->installHandler({ui::kEventControlHit}, [c](ui::Event& e) -> OSStatus {
        if (!e.control || e.control->id().signature != FourCC("TPDE")) return eventNotHandledErr;
        for (const ButtonRow& row : kButtons)
            if (e.control->id().id == row.id) return buttonHit(*c, row.id);
        return eventNotHandledErr;
    }));
}

struct SpecialPagesPanel : shell::BuiltInPanel<SpecialPagesPanel, _SpecialPagesContext> {
    static constexpr FourCC kCreator{"TPDE"};
    static constexpr const char* kTitleKey = "SpecialPagesTitle";
    static constexpr const char* kInterfaceFile = "SpecialPages";
    static constexpr const char* kWindowName = "SpecialPages";

    static OSStatus Prologue(PDEContext* context, uint32_t* creator, const char** kind, const char** title,
                             uint32_t* w, uint32_t* h) {
        OSStatus st = BuiltInPanel::Prologue(context, creator, kind, title, w, h);
        if (st == noErr && context) gSpecialPagesContext = static_cast<_SpecialPagesContext*>(*context);
        return st;
    }

    static OSStatus Initialize(PDEContext c, uint32_t*, PDEHostRef, PDEControlRef parentView, PMPrintSession session) {
        auto* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        ctx->parentView = plugin::fromC(parentView);
        ctx->ppd = PPDGetCurrent();
        ctx->session = session;
        return Sync(c, session, 1);
    }

    static OSStatus SyncTicket(_SpecialPagesContext& ctx, const print::TicketRef& ticket, bool reinitialize) {
        return SpecialPagesSyncTicket(ctx, ticket, reinitialize);
    }

    // The first Open builds the pane, or has the shell build it when it first shows the
    // pane; every Open fills the table again.
    static OSStatus Open(PDEContext c) {
        auto* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        ctx->opened = true;
        if (!ctx->parentView) return noErr;
        if (!ctx->bundle) {
            std::fprintf(stderr, "!! Failed to load nib from bundle.\n");
            return noErr;
        }
        if (!ctx->built && !ctx->parentView->visible()) {
            shell::BuildWhenFirstShown(ctx->parentView, [ctx] {
                buildPane(*ctx);
                if (ctx->built) fillTable(*ctx, {});
            });
            return noErr;
        }
        if (!ctx->built) buildPane(*ctx);
        if (ctx->built) fillTable(*ctx, selectedPages(*ctx));
        return noErr;
    }

    // The table's callbacks and the process-wide pointer go before the context.
    static OSStatus Terminate(PDEContext c, OSStatus) {
        auto* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        if (ctx->table) {
            ctx->table->setCellText({});
            ctx->table->removeItems({});
        }
        ctx->handlers.clear();
        shell::ForgetPaneBuild(ctx->parentView);
        if (gSpecialPagesContext == ctx) gSpecialPagesContext = nullptr;
        delete ctx;
        return noErr;
    }
};
}  // namespace

OSStatus SpecialPagesSyncTicket(_SpecialPagesContext& ctx, const print::TicketRef& ticket, bool reinitialize) {
    if (!ticket) return kPMInvalidTicket;
    print::Ticket& t = *ticket;
    readLayout(ctx, t);
    std::int32_t duplexing = 0;
    ctx.duplexing.reset();
    if (print::PMTicketGetSInt32(t, kDuplexingKey, duplexing) == noErr) ctx.duplexing = duplexing;
    OSStatus st = noErr;
    if (!reinitialize) {
        WriteSpecialPageList(t, kInsertListKey, ctx.pages.inserts);
        WriteSpecialPageList(t, kExceptionListKey, ctx.pages.exceptions);
        st = SyncCovers(ticket, kCoverSyncWrite, ctx.pages.front, ctx.pages.back);
    } else {
        // Only an undo level needs the comparison.
        const Value before = ctx.undo ? ticketForm(ctx.pages) : Value();
        ctx.rows.clear();  // the pages they name go now
        ctx.rowPlaces.clear();
        ReadSpecialPageList(t, kInsertListKey, ctx.pages.inserts);
        ReadSpecialPageList(t, kExceptionListKey, ctx.pages.exceptions);
        DictionaryRef stock;
        ctx.jobStock.reset();
        if (print::PMTicketGetCFDictionary(t, kJobLevelStockKey, stock) == noErr && stock) ctx.jobStock.emplace(stock);
        st = SyncCovers(ticket, kCoverSyncRead, ctx.pages.front, ctx.pages.back);
        // The undo level belongs to the pages it was taken from.
        if (ctx.undo && !(ticketForm(ctx.pages) == before)) {
            ctx.undo.reset();
            ctx.previousUndo.reset();
        }
        if (ctx.built) fillTable(ctx, {});
    }
    updateAddButtons(ctx);
    return st;
}

void SaveUndoState(_SpecialPagesContext& ctx) { ctx.undo = copyOf(ctx.pages); }

void UpdateSpecialPagesSummary(_SpecialPagesContext& ctx) { fillTable(ctx, selectedPages(ctx)); }

std::vector<const SpecialPage*> SpecialPagesInTableOrder(const SpecialPagesState& pages) {
    std::vector<const SpecialPage*> rows;
    rows.reserve(std::size_t(pages.inserts.count() + pages.exceptions.count() + 2));
    if (pages.front) rows.push_back(pages.front.get());
    long i = 0, e = 0;
    while (i < pages.inserts.count() || e < pages.exceptions.count()) {
        const SpecialPage* insert = pages.inserts.pageAtIndex(i);
        const SpecialPage* exception = pages.exceptions.pageAtIndex(e);
        if (exception && (!insert || exception->startPage() <= insert->startPage())) {
            rows.push_back(exception);
            ++e;
        } else {
            rows.push_back(insert);
            ++i;
        }
    }
    if (pages.back) rows.push_back(pages.back.get());
    return rows;
}

std::string SpecialPagesCellText(const _SpecialPagesContext& ctx, const SpecialPage& page, FourCC column) {
    const bool cover = &page == ctx.pages.front.get() || &page == ctx.pages.back.get();
    const Insert* insert = cover ? nullptr : asInsert(ctx, &page);
    const ExceptionPage* exception = cover || insert ? nullptr : asException(ctx, &page);
    if (column == kPageColumn) {
        if (&page == ctx.pages.front.get()) return word(ctx, "SpecialPageSummaryFront");
        if (&page == ctx.pages.back.get()) return word(ctx, "SpecialPageSummaryBack");
        if (insert)
            return insert->startPage() == 0 ? word(ctx, "SpecialPageSummaryBefore1") : std::to_string(insert->startPage());
        if (exception)
            return exception->startPage() == exception->endPage()
                       ? std::to_string(exception->startPage())
                       : std::to_string(exception->startPage()) + "-" + std::to_string(exception->endPage());
        return {};
    }
    if (column == kTypeColumn)
        return word(ctx, insert ? "SpecialPageSummaryInsert"
                                : exception ? "SpecialPageSummaryException" : "SpecialPageSummaryCover");
    if (column != kAttributesColumn) return {};
    // The paper name ("%@ %@"), the page's own setting ("%@ [%d]" for a quantity), the stock.
    std::string text;
    const Stock& s = page.stock();
    if (!s.customName().empty()) text = word(ctx, "Paper Name Label") + " " + s.customName();
    if (insert) {
        appendItem(text, word(ctx, "InsertSummaryQuantity") + " [" + std::to_string(insert->quantity()) + "]");
    } else if (exception) {
        if (const char* key = exception->plex() != kValueNotSet ? LocalizedKeyForTicketValue(PlexMap, exception->plex())
                                                                : nullptr)
            appendItem(text, word(ctx, key));
    } else if (auto printing = coverPrinting(ctx, static_cast<const Cover&>(page))) {
        appendItem(text, *printing);
    }
    appendStockItems(ctx, s, text);
    return text;
}

}  // namespace ard::specialpages

ARD_EXPORT OSStatus GetSpecialPagesPanelInterface(PDEInterface** object) {
    return ard::specialpages::SpecialPagesPanel::GetInterface(object);
}
