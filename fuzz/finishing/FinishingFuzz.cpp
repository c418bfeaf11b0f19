// Tickets are outside input (--ticket-in, a host's saved settings). Any property list is
// read by the Paper/Output panel of the real extension on one of the sample printers;
// then every finishing item is chosen, the ticket written and read again. Whatever the
// ticket held, every finishing choice the panel writes is one the PPD has.
#define _PPD_DEPRECATED
#include <cups/ppd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzTickets.h"
#include "fuzz/support/TrellanSession.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace {

using namespace ard;

const char* const kModels[] = {"Ardenta7110A", "Ardenta7110", "Ardenta7105A", "Ardenta7105", "Ardenta7100"};

ui::ControlID tpde(std::int32_t n) { return ui::ControlID{FourCC("TPDE"), n}; }

// Every item of a finishing control's menu but the booklet dialog, which is modal.
void ChooseEveryItem(ui::Window& window, std::int32_t id) {
    ui::Control* control = window.findControl(tpde(id));
    if (!control || !control->menu()) return;
    const int count = control->menu()->count();
    for (int i = 1; i <= count; ++i) {
        const ui::MenuItem* item = control->menu()->item(i);
        if (!item || item->separator || item->command == FourCC("Bkcr")) continue;
        ui::chooseMenuItem(*control, i);
    }
}

void CheckChoices(const print::Ticket& ticket, ppd_file_t* ppd) {
    for (const char* keyword : {"StapleLocation", "TRPunch", "TRFold"}) {
        const std::string* choice = ticket.ppdDict()->getString(keyword);
        if (!choice || !ppdFindOption(ppd, keyword)) continue;
        if (!ppdFindChoice(ppdFindOption(ppd, keyword), choice->c_str())) {
            std::fprintf(stderr, "%s = %s is not a choice of the PPD\n", keyword, choice->c_str());
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string ppdPath = std::string(ARD_SOURCE_DIR) + "/examples/ppd/" + kModels[data[0] % 5] + ".ppd";
    print::TicketRef settings = fuzz::TicketFromBytes(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!settings) return 0;

    std::string error;
    auto description = host::readPrinterDescription(ppdPath, error);
    if (!description) return 0;
    fuzz::WithTrellanOpen(*description, host::Orientation::Portrait, settings,
                          [&](ui::Window& window, print::PrintSession& session, host::Extension& extension) {
                              for (std::int32_t id : {123, 113, 116}) ChooseEveryItem(window, id);
                              extension.sync(session, false);
                              if (ppd_file_t* ppd = ppdOpenFile(ppdPath.c_str())) {
                                  CheckChoices(*session.printSettings(), ppd);
                                  ppdClose(ppd);
                              }
                              extension.sync(session, true);
                          });
    return 0;
}
