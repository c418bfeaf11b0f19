// The record of the Paper/Output panel: everything the panel shows, read from the
// ticket by Sync and written back by it. The controls only ever change the record.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ticket/SettingMaps.h"
#include "lanfax/FaxRecipient.h"
#include "paperoutput/SeparatorsDialog.h"
#include "platform/core/Value.h"
#include "platform/plugin/PDEInterface.h"
#include "platform/ui/EventTarget.h"
#include "platform/ui/Geometry.h"
#include "shell/BuiltInPanel.h"
#include "specialpages/Cover.h"
#include "stock/Stock.h"
#include "stock/StockMenus.h"

namespace ard::paperoutput {

// Controls of the interface file "Paper_Output" (signature 'TPDE').
enum PaperOutputControl : std::int32_t {
    kJobTypeLabel = 101, kJobTypePopup = 102, kJobTypeSetupButton = 103, kJobTypeImage = 104,
    kPaperSummaryLabel = 105, kPaperSummaryView = 106, kPaperMenuButton = 107, kPaperImage = 108,
    kTwoSidedLabel = 109, kTwoSidedPopup = 110, kTwoSidedImage = 111,
    kStaplingLabel = 112, kStaplingPopup = 113, kStapleImage = 114,
    kHolePunchLabel = 115, kHolePunchPopup = 116, kHolePunchImage = 117,
    kFinishingLabel = 121, kFinishingSummaryView = 122, kFinishingMenuButton = 123, kFinishingImage = 124,
    kOutputLabel = 125, kOutputPopup = 126,
};
// Sections of the window "Panel", stacked in this order when present.
enum PaperOutputSection : std::int32_t {
    kJobTypeSection = 1000, kPaperSection = 1001, kTwoSidedSection = 1002, kStaplingSection = 1003,
    kHolePunchSection = 1004, kFinishingMenuSection = 1006, kOutputSection = 1007,
};

// Commands of the items the panel appends to the paper menu.
inline constexpr FourCC kCoversCommand{"SPac"};
inline constexpr FourCC kSeparatorsCommand{"Tsep"};

// "Duplex" values.
inline constexpr std::int32_t kOneSided = 1;
inline constexpr std::int32_t kTwoSidedLongEdge = 2;
inline constexpr std::int32_t kTwoSidedShortEdge = 3;
// Booklet layout values.
inline constexpr std::int32_t kBookletOn = 1;
inline constexpr std::int32_t kBookletOff = 2;

// The finishing values (FinishingOptions, staples, fold, punch, offset, slip sheets).
struct FinishingState {
    std::int32_t options = 0;
    std::int32_t singleStaple = 1;
    std::int32_t dualStaple = 1;
    std::int32_t multipleStaple = 1;
    std::int32_t fold = 1;
    std::int32_t bindValue = 0;
    std::int32_t holePunch = 1;
    std::int32_t offset = 1;
    std::int32_t offsetSubset = 0;
    std::int32_t pagesPerSubset = 1;
    std::int32_t slipSheet = 0;
};

struct PaperOutputControls {
    ui::Control* jobTypeLabel = nullptr;
    ui::Control* jobTypePopup = nullptr;
    ui::Control* jobTypeSetupButton = nullptr;
    ui::Control* jobTypeImage = nullptr;
    ui::Control* paperSummaryLabel = nullptr;
    ui::Control* paperSummaryView = nullptr;
    ui::Control* paperMenuButton = nullptr;
    ui::Control* paperImage = nullptr;
    ui::Control* twoSidedLabel = nullptr;
    ui::Control* twoSidedPopup = nullptr;
    ui::Control* twoSidedImage = nullptr;
    ui::Control* staplingPopup = nullptr;
    ui::Control* stapleImage = nullptr;
    ui::Control* holePunchPopup = nullptr;
    ui::Control* holePunchImage = nullptr;
    ui::Control* finishingLabel = nullptr;
    ui::Control* finishingSummaryView = nullptr;
    ui::Control* finishingMenuButton = nullptr;
    ui::Control* finishingImage = nullptr;
    ui::Control* outputLabel = nullptr;
    ui::Control* outputPopup = nullptr;
};

// One per print dialog: created by Prologue (the initialisers are the start values),
// deleted by Terminate. opened, bundle, title, the pane (parentView) and the PPD come from
// PanelContext.
struct _PaperOutputContext : shell::PanelContext {
    ui::Window* window = nullptr;              // the dialog window, set by the first Open
    PMPrintSession session = nullptr;          // given to Initialize
    bool twoSidedReady = false;                // the two-sided items are written once set
    std::int32_t jobType = 1;                  // a JobTypeMap value
    std::int32_t orientation = 1;              // 1 portrait, 2 landscape, 3/4 reversed
    bool stapleUnitPresent = false;
    bool punchUnitPresent = false;
    bool bookletMakerPresent = false;
    std::int32_t separatorOption = kSeparatorsNone;
    Stock separatorStock;
    PaperOutputControls controls;
    ui::Rect paperSummaryFrame;
    ui::Rect finishingSummaryFrame;
    ui::Control* paperSummaryParent = nullptr;      // the section a reopened summary view goes back into
    ui::Control* finishingSummaryParent = nullptr;  // (frames are relative to it)
    ui::EventHandlerRef panelHandler;          // control hits and commands on the pane
    ui::EventHandlerRef paperMenuHandler;      // the paper summary after every paper menu command
    std::vector<ui::EventHandlerRef> drawHandlers;  // images 104, 111, 124, 114, 117
    _StockMenuCommandEventHandlerData paperMenuData;
    // The job's paper. One object for the record's lifetime: the paper menu data points at
    // it, so reads copy values into it rather than replacing it.
    Stock jobStock;
    bool paperMenuReady = false;
    std::int32_t jobTypeMediaValue = 1;
    std::string savedJobName;
    std::optional<std::string> savedJobLocation;
    bool useJobName = true;
    bool noLocation = true;
    bool passcodePresent = false;
    std::int32_t saveDisposition = 1;
    DictionaryRef faxOptions;                  // "com.tarvo.print.FaxOptions", or none
    std::unique_ptr<FaxRecipientList> faxRecipients;
    std::optional<std::string> securePasscode;  // never logged
    std::int64_t delayedPrintTime = 0;         // wall-clock count; Prologue: start of tomorrow
    FinishingState finishing;
    std::string finishingCustom;
    std::int32_t twoSided = kOneSided;
    std::optional<std::int32_t> twoSidedSynced;  // two-sided as last read or written
    std::int32_t outputBin = 1;
    std::int32_t bookletLayout = kBookletOff;
    std::int32_t drawOutlines = 0;
    std::int32_t gutter = 24;
    std::int32_t creep = 0;
    std::int32_t bookletSheetSize = kValueNotSet;
    DictionaryRef jobTypeDict = Dictionary::create();
    bool stapleSelected = false;
    // Finishing item commands disabled because their PPD choice conflicts with the
    // installable options (ApplyFinishingConflicts).
    std::vector<FourCC> conflictingFinishing;
    // The finishing summary's texts by key, looked up once per dialog (the summary is
    // rebuilt after every finishing choice).
    mutable std::map<std::string, std::optional<std::string>, std::less<>> finishingTexts;
    // The two-sided value the person had chosen when booklet layout went on (the layout
    // forces two-sided printing); given back when it goes off. Per dialog.
    std::optional<std::int32_t> twoSidedBeforeBooklet;
    std::unique_ptr<Cover> frontCover;
    std::unique_ptr<Cover> backCover;

    _PaperOutputContext() { DefaultStock(&jobStock, kJobLevel); }
};

// The panel's images for a job type and for the two-sided state; "" for none.
const char* JobTypeImage(std::int32_t jobType);
const char* TwoSidedImage(std::int32_t twoSided, std::int32_t bookletLayout);
// Whether the setup button is enabled for a job type.
bool JobTypeHasSetup(std::int32_t jobType);

// The paper summary of the record in its view, with the separator line for transparencies.
void ShowPaperSummary(_PaperOutputContext& ctx);
// Appends "- Separators: SOURCE" to the view's text when the option is 2 or 3. paramErr
// without view or bundle.
OSStatus AppendSeparatorSummary(ui::Control* view, const Bundle* bundle, std::int32_t separatorOption,
                                const Stock& separatorStock);

}  // namespace ard::paperoutput
