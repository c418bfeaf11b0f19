// The job-type setup button (103): the setup dialog of the chosen job type, over the
// panel's record.
#include "paperoutput/JobTypeSetup.h"

#include "paperoutput/DelayedPrintSetup.h"
#include "paperoutput/PaperOutputContext.h"
#include "paperoutput/SavedJobDialog.h"
#include "paperoutput/SecurePrintSetup.h"

namespace ard::paperoutput {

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
    default: return;  // the fax setup belongs to the LAN fax part
    }
}

}  // namespace ard::paperoutput
