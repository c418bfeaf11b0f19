// What the host reads from a printer's PPD file: the printer's make and model, its
// default page size, the dialog extensions it names, and the options a person can
// review. A queue's PPD is fetched from CUPS into a temporary file first.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/print/SharedPPD.h"
#include "platform/print/Ticket.h"

namespace ard::host {

struct PpdChoiceText {
    std::string keyword, text;
};
struct PpdOptionText {
    enum class Kind { PickOne, Boolean, PickMany };
    std::string keyword, text;
    std::string defaultChoice;
    std::vector<PpdChoiceText> choices;
    Kind kind = Kind::PickOne;
    std::string group, groupText;  // the group's keyword and text ("InstallableOptions")
};

struct PrinterDescription {
    std::string ppdPath;
    std::string makeAndModel;              // *ModelName, else *NickName
    std::string defaultPageSize;           // choice keyword of the default PageSize
    print::PMRect paperRect;               // 0,0 - length,width of the default size in points
    std::vector<std::string> extensions;   // *APDialogExtension values, in file order
    std::vector<PpdOptionText> options;    // every option, for summaries
    // The parse the description was read from, held for the dialog's life so that the
    // extensions read the same parse instead of parsing the file again.
    print::SharedPPDRef ppd;
};

// Reads the PPD at path. nullopt with a message naming the file and the problem.
std::optional<PrinterDescription> readPrinterDescription(const std::string& path, std::string& error);

// A PPD fetched from CUPS for a queue; the temporary file goes away with the object.
class FetchedPpd {
public:
    FetchedPpd() = default;
    ~FetchedPpd();
    FetchedPpd(FetchedPpd&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    FetchedPpd& operator=(FetchedPpd&& other) noexcept;
    FetchedPpd(const FetchedPpd&) = delete;

    // Asks the CUPS server (CUPS_SERVER or the default) for the queue's PPD. false with
    // a message when the server cannot be reached, the queue is unknown or has no PPD
    // (*noPpd tells the last apart: a driverless queue).
    bool fetch(const std::string& queue, std::string& error, bool* noPpd = nullptr);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The label of a choice in the printer's options, or the keyword itself.
std::string choiceText(const PrinterDescription& printer, const std::string& option, const std::string& choice);
// The label of an option, or its keyword.
std::string optionText(const PrinterDescription& printer, const std::string& option);

}  // namespace ard::host
