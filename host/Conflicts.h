// The conflicts among a job's PPD choices, as the PPD's constraints (UIConstraints and
// cupsUIConstraints) define them, each explained in one sentence in the PPD's own
// translated texts, and the resolution libcups proposes.
//
// The check keeps its own marks on the printer's shared parse and marks only the choices
// that changed since it last ran, so that a check after one change costs a fraction of
// marking the whole ticket again; the first check marks the PPD's defaults, then every
// choice of the ticket.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/PrinterDescription.h"
#include "host/QueueDefaults.h"
#include "platform/core/Value.h"
#include "platform/print/SharedPPD.h"

namespace ard::host {

struct Conflict {
    // first is the choice the person made last (or the job's side of a conflict with the
    // installed hardware); kept is the side a fix leaves as it is.
    PpdChoice first, second;
    bool keepFirst = true;
    std::string text;  // "Booklet (Finishing) cannot be combined with Output Tray: Mailbox 2."
};

class ConflictCheck {
public:
    ConflictCheck() = default;
    // The checker of printer; nothing conflicts for a printer without a PPD.
    explicit ConflictCheck(const PrinterDescription& printer);
    ConflictCheck(const ConflictCheck&) = delete;
    ConflictCheck& operator=(const ConflictCheck&) = delete;

    // The conflicts among choices (the ticket's PPD-choice dictionary), in the order of
    // the PPD's constraints. Unchanged choices give the last answer without asking libcups.
    const std::vector<Conflict>& check(const Dictionary& choices);
    const std::vector<Conflict>& conflicts() const { return conflicts_; }

    // The choices libcups proposes to change so that nothing conflicts, keeping the kept
    // side of every conflict (installed hardware is never changed); nullopt when it finds
    // none. Call after check with the same choices.
    std::optional<std::vector<PpdChoice>> resolution();
    // For when the kept sides rule each other out: the resolution that holds the kept side
    // of one conflict only, the newest kept choice first; nullopt when none has one.
    // Check again after applying it.
    std::optional<std::vector<PpdChoice>> firstResolution();
    // For when libcups resolves nothing (a conflict among the installed options themselves
    // blocks every proposal): one other choice for the giving side of one conflict, the
    // PPD's default first, that leaves fewer conflicts among choices; nullopt when none
    // does. Installed hardware and the page size are never changed. The last answer stays
    // that of choices.
    std::optional<PpdChoice> reducingChange(const Dictionary& choices);
    // Whether keyword is an installed-hardware option (the PPD's "InstallableOptions").
    bool installable(const std::string& keyword) const;

private:
    std::optional<std::vector<PpdChoice>> resolve(const std::map<std::string, std::string>& kept);
    void mark(const Dictionary& choices);
    std::string sentence(const PpdChoice& first, const PpdChoice& second) const;

    const PrinterDescription* printer_ = nullptr;
    print::PPDMarks marks_;
    bool marked_ = false;
    std::map<std::string, std::string> markedChoices_;  // what the marks hold, from the ticket
    std::map<std::string, std::uint64_t> changedAt_;    // when a keyword's choice last changed
    std::uint64_t clock_ = 0;
    std::vector<Conflict> conflicts_;
};

}  // namespace ard::host
