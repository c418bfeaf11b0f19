// The whole printdialog run, from the command line to the job handed on. The program's
// main() only adds the Qt front end.
//
// Exit statuses: 0 printed (and the job handed on), 1 cancelled, 2 a script failed (or
// could not be parsed, or the host called an extension out of order), 3 bad input (the
// command line, the PPD or queue, the extensions, the ticket or script file, the pane), 4 the job
// could not be handed on (ticket file not written, CUPS refused the job).
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "host/FrontEnd.h"

namespace ard::host {

enum ExitStatus : int { kExitPrinted = 0, kExitCancelled = 1, kExitScriptFailed = 2, kExitBadInput = 3, kExitOutputFailed = 4 };

int runPrintDialog(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const FrontEndFactory& qt);

// True when a display server is named in the environment.
bool displayAvailable();

}  // namespace ard::host
