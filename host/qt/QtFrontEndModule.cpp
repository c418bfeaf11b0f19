// The entry point of the Qt front-end module (see host/FrontEndModule.h).
#include "host/FrontEndModule.h"
#include "host/qt/QtFrontEnd.h"

extern "C" __attribute__((visibility("default"))) void printdialogMakeQtFrontEnd(
    int& argc, char** argv, std::unique_ptr<ard::host::FrontEnd>& out, std::string& error) {
    static_assert(std::is_same_v<decltype(&printdialogMakeQtFrontEnd), ard::host::QtFrontEndEntry>);
    out = ard::host::makeQtFrontEnd(argc, argv, error);
}
