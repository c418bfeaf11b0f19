// The Qt 6 front end: real windows for the toolkit model, and the driver services a
// person answers (nested event loops for modal windows, QMessageBox alerts, QFileDialog,
// QColorDialog, the system beep, help pages in the browser). On Qt's offscreen platform
// windows still render and can be saved as PNG. Built into the module printdialog loads
// (host/FrontEndModule.h).
#pragma once
#include <memory>
#include <string>

#include "host/FrontEnd.h"

namespace ard::host {

std::unique_ptr<FrontEnd> makeQtFrontEnd(int& argc, char** argv, std::string& error);

}  // namespace ard::host
