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

#include "host/Conflicts.h"
#include "host/Extension.h"
#include "host/PrinterChooser.h"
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
    kPrinterName = 1, kPaneSelector = 2, kPrintButton = 3, kCancelButton = 4, kPaneLabel = 5,
    // Copies & Pages
    kCopiesPane = 10, kCopiesLabel = 11, kCopiesField = 12, kCopiesArrows = 13, kPagesGroup = 14,
    kPagesAll = 15, kPagesRange = 16, kPageListField = 17, kCollateBox = 18, kReverseBox = 19,
    kPagesLabel = 30, kPageListHint = 31, kPageSetLabel = 32, kPageSetPopup = 33, kOrientationLabel = 34,
    kOrientationPopup = 35, kDocumentText = 36, kPreviewPage = 37, kPreviewStrip = 38, kPreviewPageLabel = 39,
    // Summary
    kSummaryPane = 20, kSummaryText = 21, kSummaryDetails = 22,
    // Paper: a label and a control per option, from 41
    kPaperPane = 40, kPaperRowBase = 41,
    // Printer Options: the group pop-up, a pane per group, a label and a control per option
    kOptionsPane = 50, kOptionGroupLabel = 51, kOptionGroupPopup = 52, kOptionGroupPaneBase = 60,
    kOptionRowBase = 1001,
    kExtensionPaneBase = 100,    // + extension number (from 1)
    kUnavailableTextBase = 200,  // + extension number, in an unavailable extension's pane
    // The conflict strip above Print: its sentences and the Fix button; the printer label
    kConflictStrip = 90, kConflictText = 91, kConflictFix = 92, kPrinterLabel = 93,
    // Presets: the pull-down button, and the controls of its name and delete windows
    kPresetsButton = 700, kPresetPromptLabel = 701, kPresetNameField = 702, kPresetNamePopup = 703,
    kPresetConfirmButton = 704, kPresetCancelButton = 705,
    // Copies & Pages: the preview's arrows
    kPreviewPrevious = 710, kPreviewNext = 711,
};

// Commands of the Presets menu.
inline constexpr FourCC kSavePresetCommand{"Psav"};
inline constexpr FourCC kApplyPresetCommand{"Papl"};
inline constexpr FourCC kDeletePresetCommand{"Pdel"};

inline constexpr const char* kCopiesPaneTitle = "Copies & Pages";
inline constexpr const char* kSummaryPaneTitle = "Summary";

class StandardPane;
class Presets;

class PrintDialog {
public:
    enum class Result { Open, Printed, Cancelled };

    PrintDialog(print::PrintSession& session, const PrinterDescription& printer,
                std::vector<std::unique_ptr<Extension>>& extensions);
    ~PrintDialog();
    PrintDialog(const PrintDialog&) = delete;
    PrintDialog& operator=(const PrintDialog&) = delete;

    // Builds the window, runs Prologue and Initialize of every extension, and shows the
    // window on initialPane (empty: the first extension the PPD names, else the first
    // pane), which reads the ticket. false with a message when that pane does not exist.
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

    // The document the job prints, shown in Copies & Pages (its page count and preview);
    // before open(). documentPages() is its page count, 0 when it has none or cannot be read.
    void setDocument(const std::string& path) { document_ = path; }
    int documentPages() const;

    // Ends the dialog as Cancel would, without a person (a script that ran out).
    void cancel() { setResult(Result::Cancelled); }

    // Every available extension writes the ticket, and the shown pane last. A pane that is
    // not shown cannot have changed a PPD choice since it last synchronised, so its write
    // never takes back a choice another pane made since. Print does this once every
    // handler let 'ok  ' through.
    void syncAll();
    // After the dialog finished: closes the open pane, terminates every extension with
    // the dialog's status and hides the window. The ticket is as Print left it.
    void finish();

    // The Summary pane's text as it would show now: "Setting: Value" lines grouped by
    // pane; with details, the ticket's items by key too (secrets masked).
    std::string summaryText(bool details = false);

    const std::vector<std::unique_ptr<Extension>>& extensions() const { return extensions_; }

    // The dialog's own panes make their controls when first shown or first needed (the
    // Summary, Print's checks), since laying them out measures every text they show.
    // This makes those not made yet, for a caller that looks controls up by ID.
    void buildAllPanes();
    // Presets of the printer's make and model (Presets.h), as the Presets menu lists them.
    std::vector<std::string> presetNames() const;
    // Every pane writes the ticket, which is stored as the preset name.
    bool savePreset(const std::string& name, std::string& error);
    // The preset replaces the ticket (choices the PPD lacks dropped, with a line on
    // standard error) and every pane reads it again.
    bool applyPreset(const std::string& name, std::string& error);
    bool deletePreset(const std::string& name, std::string& error);

    // The conflicts among the ticket's PPD choices as the strip shows them: checked after
    // every pane switch, every synchronisation, every fix and before Print.
    const std::vector<Conflict>& conflicts() const { return conflicts_->conflicts(); }
    // The Fix button's work: writes libcups's resolution into the ticket and makes every
    // pane read it. false (and a beep) when libcups finds none.
    bool fixConflicts();

    // The printer pop-up's list and its work. Without a switcher the dialog's printer is
    // the only one.
    void setPrinterSwitcher(PrinterSwitcher* switcher) { switcher_ = switcher; }
    const std::vector<Destination>& destinations() const;
    // The current printer's name ("queue" or "queue/instance").
    const std::string& printerName() const { return session_.currentPrinter().name; }
    // Chooses the destination named name in the printer pop-up, as a person would.
    bool choosePrinter(const std::string& name, std::string& error);

private:
    // One pane of the selector: a standard pane, an extension's or the Summary.
    struct Pane {
        std::string title;
        ui::Control* control = nullptr;
        StandardPane* standard = nullptr;
        Extension* extension = nullptr;
        // The PPD choices as the extension last synchronised with them.
        DictionaryRef lastSeen;
        // A standard pane's controls exist.
        bool built = false;
    };
    void build();
    // A standard pane not built yet makes its controls and reads the ticket.
    void ensureBuilt(Pane& pane);
    void showPane(int index);
    void leavePane(int index);
    // Sync: the ticket into the pane (reinitialize) or the pane into the ticket.
    void syncPane(Pane& pane, bool reinitialize);
    // 'ok  ' that every extension let through: checks the host's own fields.
    OSStatus acceptPrint();
    void setResult(Result r);
    // The strip and the Fix button after a check of the ticket's choices.
    void checkConflicts();
    // After a fix: the conflicts left and the choice to change, in an alert.
    void alertConflictsLeft(bool someFixed);
    // The strip's height for its sentences (text); the window and its buttons follow.
    void sizeConflictStrip(const std::string& text);
    // The printer pop-up's item at index (from 1) chosen: every extension writes the
    // ticket and is terminated and released, the new printer's extensions open.
    void switchPrinter(int index);
    void fillPrinterPopup(ui::Control& popup);
    Pane* paneAt(int index);
    ui::Control* control(std::int32_t id) const;
    // The Presets pull-down at the header's right end, and its menu from the stored presets.
    void buildPresets(ui::Control& root, int width);
    void refreshPresetsMenu();
    OSStatus presetCommand(ui::Event& e);
    // The name a preset is saved as, or the preset to delete, asked in a modal window;
    // empty when cancelled.
    std::string askPresetName(bool forDelete);
    // After the ticket was replaced: every pane reads it again (Sync(true)).
    void rereadTicket();

    print::PrintSession& session_;
    const PrinterDescription& printer_;
    std::vector<std::unique_ptr<Extension>>& extensions_;
    std::vector<std::unique_ptr<StandardPane>> standard_;
    ui::Window* window_ = nullptr;
    std::vector<Pane> panes_;  // by pane index - 1
    std::vector<ui::EventHandlerRef> handlers_;
    int current_ = 0;
    Result result_ = Result::Open;
    std::function<void()> onFinished_;
    bool finished_ = false;
    std::unique_ptr<ConflictCheck> conflicts_;
    PrinterSwitcher* switcher_ = nullptr;
    std::vector<Destination> only_;  // the printer's own entry, without a switcher
    // The handlers of a window left by a printer switch, kept until the next one (the
    // pop-up's handler is running when the switch happens).
    std::vector<ui::EventHandlerRef> retired_;
    std::unique_ptr<Presets> presets_;
    std::string document_;
};

}  // namespace ard::host
