// The Trellan extension of the build opened for a fuzz input as the print dialog opens it:
// loaded, Prologue, Initialize into a pane of a new window for a session on the printer,
// Open; then the target's body; then Close and Terminate, and the window goes.
#pragma once
#include <functional>

#include "host/Extension.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/print/PrintSession.h"
#include "platform/print/Ticket.h"
#include "platform/ui/Window.h"

namespace ard::fuzz {

using TrellanBody = std::function<void(ui::Window& window, print::PrintSession& session, host::Extension& extension)>;

// Runs body with the extension open on printer with settings as the print settings. Returns
// false, without running body, when the extension does not load or open.
bool WithTrellanOpen(const host::PrinterDescription& printer, host::Orientation orientation,
                     const print::TicketRef& settings, const TrellanBody& body);

}  // namespace ard::fuzz
