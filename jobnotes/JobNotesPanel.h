// The Job Notes panel: a job name, a sender and a recipient name (each typed, or taken
// automatically: the document name or the login name), a banner message, a job start
// message and additional information, handed to the printer driver as ticket items
// (client "com.tarvo.printingmanager"). Texts are kept and written in the safe form of
// JobNotesText.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "jobnotes/JobNotesPreferences.h"
#include "platform/plugin/PDEInterface.h"
#include "platform/ui/EventTarget.h"
#include "shell/BuiltInPanel.h"

namespace ard::ui {
class Control;
}

namespace ard::jobnotes {

inline constexpr const char* kJobNotesMessageKey = "com.tarvo.print.JobNotesMessage";
inline constexpr const char* kJobNotesSheetMessageKey = "com.tarvo.print.JobNotesSheetMessage";
inline constexpr const char* kJobNotesAdditionalInfoKey = "com.tarvo.print.JobNotesAdditionalInfo";
inline constexpr const char* kJobNotesUseJobNameKey = "com.tarvo.print.JobNotesUseJobName";
inline constexpr const char* kJobNotesJobNameKey = "com.tarvo.print.JobNotesJobName";
inline constexpr const char* kJobNotesSenderUseLoginNameKey = "com.tarvo.print.JobNotesSenderUseLoginName";
inline constexpr const char* kJobNotesSenderNameKey = "com.tarvo.print.JobNotesSenderName";
inline constexpr const char* kJobNotesRecipientUseLoginNameKey = "com.tarvo.print.JobNotesRecipientUseLoginName";
inline constexpr const char* kJobNotesRecipientKey = "com.tarvo.print.JobNotesRecipient";

// Control IDs ('TPDE') of the pane.
enum : std::int32_t {
    kJobNotesPane = 2000,
    kJobNameBox = 2001, kSenderBox = 2002, kRecipientBox = 2003,
    kBannerMessageField = 2004, kJobStartMessageField = 2005, kAdditionalInfoField = 2006,
    kPreferencesButton = 2007,
};

// Made by Prologue, freed by Terminate.
struct _JobNotesContext : shell::PanelContext {
    bool built = false;  // the pane is embedded (on the first Open) and stays until Terminate
    PMPrintSession session = nullptr;  // Initialize's, for the re-read after the preferences dialog

    std::string jobName, senderName, recipientName;
    std::string bannerMessage, jobStartMessage, additionalInfo;
    bool useJobName = true, useLoginNameAsSender = true, useLoginNameAsRecipient = true;
    JobNotesPreferences preferences;

    ui::Control *jobNameBox = nullptr, *senderBox = nullptr, *recipientBox = nullptr;
    ui::Control *bannerField = nullptr, *jobStartField = nullptr, *additionalInfoField = nullptr;
    ui::Control* preferencesButton = nullptr;
    ui::EventHandlerRef hitHandler;
};

// Sync's work on a ticket: reinitialize reads the nine keys into the record (and the
// fields when built), else takes the fields and writes the keys in the safe form.
OSStatus JobNotesSyncTicket(_JobNotesContext& ctx, const print::TicketRef& ticket, bool reinitialize);

}  // namespace ard::jobnotes
