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

#include "host/Extension.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/core/PropertyList.h"
#include "platform/print/TicketFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

using namespace ard;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = plist::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    std::string error;
    print::TicketRef settings = print::ticketFromPropertyList(*parsed.value, "fuzz", &error);
    if (!settings) return 0;
    static const auto description =
        host::readPrinterDescription(std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110A.ppd", error);
    if (!description) std::abort();
    auto session = host::makeSession(*description, "fuzz", host::Orientation::Landscape, settings);
    auto& app = ui::Application::shared();
    ui::Window* window = app.createWindow("Print", ui::Rect::fromSize(0, 0, 600, 600));
    ui::Control* pane = ui::createControl(window->root(), ui::ControlKind::UserPane, ui::ControlID{FourCC("Hdlg"), 100},
                                          ui::Rect::fromSize(20, 20, 540, 491));
    window->show();
    {
        auto extension = host::Extension::load(std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin", nullptr, error);
        if (extension && extension->prologue() == noErr && extension->initialize(*pane, *session) == noErr &&
            extension->open() == noErr) {
            extension->sync(*session, false);
            const Value first = print::ticketToPropertyList(*session->printSettings());
            extension->sync(*session, true);
            extension->sync(*session, false);
            const Value second = print::ticketToPropertyList(*session->printSettings());
            if (!(first == second)) {
                std::fprintf(stderr, "first write:\n%s\nsecond write:\n%s\n", plist::toXml(first).c_str(),
                             plist::toXml(second).c_str());
                std::abort();
            }
            extension->close();
            extension->terminate(noErr);
        }
    }
    app.disposeWindow(window);
    return 0;
}
