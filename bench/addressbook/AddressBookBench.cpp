// Address book and fax dialog costs on 10,000 generated contacts (Contacts.h), each against
// a bare baseline doing the same work in the same run:
//   import    importing the vCard file into an empty book, against inserting the same rows
//             with bare prepared statements in one transaction (same schema and pragmas);
//             target <= 2 x;
//   picker    the picker's candidates (InitializeFaxABPicker over the stored book), and the
//             whole picker window opened until its event loop runs, each against a bare
//             SELECT of the same rows into structs; target <= 3 x;
//   search    a keystroke in the picker's search field on "All" (about 20,000 candidates:
//             filter, refill, sort, the first screenful of cells): typing "0" and the
//             cancel button; target median < 5 ms;
//   qt-search the same keystrokes with the Qt front end attached (offscreen, painted), as
//             a person makes them: the key pressed in the search field's line edit and its
//             cancel button clicked; against a bare QAbstractTableModel reset of the same
//             cells in a tree view of the same size, timed in turns; target <= 2 x;
//   cover     the setup's cover preview after a keystroke in the notes, against a bare
//             Cairo PDF page with Pango text read back and drawn by Poppler; target <= 2 x.
// Figures are min / median / max in milliseconds.
// The GLib-based headers before Qt's, whose keywords would clash with them.
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <poppler.h>
#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bench/addressbook/Contacts.h"
#include "host/qt/QtFrontEndImpl.h"
#include "lanfax/AddressBookPicker.h"
#include "lanfax/LANFaxSetup.h"
#include "platform/addressbook/ContactStore.h"
#include "platform/addressbook/StoredAddressBook.h"
#include "platform/addressbook/VCard.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

using namespace ard;

namespace {

constexpr int kContacts = 10000;

struct Stats {
    double min, median, max;  // milliseconds
};

Stats summarize(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}

// Times f runs times after one warm-up run; before (untimed) runs ahead of each.
Stats measure(const std::function<void()>& f, int runs = 21, const std::function<void()>& before = {}) {
    if (before) before();
    f();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (before) before();
        auto t0 = std::chrono::steady_clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return summarize(ms);
}

// Times a and b in turns, each after its own untimed before, so that a change of the
// machine's load slows both alike; one warm-up run of each first.
std::pair<Stats, Stats> measureInTurns(const std::function<void()>& a, const std::function<void()>& beforeA,
                                       const std::function<void()>& b, const std::function<void()>& beforeB, int runs = 21) {
    auto once = [](const std::function<void()>& f, const std::function<void()>& before) {
        before();
        auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    once(a, beforeA);
    once(b, beforeB);
    std::vector<double> ta, tb;
    for (int i = 0; i < runs; ++i) {
        ta.push_back(once(a, beforeA));
        tb.push_back(once(b, beforeB));
    }
    return {summarize(ta), summarize(tb)};
}

void print(const char* name, const Stats& s) {
    std::printf("%-22s min %9.3f ms  median %9.3f ms  max %9.3f ms\n", name, s.min, s.median, s.max);
}

void ratio(const char* name, const Stats& a, const Stats& b, double target) {
    std::printf("%-22s ratio min %.2f  median %.2f  max %.2f  (target <= %.1f)\n", name, a.min / b.min,
                a.median / b.median, a.max / b.max, target);
}

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s: %s\n", sql, error ? error : "?");
        std::exit(1);
    }
}

// A statement that binds its arguments in order, steps once and resets.
struct Insert {
    sqlite3_stmt* stmt = nullptr;
    Insert(sqlite3* db, const char* sql) { sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr); }
    ~Insert() { sqlite3_finalize(stmt); }
    int at = 0;
    Insert& text(const std::optional<std::string>& s) {
        if (s) sqlite3_bind_text(stmt, ++at, s->data(), int(s->size()), SQLITE_STATIC);
        else sqlite3_bind_null(stmt, ++at);
        return *this;
    }
    Insert& integer(sqlite3_int64 v) {
        sqlite3_bind_int64(stmt, ++at, v);
        return *this;
    }
    sqlite3_int64 run(sqlite3* db) {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
        at = 0;
        return sqlite3_last_insert_rowid(db);
    }
};

// The book's own schema and pragmas, then every row of persons and groups in one
// transaction through prepared statements.
void bareInsert(const std::string& path, const std::vector<std::string>& schema,
                const std::vector<addressbook::Person>& persons, const std::vector<addressbook::Group>& groups) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=FULL");
    exec(db, "PRAGMA foreign_keys=ON");
    sqlite3_busy_timeout(db, 5000);
    for (const auto& sql : schema) exec(db, sql.c_str());
    exec(db, "BEGIN IMMEDIATE");
    {
        Insert person(db, "INSERT INTO person(uid, first, last, organization, company) VALUES(?1, ?2, ?3, ?4, ?5)");
        Insert value(db, "INSERT INTO multivalue VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        Insert type(db, "INSERT INTO property_type VALUES(?1, 'string')");
        Insert property(db, "INSERT INTO person_property VALUES(?1, ?2, ?3)");
        Insert line(db, "INSERT INTO vcard_line VALUES(?1, ?2, ?3)");
        Insert group(db, "INSERT INTO ab_group(uid, name) VALUES(?1, ?2)");
        Insert member(db, "INSERT INTO group_member VALUES(?1, (SELECT id FROM person WHERE uid = ?2), ?3)");
        type.text(std::string("com.tarvo.mailbox")).run(db);
        for (const auto& p : persons) {
            const auto id = person.text(p.uid).text(p.firstName).text(p.lastName).text(p.organization).integer(p.company).run(db);
            for (const auto* mv : {&p.phones, &p.emails}) {
                const std::string kind = mv == &p.phones ? "phone" : "email";
                for (std::size_t i = 0; i < mv->items.size(); ++i) {
                    const auto& item = mv->items[i];
                    value.integer(id).text(kind).integer(sqlite3_int64(i)).text(item.identifier).text(item.label);
                    value.text(item.value).integer(item.identifier == mv->primaryIdentifier).run(db);
                }
            }
            for (const auto& [name, v] : p.properties) property.integer(id).text(name).text(v).run(db);
            for (std::size_t i = 0; i < p.extraLines.size(); ++i) line.integer(id).integer(sqlite3_int64(i)).text(p.extraLines[i]).run(db);
        }
        for (const auto& g : groups) {
            const auto id = group.text(g.uid).text(g.name).run(db);
            for (std::size_t i = 0; i < g.members.size(); ++i) member.integer(id).text(g.members[i]).integer(sqlite3_int64(i)).run(db);
        }
    }
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The rows the picker makes its candidates from, straight into structs.
struct BareCandidate {
    std::string uid;
    std::optional<std::string> first, last, organization;
    bool company = false;
    std::string label, number;
};
std::size_t bareSelect(const std::string& path, std::vector<BareCandidate>& out, std::map<std::string, std::vector<std::size_t>>& groups) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT p.id, p.uid, p.first, p.last, p.organization, p.company, m.label, m.value FROM person p "
                       "JOIN multivalue m ON m.person = p.id AND m.property = 'phone' ORDER BY p.id, m.position",
                       -1, &s, nullptr);
    auto text = [&](int col) -> std::optional<std::string> {
        const auto* t = sqlite3_column_text(s, col);
        return t ? std::optional<std::string>(reinterpret_cast<const char*>(t)) : std::nullopt;
    };
    std::map<sqlite3_int64, std::vector<std::size_t>> byPerson;
    out.clear();
    while (sqlite3_step(s) == SQLITE_ROW) {
        byPerson[sqlite3_column_int64(s, 0)].push_back(out.size());
        out.push_back({*text(1), text(2), text(3), text(4), sqlite3_column_int(s, 5) != 0, *text(6), *text(7)});
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "SELECT m.person, g.name FROM group_member m JOIN ab_group g ON g.id = m.grp", -1, &s, nullptr);
    groups.clear();
    while (sqlite3_step(s) == SQLITE_ROW)
        for (auto i : byPerson[sqlite3_column_int64(s, 0)])
            groups[reinterpret_cast<const char*>(sqlite3_column_text(s, 1))].push_back(i);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out.size();
}

// A table model over fixed cells, reset with new ones: the Qt baseline.
class BareModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(cells.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const auto& row = cells[std::size_t(index.row())];
        return index.column() == 0 ? row.first : row.second;
    }
    void reset(std::vector<std::pair<QString, QString>> next) {
        beginResetModel();
        cells = std::move(next);
        endResetModel();
    }
    std::vector<std::pair<QString, QString>> cells;
};

// Until the view shows the change: a model reset lays the view out on a zero timer, whose
// paint request is handled on the next pass.
void showNow(QApplication& app) {
    app.processEvents();
    app.processEvents();
}

ui::Window* front() { return ui::Application::shared().modalWindow(); }
ui::Control* tpde(std::int32_t n) { return front()->findControl(ui::ControlID{FourCC("TPDE"), n}); }

// The first screenful of the person list, as a person sees it after a keystroke.
void readScreen() {
    auto* persons = dynamic_cast<ui::DataBrowser*>(tpde(1001));
    const auto& shown = persons->shownItems();
    for (std::size_t i = 0; i < shown.size() && i < 25; ++i)
        for (const auto& c : persons->columns()) (void)persons->cellText(shown[i], c.property);
}

// Runs the picker modally with the scripted driver as driver; look runs inside it.
void insidePicker(const Bundle& bundle, const std::function<void()>& look) {
    ui::ScriptedDriver driver;
    ui::Driver* before = &ui::Application::shared().driver();
    ui::Application::shared().setDriver(&driver);
    driver.inspect(look).command(FourCC("not!"));
    FaxRecipientList list;
    RunModalFaxABPicker(&bundle, list);
    if (driver.failed()) std::fprintf(stderr, "picker: %s\n", driver.failure().c_str());
    ui::Application::shared().setDriver(before);
}

// The bare cover page: Cairo PDF with Pango text blocks, read back and drawn by Poppler.
struct Sink {
    std::vector<unsigned char> bytes;
    static cairo_status_t write(void* self, const unsigned char* data, unsigned int n) {
        auto& b = static_cast<Sink*>(self)->bytes;
        b.insert(b.end(), data, data + n);
        return CAIRO_STATUS_SUCCESS;
    }
};
void bareCover(const std::vector<std::pair<std::string, std::string>>& blocks, cairo_surface_t* target) {
    Sink sink;
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(&Sink::write, &sink, 612, 792);
    cairo_t* cr = cairo_create(pdf);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_width(layout, (612 - 62) * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    double y = 72;
    for (const auto& [heading, body] : blocks) {
        for (const auto& [text, font] : {std::pair{heading, "DejaVu Sans Bold 12"}, std::pair{body, "DejaVu Sans 12"}}) {
            PangoFontDescription* desc = pango_font_description_from_string(font);
            pango_layout_set_font_description(layout, desc);
            pango_font_description_free(desc);
            pango_layout_set_text(layout, text.c_str(), -1);
            cairo_move_to(cr, 31, y);
            pango_cairo_show_layout(cr, layout);
            int h = 0;
            pango_layout_get_pixel_size(layout, nullptr, &h);
            y += h + 6;
        }
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    cairo_surface_destroy(pdf);
    GBytes* bytes = g_bytes_new(sink.bytes.data(), sink.bytes.size());
    PopplerDocument* doc = poppler_document_new_from_bytes(bytes, nullptr, nullptr);
    PopplerPage* page = poppler_document_get_page(doc, 0);
    cairo_t* out = cairo_create(target);
    cairo_scale(out, 268.0 / 612, 268.0 / 612);
    poppler_page_render(page, out);
    cairo_destroy(out);
    g_object_unref(page);
    g_object_unref(doc);
    g_bytes_unref(bytes);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char tmpl[] = "/tmp/addressbook-bench-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    setenv("ARD_USER_DATA_DIR", root.c_str(), 1);
    setenv("ARD_APPLICATION_SUPPORT_DIR", root.c_str(), 1);
    std::string error;
    auto bundle = Bundle::open(ARD_BUNDLE_DIR "/Trellan.plugin", &error);
    if (!bundle) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string cards = bench::MakeContacts(kContacts);
    std::printf("%d contacts, %zu bytes of vCards\n", kContacts, cards.size());

    // Import, and the bare inserts of what it stored.
    int round = 0;
    std::string importPath;
    const Stats imp = measure(
        [&] {
            auto store = addressbook::ContactStore::open(importPath);
            addressbook::ImportReport report;
            if (!addressbook::importVCards(*store, cards, report, &error)) std::fprintf(stderr, "import: %s\n", error.c_str());
        },
        5, [&] { importPath = root + "/import-" + std::to_string(round++) + "/AddressBook.sqlite"; });
    auto book = addressbook::ContactStore::open(importPath);
    const auto persons = book->persons();
    const auto groups = book->groups();
    std::vector<std::string> schema;
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(importPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    std::string barePath;
    const Stats bare = measure([&] { bareInsert(barePath, schema, persons, groups); }, 5,
                               [&] { barePath = root + "/bare-" + std::to_string(round++) + ".sqlite"; });
    print("import", imp);
    print("bare inserts", bare);
    ratio("import / inserts", imp, bare, 2);

    // The picker's candidates, and the bare SELECT.
    book.reset();
    addressbook::ContactStore::resetShared();
    setenv("ARD_USER_DATA_DIR", std::filesystem::path(importPath).parent_path().parent_path().c_str(), 1);
    std::filesystem::create_directories(std::filesystem::path(importPath).parent_path().parent_path() / "ardenta");
    std::filesystem::rename(importPath, std::filesystem::path(importPath).parent_path().parent_path() / "ardenta" /
                                            "AddressBook.sqlite");
    addressbook::ContactStore* shared = addressbook::ContactStore::shared();
    auto stored = addressbook::MakeStoredAddressBook(*shared);
    addressbook::ABSetSharedAddressBook(stored);
    std::size_t candidates = 0;
    const Stats pick = measure([&] { candidates = InitializeFaxABPicker(bundle.get(), *stored)[FaxText(bundle.get(), "All")].size(); }, 11);
    std::vector<BareCandidate> rows;
    std::map<std::string, std::vector<std::size_t>> byGroup;
    const Stats select = measure([&] { bareSelect(shared->path(), rows, byGroup); }, 11);
    std::printf("%zu candidates on All, %zu rows selected\n", candidates, rows.size());
    print("picker candidates", pick);
    print("bare select", select);
    ratio("picker / select", pick, select, 3);
    // The whole open as a person waits for it: the window, the candidates and the list's
    // orders, until the picker's event loop first runs; in turns with the bare SELECT, so a
    // change of the machine's load slows both alike.
    std::vector<double> openMs, selectMs;
    for (int i = 0; i < 12; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        insidePicker(*bundle, [&] {
            if (i > 0) openMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        });
        t0 = std::chrono::steady_clock::now();
        bareSelect(shared->path(), rows, byGroup);
        if (i > 0) selectMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const Stats open = summarize(openMs), selectInTurns = summarize(selectMs);
    print("picker window open", open);
    print("bare select in turns", selectInTurns);
    ratio("picker open / select", open, selectInTurns, 3);

    // Search keystrokes, the model alone: typing "0" and the cancel button.
    Stats narrow{}, cancel{};
    std::size_t narrowed = 0;
    // After typing "0" and the cancel button, which leaves every row.
    auto checkCancel = [] {
        auto* persons = dynamic_cast<ui::DataBrowser*>(tpde(1001));
        if (persons->shownItems().size() != std::size_t(persons->itemCount()) || tpde(1002)->text() != "")
            std::fprintf(stderr, "search: the cancel button left %s\n", tpde(1002)->text().c_str());
    };
    insidePicker(*bundle, [&] {
        auto type = [] { ui::typeText(*tpde(1002), "0"); };
        auto clear = [] { ui::clearText(*tpde(1002)); };
        narrow = measure([&] { type(); readScreen(); }, 21, clear);
        narrowed = dynamic_cast<ui::DataBrowser*>(tpde(1001))->shownItems().size();
        cancel = measure([&] { clear(); readScreen(); }, 21, type);
        checkCancel();
    });
    std::printf("typing \"0\" leaves %zu of %zu rows\n", narrowed, candidates);
    print("search \"0\"", narrow);
    print("search cancel", cancel);
    std::printf("%-22s target median < 5 ms\n", "search");

    // The same with the Qt front end attached, in turns with the bare model reset.
    QApplication app(argc, argv);
    auto cellsOf = [&](bool narrowOnly) {
        std::vector<std::pair<QString, QString>> cells;
        for (const auto& r : rows)
            if (!narrowOnly || r.number.rfind('0', 0) == 0)
                cells.emplace_back(QString::fromStdString(r.first.value_or("") + " " + r.last.value_or("")),
                                   QString::fromStdString(r.number + " (" + addressbook::labelText(r.label) + ")"));
        return cells;
    };
    const auto narrowCells = cellsOf(true), allCells = cellsOf(false);
    QTreeView view;
    BareModel model;
    view.setModel(&model);
    view.setUniformRowHeights(true);
    view.setGeometry(200, 48, 420, 330);
    view.show();
    showNow(app);
    auto bareNarrowReset = [&] { model.reset(narrowCells); showNow(app); };
    auto bareAllReset = [&] { model.reset(allCells); showNow(app); };
    host::qt::QtFrontEnd qtFrontEnd(app);
    qtFrontEnd.attach();
    Stats qtNarrow{}, qtCancel{}, bareNarrow{}, bareAll{};
    insidePicker(*bundle, [&] {
        QWidget* field = qtFrontEnd.widgetFor(*tpde(1002));
        auto* cancelButton = field ? field->findChild<QAction*>("cancel") : nullptr;
        if (!cancelButton) {
            std::fprintf(stderr, "qt: the search field shows no cancel button\n");
            std::exit(1);
        }
        auto type = [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_0, Qt::NoModifier, "0");
            QCoreApplication::sendEvent(field, &release);
            showNow(app);
        };
        auto clear = [&] {
            cancelButton->trigger();
            showNow(app);
        };
        std::tie(qtNarrow, bareNarrow) = measureInTurns([&] { type(); readScreen(); }, clear, bareNarrowReset, bareAllReset);
        narrowed = dynamic_cast<ui::DataBrowser*>(tpde(1001))->shownItems().size();
        std::tie(qtCancel, bareAll) = measureInTurns([&] { clear(); readScreen(); }, type, bareAllReset, bareNarrowReset);
        checkCancel();
    });
    qtFrontEnd.detach();
    std::printf("typing \"0\" in Qt leaves %zu of %zu rows\n", narrowed, candidates);
    print("qt search \"0\"", qtNarrow);
    print("bare reset (narrow)", bareNarrow);
    ratio("qt \"0\" / bare", qtNarrow, bareNarrow, 2);
    print("qt search cancel", qtCancel);
    print("bare reset (all)", bareAll);
    ratio("qt cancel / bare", qtCancel, bareAll, 2);

    // The cover preview after a notes keystroke in the setup, and the bare page.
    FaxRecipientList recipients;
    for (int i = 0; i < 3; ++i) recipients.append(MakeFaxRecipient(std::make_shared<const std::string>("Recipient " + std::to_string(i)),
                                                                   nullptr, std::make_shared<const std::string>("0301234" + std::to_string(i))).get());
    auto options = Dictionary::create();
    Stats cover{};
    {
        ui::ScriptedDriver driver;
        ui::Driver* before = &ui::Application::shared().driver();
        ui::Application::shared().setDriver(&driver);
        driver.selectTab(ui::ControlID{FourCC("TPDE"), 1000}, 2).chooseByValue(ui::ControlID{FourCC("TPDE"), 1303}, 2);
        driver.command(FourCC("ok  "));  // the cover sheet setup that opened
        driver.type(ui::ControlID{FourCC("TPDE"), 1306}, "Please call me back about the order of toner for the third floor.");
        driver.inspect([&] { cover = measure([&] { ui::typeText(*tpde(1306), "x"); }); }).command(FourCC("not!"));
        RunModalLANFaxSetup(bundle.get(), options, recipients);
        if (driver.failed()) std::fprintf(stderr, "setup: %s\n", driver.failure().c_str());
        ui::Application::shared().setDriver(before);
    }
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 268, 320);
    std::string notes = "Please call me back about the order of toner for the third floor.";
    const Stats bareCoverPage = measure([&] {
        notes += "x";
        bareCover({{"From:", "tester\nTest Desk"}, {"To:", "Recipient 0, Recipient 1, Recipient 2"}, {"Notes:", notes}}, target);
    });
    cairo_surface_destroy(target);
    print("cover keystroke", cover);
    print("bare cover page", bareCoverPage);
    ratio("cover / bare", cover, bareCoverPage, 2);

    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
