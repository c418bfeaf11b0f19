#include "host/PrintDialogProgram.h"

#include <filesystem>

#include <unicode/locid.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/print/JobTypePasscode.h"
#include "host/CommandLine.h"
#include "host/DocumentCheck.h"
#include "host/Extension.h"
#include "host/ExtensionSearch.h"
#include "host/HostText.h"
#include "host/JobOutput.h"
#include "host/LastUsed.h"
#include "host/PrintDialog.h"
#include "host/PrinterChooser.h"
#include "host/PrinterDescription.h"
#include "host/QueueDefaults.h"
#include "host/Script.h"
#include "host/ScriptRunner.h"
#include "host/Secrets.h"
#include "host/TicketInCheck.h"
#include "host/SessionSetup.h"
#include "platform/addressbook/AddressBook.h"
#include "platform/addressbook/ContactStore.h"
#include "platform/core/FileOpener.h"
#include "platform/core/ScopeGuard.h"
#include "platform/print/TicketFile.h"
#include "platform/ui/Application.h"

namespace ard::host {

namespace {

// The cap is checked while reading, so a huge or endless file is never read whole.
bool readScript(const std::string& path, std::string& text, std::string& error) {
    file::FileError why;
    auto bytes = file::readFile(path, file::FileKind::script, &why);
    if (!bytes) {
        error = why.problem == file::FileProblem::tooLarge ? path + ": the script is larger than 4 MiB"
                                                           : path + ": cannot read the script: " + why.reason;
        return false;
    }
    text = std::move(*bytes);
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

namespace {

// An exit status ends the run; empty goes on to the next phase.
using Outcome = std::optional<int>;

// A scripted run's own address book, so that a script never reads or changes the
// person's contacts: a fresh folder named by ARD_USER_DATA_DIR for the run, removed with
// everything in it afterwards.
class TemporaryBook {
public:
    bool make(std::string& error) {
        std::string pattern = (std::filesystem::temp_directory_path() / "printdialog-book.XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a folder for the script's address book: " + pattern;
            return false;
        }
        folder_ = pattern;
        ::setenv("ARD_USER_DATA_DIR", folder_.c_str(), 1);
        forgetSharedBook();
        return true;
    }
    ~TemporaryBook() {
        if (folder_.empty()) return;
        forgetSharedBook();
        ::unsetenv("ARD_USER_DATA_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    // The shared book and the store under it open anew from the folder named now.
    static void forgetSharedBook() {
        addressbook::ABSetSharedAddressBook(nullptr);
        addressbook::ContactStore::resetShared();
    }
    std::string folder_;
};

// What one run carries from phase to phase. The members go away in reverse order, so the
// extensions are released before the printer description and the fetched PPD, and the
// violations their reporter writes to outlive them.
struct Run {
    const Options& options;
    std::ostream& out;
    std::ostream& err;
    const std::string me = "printdialog: ";
    std::vector<script::Step> steps;
    std::optional<TemporaryBook> book;
    bool useQt = false;
    FetchedPpd fetched;
    std::string queue;
    std::optional<PrinterDescription> printer;
    std::vector<std::string> violations;
    std::vector<std::unique_ptr<Extension>> extensions;
    std::unique_ptr<print::PrintSession> session;
    std::unique_ptr<HostPrinterSwitcher> switcher;  // the printer pop-up's, for a CUPS queue
    std::unique_ptr<host::FrontEnd> frontEnd;

    // Messages quote file names, script text and ticket values: their control characters
    // and stray bytes are escaped (and script failures come scrubbed of secrets).
    int fail(int status, const std::string& message) {
        err << me << safeMessage(message) << "\n";
        // A person who opened the dialog from a desktop sees why it did not open.
        if (status == kExitBadInput && useQt && options.script.empty() && showError) showError(safeMessage(message));
        return status;
    }
    std::function<void(const std::string&)> showError;
};

// A script is checked whole before anything opens.
// --locale: the locale of numbers and of the measurement system for the whole process
// (the extensions read ICU's default locale); the string tables keep LANG's language.
Outcome chooseLocalePhase(Run& run) {
    if (run.options.locale.empty()) return std::nullopt;
    const std::string& name = run.options.locale;
    icu::Locale locale = icu::Locale::createCanonical(name.c_str());
    if (locale.isBogus() || !*locale.getLanguage())
        return run.fail(kExitBadInput, "--locale: not a locale name \"" + name + "\"");
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale, status);
    if (U_FAILURE(status)) return run.fail(kExitBadInput, "--locale: cannot use \"" + name + "\"");
    return std::nullopt;
}

Outcome readScriptPhase(Run& run) {
    if (run.options.script.empty()) return std::nullopt;
    std::string text, error;
    if (!readScript(run.options.script, text, error)) return run.fail(kExitBadInput, error);
    script::ParseError parseError;
    auto parsed = script::parse(text, parseError);
    if (!parsed) return run.fail(kExitScriptFailed, run.options.script + ": " + parseError.describe());
    run.steps = std::move(*parsed);
    // A file answered by a relative path lies beside the script.
    const std::filesystem::path folder = std::filesystem::path(run.options.script).parent_path();
    for (auto& step : run.steps)
        if ((step.op == script::Op::AnswerFile && step.presence) || step.op == script::Op::AddressBookImport)
            if (!step.word.empty() && step.word.front() != '/')
                step.word = std::filesystem::absolute(folder / step.word).lexically_normal().string();
    if (const char* own = std::getenv("ARD_USER_DATA_DIR"); !own || !*own) {
        std::string error;
        if (!run.book.emplace().make(error)) return run.fail(kExitBadInput, error);
    }
    return std::nullopt;
}

// The Qt front end when asked for, or by default without a script on a display.
Outcome chooseFrontEndPhase(Run& run) {
    const Options& options = run.options;
    run.useQt = options.frontEnd == FrontEndChoice::Qt ||
                (options.frontEnd == FrontEndChoice::Automatic && options.script.empty() && displayAvailable());
    if (!run.useQt && options.script.empty())
        return run.fail(kExitBadInput,
                        "nothing drives the dialog: no display for the Qt front end and no --script"
                        " (use --front-end qt with QT_QPA_PLATFORM=offscreen and a script, or a display)");
    if (!options.screenshot.empty() && !run.useQt)
        return run.fail(kExitBadInput, "--screenshot needs the Qt front end (--front-end qt)");
    // --scale: the screen's density. Drawings are made at it; Qt shows windows at it.
    ui::Application::shared().setScale(options.scale);
    if (run.useQt && options.scale != 1) ::setenv("QT_SCALE_FACTOR", std::to_string(options.scale).c_str(), 1);
    return std::nullopt;
}

// The printer: a queue's PPD fetched from CUPS, or a PPD file.
Outcome openPrinterPhase(Run& run) {
    const Options& options = run.options;
    std::string error, ppdPath = options.ppd;
    run.queue = options.printer;
    if (!options.printer.empty()) {
        bool noPpd = false;
        if (!run.fetched.fetch(options.printer, error, &noPpd)) {
            if (!noPpd) return run.fail(kExitBadInput, error);
            // A driverless queue gets the dialog's own panes.
            run.printer = driverlessPrinter(queueMakeAndModel(options.printer));
            return std::nullopt;
        }
        ppdPath = run.fetched.path();
    } else {
        run.queue = queueNameForPpd(options.ppd);
    }
    run.printer = readPrinterDescription(ppdPath, error);
    if (!run.printer) return run.fail(kExitBadInput, error);
    return std::nullopt;
}

// The document must be there before a person fills in a dialog for it.
Outcome checkDocumentPhase(Run& run) {
    std::string error;
    if (!run.options.document.empty() && !checkDocument(run.options.document, error))
        return run.fail(kExitBadInput, error);
    return std::nullopt;
}

// The extensions a printer's PPD names, found on the plug-in search path; those missing or
// failing to load are skipped with a line saying so.
std::vector<std::unique_ptr<Extension>> loadExtensionsFor(Run& run, const PrinterDescription& printer) {
    std::vector<std::unique_ptr<Extension>> loaded;
    auto searchPath = pluginSearchPath(run.options.plugins);
    auto reporter = [&run](const std::string& message) {
        run.violations.push_back(message);
        run.err << run.me << safeMessage(message) << "\n";
    };
    std::string error;
    for (const auto& found : findExtensions(printer.extensions, searchPath)) {
        if (found.path.empty()) {
            run.err << run.me
                    << safeMessage("extension " + found.bundle + " (named " + found.named + ") not found in " +
                                   joined(searchPath) + "; skipped")
                    << "\n";
            continue;
        }
        auto e = Extension::load(found.path, reporter, error);
        if (!e) {
            // The dialog's own panes still serve the printer.
            run.err << run.me << "extension " << found.bundle << " failed to load: " << error << "; skipped\n";
            continue;
        }
        loaded.push_back(std::move(e));
    }
    return loaded;
}

Outcome loadExtensionsPhase(Run& run) {
    run.extensions = loadExtensionsFor(run, *run.printer);
    return std::nullopt;
}

// The folders whose help books the front end opens: the extensions' resources.
std::vector<std::string> helpFoldersOf(const std::vector<std::unique_ptr<Extension>>& extensions) {
    std::vector<std::string> folders;
    for (const auto& e : extensions) folders.push_back(e->bundle()->resourcesPath());
    return folders;
}

// A CUPS queue's dialog offers the other CUPS destinations in its printer pop-up; a PPD
// file is the only printer.
void choosePrintersPhase(Run& run) {
    if (run.options.printer.empty()) return;
    DestinationList list = enumerateCupsDestinations();
    const std::string& name = run.session->currentPrinter().name;
    if (std::none_of(list.destinations.begin(), list.destinations.end(),
                     [&](const Destination& d) { return d.name() == name; })) {
        Destination self;
        self.queue = run.queue;
        self.description = run.printer->makeAndModel.empty() ? run.queue : run.printer->makeAndModel;
        list.destinations.insert(list.destinations.begin(), self);
    }
    run.switcher = std::make_unique<HostPrinterSwitcher>(
        CurrentPrinter{run.fetched, run.queue, run.printer, run.extensions, *run.session}, std::move(list),
        [&run](const PrinterDescription& printer) {
            auto loaded = loadExtensionsFor(run, printer);
            // Help opens in the new printer's books.
            if (run.frontEnd) run.frontEnd->setHelpFolders(helpFoldersOf(loaded));
            return loaded;
        },
        // The new queue's last-used settings, as when a dialog opens on it.
        [&run](const Destination& d, const PrinterDescription& printer, print::Ticket& ticket) {
            if (!run.options.fresh && run.options.ticketIn.empty()) restoreLastUsed(d.name(), printer, ticket, run.err);
        });
}

// The print session, with the print settings of --ticket-in when given.
Outcome openSessionPhase(Run& run) {
    print::TicketRef settings;
    if (!run.options.ticketIn.empty()) {
        std::string error;
        settings = print::loadTicket(run.options.ticketIn, kHostClient, &error);
        if (!settings) return run.fail(kExitBadInput, "--ticket-in: " + error);
        // Held to what a person could enter; choices the printer lacks never reach the job.
        std::vector<std::string> dropped;
        if (std::string refused = checkTicketIn(*settings, *run.printer, dropped); !refused.empty())
            return run.fail(kExitBadInput, "--ticket-in: " + run.options.ticketIn + ": " + refused);
        if (!dropped.empty()) run.err << run.me << safeMessage("--ticket-in: " + describeDropped(dropped)) << "\n";
    }
    run.session = makeSession(*run.printer, run.queue, run.options.orientation, settings);
    // A queue's defaults and the person's own are where its job starts.
    if (!run.options.printer.empty() && !run.printer->ppdPath.empty()) {
        std::vector<PpdChoice> defaults;
        std::string error;
        if (!queueDefaultChoices(run.queue, run.printer->ppdPath, defaults, error)) return run.fail(kExitBadInput, error);
        applyQueueDefaults(*run.session->printSettings(), defaults);
    }
    // The queue's last-used settings, unless a ticket was handed in or --fresh says not.
    if (!run.options.fresh && run.options.ticketIn.empty())
        restoreLastUsed(run.queue, *run.printer, *run.session->printSettings(), run.err);
    return std::nullopt;
}

Outcome startFrontEndPhase(Run& run, const FrontEndFactory& qt) {
    if (!run.useQt) return std::nullopt;
    std::string error;
    if (qt) run.frontEnd = qt(error);
    else error = "this build has no Qt front end";
    if (!run.frontEnd) {
        run.showError = nullptr;  // there is no window to show it in
        return run.fail(kExitBadInput, "cannot start the Qt front end: " + error);
    }
    run.frontEnd->setHelpFolders(helpFoldersOf(run.extensions));
    run.frontEnd->attach();
    return std::nullopt;
}

// The open dialog driven by the script or by the Qt front end, then the --screenshot;
// what went wrong, or "".
std::string driveDialog(Run& run, PrintDialog& dialog) {
    std::string failure, error;
    if (!run.steps.empty() || !run.options.script.empty()) {
        ScriptRunner::Screenshot shot;
        if (run.frontEnd)
            shot = [&run](ui::Window& w, const std::string& path, std::string& e) {
                return run.frontEnd->screenshot(w, path, e);
            };
        ScriptRunner runner(std::move(run.steps), dialog, *run.session, shot);
        runner.setListing(&run.out);
        if (!runner.run()) failure = runner.failure();
        if (dialog.result() == PrintDialog::Result::Open) dialog.cancel();
    } else {
        run.frontEnd->run(dialog);
    }
    if (failure.empty() && run.frontEnd && !run.options.screenshot.empty() &&
        !run.frontEnd->screenshot(dialog.window(), run.options.screenshot, error))
        failure = "--screenshot: " + error;
    return failure;
}

// Opens the dialog on the chosen pane and drives it; the dialog finishes and the front
// end detaches on every way out. Printed goes on to the outputs.
Outcome runDialogPhase(Run& run) {
    PrintDialog dialog(*run.session, *run.printer, run.extensions);
    choosePrintersPhase(run);
    dialog.setPrinterSwitcher(run.switcher.get());
    dialog.setDocument(run.options.document);
    std::string failure;
    {
        ScopeGuard done([&] {
            dialog.finish();
            if (run.frontEnd) run.frontEnd->detach();
        });
        std::string error;
        if (!dialog.open(run.options.pane, error)) return run.fail(kExitBadInput, error);
        failure = driveDialog(run, dialog);
    }
    if (!failure.empty()) return run.fail(kExitScriptFailed, run.options.script + ": " + failure);
    if (!run.violations.empty() && !run.options.script.empty())
        return run.fail(kExitScriptFailed, run.options.script + ": the host called an extension out of order");
    if (dialog.result() != PrintDialog::Result::Printed) return kExitCancelled;
    return std::nullopt;
}

// The printed ticket to --ticket-out, the lp line, and the job to CUPS.
int writeOutputsPhase(Run& run) {
    const Options& options = run.options;
    const print::Ticket& ticket = *run.session->printSettings();
    std::string error;
    // A ticket that holds a job's passcode is readable by its owner only.
    DictionaryRef jobType;
    const bool secret = print::PMTicketGetCFDictionary(ticket, kJobTypeDictionaryKey, jobType) == noErr && jobType &&
                        jobType->contains(kSecurePrintPasswordKey);
    // The next dialog for this queue starts from what printed; a failure costs only that.
    if (!rememberLastUsed(run.queue, ticket, error)) run.err << run.me << safeMessage(error) << "\n";
    if (!options.ticketOut.empty() && !print::saveTicket(ticket, options.ticketOut, &error, secret ? 0600 : 0644))
        return run.fail(kExitOutputFailed, "--ticket-out: " + error);
    const print::Ticket* pageFormat = run.session->pageFormat().get();
    if (options.lp) {
        bool masked = false;
        run.out << lpCommandLine(run.queue, ticket, options.document, &masked, pageFormat) << "\n";
        if (masked)
            run.err << "printdialog: the job's passcode is not shown in the lp line (job-password=…); "
                       "--submit hands it to CUPS\n";
    }
    if (options.submit) {
        int job = submitJob(run.queue, ticket, options.document, error, pageFormat);
        if (job <= 0) return run.fail(kExitOutputFailed, error);
        run.out << "request id is " << run.queue << "-" << job << "\n";
    }
    return kExitPrinted;
}

}  // namespace

int runPrintDialog(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const FrontEndFactory& qt) {
    Options options;
    std::string error;
    if (!parseCommandLine(args, options, error)) {
        err << "printdialog: " << safeMessage(error) << "\n" << usageText();
        return kExitBadInput;
    }
    if (options.help) {
        out << usageText();
        return kExitPrinted;
    }

    Run run{options, out, err};
    run.showError = [&run, &qt](const std::string& message) {
        std::string error;
        if (!run.frontEnd && qt) run.frontEnd = qt(error);
        if (run.frontEnd) run.frontEnd->showError(hostText("The print dialog cannot open."), message);
    };
    for (auto phase : {chooseLocalePhase, readScriptPhase, chooseFrontEndPhase, openPrinterPhase, checkDocumentPhase,
                       loadExtensionsPhase, openSessionPhase})
        if (Outcome end = phase(run)) return *end;
    if (Outcome end = startFrontEndPhase(run, qt)) return *end;
    Outcome end = runDialogPhase(run);
    run.extensions.clear();  // Release, before anything else goes away
    return end ? *end : writeOutputsPhase(run);
}

}  // namespace ard::host
