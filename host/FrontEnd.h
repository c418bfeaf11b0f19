// What a front end does for the host: it follows the toolkit model in real windows and
// supplies the driver services a person answers (modal loops, alerts, help, files,
// colours), runs the dialog's event loop and renders windows to PNG.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ard::ui {
class Window;
class Driver;
}

namespace ard::host {

class PrintDialog;

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Installs itself as the application's model observer and driver.
    virtual void attach() = 0;
    virtual void detach() = 0;
    // Runs the event loop until the dialog has a result.
    virtual void run(PrintDialog& dialog) = 0;
    // Folders whose help books openHelp searches (the extensions' resources).
    virtual void setHelpFolders(std::vector<std::string> folders) = 0;
    // Shows why the dialog cannot open, in a window a person answers.
    virtual void showError(const std::string& title, const std::string& message) = 0;
    // Renders window as it is shown to a PNG file; false with a message.
    virtual bool screenshot(ui::Window& window, const std::string& path, std::string& error) = 0;
};

// Makes the Qt front end; nullptr with a message when no Qt platform can be opened.
using FrontEndFactory = std::function<std::unique_ptr<FrontEnd>(std::string& error)>;

}  // namespace ard::host
