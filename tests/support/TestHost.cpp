/*
 * Builds a print dialog around the real plug-in and tears it down again. The constructor makes the
 * window, turns the PPD into a session and loads the bundle; start() and startAndOpen() then hand
 * the pane and session to the extension. User actions wait in the driver until play() runs them. A
 * failed load or playback is reported as a test failure, while the protocol steps return their
 * status to the caller.
 */
#include "tests/support/TestHost.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/ui/Application.h"

namespace ard::test {

namespace {
constexpr std::uint32_t kPaneWidth = 540, kPaneHeight = 491;
}

TestHost::TestHost(const std::string& ppdPath, const std::string& makeAndModel) {
    driver_.attach();
    auto& app = ui::Application::shared();
    // The window is 580 by 571: the pane starts 20 in from the left and top and ends at y 511, and
    // the buttons start below it at y 531.
    window_ = app.createWindow("Print", ui::Rect::fromSize(0, 0, kPaneWidth + 40, kPaneHeight + 80));
    parentPane_ = ui::createControl(window_->root(), ui::ControlKind::UserPane, ui::ControlID{FourCC("Hdlg"), 100},
                                    ui::Rect::fromSize(20, 20, kPaneWidth, kPaneHeight));
    auto* print = ui::createControl(window_->root(), ui::ControlKind::PushButton, ui::ControlID{FourCC("Hdlg"), 3},
                                    ui::Rect::fromSize(kPaneWidth - 80, kPaneHeight + 40, 80, 22));
    print->setCommand(FourCC("ok  "));
    auto* cancel = ui::createControl(window_->root(), ui::ControlKind::PushButton, ui::ControlID{FourCC("Hdlg"), 4},
                                     ui::Rect::fromSize(kPaneWidth - 180, kPaneHeight + 40, 80, 22));
    cancel->setCommand(FourCC("not!"));
    window_->setDefaultButton(print);
    window_->setCancelButton(cancel);
    window_->show();

    std::string error;
    auto printer = host::readPrinterDescription(ppdPath, error);
    host::PrinterDescription description;
    // If the PPD cannot be read, the session is still made, from a default description with the
    // path filled in.
    if (printer) description = *printer;
    description.ppdPath = ppdPath;
    if (!makeAndModel.empty()) description.makeAndModel = makeAndModel;
    session_ = host::makeSession(description, host::queueNameForPpd(ppdPath), host::Orientation::Portrait, nullptr);

    extension_ = host::Extension::load(
        kTrellanBundle, [this](const std::string& m) { violations_.push_back(m); }, error);
    if (!extension_) ADD_FAILURE() << "cannot load " << kTrellanBundle << ": " << error;
}

TestHost::~TestHost() {
    // The extension was initialized with a pane of the window, so it goes while that pane still
    // exists.
    extension_.reset();
    auto& app = ui::Application::shared();
    while (!app.windows().empty()) app.disposeWindow(app.windows().back().get());
    driver_.detach();
}

OSStatus TestHost::start() {
    if (OSStatus st = extension_->prologue(); st != noErr) return st;
    return extension_->initialize(*parentPane_, *session_);
}

OSStatus TestHost::startAndOpen() {
    if (OSStatus st = start(); st != noErr) return st;
    return extension_->open();
}

void TestHost::play() {
    if (!driver_.run()) ADD_FAILURE() << driver_.failure();
}

bool TestHost::showPanel(const std::string& title) {
    ui::Control* selector = find(shellID(16));
    if (!selector || !selector->menu()) return false;
    // Menu items count from 1, and the driver takes the same index.
    for (int i = 1; i <= selector->menu()->count(); ++i)
        if (selector->menu()->item(i)->title == title) {
            driver_.chooseByIndex(shellID(16), i);
            play();
            return true;
        }
    return false;
}

PPDWithManufacturer::PPDWithManufacturer(const std::string& manufacturer) {
    std::ifstream in(kSamplePPD);
    std::stringstream text;
    text << in.rdbuf();
    // Text without exactly this line is copied unchanged. A dollar sign in manufacturer would be
    // read as a format reference.
    std::string ppd = std::regex_replace(text.str(), std::regex("\\*Manufacturer: \"Tarvo\""),
                                         "*Manufacturer: \"" + manufacturer + "\"");
    char name[] = "/tmp/ardenta-shell-XXXXXX.ppd";
    // The 4 is the length of ".ppd", which must stay behind the random part.
    int fd = ::mkstemps(name, 4);
    path_ = name;
    if (fd >= 0) {
        ::write(fd, ppd.data(), ppd.size());
        ::close(fd);
    }
}

PPDWithManufacturer::~PPDWithManufacturer() { std::remove(path_.c_str()); }

}  // namespace ard::test
