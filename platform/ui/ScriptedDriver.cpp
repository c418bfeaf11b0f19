/*
 * Plays a queue of scripted user actions against the application's front window, standing in for
 * both its driver and its observer. The builder methods only queue actions; run performs them in
 * order until the queue is empty or one fails. Modal windows, alerts, file choosers and colour
 * pickers opened by an action take their actions from the same queue, so the script order must
 * match the order in which they appear. The driver also records alerts, help requests and drawn
 * images for later inspection.
 */
#include "platform/ui/ScriptedDriver.h"

#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace ard::ui {

namespace {

using K = ScriptAction::Kind;

// A kind not listed here counts as needing a control, and perform then demands one that is visible
// and enabled.
bool needsControl(K k) {
    switch (k) {
    case K::Command: case K::CloseWindow: case K::AnswerAlert: case K::AnswerFile:
    case K::AnswerColor: case K::CancelColor: case K::FireTimers: case K::Inspect:
        return false;
    default:
        return true;
    }
}

// Finds an item by predicate in menu and its submenus, depth first.
template <class Pred>
bool findItem(Menu& menu, Pred pred, Menu*& foundMenu, int& foundIndex) {
    // This menu's own items are all tried before any submenu, so a match at item 3 wins over one
    // inside the submenu of item 1. Disabled items match too; the caller turns them down.
    for (int i = 1; i <= menu.count(); ++i) {
        const MenuItem* it = menu.item(i);
        if (!it->separator && pred(*it)) {
            foundMenu = &menu;
            foundIndex = i;
            return true;
        }
    }
    for (int i = 1; i <= menu.count(); ++i)
        if (const MenuItem* it = menu.item(i); it->submenu && findItem(*it->submenu, pred, foundMenu, foundIndex))
            return true;
    return false;
}

// lastDrawn searches by the part from the bar onwards, so it must change together with this
// format.
std::string drawnKey(const std::string& window, ControlID id) { return window + "|" + id.str(); }

}  // namespace

// The text goes into failure messages, so it must hold nothing that may not be shown there.
std::string ScriptAction::describe() const {
    std::string c = control.str();
    switch (kind) {
    case K::Click: return "click " + c;
    case K::ChooseByValue: return "choose value " + std::to_string(number) + " in " + c;
    case K::ChooseByCommand: return "choose command '" + command.str() + "' in " + c;
    case K::ChooseByCommandAndValue:
        return "choose command '" + command.str() + "' value " + std::to_string(number) + " in " + c;
    case K::ChooseByTitle: return "choose \"" + text + "\" in " + c;
    case K::ChooseByIndex: return "choose item " + std::to_string(number) + " in " + c;
    case K::SelectTab: return "select tab " + std::to_string(number) + " of " + c;
    case K::Type: return "type into " + c;  // the text may be a passcode: never repeated
    case K::Clear: return "clear " + c;
    case K::SetValue: return "set " + c + " to " + std::to_string(number);
    case K::ChooseComboItem: return "choose list item " + std::to_string(number) + " of " + c;
    case K::SelectRows: return "select rows of " + c;
    case K::DoubleClick: return "double click " + c;
    case K::Command: return "command '" + command.str() + "'";
    case K::CloseWindow: return "close window";
    case K::AnswerAlert: return "answer alert with \"" + text + "\"";
    case K::AnswerFile: return text.empty() ? "cancel file chooser" : "choose file " + text;
    case K::AnswerColor: return "pick colour";
    case K::CancelColor: return "cancel colour picker";
    case K::FireTimers: return "fire timers";
    case K::Inspect: return "inspect";
    case K::SortRows: return "sort " + c + " by '" + command.str() + "'" + (number ? " descending" : "");
    }
    return "action";
}

// Detaching here keeps the application from holding a pointer to a destroyed driver.
ScriptedDriver::~ScriptedDriver() { detach(); }

void ScriptedDriver::attach() {
    // A second attach would otherwise save this driver as its own predecessor, and controlChanged
    // would then call itself without end.
    if (attached_) return;
    auto& app = Application::shared();
    previousDriver_ = &app.driver();
    previousObserver_ = app.observer();
    app.setDriver(this);
    app.setObserver(this);
    attached_ = true;
}

void ScriptedDriver::detach() {
    if (!attached_) return;
    auto& app = Application::shared();
    // Driver and observer are put back separately, each only while it is still this object, so one
    // installed later by someone else stays in place.
    if (&app.driver() == this) app.setDriver(previousDriver_);
    if (app.observer() == this) app.setObserver(previousObserver_);
    attached_ = false;
}

ScriptedDriver& ScriptedDriver::add(ScriptAction a) {
    queue_.push_back(std::move(a));
    return *this;
}

// Declares a local action, sets its kind, runs the assignments as one comma expression and queues
// the result. It contains the return, so it must be the last statement of a builder.
#define ARD_ACTION(kindName, ...)       \
    ScriptAction a;                     \
    a.kind = ScriptAction::Kind::kindName; \
    __VA_ARGS__;                        \
    return add(std::move(a))

ScriptedDriver& ScriptedDriver::click(ControlID id, std::int16_t part) { ARD_ACTION(Click, a.control = id, a.part = part); }
ScriptedDriver& ScriptedDriver::chooseByValue(ControlID id, std::int32_t v) { ARD_ACTION(ChooseByValue, a.control = id, a.number = v); }
ScriptedDriver& ScriptedDriver::chooseByCommand(ControlID id, FourCC c) { ARD_ACTION(ChooseByCommand, a.control = id, a.command = c); }
ScriptedDriver& ScriptedDriver::chooseByCommandAndValue(ControlID id, FourCC c, std::int32_t v) {
    ARD_ACTION(ChooseByCommandAndValue, a.control = id, a.command = c, a.number = v);
}
ScriptedDriver& ScriptedDriver::chooseByTitle(ControlID id, std::string t) { ARD_ACTION(ChooseByTitle, a.control = id, a.text = std::move(t)); }
ScriptedDriver& ScriptedDriver::chooseByIndex(ControlID id, int i) { ARD_ACTION(ChooseByIndex, a.control = id, a.number = i); }
ScriptedDriver& ScriptedDriver::selectTab(ControlID id, int tab) { ARD_ACTION(SelectTab, a.control = id, a.number = tab); }
ScriptedDriver& ScriptedDriver::type(ControlID id, std::string t) { ARD_ACTION(Type, a.control = id, a.text = std::move(t)); }
ScriptedDriver& ScriptedDriver::clear(ControlID id) { ARD_ACTION(Clear, a.control = id); }
ScriptedDriver& ScriptedDriver::setValue(ControlID id, std::int32_t v) { ARD_ACTION(SetValue, a.control = id, a.number = v); }
ScriptedDriver& ScriptedDriver::chooseComboItem(ControlID id, int i) { ARD_ACTION(ChooseComboItem, a.control = id, a.number = i); }
ScriptedDriver& ScriptedDriver::selectRows(ControlID id, std::vector<std::uint32_t> r) { ARD_ACTION(SelectRows, a.control = id, a.rows = std::move(r)); }
ScriptedDriver& ScriptedDriver::doubleClick(ControlID id, std::uint32_t row) {
    // Row 0 becomes an empty list: perform then skips the row check and passes 0 to
    // doubleClickRow.
    ARD_ACTION(DoubleClick, a.control = id, a.rows = row ? std::vector<std::uint32_t>{row} : std::vector<std::uint32_t>{});
}
ScriptedDriver& ScriptedDriver::command(FourCC c) { ARD_ACTION(Command, a.command = c); }
ScriptedDriver& ScriptedDriver::closeWindow() { ARD_ACTION(CloseWindow); }
ScriptedDriver& ScriptedDriver::answerAlert(std::string b) { ARD_ACTION(AnswerAlert, a.text = std::move(b)); }
ScriptedDriver& ScriptedDriver::answerFile(std::string p) { ARD_ACTION(AnswerFile, a.text = std::move(p)); }
ScriptedDriver& ScriptedDriver::answerColor(RGBColor c) { ARD_ACTION(AnswerColor, a.color = c); }
ScriptedDriver& ScriptedDriver::cancelColor() { ARD_ACTION(CancelColor); }
ScriptedDriver& ScriptedDriver::fireTimers() { ARD_ACTION(FireTimers); }
ScriptedDriver& ScriptedDriver::inspect(std::function<void()> look) { ARD_ACTION(Inspect, a.inspect = std::move(look)); }
ScriptedDriver& ScriptedDriver::sortRows(ControlID id, FourCC property, bool descending) {
    // The sort direction travels in number, 1 for descending, which describe and perform both read
    // as nonzero.
    ARD_ACTION(SortRows, a.control = id, a.command = property, a.number = descending ? 1 : 0);
}
#undef ARD_ACTION

bool ScriptedDriver::run() {
    while (!queue_.empty() && !failed()) performNext();
    return !failed();
}

// Only the first failure is kept, since later ones are usually its consequences. Clearing the
// queue stops the script, including any modal loop still running.
void ScriptedDriver::fail(const std::string& message) {
    if (failed()) return;
    failure_ = message;
    queue_.clear();
}

// Clears what was recorded only; queued actions, timers, the failure and the action count stay.
void ScriptedDriver::clearRecords() {
    beeps_ = 0;
    alerts_.clear();
    help_.clear();
    openedURLs_.clear();
    drawn_.clear();
}

void ScriptedDriver::performNext() {
    // Taken off the queue before it is performed, because the action may open a modal window or an
    // alert that takes the following actions from the front. Counting first makes the numbers in
    // messages start at 1.
    ScriptAction a = std::move(queue_.front());
    queue_.pop_front();
    ++performed_;
    perform(a);
}

void ScriptedDriver::perform(const ScriptAction& a) {
    std::string where = "action " + std::to_string(performed_) + " (" + a.describe() + ")";
    // Answers are normally taken by takeAnswer while a question is open. One that gets here had no
    // question before it, so the script is out of step with the program.
    if (a.kind == K::AnswerAlert || a.kind == K::AnswerFile || a.kind == K::AnswerColor || a.kind == K::CancelColor)
        return fail(where + ": nothing is waiting for an answer");
    // Inspect and the timers come before the window lookup, so they work with no window open.
    if (a.kind == K::Inspect) {
        if (a.inspect) a.inspect();
        return;
    }
    if (a.kind == K::FireTimers) {
        auto timers = timers_;  // callbacks may stop timers
        // Walks the copy but checks the live map, so a timer stopped by an earlier callback does
        // not fire. Timers started meanwhile wait for the next FireTimers. Each fires once per
        // action and stays registered.
        for (auto& [id, cb] : timers)
            if (timers_.count(id)) cb();
        return;
    }
    // Looked up anew for each action, because the one before may have opened or closed a window.
    Window* w = Application::shared().frontWindow();
    if (!w) return fail(where + ": no window is open");
    if (a.kind == K::Command) {
        lastStatus_ = sendCommandToWindow(*w, a.command);
        return;
    }
    if (a.kind == K::CloseWindow) {
        lastStatus_ = requestWindowClose(*w);
        return;
    }
    Control* c = needsControl(a.kind) ? w->findControlPreferVisible(a.control) : nullptr;
    // Built before the action, as some failures are reported after it, when the window may be
    // gone.
    std::string inWindow = " in window " + w->describe();
    if (!c) return fail(where + ": no control " + a.control.str() + inWindow);
    // A hidden or disabled control fails the script, as a person could not use it either.
    if (!c->isEffectivelyVisible()) return fail(where + ": control " + a.control.str() + inWindow + " is hidden");
    if (!c->isEffectivelyEnabled()) return fail(where + ": control " + a.control.str() + inWindow + " is disabled");

    auto chooseWith = [&](auto pred, const std::string& what) {
        Menu* m = nullptr;
        int index = 0;
        // Finds the first match, in the control's menu or below it. The index counts within the
        // menu that holds the item, which is why m is passed along with it to chooseMenuItem.
        if (!c->menu() || !findItem(*c->menu(), pred, m, index))
            return fail(where + ": no item " + what + " in the menu of " + a.control.str() + inWindow);
        // A disabled first match fails the script even if a later enabled item would match as
        // well.
        if (!m->item(index)->enabled)
            return fail(where + ": item " + what + " of " + a.control.str() + inWindow + " is disabled");
        lastStatus_ = chooseMenuItem(*c, index, m);
    };
    // The result of each action is kept in lastStatus_. An error status does not fail the script
    // by itself, except paramErr from selecting a tab or clearing text.
    switch (a.kind) {
    case K::Click:
        lastStatus_ = clickControl(*c, a.part);
        break;
    case K::ChooseByValue:
        chooseWith([&](const MenuItem& it) { return it.value == a.number; }, "with value " + std::to_string(a.number));
        break;
    case K::ChooseByCommand:
        chooseWith([&](const MenuItem& it) { return it.command == a.command; }, "with command '" + a.command.str() + "'");
        break;
    case K::ChooseByCommandAndValue:
        chooseWith([&](const MenuItem& it) { return it.command == a.command && it.value == a.number; },
                   "with command '" + a.command.str() + "' and value " + std::to_string(a.number));
        break;
    case K::ChooseByTitle:
        chooseWith([&](const MenuItem& it) { return it.title == a.text; }, "\"" + a.text + "\"");
        break;
    case K::ChooseByIndex: {
        // The index is 1-based and refers to the control's own menu only; submenus are not
        // searched, and a separator counts as no item.
        if (!c->menu() || !c->menu()->item(a.number) || c->menu()->item(a.number)->separator)
            return fail(where + ": no item " + std::to_string(a.number) + " in the menu of " + a.control.str() + inWindow);
        if (!c->menu()->item(a.number)->enabled)
            return fail(where + ": item " + std::to_string(a.number) + " of " + a.control.str() + inWindow + " is disabled");
        lastStatus_ = chooseMenuItem(*c, a.number);
        break;
    }
    case K::SelectTab:
        // The ui:: prefix is needed here and below because the builder methods of the same name
        // hide the free functions inside the class.
        lastStatus_ = ui::selectTab(*c, a.number);
        if (lastStatus_ == paramErr) fail(where + ": " + a.control.str() + inWindow + " has no tab " + std::to_string(a.number));
        break;
    case K::Type:
        lastStatus_ = typeText(*c, a.text);
        break;
    case K::Clear:
        lastStatus_ = clearText(*c);
        if (lastStatus_ == paramErr) fail(where + ": " + a.control.str() + inWindow + " is not a text field");
        break;
    case K::SetValue:
        lastStatus_ = setValueByUser(*c, a.number);
        break;
    case K::ChooseComboItem: {
        auto* combo = dynamic_cast<ComboBox*>(c);
        // Combo box items are numbered from 0, unlike menu items: with three items, 0 to 2 are
        // accepted.
        if (!combo || a.number < 0 || a.number >= combo->itemCount())
            return fail(where + ": no list item " + std::to_string(a.number) + " in " + a.control.str() + inWindow);
        lastStatus_ = ui::chooseComboItem(*combo, a.number);
        break;
    }
    case K::SelectRows:
    case K::DoubleClick: {
        auto* browser = dynamic_cast<DataBrowser*>(c);
        if (!browser) return fail(where + ": " + a.control.str() + inWindow + " is not a list");
        // All rows are checked before anything is selected, so an unknown row leaves the selection
        // as it was.
        for (auto r : a.rows)
            if (!browser->containsItem(r))
                return fail(where + ": no row " + std::to_string(r) + " in " + a.control.str() + inWindow);
        if (a.kind == K::SelectRows) {
            if (!browser->multipleSelection() && a.rows.size() > 1)
                return fail(where + ": " + a.control.str() + inWindow + " selects one row at a time");
            lastStatus_ = ui::selectRows(*browser, a.rows);
        } else {
            // An empty list stands for row 0, as queued by doubleClick.
            lastStatus_ = doubleClickRow(*browser, a.rows.empty() ? 0 : a.rows.front());
        }
        break;
    }
    case K::SortRows: {
        auto* browser = dynamic_cast<DataBrowser*>(c);
        if (!browser) return fail(where + ": " + a.control.str() + inWindow + " is not a list");
        // Checked here so that an unknown column fails the script with a clear message rather than
        // only giving a status.
        if (!browser->hasColumn(a.command))
            return fail(where + ": " + a.control.str() + inWindow + " has no column '" + a.command.str() + "'");
        lastStatus_ = ui::sortRows(*browser, a.command, a.number != 0);
        break;
    }
    // Reached by none of the kinds handled above, which have already returned.
    default:
        break;
    }
}

OSStatus ScriptedDriver::runModal(Window& window) {
    auto& app = Application::shared();
    // Performs the following actions until one of them closes the window. contains compares the
    // pointer first, so quitRequested is not called on a window that has been disposed.
    while (app.contains(&window) && !window.quitRequested()) {
        if (failed()) return userCanceledErr;
        // With no actions left nothing would close the window, so the script fails instead of
        // looping forever.
        if (queue_.empty()) {
            fail("modal window " + window.describe() + " is still open after the last action");
            return userCanceledErr;
        }
        performNext();
    }
    return noErr;
}

// Takes the next action as the answer to an open question. It must be of the expected kind, except
// that CancelColor also answers a colour picker. An empty queue or another kind fails the script;
// after an earlier failure it returns false at once and the asker falls back to its cancelled
// result.
bool ScriptedDriver::takeAnswer(ScriptAction::Kind kind, const char* what, ScriptAction& out) {
    if (failed()) return false;
    Window* w = Application::shared().frontWindow();
    std::string inWindow = w ? " over window " + w->describe() : "";
    if (queue_.empty()) {
        fail(std::string(what) + inWindow + " was not answered: no actions left");
        return false;
    }
    if (queue_.front().kind != kind && !(kind == K::AnswerColor && queue_.front().kind == K::CancelColor)) {
        fail(std::string(what) + inWindow + " was not answered: the next action is " + queue_.front().describe());
        return false;
    }
    out = std::move(queue_.front());
    queue_.pop_front();
    ++performed_;
    return true;
}

int ScriptedDriver::alert(const AlertRequest& r) {
    RecordedAlert rec{r.level, r.title, r.message, r.buttons, -1, r.secret};
    // Without a usable answer the alert returns its cancel button, or the default button when it
    // has none.
    int fallback = r.cancelButton >= 0 ? r.cancelButton : r.defaultButton;
    ScriptAction answer;
    if (!takeAnswer(K::AnswerAlert, ("alert \"" + r.title + "\"").c_str(), answer)) {
        rec.chosen = fallback;
        alerts_.push_back(std::move(rec));
        return fallback;
    }
    // The answer must equal a button's title exactly: with buttons "Cancel" and "OK", "OK" gives
    // 1. If two buttons share a title, the later one is taken.
    for (std::size_t i = 0; i < r.buttons.size(); ++i)
        if (r.buttons[i] == answer.text) rec.chosen = int(i);
    if (rec.chosen < 0) {
        fail("action " + std::to_string(performed_) + " (" + answer.describe() + "): alert \"" + r.title +
             "\" has no button \"" + answer.text + "\"");
        rec.chosen = fallback;
    }
    // Copied rather than moved, since rec is still read for the return value. Alerts are recorded
    // whether they were answered or not.
    alerts_.push_back(rec);
    return rec.chosen;
}

OSStatus ScriptedDriver::openHelp(const std::string& book, const std::string& page, const std::string& anchor) {
    help_.push_back({book, page, anchor});
    return noErr;
}

OSStatus ScriptedDriver::chooseFile(const std::vector<std::string>& types, std::string& path) {
    ScriptAction answer;
    // An empty file name is the scripted way to cancel; path is then left alone. The list of types
    // is not checked.
    if (!takeAnswer(K::AnswerFile, "file chooser", answer) || answer.text.empty()) return userCanceledErr;
    path = answer.text;
    return noErr;
}

bool ScriptedDriver::pickColor(const std::string& prompt, RGBColor& color) {
    ScriptAction answer;
    // color changes only when a colour was picked.
    if (!takeAnswer(K::AnswerColor, "colour picker", answer) || answer.kind == K::CancelColor) return false;
    color = answer.color;
    return true;
}

// The interval is ignored: callbacks run only on a FireTimers action, so scripts do not depend on
// the clock. Ids count upwards and are not reused after a stop.
TimerID ScriptedDriver::startTimer(std::chrono::milliseconds, TimerCallback callback) {
    TimerID id = nextTimer_++;
    timers_[id] = std::move(callback);
    return id;
}

// Stopping an unknown or already stopped timer does nothing.
void ScriptedDriver::stopTimer(TimerID id) { timers_.erase(id); }

void ScriptedDriver::controlChanged(Control& control, ControlChange what) {
    // Keeps the latest images for each window name and control, replacing earlier ones; a control
    // outside a window is not recorded. The change is then passed on, so the observer installed
    // before still sees it.
    if (what == ControlChange::Drawing && control.window())
        drawn_[drawnKey(control.window()->name(), control.id())] = control.drawnImages();
    if (previousObserver_) previousObserver_->controlChanged(control, what);
}

std::vector<std::string> ScriptedDriver::lastDrawn(ControlID id, const std::string& windowName) const {
    if (!windowName.empty()) {
        auto it = drawn_.find(drawnKey(windowName, id));
        return it == drawn_.end() ? std::vector<std::string>{} : it->second;
    }
    // Without a window name the first entry for this control in any window is returned. The bar in
    // the suffix keeps an id that merely ends in the same text from matching.
    std::string suffix = "|" + id.str();
    for (const auto& [key, names] : drawn_)
        if (key.size() >= suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
            return names;
    return {};
}

}  // namespace ard::ui
