// The command line of printdialog.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ard::host {

enum class FrontEndChoice { Automatic, Qt, None };

// PMOrientation values of the page-format ticket.
enum class Orientation : int { Portrait = 1, Landscape = 2, ReversePortrait = 3, ReverseLandscape = 4 };

struct Options {
    std::string ppd;                   // --ppd FILE
    std::string printer;               // --printer QUEUE
    std::vector<std::string> plugins;  // --plugins DIR, in the order given
    Orientation orientation = Orientation::Portrait;
    std::string ticketIn, ticketOut;   // --ticket-in / --ticket-out
    std::string script;                // --script FILE
    std::string pane;                  // --pane TITLE: the pane to open on
    std::string locale;                // --locale NAME: number style and measurement system
    FrontEndChoice frontEnd = FrontEndChoice::Automatic;
    std::string screenshot;            // --screenshot FILE
    int scale = 1;                     // --scale N: device pixels per point (1 or 2)
    bool lp = false;                   // --lp
    bool submit = false;               // --submit
    bool help = false;                 // --help
    bool fresh = false;                // --fresh: not the queue's last-used settings
    std::string document;              // DOCUMENT
};

// Parses argv (argv[0] is the program). On a bad command line returns false with a
// message naming the problem.
bool parseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error);

// The usage text printed by --help and after a bad command line.
const char* usageText();

}  // namespace ard::host
