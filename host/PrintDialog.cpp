/*
 * Runs the print dialog: a window with a printer pop-up, a pane selector, standard and extension
 * panes, a Summary and a conflict strip. The session's ticket is the state the panes share:
 * leaving a pane writes it and showing one reads it. open() builds the window, initializes the
 * extensions and shows a first pane; acceptPrint() checks the panes, has syncAll() complete the
 * ticket and settles conflicts before setResult(); finish() ends the extensions. Pane numbers
 * count from 1, as the selector's items do, and 0 stands for no pane.
 */
#include "host/PrintDialog.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>

#include "host/HostText.h"
#include "host/CopiesPagesPane.h"
#include "host/PpdOptionControl.h"
#include "host/PpdOptionsPanes.h"
#include "host/Presets.h"
#include "host/SessionSetup.h"
#include "host/Secrets.h"
#include "host/StandardPane.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/Announce.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlHelpers.h"
#include "platform/ui/EditText.h"
#include "platform/ui/Mnemonic.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace ard::host {

using ui::Control;
using ui::ControlKind;
using ui::Rect;

namespace {

constexpr int kMargin = 20;
constexpr int kHeaderHeight = 64;   // printer name and pane selector
constexpr int kFooterHeight = 56;   // Print and Cancel
// The smallest pane area; build() enlarges it when an extension asks for more.
constexpr int kMinPaneWidth = 540;
constexpr int kMinPaneHeight = 330;
constexpr int kDetailsHeight = 28;  // the Summary's "Show Details" box
constexpr int kStripHeight = 56;    // the room above Print for the conflict strip: two lines
constexpr int kStripMaxLines = 6;   // the strip grows to this many lines; more scroll
// What a scrolling text view keeps around its text: frame and margins, each side, and the
// width of a scroll bar, which a front end may show while it lays the text out. Qt's lines
// run a few percent wider than measured here, so the text is measured a little narrower.
constexpr int kTextViewInset = 6;
constexpr int kScrollBarWidth = 16;
constexpr int kWrapSlackPercent = 5;
constexpr const char* kMask = kSecretMask;

// secret is handed down and not switched off again, so the values below a secret key are masked at
// whatever depth, while keys and brackets stay readable: an array of two under such a key shows as
// two masks in parentheses.
std::string describeValue(const Value& v, bool secret) {
    if (secret && !v.isDictionary() && !v.isArray()) return kMask;
    switch (v.type()) {
    case Value::Type::String: return "\"" + *v.string() + "\"";
    case Value::Type::Integer: return std::to_string(v.integer()->value);
    case Value::Type::Real: {
        char b[64];
        std::snprintf(b, sizeof b, "%g", v.real()->value);
        return b;
    }
    case Value::Type::Boolean: return *v.boolean() ? "true" : "false";
    case Value::Type::Data: return "<" + std::to_string(v.data()->size()) + " bytes>";
    case Value::Type::Date: return "<date>";
    case Value::Type::Array: {
        std::string s = "(";
        bool first = true;
        for (const auto& item : *v.array()) {
            s += (first ? "" : ", ") + describeValue(item, secret);
            first = false;
        }
        return s + ")";
    }
    case Value::Type::Dictionary: {
        std::string s = "{";
        bool first = true;
        for (const auto& [k, item] : *v.dictionary()) {
            s += (first ? "" : ", ") + k + " = " + describeValue(item, secret || isSecretKey(k));
            first = false;
        }
        return s + "}";
    }
    case Value::Type::None: break;
    }
    return "";
}

// A snapshot in a dictionary of its own: later set() calls on the ticket's choices do not change
// it, which the comparison in syncAll() depends on.
DictionaryRef copyOf(const Dictionary& d) {
    auto c = Dictionary::create();
    for (const auto& [k, v] : d) c->set(k, v);
    return c;
}

bool takesKeyboard(const Control& c) {
    switch (c.kind()) {
    case ControlKind::EditText: case ControlKind::PopupButton: case ControlKind::CheckBox:
    case ControlKind::RadioButton: case ControlKind::PushButton: case ControlKind::BevelButton:
    case ControlKind::ComboBox: case ControlKind::Slider: case ControlKind::DataBrowser:
    case ControlKind::TimeField: case ControlKind::SearchField:
        return true;
    default:
        return false;
    }
}

// The control a person's keyboard starts on in a pane: the top one, the left one of a row.
Control* firstFocusable(Control& pane) {
    Control* best = nullptr;
    int bestTop = 0, bestLeft = 0;
    // Frames are relative to the parent, so the offsets add up on the way down: a pop-up at top 4
    // in a row at top 28 of a group pane at top 38 counts as 70. A hidden control is skipped with
    // its children; a disabled one is not chosen, but its children are still looked at.
    std::function<void(Control&, int, int)> walk = [&](Control& c, int left, int top) {
        for (const auto& child : c.children()) {
            if (!child->visible()) continue;
            const int l = left + child->frame().left, t = top + child->frame().top;
            if (takesKeyboard(*child) && child->enabled() && (!best || t < bestTop || (t == bestTop && l < bestLeft))) {
                best = child.get();
                bestTop = t;
                bestLeft = l;
            }
            walk(*child, l, t);
        }
    };
    walk(pane, 0, 0);
    return best;
}

// Climbs from c through its parents. A null c gives false, so a window without a focus counts as
// outside the pane.
bool insidePane(const Control* c, const Control& pane) {
    for (; c; c = c->parent())
        if (c == &pane) return true;
    return false;
}

}  // namespace

// only_ holds the current printer as a list of one, which destinations() returns while there is no
// switcher.
PrintDialog::PrintDialog(print::PrintSession& session, const PrinterDescription& printer,
                         std::vector<std::unique_ptr<Extension>>& extensions)
    : session_(session), printer_(printer), extensions_(extensions), standard_(makeStandardPanes(printer)),
      conflicts_(std::make_unique<ConflictCheck>(printer)),
      only_{ppdFileDestination(printer.ppdPath, session.currentPrinter().name, printer.makeAndModel)} {}

PrintDialog::~PrintDialog() {
    // The handlers capture this and pointers to controls, and the standard panes refer to controls
    // too, so both go before the window.
    handlers_.clear();
    standard_.clear();
    // The application is asked first, so a window it no longer has is not disposed a second time.
    if (window_ && ui::Application::shared().contains(window_)) ui::Application::shared().disposeWindow(window_);
}

Control* PrintDialog::control(std::int32_t id) const { return window_->findControl({kDialogSignature, id}); }

// Gives nullptr for 0 and for numbers past the end, so callers can pass current_ even while no
// pane is shown.
PrintDialog::Pane* PrintDialog::paneAt(int index) {
    return index >= 1 && index <= int(panes_.size()) ? &panes_[std::size_t(index - 1)] : nullptr;
}

// switchPrinter() asks for the titles before the new window exists and so gets the list made from
// standard_ and extensions_, which has to keep the order in which build() adds the panes.
std::vector<std::string> PrintDialog::paneTitles() const {
    std::vector<std::string> titles;
    if (!panes_.empty()) {
        for (const auto& p : panes_) titles.push_back(p.title);
        return titles;
    }
    // Before the window is built: the same order build() gives.
    for (const auto& s : standard_)
        if (s->title() != kPrinterOptionsPaneTitle) titles.push_back(hostText(s->title()));
    for (const auto& e : extensions_) titles.push_back(e->title());
    for (const auto& s : standard_)
        if (s->title() == kPrinterOptionsPaneTitle) titles.push_back(hostText(s->title()));
    titles.push_back(hostText(kSummaryPaneTitle));
    return titles;
}

// Makes the window, its empty panes and the dialog's own handlers. Standard panes get their
// controls in ensureBuilt(), extension panes when open() initializes them.
void PrintDialog::build() {
    int paneWidth = kMinPaneWidth, paneHeight = kMinPaneHeight;
    for (const auto& e : extensions_) {
        // Capped while still unsigned, so a huge size cannot turn negative in the cast. An
        // extension asking for 700 by 400 gives a window 740 wide and 64 + 400 + 56 + 56 = 576
        // high; one asking for 300 by 200 leaves the pane area at 540 by 330.
        paneWidth = std::max(paneWidth, int(std::min<std::uint32_t>(e->maxWidth(), 2000)));
        paneHeight = std::max(paneHeight, int(std::min<std::uint32_t>(e->maxHeight(), 2000)));
    }
    int width = paneWidth + 2 * kMargin;
    int height = kHeaderHeight + paneHeight + kStripHeight + kFooterHeight;
    auto& app = ui::Application::shared();
    // At the origin, so that the front end centres it on the screen.
    window_ = app.createWindow("PrintDialog", Rect::fromSize(0, 0, width, height));
    window_->setTitle(hostText("Print"));
    window_->setResizable(true);
    Control& root = window_->root();

    // The printer pop-up and the pane selector come first, so that they are first in the
    // keyboard's order.
    Control* printerLabel = ui::createControl(root, ControlKind::StaticText, {kDialogSignature, kPrinterLabel},
                                              Rect::fromSize(kMargin, 11, 60, 18));
    printerLabel->setText(hostText("Printer:"));
    Control* printers = ui::createControl(root, ControlKind::PopupButton, {kDialogSignature, kPrinterName},
                                          Rect::fromSize(kMargin + 64, 8, std::min(paneWidth - 64, 420), 22));
    fillPrinterPopup(*printers);
    Control* selector = ui::createControl(root, ControlKind::PopupButton, {kDialogSignature, kPaneSelector},
                                          Rect::fromSize(kMargin, 34, 260, 22));

    const Rect paneFrame = Rect::fromSize(kMargin, kHeaderHeight, paneWidth, paneHeight);
    auto addStandard = [&](StandardPane& s) {
        // The untranslated title decides the ID. A title other than the Copies and Paper ones gets
        // kOptionsPane, so a further kind of standard pane needs a case of its own here.
        std::int32_t id = s.title() == kCopiesPaneTitle ? kCopiesPane : s.title() == kPaperPaneTitle ? kPaperPane : kOptionsPane;
        Control* pane = ui::createControl(root, ControlKind::UserPane, {kDialogSignature, id}, paneFrame);
        panes_.push_back({hostText(s.title()), pane, &s, nullptr, nullptr});
    };
    for (auto& s : standard_)
        if (s->title() != kPrinterOptionsPaneTitle) addStandard(*s);
    for (std::size_t i = 0; i < extensions_.size(); ++i) {
        // Every extension gets the whole pane area, which is at least the size it asked for;
        // it lays itself out in it.
        Control* pane = ui::createControl(root, ControlKind::UserPane,
                                          {kDialogSignature, kExtensionPaneBase + std::int32_t(i) + 1}, paneFrame);
        panes_.push_back({extensions_[i]->title(), pane, nullptr, extensions_[i].get(), nullptr});
    }
    for (auto& s : standard_)
        if (s->title() == kPrinterOptionsPaneTitle) addStandard(*s);
    Control* summary = ui::createControl(root, ControlKind::UserPane, {kDialogSignature, kSummaryPane}, paneFrame);
    ui::createControl(*summary, ControlKind::ScrollingTextView, {kDialogSignature, kSummaryText},
                      Rect::fromSize(0, 0, paneWidth, paneHeight - kDetailsHeight));
    Control* details = ui::createControl(*summary, ControlKind::CheckBox, {kDialogSignature, kSummaryDetails},
                                         Rect::fromSize(0, paneHeight - kDetailsHeight + 6, 160, 20));
    details->setTitle(hostText("Show Details"));
    details->setMaximum(1);
    // Has neither a standard pane nor an extension behind it; the other methods recognise the
    // Summary by its ID.
    panes_.push_back({hostText(kSummaryPaneTitle), summary, nullptr, nullptr, nullptr});
    for (auto& p : panes_) p.control->setVisible(false, false);

    std::vector<std::string> titles;
    // Item n of the selector stands for panes_[n - 1], so the order of panes_ must not change
    // after this.
    for (const auto& p : panes_) titles.push_back(p.title);
    setPopupTitles(*selector, titles);

    // The conflict strip: one sentence per conflict and the Fix button, shown while the
    // ticket's choices conflict.
    Control* strip = ui::createControl(root, ControlKind::UserPane, {kDialogSignature, kConflictStrip},
                                       Rect::fromSize(kMargin, kHeaderHeight + paneHeight + 6, paneWidth, kStripHeight - 8));
    // The sentences scroll when there are more than fit; a screen reader reads each new
    // conflict out.
    Control* sentences = ui::createControl(*strip, ControlKind::ScrollingTextView, {kDialogSignature, kConflictText},
                                           Rect::fromSize(0, 0, paneWidth - 88, kStripHeight - 8));
    sentences->setHelpTag(hostText("Conflicting settings"));
    ui::setAnnounced(*sentences);
    Control* fix = ui::createControl(*strip, ControlKind::PushButton, {kDialogSignature, kConflictFix},
                                     Rect::fromSize(paneWidth - 80, (kStripHeight - 8 - 26) / 2, 80, 26));
    fix->setTitle(hostText("Fix"));
    ui::setMnemonic(*fix, hostAltLetter("Fix", 'F'));
    strip->setVisible(false, false);

    int buttonsTop = height - kFooterHeight + 14;
    Control* cancel = ui::createControl(root, ControlKind::PushButton, {kDialogSignature, kCancelButton},
                                        Rect::fromSize(width - kMargin - 2 * 96 - 12, buttonsTop, 96, 26));
    cancel->setTitle(hostText("Cancel"));
    cancel->setCommand(FourCC("not!"));
    Control* print = ui::createControl(root, ControlKind::PushButton, {kDialogSignature, kPrintButton},
                                       Rect::fromSize(width - kMargin - 96, buttonsTop, 96, 26));
    print->setTitle(hostText("Print"));
    // The button just sends this command; acceptPrint() runs when the window's handler receives
    // it. The two spaces belong to the four-character code, which must match the comparison in
    // that handler.
    print->setCommand(FourCC("ok  "));
    window_->setDefaultButton(print);
    window_->setCancelButton(cancel);
    ui::setMnemonic(*print, hostAltLetter("Print", 'P'));
    ui::setMnemonic(*cancel, hostAltLetter("Cancel", 'C'));
    ui::setMnemonic(*details, hostAltLetter("Show Details", 'D'));
    buildPresets(root, width);

    // The dialog's own handlers go in first, so that every extension's handler on the
    // window (installed later, run earlier) sees 'ok  ' and 'not!' before they do.
    handlers_.push_back(window_->installHandler({ui::kEventCommandProcess}, [this](ui::Event& e) {
        if (e.command.id == FourCC("ok  ")) return acceptPrint();
        if (e.command.id == FourCC("not!")) {
            setResult(Result::Cancelled);
            return noErr;
        }
        return eventNotHandledErr;
    }));
    handlers_.push_back(window_->installHandler({ui::kEventWindowClose}, [this](ui::Event&) {
        setResult(Result::Cancelled);
        return noErr;
    }));
    handlers_.push_back(selector->installHandler({ui::kEventControlHit}, [this, selector](ui::Event&) {
        int chosen = selector->value();
        // A hit on the pane already shown is ignored. Otherwise the old pane writes the ticket
        // before the new one reads it, so a choice made in one is seen in the other.
        if (chosen != current_ && chosen >= 1 && chosen <= int(panes_.size())) {
            leavePane(current_);
            showPane(chosen);
        }
        return noErr;
    }));
    handlers_.push_back(printers->installHandler({ui::kEventControlHit}, [this, printers](ui::Event&) {
        switchPrinter(printers->value());
        return noErr;
    }));
    handlers_.push_back(fix->installHandler({ui::kEventControlHit}, [this](ui::Event&) {
        fixConflicts();
        return noErr;
    }));
    handlers_.push_back(details->installHandler({ui::kEventControlHit}, [this, details](ui::Event& e) {
        OSStatus st = e.callNext();  // the box toggles first
        ard::UpdateSummaryTextView(control(kSummaryText), summaryText(details->value() == 1));
        return st;
    }));
}

bool PrintDialog::open(const std::string& initialPane, std::string& error) {
    // Has to come before build(), which asks the extensions for their sizes.
    for (auto& e : extensions_) e->prologue();
    for (auto& s : standard_)
        if (auto* copies = dynamic_cast<CopiesPagesPane*>(s.get())) copies->showDocument(document_, printer_);
    build();
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        Pane& p = panes_[i];
        if (!p.extension) continue;
        // An extension that fails keeps its pane, with a note in place of controls, so the pane
        // still answers to its title and its number.
        if (p.extension->initialize(*p.control, session_) != noErr) {
            std::int32_t number = p.control->id().id - kExtensionPaneBase;
            Control* note = ui::createControl(*p.control, ControlKind::StaticText,
                                              {kDialogSignature, kUnavailableTextBase + number},
                                              Rect::fromSize(0, 0, p.control->frame().width(), 40));
            note->setText(hostFormat("%@ is unavailable (status %d).", p.extension->title(),
                                     p.extension->initializeStatus()));
        }
        // The choices as they stood when the extension was given the ticket; syncAll() compares
        // the extension's later writes with them.
        p.lastSeen = copyOf(*session_.printSettings()->ppdDict());
    }
    auto titles = paneTitles();
    // The dialog starts on the first extension's pane, or on pane 1 where there is no extension;
    // initialPane overrides both. It is compared with the titles as shown, and one that is not
    // found returns before the window is shown.
    int start = 1;
    for (std::size_t i = 0; i < panes_.size(); ++i)
        if (panes_[i].extension) {
            start = int(i) + 1;
            break;
        }
    if (!initialPane.empty()) {
        auto it = std::find(titles.begin(), titles.end(), initialPane);
        if (it == titles.end()) {
            error = "no pane titled \"" + initialPane + "\"";
            return false;
        }
        start = int(it - titles.begin()) + 1;
    }
    window_->show();
    showPane(start);
    return true;
}

// Picks the title in the selector's menu as a person would, so that the selector's handler leaves
// the old pane and shows the new one. Items count from 1, so 0 from findByTitle() means there is
// no such title.
bool PrintDialog::choosePane(const std::string& title, std::string& error) {
    Control* selector = control(kPaneSelector);
    int index = selector->menu()->findByTitle(title);
    if (index == 0) {
        std::string list;
        for (const auto& t : paneTitles()) list += (list.empty() ? "" : ", ") + ("\"" + t + "\"");
        error = "no pane titled \"" + title + "\" (the panes are " + list + ")";
        return false;
    }
    OSStatus st = ui::chooseMenuItem(*selector, index);
    // eventNotHandledErr is let through: it says that no handler claimed the event, not that
    // choosing went wrong.
    if (st != noErr && st != eventNotHandledErr) {
        error = "choosing pane \"" + title + "\" failed with status " + std::to_string(st);
        return false;
    }
    return true;
}

// Standard panes get their controls when they are first needed, for showing, checking or the
// Summary, and are filled from the ticket at once. Further calls, and calls for other kinds of
// pane, do nothing.
void PrintDialog::ensureBuilt(Pane& p) {
    if (!p.standard || p.built) return;
    p.built = true;
    p.standard->build(*p.control);
    p.standard->read(session_);
}

void PrintDialog::buildAllPanes() {
    for (auto& p : panes_) ensureBuilt(p);
}

// reinitialize gives the direction: true reads the ticket into the pane, false writes the pane
// into the ticket. The Summary matches neither branch and is left alone.
void PrintDialog::syncPane(Pane& p, bool reinitialize) {
    // A pane without controls has nothing to read into and nothing to write.
    if (p.standard && !p.built) return;
    if (p.standard) {
        if (reinitialize) p.standard->read(session_);
        else p.standard->write(session_);
    } else if (p.extension && p.extension->available()) {
        p.extension->sync(session_, reinitialize);
        // Noted after both directions, since in both the extension and the ticket have just been
        // brought together.
        p.lastSeen = copyOf(*session_.printSettings()->ppdDict());
    }
}

void PrintDialog::leavePane(int index) {
    Pane* p = paneAt(index);
    if (!p) return;
    // The pane writes its settings while it is still open; closing and hiding come after.
    syncPane(*p, false);
    if (p->extension && p->extension->available()) p->extension->close();
    p->control->setVisible(false);
}

// index must be the number of a pane, since the result of paneAt() is used without a test. The
// pane shown before must have been left already, because nothing here hides it.
void PrintDialog::showPane(int index) {
    current_ = index;
    Pane& p = *paneAt(index);
    Control* selector = control(kPaneSelector);
    if (selector->value() != index) selector->setValue(index);
    // Made anew at each showing, as the other panes may have changed the ticket since the last
    // one.
    if (p.control->id().id == kSummaryPane)
        ard::UpdateSummaryTextView(control(kSummaryText), summaryText(control(kSummaryDetails)->value() == 1));
    // The first showing builds the controls and reads the ticket; a later one reads it again,
    // because another pane may have changed the same choices meanwhile.
    if (p.standard && !p.built) ensureBuilt(p);
    else if (p.standard) syncPane(p, true);
    p.control->setVisible(true);
    if (p.extension && p.extension->available()) {
        p.extension->open();
        syncPane(p, true);
    }
    // A standard pane names its own starting control. For the others the first control is looked
    // up, unless the focus is already inside the pane, where an extension may have put it while
    // opening.
    if (p.standard && p.standard->firstControl()) window_->setFocus(p.standard->firstControl());
    else if (Control* first = firstFocusable(*p.control); first && !insidePane(window_->focus(), *p.control))
        window_->setFocus(first);
    checkConflicts();
}

// Brings what the panes hold into the ticket. Standard panes other than the shown one wrote theirs
// when they were left, so just the extensions are asked again; the shown pane writes last, so that
// its choices win.
void PrintDialog::syncAll() {
    Pane* current = paneAt(current_);
    Dictionary& choices = *session_.printSettings()->ppdDict();
    for (auto& p : panes_) {
        if (&p == current || !p.extension || !p.extension->available()) continue;
        // The loop below goes over this copy, so a keyword the extension adds for the first time
        // stays as it wrote it.
        DictionaryRef before = copyOf(choices);
        p.extension->sync(session_, false);
        // The extension still holds what it wrote: that, not the choices kept over it, is
        // what its next write repeats.
        DictionaryRef wrote = copyOf(choices);
        // A choice the extension writes back as it last saw it, where another pane changed
        // it since, is the other pane's.
        for (const auto& [keyword, now] : *before) {
            // Say the extension last saw Duplex as None and the Paper pane has set DuplexTumble
            // since. If the extension writes None, that equals stale while now differs from it, so
            // DuplexTumble is put back. If it writes DuplexNoTumble, that is a change of its own
            // and stays. Where it saw no choice for the keyword, the PPD's default counts as what
            // it saw.
            const Value* seen = p.lastSeen ? p.lastSeen->get(keyword) : nullptr;
            std::string defaultChoice;
            for (const auto& o : printer_.options)
                if (o.keyword == keyword) defaultChoice = o.defaultChoice;
            const Value stale = seen ? *seen : Value(defaultChoice);
            const Value* written = choices.get(keyword);
            if (written && *written == stale && !(now == stale)) choices.set(keyword, now);
        }
        p.lastSeen = std::move(wrote);
    }
    if (current) syncPane(*current, false);
    // A choice kept over an extension's stale write takes the platform's item with it.
    SyncPlatformDuplex(*session_.printSettings());
    checkConflicts();
}

// Handles Print in three steps: the standard panes check their controls, syncAll() completes the
// ticket, and conflicts are put to the person. The kOKRefused returns come before setResult(), so
// they leave the dialog open.
OSStatus PrintDialog::acceptPrint() {
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        Pane& p = panes_[i];
        std::string problem;
        Control* field = nullptr;
        if (!p.standard) continue;
        // A pane that checks its controls needs them even if it has not been shown yet, so they
        // are made now; another pane without controls is passed over.
        if (p.standard->checksControls()) ensureBuilt(p);
        if (!p.built || p.standard->check(problem, field)) continue;
        ui::AlertRequest alert;
        alert.level = ui::AlertLevel::Caution;
        alert.title = hostText("The print settings are not valid.");
        alert.message = problem;
        alert.buttons = {hostText("OK")};
        ui::Application::shared().alert(alert);
        // The keyboard goes back to what needs correcting.
        if (current_ != int(i) + 1) choosePane(p.title, problem);
        // Comes after choosePane(), because showPane() sets the focus itself and would take it
        // away from the field.
        if (field) window_->setFocus(field);
        return kOKRefused;
    }
    // The job's ticket is complete before anything looks at the result.
    syncAll();
    if (!conflicts().empty()) {
        ui::AlertRequest alert;
        alert.level = ui::AlertLevel::Caution;
        alert.title = conflicts().size() == 1 ? hostText("The print settings conflict.")
                                              : hostFormat("The print settings conflict in %d ways.", int(conflicts().size()));
        for (const auto& c : conflicts()) alert.message += (alert.message.empty() ? "" : "\n") + c.text;
        alert.buttons = {hostText("Fix and Print"), hostText("Print Anyway"), hostText("Cancel")};
        alert.defaultButton = 0;
        alert.cancelButton = 2;
        const int answer = ui::Application::shared().alert(alert);
        // The answer is the button's place in the list: 0 fixes and goes on if no conflict is
        // left, 1 prints with the conflicts, and another answer, such as 2 for Cancel, returns to
        // the dialog. fixConflicts() has shown its own message when it gives false.
        if (answer == 0 && !fixConflicts()) return kOKRefused;
        if (answer != 0 && answer != 1) return kOKRefused;
    }
    setResult(Result::Printed);
    return noErr;
}

// 0 when the dialog has no pane for copies and pages.
int PrintDialog::documentPages() const {
    for (const auto& s : standard_)
        if (auto* copies = dynamic_cast<const CopiesPagesPane*>(s.get())) return copies->documentPages();
    return 0;
}

// The first result stands: closing the window after Print has been accepted changes nothing, and
// onFinished_ is not called a second time.
void PrintDialog::setResult(Result r) {
    if (result_ != Result::Open) return;
    result_ = r;
    if (onFinished_) onFinished_();
}

// A second call does nothing. An open extension is closed before it is terminated, and the
// extensions are told noErr after Print and userCanceledErr otherwise, also when no result was
// set. The window is hidden here and disposed of in the destructor.
void PrintDialog::finish() {
    if (finished_) return;
    finished_ = true;
    if (Pane* p = paneAt(current_); p && p->extension && p->extension->isOpen()) p->extension->close();
    OSStatus status = result_ == Result::Printed ? noErr : userCanceledErr;
    for (auto& e : extensions_) e->terminate(status);
    window_->hide();
}

// Standard panes without controls are built first, since their lines come from the controls. The
// shown pane is not read again, because its controls may hold changes the ticket does not have
// yet. details adds the raw choices and ticket items below.
std::string PrintDialog::summaryText(bool details) {
    std::string text;
    for (auto& p : panes_) {
        if (p.control->id().id == kSummaryPane) continue;
        std::vector<SummaryLine> lines;
        if (p.standard) {
            // A pane that is not shown may show what another pane changed since.
            if (!p.built) ensureBuilt(p);
            else if (&p != paneAt(current_) && p.standard->sharesChoices()) p.standard->read(session_);
            p.standard->summary(lines);
        } else if (p.extension && !p.extension->available()) {
            lines.push_back({hostText("Unavailable"), hostFormat("status %d", p.extension->initializeStatus())});
        } else if (p.extension) {
            p.extension->summary(lines);
        }
        // A pane with nothing to report leaves out its heading too.
        if (lines.empty()) continue;
        text += std::string(text.empty() ? "" : "\n") + p.title + "\n";
        for (const auto& l : lines) text += "  " + l.title + ": " + l.text + "\n";
    }
    if (!details) return text;
    const print::Ticket& t = *session_.printSettings();
    if (!t.ppdDict()->empty()) {
        text += std::string(text.empty() ? "" : "\n") + hostText("PPD choices") + "\n";
        for (const auto& [keyword, choice] : *t.ppdDict()) {
            // A string is used as it is, without the quotes describeValue() adds, so a line starts
            // like "Duplex=None" with the choice's text in parentheses after it.
            std::string c = choice.string() ? *choice.string() : describeValue(choice, false);
            text += "  " + keyword + "=" + c + " (" + choiceText(printer_, keyword, c) + ")\n";
        }
    }
    if (!t.items().empty()) {
        text += std::string(text.empty() ? "" : "\n") + hostText("Ticket items") + "\n";
        // The item's own key decides whether it is masked as a whole; describeValue() looks at the
        // keys further inside.
        for (const auto& [key, item] : t.items()) text += "  " + key + " = " + describeValue(item.value, isSecretKey(key)) + "\n";
    }
    return text;
}

// Compares the ticket's present choices with the PPD's constraints and brings the strip into line,
// so it has to run after the choices change. It works on the window's controls and returns when
// there is no window.
void PrintDialog::checkConflicts() {
    if (!window_) return;
    const auto& found = conflicts_->check(*session_.printSettings()->ppdDict());
    std::string text;
    for (const auto& c : found) text += (text.empty() ? "" : "\n") + c.text;
    Control* strip = control(kConflictStrip);
    // The view is announced, so setting the same sentences again could have them read out again;
    // the strip's height depends on the text as well and is left alone with it.
    if (control(kConflictText)->text() != text) {
        control(kConflictText)->setText(text);
        sizeConflictStrip(text);
    }
    if (strip->visible() != !found.empty()) strip->setVisible(!found.empty());
}

void PrintDialog::sizeConflictStrip(const std::string& text) {
    // As tall as the sentences need, wrapped at the text's width, from the two lines the
    // dialog always has room for up to kStripMaxLines; the window grows by the rest and
    // Print and Cancel move down with the strip's bottom.
    Control* strip = control(kConflictStrip);
    Control* sentences = control(kConflictText);
    const int room = kStripHeight - 8;
    int height = room;
    if (!text.empty()) {
        const int line = graphics::measureText("X").height;
        // In a pane 540 wide the sentences have 452: less 2 * 6 for the insets and 16 for the
        // scroll bar that is 424, and 95 percent of it is 402.
        const int wrap = (sentences->frame().width() - 2 * kTextViewInset - kScrollBarWidth) * (100 - kWrapSlackPercent) / 100;
        const int needed = graphics::measureText(text, 0, false, wrap).height + 2 * kTextViewInset;
        height = std::clamp(needed, room, kStripMaxLines * line + 2 * kTextViewInset);
    }
    // Measured against the present height, so it is negative when the text got shorter, and the
    // window shrinks and the buttons move up again. Going from 48 to 84 gives 36, and going back
    // gives -36.
    const int grow = height - strip->frame().height();
    if (grow == 0) return;
    const Rect s = strip->frame();
    strip->setFrame(Rect::fromSize(s.left, s.top, s.width(), height));
    const Rect t = sentences->frame();
    sentences->setFrame(Rect::fromSize(t.left, t.top, t.width(), height));
    Control* fix = control(kConflictFix);
    const Rect f = fix->frame();
    fix->setFrame(Rect::fromSize(f.left, (height - f.height()) / 2, f.width(), f.height()));
    const Rect w = window_->frame();
    window_->setFrame(Rect::fromSize(w.left, w.top, w.width(), w.height() + grow));
    for (std::int32_t id : {kCancelButton, kPrintButton}) control(id)->moveBy(0, grow);
}

// Applies a complete resolution where there is one, else single steps, and returns true when no
// conflict is left. The proposals refer to the last check, so conflicts_ must have checked the
// ticket's present choices before.
bool PrintDialog::fixConflicts() {
    Dictionary& choices = *session_.printSettings()->ppdDict();
    bool changed = false;
    if (auto changes = conflicts_->resolution(); changes && !changes->empty()) {
        for (const auto& [keyword, choice] : *changes) choices.set(keyword, Value(choice));
        changed = true;
    } else {
        // The kept sides rule each other out, or a conflict among the installed options
        // blocks every proposal: resolve what can be, one step at a time, while each step
        // leaves fewer conflicts.
        for (std::size_t before = conflicts().size(); before > 0; before = conflicts().size()) {
            // Steps are tried on a copy, so the ticket gets just the ones that help.
            Dictionary tried = choices;
            auto step = conflicts_->firstResolution();
            if (step)
                for (const auto& [keyword, choice] : *step) tried.set(keyword, Value(choice));
            // check(tried) also makes tried the choices that conflicts() describes. If 3 conflicts
            // stay 3, the step is dropped, the real choices are checked again to bring that state
            // back, and reducingChange() is asked for one change instead.
            if (!step || conflicts_->check(tried).size() >= before) {
                conflicts_->check(choices);
                auto one = conflicts_->reducingChange(choices);
                // Nothing more can be done. The last check was of choices, so conflicts() holds
                // what is left to report.
                if (!one) break;
                tried = choices;
                tried.set(one->first, Value(one->second));
                // The loop takes its next count from conflicts(), which must describe tried before
                // tried becomes the ticket's choices.
                conflicts_->check(tried);
            }
            choices = std::move(tried);
            changed = true;
        }
    }
    if (changed) {
        // A fixed two-sided choice takes the platform's item with it, which the vendor pane
        // reads first.
        SyncPlatformDuplex(*session_.printSettings());
        // Every pane shows the fixed choices, and the vendor panes write them from now on.
        for (auto& p : panes_) syncPane(p, true);
        // syncPane() does nothing for the Summary, so its text is made again here.
        if (Pane* shown = paneAt(current_); shown && shown->control->id().id == kSummaryPane)
            ard::UpdateSummaryTextView(control(kSummaryText), summaryText(control(kSummaryDetails)->value() == 1));
    }
    // Counted anew from the ticket after the panes were synced; this result decides the message
    // and the return value.
    checkConflicts();
    if (!conflicts().empty()) alertConflictsLeft(changed);
    return conflicts().empty();
}

void PrintDialog::alertConflictsLeft(bool someFixed) {
    // What is left, and which choice to change: the side a fix keeps, which no other choice
    // goes with (the job's side where the other is the installed hardware). Where both
    // sides are installed hardware there is no choice of the person's to name.
    ui::AlertRequest alert;
    alert.level = ui::AlertLevel::Caution;
    alert.title = someFixed ? hostText("Some of the conflicting settings cannot be fixed automatically.")
                            : hostText("The conflicting settings cannot be fixed automatically.");
    for (const auto& c : conflicts()) alert.message += c.text + "\n";
    for (const auto& c : conflicts()) {
        // An installed option is not the person's to change, so the next conflict is looked at;
        // the break below keeps it to one suggestion.
        if (conflicts_->installable(c.first.first)) continue;
        alert.message += hostFormat("Change %@ (%@) and try again.", choiceText(printer_, c.first.first, c.first.second),
                                    optionText(printer_, c.first.first));
        break;
    }
    while (!alert.message.empty() && alert.message.back() == '\n') alert.message.pop_back();
    alert.buttons = {hostText("OK")};
    ui::Application::shared().alert(alert);
}

const std::vector<Destination>& PrintDialog::destinations() const {
    return switcher_ ? switcher_->destinations().destinations : only_;
}

void PrintDialog::fillPrinterPopup(Control& popup) {
    std::vector<std::string> titles;
    int current = 0;
    for (const auto& d : destinations()) {
        titles.push_back(d.title());
        // The size after the push is the item's number, 3 for the third printer. 0 stays when the
        // current printer is not in the list, and the pop-up then falls back to item 1.
        if (d.name() == printerName()) current = int(titles.size());
    }
    setPopupTitles(popup, titles);
    // What the list could not reach is said in it, below the printers.
    if (switcher_ && !switcher_->destinations().problem.empty()) {
        popup.menu()->append(ui::MenuItem::makeSeparator());
        ui::MenuItem note;
        note.title = switcher_->destinations().problem;
        note.enabled = false;
        popup.menu()->append(std::move(note));
        // setPopupTitles() set the range for the printers alone. With 3 printers the separator and
        // the note are items 4 and 5, so the maximum becomes 5; switchPrinter() ignores numbers
        // past the printers.
        popup.setMaximum(popup.menu()->count());
    }
    popup.setValue(current ? current : 1);
}

// name is the destination's name, not the title shown in the pop-up. The choice goes through the
// pop-up, so its handler does the switching.
bool PrintDialog::choosePrinter(const std::string& name, std::string& error) {
    const auto& list = destinations();
    auto it = std::find_if(list.begin(), list.end(), [&](const Destination& d) { return d.name() == name; });
    if (it == list.end()) {
        std::string names;
        for (const auto& d : list) names += (names.empty() ? "" : ", ") + ("\"" + d.name() + "\"");
        error = "no printer named \"" + name + "\" (the printers are " + names + ")";
        return false;
    }
    OSStatus st = ui::chooseMenuItem(*control(kPrinterName), int(it - list.begin()) + 1);
    if (st != noErr && st != eventNotHandledErr) {
        error = "choosing printer \"" + name + "\" failed with status " + std::to_string(st);
        return false;
    }
    // The status is not enough: the pop-up's handler returns noErr even when switchPrinter() could
    // not prepare the printer, so the name now in use is compared.
    if (printerName() != name) {
        error = "printer \"" + name + "\" was not chosen";
        return false;
    }
    return true;
}

// Replaces the window and panes by ones for another printer and carries the settings over. A
// number outside the list or the printer already in use changes nothing.
void PrintDialog::switchPrinter(int index) {
    const auto& list = destinations();
    if (index < 1 || index > int(list.size()) || list[std::size_t(index - 1)].name() == printerName()) return;
    // A copy, so that it does not depend on the switcher's list during the steps below.
    const Destination chosen = list[std::size_t(index - 1)];
    std::string error;
    // Asked while the old window and its extensions are still whole, so a printer that cannot be
    // used leaves the dialog as it was. Refilling the pop-up sets it back to the current printer.
    if (!switcher_->prepare(chosen, error)) {
        fillPrinterPopup(*control(kPrinterName));
        ui::AlertRequest alert;
        alert.level = ui::AlertLevel::Caution;
        alert.title = hostFormat("The printer %@ cannot be used.", chosen.title());
        alert.message = error;
        alert.buttons = {hostText("OK")};
        ui::Application::shared().alert(alert);
        return;
    }
    // The current printer's ticket is written, and its extensions end as they would with
    // the dialog, without printing.
    syncAll();
    // Taken after syncAll(), so the changes in the shown pane are carried too, and before
    // install() brings in the other printer.
    print::TicketRef settings = carriedSettings(*session_.printSettings());
    // 1 stands when the session has no page format.
    std::int32_t orientation = 1;
    if (auto format = session_.pageFormat()) print::PMTicketGetSInt32(*format, print::kPageOrientation, orientation);
    // The title is kept and not the number, since another printer can have other panes and so
    // other numbers.
    const std::string title = paneAt(current_) ? paneAt(current_)->title : "";
    if (Pane* p = paneAt(current_); p && p->extension && p->extension->isOpen()) p->extension->close();
    for (auto& e : extensions_) e->terminate(userCanceledErr);
    // This can run inside the printer pop-up's handler, which is itself in handlers_. Destroying
    // it here would destroy the function that is running, so the handlers are kept in retired_
    // until a later switch replaces them or the dialog ends.
    retired_ = std::move(handlers_);
    handlers_.clear();
    ui::Application::shared().disposeWindow(window_);
    window_ = nullptr;
    // The entries point to controls of the disposed window and to the standard panes, so they are
    // dropped, and current_ goes to 0 for no pane.
    panes_.clear();
    standard_.clear();
    conflicts_.reset();
    current_ = 0;

    // From here on printer_, session_ and extensions_ must describe the chosen printer, since the
    // panes, the conflict check and open() work from them.
    switcher_->install(settings, orientation);
    standard_ = makeStandardPanes(printer_);
    conflicts_ = std::make_unique<ConflictCheck>(printer_);
    auto titles = paneTitles();
    // If the new printer has a pane with the title shown before, the dialog opens on it again;
    // otherwise the empty title lets open() pick its usual start.
    const bool same = std::find(titles.begin(), titles.end(), title) != titles.end();
    open(same ? title : "", error);
}

}  // namespace ard::host
