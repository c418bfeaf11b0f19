#include "host/PrintDialogProgram.h"

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "host/CommandLine.h"
#include "host/Extension.h"
#include "host/ExtensionSearch.h"
#include "host/JobOutput.h"
#include "host/PrintDialog.h"
#include "host/PrinterDescription.h"
#include "host/Script.h"
#include "host/ScriptRunner.h"
#include "host/SessionSetup.h"
#include "platform/print/TicketFile.h"

namespace ard::host {

namespace {

constexpr std::size_t kMaxScriptBytes = 4u << 20;

bool readScript(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    if (text.size() > kMaxScriptBytes) {
        error = path + ": the script is larger than 4 MiB";
        return false;
    }
    return true;
}

std::string joined(const std::vector<std::string>& list) {
    std::string s;
    for (const auto& i : list) s += (s.empty() ? "" : ":") + i;
    return s;
}

}  // namespace

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int runPrintDialog(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const FrontEndFactory& qt) {
    const std::string me = "printdialog: ";
    Options options;
    std::string error;
    if (!parseCommandLine(args, options, error)) {
        err << me << error << "\n" << usageText();
        return kExitBadInput;
    }
    if (options.help) {
        out << usageText();
        return kExitPrinted;
    }

    // A script is checked whole before anything opens.
    std::vector<script::Step> steps;
    if (!options.script.empty()) {
        std::string text;
        if (!readScript(options.script, text, error)) {
            err << me << error << "\n";
            return kExitScriptFailed;
        }
        script::ParseError parseError;
        auto parsed = script::parse(text, parseError);
        if (!parsed) {
            err << me << options.script << ": " << parseError.describe() << "\n";
            return kExitScriptFailed;
        }
        steps = std::move(*parsed);
    }

    bool useQt = options.frontEnd == FrontEndChoice::Qt ||
                 (options.frontEnd == FrontEndChoice::Automatic && options.script.empty() && displayAvailable());
    if (!useQt && options.script.empty()) {
        err << me << "nothing drives the dialog: no display for the Qt front end and no --script"
            << " (use --front-end qt with QT_QPA_PLATFORM=offscreen and a script, or a display)\n";
        return kExitBadInput;
    }
    if (!options.screenshot.empty() && !useQt) {
        err << me << "--screenshot needs the Qt front end (--front-end qt)\n";
        return kExitBadInput;
    }

    // The printer.
    FetchedPpd fetched;
    std::string ppdPath = options.ppd, queue = options.printer;
    if (!options.printer.empty()) {
        if (!fetched.fetch(options.printer, error)) {
            err << me << error << "\n";
            return kExitBadInput;
        }
        ppdPath = fetched.path();
    } else {
        queue = queueNameForPpd(options.ppd);
    }
    auto printer = readPrinterDescription(ppdPath, error);
    if (!printer) {
        err << me << error << "\n";
        return kExitBadInput;
    }
    if (printer->extensions.empty()) {
        err << me << (options.ppd.empty() ? "the PPD of queue " + queue : ppdPath)
            << " names no dialog extensions (*APDialogExtension)\n";
        return kExitBadInput;
    }

    // The extensions the PPD names, found on the plug-in search path.
    auto searchPath = pluginSearchPath(options.plugins);
    std::vector<std::string> violations;
    auto reporter = [&](const std::string& message) {
        violations.push_back(message);
        err << me << message << "\n";
    };
    std::vector<std::unique_ptr<Extension>> extensions;
    for (const auto& found : findExtensions(printer->extensions, searchPath)) {
        if (found.path.empty()) {
            err << me << "extension " << found.bundle << " (named " << found.named << ") not found in "
                << joined(searchPath) << "; skipped\n";
            continue;
        }
        auto e = Extension::load(found.path, reporter, error);
        if (!e) {
            err << me << "extension " << found.bundle << " failed to load: " << error << "\n";
            return kExitBadInput;
        }
        extensions.push_back(std::move(e));
    }
    if (extensions.empty()) {
        err << me << "none of the extensions the PPD names was found\n";
        return kExitBadInput;
    }

    print::TicketRef settings;
    if (!options.ticketIn.empty()) {
        settings = print::loadTicket(options.ticketIn, kHostClient, &error);
        if (!settings) {
            err << me << "--ticket-in: " << error << "\n";
            return kExitBadInput;
        }
    }
    auto session = makeSession(*printer, queue, options.orientation, settings);

    std::unique_ptr<host::FrontEnd> frontEnd;
    if (useQt) {
        if (qt) frontEnd = qt(error);
        else error = "this build has no Qt front end";
        if (!frontEnd) {
            err << me << "cannot start the Qt front end: " << error << "\n";
            return kExitBadInput;
        }
        std::vector<std::string> helpFolders;
        for (const auto& e : extensions) helpFolders.push_back(e->bundle()->resourcesPath());
        frontEnd->setHelpFolders(std::move(helpFolders));
        frontEnd->attach();
    }

    int status = kExitPrinted;
    {
        PrintDialog dialog(*session, *printer, extensions);
        if (!dialog.open(options.pane, error)) {
            err << me << error << "\n";
            dialog.finish();
            if (frontEnd) frontEnd->detach();
            return kExitBadInput;
        }
        std::string failure;
        if (!steps.empty() || !options.script.empty()) {
            ScriptRunner::Screenshot shot;
            if (frontEnd)
                shot = [&](ui::Window& w, const std::string& path, std::string& e) { return frontEnd->screenshot(w, path, e); };
            ScriptRunner runner(std::move(steps), dialog, *session, shot);
            if (!runner.run()) failure = runner.failure();
            if (dialog.result() == PrintDialog::Result::Open) dialog.cancel();
        } else {
            frontEnd->run(dialog);
        }
        if (failure.empty() && frontEnd && !options.screenshot.empty() &&
            !frontEnd->screenshot(dialog.window(), options.screenshot, error))
            failure = "--screenshot: " + error;
        dialog.finish();
        if (frontEnd) frontEnd->detach();

        if (!failure.empty()) {
            err << me << options.script << ": " << failure << "\n";
            status = kExitScriptFailed;
        } else if (!violations.empty() && !options.script.empty()) {
            err << me << options.script << ": the host called an extension out of order\n";
            status = kExitScriptFailed;
        } else if (dialog.result() != PrintDialog::Result::Printed) {
            status = kExitCancelled;
        }
    }
    extensions.clear();  // Release, before anything else goes away
    if (status != kExitPrinted) return status;

    const print::Ticket& ticket = *session->printSettings();
    if (!options.ticketOut.empty() && !print::saveTicket(ticket, options.ticketOut, &error)) {
        err << me << "--ticket-out: " << error << "\n";
        return kExitOutputFailed;
    }
    if (options.lp) out << lpCommandLine(queue, ticket, options.document) << "\n";
    if (options.submit) {
        int job = submitJob(queue, ticket, options.document, error);
        if (job <= 0) {
            err << me << error << "\n";
            return kExitOutputFailed;
        }
        out << "request id is " << queue << "-" << job << "\n";
    }
    return kExitPrinted;
}

}  // namespace ard::host
