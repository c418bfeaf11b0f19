// The LAN fax setup dialog: the job's recipients, the cover sheet choice and its notes,
// and the transmission options (confirmation sheet, send speed, resolution, send time,
// dialing prefix), with the small fax preferences dialog it opens. It edits the
// Paper/Output panel's fax options ("com.tarvo.print.FaxOptions") and recipient list in
// place; Cancel puts both back as they were.
#pragma once
#include <cstdint>
#include <string>

#include "lanfax/FaxRecipient.h"
#include "platform/core/Status.h"
#include "platform/core/StringFormat.h"
#include "platform/core/Value.h"

namespace ard {
class Bundle;
namespace ui {
class Control;
class DataBrowser;
class Window;
}  // namespace ui

// Keys of the fax options dictionary.
inline constexpr const char* kFaxOptionsKey = "com.tarvo.print.FaxOptions";
inline constexpr const char* kFaxPrintConfirmationSheetProperty = "ConfirmationSheet";
inline constexpr const char* kFaxSendSpeedProperty = "SendSpeed";
inline constexpr const char* kFaxResolutionProperty = "Resolution";
inline constexpr const char* kFaxSendTimeProperty = "SendTime";
inline constexpr const char* kFaxDialingPrefixProperty = "DialingPrefix";
inline constexpr const char* kFaxCreditCardProperty = "CreditCard";
inline constexpr const char* kFaxPrintCoverSheetProperty = "CoverSheet";
inline constexpr const char* kFaxCoverSheetNotesProperty = "CoverSheetNotes";
inline constexpr const char* kFaxCoverLocalizedNotesLabel = "LocalizedNotesLabel";
inline constexpr const char* kFaxPromptDuplicateProperty = "PromptDuplicate";
inline constexpr const char* kFaxPromptRemoveProperty = "PromptRemove";
inline constexpr const char* kFaxWaterMarkSelectedIndex = "FAXWaterMarkSelectedIndex";

// Defaults of options that are absent.
inline constexpr std::int32_t kDefaultFaxSendSpeed = 4;   // G3-Auto
inline constexpr std::int32_t kDefaultFaxResolution = 2;  // Fine

// A recipient list holds at most this many recipients.
inline constexpr long kMaxFaxRecipients = 1000;

// The string table of the fax dialogs' own texts.
inline constexpr const char* kLANFaxTable = "LANFax";
// The text of key in the "LANFax" table, else in "Localizable".
std::string FaxText(const Bundle* bundle, const char* key);

// Builds window name of the interface file "LANFAX" (hidden): 0, paramErr without
// bundle, or the status of loading it.
OSStatus OpenFaxWindow(const Bundle* bundle, const char* name, ui::Window*& window);
// Makes each control ('TPDE', number) of the window draw its picture (a bundle image).
struct FaxPicture {
    std::int32_t control;
    const char* image;
};
void InitializeFaxPictures(ui::Window& window, std::initializer_list<FaxPicture> pictures);

// Runs the dialog (interface file "LANFAX", window "Setup") on options and recipients:
// 1 OK, 2 cancelled, or the status of loading the window (nothing changed then).
std::int32_t RunModalLANFaxSetup(const Bundle* bundle, const DictionaryRef& options, FaxRecipientList& recipients);

// Appends recipient to list, first asking whether to add a recipient equal to one already
// there while the running setup dialog prompts for duplicates; false when the person said
// no. Shows it in the setup dialog's recipient list and marks the numbers for checking.
bool AddRecipient(FaxRecipientList& list, FaxRecipient* recipient);

// Takes the recipients selected in listControl (rows are list positions from 1) out of
// recipients, after asking when the running setup dialog prompts for removals; false
// when the person cancelled (nothing changed). texts: the bundle of the question's texts
// when no setup dialog runs.
bool RemoveSelectedRecipients(ui::DataBrowser* listControl, FaxRecipientList& recipients,
                              const Bundle* texts = nullptr);

// The fax preferences dialog (window "Preferences"): 1 OK (both flags from the check
// boxes), 2 cancelled (unchanged), or the status of loading the window.
std::int32_t RunModalFaxPreferencesDialog(const Bundle* bundle, bool& promptDuplicate, bool& promptRemove);

// Shows list in a recipient list control (columns 'NAME', 'FAX ', 'ORG ', 'PHON',
// 'EMAL', 'MBOX'); rows are the list's positions from 1. Call again after the list changed.
void ShowRecipientsInBrowser(ui::DataBrowser* browser, const FaxRecipientList* list);

}  // namespace ard
