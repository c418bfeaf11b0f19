// The Special Pages panel: every special page of the job (covers, inserts, exception
// pages) in one table, with buttons to add, edit, delete, reorder and undo. While it
// exists its context is reachable process-wide, for the dialogs it opens.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/plugin/PDEInterface.h"
#include "platform/ui/EventTarget.h"
#include "shell/BuiltInPanel.h"
#include "specialpages/Cover.h"
#include "specialpages/ExceptionPageList.h"
#include "specialpages/InsertList.h"
#include "stock/Stock.h"

namespace ard::ui {
class Control;
class DataBrowser;
}  // namespace ard::ui

namespace ard::specialpages {

// Control IDs ('TPDE') of window "SpecialPages" of the interface file "SpecialPages".
enum : std::int32_t {
    kSpecialPagesPane = 1,
    kAddCoversButton = 100, kAddInsertsButton = 200, kAddExceptionsButton = 300,
    kSpecialPagesTable = 1100,
    kEditButton = 1200, kDeleteButton = 1300, kDeleteAllButton = 1400, kUndoButton = 1500,
    kMoveUpButton = 1600, kMoveDownButton = 1700,
};

// The job's special pages as one value: what an undo level holds.
struct SpecialPagesState {
    std::unique_ptr<Cover> front, back;
    InsertList inserts;
    ExceptionPageList exceptions;
};

// Texts every row's cells share, looked up at their first use after each fill of the
// table rather than for every cell.
struct SpecialPagesCellWords {
    std::deque<std::pair<const char*, std::string>> localized;  // by key (a deque keeps them in place)
    std::optional<std::optional<std::string>> inserterName;      // once looked up
    // Stock texts by {field (size, colour, type), value, count}: a PPD search each.
    std::map<std::tuple<int, std::int32_t, std::int32_t>, std::optional<std::string>> stockTexts;
};

// Made by Prologue, freed by Terminate.
struct _SpecialPagesContext : shell::PanelContext {
    bool built = false;  // the pane is embedded (on the first Open) and stays until Terminate
    PMPrintSession session = nullptr;
    SpecialPagesState pages;              // the job's special pages
    std::optional<Stock> jobStock;        // "com.tarvo.print.JobLevelStock", when a dictionary
    std::optional<SpecialPagesState> undo;          // one level, taken before the last change
    std::optional<SpecialPagesState> previousUndo;  // the level a failing change gives back
    bool nUp = false, booklet = false;    // several pages per sheet, booklet layout: no inserts, exceptions
    std::optional<std::int32_t> duplexing;  // the job's PMDuplexing, when the ticket has one

    ui::Control* pane = nullptr;  // user pane 1, holding the table and the buttons
    ui::DataBrowser* table = nullptr;
    std::vector<const SpecialPage*> rows;  // the page of row ID i + 1, in display order
    std::vector<long> rowPlaces;           // row ID i + 1's place in the insert list, -1 for other rows
    mutable SpecialPagesCellWords words;   // emptied by each fill
    std::vector<ui::EventHandlerRef> handlers;
};

// The panel's context while one exists, else null.
extern _SpecialPagesContext* gSpecialPagesContext;

// Sync's work on a ticket: reinitialize reads the pages (the table is refilled, the undo
// level kept only when the pages read are the panel's), else writes them.
OSStatus SpecialPagesSyncTicket(_SpecialPagesContext& ctx, const print::TicketRef& ticket, bool reinitialize);
// Replaces the undo level with exact copies (list order kept) of the pages.
void SaveUndoState(_SpecialPagesContext& ctx);
// Refills the table: front cover, inserts and exception pages by startPage (an exception
// first on a tie), back cover; the selection is kept by page; the buttons follow.
void UpdateSpecialPagesSummary(_SpecialPagesContext& ctx);
// A cell's text: column "PAGE", "TYPE" or "ATTR" of page.
std::string SpecialPagesCellText(const _SpecialPagesContext& ctx, const SpecialPage& page, FourCC column);
// The pages in table order.
std::vector<const SpecialPage*> SpecialPagesInTableOrder(const SpecialPagesState& pages);

}  // namespace ard::specialpages
