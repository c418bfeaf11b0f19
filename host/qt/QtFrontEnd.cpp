#include "host/qt/QtFrontEnd.h"

#include <QAccessible>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <algorithm>
#include <cstdlib>

#include "host/PrintDialog.h"
#include "host/qt/PersonCard.h"
#include "host/qt/HostWord.h"
#include "host/qt/QtFrontEndImpl.h"
#include "host/qt/AccessibleNames.h"
#include "platform/ui/Announce.h"
#include "platform/addressbook/ContactStore.h"
#include "platform/core/Bundle.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Mnemonic.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace ard::host {

namespace qt {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }


// A model window's top-level widget: its close box and the keyboard's Return and
// Escape go to the model, which decides.
class WindowWidget : public QWidget {
public:
    // A resizable window holds its controls in a canvas of the model's size, centred in
    // whatever size the person gives the window.
    WindowWidget(ui::Window& window, WidgetHost& host) : window_(window), host_(host) {
        if (window.resizable()) canvas_ = new QWidget(this);
    }
    QWidget* content() { return canvas_ ? canvas_ : this; }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        ui::Window* w = &window_;
        if (ui::Application::shared().contains(w)) host_.userInput(w->root(), [w] { ui::requestWindowClose(*w); });
    }
    void keyPressEvent(QKeyEvent* event) override {
        ui::Control* target = nullptr;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) target = window_.defaultButton();
        else if (event->key() == Qt::Key_Escape) {
            target = window_.cancelButton();
            // A modal dialog without a cancel button (About) closes on Escape.
            if (!target && window_.inModalLoop()) {
                ui::Window* w = &window_;
                host_.userInput(w->root(), [w] { ui::requestWindowClose(*w); });
                return;
            }
        }
        if (!target || !target->isEffectivelyEnabled() || !target->isEffectivelyVisible()) return QWidget::keyPressEvent(event);
        host_.userInput(*target, [target] { ui::clickControl(*target); });
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (canvas_) canvas_->move(std::max(0, (width() - canvas_->width()) / 2), std::max(0, (height() - canvas_->height()) / 2));
    }

private:
    ui::Window& window_;
    WidgetHost& host_;
    QWidget* canvas_ = nullptr;
};

// Rows of widgets whose tops lie this close count as one row for the Tab order.
constexpr int kTabRowSlack = 6;

}  // namespace

QtFrontEnd::QtFrontEnd(QApplication& app) : app_(app) {
    QFont font(graphics::kDefaultFontFamily);
    font.setPixelSize(graphics::kDefaultFontPixels);
    QApplication::setFont(font);
}

QtFrontEnd::~QtFrontEnd() {
    detach();
    for (auto& [w, widget] : windows_) delete widget;
}

void QtFrontEnd::attach() {
    if (attached_) return;
    auto& model = ui::Application::shared();
    previousDriver_ = &model.driver();
    previousObserver_ = model.observer();
    model.setDriver(this);
    model.setObserver(this);
    attached_ = true;
    for (const auto& w : model.windows())
        if (w->visible()) windowOpened(*w);
}

void QtFrontEnd::detach() {
    if (!attached_) return;
    auto& model = ui::Application::shared();
    if (&model.driver() == this) model.setDriver(previousDriver_);
    if (model.observer() == this) model.setObserver(previousObserver_);
    attached_ = false;
}

QWidget* QtFrontEnd::widgetFor(const ui::Control& control) const {
    auto it = widgets_.find(&control);
    return it == widgets_.end() ? nullptr : it->second;
}

QWidget* QtFrontEnd::widgetFor(const ui::Window& window) const {
    auto it = windows_.find(&window);
    return it == windows_.end() ? nullptr : it->second;
}

QWidget* QtFrontEnd::ensureWindow(ui::Window& window) {
    if (QWidget* w = widgetFor(window)) return w;
    auto* widget = new WindowWidget(window, *this);
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    windows_[&window] = widget;
    widgets_[&window.root()] = widget->content();
    ++refreshing_;
    for (const auto& child : window.root().children()) buildSubtree(*child, widget->content());
    --refreshing_;
    windowChanged(window);
    orderTabs(window);
    return widget;
}

// Controls added to a shown window join the Tab order once the adding is done.
void QtFrontEnd::scheduleTabOrder(ui::Window& window) {
    if (!tabOrderPending_.insert(&window).second) return;
    QTimer::singleShot(0, &app_, [this] {
        auto pending = std::move(tabOrderPending_);
        tabOrderPending_.clear();
        for (ui::Window* w : pending)
            if (ui::Application::shared().contains(w)) orderTabs(*w);
    });
}

// The keyboard's Tab order follows the screen: top to bottom, and left to right in a row.
void QtFrontEnd::orderTabs(ui::Window& window) {
    QWidget* top = widgetFor(window);
    if (!top) return;
    struct Placed {
        QWidget* widget;
        QPoint at;
    };
    std::vector<Placed> placed;
    for (auto& [control, widget] : widgets_)
        if (control->window() == &window && control->kind() != ui::ControlKind::Root && (widget->focusPolicy() & Qt::TabFocus))
            placed.push_back({widget, widget->mapTo(top, QPoint(0, 0))});
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.at.y() < b.at.y(); });
    for (std::size_t rowStart = 0; rowStart < placed.size();) {
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < placed.size() && placed[rowEnd].at.y() - placed[rowStart].at.y() <= kTabRowSlack) ++rowEnd;
        std::sort(placed.begin() + long(rowStart), placed.begin() + long(rowEnd),
                  [](const Placed& a, const Placed& b) { return a.at.x() < b.at.x(); });
        rowStart = rowEnd;
    }
    for (std::size_t i = 1; i < placed.size(); ++i) QWidget::setTabOrder(placed[i - 1].widget, placed[i].widget);
    // Labels with a mnemonic lead to their fields. A letter given after the widget was made
    // (the model does not report properties) shows now.
    ++refreshing_;
    for (auto& [control, widget] : widgets_)
        if (control->window() == &window && ui::mnemonicOffset(*control) && control->kind() != ui::ControlKind::Root)
            refreshWidget(*const_cast<ui::Control*>(control), widget);
    --refreshing_;
    for (auto& [control, widget] : widgets_)
        if (auto* label = qobject_cast<QLabel*>(widget); label && control->window() == &window)
            if (auto buddy = ui::mnemonicBuddy(*control))
                if (ui::Control* field = window.findControl(*buddy)) label->setBuddy(widgetFor(*field));
    nameWidgets(window, widgets_);
}

void QtFrontEnd::buildSubtree(ui::Control& control, QWidget* parent) {
    QWidget* w = createWidget(control, parent, *this);
    widgets_[&control] = w;
    for (const auto& child : control.children()) buildSubtree(*child, childParent(control, w));
}

void QtFrontEnd::forgetSubtree(const ui::Control& control) {
    for (const auto& child : control.children()) forgetSubtree(*child);
    widgets_.erase(&control);
}

void QtFrontEnd::refreshSubtree(ui::Control& control) {
    if (QWidget* w = widgetFor(control); w && control.kind() != ui::ControlKind::Root) refreshWidget(control, w);
    for (const auto& child : control.children()) refreshSubtree(*child);
}

void QtFrontEnd::refreshWindow(ui::Window& window) {
    ++refreshing_;
    refreshSubtree(window.root());
    --refreshing_;
    followModelFocus(window);
}

void QtFrontEnd::userInput(ui::Control& control, const std::function<void()>& input) {
    ui::Window* window = control.window();
    // While a modal dialog runs, no other window takes input. Qt blocks what the window
    // system delivers; this also holds for events sent straight to a widget.
    if (ui::Window* modal = ui::Application::shared().modalWindow(); !modal || modal == window) input();
    else beep();
    // The model is the truth: whatever the input did or was refused, show the model.
    if (window && ui::Application::shared().contains(window) && widgetFor(*window)) refreshWindow(*window);
}

void QtFrontEnd::windowOpened(ui::Window& window) {
    placeOverOwner(window);
    std::erase(shown_, &window);
    shown_.push_back(&window);
    QWidget* w = ensureWindow(window);
    refreshWindow(window);
    auto show = [](QWidget* widget) {
        widget->show();
        widget->raise();
        widget->activateWindow();
    };
    if (shown_.size() == 1) {
        show(w);
    } else {
        // A window opened over another is most often a dialog that runs modally next, and
        // becomes a dialog of its owner then, which takes hiding it first. Shown from the
        // event loop, it is mapped once as that dialog: mapped, unmapped and mapped again at
        // once, the window manager could leave it unmapped, an invisible dialog blocking
        // the window under it.
        QTimer::singleShot(0, w, [this, &window, w, show] {
            if (ui::Application::shared().contains(&window) && window.visible() && widgetFor(window) == w && !w->isVisible())
                show(w);
        });
    }
    if (previousObserver_) previousObserver_->windowOpened(window);
}

void QtFrontEnd::windowClosed(ui::Window& window) {
    // A hidden window may be disposed next, and its controls with it: its widgets go now,
    // and showing it again builds them anew from the model.
    if (QWidget* w = widgetFor(window)) {
        forgetSubtree(window.root());
        windows_.erase(&window);
        w->hide();
        w->deleteLater();  // its own signal may be running
    }
    std::erase(shown_, &window);
    modelFocus_.erase(&window);
    appliedFrames_.erase(&window);
    if (auto it = loops_.find(&window); it != loops_.end()) it->second->quit();
    // The keyboard goes back to the window the closed one was opened over.
    if (!shown_.empty())
        if (QWidget* under = widgetFor(*shown_.back())) under->activateWindow();
    if (previousObserver_) previousObserver_->windowClosed(window);
}

// Windows from interface files come at the screen's origin; one opened there while
// another window shows is a dialog of that window and opens centred over it.
void QtFrontEnd::placeOverOwner(ui::Window& window) {
    const ui::Rect f = window.frame();
    if (f.left != 0 || f.top != 0) return;
    auto owner = std::find_if(shown_.rbegin(), shown_.rend(), [&](const ui::Window* w) { return w != &window; });
    if (owner == shown_.rend()) {
        // A window of its own opens centred on the screen.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->availableGeometry();
            window.setFrame(ui::Rect::fromSize(std::max(s.left(), s.left() + (s.width() - f.width()) / 2),
                                               std::max(s.top(), s.top() + (s.height() - f.height()) / 2), f.width(), f.height()));
        }
        return;
    }
    const ui::Rect o = (*owner)->frame();
    window.setFrame(ui::Rect::fromSize(std::max(0, o.left + (o.width() - f.width()) / 2),
                                       std::max(0, o.top + (o.height() - f.height()) / 2), f.width(), f.height()));
}

void QtFrontEnd::windowChanged(ui::Window& window) {
    QWidget* w = widgetFor(window);
    if (!w) return;
    w->setWindowTitle(q(window.title()));
    ui::Rect f = window.frame();
    const int width = std::max(f.width(), 1), height = std::max(f.height(), 1);
    if (window.resizable()) {
        // At least the size the model laid its controls out for; the person's size stays
        // until the model moves or resizes the window itself.
        static_cast<WindowWidget*>(w)->content()->setFixedSize(width, height);
        w->setMinimumSize(width, height);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (auto [it, added] = appliedFrames_.try_emplace(&window, f); added || it->second != f) {
            it->second = f;
            w->setGeometry(f.left, f.top, width, height);
        }
    } else {
        // The model lays its controls out for this size only: the person cannot resize it.
        w->setFixedSize(width, height);
        w->setGeometry(f.left, f.top, width, height);
    }
    for (auto& [control, widget] : widgets_)
        if (auto* b = qobject_cast<QPushButton*>(widget); b && control->window() == &window)
            b->setDefault(control == window.defaultButton());
    followModelFocus(window);
}

// Where the model moves the keyboard focus, the widget takes it; the person's own moves
// between fields stay as long as the model's focus does not change. A field in a pane the
// model shows only after moving the focus there (a panel's first show) takes it once shown.
void QtFrontEnd::followModelFocus(ui::Window& window) {
    QWidget* top = widgetFor(window);
    auto [it, added] = modelFocus_.try_emplace(&window, nullptr);
    if (!top || (!added && it->second == window.focus())) return;
    QWidget* focused = window.focus() ? widgetFor(*window.focus()) : nullptr;
    if (focused && !focused->isVisibleTo(top)) return;
    it->second = window.focus();
    if (focused) focused->setFocus(Qt::OtherFocusReason);
}

void QtFrontEnd::controlAdded(ui::Control& control) {
    if (control.window() && widgetFor(*control.window()) && control.parent()) {
        if (QWidget* parent = widgetFor(*control.parent()); parent && !widgetFor(control)) {
            ++refreshing_;
            buildSubtree(control, childParent(*control.parent(), parent));
            --refreshing_;
            scheduleTabOrder(*control.window());
        }
    }
    if (previousObserver_) previousObserver_->controlAdded(control);
}

void QtFrontEnd::controlRemoved(ui::Control& control) {
    if (QWidget* w = widgetFor(control)) {
        forgetSubtree(control);
        w->hide();
        w->deleteLater();  // a widget's own signal may be running
    }
    if (previousObserver_) previousObserver_->controlRemoved(control);
}

void QtFrontEnd::controlChanged(ui::Control& control, ui::ControlChange what) {
    if (QWidget* w = widgetFor(control); w && control.kind() != ui::ControlKind::Root) {
        ++refreshing_;
        refreshWidget(control, w);
        --refreshing_;
    }
    // A label's or a title's new text renames what it names; an announced text that shows
    // or changes is read out.
    if (control.window() && (what == ui::ControlChange::Title || what == ui::ControlChange::HelpTag ||
                             (what == ui::ControlChange::Text && control.kind() == ui::ControlKind::StaticText)))
        scheduleTabOrder(*control.window());
    if (what == ui::ControlChange::Text || what == ui::ControlChange::Visible) announceWithin(control);
    if (previousObserver_) previousObserver_->controlChanged(control, what);
}

void QtFrontEnd::announceWithin(const ui::Control& control) {
    if (ui::isAnnounced(control) && control.isEffectivelyVisible() && !control.text().empty())
        if (QWidget* w = widgetFor(control)) {
            announcements_.push_back(control.text());
            QAccessibleEvent event(w, QAccessible::Alert);
            QAccessible::updateAccessibility(&event);
        }
    for (const auto& child : control.children())
        if (child->visible()) announceWithin(*child);
}

void QtFrontEnd::menuChanged(ui::Menu& menu) {
    ++refreshing_;
    for (auto& [control, widget] : widgets_)
        if (control->menu() && control->kind() != ui::ControlKind::Root) refreshWidget(*const_cast<ui::Control*>(control), widget);
    --refreshing_;
    if (previousObserver_) previousObserver_->menuChanged(menu);
}

void QtFrontEnd::run(PrintDialog& dialog) {
    if (dialog.result() != PrintDialog::Result::Open) return;
    QEventLoop loop;
    dialog.setOnFinished([&loop] { loop.quit(); });
    loop.exec();
    dialog.setOnFinished({});
}

bool QtFrontEnd::screenshot(ui::Window& window, const std::string& path, std::string& error) {
    QWidget* w = widgetFor(window);
    if (!w) {
        error = "window " + window.describe() + " is not shown";
        return false;
    }
    refreshWindow(window);
    app_.processEvents();
    QPixmap pixmap = w->grab();
    if (pixmap.isNull() || !pixmap.save(q(path), "PNG")) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

OSStatus QtFrontEnd::runModal(ui::Window& window) {
    // A dialog of the window it opened over: transient for it, on top of it, and that
    // window blocked while it runs. Qt takes modality and parent only while the widget is
    // hidden, so the widget that showing the window made is hidden first.
    QPointer<QWidget> w = ensureWindow(window);
    auto owner = std::find_if(shown_.rbegin(), shown_.rend(), [&](const ui::Window* o) { return o != &window; });
    QPointer<QWidget> ownerWidget = owner == shown_.rend() ? nullptr : widgetFor(**owner);
    w->hide();
    if (ownerWidget) {
        w->setParent(ownerWidget, Qt::Dialog);
        w->setWindowModality(Qt::WindowModal);
    } else {
        w->setWindowModality(Qt::ApplicationModal);
    }
    windowChanged(window);
    w->show();
    w->raise();
    w->activateWindow();
    QEventLoop loop;
    loops_[&window] = &loop;
    auto& model = ui::Application::shared();
    while (model.contains(&window) && !window.quitRequested()) loop.exec();
    loops_.erase(&window);
    // The widget leaves its owner, so that the owner's widgets going never take it along.
    if (w) {
        bool visible = w->isVisible();
        w->hide();  // a window's modality changes only while it is hidden
        w->setWindowModality(Qt::NonModal);
        w->setParent(nullptr, Qt::Window);
        if (visible) w->show();
    }
    return noErr;
}

void QtFrontEnd::quitModal(ui::Window& window) {
    if (auto it = loops_.find(&window); it != loops_.end()) it->second->quit();
}

namespace {
// A title bar's icon and minimise, maximise and close buttons, with their margins.
constexpr int kTitleBarExtras = 140;
constexpr int kMaxAlertWidth = 900;
}  // namespace

int QtFrontEnd::alert(const ui::AlertRequest& r) {
    // Over the window in front, which gets the keyboard back when the alert is answered.
    ui::Window* front = ui::Application::shared().frontWindow();
    QPointer<QWidget> owner = front ? widgetFor(*front) : nullptr;
    QMessageBox box(owner);
    switch (r.level) {
    case ui::AlertLevel::Plain: box.setIcon(QMessageBox::NoIcon); break;
    case ui::AlertLevel::Note: box.setIcon(QMessageBox::Information); break;
    case ui::AlertLevel::Caution: box.setIcon(QMessageBox::Warning); break;
    case ui::AlertLevel::Stop: box.setIcon(QMessageBox::Critical); break;
    }
    box.setWindowTitle(q(r.title));
    box.setText(q(r.title));
    box.setInformativeText(q(r.message));
    std::vector<QPushButton*> buttons;
    for (std::size_t i = 0; i < r.buttons.size(); ++i) {
        auto role = int(i) == r.cancelButton ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        buttons.push_back(box.addButton(q(r.buttons[i]), role));
    }
    if (r.defaultButton >= 0 && std::size_t(r.defaultButton) < buttons.size()) box.setDefaultButton(buttons[std::size_t(r.defaultButton)]);
    if (r.cancelButton >= 0 && std::size_t(r.cancelButton) < buttons.size()) box.setEscapeButton(buttons[std::size_t(r.cancelButton)]);
    // The window manager's title bar holds the header beside its icon and buttons, in bold:
    // the box is wide enough for all of it, so that the header is not cut there.
    QFont bold = box.font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(std::min(titleWidth, kMaxAlertWidth), 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // The box reads itself out as an alert when it shows (Qt sends the accessibility event).
    announcements_.push_back(r.secret ? r.title : r.title + "\n" + r.message);
    box.exec();
    if (owner) owner->activateWindow();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return int(i);
    return r.cancelButton >= 0 ? r.cancelButton : r.defaultButton;
}

void QtFrontEnd::beep() { QApplication::beep(); }

void QtFrontEnd::showError(const std::string& title, const std::string& message) {
    QMessageBox box(QMessageBox::Critical, q(hostWord("Print")), q(title), QMessageBox::Ok);
    box.setInformativeText(q(message));
    box.exec();
}

OSStatus QtFrontEnd::openHelp(const std::string& book, const std::string& page, const std::string& anchor) {
    // Help books are folders of HTML pages in a bundle's resources, per language.
    std::string relative = page.empty() ? "index.html" : page;
    for (const auto& folder : helpFolders_) {
        std::vector<std::string> candidates;
        for (const auto& lang : preferredLanguages()) candidates.push_back(folder + "/" + lang + ".lproj/" + book + "/" + relative);
        candidates.push_back(folder + "/" + book + "/" + relative);
        for (const std::string& candidate : candidates) {
            if (!QFileInfo::exists(q(candidate))) continue;
            QUrl url = QUrl::fromLocalFile(q(candidate));
            if (!anchor.empty()) url.setFragment(q(anchor));
            return QDesktopServices::openUrl(url) ? noErr : fnfErr;
        }
    }
    return fnfErr;
}

OSStatus QtFrontEnd::openURL(const std::string& url) {
    const std::string uid = personUidOfURL(url);
    if (uid.empty()) return QDesktopServices::openUrl(QUrl(q(url))) ? noErr : fnfErr;
    addressbook::ContactStore* book = addressbook::ContactStore::shared();
    auto person = book ? book->person(uid) : std::nullopt;
    if (!person) return fnfErr;
    ui::Window* front = ui::Application::shared().frontWindow();
    QWidget* card = makePersonCard(*person, front ? widgetFor(*front) : nullptr);
    card->show();
    card->raise();
    card->activateWindow();
    return noErr;
}

OSStatus QtFrontEnd::chooseFile(const std::vector<std::string>& types, std::string& path) {
    QString filter;
    for (const auto& t : types) filter += (filter.isEmpty() ? "" : " ") + QString("*.") + q(t);
    QString chosen = QFileDialog::getOpenFileName(nullptr, QString(), QString(), filter.isEmpty() ? QString() : filter);
    if (chosen.isEmpty()) return userCanceledErr;
    path = chosen.toStdString();
    return noErr;
}

bool QtFrontEnd::pickColor(const std::string& prompt, ui::RGBColor& color) {
    QColor start = QColor::fromRgb(color.red >> 8, color.green >> 8, color.blue >> 8);
    QColor picked = QColorDialog::getColor(start, nullptr, q(prompt));
    if (!picked.isValid()) return false;
    color = {std::uint16_t(picked.red() * 257), std::uint16_t(picked.green() * 257), std::uint16_t(picked.blue() * 257)};
    return true;
}

ui::TimerID QtFrontEnd::startTimer(std::chrono::milliseconds interval, ui::TimerCallback callback) {
    ui::TimerID id = nextTimer_++;
    auto timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(callback));
    timer->start(int(interval.count()));
    timers_[id] = std::move(timer);
    return id;
}

void QtFrontEnd::stopTimer(ui::TimerID id) {
    if (auto it = timers_.find(id); it != timers_.end()) {
        it->second->stop();
        it->second.release()->deleteLater();  // it may be firing now
        timers_.erase(it);
    }
}

}  // namespace qt

namespace {

// Owns the QApplication as long as the front end lives.
class OwningQtFrontEnd final : public FrontEnd {
public:
    OwningQtFrontEnd(int& argc, char** argv) : app_(argc, argv), frontEnd_(app_) {
        // Qt's own dialogs (file chooser, colour picker) speak the language the bundles do.
        for (const auto& lang : preferredLanguages())
            if (lang == "en" || qtTexts_.load(QString::fromStdString("qtbase_" + lang), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) break;
        if (!qtTexts_.isEmpty()) app_.installTranslator(&qtTexts_);
    }
    void attach() override { frontEnd_.attach(); }
    void detach() override { frontEnd_.detach(); }
    void run(PrintDialog& dialog) override { frontEnd_.run(dialog); }
    void setHelpFolders(std::vector<std::string> folders) override { frontEnd_.setHelpFolders(std::move(folders)); }
    void showError(const std::string& title, const std::string& message) override { frontEnd_.showError(title, message); }
    bool screenshot(ui::Window& window, const std::string& path, std::string& error) override {
        return frontEnd_.screenshot(window, path, error);
    }

private:
    QApplication app_;
    QTranslator qtTexts_;
    qt::QtFrontEnd frontEnd_;
};

}  // namespace

std::unique_ptr<FrontEnd> makeQtFrontEnd(int& argc, char** argv, std::string& error) {
    return std::make_unique<OwningQtFrontEnd>(argc, argv);
}

}  // namespace ard::host
