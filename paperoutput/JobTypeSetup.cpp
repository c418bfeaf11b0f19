// The job-type setup button (103): the setup dialog of the chosen job type, over the
// panel's record.
#include "paperoutput/JobTypeSetup.h"

#include "lanfax/LANFaxSetup.h"
#include "paperoutput/DelayedPrintSetup.h"
#include "paperoutput/PaperOutputContext.h"
#include "paperoutput/SavedJobDialog.h"
#include "paperoutput/SecurePrintSetup.h"

namespace ard::paperoutput {

int RunFaxSetup(_PaperOutputContext& ctx) {
    // The options and the list are the record's from now on, whatever the dialog's result.
    if (!ctx.faxOptions) ctx.faxOptions = Dictionary::create();
    if (!ctx.faxRecipients) ctx.faxRecipients = std::make_unique<FaxRecipientList>();
    return RunModalLANFaxSetup(ctx.bundle.get(), ctx.faxOptions, *ctx.faxRecipients);
}

void RunJobTypeSetup(_PaperOutputContext& ctx) {
    const Bundle* bundle = ctx.bundle.get();
    switch (ctx.jobType) {
    case 3: {
        SavedJobFields fields{ctx.jobType,   ctx.useJobName, ctx.noLocation,    ctx.passcodePresent,
                              ctx.savedJobName, ctx.savedJobLocation, ctx.securePasscode};
        bool accepted = false;
        RunModalSavedJobDialog(bundle, fields, &accepted);
        if (!accepted) return;
        ctx.useJobName = fields.useJobName;
        ctx.noLocation = fields.noLocation;
        ctx.passcodePresent = fields.passcodePresent;
        if (fields.savedJobName) ctx.savedJobName = *fields.savedJobName;
        ctx.savedJobLocation = fields.savedJobLocation;
        ctx.securePasscode = fields.securePasscode;
        return;
    }
    case 6: RunModalSecurePrintSetup(bundle, ctx.securePasscode); return;
    case 7: RunModalDelayedPrintSetup(bundle, ctx.delayedPrintTime); return;
    case 5: RunFaxSetup(ctx); return;
    default: return;
    }
}

}  // namespace ard::paperoutput
