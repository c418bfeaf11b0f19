// The scripted driver: a queue of user actions played through the same event paths a
// person's input takes (UserInput.h), for tests and the host's script mode.
//
// Actions act on the front window. A modal loop consumes the following actions inside
// its window until the window quits; an alert, file chooser or colour picker must be
// answered by the next action. An action that finds no such control (or item, or
// button), or a modal window or alert left without actions, fails the run: the rest is
// abandoned and failure() names the action, the window and the control.
//
// It records beeps, alerts shown, help pages opened and the image names each control
// drew last, so tests can assert them. attach() installs it as the application's driver
// and model observer; detach() (or destruction) removes it.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ControlID.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ModelObserver.h"

namespace ard::ui {

struct ScriptAction {
    enum class Kind {
        Click,            // control [part]
        ChooseByValue,    // control, number: the first item (menus and submenus) whose value is number
        ChooseByCommand,  // control, command
        ChooseByCommandAndValue,  // control, command, number: the first item with both
        ChooseByTitle,    // control, text
        ChooseByIndex,    // control, number: top-level item number
        SelectTab,        // control, number
        Type,             // control, text: one text-input event per character
        Clear,            // control
        SetValue,         // control, number
        ChooseComboItem,  // control, number (0-based list item)
        SelectRows,       // control, rows
        DoubleClick,      // control, rows (first row; none: empty space)
        Command,          // command to the front window
        CloseWindow,      // the front window's close box
        AnswerAlert,      // text: the button's title
        AnswerFile,       // text: the chosen path (empty: cancel)
        AnswerColor,      // color: the picked colour
        CancelColor,      // the colour picker is cancelled
        FireTimers,       // every running timer fires once
        Inspect,          // inspect: a test's look at the windows at this point (in a modal loop too)
        SortRows,         // control, command: the column's property, number: 1 descending
    };
    Kind kind = Kind::Click;
    ControlID control;
    std::int32_t number = 0;
    std::int16_t part = 10;  // kControlButtonPart
    FourCC command;
    std::string text;
    std::vector<std::uint32_t> rows;
    RGBColor color;
    std::function<void()> inspect;

    std::string describe() const;
};

struct RecordedAlert {
    AlertLevel level;
    std::string title, message;
    std::vector<std::string> buttons;
    int chosen = -1;
    bool secret = false;
};

struct RecordedHelp {
    std::string book, page, anchor;
};

class ScriptedDriver final : public Driver, public ModelObserver {
public:
    ScriptedDriver() = default;
    ~ScriptedDriver() override;

    void attach();
    void detach();

    // Building the script.
    ScriptedDriver& add(ScriptAction action);
    ScriptedDriver& click(ControlID id, std::int16_t part = 10);
    ScriptedDriver& chooseByValue(ControlID id, std::int32_t value);
    ScriptedDriver& chooseByCommand(ControlID id, FourCC command);
    ScriptedDriver& chooseByCommandAndValue(ControlID id, FourCC command, std::int32_t value);
    ScriptedDriver& chooseByTitle(ControlID id, std::string title);
    ScriptedDriver& chooseByIndex(ControlID id, int index);
    ScriptedDriver& selectTab(ControlID id, int tab);
    ScriptedDriver& type(ControlID id, std::string text);
    ScriptedDriver& clear(ControlID id);
    ScriptedDriver& setValue(ControlID id, std::int32_t value);
    ScriptedDriver& chooseComboItem(ControlID id, int index);
    ScriptedDriver& selectRows(ControlID id, std::vector<std::uint32_t> rows);
    ScriptedDriver& doubleClick(ControlID id, std::uint32_t row = 0);
    ScriptedDriver& command(FourCC command);
    ScriptedDriver& closeWindow();
    ScriptedDriver& answerAlert(std::string button);
    ScriptedDriver& answerFile(std::string path);
    ScriptedDriver& answerColor(RGBColor color);
    ScriptedDriver& cancelColor();
    ScriptedDriver& fireTimers();
    ScriptedDriver& inspect(std::function<void()> look);
    ScriptedDriver& sortRows(ControlID id, FourCC property, bool descending = false);

    // Plays the queued actions that are not consumed by modal loops opened on the way;
    // false when the run failed.
    bool run();
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    std::size_t pending() const { return queue_.size(); }
    // The status the last action's events returned.
    OSStatus lastStatus() const { return lastStatus_; }

    // Records.
    int beeps() const { return beeps_; }
    const std::vector<RecordedAlert>& alerts() const { return alerts_; }
    const std::vector<RecordedHelp>& helpPages() const { return help_; }
    // The addresses openURL was asked to show, in order.
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    // Image names the control drew last, by window name ("" for any window) and ID.
    std::vector<std::string> lastDrawn(ControlID id, const std::string& windowName = "") const;
    void clearRecords();

    // Driver.
    OSStatus runModal(Window& window) override;
    void quitModal(Window& window) override {}
    int alert(const AlertRequest& request) override;
    void beep() override { ++beeps_; }
    OSStatus openHelp(const std::string& book, const std::string& page, const std::string& anchor) override;
    OSStatus openURL(const std::string& url) override {
        openedURLs_.push_back(url);
        return noErr;
    }
    OSStatus chooseFile(const std::vector<std::string>& types, std::string& path) override;
    bool pickColor(const std::string& prompt, RGBColor& color) override;
    TimerID startTimer(std::chrono::milliseconds interval, TimerCallback callback) override;
    void stopTimer(TimerID id) override;

    // ModelObserver.
    void controlChanged(Control& control, ControlChange what) override;

private:
    void performNext();
    void perform(const ScriptAction& a);
    void fail(const std::string& message);
    bool takeAnswer(ScriptAction::Kind kind, const char* what, ScriptAction& out);

    std::deque<ScriptAction> queue_;
    std::size_t performed_ = 0;
    std::string failure_;
    OSStatus lastStatus_ = noErr;
    int beeps_ = 0;
    std::vector<RecordedAlert> alerts_;
    std::vector<RecordedHelp> help_;
    std::vector<std::string> openedURLs_;
    std::map<std::string, std::vector<std::string>> drawn_;  // "window|SIGN:n"
    std::map<TimerID, TimerCallback> timers_;
    TimerID nextTimer_ = 1;
    bool attached_ = false;
    Driver* previousDriver_ = nullptr;
    ModelObserver* previousObserver_ = nullptr;
};

}  // namespace ard::ui
