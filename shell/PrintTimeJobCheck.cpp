// The check made when the user presses Print. It looks only at the Paper/Output panel's
// record (record 1): a secure-print job, and a saved job protected by a passcode, must
// carry a passcode the printer can take (decimal digits, 1 to 12 for secure print, 1 to
// 20 for a saved job), or nobody could release it; a fax job must have a recipient, else
// the LAN fax setup opens. A stopped job keeps the dialog open.
#include "common/dialogs/DialogHelpers.h"
#include "lanfax/LANFaxSetup.h"
#include "platform/print/JobTypePasscode.h"
#include "paperoutput/PaperOutputContext.h"
#include "paperoutput/PasscodeNotices.h"
#include "platform/core/Status.h"
#include "shell/Shell.h"

namespace ard::shell {

OSStatus PrintTimeJobCheck(TrellanContext& context) {
    const bool hasPaperOutputPanel = !context.panels.empty() && context.panels.front().getter == kPaperOutputGetter;
    if (!hasPaperOutputPanel || !context.panels.front().context) return eventNotHandledErr;
    auto& record = *static_cast<paperoutput::_PaperOutputContext*>(context.panels.front().context);
    if (record.jobType == kFaxJobType) {
        if (record.faxRecipients && record.faxRecipients->count() > 0) return eventNotHandledErr;
        // The options and the list stay the record's; the job is stopped also after
        // recipients were added there: the person presses Print again.
        if (!record.faxOptions) record.faxOptions = Dictionary::create();
        if (!record.faxRecipients) record.faxRecipients = std::make_unique<FaxRecipientList>();
        RunModalLANFaxSetup(context.bundle.get(), record.faxOptions, *record.faxRecipients);
        return RunningOn105OrLater() ? kOKRefused : noErr;
    }
    const bool secure = record.jobType == kSecurePrintJobType;
    const bool protectedSave = record.jobType == kSavedJobType && record.passcodePresent && record.securePasscode &&
                               !record.securePasscode->empty();
    if (!secure && !protectedSave) return eventNotHandledErr;
    const std::size_t maxDigits = PasscodeMaxDigits(record.jobType);
    if (record.securePasscode && IsReleasablePasscode(*record.securePasscode, maxDigits)) return eventNotHandledErr;
    ShowInvalidPasscodeNotice(context.bundle.get(), maxDigits);
    return RunningOn105OrLater() ? kOKRefused : noErr;
}

}  // namespace ard::shell
