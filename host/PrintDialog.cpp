#include "host/PrintDialog.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "host/SessionSetup.h"
#include "host/Secrets.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlHelpers.h"
#include "platform/ui/EditText.h"
#include "platform/ui/LittleArrows.h"
#include "platform/ui/RadioButton.h"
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
constexpr int kMinPaneWidth = 420;
constexpr int kMinPaneHeight = 260;
constexpr std::int32_t kMaxCopies = 9999;
constexpr const char* kMask = kSecretMask;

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

std::optional<std::int32_t> parseCount(const std::string& text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

PrintDialog::PrintDialog(print::PrintSession& session, const PrinterDescription& printer,
                         std::vector<std::unique_ptr<Extension>>& extensions)
    : session_(session), printer_(printer), extensions_(extensions) {}

PrintDialog::~PrintDialog() {
    handlers_.clear();
    if (window_ && ui::Application::shared().contains(window_)) ui::Application::shared().disposeWindow(window_);
}

Control* PrintDialog::control(std::int32_t id) const { return window_->findControl({kDialogSignature, id}); }

Extension* PrintDialog::extensionAt(int paneIndex) const {
    int e = paneIndex - 2;  // pane 1 is Copies & Pages
    return e >= 0 && e < int(extensions_.size()) ? extensions_[std::size_t(e)].get() : nullptr;
}

std::vector<std::string> PrintDialog::paneTitles() const {
    std::vector<std::string> titles{kCopiesPaneTitle};
    for (const auto& e : extensions_) titles.push_back(e->title());
    titles.emplace_back(kSummaryPaneTitle);
    return titles;
}

void PrintDialog::build() {
    int paneWidth = kMinPaneWidth, paneHeight = kMinPaneHeight;
    for (const auto& e : extensions_) {
        paneWidth = std::max(paneWidth, int(std::min<std::uint32_t>(e->maxWidth(), 2000)));
        paneHeight = std::max(paneHeight, int(std::min<std::uint32_t>(e->maxHeight(), 2000)));
    }
    int width = paneWidth + 2 * kMargin;
    int height = kHeaderHeight + paneHeight + kFooterHeight;
    auto& app = ui::Application::shared();
    window_ = app.createWindow("PrintDialog", Rect::fromSize(120, 80, width, height));
    window_->setTitle("Print");
    Control& root = window_->root();

    Control* name = ui::createControl(root, ControlKind::StaticText, {kDialogSignature, kPrinterName},
                                      Rect::fromSize(kMargin, 12, paneWidth, 18));
    name->setText("Printer: " + session_.currentPrinter().name +
                  (printer_.makeAndModel.empty() ? "" : " (" + printer_.makeAndModel + ")"));

    Control* selector = ui::createControl(root, ControlKind::PopupButton, {kDialogSignature, kPaneSelector},
                                          Rect::fromSize(kMargin, 34, 260, 22));
    auto menu = ui::Menu::create("Panes");
    for (const auto& title : paneTitles()) {
        ui::MenuItem item;
        item.title = title;
        item.value = menu->count() + 1;
        menu->append(std::move(item));
    }
    selector->setMenu(menu);
    selector->setMaximum(menu->count());

    const Rect paneFrame = Rect::fromSize(kMargin, kHeaderHeight, paneWidth, paneHeight);
    Control* copies = ui::createControl(root, ControlKind::UserPane, {kDialogSignature, kCopiesPane}, paneFrame);
    buildCopiesPane(*copies);
    panes_.push_back(copies);
    for (std::size_t i = 0; i < extensions_.size(); ++i) {
        std::uint32_t w = std::min<std::uint32_t>(extensions_[i]->maxWidth(), std::uint32_t(paneWidth));
        std::uint32_t h = std::min<std::uint32_t>(extensions_[i]->maxHeight(), std::uint32_t(paneHeight));
        // A pane narrower than the dialog sits in its middle.
        const int paneW = w ? int(w) : paneWidth;
        Control* pane = ui::createControl(root, ControlKind::UserPane,
                                          {kDialogSignature, kExtensionPaneBase + std::int32_t(i) + 1},
                                          Rect::fromSize(kMargin + (paneWidth - paneW) / 2, kHeaderHeight, paneW,
                                                         h ? int(h) : paneHeight));
        panes_.push_back(pane);
    }
    Control* summary = ui::createControl(root, ControlKind::UserPane, {kDialogSignature, kSummaryPane}, paneFrame);
    ui::createControl(*summary, ControlKind::ScrollingTextView, {kDialogSignature, kSummaryText},
                      Rect::fromSize(0, 0, paneWidth, paneHeight));
    panes_.push_back(summary);
    for (Control* p : panes_) p->setVisible(false, false);

    int buttonsTop = height - kFooterHeight + 14;
    Control* cancel = ui::createControl(root, ControlKind::PushButton, {kDialogSignature, kCancelButton},
                                        Rect::fromSize(width - kMargin - 2 * 96 - 12, buttonsTop, 96, 26));
    cancel->setTitle("Cancel");
    cancel->setCommand(FourCC("not!"));
    Control* print = ui::createControl(root, ControlKind::PushButton, {kDialogSignature, kPrintButton},
                                       Rect::fromSize(width - kMargin - 96, buttonsTop, 96, 26));
    print->setTitle("Print");
    print->setCommand(FourCC("ok  "));
    window_->setDefaultButton(print);
    window_->setCancelButton(cancel);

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
        if (chosen != current_ && chosen >= 1 && chosen <= int(panes_.size())) {
            leavePane(current_);
            showPane(chosen);
        }
        return noErr;
    }));
}

void PrintDialog::buildCopiesPane(Control& pane) {
    Control* label = ui::createControl(pane, ControlKind::StaticText, {kDialogSignature, kCopiesLabel}, Rect::fromSize(0, 6, 70, 18));
    label->setText("Copies:");
    Control* field = ui::createControl(pane, ControlKind::EditText, {kDialogSignature, kCopiesField}, Rect::fromSize(76, 4, 60, 22));
    field->setText("1");
    auto* arrows = dynamic_cast<ui::LittleArrows*>(
        ui::createControl(pane, ControlKind::LittleArrows, {kDialogSignature, kCopiesArrows}, Rect::fromSize(140, 2, 16, 26)));
    arrows->setMinimum(1);
    arrows->setMaximum(kMaxCopies);
    arrows->setValue(1);

    Control* group = ui::createControl(pane, ControlKind::RadioGroup, {kDialogSignature, kPagesGroup}, Rect::fromSize(0, 40, 360, 60));
    Control* all = ui::createControl(*group, ControlKind::RadioButton, {kDialogSignature, kPagesAll}, Rect::fromSize(0, 0, 120, 20));
    all->setTitle("All pages");
    Control* range = ui::createControl(*group, ControlKind::RadioButton, {kDialogSignature, kPagesRange}, Rect::fromSize(0, 28, 64, 20));
    range->setTitle("From:");
    group->setValue(1);
    Control* from = ui::createControl(pane, ControlKind::EditText, {kDialogSignature, kFromField}, Rect::fromSize(70, 66, 50, 22));
    Control* to_label = ui::createControl(pane, ControlKind::StaticText, {kDialogSignature, kToLabel}, Rect::fromSize(126, 68, 24, 18));
    to_label->setText("to:");
    Control* to = ui::createControl(pane, ControlKind::EditText, {kDialogSignature, kToField}, Rect::fromSize(154, 66, 50, 22));
    from->setText("1");
    to->setText("1");
    from->setEnabled(false);
    to->setEnabled(false);

    // Number fields take digits and deletions only.
    auto digitsOnly = [](ui::Event& e) {
        for (unsigned char c : e.text)
            if (!(c >= '0' && c <= '9') && c != '\b' && c != 0x7F) return noErr;  // refused
        return eventNotHandledErr;
    };
    for (Control* f : {field, from, to})
        handlers_.push_back(f->installHandler({ui::kEventTextInputUnicodeForKeyEvent}, digitsOnly));
    // Arrows and field show the same count.
    handlers_.push_back(arrows->installHandler({ui::kEventControlHit}, [field, arrows](ui::Event& e) {
        OSStatus st = e.callNext();  // the arrows step first
        field->setText(std::to_string(arrows->value()));
        return st;
    }));
    handlers_.push_back(field->installHandler({ui::kEventTextDidChange}, [field, arrows](ui::Event&) {
        if (auto n = parseCount(field->text()); n && *n >= 1 && *n <= kMaxCopies) arrows->setValue(*n);
        return eventNotHandledErr;
    }));
    handlers_.push_back(group->installHandler({ui::kEventControlHit}, [group, from, to](ui::Event&) {
        bool ranged = group->value() == 2;
        from->setEnabled(ranged);
        to->setEnabled(ranged);
        return noErr;
    }));
}

bool PrintDialog::open(const std::string& initialPane, std::string& error) {
    for (auto& e : extensions_) e->prologue();
    build();
    for (std::size_t i = 0; i < extensions_.size(); ++i) {
        Control& pane = *panes_[i + 1];
        if (extensions_[i]->initialize(pane, session_) != noErr) {
            Control* note = ui::createControl(pane, ControlKind::StaticText,
                                              {kDialogSignature, kUnavailableTextBase + std::int32_t(i) + 1},
                                              Rect::fromSize(0, 0, pane.frame().width(), 40));
            note->setText(extensions_[i]->title() + " is unavailable (status " +
                          std::to_string(extensions_[i]->initializeStatus()) + ").");
        }
    }
    readCopiesFromTicket();
    auto titles = paneTitles();
    int start = extensions_.empty() ? 1 : 2;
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
    if (st != noErr && st != eventNotHandledErr) {
        error = "choosing pane \"" + title + "\" failed with status " + std::to_string(st);
        return false;
    }
    return true;
}

void PrintDialog::leavePane(int index) {
    if (index < 1) return;
    if (Extension* e = extensionAt(index); e && e->available()) {
        e->sync(session_, false);
        e->close();
    } else if (index == 1) {
        writeCopiesToTicket(nullptr);
    }
    panes_[std::size_t(index - 1)]->setVisible(false);
}

void PrintDialog::showPane(int index) {
    current_ = index;
    Control* selector = control(kPaneSelector);
    if (selector->value() != index) selector->setValue(index);
    if (index == int(panes_.size())) ard::UpdateSummaryTextView(control(kSummaryText), summaryText());
    panes_[std::size_t(index - 1)]->setVisible(true);
    if (Extension* e = extensionAt(index); e && e->available()) {
        e->open();
        e->sync(session_, true);
    }
}

void PrintDialog::syncAll() {
    // The pane a person is looking at writes last, so its settings win where they overlap.
    Extension* current = extensionAt(current_);
    for (auto& e : extensions_)
        if (e.get() != current && e->available()) e->sync(session_, false);
    if (current && current->available()) current->sync(session_, false);
    writeCopiesToTicket(nullptr);
}

OSStatus PrintDialog::acceptPrint() {
    std::string problem;
    if (!writeCopiesToTicket(&problem)) {
        ui::AlertRequest alert;
        alert.level = ui::AlertLevel::Caution;
        alert.title = "The print settings are not valid.";
        alert.message = problem;
        alert.buttons = {"OK"};
        ui::Application::shared().alert(alert);
        return kOKRefused;
    }
    // The job's ticket is complete before anything looks at the result.
    syncAll();
    setResult(Result::Printed);
    return noErr;
}

void PrintDialog::setResult(Result r) {
    if (result_ != Result::Open) return;
    result_ = r;
    if (onFinished_) onFinished_();
}

void PrintDialog::finish() {
    if (finished_) return;
    finished_ = true;
    if (Extension* e = extensionAt(current_); e && e->isOpen()) e->close();
    OSStatus status = result_ == Result::Printed ? noErr : userCanceledErr;
    for (auto& e : extensions_) e->terminate(status);
    window_->hide();
}

void PrintDialog::readCopiesFromTicket() {
    const print::Ticket& t = *session_.printSettings();
    auto number = [&](const char* key) -> std::optional<std::int64_t> {
        const Value* v = t.item(key);
        return v ? v->toInt64() : std::nullopt;
    };
    if (auto copies = number(kCopiesKey); copies && *copies >= 1 && *copies <= kMaxCopies) {
        control(kCopiesField)->setText(std::to_string(*copies));
        control(kCopiesArrows)->setValue(std::int32_t(*copies));
    }
    auto first = number(kFirstPageKey), last = number(kLastPageKey);
    if (first && last && *first >= 1 && *last >= *first && *last < INT32_MAX) {
        control(kPagesGroup)->setValue(2);
        control(kFromField)->setText(std::to_string(*first));
        control(kToField)->setText(std::to_string(*last));
        control(kFromField)->setEnabled(true);
        control(kToField)->setEnabled(true);
    }
}

bool PrintDialog::writeCopiesToTicket(std::string* problem) {
    print::Ticket& t = *session_.printSettings();
    auto copies = parseCount(control(kCopiesField)->text());
    if (!copies || *copies < 1 || *copies > kMaxCopies) {
        if (problem) *problem = "Copies must be a number from 1 to " + std::to_string(kMaxCopies) + ".";
        return false;
    }
    if (control(kPagesGroup)->value() == 2) {
        auto first = parseCount(control(kFromField)->text());
        auto last = parseCount(control(kToField)->text());
        if (!first || !last || *first < 1 || *last < *first) {
            if (problem) *problem = "The page range must run from a page to the same or a later page.";
            return false;
        }
        print::PMTicketSetSInt32(t, kHostClient, kFirstPageKey, *first);
        print::PMTicketSetSInt32(t, kHostClient, kLastPageKey, *last);
    } else {
        t.releaseItem(kFirstPageKey);
        t.releaseItem(kLastPageKey);
    }
    print::PMTicketSetSInt32(t, kHostClient, kCopiesKey, *copies);
    return true;
}

std::string PrintDialog::summaryText() {
    std::string text;
    for (auto& e : extensions_) {
        if (!e->available()) {
            text += e->title() + ": unavailable (status " + std::to_string(e->initializeStatus()) + ")\n";
            continue;
        }
        std::vector<SummaryLine> lines;
        e->summary(lines);
        for (const auto& l : lines) text += l.title + ": " + l.text + "\n";
    }
    const print::Ticket& t = *session_.printSettings();
    if (!t.ppdDict()->empty()) {
        text += std::string(text.empty() ? "" : "\n") + "Printer options\n";
        for (const auto& [keyword, choice] : *t.ppdDict()) {
            std::string c = choice.string() ? *choice.string() : describeValue(choice, false);
            std::string label = keyword;
            for (const auto& o : printer_.options)
                if (o.keyword == keyword) label = o.text;
            text += "  " + label + ": " + choiceText(printer_, keyword, c) + " (" + keyword + "=" + c + ")\n";
        }
    }
    if (!t.items().empty()) {
        text += std::string(text.empty() ? "" : "\n") + "Ticket items\n";
        for (const auto& [key, item] : t.items()) text += "  " + key + " = " + describeValue(item.value, isSecretKey(key)) + "\n";
    }
    return text;
}

}  // namespace ard::host
