// A stand-in print dialog for the accounting bundle: the real bundle loaded through the
// plug-in loader, a print session on a sample PPD with an empty print-settings ticket,
// a dialog window with the extension's parent pane and Print / Cancel buttons, and a
// scripted driver standing in for the person. Operations are called in protocol order.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/plugin/PDEInterface.h"
#include "platform/plugin/PluginLoader.h"
#include "platform/print/PrintSession.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/Window.h"

namespace ard::test {

inline constexpr ui::ControlID kPrintButton{FourCC("Hdlg"), 3};
inline constexpr ui::ControlID kCancelButton{FourCC("Hdlg"), 4};
inline constexpr const char* kTestConsoleUser = "jdoe";

inline ui::ControlID tpde(std::int32_t n) { return ui::ControlID{FourCC("TPDE"), n}; }

class AccountingHost : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Prologue and Initialize; the session's ticket as it is then.
    void initialize();
    // initialize() and Open.
    void initializeAndOpen();
    OSStatus sync(bool reinitialize);
    // Plays the queued actions; fails the test when the run failed.
    void play();
    // Queues a click on Print, then plays; true when the job went ahead (the dialog's own
    // handler saw the print command).
    bool clickPrint();

    // The control of the accounting view.
    ui::Control* control(std::int32_t number) const;
    // The bundle's text for key with each "%d" filled, in order, with the numbers.
    std::string text(const std::string& key, std::initializer_list<int> numbers = {}) const;
    // Items put into the ticket before the panel reads it, as an earlier job left them.
    void preset(const char* key, std::int32_t value);
    void preset(const char* key, const std::string& value);
    // Number and string items of the ticket.
    std::optional<std::int32_t> number(const char* key) const;
    std::optional<std::string> string(const char* key) const;

    plugin::LoadedPluginRef plugin;
    PanelOperations* ops = nullptr;
    std::unique_ptr<print::PrintSession> session;
    print::TicketRef ticket;
    ui::Window* dialog = nullptr;
    ui::Control* pane = nullptr;
    ui::ScriptedDriver driver;
    PDEContext context = nullptr;
    const char* title = nullptr;
    const char* kind = nullptr;
    std::uint32_t maxWidth = 0, maxHeight = 0;
    OSStatus initializeStatus = noErr;
    bool printed = false;

private:
    void* instance_ = nullptr;
    PDEInterface* interface_ = nullptr;
    std::vector<ui::EventHandlerRef> handlers_;
};

}  // namespace ard::test
