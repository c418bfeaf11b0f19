// The Special Pages panel at scale. A ticket with 2 covers and n - 2 pages (inserts and
// exception pages half and half) is opened by the panel through its protocol (Prologue,
// Initialize with its Sync read, the first Open building the pane from the bundle's
// interface file and filling the table, Terminate) and every cell's text is produced
// (opening); then one insert is added and the table refilled. The reference, in the same
// run, decodes the same page dictionaries into records without lists or controls. Times
// are thread CPU time. Limits checked after the runs (the process exits 1 when one
// fails): opening at most 15 times the reference and a refill at most 5 times at 1,000
// pages; growth per tenfold (100 to 1,000 to 10,000 pages) at most 15.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "common/entry/Export.h"
#include "common/entry/PluginEntry.h"
#include "platform/core/Bundle.h"
#include "platform/plugin/Boundary.h"
#include "platform/plugin/PDEInterface.h"
#include "platform/print/PrintSession.h"
#include "platform/print/Ticket.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/Window.h"
#include "specialpages/SpecialPageKeys.h"
#include "specialpages/SpecialPagesPanel.h"

using namespace ard;

namespace {

const std::string kBundle = std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin";

DictionaryRef pageDict(std::int64_t start, std::int64_t end, bool insert) {
    auto d = Dictionary::create();
    d->set("StartPage", Value(Integer{start, 8}));
    if (insert) d->set("Quantity", Value(Integer{1 + start % 3, 8}));
    else d->set("EndPage", Value(Integer{end, 8}));
    auto stock = Dictionary::create();
    stock->set("Type", Value(Integer{start % 2 ? 24 : 1, 8}));
    stock->set("Color", Value(Integer{1 + start % 5, 8}));
    d->set("Stock", Value(stock));
    return d;
}

// 2 covers and n - 2 pages: inserts after even pages, exception pages one page long
// between them.
print::TicketRef makeTicket(int n) {
    auto ticket = print::Ticket::create();
    auto inserts = Array::create(), exceptions = Array::create();
    for (int i = 0; i < n - 2; ++i) {
        if (i % 2 == 0) inserts->append(Value(pageDict(2 * i + 2, 0, true)));
        else exceptions->append(Value(pageDict(2 * i + 1, 2 * i + 1, false)));
    }
    ticket->setItem("com.tarvo.print", kInsertListKey, Value(inserts));
    ticket->setItem("com.tarvo.print", kExceptionListKey, Value(exceptions));
    for (const char* key : {kFrontCoverKey, kBackCoverKey}) ticket->setItem("com.tarvo.print", key, Value(pageDict(0, 0, false)));
    ticket->ppdDict()->set(kFrontCoverSheetOption, "Tray1");
    ticket->ppdDict()->set(kBackCoverSheetOption, "Tray2");
    return ticket;
}

// The panel's context with a table in a window, as after its first Open.
struct Panel {
    ui::Window* window = nullptr;
    specialpages::_SpecialPagesContext ctx;
    Panel() {
        window = ui::Application::shared().createWindow("Bench", ui::Rect::fromSize(0, 0, 520, 441));
        ctx.pane = ui::createControl(window->root(), ui::ControlKind::UserPane, ui::ControlID{FourCC("TPDE"), 1},
                                     ui::Rect::fromSize(0, 0, 520, 441));
        ctx.table = static_cast<ui::DataBrowser*>(ui::createControl(
            *ctx.pane, ui::ControlKind::DataBrowser, ui::ControlID{FourCC("TPDE"), 1100}, ui::Rect::fromSize(0, 0, 500, 300)));
        specialpages::_SpecialPagesContext* c = &ctx;
        ctx.table->setCellText([c](ui::DataBrowserItemID id, FourCC column) -> std::string {
            return id >= 1 && id <= c->rows.size() ? specialpages::SpecialPagesCellText(*c, *c->rows[id - 1], column)
                                                   : std::string();
        });
        ctx.built = true;
    }
    ~Panel() {
        ctx.table->setCellText({});
        ui::Application::shared().disposeWindow(window);
    }
    // Every cell, as a front end showing the table reads them.
    std::size_t readCells() const {
        std::size_t bytes = 0;
        for (ui::DataBrowserItemID id : ctx.table->items())
            for (FourCC column : {FourCC("PAGE"), FourCC("TYPE"), FourCC("ATTR")}) bytes += ctx.table->cellText(id, column).size();
        return bytes;
    }
};

ARD_EXPORT OSStatus GetSpecialPagesPanelInterface(PDEInterface** object);

// The panel as the shell drives it: its pane shown in a window, a session holding the
// ticket, and the panel's operations from its interface getter.
struct ProtocolPanel {
    ui::Window* window = nullptr;
    ui::Control* pane = nullptr;
    print::PrintSession session;
    PDEInterface* object = nullptr;
    PDEContext context = nullptr;
    explicit ProtocolPanel(const print::TicketRef& ticket) {
        window = ui::Application::shared().createWindow("Bench", ui::Rect::fromSize(0, 0, 540, 491));
        pane = ui::createControl(window->root(), ui::ControlKind::UserPane, ui::ControlID{FourCC("Tpnl"), 5},
                                 ui::Rect::fromSize(0, 0, 520, 441));
        window->show();
        session.setTicket(print::kPrintSettingsTicket, ticket);
        GetSpecialPagesPanelInterface(&object);
    }
    ~ProtocolPanel() {
        entry::Release(&object);
        ui::Application::shared().disposeWindow(window);
    }
    // Prologue to the first Open; false when a step fails or the table is missing.
    bool open() {
        uint32_t creator = 0, width = 0, height = 0, flags = 0;
        const char *kind = nullptr, *title = nullptr;
        PanelOperations& ops = *object->operations;
        return ops.Prologue(&context, &creator, &kind, &title, &width, &height) == noErr &&
               ops.Initialize(context, &flags, nullptr, plugin::toC(pane), plugin::toC(&session)) == noErr &&
               ops.Open(context) == noErr && table();
    }
    void terminate() {
        if (context) object->operations->Terminate(context, noErr);
        context = nullptr;
    }
    ui::DataBrowser* table() const {
        return dynamic_cast<ui::DataBrowser*>(window->findControl(ui::ControlID{FourCC("TPDE"), 1100}));
    }
    std::size_t readCells() const {
        std::size_t bytes = 0;
        ui::DataBrowser* t = table();
        for (ui::DataBrowserItemID id : t->items())
            for (FourCC column : {FourCC("PAGE"), FourCC("TYPE"), FourCC("ATTR")}) bytes += t->cellText(id, column).size();
        return bytes;
    }
};

// The reference: the page dictionaries decoded into records.
std::size_t decodeRecords(const print::Ticket& ticket) {
    std::vector<std::unique_ptr<SpecialPage>> records;
    for (const char* key : {kInsertListKey, kExceptionListKey})
        if (const Value* v = ticket.item(key); v && v->array())
            for (const Value& item : *v->array())
                if (auto d = item.dictionary()) {
                    if (key == kInsertListKey) records.push_back(std::make_unique<Insert>(d));
                    else records.push_back(std::make_unique<ExceptionPage>(d));
                }
    for (const char* key : {kFrontCoverKey, kBackCoverKey})
        if (const Value* v = ticket.item(key); v && v->dictionary()) records.push_back(std::make_unique<Cover>(v->dictionary()));
    return records.size();
}

std::map<std::string, double> gMedians;  // name/n -> median seconds

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// This thread's CPU time: other processes on a loaded machine do not lengthen it the way
// they lengthen wall time, which matters for the growth between runs of different sizes.
double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times fn over the benchmark's iterations (thread CPU time); records min, median and max.
// setUp, when given, runs untimed before each iteration.
void timed(benchmark::State& state, const std::string& name, const std::function<void()>& fn,
           const std::function<void()>& setUp = {}) {
    std::vector<double> runs;
    for (auto _ : state) {
        if (setUp) setUp();
        const double start = threadSeconds();
        fn();
        runs.push_back(threadSeconds() - start);
    }
    if (runs.empty()) return;
    state.counters["min_ms"] = *std::min_element(runs.begin(), runs.end()) * 1e3;
    state.counters["median_ms"] = median(runs) * 1e3;
    state.counters["max_ms"] = *std::max_element(runs.begin(), runs.end()) * 1e3;
    gMedians[name + "/" + std::to_string(state.range(0))] = median(runs);
}

void BM_DecodeRecords(benchmark::State& state) {
    auto ticket = makeTicket(int(state.range(0)));
    timed(state, "decode", [&] { benchmark::DoNotOptimize(decodeRecords(*ticket)); });
}

void BM_OpenPanel(benchmark::State& state) {
    auto ticket = makeTicket(int(state.range(0)));
    if (!Bundle::open(kBundle)) {
        state.SkipWithError("no Trellan bundle");
        return;
    }
    bool opened = true;
    timed(state, "open", [&] {
        ProtocolPanel panel(ticket);
        opened = panel.open() && opened;
        if (opened) benchmark::DoNotOptimize(panel.readCells());
        panel.terminate();
    });
    if (!opened) state.SkipWithError("the panel did not open with its table");
}

void BM_RefillAfterOneInsert(benchmark::State& state) {
    auto ticket = makeTicket(int(state.range(0)));
    Panel panel;
    specialpages::SpecialPagesSyncTicket(panel.ctx, ticket, true);
    Insert added;
    added.setStartPage(7);
    // Each iteration starts again from the ticket's pages, so every refill is at the same size.
    timed(
        state, "refill",
        [&] {
            panel.ctx.pages.inserts.add(added);
            specialpages::UpdateSpecialPagesSummary(panel.ctx);
            benchmark::DoNotOptimize(panel.readCells());
        },
        [&] { specialpages::SpecialPagesSyncTicket(panel.ctx, ticket, true); });
}

BENCHMARK(BM_DecodeRecords)->ArgName("pages")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPanel)->ArgName("pages")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefillAfterOneInsert)->ArgName("pages")->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto at = [](const char* name, int n) { return gMedians[std::string(name) + "/" + std::to_string(n)]; };
    if (at("decode", 1000) <= 0 || at("open", 10000) <= 0) return 0;  // a filtered run checks nothing
    struct Check {
        const char* what;
        double value, limit;
    };
    const Check checks[] = {
        {"open / decode at 1000 pages", at("open", 1000) / at("decode", 1000), 15},
        {"refill / decode at 1000 pages", at("refill", 1000) / at("decode", 1000), 5},
        {"open growth 100 -> 1000", at("open", 1000) / at("open", 100), 15},
        {"open growth 1000 -> 10000", at("open", 10000) / at("open", 1000), 15},
    };
    int failed = 0;
    for (const Check& c : checks) {
        const bool ok = c.value <= c.limit;
        std::printf("%-32s %8.2f (limit %g) %s\n", c.what, c.value, c.limit, ok ? "ok" : "TOO SLOW");
        failed += ok ? 0 : 1;
    }
    std::printf("open at 1000 pages: %.2f ms (target under 50 ms)\n", at("open", 1000) * 1e3);
    return failed ? 1 : 0;
}
