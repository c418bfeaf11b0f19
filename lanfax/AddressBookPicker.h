// The address book picker: every phone number of every person in the user's address book
// as a candidate recipient, listed by group ("All" and the book's groups) and narrowed by
// a search text; the chosen ones are added to the job's recipient list.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lanfax/FaxRecipient.h"

namespace ard {
class Bundle;

// The candidates of the book by group name: the localised "All" holds every candidate, a
// group's name those of its members; each person once per phone number.
using PickerCandidates = std::map<std::string, std::vector<FaxRecipientRef>>;
PickerCandidates InitializeFaxABPicker(const Bundle* bundle, addressbook::AddressBook& book);

// First and last name of a person as a recipient shows it: a company's organization as
// first name and no last name.
void RecipientNamesFromPerson(const addressbook::ABRecord& person, bool company, FaxField& first, FaxField& last);

// Whether a candidate is shown for the search text: last name, first name, fax number or
// its label begins with it, ignoring case; every candidate for an empty text.
bool CandidateMatchesSearch(const FaxRecipient& candidate, const std::string& search);

// 1 when recipients were added, 2 when cancelled, or the status of loading the window.
std::int32_t RunModalFaxABPicker(const Bundle* bundle, FaxRecipientList& list);

}  // namespace ard
