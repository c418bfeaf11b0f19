// Services that need a person (or a script standing in for one). The host installs one
// Driver (Application::setDriver): the Qt driver with a display, the ScriptedDriver for
// tests and script mode.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Status.h"
#include "platform/ui/Geometry.h"

namespace ard::ui {

class Window;

enum class AlertLevel { Plain, Note, Caution, Stop };

struct AlertRequest {
    AlertLevel level = AlertLevel::Note;
    std::string title;    // the header
    std::string message;
    std::vector<std::string> buttons;  // left to right as the caller lists them; at least one
    int defaultButton = 0;             // index into buttons
    int cancelButton = -1;             // index into buttons, -1 when none
    bool secret = false;               // the message holds a secret (a passcode): logs and
                                       // script messages name the alert by its title only
};

using TimerCallback = std::function<void()>;
using TimerID = std::uint64_t;

class Driver {
public:
    virtual ~Driver() = default;
    // Runs a modal loop for window until quitModal(window) is called; returns noErr then.
    virtual OSStatus runModal(Window& window) = 0;
    virtual void quitModal(Window& window) = 0;
    // Shows an alert or notice and returns the index of the chosen button (the cancel
    // button's, or -1 when there is none, if the alert could not be shown).
    virtual int alert(const AlertRequest& request) = 0;
    virtual void beep() = 0;
    // Opens a help page; page empty means the book's start page.
    virtual OSStatus openHelp(const std::string& book, const std::string& page, const std::string& anchor) = 0;
    // Lets the user choose a file of one of the types (file name extensions, empty: any).
    // userCanceledErr when cancelled.
    virtual OSStatus chooseFile(const std::vector<std::string>& types, std::string& path) = 0;
    // Lets the user pick a colour, starting from color; false when cancelled.
    virtual bool pickColor(const std::string& prompt, RGBColor& color) = 0;
    // Asks the system to show what url names ("addressbook://UID" shows a person of the
    // user's address book); a driver that cannot returns unimpErr.
    virtual OSStatus openURL(const std::string& url) { return unimpErr; }
    // Calls callback every interval until stopTimer.
    virtual TimerID startTimer(std::chrono::milliseconds interval, TimerCallback callback) = 0;
    virtual void stopTimer(TimerID id) = 0;
};

}  // namespace ard::ui
