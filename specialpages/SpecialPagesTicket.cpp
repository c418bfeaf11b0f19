/*
 * Moves an insert or exception list between memory and one ticket key, leaving the record format
 * to the list's own asTicket and addFromTicket.
 */
#include "specialpages/SpecialPagesTicket.h"

#include "common/ticket/TicketAccess.h"

namespace ard {

OSStatus WriteSpecialPageList(print::Ticket& ticket, const char* key, const SpecialPageList& list) {
    if (!key) return paramErr;
    auto array = list.asTicket();
    if (!array) return print::PMTicketReleaseItem(ticket, key);
    return print::PMTicketSetCFArray(ticket, kClientSpecialPages, key, array);
}

OSStatus ReadSpecialPageList(const print::Ticket& ticket, const char* key, SpecialPageList& list) {
    if (!key) return paramErr;
    list.clear();
    ArrayRef array;
    // A failed fetch counts as an empty list, not as an error.
    if (print::PMTicketGetCFArray(ticket, key, array) != noErr) return noErr;
    return list.addFromTicket(array);
}

}  // namespace ard
