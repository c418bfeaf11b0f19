// Runs a parsed script against the open print dialog. The runner is the application's
// driver while it runs: a modal loop plays the steps that follow the one that opened it,
// an alert must be answered by the next line, and beeps and help pages are recorded for
// the expectations. User actions go through the scripted driver of the toolkit model,
// one at a time, so that expectations can be checked between them.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/PrintDialog.h"
#include "host/Script.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ScriptedDriver.h"

namespace ard::host {

// What the controls step prints: the window's title and name, then one line per control.
std::string describeControls(const ui::Window& window);

class ScriptRunner final : public ui::Driver {
public:
    // Renders window to a PNG file; false with a message. Empty without a front end.
    using Screenshot = std::function<bool(ui::Window& window, const std::string& path, std::string& error)>;

    ScriptRunner(std::vector<script::Step> steps, PrintDialog& dialog, print::PrintSession& session, Screenshot screenshot);
    ~ScriptRunner() override;

    // Installs the runner as the driver, plays every step and restores the driver.
    // false when a step failed; failure() is then "line N: ...".
    bool run();
    const std::string& failure() const { return failure_; }
    // Where the controls step lists the front window's controls (nowhere when not set).
    void setListing(std::ostream* out) { listing_ = out; }

    // The text a Text stands for: the literal, or a key's localised text in the loaded
    // bundles (formatted when it has arguments). nullopt when no bundle has the key.
    std::optional<std::string> resolve(const script::Text& text) const;

    // Driver.
    OSStatus runModal(ui::Window& window) override;
    void quitModal(ui::Window&) override {}
    int alert(const ui::AlertRequest& request) override;
    void beep() override { ++beeps_; }
    OSStatus openHelp(const std::string& book, const std::string& page, const std::string& anchor) override;
    OSStatus openURL(const std::string& url) override;
    OSStatus chooseFile(const std::vector<std::string>& types, std::string& path) override;
    bool pickColor(const std::string& prompt, ui::RGBColor& color) override;
    ui::TimerID startTimer(std::chrono::milliseconds interval, ui::TimerCallback callback) override;
    void stopTimer(ui::TimerID id) override { timers_.erase(id); }

private:
    void runStep(const script::Step& step);
    void fail(const script::Step& step, const std::string& message);
    void fail(const std::string& message);
    bool failed() const { return !failure_.empty(); }
    // The control a reference names in the front window, or nullptr.
    ui::Control* find(const script::Step& step, const script::ControlRef& ref, bool& resolved);
    void perform(const script::Step& step);
    void expect(const script::Step& step);
    void expectTicket(const script::Step& step);
    void expectStore(const script::Step& step);
    void expectDrawnPage(const script::Step& step, ui::Control& control, const std::string& name);
    void addressBookStep(const script::Step& step);
    void expectAddressBook(const script::Step& step);
    const script::Step* answerStep(script::Op op, const char* what);
    void expectMenu(const script::Step& step, ui::Control& control);
    void expectItem(const script::Step& step, ui::Control& control);
    ui::Menu* shownMenu(const script::Step& step, ui::Control& control, const std::optional<std::string>& under);
    bool requireDialogInFront(const script::Step& step);
    void playAction(const script::Step& step, ui::ScriptAction action);

    std::vector<script::Step> steps_;
    std::size_t next_ = 0;
    PrintDialog& dialog_;
    print::PrintSession& session_;
    Screenshot screenshot_;
    std::ostream* listing_ = nullptr;
    ui::ScriptedDriver actions_;
    std::string failure_;
    std::vector<std::string> typedSecrets_;  // texts typed into password fields
    int beeps_ = 0;
    std::vector<ui::RecordedHelp> help_;
    std::vector<std::string> opened_;  // addresses openURL was asked to show
    std::map<ui::TimerID, ui::TimerCallback> timers_;
    ui::TimerID nextTimer_ = 1;
    ui::Driver* previous_ = nullptr;
    std::optional<std::string> clockBefore_;  // ARD_NOW before the first clock step
    bool clockSet_ = false;
};

}  // namespace ard::host
