// The dialogs that put recipients into a LAN fax job's list: add and edit a recipient
// (typed, optionally saved to the address book as a new person), pick recipients from the
// address book by group and search text, and save the list as an address-book group.
// They add through AddRecipient, so the duplicate question applies, and keep the list
// within kMaxFaxRecipients.
#pragma once
#include <cstdint>

#include "lanfax/FaxRecipient.h"

namespace ard {
class Bundle;
namespace ui {
class Window;
}

// Each returns 1 when confirmed (the list changed or the group was saved), 2 when
// cancelled, or the status of loading the window.
std::int32_t RunModalAddFaxRecipientDialog(const Bundle* bundle, FaxRecipientList& list);
std::int32_t RunModalEditFaxRecipientDialog(const Bundle* bundle, FaxRecipientList& list, FaxRecipient* recipient);
std::int32_t RunModalSaveGroupDialog(const Bundle* bundle, FaxRecipientList& list);

// Reads the recipient dialog's fields into recipient: the name (required) as first name,
// then the fax number (required), organization, telephone number, e-mail address and
// mailbox, an empty field making its value absent. False, after a notice, when a required
// field is empty (recipient unchanged).
bool SyncDialogToFaxRecipient(const Bundle* bundle, ui::Window& window, FaxRecipient& recipient);

}  // namespace ard
