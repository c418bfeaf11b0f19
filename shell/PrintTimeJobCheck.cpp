// The check made when the user presses Print. It looks only at the Paper/Output panel's
// record (record 1), whose job type, passcode and fax recipients decide whether the job
// can print; that panel is not part of this build, so every job passes.
#include "platform/core/Status.h"
#include "shell/Shell.h"

namespace ard::shell {

OSStatus PrintTimeJobCheck(TrellanContext& context) {
    const bool hasPaperOutputPanel = !context.panels.empty() && context.panels.front().getter == kPaperOutputGetter;
    if (!hasPaperOutputPanel) return eventNotHandledErr;
    // The secure-print and fax checks read the Paper/Output panel's context; they come
    // with that panel.
    return eventNotHandledErr;
}

}  // namespace ard::shell
