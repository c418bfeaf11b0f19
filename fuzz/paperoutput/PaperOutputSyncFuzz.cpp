// Print-settings tickets of any shape (a ticket property list read from the bytes) through
// the Trellan extension on the sample printer, whose first panel is Paper/Output: the
// extension reads the ticket (Initialize) and writes it, then reads and writes its own
// result again. Nothing may crash, and the second write must equal the first.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzTickets.h"
#include "fuzz/support/TrellanSession.h"
#include "platform/core/PropertyList.h"
#include "platform/print/TicketFile.h"

using namespace ard;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    print::TicketRef settings = fuzz::TicketFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!settings) return 0;
    std::string error;
    static const auto description =
        host::readPrinterDescription(std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110A.ppd", error);
    if (!description) std::abort();
    fuzz::WithTrellanOpen(*description, host::Orientation::Landscape, settings,
                          [](ui::Window&, print::PrintSession& session, host::Extension& extension) {
                              extension.sync(session, false);
                              const Value first = print::ticketToPropertyList(*session.printSettings());
                              extension.sync(session, true);
                              extension.sync(session, false);
                              const Value second = print::ticketToPropertyList(*session.printSettings());
                              if (!(first == second)) {
                                  std::fprintf(stderr, "first write:\n%s\nsecond write:\n%s\n", plist::toXml(first).c_str(),
                                               plist::toXml(second).c_str());
                                  std::abort();
                              }
                          });
    return 0;
}
