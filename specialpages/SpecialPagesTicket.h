// The insert and exception lists in the print-settings ticket.
#pragma once
#include "platform/core/Status.h"
#include "platform/print/Ticket.h"
#include "specialpages/ExceptionPageList.h"
#include "specialpages/InsertList.h"

namespace ard {

// Stores the list's array under key (client "com.tarvo.print"); an empty list removes
// the key instead. Returns the ticket's status.
OSStatus WriteSpecialPageList(print::Ticket& ticket, const char* key, const SpecialPageList& list);

// Empties list, then merges the records of the array under key with add. A missing key
// or one of another type leaves the list empty.
OSStatus ReadSpecialPageList(const print::Ticket& ticket, const char* key, SpecialPageList& list);

}  // namespace ard
