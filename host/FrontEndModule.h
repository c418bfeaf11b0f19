// The Qt front end lives in its own module (printdialog-qt.so), loaded only when a run
// shows the dialog through Qt: a headless or --help run maps neither the module nor Qt.
#pragma once
#include <memory>
#include <string>

#include "host/FrontEnd.h"

namespace ard::host {

inline constexpr const char* kQtFrontEndModule = "printdialog-qt.so";
// The module's one entry point: makes the front end (out) or says why not (error).
inline constexpr const char* kQtFrontEndEntry = "printdialogMakeQtFrontEnd";
using QtFrontEndEntry = void (*)(int& argc, char** argv, std::unique_ptr<FrontEnd>& out, std::string& error);

// Loads the module, found beside the running program (the build tree) or in the
// installed module folder, and makes the Qt front end. Without a display Qt's offscreen
// platform is chosen, unless QT_QPA_PLATFORM says otherwise. nullptr with a message when
// the module, Qt or a Qt platform cannot be loaded. The module stays loaded for the rest
// of the process (Qt does not support being unloaded).
std::unique_ptr<FrontEnd> loadQtFrontEnd(int& argc, char** argv, std::string& error);

}  // namespace ard::host
