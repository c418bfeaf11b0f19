/*
 * Turns the argument list into an Options value in one pass, then checks the combinations that no
 * single argument can decide. Options that just store a string go through a table of member
 * pointers; the others have their own branches, and what is left is the document or an error. The
 * first problem ends parsing with false and a message in error, and options may then be partly
 * filled.
 */
#include "host/CommandLine.h"

#include <string_view>

namespace ard::host {

namespace {

struct OrientationName {
    std::string_view name;
    Orientation value;
};
// The same names are spelled out in usageText and in the unknown-orientation message, so a new
// entry has to be added there too.
constexpr OrientationName kOrientations[] = {
    {"portrait", Orientation::Portrait},
    {"landscape", Orientation::Landscape},
    {"reverse-portrait", Orientation::ReversePortrait},
    {"reverse-landscape", Orientation::ReverseLandscape},
};

}  // namespace

const char* usageText() {
    return "usage: printdialog [--ppd FILE | --printer QUEUE] [--plugins DIR]...\n"
           "                   [--orientation portrait|landscape|reverse-portrait|reverse-landscape]\n"
           "                   [--ticket-in FILE] [--ticket-out FILE] [--script FILE] [--pane TITLE]\n"
           "                   [--locale NAME] [--scale 1|2] [--fresh]\n"
           "                   [--front-end qt|none] [--screenshot FILE] [--lp] [--submit] [DOCUMENT]\n";
}

bool parseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error) {
    // Clears results of an earlier call, which the "given twice" tests would otherwise take for
    // repeated options.
    options = Options{};
    // Options that take a value, and where the value goes.
    struct Valued {
        std::string_view flag;
        std::string Options::*field;
    };
    const Valued valued[] = {
        {"--ppd", &Options::ppd},           {"--printer", &Options::printer},     {"--ticket-in", &Options::ticketIn},
        {"--ticket-out", &Options::ticketOut}, {"--script", &Options::script},    {"--screenshot", &Options::screenshot},
        {"--pane", &Options::pane},         {"--locale", &Options::locale},
    };
    // Starts at 1 because args[0] is not read as an option.
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string_view a = args[i];
        std::string value;
        bool hasInlineValue = false;
        std::string_view flag = a;
        if (a.size() > 2 && a.substr(0, 2) == "--") {
            // Splits at the first equals sign, so "--ppd=a=b.ppd" gives the flag "--ppd" and the
            // value "a=b.ppd".
            if (auto eq = a.find('='); eq != std::string_view::npos) {
                flag = a.substr(0, eq);
                value = std::string(a.substr(eq + 1));
                hasInlineValue = true;
            }
        }
        auto takeValue = [&](std::string& out) {
            if (hasInlineValue) {
                out = value;
            } else if (i + 1 < args.size()) {
                // Advances the outer loop's index so the value is not parsed again as an argument.
                // It is taken as it stands, even with a leading dash.
                out = args[++i];
            } else {
                error = std::string(flag) + " needs a value";
                return false;
            }
            if (out.empty()) {
                error = std::string(flag) + " needs a non-empty value";
                return false;
            }
            return true;
        };
        bool matched = false;
        for (const auto& v : valued) {
            if (flag != v.flag) continue;
            // A non-empty field means the option was already seen; this works because takeValue
            // refuses empty values.
            if (!(options.*v.field).empty()) {
                error = std::string(flag) + " given twice";
                return false;
            }
            if (!takeValue(options.*v.field)) return false;
            matched = true;
        }
        if (matched) continue;
        if (flag == "--plugins") {
            std::string dir;
            if (!takeValue(dir)) return false;
            // May be repeated; directories keep their command-line order.
            options.plugins.push_back(dir);
        } else if (flag == "--orientation") {
            std::string name;
            if (!takeValue(name)) return false;
            bool known = false;
            for (const auto& o : kOrientations)
                if (o.name == name) {
                    options.orientation = o.value;
                    known = true;
                }
            if (!known) {
                error = "--orientation: unknown orientation \"" + name +
                        "\" (portrait, landscape, reverse-portrait or reverse-landscape)";
                return false;
            }
        } else if (flag == "--scale") {
            std::string n;
            if (!takeValue(n)) return false;
            if (n != "1" && n != "2") {
                error = "--scale: " + n + " is not 1 or 2";
                return false;
            }
            options.scale = n == "2" ? 2 : 1;
        } else if (flag == "--front-end") {
            std::string name;
            if (!takeValue(name)) return false;
            if (name == "qt") options.frontEnd = FrontEndChoice::Qt;
            else if (name == "none") options.frontEnd = FrontEndChoice::None;
            else {
                error = "--front-end: unknown front end \"" + name + "\" (qt or none)";
                return false;
            }
        } else if ((flag == "--lp" || flag == "--submit" || flag == "--help" || flag == "-h" || flag == "--fresh") &&
                   !hasInlineValue) {
            if (flag == "--lp") options.lp = true;
            else if (flag == "--fresh") options.fresh = true;
            else if (flag == "--submit") options.submit = true;
            else options.help = true;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + std::string(a);
            return false;
        } else if (!options.document.empty()) {
            error = "more than one document: " + options.document + " and " + std::string(a);
            return false;
        } else {
            options.document = std::string(a);
        }
    }
    // Help skips the checks below, but an error in any argument has already returned false.
    if (options.help) return true;
    // Equal emptiness means neither or both were given; an empty ppd then tells which.
    if (options.ppd.empty() == options.printer.empty()) {
        error = options.ppd.empty() ? "one of --ppd FILE or --printer QUEUE is required"
                                    : "--ppd and --printer exclude each other";
        return false;
    }
    if (options.submit && (options.printer.empty() || options.document.empty())) {
        error = "--submit needs --printer QUEUE and a DOCUMENT";
        return false;
    }
    return true;
}

}  // namespace ard::host
