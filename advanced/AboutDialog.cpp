/*
 * Fills a window from the interface file with the printer model, version and trademark texts, runs
 * it modally and takes its event handler off again. The model comes from the printer-info ticket
 * of the current print session, the other texts and the picture from the bundle. Each part is
 * filled independently, so a missing picture or model name leaves the rest of the dialog working.
 */
#include "advanced/AboutDialog.h"

#include <cstdio>

#include "common/dialogs/Localization.h"
#include "common/ticket/TicketAccess.h"
#include "platform/core/Bundle.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "shell/BuiltInPanel.h"

namespace ard::advanced {

namespace {
constexpr const char* kInterfaceFile = "NewAboutPanel";
constexpr const char* kWindowName = "About";
constexpr const char* kBrandImage = "Brand_About.png";
constexpr const char* kMakerPrefix = "Tarvo ";
constexpr FourCC kCloseCommand{"CLOS"};
enum : std::int32_t { kBrandView = 1, kModelText = 2, kVersionText = 3, kTrademarkText = 4, kCloseButton = 5 };

// The printer's make and model from the printer-info ticket of the current session.
std::optional<std::string> currentMakeAndModel() {
    print::TicketRef info;
    // A failed lookup and a successful one without a ticket are treated alike, since info is
    // dereferenced below.
    if (GetTicketFromSession(GetCurrentPrintSession(), print::kPrinterInfoTicket, info) != noErr || !info)
        return std::nullopt;
    std::string name;
    if (print::PMTicketGetCFString(*info, print::kMakeAndModelName, name) != noErr) return std::nullopt;
    return name;
}

// A control missing from the interface file is skipped, so its text is left out and the dialog
// still opens.
void setText(ui::Control* control, const std::string& text) {
    if (!control) return;
    control->setText(text);
    control->redraw();
}
}  // namespace

// Strips the prefix repeatedly, so a doubled maker name goes completely. The prefix ends in a
// space: a name whose last word is the maker's, with no space after it, keeps that word. A name
// made of nothing but prefixes becomes empty.
std::string AboutModelText(std::string_view name) {
    if (name.find("Tarvo") == std::string_view::npos) return std::string(name);
    const std::string_view prefix(kMakerPrefix);
    while (name.starts_with(prefix)) name.remove_prefix(prefix.size());
    while (name.ends_with(prefix)) name.remove_suffix(prefix.size());
    return std::string(name);
}

std::string AboutVersionText(const Bundle& bundle) {
    auto label = bundle.findLocalizedString("DriverVersion");
    const Value* shortVersion = bundle.infoValue("CFBundleShortVersionString");
    const Value* version = bundle.infoValue("CFBundleVersion");
    // Both Info values must exist and be strings, or the line stays empty. With the label
    // "Version" and the values "2.1" and "45" the result is "Version 2.1 (45)".
    if (!label || !shortVersion || !shortVersion->string() || !version || !version->string()) return {};
    return StringWithFormat("%@ %@ (%@)", *label, *shortVersion->string(), *version->string());
}

void RunModalAboutDialog(const Bundle& bundle) {
    shell::PanelWindow dialog(&bundle, kInterfaceFile, kWindowName);
    if (!dialog) return;
    ui::Window* window = dialog.window();
    auto find = [&dialog](std::int32_t n) { return dialog.control(n); };
    SetLocalizedWindowTitle(&bundle, "About", window);
    SetLocalizedControlTitle(&bundle, "AboutClose", find(kCloseButton));

    // The cast gives null both for a missing control and for one that is not an image view; either
    // way the picture is left out.
    if (auto* view = dynamic_cast<ui::ImageView*>(find(kBrandView))) {
        std::string path = bundle.resourcePath(kBrandImage);
        if (auto image = path.empty() ? nullptr : graphics::loadImageFile(path)) view->setImage(image, kBrandImage);
    }
    if (auto name = currentMakeAndModel()) {
        setText(find(kModelText), AboutModelText(*name));
    } else {
        std::fprintf(stderr, "ERROR: Could not find kPMMakeAndModelNameKey in PMTicket\t. File:%s\t Line:%d\n", "About",
                     __LINE__);
    }
    setText(find(kVersionText), AboutVersionText(bundle));
    setText(find(kTrademarkText), bundle.localizedString("TarvoTrademarkNotice"));

    ui::Application& app = ui::Application::shared();
    auto handler = window->installHandler({ui::kEventCommandProcess, ui::kEventWindowClose},
                                          [window, &app](ui::Event& e) -> OSStatus {
                                              // Other commands are reported as unhandled so that
                                              // they can go on to other handlers; a window close
                                              // event passes this test and ends the loop.
                                              if (e.type == ui::kEventCommandProcess && e.command.id != kCloseCommand)
                                                  return eventNotHandledErr;
                                              app.quitModalLoop(*window);
                                              return noErr;
                                          });
    app.runModalLoop(*window);
    // The handler holds a plain pointer to the window, so it is removed before dialog goes out of
    // scope.
    handler.remove();
}

}  // namespace ard::advanced
