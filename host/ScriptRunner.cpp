/*
 * Plays the steps of a parsed script against the print dialog and records the first thing that
 * goes wrong. run() makes the runner the application's driver and hands steps to runStep(), which
 * deals with some itself and passes the rest to perform() for actions on a control or to expect()
 * for checks. The modal and answer callbacks share the cursor next_ with run(): while one step is
 * still being played, the application can call runModal(), alert(), chooseFile() or pickColor(),
 * and these take the steps that follow. A recorded failure ends the loops in run() and runModal()
 * and makes the answer callbacks fall back to cancelling. Controls are looked up and keys are
 * resolved when a step runs, against the windows and bundles present at that moment.
 */
#include "host/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "host/Secrets.h"

#include "platform/addressbook/ContactStore.h"
#include "platform/addressbook/VCard.h"
#include "platform/core/FileOpener.h"

#include "platform/core/StringFormat.h"
#include "platform/core/PropertyList.h"
#include "platform/graphics/Pdf.h"
#include "platform/print/TicketFile.h"
#include "platform/ui/ColorWell.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/EditText.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace ard::host {

using script::Expect;
using script::Op;
using script::Step;
using ui::Control;
using ui::ControlKind;

namespace {

// Within one bundle the tables are tried in this order, so a key present in both gives the text of
// the first. resolve() goes through both tables of a bundle before it moves on to the next bundle.
const char* const kStringTables[] = {"Localizable", "LANFax"};

// Depth first, parents before children, as the model finds controls by ID.
template <class Pred>
Control* findInTree(Control& c, const Pred& pred) {
    // The control passed in is not tested itself, only what lies below it. With children A
    // (holding A1) and B the order is A, A1, B, so a match inside A wins over a match on B.
    for (const auto& child : c.children()) {
        if (pred(*child)) return child.get();
        if (Control* found = findInTree(*child, pred)) return found;
    }
    return nullptr;
}

// Item numbers run from 1 to count() inclusive. Separators are passed over even if they carry a
// title. Titles in submenus count too, so a control can be named by an item that is not on the top
// level of its menu.
bool menuHoldsTitle(const ui::Menu& menu, const std::string& title) {
    for (int i = 1; i <= menu.count(); ++i) {
        const ui::MenuItem* item = menu.item(i);
        if (!item->separator && item->title == title) return true;
        if (item->submenu && menuHoldsTitle(*item->submenu, title)) return true;
    }
    return false;
}

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// The final std::get needs no check because the other three alternatives of the variant have been
// ruled out by then. A double is printed with six decimals, so 0.5 appears as 0.500000.
std::string describeTicketValue(const script::TicketValue& v) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return quote(std::get<std::string>(v));
}

// Numbers carry their type in the text because matches() tells an integer from a real: a message
// that showed just "1" would not explain why an expected real of 1 failed. Containers are
// described by their size alone, which keeps a message to one line.
std::string describeValue(const Value& v) {
    switch (v.type()) {
    case Value::Type::String: return quote(*v.string());
    case Value::Type::Integer: return std::to_string(v.integer()->value) + " (integer)";
    case Value::Type::Real: return std::to_string(v.real()->value) + " (real)";
    case Value::Type::Boolean: return *v.boolean() ? "true" : "false";
    case Value::Type::Array: return "an array of " + std::to_string(v.array()->size());
    case Value::Type::Dictionary: return "a dictionary of " + std::to_string(v.dictionary()->size());
    case Value::Type::Data: return "data";
    case Value::Type::Date: return "a date";
    case Value::Type::None: break;
    }
    return "nothing";
}

// The types must agree before the values are compared. An expected integer 1 matches neither the
// real 1.0 nor the boolean true, and an expected text "1" does not match the integer 1.
bool matches(const Value& v, const script::TicketValue& expected) {
    if (auto* i = std::get_if<std::int64_t>(&expected)) return v.isInteger() && v.integer()->value == *i;
    if (auto* d = std::get_if<double>(&expected)) {
        // Take 0.1 stored as a 32-bit real: widened to double it is about 0.1000000015, which
        // differs from the double 0.1 of the script. Rounding both sides to float makes them equal
        // again. For a 64-bit real the doubles must be identical.
        if (!v.isReal()) return false;
        // A 32-bit real compares at its own precision.
        return v.real()->single ? float(v.real()->value) == float(*d) : v.real()->value == *d;
    }
    if (auto* b = std::get_if<bool>(&expected)) return v.isBoolean() && *v.boolean() == *b;
    return v.isString() && *v.string() == std::get<std::string>(expected);
}

// One line per control of the window, depth first, children indented under their
// parents: "ID kind", then its title, text (a password field's masked), value, and the
// menu item it shows, and whether it is hidden or disabled.
void listControls(const Control& c, int depth, std::string& out) {
    for (const auto& child : c.children()) {
        std::string line(std::size_t(depth) * 2, ' ');
        line += child->id().str() + " " + child->kindName();
        if (!child->title().empty()) line += " title " + quote(child->title());
        // The cast gives null for a control that is not an edit text, and the test below then
        // prints its text as it is. For a password field the mask still tells that something has
        // been entered, since an empty text leaves out the whole " text" part.
        auto* field = dynamic_cast<const ui::EditText*>(child.get());
        if (!child->text().empty()) line += " text " + quote(field && field->isPassword() ? kSecretMask : child->text());
        line += " value " + std::to_string(child->value());
        // A control with a menu uses its value as the number of the item it shows. A value that
        // leads to no item, or to a separator, adds nothing to the line.
        if (child->menu()) {
            if (const ui::MenuItem* item = child->menu()->item(child->value()); item && !item->separator)
                line += " item " + quote(item->title);
        }
        // These are the flags asked of the control itself, while the expectations ask
        // isEffectivelyVisible() and isEffectivelyEnabled(). When a listing and an expectation
        // seem to disagree, look at the parents, which stand less indented above the control.
        if (!child->visible()) line += " hidden";
        if (!child->enabled()) line += " disabled";
        out += line + "\n";
        listControls(*child, depth + 1, out);
    }
}

}  // namespace

// The root control gets no line of its own. Its children start at depth 1, which is two spaces, so
// they stand indented under the window's line.
std::string describeControls(const ui::Window& window) {
    std::string out = "window " + quote(window.title()) + " (" + window.name() + ")\n";
    listControls(window.root(), 1, out);
    return out;
}

// The screenshot function may be empty. Nothing depends on it until a screenshot step runs, and
// that step then fails with a message of its own.
ScriptRunner::ScriptRunner(std::vector<Step> steps, PrintDialog& dialog, print::PrintSession& session, Screenshot screenshot)
    : steps_(std::move(steps)), dialog_(dialog), session_(session), screenshot_(std::move(screenshot)) {}

ScriptRunner::~ScriptRunner() {
    auto& app = ui::Application::shared();
    // After a normal run() the earlier driver is already back and this does nothing. It matters
    // when run() was left by an exception, because the application would otherwise keep a pointer
    // to a destroyed runner. A driver that someone else has installed since is left in place.
    if (&app.driver() == this) app.setDriver(previous_);
    // The clock a script set is the run's own.
    if (clockSet_) {
        // An empty clockBefore_ means that the variable did not exist before the script. It is
        // then removed instead of being set to an empty text, because a reader of the environment
        // can tell the two apart.
        if (clockBefore_) ::setenv("ARD_NOW", clockBefore_->c_str(), 1);
        else ::unsetenv("ARD_NOW");
    }
}

// The cursor moves on before the step is played. That order is essential: a callback that comes
// while the step runs must find the step after it at next_, not the same step again. Steps behind
// a failure are not played.
bool ScriptRunner::run() {
    auto& app = ui::Application::shared();
    previous_ = &app.driver();
    // The runner has to be the driver before the first step, since an alert or chooser raised by a
    // step is answered through it.
    app.setDriver(this);
    while (next_ < steps_.size() && !failed()) runStep(steps_[next_++]);
    app.setDriver(previous_);
    return !failed();
}

// Every message is scrubbed of the secrets the run has seen: typed into password fields
// and held under secret keys of the ticket.
void ScriptRunner::fail(const std::string& message) {
    // The first failure is the cause and later ones tend to follow from it. If an alert inside a
    // click does not fit the script, alert() records that, and whatever the interrupted click then
    // reports is dropped here.
    if (!failure_.empty()) return;
    // The secrets are gathered at the moment of failure, so a password typed a step earlier and a
    // value only just written to the ticket are both covered. Report failures through fail(); a
    // text put straight into failure_ would skip the scrubbing.
    std::vector<std::string> secrets = typedSecrets_;
    for (const auto& [key, item] : session_.printSettings()->items()) collectSecrets(key, item.value, secrets);
    failure_ = safeMessage(message, secrets);
}

void ScriptRunner::fail(const Step& step, const std::string& message) {
    fail("line " + std::to_string(step.line) + ": " + message);
}

// A literal comes back unchanged, and its format flag and arguments play no part. The result is
// empty only for a key that no loaded bundle has, and the caller must then report the key with its
// own step.
std::optional<std::string> ScriptRunner::resolve(const script::Text& text) const {
    if (!text.isKey) return text.text;
    for (const auto& e : dialog_.extensions())
        for (const char* table : kStringTables)
            if (auto s = e->bundle()->findLocalizedString(text.text, table)) {
                // Without the format flag the text is returned as it stands in the table, so a
                // percent sign in it is not taken as the start of a placeholder.
                if (!text.isFormat) return *s;
                // Filled by the same code the extensions fill their texts with.
                std::vector<FormatArg> args;
                // std::visit hands over the held integer, real or string with its own type, in the
                // order the script gave them, which is the order in which the format receives
                // them.
                for (const auto& a : text.arguments) std::visit([&](const auto& v) { args.emplace_back(v); }, a);
                return FormatWithArguments(*s, args);
            }
    return std::nullopt;
}

// There are three outcomes. A control was found; or the result is null with resolved true, which
// means no such control or no window and leaves the judgement to the caller; or it is null with
// resolved false, in which case the failure is already recorded and the caller must simply return.
// The middle case is what lets an expectation of absence succeed.
Control* ScriptRunner::find(const Step& step, const script::ControlRef& ref, bool& resolved) {
    resolved = true;
    ui::Window* w = ui::Application::shared().frontWindow();
    if (!w) return nullptr;
    if (ref.by == script::ControlRef::By::ID) {
        Control* c = w->findControlPreferVisible({ref.signature, ref.id});
        // The dialog's panes make their controls when first shown; one named before that
        // is made now.
        if (!c && w == &dialog_.window()) {
            // The lookup is repeated because building the panes may have created the control. This
            // is done just for lookups by ID in the dialog's own window. The lookups by title and
            // by item accept effectively visible controls alone.
            dialog_.buildAllPanes();
            c = w->findControlPreferVisible({ref.signature, ref.id});
        }
        return c;
    }
    auto text = resolve(ref.text);
    if (!text) {
        resolved = false;
        fail(step, "no loaded bundle has the key " + quote(ref.text.text));
        return nullptr;
    }
    // The title must be equal in full, including case. The visibility test matters because panes
    // that are built but not shown can hold buttons with the same title, and the script means the
    // one on the screen.
    if (ref.by == script::ControlRef::By::Title)
        return findInTree(w->root(), [&](const Control& c) {
            bool buttonLike = c.kind() == ControlKind::PushButton || c.kind() == ControlKind::BevelButton ||
                              c.kind() == ControlKind::CheckBox || c.kind() == ControlKind::RadioButton;
            return buttonLike && c.isEffectivelyVisible() && c.title() == *text;
        });
    // It is enough that the item is somewhere in the menu; it need not be the one the control
    // shows now. A bevel button can therefore be named either by its own title or by an item of
    // its menu.
    return findInTree(w->root(), [&](const Control& c) {
        bool menuLike = c.kind() == ControlKind::PopupButton || c.kind() == ControlKind::BevelButton;
        return menuLike && c.isEffectivelyVisible() && c.menu() && menuHoldsTitle(*c.menu(), *text);
    });
}

// The application may call back into alert() or runModal() while the action runs. If one of these
// fails, its message is recorded first, and the one given here is then ignored by fail().
void ScriptRunner::playAction(const Step& step, ui::ScriptAction action) {
    actions_.add(std::move(action));
    if (!actions_.run()) fail(step, actions_.failure());
}

// The result is checked before the front window, so that a script that goes on after the dialog
// has closed is told exactly that and not merely which window is now in front. When this returns
// false the failure is already recorded and the caller has nothing to add.
bool ScriptRunner::requireDialogInFront(const Step& step) {
    if (dialog_.result() != PrintDialog::Result::Open) {
        fail(step, script::describe(step) + " needs the print dialog, which is closed");
        return false;
    }
    ui::Window* front = ui::Application::shared().frontWindow();
    if (front != &dialog_.window()) {
        fail(step, script::describe(step) + " needs the print dialog in front, found window " +
                       (front ? front->describe() : std::string("none")));
        return false;
    }
    return true;
}

void ScriptRunner::runStep(const Step& step) {
    switch (step.op) {
    case Op::Expect: return expect(step);
    // Alert and answer steps are normally taken by alert() and answerStep() while an earlier step
    // is still running. One that arrives here was not asked for: the step before it finished
    // without raising the alert, chooser or picker that the script foretold.
    case Op::Alert: return fail(step, "expected an alert " + script::describe(step.text) + ", but none appeared");
    case Op::AnswerFile: return fail(step, "expected a file chooser, but none opened");
    case Op::AnswerColour: return fail(step, "expected a colour picker, but none opened");
    case Op::DropColour: {
        bool resolved = true;
        Control* c = find(step, step.control, resolved);
        if (!resolved) return;
        if (!c) return fail(step, "expected control " + script::describe(step.control) + ", found none");
        // The step must carry three numbers in rows, red, green and blue, each of which fits 16
        // bits. The colour goes straight to the control and not through playAction(), so the
        // failure is reported here from the status.
        OSStatus st = ui::dropColor(*c, ui::RGBColor{std::uint16_t(step.rows[0]), std::uint16_t(step.rows[1]),
                                                     std::uint16_t(step.rows[2])});
        if (st != noErr) fail(step, "control " + script::describe(step.control) + " took no colour (status " + std::to_string(st) + ")");
        return;
    }
    // After the dialog has closed this step does nothing and still passes, unlike the steps that
    // go through requireDialogInFront().
    case Op::Sync:
        if (dialog_.result() == PrintDialog::Result::Open) dialog_.syncAll();
        return;
    case Op::Clock: {
        // The extensions read the local time through ARD_NOW; a reading without an
        // offset is local.
        if (!clockSet_) {
            // The earlier value is saved at the first clock step alone. A second one would
            // otherwise save the time the script itself had set, and the destructor would restore
            // that. The value is copied because setenv() may invalidate the pointer that getenv()
            // returned.
            if (const char* before = std::getenv("ARD_NOW")) clockBefore_ = before;
            clockSet_ = true;
        }
        std::string now = step.word;
        // In a date written YYYY-MM-DD the characters 0 to 9 are the date, so character 10 is the
        // separator before the time. It is replaced by the T that ISO 8601 puts there. The word
        // must be at least 11 characters long for this.
        now[10] = 'T';
        ::setenv("ARD_NOW", now.c_str(), 1);
        return;
    }
    case Op::AddressBookImport:
    case Op::AddressBookMe: return addressBookStep(step);
    // The settings are written as the session holds them now. This step does not call syncAll(),
    // which is a step of its own.
    case Op::SaveTicket: {
        std::string error;
        if (!print::saveTicket(*session_.printSettings(), step.word, &error)) fail(step, "save-ticket: " + error);
        return;
    }
    case Op::Controls: {
        ui::Window* front = ui::Application::shared().frontWindow();
        if (!front) return fail(step, "controls: no window is open");
        // Panes make their controls when first shown, so a listing taken without this would leave
        // out the panes nobody has visited yet. The output is flushed so that it is complete even
        // if a later step ends the program. Without a listing stream the step passes and writes
        // nothing.
        if (front == &dialog_.window()) dialog_.buildAllPanes();
        if (listing_) *listing_ << describeControls(*front) << std::flush;
        return;
    }
    case Op::Screenshot: {
        ui::Window* front = ui::Application::shared().frontWindow();
        std::string error;
        if (!screenshot_) return fail(step, "screenshot needs a front end (--front-end qt)");
        if (!front) return fail(step, "screenshot: no window is open");
        if (!screenshot_(*front, step.word, error)) fail(step, "screenshot: " + error);
        return;
    }
    case Op::Pane: {
        if (!requireDialogInFront(step)) return;
        auto title = resolve(step.text);
        if (!title) return fail(step, "no loaded bundle has the key " + quote(step.text.text));
        std::string error;
        if (!dialog_.choosePane(*title, error)) fail(step, error);
        return;
    }
    case Op::Print:
    case Op::Cancel: {
        if (!requireDialogInFront(step)) return;
        // Print and cancel are played as clicks on the dialog's buttons and not as calls that
        // close it. Whatever the buttons set off, such as an alert, then reaches the runner
        // through the usual callbacks and can be answered by the next steps.
        ui::ScriptAction a;
        a.kind = ui::ScriptAction::Kind::Click;
        a.control = {kDialogSignature, step.op == Op::Print ? kPrintButton : kCancelButton};
        return playAction(step, a);
    }
    case Op::Printer: {
        if (!requireDialogInFront(step)) return;
        std::string error;
        if (!dialog_.choosePrinter(step.word, error)) fail(step, error);
        return;
    }
    case Op::Fix: {
        if (!requireDialogInFront(step)) return;
        // The list is asked before the click so that a script that expects a conflict where there
        // is none gets this message, and not one about the state of a button.
        if (dialog_.conflicts().empty()) return fail(step, "fix needs a conflict, found none");
        ui::ScriptAction a;
        a.kind = ui::ScriptAction::Kind::Click;
        a.control = {kDialogSignature, kConflictFix};
        return playAction(step, a);
    }
    case Op::Preset: {
        // The preset's name is taken from step.text as written and does not pass through
        // resolve(), for all three actions. Saving and deleting call the dialog directly, and a
        // word other than apply or save is treated as delete.
        if (!requireDialogInFront(step)) return;
        std::string error;
        if (step.word == "apply") {
            // As a person would: the preset's item in the Presets menu.
            ui::ScriptAction a;
            a.kind = ui::ScriptAction::Kind::ChooseByTitle;
            a.control = {kDialogSignature, kPresetsButton};
            a.text = step.text.text;
            return playAction(step, a);
        }
        bool done = step.word == "save" ? dialog_.savePreset(step.text.text, error) : dialog_.deletePreset(step.text.text, error);
        if (!done) fail(step, script::describe(step) + ": " + error);
        return;
    }
    // A command is not aimed at a control, so neither the front window nor the state of the dialog
    // is checked before it is sent.
    case Op::Command: {
        ui::ScriptAction a;
        a.kind = ui::ScriptAction::Kind::Command;
        a.command = step.code;
        return playAction(step, a);
    }
    default: return perform(step);
    }
}

void ScriptRunner::perform(const Step& step) {
    // The dialog's window can still be the front window after the dialog has been answered, and it
    // then counts as no window. A different window in front is accepted even if the dialog is
    // closed, because a script may have to work in it.
    if (!ui::Application::shared().frontWindow() || (dialog_.result() != PrintDialog::Result::Open &&
                                                       ui::Application::shared().frontWindow() == &dialog_.window()))
        return fail(step, script::describe(step) + ": no window is open");
    bool resolved = true;
    Control* c = find(step, step.control, resolved);
    if (!resolved) return;
    ui::Window* w = ui::Application::shared().frontWindow();
    if (!c) return fail(step, "expected control " + script::describe(step.control) + " in window " + w->describe() + ", found none");
    // The scripted driver names controls by ID; a control found by its title must be
    // the one its ID leads to.
    if (w->findControlPreferVisible(c->id()) != c)
        return fail(step, "control " + script::describe(step.control) + " shares its ID " + c->id().str() +
                              " with another control; name it by ID");
    ui::ScriptAction a;
    a.control = c->id();
    using K = ui::ScriptAction::Kind;
    // Each case fills in just the fields its kind of action uses; the control's ID is already set.
    // A case that fails returns at once, so playAction() at the end sees none but complete
    // actions.
    switch (step.op) {
    case Op::Click:
        a.kind = K::Click;
        // Little arrows are clicked on their up arrow; set gives any other value.
        if (c->kind() == ControlKind::LittleArrows) a.part = ui::kControlUpButtonPart;
        break;
    case Op::ChooseValue: a.kind = K::ChooseByValue; a.number = std::int32_t(step.number); break;
    case Op::ChooseCommand:
        // The number is passed along in both cases, but the kind decides whether it is to be
        // compared. A command code shared by several items needs the value to tell them apart.
        a.kind = step.withValue ? K::ChooseByCommandAndValue : K::ChooseByCommand;
        a.command = step.code;
        a.number = std::int32_t(step.number);
        break;
    case Op::ChooseTitle: {
        auto title = resolve(step.text);
        if (!title) return fail(step, "no loaded bundle has the key " + quote(step.text.text));
        a.kind = K::ChooseByTitle;
        a.text = *title;
        break;
    }
    case Op::ChooseItem:
        if (c->kind() == ControlKind::TabControl) a.kind = K::SelectTab;
        else if (c->kind() == ControlKind::ComboBox) a.kind = K::ChooseComboItem;
        else a.kind = K::ChooseByIndex;
        // Scripts count items from 1. Menus and tabs are numbered the same way, but the items of a
        // combo box are passed counting from 0, so item 3 becomes 2 for a combo box and stays 3
        // for a popup button.
        a.number = std::int32_t(a.kind == K::ChooseComboItem ? step.number - 1 : step.number);
        break;
    case Op::Type: {
        auto text = resolve(step.text);
        if (!text) return fail(step, "no loaded bundle has the key " + quote(step.text.text));
        a.kind = K::Type;
        a.text = *text;
        // The text is remembered before the action is played, so that a failure in this very step
        // is already scrubbed of it.
        if (auto* field = dynamic_cast<ui::EditText*>(c); field && field->isPassword()) typedSecrets_.push_back(*text);
        break;
    }
    case Op::Clear: a.kind = K::Clear; break;
    case Op::Set: a.kind = K::SetValue; a.number = std::int32_t(step.number); break;
    case Op::Select:
    case Op::DoubleClick: {
        a.kind = step.op == Op::Select ? K::SelectRows : K::DoubleClick;
        // The rows are copied because the step is constant and positions have to be replaced by
        // row IDs below.
        a.rows = step.rows;
        if (step.atPositions) {
            // Positions count the rows as shown, sorted or not.
            auto* list = dynamic_cast<ui::DataBrowser*>(c);
            if (!list) return fail(step, "control " + script::describe(step.control) + " is not a list");
            // Each position is replaced in place by the ID of the row shown there. If the list
            // shows the IDs 7, 3, 5 from the top, position 2 becomes 3. An ID of 0 means that
            // there is no row at the position, and the step fails before anything is selected.
            for (auto& r : a.rows) {
                const auto position = r;
                r = list->itemAtPosition(int(position));
                if (!r)
                    return fail(step, "expected control " + script::describe(step.control) + " to show a row at " +
                                          std::to_string(position) + ", found " + std::to_string(list->itemCount()) + " rows");
            }
        }
        // For a double click the row 0 stands for no row at all, and the action gets an empty
        // list. Rows given by position cannot be 0 at this point, as the loop above has refused
        // that. The step must name at least one row, since front() is read without a check.
        if (a.kind == K::DoubleClick && a.rows.front() == 0) a.rows.clear();
        break;
    }
    case Op::Sort:
        // The code of the column travels in the action's command field and the direction in its
        // number: 1 for descending, 0 for ascending.
        a.kind = K::SortRows;
        a.command = step.code;
        a.number = step.descending ? 1 : 0;
        break;
    default: return fail(step, "not an action on a control");
    }
    playAction(step, a);
}

// The expectations fall into two groups. The first switch answers those about the run, the windows
// or the dialog and returns; the others leave it through default and need a control, which is
// looked up once for them all. A new expectation without a control belongs in the first switch, or
// it would fail for want of one.
void ScriptRunner::expect(const Step& step) {
    ui::Window* w = ui::Application::shared().frontWindow();
    // The lambda reports a missing key itself, so a caller that gets nothing back only has to
    // return.
    auto textOf = [&](const script::Text& t) -> std::optional<std::string> {
        auto s = resolve(t);
        if (!s) fail(step, "no loaded bundle has the key " + quote(t.text));
        return s;
    };
    switch (step.expect) {
    case Expect::WindowTitle: {
        auto title = textOf(step.text);
        if (!title) return;
        if (!w || w->title() != *title)
            fail(step, "expected the front window titled " + quote(*title) + ", found " + (w ? quote(w->title()) : "none"));
        return;
    }
    case Expect::WindowName:
        if (!w || w->name() != step.word)
            fail(step, "expected the front window named " + quote(step.word) + ", found " + (w ? quote(w->name()) : "none"));
        return;
    // The check does not reset the count, so a second expectation of beeps later in the script
    // must give the total and not the number since the first.
    case Expect::Beeps:
        if (beeps_ != step.number)
            fail(step, "expected " + std::to_string(step.number) + " beeps, found " + std::to_string(beeps_));
        return;
    case Expect::Help: {
        // The last help request decides, and earlier ones are ignored. A page "fax" with the
        // anchor "cover" is compared as "fax#cover". The word start asks for an empty page name
        // and leaves the anchor out of account.
        std::string last = help_.empty() ? "" : help_.back().page;
        if (!help_.empty() && !help_.back().anchor.empty()) last += "#" + help_.back().anchor;
        bool ok = !help_.empty() && (step.word == "start" ? help_.back().page.empty() : last == step.word);
        if (!ok) fail(step, "expected help " + step.word + ", found " +
                               (help_.empty() ? std::string("no help opened") : last.empty() ? "start" : last));
        return;
    }
    case Expect::Opened:
        if (opened_.empty() || opened_.back() != step.word)
            fail(step, "expected " + quote(step.word) + " opened, found " +
                           (opened_.empty() ? std::string("nothing opened") : quote(opened_.back())));
        return;
    case Expect::Presets: {
        // The presets as the Presets menu lists them.
        int shown = 0;
        // Items are recognised by their command, so separators and other entries of the menu do
        // not add to the number. If the button or its menu is missing the number is 0, which an
        // expectation of 0 presets accepts.
        if (Control* presets = dialog_.window().findControl({kDialogSignature, kPresetsButton}); presets && presets->menu())
            for (int i = 1; i <= presets->menu()->count(); ++i)
                if (presets->menu()->item(i)->command == kApplyPresetCommand) ++shown;
        if (shown != step.number)
            fail(step, "expected " + std::to_string(step.number) + " presets, found " + std::to_string(shown));
        return;
    }
    case Expect::Pages:
        // A page count of 0 stands for a document that cannot be read or is not there, and the
        // message says so in place of "0 pages".
        if (dialog_.documentPages() != step.number)
            fail(step, "expected a document of " + std::to_string(step.number) + " pages, found " +
                           (dialog_.documentPages() ? std::to_string(dialog_.documentPages()) + " pages"
                                                    : std::string("no readable document")));
        return;
    case Expect::PreviewDrew: {
        // The page the Copies & Pages preview shows large, as it drew it last.
        Control* view = dialog_.window().findControl({kDialogSignature, kPreviewPage});
        // The whole list must consist of one entry, such as "page 3" for the number 3; a second
        // drawn image makes it fail. Whether the preview is visible is not part of the check. It
        // is mentioned only after a mismatch, as a likely reason for an old or empty drawing.
        const std::vector<std::string> drawn = view ? view->drawnImages() : std::vector<std::string>{};
        const std::string wanted = "page " + std::to_string(step.number);
        if (drawn != std::vector<std::string>{wanted})
            fail(step, "expected the preview to have drawn " + wanted + ", found " +
                           (drawn.empty() ? std::string("nothing") : drawn.front()) +
                           (view && !view->isEffectivelyVisible() ? " (the preview is not shown)" : ""));
        return;
    }
    case Expect::Ticket: return expectTicket(step);
    case Expect::Store: return expectStore(step);
    case Expect::AddressBookPerson:
    case Expect::AddressBookGroup: return expectAddressBook(step);
    case Expect::Conflicts:
    case Expect::Conflict: {
        // Both expectations name the conflicts found in their messages, so the list is put
        // together first. The plural form compares the number alone. The singular one asks for one
        // conflict whose whole text is equal, and others beside it do no harm.
        std::string found;
        for (const auto& c : dialog_.conflicts()) found += (found.empty() ? "" : ", ") + quote(c.text);
        if (step.expect == Expect::Conflicts) {
            if (std::int64_t(dialog_.conflicts().size()) != step.number)
                fail(step, "expected " + std::to_string(step.number) + " conflicts, found " +
                               std::to_string(dialog_.conflicts().size()) + (found.empty() ? "" : ": " + found));
            return;
        }
        auto wanted = resolve(step.text);
        if (!wanted) return fail(step, "no loaded bundle has the key " + quote(step.text.text));
        for (const auto& c : dialog_.conflicts())
            if (c.text == *wanted) return;
        return fail(step, "expected the conflict " + quote(*wanted) + ", found " + (found.empty() ? "none" : found));
    }
    case Expect::Printer:
        if (dialog_.printerName() != step.word)
            fail(step, "expected printer " + quote(step.word) + ", found " + quote(dialog_.printerName()));
        return;
    case Expect::Printers:
        if (std::int64_t(dialog_.destinations().size()) != step.number) {
            std::string names;
            for (const auto& d : dialog_.destinations()) names += (names.empty() ? "" : ", ") + quote(d.name());
            fail(step, "expected " + std::to_string(step.number) + " printers, found " +
                           std::to_string(dialog_.destinations().size()) + (names.empty() ? "" : ": " + names));
        }
        return;
    case Expect::Ppd: {
        // A missing keyword and an expected absence are both turned into the same word, so that
        // one comparison covers presence, absence and a different choice.
        const std::string* choice = session_.printSettings()->ppdDict()->getString(step.word);
        std::string found = choice ? *choice : "absent";
        std::string wanted = step.presence ? step.choice : "absent";
        if (found != wanted) fail(step, "expected PPD choice " + step.word + " " + wanted + ", found " + found);
        return;
    }
    default: break;
    }

    bool resolved = true;
    Control* c = find(step, step.control, resolved);
    if (!resolved) return;
    std::string name = "control " + script::describe(step.control);
    // This must come before the test for null below, which treats a missing control as a failure.
    // Naming a control of the dialog by ID builds all panes first, so absence then covers panes
    // not yet shown. Named by title or item, a control that is merely hidden counts as absent, and
    // so does one asked for while no window is open.
    if (step.expect == Expect::Absent) {
        if (c) fail(step, "expected " + name + " to be absent, found it");
        return;
    }
    if (!c) return fail(step, "expected " + name + " in window " + (w ? w->describe() : "(none)") + ", found none");
    auto state = [&](bool holds, const char* wanted, const char* found) {
        if (!holds) fail(step, "expected " + name + " " + wanted + ", found it " + found);
    };
    auto number = [&](std::int64_t found, const char* what) {
        if (found != step.number)
            fail(step, "expected " + name + " " + what + " " + std::to_string(step.number) + ", found " + std::to_string(found));
    };
    // The pointer is null for controls that are not edit texts. Both the password and the plain
    // expectation require a field, so for a checkbox, say, both fail; neither is simply the
    // opposite of the other.
    auto* field = dynamic_cast<ui::EditText*>(c);
    switch (step.expect) {
    case Expect::Enabled: return state(c->isEffectivelyEnabled(), "enabled", "disabled");
    case Expect::Disabled: return state(!c->isEffectivelyEnabled(), "disabled", "enabled");
    case Expect::Visible: return state(c->isEffectivelyVisible(), "visible", "hidden");
    case Expect::Hidden: return state(!c->isEffectivelyVisible(), "hidden", "visible");
    case Expect::Exists: return;
    case Expect::Password: return state(field && field->isPassword(), "to hide its input", "showing it");
    case Expect::Plain: return state(field && !field->isPassword(), "to show its input", field ? "hiding it" : "not a text field");
    case Expect::Value: return number(c->value(), "value");
    case Expect::ItemValue: {
        // The control's value is the number of the shown item, while the item has a value of its
        // own. A popup that shows its second item, whose value is 300, satisfies value 2 and item
        // value 300.
        const ui::MenuItem* item = c->menu() ? c->menu()->item(c->value()) : nullptr;
        if (!item) return fail(step, "expected " + name + " to show an item of value " + std::to_string(step.number) + ", found no item");
        return number(item->value, "item value");
    }
    case Expect::Items: {
        // A list or combo box replaces the menu's count with its own number of items. A menu's
        // count includes its separators, as they occupy item numbers too. A control with none of
        // these counts as having 0 items.
        std::int64_t count = c->menu() ? c->menu()->count() : 0;
        if (auto* list = dynamic_cast<ui::DataBrowser*>(c)) count = list->itemCount();
        if (auto* combo = dynamic_cast<ui::ComboBox*>(c)) count = combo->itemCount();
        return number(count, "items");
    }
    case Expect::Text:
    case Expect::Title: {
        auto wanted = textOf(step.text);
        if (!wanted) return;
        bool isText = step.expect == Expect::Text;
        const std::string& found = isText ? c->text() : c->title();
        // A password field's text is a secret: say only that it differs.
        const bool secret = isText && field && field->isPassword();
        if (found != *wanted)
            fail(step, "expected " + name + (isText ? " text " : " title ") + (secret ? kSecretMask : quote(*wanted)) +
                           ", found " + (secret ? std::string("another text") : quote(found)));
        return;
    }
    case Expect::Focused:
        return state(c->window() && c->window()->focus() == c, "to have the keyboard focus", "without it");
    case Expect::Cell: {
        auto* list = dynamic_cast<ui::DataBrowser*>(c);
        auto wanted = textOf(step.text);
        if (!wanted) return;
        // The number is a row ID here, which stays with its row when the list is sorted. The row
        // expectation below takes a shown position instead.
        const auto row = ui::DataBrowserItemID(step.number);
        if (!list || !list->containsItem(row))
            return fail(step, "expected " + name + " to have row " + std::to_string(step.number) + ", found none");
        // The four characters become one 32-bit code with the first character in the highest byte,
        // so "name" gives 0x6E616D65. The cast to an unsigned byte comes first because a character
        // above 0x7F could be negative and would then set the higher bits as well. The word must
        // have at least four characters.
        const auto& w4 = step.word;
        const FourCC property((std::uint32_t(std::uint8_t(w4[0])) << 24) | (std::uint32_t(std::uint8_t(w4[1])) << 16) |
                              (std::uint32_t(std::uint8_t(w4[2])) << 8) | std::uint32_t(std::uint8_t(w4[3])));
        std::string found = list->cellText(row, property);
        if (found != *wanted)
            fail(step, "expected cell " + std::to_string(step.number) + " " + step.word + " of " + name + " " +
                           quote(*wanted) + ", found " + quote(found));
        return;
    }
    case Expect::Row: {
        auto* list = dynamic_cast<ui::DataBrowser*>(c);
        auto wanted = textOf(step.text);
        if (!wanted) return;
        // The position is turned into a row ID, with 0 for no row or no list. A row other than 0
        // therefore also proves that list is not null, which the lines below rely on. The column
        // is checked apart from the text so that a wrong code is not reported as an empty cell.
        const ui::DataBrowserItemID row = list ? list->itemAtPosition(int(step.number)) : 0;
        if (!row)
            return fail(step, "expected " + name + " to show a row at " + std::to_string(step.number) + ", found " +
                                  (list ? std::to_string(list->itemCount()) + " rows" : std::string("no list")));
        if (!list->hasColumn(step.code))
            return fail(step, "expected " + name + " to have a column '" + step.code.str() + "', found none");
        std::string found = list->cellText(row, step.code);
        if (found != *wanted)
            fail(step, "expected row " + std::to_string(step.number) + " '" + step.code.str() + "' of " + name + " " +
                           quote(*wanted) + ", found " + quote(found));
        return;
    }
    case Expect::PageText: {
        auto wanted = textOf(step.text);
        if (!wanted) return;
        // No drawing and a drawing that cannot be read as a PDF end the same way. The step fails
        // then even if the script expects the text not to be shown, so an empty view cannot pass
        // for a page without the text.
        auto pdf = c->drawnDocument();
        auto doc = pdf ? graphics::PdfDocument::create(*pdf) : nullptr;
        if (!doc) return fail(step, "expected " + name + " to show a page, found none");
        // Poppler gives the page's lines in reading order; a text is looked for with its
        // white space as on the page.
        const std::string text = doc->pageText();
        const bool has = text.find(*wanted) != std::string::npos;
        if (has != step.presence)
            fail(step, "expected the page of " + name + (step.presence ? " to show " : " not to show ") + quote(*wanted) +
                           ", found " + quote(text));
        return;
    }
    case Expect::Selected: {
        auto* list = dynamic_cast<ui::DataBrowser*>(c);
        if (!list) return fail(step, "expected " + name + " to be a list");
        auto describe = [](const std::vector<std::uint32_t>& rows) {
            std::string out;
            for (auto r : rows) out += (out.empty() ? "" : ",") + std::to_string(r);
            return out.empty() ? std::string("none") : out;
        };
        // The rows are compared in sequence, so the script must list them in the order in which
        // selection() yields them.
        std::vector<std::uint32_t> found(list->selection().begin(), list->selection().end());
        if (found != step.rows)
            fail(step, "expected " + name + " to have rows " + describe(step.rows) + " selected, found " + describe(found));
        return;
    }
    case Expect::DrewRect: {
        const auto& rect = c->lastDrawnRect();
        // The rows of the step hold the width and then the height. Both sides are compared as
        // texts, so a control that has drawn no rectangle needs no branch of its own.
        std::string wanted = std::to_string(step.rows.at(0)) + " by " + std::to_string(step.rows.at(1));
        std::string found = rect ? std::to_string(rect->width()) + " by " + std::to_string(rect->height()) : "no rectangle";
        if (found != wanted) fail(step, "expected " + name + " to have drawn a rectangle " + wanted + ", found " + found);
        return;
    }
    case Expect::Drew: {
        const auto& drawn = c->drawnImages();
        auto list = [](const std::vector<std::string>& names) {
            std::string s;
            for (const auto& n : names) s += (s.empty() ? "" : " ") + n;
            return s.empty() ? std::string("nothing") : s;
        };
        if (drawn != step.images)
            fail(step, "expected " + name + " to have drawn " + list(step.images) + ", found " + list(drawn));
        return;
    }
    case Expect::Menu: return expectMenu(step, *c);
    case Expect::Item: return expectItem(step, *c);
    case Expect::Colour: {
        auto* well = dynamic_cast<ui::ColorWell*>(c);
        if (!well) return fail(step, name + " is not a colour well");
        ui::RGBColor col = well->color();
        // The three 16-bit channels must be equal exactly. The ink-colour expectation differs on
        // both counts: it uses the range 0 to 255 and allows a tolerance.
        if (col.red != step.rows[0] || col.green != step.rows[1] || col.blue != step.rows[2])
            fail(step, "expected " + name + " colour " + std::to_string(step.rows[0]) + " " + std::to_string(step.rows[1]) +
                           " " + std::to_string(step.rows[2]) + ", found " + std::to_string(col.red) + " " +
                           std::to_string(col.green) + " " + std::to_string(col.blue));
        return;
    }
    case Expect::Page:
    case Expect::Ink:
    case Expect::InkBox:
    case Expect::InkColour: return expectDrawnPage(step, *c, name);
    default: return;
    }
}

namespace {

// The first item titled title in menu or its submenus, depth first as the driver finds them.
bool findTitled(ui::Menu& menu, const std::string& title, ui::Menu*& found, int& index) {
    // The menu's own items are all tried before any submenu is entered. If item 1 has a submenu
    // containing "Other" and item 2 is itself titled "Other", the result is this menu with index
    // 2. The two output arguments are written on success only.
    for (int i = 1; i <= menu.count(); ++i)
        if (!menu.item(i)->separator && menu.item(i)->title == title) {
            found = &menu;
            index = i;
            return true;
        }
    for (int i = 1; i <= menu.count(); ++i)
        if (menu.item(i)->submenu && findTitled(*menu.item(i)->submenu, title, found, index)) return true;
    return false;
}

// A bare dash stands for a separator, the same mark that expectMenu() puts into its lists; titles
// are quoted.
std::string describeTitles(const std::vector<std::string>& titles) {
    std::string s;
    for (const auto& t : titles) s += (s.empty() ? "" : ", ") + (t == "-" ? t : quote(t));
    return s.empty() ? std::string("no items") : s;
}

}  // namespace

// The menu as it would be shown: the enable-items pass runs first, as before a person
// opens it.
ui::Menu* ScriptRunner::shownMenu(const Step& step, Control& c, const std::optional<std::string>& under) {
    std::string name = "control " + script::describe(step.control);
    if (!c.menu()) {
        fail(step, "expected " + name + " to have a menu, found none");
        return nullptr;
    }
    // The pass has to come before the menu is searched or read, because it may change the state of
    // the items that are then checked.
    ui::sendMenuEnableItems(*c.menu(), c);
    if (!under) return c.menu().get();
    ui::Menu* parent = nullptr;
    int index = 0;
    // The first item with the title decides. If it has no submenu the step fails, even if another
    // item of the same title further on has one.
    if (!findTitled(*c.menu(), *under, parent, index) || !parent->item(index)->submenu) {
        fail(step, "expected an item " + quote(*under) + " with a submenu in the menu of " + name + ", found none");
        return nullptr;
    }
    ui::Menu* sub = parent->item(index)->submenu.get();
    // The pass for the parent menu was sent for that menu alone, so the submenu gets its own. The
    // menu returned still belongs to the control; a null result means that the failure is already
    // recorded.
    ui::sendMenuEnableItems(*sub, c);
    return sub;
}

void ScriptRunner::expectMenu(const Step& step, Control& c) {
    std::optional<std::string> under;
    // The assignment inside the condition is intended: it runs only if the script named a submenu.
    // Otherwise under stays empty, and shownMenu() takes that as the control's top menu.
    if (step.hasMessage && !(under = resolve(step.message)))
        return fail(step, "no loaded bundle has the key " + quote(step.message.text));
    std::vector<std::string> wanted;
    // The expected titles are resolved before the menu is touched, so a wrong key fails without
    // running the enable pass. Titles A, none and B give the list A, -, B.
    for (const auto& t : step.titles) {
        if (!t) {
            wanted.push_back("-");
            continue;
        }
        auto s = resolve(*t);
        if (!s) return fail(step, "no loaded bundle has the key " + quote(t->text));
        wanted.push_back(*s);
    }
    ui::Menu* menu = shownMenu(step, c, under);
    if (!menu) return;
    std::vector<std::string> found;
    // Just the items reported as shown are compared. The comparison is for the whole list in
    // order, so an extra, missing or moved separator fails the step as well.
    for (int i : menu->shownItems()) found.push_back(menu->item(i)->separator ? "-" : menu->item(i)->title);
    if (found != wanted)
        fail(step, "expected the menu of control " + script::describe(step.control) +
                       (under ? " under " + quote(*under) : "") + " to show " + describeTitles(wanted) + ", found " +
                       describeTitles(found));
}

void ScriptRunner::expectItem(const Step& step, Control& c) {
    auto title = resolve(step.text);
    if (!title) return fail(step, "no loaded bundle has the key " + quote(step.text.text));
    ui::Menu* menu = shownMenu(step, c, std::nullopt);
    if (!menu) return;
    ui::Menu* holder = nullptr;
    int index = 0;
    if (!findTitled(*menu, *title, holder, index))
        return fail(step, "expected an item " + quote(*title) + " in the menu of control " +
                              script::describe(step.control) + ", found none");
    // shownMenu() has prepared the top menu alone. If the item was found in a submenu, its enabled
    // and checked state can be relied on only after that submenu has had its pass, so the item is
    // read after this line.
    if (holder != menu) ui::sendMenuEnableItems(*holder, c);
    const ui::MenuItem* item = holder->item(index);
    // The words enabled, disabled and checked are compared by name, and what remains is taken as
    // unchecked. The parser has to let no other word through.
    bool holds = step.word == "enabled" ? item->enabled : step.word == "disabled" ? !item->enabled
               : step.word == "checked" ? item->checked : !item->checked;
    const char* found = step.word == "enabled" || step.word == "disabled" ? (item->enabled ? "enabled" : "disabled")
                                                                           : (item->checked ? "checked" : "unchecked");
    if (!holds)
        fail(step, "expected item " + quote(*title) + " of control " + script::describe(step.control) + " " +
                       step.word + ", found it " + found);
}

// The value at the /-separated dictionary keys or array indices (from 0) below v, or nullptr.
static const Value* below(const Value* v, std::string_view path) {
    // For the path "a/0/b" the parts are read at 0, 2 and 4; from is then 6, past the length of 5,
    // and the loop ends. The comparison includes the length itself, so an empty path still gives
    // one empty part, which is looked up as a key. The loop also ends as soon as a step leads
    // nowhere.
    for (std::size_t from = 0; v && from <= path.size();) {
        std::size_t end = std::min(path.find('/', from), path.size());
        std::string part(path.substr(from, end - from));
        if (v->isDictionary()) {
            v = v->dictionary()->get(part);
        } else if (v->isArray()) {
            char* stop = nullptr;
            unsigned long index = std::strtoul(part.c_str(), &stop, 10);
            // The whole part must have been read as a number. "2x" leaves the x unread and gives
            // null instead of element 2.
            v = !part.empty() && stop && *stop == '\0' ? v->array()->get(index) : nullptr;
        } else {
            // A string, number or other plain value has nothing below it, so a path that goes on
            // from there leads to no item.
            v = nullptr;
        }
        from = end + 1;
    }
    return v;
}

void ScriptRunner::expectTicket(const Step& step) {
    const print::Ticket& t = *session_.printSettings();
    std::string path = step.word;
    std::size_t slash = path.find('/');
    // The first part is looked up by the ticket and the rest by below(). For "A/B/0" the ticket is
    // asked for A, and below() then follows "B/0" from its value. Without a slash the whole word
    // is the key.
    const Value* v = t.item(path.substr(0, slash));
    if (slash != std::string::npos) v = below(v, std::string_view(path).substr(slash + 1));
    // Under a secret key neither the expected value nor the one found is named.
    bool secret = false;
    // Each part of the path is tested, not just the last, because a harmless key below a secret
    // one still leads to secret data.
    for (std::size_t from = 0; from <= path.size();) {
        std::size_t end = std::min(path.find('/', from), path.size());
        secret |= isSecretKey(std::string_view(path).substr(from, end - from));
        from = end + 1;
    }
    auto expected = [&] { return secret ? std::string(kSecretMask) : describeTicketValue(*step.value); };
    auto found = [&](const Value& value) { return secret ? std::string(kSecretMask) : describeValue(value); };
    // A step without a value asks for presence or absence alone. Reading *v in the message is
    // sound because the absent wording is used only when something was found.
    if (!step.value) {
        if (bool(v) != step.presence)
            fail(step, "expected ticket item " + path + (step.presence ? " present, found it absent" : " absent, found " + found(*v)));
        return;
    }
    if (!v) return fail(step, "expected ticket item " + path + " = " + expected() + ", found it absent");
    if (step.pattern) {
        // The item's text (a string as it is, a number in decimal, a boolean as true or
        // false) must contain a match of the regular expression.
        std::string text = v->isString() ? *v->string()
                           : v->isInteger() ? std::to_string(v->integer()->value)
                           : v->isReal()    ? std::to_string(v->real()->value)
                           : v->isBoolean() ? (*v->boolean() ? "true" : "false")
                                            : std::string();
        try {
            // The search accepts a match anywhere in the text, so an expression for the whole text
            // needs ^ and $. Reals have six decimals here: 1.5 is searched as 1.500000. An array
            // or dictionary is searched as an empty text.
            if (!std::regex_search(text, std::regex(std::get<std::string>(*step.value))))
                fail(step, "expected ticket item " + path + " to match " + expected() + ", found " + found(*v));
        } catch (const std::regex_error&) {
            fail(step, "not a regular expression: " + expected());
        }
        return;
    }
    if (!matches(*v, *step.value)) fail(step, "expected ticket item " + path + " = " + expected() + ", found " + found(*v));
}

void ScriptRunner::expectDrawnPage(const Step& step, ui::Control& c, const std::string& name) {
    auto pdf = c.drawnDocument();
    auto doc = pdf ? graphics::PdfDocument::create(*pdf) : nullptr;
    if (!doc) {
        // A control without a page satisfies an expectation of no ink. Each of the other
        // drawn-page expectations needs a page and fails.
        if (step.expect == Expect::Ink && !step.presence) return;
        return fail(step, "expected " + name + " to show a page, found none");
    }
    // A stream leaves out trailing zeros, so a width of 612 is shown as 612, where std::to_string
    // would give 612.000000.
    auto n = [](double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    };
    if (step.expect == Expect::Page) {
        // The page size has a fixed tolerance of 0.01 in each direction, which absorbs rounding in
        // the PDF's numbers. The script cannot change it, unlike the tolerance of the ink checks
        // below.
        if (std::abs(doc->pageWidth() - step.reals[0]) > 0.01 || std::abs(doc->pageHeight() - step.reals[1]) > 0.01)
            fail(step, "expected " + name + " page " + n(step.reals[0]) + " " + n(step.reals[1]) + ", found " +
                           n(doc->pageWidth()) + " " + n(doc->pageHeight()));
        return;
    }
    const graphics::PageInk ink = graphics::measurePageInk(*doc);
    if (step.expect == Expect::Ink) {
        if (ink.any != step.presence)
            fail(step, "expected " + name + " ink " + (step.presence ? "some" : "none") + ", found " + (ink.any ? "some" : "none"));
        return;
    }
    // A blank page has no box and no colour to measure, so this must be ruled out before either is
    // compared.
    if (!ink.any) return fail(step, "expected ink on " + name + "'s page, found none");
    // The tolerance is the last number: the fifth after the four edges of an ink box, the fourth
    // after the three channels of an ink colour. It applies to each edge or channel by itself, and
    // a difference equal to it still passes.
    const double t = step.reals.back();
    if (step.expect == Expect::InkBox) {
        const double found[] = {ink.x0, ink.y0, ink.x1, ink.y1};
        for (int i = 0; i < 4; ++i)
            if (std::abs(found[i] - step.reals[std::size_t(i)]) > t)
                return fail(step, "expected " + name + " ink-box " + n(step.reals[0]) + " " + n(step.reals[1]) + " " +
                                      n(step.reals[2]) + " " + n(step.reals[3]) + " within " + n(t) + ", found " +
                                      n(ink.x0) + " " + n(ink.y0) + " " + n(ink.x1) + " " + n(ink.y1));
        return;
    }
    // The measured channels are scaled to the 0 to 255 that the script uses. A channel of 0.5
    // becomes 127.5, which satisfies 128 within 1, as the difference is 0.5. The unrounded value
    // is compared; rounding is for the message only.
    const double found[] = {ink.red * 255, ink.green * 255, ink.blue * 255};
    for (int i = 0; i < 3; ++i)
        if (std::abs(found[i] - step.reals[std::size_t(i)]) > t)
            return fail(step, "expected " + name + " ink-colour " + n(step.reals[0]) + " " + n(step.reals[1]) + " " +
                                  n(step.reals[2]) + " within " + n(t) + ", found " + n(std::round(found[0])) + " " +
                                  n(std::round(found[1])) + " " + n(std::round(found[2])));
}

// The machine-wide folder of docs/files.md: $ARD_APPLICATION_SUPPORT_DIR/Tarvo, else /var/lib/Tarvo.
void ScriptRunner::expectStore(const Step& step) {
    const char* root = std::getenv("ARD_APPLICATION_SUPPORT_DIR");
    // A variable that is set but empty counts as not set. The file is read again for each such
    // step, so the check sees what is on disk at that moment.
    const std::string path = std::string(root && *root ? root : "/var/lib") + "/Tarvo/" + step.storeFile;
    auto parsed = plist::readFile(path);
    const Value* v = nullptr;
    // v points into this copy of the tree, so rootValue has to live as long as v is used, which is
    // to the end of the function.
    Value rootValue;
    if (parsed) {
        rootValue = *parsed.value;
        v = &rootValue;
    }
    // A file that could not be read leaves v null, and below() passes that on. A missing file and
    // a missing item thus look the same to the checks that follow, and an expectation of absence
    // accepts both.
    v = below(v, step.word);
    const std::string what = "store " + step.storeFile + " item " + step.word;
    if (step.hasLength) {
        // The value -1 stands for an item that has no length or is not there, and the message
        // shows it as none. Data and strings are measured in bytes, arrays in elements.
        std::int64_t length = -1;
        if (v && v->data()) length = std::int64_t(v->data()->size());
        else if (v && v->string()) length = std::int64_t(v->string()->size());
        else if (v && v->array()) length = std::int64_t(v->array()->size());
        if (length != step.number)
            fail(step, "expected " + what + " of length " + std::to_string(step.number) + ", found " +
                           (length < 0 ? std::string("none") : std::to_string(length)));
        return;
    }
    if (step.data) {
        auto hex = [](const std::vector<std::uint8_t>& d) {
            std::string s = "<";
            // Two hexadecimal digits and the terminating zero fill the buffer exactly. The bytes
            // 10 and 255 come out as <0AFF>.
            char b[3];
            for (auto c : d) {
                std::snprintf(b, sizeof b, "%02X", unsigned(c));
                s += b;
            }
            return s + ">";
        };
        if (!v || !v->data() || *v->data() != *step.data)
            fail(step, "expected " + what + " = " + hex(*step.data) + ", found " +
                           (v && v->data() ? hex(*v->data()) : v ? describeValue(*v) : std::string("it absent")));
        return;
    }
    if (!step.value) {
        if (bool(v) != step.presence)
            fail(step, "expected " + what + (step.presence ? " present, found it absent" : " absent, found " + describeValue(*v)));
        return;
    }
    if (!v) return fail(step, "expected " + what + " = " + describeTicketValue(*step.value) + ", found it absent");
    if (!matches(*v, *step.value))
        fail(step, "expected " + what + " = " + describeTicketValue(*step.value) + ", found " + describeValue(*v));
}

namespace {

// The person a script names: by uid, else by the name the book shows.
std::optional<addressbook::Person> findPerson(const addressbook::ContactStore& book, const std::string& name) {
    // The uid is tried first, so a script can be exact where two people show the same name. By
    // name, the first match in the book's order is taken.
    if (auto p = book.person(name)) return p;
    for (auto& p : book.persons())
        if (p.displayName() == name) return p;
    return std::nullopt;
}

// Phone and fax numbers share one list and are told apart by label. A number with a label other
// than these two counts as a phone number.
bool isFaxLabel(const std::string& label) {
    return label == addressbook::kLabelWorkFax || label == addressbook::kLabelHomeFax;
}

// The values a person holds in a field of expect addressbook person.
std::vector<std::string> personField(const addressbook::Person& p, const std::string& field) {
    // A field that holds at most one value is returned as a list of one or none, so the caller can
    // treat it like the fields with several values.
    auto one = [](const std::optional<std::string>& v) { return v ? std::vector<std::string>{*v} : std::vector<std::string>{}; };
    if (field == "first") return one(p.firstName);
    if (field == "last") return one(p.lastName);
    if (field == "organization") return one(p.organization);
    if (field == "mailbox") {
        auto it = p.properties.find("com.tarvo.mailbox");
        return it == p.properties.end() ? std::vector<std::string>{} : std::vector<std::string>{it->second};
    }
    std::vector<std::string> out;
    if (field == "email")
        for (const auto& item : p.emails.items) out.push_back(item.value);
    // This loop also runs for the field "email" but adds nothing then, since neither condition
    // holds. A person with a work fax number and one other number gives the first for "fax" and
    // the second for "phone". An unknown field gives an empty list.
    for (const auto& item : p.phones.items)
        if ((field == "fax" && isFaxLabel(item.label)) || (field == "phone" && !isFaxLabel(item.label))) out.push_back(item.value);
    return out;
}

}  // namespace

void ScriptRunner::addressBookStep(const Step& step) {
    addressbook::ContactStore* book = addressbook::ContactStore::shared();
    if (!book) return fail(step, "the address book cannot be opened");
    if (step.op == Op::AddressBookImport) {
        file::FileError why;
        auto text = file::readFile(step.word, file::FileKind::store, &why);
        if (!text) return fail(step, "addressbook import: " + step.word + ": " + why.reason);
        addressbook::ImportReport report;
        std::string error;
        if (!addressbook::importVCards(*book, *text, report, &error))
            return fail(step, "addressbook import: " + step.word + ": " + error);
        // A file with faulty cards fails the step even though the import as a whole reported
        // success. The first problem alone is named.
        if (!report.problems.empty()) return fail(step, "addressbook import: " + step.word + ": " + report.problems.front());
        return;
    }
    auto name = resolve(step.text);
    if (!name) return fail(step, "no loaded bundle has the key " + quote(step.text.text));
    auto person = findPerson(*book, *name);
    if (!person) return fail(step, "addressbook me: nobody named " + quote(*name) + " is in the address book");
    std::string error;
    // The change is saved only if the uid was accepted, and the step passes only if both succeed.
    if (!book->setMe(person->uid) || !book->save(&error)) fail(step, "addressbook me: the own card cannot be set: " + error);
}

void ScriptRunner::expectAddressBook(const Step& step) {
    addressbook::ContactStore* book = addressbook::ContactStore::shared();
    if (!book) return fail(step, "the address book cannot be opened");
    auto name = resolve(step.text);
    if (!name) return fail(step, "no loaded bundle has the key " + quote(step.text.text));
    if (step.expect == Expect::AddressBookGroup) {
        // The first group with the name settles the matter, whether or not its number of members
        // fits.
        for (const auto& g : book->groups())
            if (g.name == *name) {
                if (std::int64_t(g.members.size()) != step.number)
                    fail(step, "expected group " + quote(*name) + " with " + std::to_string(step.number) + " members, found " +
                                   std::to_string(g.members.size()));
                return;
            }
        return fail(step, "expected a group " + quote(*name) + " in the address book, found none");
    }
    auto person = findPerson(*book, *name);
    // Without a value to look for, the step asks only whether the person is there. With one, a
    // missing person is a failure in its own right.
    if (!step.hasMessage) {
        if (bool(person) != step.presence)
            fail(step, "expected " + quote(*name) + (step.presence ? " in the address book, found nobody so named"
                                                                     : " absent from the address book, found that person"));
        return;
    }
    if (!person) return fail(step, "expected " + quote(*name) + " in the address book, found nobody so named");
    auto wanted = resolve(step.message);
    if (!wanted) return fail(step, "no loaded bundle has the key " + quote(step.message.text));
    const auto values = personField(*person, step.word);
    // One equal value is enough; the person may hold others in the same field.
    if (std::find(values.begin(), values.end(), *wanted) != values.end()) return;
    // The book's values are personal data: the message counts them, never shows them.
    fail(step, "expected " + quote(*name) + " " + step.word + " " + quote(*wanted) + ", found " +
                   (values.empty() ? std::string("none") : std::to_string(values.size()) + " other value" +
                                                              (values.size() == 1 ? "" : "s")));
}

// A modal window keeps the step that opened it from returning, so the script is continued from in
// here with the shared cursor. A step can open a further window and nest this call again. When the
// window has gone, the loop that called resumes at the next unplayed step.
OSStatus ScriptRunner::runModal(ui::Window& window) {
    auto& app = ui::Application::shared();
    // The window is looked up in the application before it is used, because a step may have closed
    // it and the reference must not be touched after that.
    while (app.contains(&window) && !window.quitRequested()) {
        // Returning as if cancelled lets the code that opened the window unwind after a failure,
        // without playing further steps.
        if (failed()) return userCanceledErr;
        if (next_ >= steps_.size()) {
            fail("line " + std::to_string(steps_.empty() ? 0 : steps_.back().line) + ": the script ended while window " +
                 window.describe() + " was still open");
            return userCanceledErr;
        }
        runStep(steps_[next_++]);
    }
    return noErr;
}

int ScriptRunner::alert(const ui::AlertRequest& r) {
    // The answer given once something has gone wrong: the cancel button if there is one, else the
    // default. A negative index means that the alert has no cancel button, so -1 for cancel and 0
    // for default gives 0.
    int fallback = r.cancelButton >= 0 ? r.cancelButton : r.defaultButton;
    // After a failure alerts are dismissed without using up steps or adding messages, so the
    // interrupted action can come to its end.
    if (failed()) return fallback;
    // A secret alert (a generated passcode) is named by its title only.
    std::string shown = "an alert " + quote(r.title) + (r.message.empty() || r.secret ? "" : " / " + quote(r.message));
    if (next_ >= steps_.size()) {
        fail("line " + std::to_string(steps_.empty() ? 0 : steps_.back().line) + ": expected the script to go on, found " +
             shown + " after its last line");
        return fallback;
    }
    const Step& step = steps_[next_++];
    if (step.op != Op::Alert) {
        fail(step, "expected no alert before this line, found " + shown);
        return fallback;
    }
    auto text = resolve(step.text);
    // Without an expected message an empty text is used. It is found in every string, so the test
    // below then depends on the first text alone.
    std::optional<std::string> message = step.hasMessage ? resolve(step.message) : std::optional<std::string>("");
    if (!text || !message) {
        fail(step, "no loaded bundle has the key " + quote(!text ? step.text.text : step.message.text));
        return fallback;
    }
    // For a secret alert nothing but the title can match, and a script that expects its message
    // fails. The reference binds to a temporary string, which lives as long as the reference does.
    const std::string& visibleMessage = r.secret ? std::string() : r.message;
    // A part of the title or message is sufficient, while the title of a button must be equal in
    // full.
    bool textFound = r.title.find(*text) != std::string::npos || visibleMessage.find(*text) != std::string::npos;
    if (!textFound || visibleMessage.find(*message) == std::string::npos) {
        fail(step, "expected an alert with " + quote(*text) + (step.hasMessage ? " and message " + quote(*message) : "") +
                       ", found " + shown);
        return fallback;
    }
    switch (step.answer) {
    case script::Answer::Default: return r.defaultButton;
    case script::Answer::Cancel:
        if (r.cancelButton < 0) fail(step, "expected a cancel button in " + shown + ", found none");
        // With a cancel button present, fallback is that button, so this one return serves both
        // the success and the failure.
        return fallback;
    case script::Answer::Button: {
        auto title = resolve(step.button);
        // The result is the button's position in the request, counted from 0. If the title's key
        // is unknown the loop is skipped, and the message below names the key instead.
        for (std::size_t i = 0; title && i < r.buttons.size(); ++i)
            if (r.buttons[i] == *title) return int(i);
        std::string list;
        for (const auto& b : r.buttons) list += (list.empty() ? "" : ", ") + quote(b);
        fail(step, "expected a button " + (title ? quote(*title) : quote(step.button.text)) + " in " + shown + ", found " + list);
        return fallback;
    }
    }
    return fallback;
}

OSStatus ScriptRunner::openHelp(const std::string& book, const std::string& page, const std::string& anchor) {
    // Nothing is opened during a script. The request is recorded for a later help expectation and
    // reported as successful, so the dialog carries on as it would for a person.
    help_.push_back({book, page, anchor});
    return noErr;
}

OSStatus ScriptRunner::openURL(const std::string& url) {
    // Addresses are likewise only recorded, and the expectation of something opened looks at the
    // last one.
    opened_.push_back(url);
    return noErr;
}

// The step after the one that opened a file chooser or colour picker answers it.
const Step* ScriptRunner::answerStep(Op op, const char* what) {
    if (failed()) return nullptr;
    if (next_ >= steps_.size()) {
        fail("line " + std::to_string(steps_.empty() ? 0 : steps_.back().line) + ": " + what +
             " opened after the script's last line");
        return nullptr;
    }
    // The step is used up even if it turns out to be of another kind, which makes no difference
    // because the failure ends the script. The pointer returned refers into steps_, so that list
    // must not change while a script runs.
    const Step& step = steps_[next_++];
    if (step.op != op) {
        fail(step, std::string("expected no ") + what + " before this line, found one");
        return nullptr;
    }
    return &step;
}

OSStatus ScriptRunner::chooseFile(const std::vector<std::string>&, std::string& path) {
    const Step* step = answerStep(Op::AnswerFile, "file chooser");
    // A step with presence false stands for a person who cancels. It gives the same result as a
    // failure but records none, and path is left as it was. The word is passed on without a check
    // that the file exists.
    if (!step || !step->presence) return userCanceledErr;
    path = step->word;
    return noErr;
}

bool ScriptRunner::pickColor(const std::string&, ui::RGBColor& color) {
    const Step* step = answerStep(Op::AnswerColour, "colour picker");
    // On a cancel or failure color keeps the value the caller gave it. Otherwise the step must
    // hold red, green and blue in rows, each of which fits 16 bits.
    if (!step || !step->presence) return false;
    color = ui::RGBColor{std::uint16_t(step->rows[0]), std::uint16_t(step->rows[1]), std::uint16_t(step->rows[2])};
    return true;
}

// The callback is stored under a new ID and not called here, and the interval is not kept. A
// script therefore does not wait for real time to pass when a timer is started.
ui::TimerID ScriptRunner::startTimer(std::chrono::milliseconds, ui::TimerCallback callback) {
    ui::TimerID id = nextTimer_++;
    timers_[id] = std::move(callback);
    return id;
}

}  // namespace ard::host
