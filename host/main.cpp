// printdialog: the print dialog host. Everything but the Qt front end is in
// PrintDialogProgram.cpp; the Qt front end is a module loaded when it is chosen.
#include <iostream>

#include "host/PrintDialogProgram.h"
#include "host/FrontEndModule.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return ard::host::runPrintDialog(args, std::cout, std::cerr, [&](std::string& error) {
        return ard::host::loadQtFrontEnd(argc, argv, error);
    });
}
