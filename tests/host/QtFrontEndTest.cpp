// The Qt front end under the offscreen platform: every control kind of the model shows
// as a Qt widget at its frame, a person's input on a widget goes through the model's
// event path (and is refused there when a handler refuses it), model changes show at
// once, the keyboard reaches the default and cancel buttons, modal loops and alerts run
// nested, and a rendered window is not blank.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <QWindow>
#include <cairo.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "host/Extension.h"
#include "host/PrintDialog.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/ui/UserInput.h"
#include "host/qt/QtFrontEndImpl.h"
#include "platform/addressbook/ContactStore.h"
#include "platform/addressbook/VCard.h"
#include "platform/core/PropertyList.h"
#include "platform/core/ScopeGuard.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/Announce.h"
#include "platform/ui/Application.h"
#include "platform/ui/ColorWell.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/EditText.h"
#include "platform/ui/Mnemonic.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Window.h"
#include "tests/host/FrontEndText.h"
#include "tests/host/WalkingDriver.h"
#include "tests/support/TempFolder.h"

using namespace ard;
using ui::Control;
using ui::ControlKind;

namespace {

// The application of this test program, made in main() so that it goes away before
// Qt's own globals do.
QApplication* gApp = nullptr;
QApplication& qtApp() { return *gApp; }

constexpr FourCC kSig{"Test"};

struct KindCase {
    ControlKind kind;
    const char* widgetClass;
};
const KindCase kKinds[] = {
    {ControlKind::UserPane, "QWidget"},          {ControlKind::PushButton, "QPushButton"},
    {ControlKind::BevelButton, "QToolButton"},   {ControlKind::PopupButton, "QPushButton"},
    {ControlKind::CheckBox, "QCheckBox"},        {ControlKind::RadioButton, "QRadioButton"},
    {ControlKind::RadioGroup, "QWidget"},        {ControlKind::StaticText, "QLabel"},
    {ControlKind::EditText, "QLineEdit"},        {ControlKind::ComboBox, "QComboBox"},
    {ControlKind::LittleArrows, "QWidget"},      {ControlKind::Slider, "QSlider"},
    {ControlKind::DataBrowser, "QTreeView"},   {ControlKind::TabControl, "QWidget"},
    {ControlKind::GroupBox, "QGroupBox"},        {ControlKind::ImageView, "QWidget"},
    {ControlKind::ScrollingTextView, "QPlainTextEdit"}, {ControlKind::Separator, "QFrame"},
    {ControlKind::ColorWell, "QPushButton"},     {ControlKind::TimeField, "QTimeEdit"},
    {ControlKind::SearchField, "QLineEdit"},
};

ui::MenuRef threeItems() {
    auto menu = ui::Menu::create("m");
    for (const char* t : {"One", "Two", "Three"}) {
        ui::MenuItem item;
        item.title = t;
        item.value = menu->count() + 10;
        menu->append(item);
    }
    return menu;
}

class QtFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        frontEnd = std::make_unique<host::qt::QtFrontEnd>(qtApp());
        frontEnd->attach();
        window = ui::Application::shared().createWindow("Every", ui::Rect::fromSize(0, 0, 640, 520));
        window->setTitle("Every kind");
        int i = 0;
        for (const auto& k : kKinds) {
            ++i;
            auto frame = ui::Rect::fromSize(10 + (i % 4) * 150, 10 + (i / 4) * 60, 140, 50);
            controls[k.kind] = ui::createControl(window->root(), k.kind, {kSig, i}, frame);
        }
        controls[ControlKind::PopupButton]->setMenu(threeItems());
        controls[ControlKind::PopupButton]->setMaximum(3);
        controls[ControlKind::PopupButton]->setValue(1);
        controls[ControlKind::PushButton]->setTitle("Press");
        controls[ControlKind::PushButton]->setCommand(FourCC("ok  "));
        controls[ControlKind::CheckBox]->setTitle("Check");
        controls[ControlKind::StaticText]->setText("Static & text");
        controls[ControlKind::Slider]->setMaximum(10);
        controls[ControlKind::LittleArrows]->setMaximum(5);
        auto* browser = static_cast<ui::DataBrowser*>(controls[ControlKind::DataBrowser]);
        browser->addColumn({FourCC("name"), "Name", 100});
        browser->setCellText([](ui::DataBrowserItemID id, FourCC) { return "Row " + std::to_string(id); });
        browser->addItems({1, 2, 3});
        static_cast<ui::TabControl*>(controls[ControlKind::TabControl])->setTabs({"First", "Second"});
        static_cast<ui::ComboBox*>(controls[ControlKind::ComboBox])->appendItem("Listed");
        window->show();
        qtApp().processEvents();
    }
    void TearDown() override {
        ui::Application::shared().disposeWindow(window);
        frontEnd.reset();
    }
    // Clicks the check box on its box, where Qt takes clicks.
    void clickCheckBox() {
        auto* box = widget<QCheckBox>(ControlKind::CheckBox);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    template <class W>
    W* widget(ControlKind kind) {
        return qobject_cast<W*>(frontEnd->widgetFor(*controls[kind]));
    }

    std::unique_ptr<host::qt::QtFrontEnd> frontEnd;
    ui::Window* window = nullptr;
    std::map<ControlKind, Control*> controls;
};

}  // namespace

TEST_F(QtFrontEndTest, EveryControlKindShowsAsAWidgetAtItsFrame) {
    ASSERT_TRUE(frontEnd->widgetFor(*window));
    EXPECT_EQ(frontEnd->widgetFor(*window)->windowTitle(), "Every kind");
    // The window keeps the size its controls were laid out for.
    EXPECT_EQ(frontEnd->widgetFor(*window)->minimumSize(), QSize(640, 520));
    EXPECT_EQ(frontEnd->widgetFor(*window)->maximumSize(), QSize(640, 520));
    for (const auto& k : kKinds) {
        QWidget* w = frontEnd->widgetFor(*controls[k.kind]);
        ASSERT_TRUE(w) << controls[k.kind]->kindName();
        EXPECT_TRUE(w->inherits(k.widgetClass)) << controls[k.kind]->kindName() << " is a " << w->metaObject()->className();
        ui::Rect f = controls[k.kind]->frame();
        EXPECT_EQ(w->geometry(), QRect(f.left, f.top, f.width(), f.height())) << controls[k.kind]->kindName();
        EXPECT_TRUE(w->isVisible()) << controls[k.kind]->kindName();
    }
    EXPECT_EQ(widget<QLabel>(ControlKind::StaticText)->text(), "Static & text");
    EXPECT_EQ(widget<QPushButton>(ControlKind::PopupButton)->text(), "One");
    EXPECT_EQ(widget<QTreeView>(ControlKind::DataBrowser)->model()->rowCount(), 3);
    EXPECT_EQ(frontEnd->widgetFor(*controls[ControlKind::TabControl])->findChild<QTabBar*>()->count(), 2);
}

TEST_F(QtFrontEndTest, InputOnWidgetsReachesTheModel) {
    clickCheckBox();
    EXPECT_EQ(controls[ControlKind::CheckBox]->value(), 1);

    auto* edit = widget<QLineEdit>(ControlKind::EditText);
    QTest::keyClicks(edit, "ab1");
    EXPECT_EQ(controls[ControlKind::EditText]->text(), "ab1");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(controls[ControlKind::EditText]->text(), "ab");
    EXPECT_EQ(edit->text(), "ab");

    QMenu* menu = widget<QPushButton>(ControlKind::PopupButton)->menu();
    ASSERT_TRUE(menu);
    emit menu->aboutToShow();  // the model's menu fills the Qt menu
    ASSERT_EQ(menu->actions().size(), 3);
    menu->actions()[2]->trigger();
    EXPECT_EQ(controls[ControlKind::PopupButton]->value(), 3);
    EXPECT_EQ(widget<QPushButton>(ControlKind::PopupButton)->text(), "Three");

    widget<QSlider>(ControlKind::Slider)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(controls[ControlKind::Slider]->value(), 1);

    auto* arrows = frontEnd->widgetFor(*controls[ControlKind::LittleArrows]);
    QTest::mouseClick(arrows->findChild<QToolButton*>("up"), Qt::LeftButton);
    EXPECT_EQ(controls[ControlKind::LittleArrows]->value(), 1);

    auto* tree = widget<QTreeView>(ControlKind::DataBrowser);
    tree->selectionModel()->select(tree->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    auto* browser = static_cast<ui::DataBrowser*>(controls[ControlKind::DataBrowser]);
    EXPECT_EQ(browser->selection(), (std::vector<ui::DataBrowserItemID>{2}));

    auto* bar = frontEnd->widgetFor(*controls[ControlKind::TabControl])->findChild<QTabBar*>();
    emit bar->tabBarClicked(1);
    EXPECT_EQ(controls[ControlKind::TabControl]->value(), 2);

    auto* combo = widget<QComboBox>(ControlKind::ComboBox);
    emit combo->activated(0);
    EXPECT_EQ(controls[ControlKind::ComboBox]->text(), "Listed");
}

// A colour dragged onto a colour well is taken only while the well is enabled and only as
// a colour; dropped, it reaches the model's well and sends its hit, and the button shows it.
TEST_F(QtFrontEndTest, AColourDroppedOnAWellReachesTheModel) {
    auto* well = static_cast<ui::ColorWell*>(controls[ControlKind::ColorWell]);
    auto* button = widget<QPushButton>(ControlKind::ColorWell);
    ASSERT_TRUE(button);
    int hits = 0;
    auto counter = well->installHandler({ui::kEventControlHit}, [&hits](ui::Event&) {
        ++hits;
        return eventNotHandledErr;
    });
    QMimeData colour;
    colour.setColorData(QColor(QRgba64::fromRgba64(0x1234, 0x8000, 0xFFFF, 0xFFFF)));
    QMimeData text;
    text.setText("#123456");
    auto entered = [button](const QMimeData& data) {
        QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.ignore();
        QApplication::sendEvent(button, &enter);
        return enter.isAccepted();
    };
    auto drop = [button](const QMimeData& data) {
        QDropEvent dropped(QPointF(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &dropped);
        qtApp().processEvents();
    };
    const ui::RGBColor before = well->color();

    EXPECT_FALSE(entered(text));
    well->setEnabled(false);
    qtApp().processEvents();
    EXPECT_FALSE(entered(colour));
    drop(colour);  // a drop that arrives anyway is refused by the model
    EXPECT_EQ(well->color(), before);
    EXPECT_EQ(hits, 0);

    well->setEnabled(true);
    qtApp().processEvents();
    EXPECT_TRUE(entered(colour));
    drop(colour);
    EXPECT_EQ(well->color(), (ui::RGBColor{0x1234, 0x8000, 0xFFFF}));
    EXPECT_EQ(hits, 1);
    EXPECT_NE(button->styleSheet().indexOf("rgb(18,128,255)"), -1) << button->styleSheet().toStdString();
}

TEST_F(QtFrontEndTest, RefusedInputLeavesTheWidgetAsTheModelSays) {
    Control* field = controls[ControlKind::EditText];
    auto refuseLetters = field->installHandler({ui::kEventTextInputUnicodeForKeyEvent}, [](ui::Event& e) {
        return e.text.find_first_not_of("0123456789") == std::string::npos ? eventNotHandledErr : noErr;
    });
    QTest::keyClicks(widget<QLineEdit>(ControlKind::EditText), "4x2");
    EXPECT_EQ(field->text(), "42");
    EXPECT_EQ(widget<QLineEdit>(ControlKind::EditText)->text(), "42");

    Control* check = controls[ControlKind::CheckBox];
    auto refuseHits = check->installHandler({ui::kEventControlHit}, [check](ui::Event&) {
        check->setValue(0);  // the handler puts the box back
        return noErr;
    });
    clickCheckBox();
    EXPECT_EQ(check->value(), 0);
    EXPECT_EQ(widget<QCheckBox>(ControlKind::CheckBox)->checkState(), Qt::Unchecked);
}

// A field clicked or tabbed into takes the model's focus at once: a number field that
// shows its value anew when it gains the focus does so before the person selects its text,
// so that what they type replaces the selection instead of landing after the old value.
TEST_F(QtFrontEndTest, AFieldThePersonMovesIntoHasTheModelsFocusBeforeTyping) {
    Control* number = ui::createControl(window->root(), ControlKind::EditText, {kSig, 900}, ui::Rect::fromSize(10, 470, 100, 22));
    number->setText("0.0");
    auto reformat = number->installHandler({ui::kEventControlSetFocusPart}, [number](ui::Event& e) {
        if (e.part != 0) number->setText(number->text());  // as a spin field shows its value
        return eventNotHandledErr;
    });
    qtApp().processEvents();
    auto* edit = qobject_cast<QLineEdit*>(frontEnd->widgetFor(*number));
    ASSERT_TRUE(edit);
    QApplication::setActiveWindow(frontEnd->widgetFor(*window));
    struct Case {
        const char* how;
        std::function<void()> moveIn;
        const char* typed;
    };
    const Case cases[] = {
        {"click, then select all", [&] { QTest::mouseClick(edit, Qt::LeftButton); QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); }, "12"},
        {"Tab", [&] { edit->setFocus(Qt::TabFocusReason); }, "3"},
        {"click, then End and Shift+Home", [&] { QTest::mouseClick(edit, Qt::LeftButton); QTest::keyClick(edit, Qt::Key_End); QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier); }, "45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        window->setFocus(controls[ControlKind::EditText]);
        qtApp().processEvents();
        c.moveIn();
        EXPECT_EQ(window->focus(), number);
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(number->text(), c.typed);
        EXPECT_EQ(edit->text().toStdString(), c.typed);
    }
}

// Tab leaves a multi-line field as it leaves any other, and types nothing into it.
TEST_F(QtFrontEndTest, TabLeavesAMultiLineField) {
    auto& app = ui::Application::shared();
    ui::Window* notesWindow = app.createWindow("Notes", ui::Rect::fromSize(0, 0, 300, 120));
    auto* notes = static_cast<ui::EditText*>(
        ui::createControl(notesWindow->root(), ControlKind::EditText, {kSig, 1}, ui::Rect::fromSize(10, 10, 200, 44)));
    notes->setMultiline(true);
    Control* after = ui::createControl(notesWindow->root(), ControlKind::EditText, {kSig, 2}, ui::Rect::fromSize(10, 70, 200, 22));
    notesWindow->show();
    qtApp().processEvents();
    auto* text = qobject_cast<QPlainTextEdit*>(frontEnd->widgetFor(*notes));
    ASSERT_TRUE(text);
    QApplication::setActiveWindow(frontEnd->widgetFor(*notesWindow));
    text->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(text, "ab");
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(notes->text(), "ab");
    EXPECT_EQ(QApplication::focusWidget(), frontEnd->widgetFor(*after));
    if (QApplication::focusWidget()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), text);
    app.disposeWindow(notesWindow);
}

// A header click sorts the list in the model, a second one turns the order round; the
// view shows the model's order and keeps its selection on the same rows.
TEST_F(QtFrontEndTest, HeaderClicksSortTheListThroughTheModel) {
    auto* browser = static_cast<ui::DataBrowser*>(controls[ControlKind::DataBrowser]);
    browser->setCellText([](ui::DataBrowserItemID id, FourCC) {
        static const char* const names[] = {"", "Cleo", "Ann", "Bo"};
        return std::string(id < 4 ? names[id] : "");
    });
    browser->setSelection({1});
    auto* view = widget<QTreeView>(ControlKind::DataBrowser);
    auto shown = [view] {
        std::vector<std::string> out;
        for (int r = 0; r < view->model()->rowCount(); ++r) out.push_back(view->model()->index(r, 0).data().toString().toStdString());
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"Cleo", "Ann", "Bo"}));  // list order until sorted
    emit view->header()->sectionClicked(0);
    EXPECT_EQ(browser->sortProperty(), FourCC("name"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Ann", "Bo", "Cleo"}));
    emit view->header()->sectionClicked(0);
    EXPECT_TRUE(browser->sortDescending());
    EXPECT_EQ(shown(), (std::vector<std::string>{"Cleo", "Bo", "Ann"}));
    EXPECT_EQ(view->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    const auto selected = view->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), "Cleo");
}

// Columns the model lays out across the list's frame fit the view, the last taking the
// room its border and scroll bar leave, with no horizontal scroll bar; wider ones keep
// their widths and scroll.
TEST_F(QtFrontEndTest, ListColumnsFillingTheFrameFitTheView) {
    auto* browser = static_cast<ui::DataBrowser*>(controls[ControlKind::DataBrowser]);
    browser->addItems({4, 5, 6, 7, 8, 9});
    auto* view = widget<QTreeView>(ControlKind::DataBrowser);
    struct Case {
        std::vector<int> widths;
        bool scrolls;
    } cases[] = {{{140}, false}, {{60, 80}, false}, {{50, 40}, false}, {{90, 100}, true}};
    for (const auto& c : cases) {
        browser->removeAllColumns();
        for (int w : c.widths) browser->addColumn({FourCC("name"), "Name", w});
        qtApp().processEvents();
        ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(view->horizontalScrollBar()->maximum() > 0, c.scrolls) << c.widths.size() << " columns from " << c.widths[0];
        for (std::size_t i = 0; i + 1 < c.widths.size(); ++i) EXPECT_EQ(view->columnWidth(int(i)), c.widths[i]);
        if (c.scrolls) EXPECT_EQ(view->columnWidth(int(c.widths.size()) - 1), c.widths.back());
        else EXPECT_EQ(view->header()->length(), view->viewport()->width());
    }
    // Without the vertical scroll bar the last column widens to the view's edge.
    browser->removeAllColumns();
    browser->addColumn({FourCC("name"), "Name", 60});
    browser->addColumn({FourCC("fax "), "Fax", 80});
    browser->setItems({1});
    qtApp().processEvents();
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->header()->length(), view->viewport()->width());
}

// A list draws its cells again when its browser reports a change (texts, order,
// selection, rows), not when its window refreshes after input elsewhere.
TEST_F(QtFrontEndTest, ListsRedrawWhenTheirBrowserChanges) {
    auto* browser = static_cast<ui::DataBrowser*>(controls[ControlKind::DataBrowser]);
    auto* view = widget<QTreeView>(ControlKind::DataBrowser);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    view->installEventFilter(&counter);  // its frame
    view->viewport()->installEventFilter(&counter);
    std::string mark;
    browser->setCellText([&](ui::DataBrowserItemID id, FourCC) { return "Row " + std::to_string(id) + mark; });
    auto paintsAfter = [&](const std::function<void()>& change) {
        qtApp().processEvents();
        counter.paints = 0;
        change();
        // A reset lays the view out on a timer, whose paint comes on the next pass.
        qtApp().processEvents();
        qtApp().processEvents();
        return counter.paints;
    };
    EXPECT_GT(paintsAfter([&] { browser->updateItems(); }), 0) << "a new cell callback";
    EXPECT_EQ(paintsAfter([&] { QTest::keyClicks(widget<QLineEdit>(ControlKind::EditText), "ab"); }), 0);
    EXPECT_GT(paintsAfter([&] {
        mark = "!";
        browser->updateItems();
    }), 0);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "Row 1!");
    EXPECT_GT(paintsAfter([&] { browser->setSortProperty(FourCC("name"), true); }), 0);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "Row 3!");
    EXPECT_GT(paintsAfter([&] { browser->setSelection({2}); }), 0);
    ASSERT_EQ(view->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view->selectionModel()->selectedRows().front().row(), 1);
    EXPECT_GT(paintsAfter([&] { browser->setSelection({}); }), 0);
    EXPECT_FALSE(view->selectionModel()->hasSelection());
    EXPECT_GT(paintsAfter([&] { browser->setItems({2}); }), 0);
    EXPECT_EQ(view->model()->rowCount(), 1);
    view->removeEventFilter(&counter);
    view->viewport()->removeEventFilter(&counter);
}

// The search field's cancel button shows while it holds text and empties it through the
// model, which hears the cancel and the change.
TEST_F(QtFrontEndTest, SearchFieldCancelButtonEmptiesItThroughTheModel) {
    Control* field = controls[ControlKind::SearchField];
    std::vector<std::string> heard;
    auto listen = field->installHandler({ui::kEventSearchFieldCancelClicked, ui::kEventTextDidChange}, [&](ui::Event& e) {
        heard.push_back(e.type == ui::kEventSearchFieldCancelClicked ? "cancel" : "changed:" + field->text());
        return eventNotHandledErr;
    });
    auto* edit = widget<QLineEdit>(ControlKind::SearchField);
    auto* cancel = edit->findChild<QAction*>("cancel");
    ASSERT_TRUE(cancel);
    EXPECT_FALSE(cancel->isVisible());
    QTest::keyClicks(edit, "an");
    EXPECT_EQ(field->text(), "an");
    EXPECT_TRUE(cancel->isVisible());
    heard.clear();
    cancel->trigger();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(heard, (std::vector<std::string>{"cancel", "changed:"}));
}

// An address book address shows the person as a read-only card over the front window;
// the uid is percent-decoded, and an unknown person opens nothing.
TEST_F(QtFrontEndTest, AddressBookAddressShowsTheCardOfThatPerson) {
    test::UniqueFolder data;
    ::setenv("ARD_USER_DATA_DIR", data.path().c_str(), 1);
    addressbook::ContactStore::resetShared();
    ScopeGuard restore([] {
        ::unsetenv("ARD_USER_DATA_DIR");
        addressbook::ContactStore::resetShared();
    });
    addressbook::ContactStore* book = addressbook::ContactStore::shared();
    ASSERT_TRUE(book);
    addressbook::ImportReport report;
    ASSERT_TRUE(addressbook::importVCards(*book,
                                          "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:b k/ü\r\nN:Kim;Bo;;;\r\nFN:Bo Kim\r\n"
                                          "TEL;TYPE=WORK,FAX:040 777\r\nX-TARVO-MAILBOX:42\r\nEND:VCARD\r\n",
                                          report));
    EXPECT_EQ(frontEnd->openURL(addressbook::personURL("nobody")), fnfErr);
    ASSERT_EQ(frontEnd->openURL(addressbook::personURL("b k/ü")), noErr);
    QWidget* card = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "addressbook-card" && w->isVisible()) card = w;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->windowTitle(), "Bo Kim");
    EXPECT_EQ(card->parentWidget(), frontEnd->widgetFor(*window));
    QStringList texts;
    for (auto* label : card->findChildren<QLabel*>()) texts << label->text();
    for (const char* shown : {"Bo", "Kim", "Work fax:", "040 777", "Mailbox:", "42"})
        EXPECT_TRUE(texts.contains(shown)) << shown << " not in " << texts.join("|").toStdString();
    EXPECT_TRUE(card->findChildren<QLineEdit*>().isEmpty());
    card->close();
}

// Takes the addresses QDesktopServices would hand to the system.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

// Help pages open in the person's language where the book has them, else in English.
TEST_F(QtFrontEndTest, HelpOpensInThePersonsLanguageFirst) {
    test::UniqueFolder resources;
    for (const char* page : {"en.lproj/Book/index.html", "en.lproj/Book/Only/English.htm", "de.lproj/Book/index.html"}) {
        std::filesystem::create_directories(std::filesystem::path(resources.path() + "/" + page).parent_path());
        std::ofstream(resources.path() + "/" + page) << "<html></html>";
    }
    frontEnd->setHelpFolders({resources.path()});
    OpenedUrls opened;
    QDesktopServices::setUrlHandler("file", &opened, "open");
    ::setenv("LANGUAGE", "de_DE", 1);
    ScopeGuard restore([] {
        QDesktopServices::unsetUrlHandler("file");
        ::unsetenv("LANGUAGE");
    });
    ASSERT_EQ(frontEnd->openHelp("Book", "", ""), noErr);
    ASSERT_EQ(frontEnd->openHelp("Book", "Only/English.htm", "top"), noErr);
    EXPECT_EQ(frontEnd->openHelp("Book", "Missing.htm", ""), fnfErr);
    ASSERT_EQ(opened.urls.size(), 2u);
    EXPECT_EQ(opened.urls[0].toLocalFile().toStdString(), resources.path() + "/de.lproj/Book/index.html");
    EXPECT_EQ(opened.urls[1].toLocalFile().toStdString(), resources.path() + "/en.lproj/Book/Only/English.htm");
    EXPECT_EQ(opened.urls[1].fragment().toStdString(), "top");
}

TEST_F(QtFrontEndTest, ModelChangesShowAtOnce) {
    controls[ControlKind::PushButton]->setTitle("Renamed");
    EXPECT_EQ(widget<QPushButton>(ControlKind::PushButton)->text(), "Renamed");
    controls[ControlKind::EditText]->setText("from the model");
    EXPECT_EQ(widget<QLineEdit>(ControlKind::EditText)->text(), "from the model");
    static_cast<ui::EditText*>(controls[ControlKind::EditText])->setPassword(true);
    EXPECT_EQ(widget<QLineEdit>(ControlKind::EditText)->echoMode(), QLineEdit::Password);
    controls[ControlKind::PopupButton]->setValue(2);
    EXPECT_EQ(widget<QPushButton>(ControlKind::PopupButton)->text(), "Two");
    controls[ControlKind::CheckBox]->setValue(2);
    EXPECT_EQ(widget<QCheckBox>(ControlKind::CheckBox)->checkState(), Qt::PartiallyChecked);
    controls[ControlKind::ScrollingTextView]->setText("Summary line");
    EXPECT_EQ(widget<QPlainTextEdit>(ControlKind::ScrollingTextView)->toPlainText(), "Summary line");
    controls[ControlKind::Slider]->setValue(7);
    EXPECT_EQ(widget<QSlider>(ControlKind::Slider)->value(), 7);
    controls[ControlKind::Slider]->setEnabled(false);
    EXPECT_FALSE(widget<QSlider>(ControlKind::Slider)->isEnabled());
    controls[ControlKind::StaticText]->setVisible(false);
    EXPECT_FALSE(widget<QLabel>(ControlKind::StaticText)->isVisible());
    controls[ControlKind::StaticText]->setFrame(ui::Rect::fromSize(5, 6, 70, 20));
    EXPECT_EQ(widget<QLabel>(ControlKind::StaticText)->geometry(), QRect(5, 6, 70, 20));

    // Controls made or disposed while the window shows gain or lose their widgets.
    Control* added = ui::createControl(window->root(), ControlKind::PushButton, {kSig, 99}, ui::Rect::fromSize(0, 400, 80, 24));
    QPointer<QWidget> addedWidget = frontEnd->widgetFor(*added);
    ASSERT_TRUE(addedWidget);
    EXPECT_TRUE(addedWidget->inherits("QPushButton"));
    ui::disposeControl(added);
    EXPECT_TRUE(addedWidget.isNull() || !addedWidget->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(addedWidget.isNull());
}

// A push button whose model draws a picture shows that picture, cut to what was drawn, at
// the drawing's density, smaller only where it is taller than the button's face; once the
// model draws nothing the button shows none.
TEST_F(QtFrontEndTest, PushButtonShowsThePictureItsModelDraws) {
    Control* button = controls[ControlKind::PushButton];
    bool drawPicture = true;
    int pictureHeight = 12;
    auto handler = button->installHandler({ui::kEventControlDraw}, [&](ui::Event& e) -> OSStatus {
        if (e.control != button || !drawPicture) return eventNotHandledErr;
        cairo_set_source_rgb(e.context, 1, 0, 0);
        cairo_rectangle(e.context, 60, 25 - pictureHeight / 2, 20, pictureHeight);
        cairo_fill(e.context);
        button->recordDrawnImage("red.png");
        return noErr;
    });
    ScopeGuard restore([] { ui::Application::shared().setScale(1); });
    auto* b = widget<QPushButton>(ControlKind::PushButton);
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        ui::Application::shared().setScale(scale);
        drawPicture = true;
        button->redraw();
        ASSERT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->iconSize(), QSize(20, 12));
        EXPECT_EQ(b->text(), "Press");
        const QPixmap shown = b->icon().pixmap(QSize(20, 12), scale);
        EXPECT_EQ(shown.devicePixelRatio(), scale);
        const QImage pixels = shown.toImage();
        ASSERT_EQ(pixels.size(), QSize(20 * scale, 12 * scale));
        for (QPoint p : {QPoint(0, 0), QPoint(pixels.width() - 1, pixels.height() - 1), QPoint(pixels.width() / 2, 3)})
            EXPECT_EQ(pixels.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();

        drawPicture = false;
        button->redraw();
        EXPECT_TRUE(b->icon().isNull());
    }
    // The button is 50 points high: a picture of its full height shows 44 high.
    drawPicture = true;
    pictureHeight = 50;
    button->redraw();
    EXPECT_EQ(b->iconSize(), QSize(17, 44));
}

TEST_F(QtFrontEndTest, MenusShowAsTheModelHasThem) {
    // A bevel button without a menu draws no menu arrow and clicks as a button.
    auto* bevel = widget<QToolButton>(ControlKind::BevelButton);
    EXPECT_EQ(bevel->menu(), nullptr);
    std::vector<FourCC> commands;
    controls[ControlKind::BevelButton]->setCommand(FourCC("bevl"));
    auto h = window->installHandler({ui::kEventCommandProcess}, [&](ui::Event& e) {
        commands.push_back(e.command.id);
        return noErr;
    });
    QTest::mouseClick(bevel, Qt::LeftButton);
    EXPECT_EQ(commands, (std::vector<FourCC>{FourCC("bevl")}));
    controls[ControlKind::BevelButton]->setMenu(threeItems());
    ASSERT_NE(bevel->menu(), nullptr);
    controls[ControlKind::BevelButton]->setMenu(nullptr);
    EXPECT_EQ(bevel->menu(), nullptr);

    // A pop-up button's menu marks the chosen item and is as wide as the button.
    auto* popup = widget<QPushButton>(ControlKind::PopupButton);
    for (int chosen : {1, 3}) {
        controls[ControlKind::PopupButton]->setValue(chosen);
        emit popup->menu()->aboutToShow();
        const auto actions = popup->menu()->actions();
        ASSERT_EQ(actions.size(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(actions[i]->isChecked(), i + 1 == chosen) << "item " << i + 1;
        EXPECT_GE(popup->menu()->minimumWidth(), popup->width());
    }

    // A menu taller than the screen scrolls in one column (it filled the screen with
    // columns of a few hundred region names).
    auto many = ui::Menu::create("many");
    for (int i = 1; i <= 300; ++i) {
        ui::MenuItem item;
        item.title = "Region " + std::to_string(i);
        item.value = i;
        many->append(item);
    }
    controls[ControlKind::PopupButton]->setMenu(many);
    controls[ControlKind::PopupButton]->setMaximum(300);
    QMenu* menu = popup->menu();
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 300);
    EXPECT_TRUE(menu->style()->styleHint(QStyle::SH_Menu_Scrollable, nullptr, menu));
    menu->popup(popup->mapToGlobal(QPoint(0, 0)));
    const QRect screen = menu->screen()->availableGeometry();
    EXPECT_LE(menu->height(), screen.height());
    EXPECT_LT(menu->width(), 2 * menu->fontMetrics().horizontalAdvance("Region 300") + 100);
    menu->hide();
}

// Dialogs opened over the window: where they open, where the keyboard goes after them,
// and that their widgets go with them.
TEST_F(QtFrontEndTest, DialogsOpenOverTheirWindowAndLeaveNothingBehind) {
    auto& app = ui::Application::shared();
    window->setFrame(ui::Rect::fromSize(100, 80, 640, 520));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // earlier tests' windows
    const auto before = QApplication::topLevelWidgets().size();
    for (int round = 0; round < 2; ++round) {
        ui::Window* dialog = app.createWindow("Modal", ui::Rect::fromSize(0, 0, 200, 100));
        ui::createControl(dialog->root(), ControlKind::PushButton, {kSig, 1}, ui::Rect::fromSize(10, 10, 80, 24));
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(dialog->frame(), ui::Rect::fromSize(320, 290, 200, 100));
            EXPECT_EQ(frontEnd->widgetFor(*dialog)->geometry(), QRect(320, 290, 200, 100));
            app.quitModalLoop(*dialog);
        });
        app.runModalLoop(*dialog);
        app.disposeWindow(dialog);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(QApplication::topLevelWidgets().size(), before) << "round " << round;
        EXPECT_TRUE(QTest::qWaitForWindowActive(frontEnd->widgetFor(*window), 1000)) << "round " << round;
    }
    // A window placed by its maker stays where it was put.
    ui::Window* placed = app.createWindow("Placed", ui::Rect::fromSize(5, 6, 200, 100));
    placed->show();
    EXPECT_EQ(placed->frame(), ui::Rect::fromSize(5, 6, 200, 100));
    app.disposeWindow(placed);

    // An alert sits over the front window.
    QTimer::singleShot(0, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->parentWidget(), frontEnd->widgetFor(*window));
        box->buttons().front()->click();
    });
    ui::AlertRequest r;
    r.title = "Header";
    r.buttons = {"OK"};
    EXPECT_EQ(app.alert(r), 0);
    EXPECT_TRUE(QTest::qWaitForWindowActive(frontEnd->widgetFor(*window), 1000));
}

TEST_F(QtFrontEndTest, KeyboardFocusFollowsTheModelWhenItMoves) {
    QWidget* top = frontEnd->widgetFor(*window);
    QWidget* field = widget<QLineEdit>(ControlKind::EditText);
    QWidget* combo = widget<QComboBox>(ControlKind::ComboBox);
    window->setFocus(controls[ControlKind::EditText]);
    EXPECT_EQ(top->focusWidget(), field);
    // The person moves on; an unrelated change of the window leaves the focus with them.
    combo->setFocus();
    window->setTitle("Retitled");
    EXPECT_EQ(top->focusWidget(), combo);
    window->setFocus(controls[ControlKind::ComboBox]);
    window->setFocus(controls[ControlKind::EditText]);
    EXPECT_EQ(top->focusWidget(), field);
}

TEST_F(QtFrontEndTest, HiddenWindowShowsTheModelAgainWhenShown) {
    QPointer<QWidget> first = frontEnd->widgetFor(*window);
    window->hide();
    controls[ControlKind::PushButton]->setTitle("Changed while hidden");
    window->show();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(widget<QPushButton>(ControlKind::PushButton));
    EXPECT_EQ(widget<QPushButton>(ControlKind::PushButton)->text(), "Changed while hidden");
    EXPECT_TRUE(widget<QPushButton>(ControlKind::PushButton)->isVisible());
}

TEST_F(QtFrontEndTest, ReturnAndEscapeReachTheDefaultAndCancelButtons) {
    Control* cancel = ui::createControl(window->root(), ControlKind::PushButton, {kSig, 50}, ui::Rect::fromSize(0, 480, 80, 24));
    cancel->setCommand(FourCC("not!"));
    window->setDefaultButton(controls[ControlKind::PushButton]);
    window->setCancelButton(cancel);
    std::vector<FourCC> commands;
    auto h = window->installHandler({ui::kEventCommandProcess}, [&](ui::Event& e) {
        commands.push_back(e.command.id);
        return noErr;
    });
    QWidget* top = frontEnd->widgetFor(*window);
    QTest::keyClick(top, Qt::Key_Return);
    QTest::keyClick(top, Qt::Key_Escape);
    EXPECT_EQ(commands, (std::vector<FourCC>{FourCC("ok  "), FourCC("not!")}));
}

TEST_F(QtFrontEndTest, ModalLoopsAndAlertsRunNested) {
    auto& app = ui::Application::shared();
    ui::Window* dialog = app.createWindow("Modal", ui::Rect::fromSize(50, 50, 200, 100));
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(app.frontWindow(), dialog);
        EXPECT_TRUE(frontEnd->widgetFor(*dialog) && frontEnd->widgetFor(*dialog)->isVisible());
        app.quitModalLoop(*dialog);
    });
    EXPECT_EQ(app.runModalLoop(*dialog), noErr);
    app.disposeWindow(dialog);

    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        for (auto* b : box->buttons())
            if (b->text() == "Later") b->click();
    });
    ui::AlertRequest r;
    r.title = "Header";
    r.message = "Message";
    r.buttons = {"OK", "Later", "Cancel"};
    r.cancelButton = 2;
    EXPECT_EQ(app.alert(r), 1);
}

// A dialog that runs modally is shown once, as the dialog of its window: shown on opening,
// hidden to become a dialog and shown again at once, the window manager could leave it
// unmapped, an invisible dialog that kept its window blocked.
TEST_F(QtFrontEndTest, AModalDialogIsShownOnceAsTheDialogOfItsWindow) {
    struct Watch : QObject {
        std::vector<std::string> seen;
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->isWindow() && w->windowTitle() == "Counted" && (e->type() == QEvent::Show || e->type() == QEvent::Hide))
                seen.push_back(std::string(e->type() == QEvent::Show ? "show" : "hide") + (w->parentWidget() ? " over its window" : " alone"));
            return false;
        }
    } watch;
    qtApp().installEventFilter(&watch);
    auto& app = ui::Application::shared();
    ui::Window* dialog = app.createWindow("Modal", ui::Rect::fromSize(0, 0, 200, 100));
    dialog->setTitle("Counted");
    std::vector<std::string> whileRunning;
    QTimer::singleShot(0, [&] {
        whileRunning = watch.seen;
        app.quitModalLoop(*dialog);
    });
    app.runModalLoop(*dialog);
    qtApp().removeEventFilter(&watch);
    app.disposeWindow(dialog);
    EXPECT_EQ(whileRunning, std::vector<std::string>{"show over its window"});
}

// A text marked as announced is read out when it shows or changes, an alert when it opens
// (a secret one by its title); hidden and unmarked texts are not.
TEST_F(QtFrontEndTest, AnnouncedTextsAndAlertsAreReadOut) {
    Control* text = controls[ControlKind::StaticText];
    ui::setAnnounced(*text);
    text->setVisible(false);
    text->setText("Booklet cannot be combined with Mailbox 2.");
    controls[ControlKind::CheckBox]->setTitle("Unmarked");
    text->setVisible(true);
    text->setText("Fixed.");
    for (bool secret : {false, true}) {
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->buttons().front()->click();
        });
        ui::AlertRequest r;
        r.title = secret ? "Passcode" : "Conflict";
        r.message = secret ? "1234" : "Print anyway?";
        r.buttons = {"OK"};
        r.secret = secret;
        ui::Application::shared().alert(r);
    }
    EXPECT_EQ(frontEnd->announcements(), (std::vector<std::string>{"Booklet cannot be combined with Mailbox 2.", "Fixed.",
                                                                   "Conflict\nPrint anyway?", "Passcode"}));
}

// An alert is wide enough for its header in a window manager's title bar (bold, beside the
// bar's icon and buttons), where a narrow box had it cut ("Accounting... s Required").
TEST_F(QtFrontEndTest, AlertsAreWideEnoughForTheirTitleBar) {
    ui::AlertRequest r;
    r.level = ui::AlertLevel::Caution;
    r.title = "Accounting Codes Required";
    r.message = "This printer needs accounting codes for every job. Print again and enter the codes.";
    r.buttons = {"OK"};
    int width = 0, needed = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QFont bold = box->font();
        bold.setBold(true);
        width = box->width();
        needed = QFontMetrics(bold).horizontalAdvance(QString::fromStdString(r.title)) + 120;
        box->buttons().front()->click();
    });
    ui::Application::shared().alert(r);
    EXPECT_GE(width, needed);
}

// A dialog opened from a dialog (the font dialog from the watermark editor): once the
// inner one has closed, the outer one takes clicks and keys again.
TEST_F(QtFrontEndTest, ADialogTakesInputAgainAfterADialogOpenedFromItCloses) {
    auto& app = ui::Application::shared();
    ui::Window* outer = app.createWindow("Outer", ui::Rect::fromSize(0, 0, 300, 200));
    Control* box = ui::createControl(outer->root(), ControlKind::CheckBox, {kSig, 1}, ui::Rect::fromSize(10, 10, 120, 24));
    box->setTitle("Outer box");
    Control* field = ui::createControl(outer->root(), ControlKind::EditText, {kSig, 2}, ui::Rect::fromSize(10, 50, 120, 24));
    bool innerRan = false;
    QTimer::singleShot(0, [&] {
        ui::Window* inner = app.createWindow("Inner", ui::Rect::fromSize(0, 0, 200, 100));
        Control* ok = ui::createControl(inner->root(), ControlKind::PushButton, {kSig, 3}, ui::Rect::fromSize(10, 10, 80, 24));
        ok->setTitle("OK");
        ok->setCommand(FourCC("ok  "));
        auto quit = inner->installHandler({ui::kEventCommandProcess}, [&](ui::Event&) {
            innerRan = true;
            app.quitModalLoop(*inner);
            return noErr;
        });
        // Closed by a click on its OK button, as a person closes it.
        QTimer::singleShot(0, [&] {
            QTest::mouseClick(qobject_cast<QPushButton*>(frontEnd->widgetFor(*ok)), Qt::LeftButton);
        });
        app.runModalLoop(*inner);
        app.disposeWindow(inner);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qtApp().processEvents();
        auto* check = qobject_cast<QCheckBox*>(frontEnd->widgetFor(*box));
        auto* edit = qobject_cast<QLineEdit*>(frontEnd->widgetFor(*field));
        ASSERT_TRUE(check && edit);
        // Through the window, as the window system delivers input, so that Qt's own
        // blocking of windows under a modal one applies.
        QWindow* handle = frontEnd->widgetFor(*outer)->windowHandle();
        ASSERT_TRUE(handle);
        const QPoint onBox = check->mapTo(check->window(), QPoint(8, check->height() / 2));
        QTest::mouseClick(handle, Qt::LeftButton, {}, onBox);
        QTest::mouseClick(handle, Qt::LeftButton, {}, edit->mapTo(edit->window(), QPoint(10, edit->height() / 2)));
        QTest::keyClick(handle, Qt::Key_O);
        QTest::keyClick(handle, Qt::Key_K);
        EXPECT_EQ(box->value(), 1);
        EXPECT_EQ(field->text(), "ok");
        app.quitModalLoop(*outer);
    });
    app.runModalLoop(*outer);
    EXPECT_TRUE(innerRan);
    app.disposeWindow(outer);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A modal dialog is a window-modal dialog of the window it opened over, and that window
// takes no clicks, keys or close requests until the dialog closes; Escape is the dialog's
// Cancel, or closes a dialog that has none.
TEST_F(QtFrontEndTest, ModalDialogsBlockTheirWindowUntilTheyClose) {
    auto& app = ui::Application::shared();
    std::vector<FourCC> commands;
    auto commandsSeen = window->installHandler({ui::kEventCommandProcess, ui::kEventWindowClose}, [&](ui::Event& e) {
        commands.push_back(e.type == ui::kEventWindowClose ? FourCC("clos") : e.command.id);
        return noErr;
    });
    window->setDefaultButton(controls[ControlKind::PushButton]);
    struct Case {
        const char* name;
        bool withCancel;
    };
    for (const Case& c : {Case{"with a cancel button", true}, Case{"without one", false}}) {
        ui::Window* dialog = app.createWindow("Modal", ui::Rect::fromSize(0, 0, 200, 100));
        Control* cancel = ui::createControl(dialog->root(), ControlKind::PushButton, {kSig, 1}, ui::Rect::fromSize(10, 10, 80, 24));
        cancel->setCommand(FourCC("not!"));
        if (c.withCancel) dialog->setCancelButton(cancel);
        bool dialogCancelled = false;
        auto dialogHandler = dialog->installHandler({ui::kEventCommandProcess, ui::kEventWindowClose}, [&](ui::Event& e) {
            if (e.type == ui::kEventWindowClose || e.command.id == FourCC("not!")) {
                dialogCancelled = true;
                app.quitModalLoop(*dialog);
            }
            return noErr;
        });
        QTimer::singleShot(0, [&] {
            QWidget* d = frontEnd->widgetFor(*dialog);
            QWidget* top = frontEnd->widgetFor(*window);
            ASSERT_TRUE(d && top);
            EXPECT_TRUE(d->isWindow()) << c.name;
            EXPECT_EQ(d->parentWidget(), top) << c.name;
            EXPECT_EQ(d->windowModality(), Qt::WindowModal) << c.name;
            EXPECT_TRUE(d->windowFlags() & Qt::Dialog) << c.name;
            // The person works on the window under the dialog: nothing reaches its model.
            clickCheckBox();
            QTest::keyClicks(widget<QLineEdit>(ControlKind::EditText), "42");
            QTest::mouseClick(widget<QPushButton>(ControlKind::PushButton), Qt::LeftButton);
            QTest::keyClick(top, Qt::Key_Return);
            top->close();
            EXPECT_EQ(controls[ControlKind::CheckBox]->value(), 0) << c.name;
            EXPECT_EQ(controls[ControlKind::EditText]->text(), "") << c.name;
            EXPECT_EQ(widget<QLineEdit>(ControlKind::EditText)->text(), "") << c.name;
            EXPECT_TRUE(commands.empty()) << c.name;
            EXPECT_EQ(app.frontWindow(), dialog) << c.name;
            QTest::keyClick(d, Qt::Key_Escape);
        });
        app.runModalLoop(*dialog);
        EXPECT_TRUE(dialogCancelled) << c.name;
        app.disposeWindow(dialog);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Once the dialog is gone, the window takes input again.
    clickCheckBox();
    EXPECT_EQ(controls[ControlKind::CheckBox]->value(), 1);
    QTest::keyClick(frontEnd->widgetFor(*window), Qt::Key_Return);
    EXPECT_EQ(commands, std::vector<FourCC>{FourCC("ok  ")});
}

// Why the dialog cannot open is shown in a window a person answers.
TEST_F(QtFrontEndTest, StartUpErrorsShowInAWindow) {
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        shown = box->text() + "|" + box->informativeText();
        box->buttons().front()->click();
    });
    frontEnd->showError("The print dialog cannot open.", "/tmp/x.pdf: no such document");
    EXPECT_EQ(shown, "The print dialog cannot open.|/tmp/x.pdf: no such document");
}

TEST_F(QtFrontEndTest, ScreenshotIsNotBlank) {
    std::string path = ::testing::TempDir() + "qt-front-end.png", error;
    ASSERT_TRUE(frontEnd->screenshot(*window, path, error)) << error;
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 520));
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
    std::remove(path.c_str());
}

// The program's own --screenshot, through Qt's offscreen platform.
TEST(PrintDialogScreenshot, OffscreenRunWritesANonBlankPng) {
    ard::test::UniqueFolder folder;  // suites running side by side never share the files
    std::string png = folder.path() + "/printdialog-shot.png", script = folder.path() + "/printdialog-shot.txt";
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("pane \"Copies & Pages\"\nprint\n", f);
    std::fclose(f);
    // The settings it prints are remembered in the test's folder, not the person's.
    std::string command = "QT_QPA_PLATFORM=offscreen ARD_USER_PREFERENCES_DIR=" + folder.path() + " " +
                          std::string(PRINTDIALOG_PATH) + " --ppd " ARD_SOURCE_DIR
                          "/examples/ppd/Ardenta7110.ppd --front-end qt --screenshot " + png + " --script " + script +
                          " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    EXPECT_GT(image.width(), 400);
    EXPECT_GT(colours.size(), 20u);
}

namespace {

// The print dialog on the sample printer with the real bundles, shown by the Qt front end.
class PrintDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        frontEnd = std::make_unique<host::qt::QtFrontEnd>(qtApp());
        frontEnd->attach();
        std::string error;
        // With the booklet maker and the fax card, whose dialogs the walks open.
        const std::string ppd = test::writeFullyEquippedPPD(folder.path());
        ASSERT_FALSE(ppd.empty());
        printer = host::readPrinterDescription(ppd, error);
        ASSERT_TRUE(printer) << error;
        session = host::makeSession(*printer, "Ardenta7110", host::Orientation::Portrait, nullptr);
        for (const char* name : {"Trellan", "Accounting"}) {
            auto e = host::Extension::load(std::string(ARD_BUNDLE_DIR) + "/" + name + ".plugin", nullptr, error);
            ASSERT_TRUE(e) << error;
            extensions.push_back(std::move(e));
        }
        dialog = std::make_unique<host::PrintDialog>(*session, *printer, extensions);
        ASSERT_TRUE(dialog->open("Copies & Pages", error)) << error;
        qtApp().processEvents();
    }
    void TearDown() override {
        if (dialog) {
            dialog->cancel();
            dialog->finish();
        }
        dialog.reset();
        extensions.clear();
        frontEnd.reset();
    }
    Control* control(std::int32_t id) const { return dialog->window().findControl({host::kDialogSignature, id}); }
    // The controls Tab reaches from the printer pop-up, in order, once round.
    std::vector<Control*> tabChain() {
        std::map<QWidget*, Control*> controlOf;
        std::function<void(Control&)> index = [&](Control& c) {
            for (const auto& child : c.children()) {
                if (QWidget* w = frontEnd->widgetFor(*child)) controlOf[w] = child.get();
                index(*child);
            }
        };
        index(dialog->window().root());
        QWidget* start = frontEnd->widgetFor(*control(host::kPrinterName));
        std::vector<Control*> chain;
        QWidget* w = start;
        do {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && controlOf.count(w))
                chain.push_back(controlOf[w]);
            w = w->nextInFocusChain();
        } while (w && w != start && chain.size() < 500);
        return chain;
    }
    static QPoint at(QWidget* top, QWidget* w) { return w->mapTo(top, QPoint(0, 0)); }

    test::UniqueFolder folder;
    std::unique_ptr<host::qt::QtFrontEnd> frontEnd;
    std::optional<host::PrinterDescription> printer;
    std::unique_ptr<print::PrintSession> session;
    std::vector<std::unique_ptr<host::Extension>> extensions;
    std::unique_ptr<host::PrintDialog> dialog;
};

}  // namespace

// The dialog opens centred on the screen, can be made larger with its panes centred in
// it, never smaller than its layout.
TEST_F(PrintDialogWindowTest, CentredAndResizableWithThePanesCentred) {
    QWidget* top = frontEnd->widgetFor(dialog->window());
    ASSERT_TRUE(top);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const ui::Rect f = dialog->window().frame();
    EXPECT_EQ(top->geometry(), QRect(f.left, f.top, f.width(), f.height()));
    EXPECT_LE(std::abs(top->geometry().center().x() - screen.center().x()), 1);
    EXPECT_GE(top->geometry().top(), screen.top());
    EXPECT_EQ(top->minimumSize(), QSize(f.width(), f.height()));
    QWidget* selector = frontEnd->widgetFor(*control(host::kPaneSelector));
    const QPoint before = at(top, selector);
    top->resize(f.width() + 200, f.height() + 100);
    qtApp().processEvents();
    EXPECT_EQ(at(top, selector), before + QPoint(100, 50));
    dialog->window().setTitle("Print again");  // a model change keeps the person's size
    EXPECT_EQ(top->size(), QSize(f.width() + 200, f.height() + 100));
}

// Tab starts at the printer pop-up and runs top to bottom, left to right; the keyboard
// starts on the first control of the shown pane.
TEST_F(PrintDialogWindowTest, TabOrderFollowsTheScreenInEveryPane) {
    QWidget* top = frontEnd->widgetFor(dialog->window());
    auto ids = [](const std::vector<Control*>& chain) {
        std::vector<std::int32_t> out;
        for (Control* c : chain)
            if (c->id().signature == host::kDialogSignature) out.push_back(c->id().id);
        return out;
    };
    EXPECT_EQ(dialog->window().focus(), control(host::kCopiesField));
    std::vector<std::int32_t> copies = ids(tabChain());
    // The Presets pull-down shares the selector's row; the arrows' own buttons take no Tab;
    // the page list is disabled until Range is chosen.
    EXPECT_EQ(copies, (std::vector<std::int32_t>{host::kPrinterName, host::kPaneSelector, host::kPresetsButton, host::kCopiesField, host::kCollateBox, host::kReverseBox,
                                                 host::kPagesAll, host::kPagesRange, host::kPageSetPopup,
                                                 host::kOrientationPopup, host::kCancelButton, host::kPrintButton}));
    for (const auto& title : dialog->paneTitles()) {
        std::string error;
        ASSERT_TRUE(dialog->choosePane(title, error)) << error;
        qtApp().processEvents();
        std::vector<Control*> chain = tabChain();
        ASSERT_GE(chain.size(), 3u) << title;
        EXPECT_EQ(chain.front(), control(host::kPrinterName)) << title;
        EXPECT_EQ(chain[1], control(host::kPaneSelector)) << title;
        EXPECT_EQ(chain[chain.size() - 2], control(host::kCancelButton)) << title;
        EXPECT_EQ(chain.back(), control(host::kPrintButton)) << title;
        for (std::size_t i = 1; i < chain.size(); ++i) {
            QPoint a = at(top, frontEnd->widgetFor(*chain[i - 1])), b = at(top, frontEnd->widgetFor(*chain[i]));
            // Never up beyond a row's slack, and rightwards within a row.
            const bool sameRow = std::abs(b.y() - a.y()) <= 6;
            EXPECT_TRUE(sameRow ? b.x() > a.x() : b.y() > a.y())
                << title << ": " << chain[i]->id().str() << " after " << chain[i - 1]->id().str();
        }
        // The keyboard is in the shown pane. (An extension may keep it on a control of its
        // own that it shows later, as Trellan's Job Notes panel does.)
        Control* focus = dialog->window().focus();
        ASSERT_TRUE(focus) << title;
        const Control* pane = focus;
        while (pane && pane->parent() && pane->parent() != &dialog->window().root()) pane = pane->parent();
        EXPECT_TRUE(pane && pane->isEffectivelyVisible()) << title << ": " << focus->id().str();
    }
}

// Alt and a letter: the dialog's buttons show their letters, and a label's letter leads
// to its field.
TEST_F(PrintDialogWindowTest, AltShortcutsForTheDialogsButtonsAndLabels) {
    auto* print = qobject_cast<QPushButton*>(frontEnd->widgetFor(*control(host::kPrintButton)));
    auto* cancel = qobject_cast<QPushButton*>(frontEnd->widgetFor(*control(host::kCancelButton)));
    ASSERT_TRUE(print && cancel);
    EXPECT_EQ(print->text(), "&Print");
    EXPECT_EQ(cancel->text(), "&Cancel");
    struct LabelCase {
        std::int32_t label, field;
        const char* text;
    };
    for (const LabelCase& c : {LabelCase{host::kCopiesLabel, host::kCopiesField, "C&opies:"},
                               LabelCase{host::kPageSetLabel, host::kPageSetPopup, "Pri&nt:"},
                               LabelCase{host::kOrientationLabel, host::kOrientationPopup, "Ori&entation:"}}) {
        auto* label = qobject_cast<QLabel*>(frontEnd->widgetFor(*control(c.label)));
        ASSERT_TRUE(label) << c.text;
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->buddy(), frontEnd->widgetFor(*control(c.field))) << c.text;
    }
    // A pop-up's menu opens with its current item highlighted.
    control(host::kOrientationPopup)->setValue(3);
    QMenu* menu = qobject_cast<QPushButton*>(frontEnd->widgetFor(*control(host::kOrientationPopup)))->menu();
    ASSERT_TRUE(menu);
    emit menu->aboutToShow();
    ASSERT_TRUE(menu->activeAction());
    EXPECT_EQ(menu->activeAction()->text(), "Reverse Portrait");
    // Titles that hold "&" stay as they are.
    auto* selector = qobject_cast<QPushButton*>(frontEnd->widgetFor(*control(host::kPaneSelector)));
    EXPECT_EQ(selector->text(), "Copies && Pages");
}

// Conflicting choices show the strip above Print with its sentence, and its Fix button,
// clicked in Qt, fixes them and hides the strip.
TEST_F(PrintDialogWindowTest, ConflictStripShowsAndFixes) {
    std::string error;
    QWidget* strip = frontEnd->widgetFor(*control(host::kConflictStrip));
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->isVisible());
    ASSERT_TRUE(dialog->choosePane("Paper", error)) << error;
    for (auto [id, title] : {std::pair{46, "Envelopes"}, std::pair{48, "Short-Edge Binding"}}) {
        Control* popup = control(id);
        ASSERT_TRUE(popup && popup->menu());
        ui::chooseMenuItem(*popup, popup->menu()->findByTitle(title));
        ASSERT_EQ(popup->menu()->item(popup->value())->title, title);
    }
    ASSERT_TRUE(dialog->choosePane("Copies & Pages", error)) << error;
    qtApp().processEvents();
    EXPECT_TRUE(strip->isVisible());
    auto* text = qobject_cast<QPlainTextEdit*>(frontEnd->widgetFor(*control(host::kConflictText)));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toPlainText().toStdString(),
              "Envelopes (Paper Type) cannot be combined with 2-Sided Printing: Short-Edge Binding.");
    // A screen reader hears it.
    ASSERT_FALSE(frontEnd->announcements().empty());
    EXPECT_EQ(frontEnd->announcements().back(), text->toPlainText().toStdString());
    auto* fix = qobject_cast<QPushButton*>(frontEnd->widgetFor(*control(host::kConflictFix)));
    ASSERT_TRUE(fix && fix->isVisible());
    QTest::mouseClick(fix, Qt::LeftButton);
    qtApp().processEvents();
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(dialog->conflicts().empty());
    const std::string* duplex = session->printSettings()->ppdDict()->getString("Duplex");
    ASSERT_TRUE(duplex);
    EXPECT_EQ(*duplex, "None");
}

// With more conflicts than two lines hold, the strip grows in Qt too: every sentence shows
// without scrolling, and Print stays below the strip inside the window.
TEST_F(PrintDialogWindowTest, ConflictStripShowsEverySentence) {
    std::string error;
    ASSERT_TRUE(dialog->choosePane("Paper", error)) << error;
    for (auto [id, title] : {std::pair{46, "Transparency"}, std::pair{48, "Long-Edge Binding"}}) {
        Control* popup = control(id);
        ASSERT_TRUE(popup && popup->menu());
        ui::chooseMenuItem(*popup, popup->menu()->findByTitle(title));
    }
    ASSERT_TRUE(dialog->choosePane("Printer Options", error)) << error;
    Control* group = control(host::kOptionGroupPopup);
    ASSERT_TRUE(group && group->menu());
    ui::chooseMenuItem(*group, group->menu()->findByTitle("Finishing"));
    // The stapling pop-up follows its label.
    Control* stapling = nullptr;
    std::function<void(Control&)> find = [&](Control& c) {
        for (const auto& child : c.children()) {
            if (child->kind() == ui::ControlKind::StaticText && child->text() == "Stapling:")
                stapling = control(child->id().id + 1);
            find(*child);
        }
    };
    find(dialog->window().root());
    ASSERT_TRUE(stapling && stapling->menu());
    ui::chooseMenuItem(*stapling, stapling->menu()->findByTitle("1 Staple"));
    ASSERT_TRUE(dialog->choosePane("Copies & Pages", error)) << error;
    ASSERT_GE(dialog->conflicts().size(), 2u);
    qtApp().processEvents();
    auto* text = qobject_cast<QPlainTextEdit*>(frontEnd->widgetFor(*control(host::kConflictText)));
    ASSERT_TRUE(text && text->isVisible());
    EXPECT_EQ(text->height(), control(host::kConflictText)->frame().height());
    EXPECT_EQ(text->verticalScrollBar()->maximum(), 0) << text->toPlainText().toStdString();
    QWidget* strip = frontEnd->widgetFor(*control(host::kConflictStrip));
    QWidget* print = frontEnd->widgetFor(*control(host::kPrintButton));
    ASSERT_TRUE(strip && print);
    EXPECT_GE(print->mapTo(print->window(), QPoint(0, 0)).y(), strip->mapTo(strip->window(), QPoint(0, strip->height())).y());
    EXPECT_LE(print->mapTo(print->window(), QPoint(0, print->height())).y(), print->window()->height());
}

// The PPD's labels in Paper and Printer Options get Alt letters at run time; in every pane
// no two controls that show share a letter (Alt ignores case), and a label's letter moves
// the keyboard to its field.
TEST_F(PrintDialogWindowTest, AltLettersAreUniqueInEveryPaneAndLeadToTheirFields) {
    QWidget* top = frontEnd->widgetFor(dialog->window());
    QApplication::setActiveWindow(top);
    auto letterOf = [](const Control& c) -> char {
        auto at = ui::mnemonicOffset(c);
        const std::string& text = c.kind() == ControlKind::StaticText ? c.text() : c.title();
        return at && *at < text.size() ? char(std::tolower(static_cast<unsigned char>(text[*at]))) : 0;
    };
    auto inPane = [&](const Control& c) {
        for (const Control* p = c.parent(); p; p = p->parent())
            if (p->id() == ui::ControlID{host::kDialogSignature, host::kPaperPane} ||
                p->id() == ui::ControlID{host::kDialogSignature, host::kOptionsPane})
                return true;
        return false;
    };
    auto check = [&](const std::string& where, bool ppdPane) {
        std::map<char, std::string> owners;
        std::vector<const Control*> labels;
        std::function<void(const Control&)> walk = [&](const Control& c) {
            for (const auto& child : c.children()) {
                if (!child->isEffectivelyVisible()) continue;
                if (char letter = letterOf(*child)) {
                    auto [it, fresh] = owners.emplace(letter, child->id().str());
                    EXPECT_TRUE(fresh) << where << ": '" << letter << "' for " << child->id().str() << " and " << it->second;
                    if (ui::mnemonicBuddy(*child)) labels.push_back(child.get());
                } else if (ppdPane && child->id().signature == host::kDialogSignature && inPane(*child) &&
                           (child->kind() == ControlKind::CheckBox ||
                            (child->kind() == ControlKind::StaticText && !child->text().empty()))) {
                    ADD_FAILURE() << where << ": no letter for " << child->id().str() << " \"" << child->text() << child->title() << "\"";
                }
                walk(*child);
            }
        };
        walk(dialog->window().root());
        // Every label that leads to a field, in every pane.
        for (const Control* label : labels) {
            const Control* field = dialog->window().findControl(*ui::mnemonicBuddy(*label));
            ASSERT_TRUE(field) << where;
            if (!field->isEffectivelyEnabled()) continue;
            // The label shows its letter and leads to the field; a pop-up opens its menu
            // too when the letter is pressed, so the keyboard is followed for the others.
            auto* shown = qobject_cast<QLabel*>(frontEnd->widgetFor(*label));
            ASSERT_TRUE(shown) << where;
            EXPECT_EQ(shown->buddy(), frontEnd->widgetFor(*field)) << where << ": " << label->text();
            EXPECT_TRUE(shown->text().contains(QString("&") + QChar(label->text()[*ui::mnemonicOffset(*label)])))
                << where << ": " << shown->text().toStdString();
            if (field->kind() == ControlKind::PopupButton) continue;
            QApplication::setActiveWindow(top);
            QTest::keyClick(top, letterOf(*label), Qt::AltModifier);
            QTest::qWaitFor([&] { return QApplication::focusWidget() == frontEnd->widgetFor(*field); }, 3000);
            EXPECT_EQ(QApplication::focusWidget(), frontEnd->widgetFor(*field)) << where << ": " << label->text();
        }
    };
    std::string error;
    for (const auto& title : dialog->paneTitles()) {
        ASSERT_TRUE(dialog->choosePane(title, error)) << error;
        qtApp().processEvents();
        const bool options = title == "Printer Options";
        if (!options) check(title, title == "Paper");
        for (int group = 1; options && group <= control(host::kOptionGroupPopup)->maximum(); ++group) {
            control(host::kOptionGroupPopup)->setValue(group);
            ui::sendControlHit(*control(host::kOptionGroupPopup));
            qtApp().processEvents();
            check(title + " / " + control(host::kOptionGroupPopup)->menu()->item(group)->title, true);
        }
    }
}

namespace {

// Where an interactive widget of window w has no accessible name, or is outside the Tab
// chain (found by walking the accessible tree from the window).
void collectInaccessible(host::qt::QtFrontEnd& frontEnd, ui::Window& w, const std::string& where,
                         std::set<std::string>& faults) {
    QWidget* top = frontEnd.widgetFor(w);
    if (!top) return;
    std::map<QWidget*, Control*> controlOf;
    std::function<void(Control&)> index = [&](Control& c) {
        for (const auto& child : c.children()) {
            if (QWidget* widget = frontEnd.widgetFor(*child)) controlOf[widget] = child.get();
            index(*child);
        }
    };
    index(w.root());
    std::set<QWidget*> chain;
    QWidget* x = top;
    do {
        chain.insert(x);
        x = x->nextInFocusChain();
    } while (x && x != top && chain.size() < 5000);
    auto focusTarget = [](QWidget* widget) -> QWidget* {
        if (widget->focusPolicy() & Qt::TabFocus) return widget;
        for (QWidget* d : widget->findChildren<QWidget*>())
            if (d->focusPolicy() & Qt::TabFocus) return d;
        return nullptr;
    };
    auto interactive = [](ControlKind k) {
        switch (k) {
        case ControlKind::PushButton: case ControlKind::BevelButton: case ControlKind::PopupButton:
        case ControlKind::CheckBox: case ControlKind::RadioButton: case ControlKind::EditText:
        case ControlKind::ComboBox: case ControlKind::Slider: case ControlKind::DataBrowser:
        case ControlKind::TabControl: case ControlKind::ColorWell: case ControlKind::TimeField:
        case ControlKind::SearchField: case ControlKind::LittleArrows: return true;
        default: return false;
        }
    };
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            if (!child) continue;
            auto* widget = qobject_cast<QWidget*>(child->object());
            if (widget && controlOf.count(widget)) {
                Control* c = controlOf[widget];
                if (interactive(c->kind()) && c->isEffectivelyVisible() && c->isEffectivelyEnabled() && widget->isVisibleTo(top)) {
                    const std::string id = where + ": " + c->id().str() + " (" + c->kindName() + ")";
                    if (child->text(QAccessible::Name).trimmed().isEmpty()) faults.insert(id + " has no accessible name");
                    if (c->kind() == ControlKind::LittleArrows) {
                        // Stepped from the keyboard in their field; their buttons are named.
                        for (auto* b : widget->findChildren<QToolButton*>())
                            if (b->accessibleName().trimmed().isEmpty()) faults.insert(id + " has an unnamed button");
                    } else if (QWidget* target = focusTarget(widget); !target || !chain.count(target)) {
                        faults.insert(id + " is outside the Tab chain");
                    }
                }
            }
            walk(child);
        }
    };
    if (QAccessibleInterface* root = QAccessible::queryAccessibleInterface(top)) walk(root);
}

}  // namespace

// Every interactive widget of every pane, every Trellan panel and every dialog they open
// has an accessible name (its label, title or help tag) and is reached with Tab.
TEST_F(PrintDialogWindowTest, EveryInteractiveWidgetIsNamedAndInTheTabChain) {
    // What the dialogs save goes to the test's own folders.
    for (const char* v : {"ARD_USER_PREFERENCES_DIR", "ARD_APPLICATION_SUPPORT_DIR", "ARD_USER_DATA_DIR"}) {
        std::filesystem::create_directories(folder.path() + "/" + v + "/Tarvo");
        ::setenv(v, (folder.path() + "/" + v).c_str(), 1);
    }
    auto& app = ui::Application::shared();
    std::set<std::string> faults;
    auto look = [&](ui::Window& w, const std::string& where) {
        qtApp().processEvents();
        collectInaccessible(*frontEnd, w, where, faults);
    };
    test::WalkingDriver walker;
    walker.measure = look;
    ui::Window& window = dialog->window();
    std::string error;
    for (const auto& title : dialog->paneTitles()) {
        ASSERT_TRUE(dialog->choosePane(title, error)) << error;
        look(window, title);
        ui::Control* selector = window.findControlPreferVisible({FourCC("Tshl"), 16});
        if (title != extensions[0]->title() || !selector || !selector->menu()) continue;
        ui::Control* pane = window.findControl({host::kDialogSignature, host::kExtensionPaneBase + 1});
        for (int panel = 1; panel <= selector->menu()->count(); ++panel) {
            ui::chooseMenuItem(*selector, panel);
            const std::string where = title + " / " + selector->menu()->item(panel)->title;
            look(window, where);
            // The dialogs the panel opens, each looked at while it runs.
            app.setDriver(&walker);
            selector->setEnabled(false);
            walker.pressButtons(window, *pane, [&] {}, true);
            selector->setEnabled(true);
            app.setDriver(frontEnd.get());
            look(window, where);
        }
    }
    EXPECT_GE(walker.reached.size(), 10u);
    for (const auto& f : faults) ADD_FAILURE() << f;
}

// The walks that check that every text fits its control measure titles with the model's
// metrics and the room Qt's controls take beside them: both held against Qt, for every
// one-line text of the string tables (English and German), and where Qt starts a check
// box's or radio button's title and how much a tool button's picture beside it adds.
TEST(FrontEndText, TheTextFitWalksAllowForWhatQtDraws) {
    QFont font(graphics::kDefaultFontFamily);
    font.setPixelSize(graphics::kDefaultFontPixels);
    const QFontMetrics metrics(font);
    bool read = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ARD_SOURCE_DIR "/resources")) {
        if (entry.path().extension() != ".strings") continue;
        auto table = plist::readFile(entry.path().string());
        ASSERT_TRUE(table) << table.error;
        const DictionaryRef texts = table.value->dictionary();
        ASSERT_TRUE(texts) << entry.path();
        for (const auto& [key, value] : *texts) {
            const std::string* text = value.string();
            if (!text || text->empty() || text->find('\n') != std::string::npos) continue;
            read = true;
            const int qt = metrics.horizontalAdvance(QString::fromStdString(*text));
            const int allowed = graphics::controlTextWidth(*text, graphics::kDefaultFontPixels);
            EXPECT_LE(qt, allowed) << entry.path().filename() << " \"" << *text << "\"";
        }
    }
    EXPECT_TRUE(read);

    QCheckBox box("Mirror Image");
    QRadioButton radio("Mirror Image");
    for (auto [button, element] : {std::pair<QAbstractButton*, QStyle::SubElement>{&box, QStyle::SE_CheckBoxContents},
                                   std::pair<QAbstractButton*, QStyle::SubElement>{&radio, QStyle::SE_RadioButtonContents}}) {
        button->setFont(font);
        button->resize(200, 20);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.rect = button->rect();
        EXPECT_LE(button->style()->subElementRect(element, &option, button).left(), test::kIndicatorRoom)
            << button->metaObject()->className();
    }
    QToolButton plain, pictured;
    QPixmap picture(32, 32);
    picture.fill(Qt::red);
    pictured.setIcon(QIcon(picture));
    for (QToolButton* b : {&plain, &pictured}) {
        b->setFont(font);
        b->setText("Bearbeiten");
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    EXPECT_LE(pictured.sizeHint().width() - plain.sizeHint().width(), test::kBevelPictureRoom);
}

// Job Notes chosen in the panel selector: the keyboard is in its job name field, and what a
// person types there reaches the model.
TEST_F(PrintDialogWindowTest, JobNotesTakesTypingInItsJobNameField) {
    std::string error;
    ASSERT_TRUE(dialog->choosePane(extensions[0]->title(), error)) << error;
    qtApp().processEvents();
    QWidget* top = frontEnd->widgetFor(dialog->window());
    QApplication::setActiveWindow(top);
    Control* selector = dialog->window().findControlPreferVisible({FourCC("Tshl"), 16});
    ASSERT_TRUE(selector);
    auto* button = qobject_cast<QPushButton*>(frontEnd->widgetFor(*selector));
    ASSERT_TRUE(button && button->menu());
    button->setFocus();
    emit button->menu()->aboutToShow();
    QAction* jobNotes = nullptr;
    for (QAction* a : button->menu()->actions())
        if (a->text() == "Job Notes") jobNotes = a;
    ASSERT_TRUE(jobNotes);
    jobNotes->trigger();
    qtApp().processEvents();
    Control* jobName = dialog->window().findControlPreferVisible({FourCC("TPDE"), 2001});
    ASSERT_TRUE(jobName && jobName->isEffectivelyVisible());
    QWidget* field = frontEnd->widgetFor(*jobName);
    ASSERT_TRUE(field);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == field || (focus && field->isAncestorOf(focus)))
        << (focus ? focus->metaObject()->className() : "nothing") << " has the keyboard";
    const std::string before = jobName->text();
    if (focus) QTest::keyClicks(focus, "Q3");
    qtApp().processEvents();
    EXPECT_NE(jobName->text().find("Q3"), std::string::npos) << jobName->text() << " (was " << before << ")";
    // The box keeps the keyboard when Tab reaches it: what is typed there reaches the model.
    auto* combo = qobject_cast<QComboBox*>(field);
    ASSERT_TRUE(combo && combo->lineEdit());
    combo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), "Z7");
    qtApp().processEvents();
    EXPECT_NE(jobName->text().find("Z7"), std::string::npos) << jobName->text();
}

// A pop-up opens with Space, its current item marked; the arrow keys move through it.
TEST_F(PrintDialogWindowTest, PopupsOpenWithSpaceAndMoveWithTheArrows) {
    control(host::kOrientationPopup)->setValue(2);
    auto* button = qobject_cast<QPushButton*>(frontEnd->widgetFor(*control(host::kOrientationPopup)));
    ASSERT_TRUE(button);
    QApplication::setActiveWindow(frontEnd->widgetFor(dialog->window()));
    button->setFocus();
    std::string current, next;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        if (menu->activeAction()) current = menu->activeAction()->text().toStdString();
        QTest::keyClick(menu, Qt::Key_Down);
        if (menu->activeAction()) next = menu->activeAction()->text().toStdString();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::keyClick(button, Qt::Key_Space);
    QTest::qWait(100);
    EXPECT_EQ(current, "Landscape");
    EXPECT_EQ(next, "Reverse Portrait");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    gApp = &app;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "QtFrontEndTest.moc"
