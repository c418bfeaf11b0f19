// The job attributes a ticket implies where a standard IPP attribute exists, so that a
// job handed to CUPS carries its name, hold, passcode and accounting codes, and not only
// the PPD choices. Which ticket item travels how is listed in docs/job-options.md.
#pragma once
#include <string>
#include <vector>

#include "platform/core/LocalTime.h"
#include "platform/print/Ticket.h"

namespace ard::host {

struct JobAttribute {
    std::string name;
    std::string value;
    bool secret = false;  // never shown: the lp line masks it, messages leave it out
};

// The job's title: the saved job's own name for a job saved on the printer that does not
// take the document's name, else the document's file name.
std::string jobTitle(const print::Ticket& settings, const std::string& document);

// In this order, each only where the ticket implies it: "job-password" and
// "job-password-encryption" ("none") for a secure or protected job; "job-hold-until" for
// a delayed job (the release time as "HH:MM" UTC when it lies within the next 24 hours,
// else "indefinite"; nothing when it has passed); "job-accounting-user-id" and
// "job-account-id" for the accounting systems that use those codes; "sides" from the
// PPD's Duplex choice and "print-color-mode" from the colour choices.
std::vector<JobAttribute> jobAttributes(const print::Ticket& settings, Instant now);

// The "job-hold-until" value for a release at a wall-clock count, counted from now.
std::string holdUntil(WallClock release, Instant now);

}  // namespace ard::host
