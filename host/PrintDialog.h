// The print dialog window, built with the toolkit model like every other window: the
// printer's name, a pane selector ("Copies & Pages", one pane per extension, "Summary"),
// the panes, and Print and Cancel.
//
// The dialog drives the extensions' protocol: each gets a parent pane of the largest
// size it asked for; a pane that is left writes the ticket (Sync false) and is closed,
// a pane that is shown is opened and reads the ticket (Sync true). Print sends the
// 'ok  ' command through the window's handlers, newest first, so every extension's
// handler sees it before the dialog's own and can keep the dialog open.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Extension.h"
#include "host/PrinterDescription.h"
#include "platform/ui/EventTarget.h"
#include "platform/print/PrintSession.h"

namespace ard::ui {
class Control;
class Window;
}

namespace ard::host {

// Control IDs of the dialog (signature 'Hdlg').
inline constexpr FourCC kDialogSignature{"Hdlg"};
enum DialogControl : std::int32_t {
    kPrinterName = 1, kPaneSelector = 2, kPrintButton = 3, kCancelButton = 4,
    kCopiesPane = 10, kCopiesLabel = 11, kCopiesField = 12, kCopiesArrows = 13, kPagesGroup = 14,
    kPagesAll = 15, kPagesRange = 16, kFromField = 17, kToLabel = 18, kToField = 19,
    kSummaryPane = 20, kSummaryText = 21,
    kExtensionPaneBase = 100,    // + extension number (from 1)
    kUnavailableTextBase = 200,  // + extension number, in an unavailable extension's pane
};

inline constexpr const char* kCopiesPaneTitle = "Copies & Pages";
inline constexpr const char* kSummaryPaneTitle = "Summary";

class PrintDialog {
public:
    enum class Result { Open, Printed, Cancelled };

    PrintDialog(print::PrintSession& session, const PrinterDescription& printer,
                std::vector<std::unique_ptr<Extension>>& extensions);
    ~PrintDialog();
    PrintDialog(const PrintDialog&) = delete;
    PrintDialog& operator=(const PrintDialog&) = delete;

    // Builds the window, runs Prologue and Initialize of every extension, reads the
    // Copies & Pages settings from the ticket and shows the window on initialPane (empty:
    // the first extension the PPD names). false with a message when that pane does not
    // exist.
    bool open(const std::string& initialPane, std::string& error);

    ui::Window& window() const { return *window_; }
    Result result() const { return result_; }
    // Called once when the result leaves Open (the Qt front end ends its loop).
    void setOnFinished(std::function<void()> f) { onFinished_ = std::move(f); }

    std::vector<std::string> paneTitles() const;
    // The selector's 1-based current pane.
    int currentPane() const { return current_; }
    // Chooses a pane by title through the selector, as a person would.
    bool choosePane(const std::string& title, std::string& error);

    // Ends the dialog as Cancel would, without a person (a script that ran out).
    void cancel() { setResult(Result::Cancelled); }

    // Every available extension writes the ticket (the shown one last); the Copies &
    // Pages pane too. Print does this once every handler let 'ok  ' through.
    void syncAll();
    // After the dialog finished: closes the open pane, terminates every extension with
    // the dialog's status and hides the window. The ticket is as Print left it.
    void finish();

    // The Summary pane's text as it would show now.
    std::string summaryText();

    const std::vector<std::unique_ptr<Extension>>& extensions() const { return extensions_; }

private:
    void build();
    void buildCopiesPane(ui::Control& pane);
    void showPane(int index);
    void leavePane(int index);
    // 'ok  ' that every extension let through: checks the host's own fields.
    OSStatus acceptPrint();
    void setResult(Result r);
    void readCopiesFromTicket();
    bool writeCopiesToTicket(std::string* problem);
    Extension* extensionAt(int paneIndex) const;
    ui::Control* control(std::int32_t id) const;

    print::PrintSession& session_;
    const PrinterDescription& printer_;
    std::vector<std::unique_ptr<Extension>>& extensions_;
    ui::Window* window_ = nullptr;
    std::vector<ui::Control*> panes_;  // by pane index - 1
    std::vector<ui::EventHandlerRef> handlers_;
    int current_ = 0;
    Result result_ = Result::Open;
    std::function<void()> onFinished_;
    bool finished_ = false;
};

}  // namespace ard::host
