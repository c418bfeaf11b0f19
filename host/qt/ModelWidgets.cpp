#include "host/qt/ModelWidgets.h"

#include <cairo.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTimeEdit>
#include <QToolButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "platform/ui/BevelButton.h"
#include "platform/ui/ColorWell.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/EditText.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/UserInput.h"

namespace ard::host::qt {

using ui::Control;
using ui::ControlKind;

namespace {

constexpr int kTabBarHeight = 24;

QString q(const std::string& s) { return QString::fromStdString(s); }
// Buttons and boxes read '&' as a shortcut marker; the model's titles mean it literally.
QString literal(const std::string& s) { return q(s).replace("&", "&&"); }

// A Cairo ARGB32 surface as a QImage sharing its pixels (valid while the surface is).
QImage imageOf(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return {};
    cairo_surface_flush(surface);
    return QImage(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                  cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                  QImage::Format_ARGB32_Premultiplied);
}

QIcon iconOf(const graphics::ImageRef& image) {
    if (!image) return {};
    return QIcon(QPixmap::fromImage(imageOf(image->surface()).copy()));
}

// Builds a Qt menu that mirrors menu; choosing an item chooses it in the model. current
// is the item that shows a check mark besides those the model checks (a pop-up button's
// chosen item; 0 for none).
void fillMenu(QMenu* qmenu, ui::Menu& menu, Control& control, WidgetHost& host, int current = 0) {
    qmenu->clear();
    for (int i : menu.shownItems()) {
        const ui::MenuItem* item = menu.item(i);
        if (item->separator) {
            qmenu->addSeparator();
            continue;
        }
        if (item->submenu) {
            QMenu* sub = qmenu->addMenu(literal(item->title));
            sub->setEnabled(item->enabled);
            fillMenu(sub, *item->submenu, control, host);
            continue;
        }
        QAction* action = qmenu->addAction(literal(item->title));
        action->setEnabled(item->enabled);
        action->setCheckable(item->checked || i == current);
        action->setChecked(item->checked || i == current);
        ui::Menu* m = &menu;
        QObject::connect(action, &QAction::triggered, qmenu, [&control, &host, m, i] {
            host.userInput(control, [&control, m, i] { ui::chooseMenuItem(control, i, m); });
        });
    }
}

// Before a menu opens, the model's enable-items pass runs so that handlers can enable
// or disable items; the Qt menu is then rebuilt from the model.
void attachMenu(QMenu* qmenu, Control& control, WidgetHost& host) {
    QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [qmenu, &control, &host] {
        if (!control.menu()) return;
        ui::sendMenuEnableItems(*control.menu(), control);
        const bool popup = control.kind() == ControlKind::PopupButton;
        fillMenu(qmenu, *control.menu(), control, host, popup ? control.value() : 0);
        // A pop-up button's menu is at least as wide as the button.
        if (auto* button = qobject_cast<QWidget*>(qmenu->parent()); button && popup) qmenu->setMinimumWidth(button->width());
    });
}

// Typing in a line edit goes through the model's text-input path; the model's text is
// then shown. Return, Escape and Tab go on to the window.
class TypingFilter : public QObject {
public:
    TypingFilter(Control& control, WidgetHost& host, QObject* parent) : QObject(parent), control_(control), host_(host) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: case Qt::Key_Tab: case Qt::Key_Backtab:
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Home: case Qt::Key_End:
            return false;
        case Qt::Key_Backspace: return type("\b");
        case Qt::Key_Delete: return type("\x7f");
        default: break;
        }
        if (key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy)) return false;
        QString text = key->text();
        if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
        return type(text.toStdString());
    }

private:
    bool type(std::string text) {
        host_.userInput(control_, [this, text] { ui::typeText(control_, text); });
        return true;
    }
    Control& control_;
    WidgetHost& host_;
};

// The model's selection follows the caret, so typing replaces what the person selected.
void followSelection(QLineEdit* edit, Control& control, WidgetHost& host) {
    auto sync = [edit, &control, &host] {
        auto* field = dynamic_cast<ui::EditText*>(&control);
        if (!field || host.refreshing()) return;
        int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
        field->setSelection(start, end);
    };
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, sync);
    QObject::connect(edit, &QLineEdit::selectionChanged, edit, sync);
}

class LittleArrowsWidget : public QWidget {
public:
    LittleArrowsWidget(Control& control, WidgetHost& host, QWidget* parent) : QWidget(parent) {
        auto* up = new QToolButton(this);
        auto* down = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        up->setObjectName("up");
        down->setObjectName("down");
        // A press steps (and may start a repeat timer); the release sends a hit without a
        // part, which ends any repeat.
        for (auto [button, part] : {std::pair{up, ui::kControlUpButtonPart}, std::pair{down, ui::kControlDownButtonPart}}) {
            connect(button, &QToolButton::pressed, this, [&control, &host, part = part] {
                host.userInput(control, [&control, part] { ui::clickControl(control, part); });
            });
            connect(button, &QToolButton::released, this, [&control, &host] {
                host.userInput(control, [&control] { ui::sendControlHit(control, ui::kControlNoPart); });
            });
        }
    }
    void resizeEvent(QResizeEvent*) override {
        int h = height() / 2;
        findChild<QToolButton*>("up")->setGeometry(0, 0, width(), h);
        findChild<QToolButton*>("down")->setGeometry(0, h, width(), height() - h);
    }
};

}  // namespace

DrawingWidget::DrawingWidget(Control& control, QWidget* parent) : QWidget(parent), control_(control) {}

void DrawingWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (auto* view = dynamic_cast<ui::ImageView*>(&control_); view && view->image()) {
        QImage image = imageOf(view->image()->surface());
        painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
    }
    QImage drawn = imageOf(control_.drawing());
    if (!drawn.isNull()) painter.drawImage(0, 0, drawn);
}

QWidget* createWidget(Control& c, QWidget* parent, WidgetHost& host) {
    QWidget* w = nullptr;
    switch (c.kind()) {
    case ControlKind::Root:
    case ControlKind::UserPane:
    case ControlKind::RadioGroup:
    case ControlKind::ImageView:
        w = new DrawingWidget(c, parent);
        break;
    case ControlKind::GroupBox:
        w = new QGroupBox(parent);
        break;
    case ControlKind::TabControl: {
        w = new DrawingWidget(c, parent);
        auto* bar = new QTabBar(w);
        bar->setObjectName("tabs");
        QObject::connect(bar, &QTabBar::tabBarClicked, bar, [&c, &host](int index) {
            if (index >= 0) host.userInput(c, [&c, index] { ui::selectTab(c, index + 1); });
        });
        break;
    }
    case ControlKind::PushButton: {
        auto* b = new QPushButton(parent);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, b, [&c, &host] { host.userInput(c, [&c] { ui::clickControl(c); }); });
        w = b;
        break;
    }
    case ControlKind::BevelButton: {
        auto* b = new QToolButton(parent);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The menu is the button's only while the model gives it one (refreshWidget).
        auto* menu = new QMenu(b);
        menu->setObjectName("menu");
        attachMenu(menu, c, host);
        QObject::connect(b, &QToolButton::clicked, b, [&c, &host] {
            if (!c.menu()) host.userInput(c, [&c] { ui::clickControl(c); });
        });
        w = b;
        break;
    }
    case ControlKind::PopupButton: {
        auto* b = new QPushButton(parent);
        b->setAutoDefault(false);
        auto* menu = new QMenu(b);
        attachMenu(menu, c, host);
        b->setMenu(menu);
        w = b;
        break;
    }
    case ControlKind::CheckBox: {
        auto* b = new QCheckBox(parent);
        QObject::connect(b, &QCheckBox::clicked, b, [&c, &host] { host.userInput(c, [&c] { ui::clickControl(c); }); });
        w = b;
        break;
    }
    case ControlKind::RadioButton: {
        auto* b = new QRadioButton(parent);
        b->setAutoExclusive(false);
        QObject::connect(b, &QRadioButton::clicked, b, [&c, &host] { host.userInput(c, [&c] { ui::clickControl(c); }); });
        w = b;
        break;
    }
    case ControlKind::StaticText:
        w = new QLabel(parent);
        break;
    case ControlKind::EditText: {
        auto* e = new QLineEdit(parent);
        e->installEventFilter(new TypingFilter(c, host, e));
        followSelection(e, c, host);
        w = e;
        break;
    }
    case ControlKind::ComboBox: {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->lineEdit()->installEventFilter(new TypingFilter(c, host, box));
        followSelection(box->lineEdit(), c, host);
        QObject::connect(box, qOverload<int>(&QComboBox::activated), box, [&c, &host](int index) {
            auto* combo = dynamic_cast<ui::ComboBox*>(&c);
            if (combo && index >= 0) host.userInput(c, [combo, index] { ui::chooseComboItem(*combo, index); });
        });
        w = box;
        break;
    }
    case ControlKind::LittleArrows:
        w = new LittleArrowsWidget(c, host, parent);
        break;
    case ControlKind::Slider: {
        auto* s = new QSlider(Qt::Horizontal, parent);
        QObject::connect(s, &QSlider::sliderReleased, s, [s, &c, &host] {
            int v = s->sliderPosition();
            host.userInput(c, [&c, v] { ui::setValueByUser(c, v); });
        });
        QObject::connect(s, &QSlider::actionTriggered, s, [s, &c, &host](int action) {
            if (action == QAbstractSlider::SliderMove || host.refreshing()) return;
            int v = s->sliderPosition();
            host.userInput(c, [&c, v] { ui::setValueByUser(c, v); });
        });
        w = s;
        break;
    }
    case ControlKind::DataBrowser: {
        auto* tree = new QTreeWidget(parent);
        tree->setRootIsDecorated(false);
        QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [tree, &c, &host] {
            if (host.refreshing()) return;
            auto* browser = dynamic_cast<ui::DataBrowser*>(&c);
            std::vector<ui::DataBrowserItemID> rows;
            for (auto* item : tree->selectedItems()) rows.push_back(item->data(0, Qt::UserRole).toUInt());
            host.userInput(c, [browser, rows] { ui::selectRows(*browser, rows); });
        });
        QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [&c, &host](QTreeWidgetItem* item, int) {
            auto* browser = dynamic_cast<ui::DataBrowser*>(&c);
            ui::DataBrowserItemID row = item ? item->data(0, Qt::UserRole).toUInt() : 0;
            host.userInput(c, [browser, row] { ui::doubleClickRow(*browser, row); });
        });
        w = tree;
        break;
    }
    case ControlKind::ScrollingTextView: {
        auto* text = new QPlainTextEdit(parent);
        text->setReadOnly(true);
        w = text;
        break;
    }
    case ControlKind::Separator: {
        auto* line = new QFrame(parent);
        line->setFrameShape(c.frame().width() >= c.frame().height() ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        w = line;
        break;
    }
    case ControlKind::ColorWell: {
        auto* b = new QPushButton(parent);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, b, [&c, &host] { host.userInput(c, [&c] { ui::clickControl(c); }); });
        w = b;
        break;
    }
    case ControlKind::TimeField: {
        auto* t = new QTimeEdit(parent);
        t->setDisplayFormat("HH:mm");
        QObject::connect(t, &QTimeEdit::editingFinished, t, [t, &c, &host] {
            int v = t->time().msecsSinceStartOfDay() / 1000;
            if (v != c.value()) host.userInput(c, [&c, v] { ui::setValueByUser(c, v); });
        });
        w = t;
        break;
    }
    }
    w->setObjectName(q(c.id().str()));
    refreshWidget(c, w);
    return w;
}

QWidget* childParent(Control&, QWidget* widget) { return widget; }

void refreshWidget(Control& c, QWidget* w) {
    const ui::Rect f = c.frame();
    if (c.kind() != ControlKind::Root) {
        w->setGeometry(f.left, f.top, std::max(f.width(), 0), std::max(f.height(), 0));
        w->setVisible(c.visible());
    }
    w->setEnabled(c.enabled() && c.active());
    w->setToolTip(q(c.helpTag()));
    if (c.fontSize() > 0) {
        QFont font = w->font();
        font.setPixelSize(c.fontSize());
        w->setFont(font);
    }
    if (const auto& color = c.textColor()) {
        QPalette palette = w->palette();
        const QColor qcolor(color->red >> 8, color->green >> 8, color->blue >> 8);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, qcolor);
        w->setPalette(palette);
    }
    const QSignalBlocker block(w);
    switch (c.kind()) {
    case ControlKind::GroupBox: static_cast<QGroupBox*>(w)->setTitle(literal(c.title())); break;
    case ControlKind::TabControl: {
        auto* bar = w->findChild<QTabBar*>("tabs");
        auto* tabs = dynamic_cast<ui::TabControl*>(&c);
        const QSignalBlocker blockBar(bar);
        while (bar->count() > 0) bar->removeTab(0);
        if (tabs)
            for (const auto& t : tabs->tabs()) bar->addTab(literal(t));
        bar->setGeometry(0, 0, f.width(), kTabBarHeight);
        if (c.value() >= 1) bar->setCurrentIndex(c.value() - 1);
        break;
    }
    case ControlKind::PushButton: static_cast<QPushButton*>(w)->setText(literal(c.title())); break;
    case ControlKind::BevelButton: {
        auto* b = static_cast<QToolButton*>(w);
        auto* bevel = dynamic_cast<ui::BevelButton*>(&c);
        b->setText(literal(c.title()));
        b->setIcon(bevel ? iconOf(bevel->image()) : QIcon());
        // A plain button must not draw the arrow of a menu it does not have.
        b->setMenu(c.menu() ? b->findChild<QMenu*>("menu", Qt::FindDirectChildrenOnly) : nullptr);
        b->setPopupMode(QToolButton::InstantPopup);
        break;
    }
    case ControlKind::PopupButton: {
        auto* b = static_cast<QPushButton*>(w);
        const ui::MenuItem* item = c.menu() ? c.menu()->item(c.value()) : nullptr;
        b->setText(item ? literal(item->title) : QString());
        break;
    }
    case ControlKind::CheckBox: {
        auto* b = static_cast<QCheckBox*>(w);
        b->setText(literal(c.title()));
        b->setTristate(c.value() == 2);
        b->setCheckState(c.value() == 2 ? Qt::PartiallyChecked : c.value() ? Qt::Checked : Qt::Unchecked);
        break;
    }
    case ControlKind::RadioButton: {
        auto* b = static_cast<QRadioButton*>(w);
        b->setText(literal(c.title()));
        b->setChecked(c.value() != 0);
        break;
    }
    case ControlKind::StaticText: {
        auto* l = static_cast<QLabel*>(w);
        l->setText(q(c.text().empty() ? c.title() : c.text()));
        l->setWordWrap(f.height() > 2 * l->fontMetrics().height());
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    }
    case ControlKind::EditText: {
        auto* e = static_cast<QLineEdit*>(w);
        auto* field = dynamic_cast<ui::EditText*>(&c);
        e->setEchoMode(field && field->isPassword() ? QLineEdit::Password : QLineEdit::Normal);
        if (e->text() != q(c.text())) e->setText(q(c.text()));
        if (field) {
            auto s = field->selection();
            if (s.start == s.end) e->setCursorPosition(s.end);
            else e->setSelection(s.start, s.end - s.start);
        }
        break;
    }
    case ControlKind::ComboBox: {
        auto* box = static_cast<QComboBox*>(w);
        auto* combo = dynamic_cast<ui::ComboBox*>(&c);
        box->clear();
        if (combo)
            for (const auto& item : combo->items()) box->addItem(q(item));
        box->setEditText(q(c.text()));
        break;
    }
    case ControlKind::Slider: {
        auto* s = static_cast<QSlider*>(w);
        s->setRange(c.minimum(), c.maximum());
        s->setValue(c.value());
        break;
    }
    case ControlKind::DataBrowser: {
        auto* tree = static_cast<QTreeWidget*>(w);
        auto* browser = dynamic_cast<ui::DataBrowser*>(&c);
        if (!browser) break;
        // Refreshes run inside the tree's own selection signal: rebuilding the rows there
        // would delete the item whose signal is running, so rows that already match the
        // model only take the model's selection.
        const auto& ids = browser->items();
        bool same = tree->topLevelItemCount() == int(ids.size()) &&
                    tree->columnCount() == std::max(1, int(browser->columns().size()));
        for (std::size_t col = 0; same && col < browser->columns().size(); ++col)
            same = tree->headerItem()->text(int(col)) == q(browser->columns()[col].title);
        for (int row = 0; same && row < int(ids.size()); ++row) {
            auto* item = tree->topLevelItem(row);
            same = item->data(0, Qt::UserRole).toULongLong() == ids[row];
            for (std::size_t col = 0; same && col < browser->columns().size(); ++col)
                same = item->text(int(col)) == q(browser->cellText(ids[row], browser->columns()[col].property));
        }
        if (same) {
            QSignalBlocker block(tree);
            for (int row = 0; row < int(ids.size()); ++row) tree->topLevelItem(row)->setSelected(browser->isSelected(ids[row]));
            break;
        }
        tree->clear();
        tree->setSelectionMode(browser->multipleSelection() ? QAbstractItemView::ExtendedSelection
                                                            : QAbstractItemView::SingleSelection);
        QStringList headers;
        for (const auto& col : browser->columns()) headers << q(col.title);
        tree->setColumnCount(std::max(1, int(headers.size())));
        tree->setHeaderLabels(headers);
        tree->header()->setVisible(!headers.isEmpty());
        for (std::size_t i = 0; i < browser->columns().size(); ++i) tree->setColumnWidth(int(i), browser->columns()[i].width);
        for (auto id : browser->items()) {
            auto* item = new QTreeWidgetItem(tree);
            item->setData(0, Qt::UserRole, id);
            for (std::size_t col = 0; col < browser->columns().size(); ++col)
                item->setText(int(col), q(browser->cellText(id, browser->columns()[col].property)));
            item->setSelected(browser->isSelected(id));
        }
        break;
    }
    case ControlKind::ScrollingTextView: {
        auto* t = static_cast<QPlainTextEdit*>(w);
        if (t->toPlainText() != q(c.text())) t->setPlainText(q(c.text()));
        break;
    }
    case ControlKind::ColorWell: {
        auto* well = dynamic_cast<ui::ColorWell*>(&c);
        if (!well) break;
        auto col = well->color();
        w->setStyleSheet(QString("background-color: rgb(%1,%2,%3);").arg(col.red >> 8).arg(col.green >> 8).arg(col.blue >> 8));
        break;
    }
    case ControlKind::TimeField: static_cast<QTimeEdit*>(w)->setTime(QTime(0, 0).addSecs(c.value())); break;
    default: break;
    }
    w->update();
}

}  // namespace ard::host::qt
