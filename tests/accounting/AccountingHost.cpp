/*
 * Loads the accounting bundle, gets its operations table through the plug-in interface and runs it
 * against a session, ticket and dialog window built for the test. A test puts items into the
 * ticket, calls initialize() or initializeAndOpen(), queues driver actions and plays them, then
 * syncs before reading the ticket back. Fixture and session share that ticket, and the printed
 * flag tells the test whether the print command reached the dialog. Teardown undoes the setup from
 * the newest piece back: context, handlers, windows, driver, interface, instance.
 */
#include "tests/accounting/AccountingHost.h"

#include <cstdlib>

#include "platform/core/Uuid.h"
#include "platform/plugin/Boundary.h"
#include "platform/ui/Application.h"

namespace ard::test {

namespace {

constexpr const char* kAccountingFactory = "43B48260-BC79-4C91-A555-6E7DBA634CD2";

// Searches depth first, testing a child before its descendants. The parent itself is not tested,
// and null means no match.
ui::Control* findIn(ui::Control& parent, ui::ControlID id) {
    for (const auto& child : parent.children()) {
        if (child->id() == id) return child.get();
        if (ui::Control* found = findIn(*child, id)) return found;
    }
    return nullptr;
}

}  // namespace

void AccountingHost::SetUp() {
    ::setenv("ARD_CONSOLE_USER", kTestConsoleUser, 1);
    std::string error;
    plugin = plugin::load(std::string(ARD_BUNDLE_DIR) + "/Accounting.plugin", &error);
    ASSERT_TRUE(plugin) << error;
    PDEFactoryFunction factory = plugin->factoryFunction(*Uuid::parse(kAccountingFactory));
    ASSERT_TRUE(factory);
    instance_ = factory(nullptr, plugin::bytesFromUuid(*Uuid::parse(PDE_TYPE_PRINT_DIALOG_EXTENSION)));
    ASSERT_TRUE(instance_);
    // The instance points to a pointer to its function table, hence the single dereference. The
    // interface obtained from it is a second reference, which TearDown releases separately.
    auto* unknown = *static_cast<PDEIUnknownTable**>(instance_);
    void* object = nullptr;
    ASSERT_EQ(unknown->QueryInterface(instance_, plugin::bytesFromUuid(*Uuid::parse(PDE_INTERFACE_DIALOG_EXTENSION)),
                                      &object),
              noErr);
    interface_ = static_cast<PDEInterface*>(object);
    ASSERT_TRUE(interface_ && interface_->operations);
    ops = interface_->operations;

    session = std::make_unique<print::PrintSession>();
    session->setCurrentPrinter({"Ardenta7110", std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110.ppd",
                                "Tarvo Ardenta 7110"});
    ticket = print::Ticket::create();
    session->setTicket(print::kPrintSettingsTicket, ticket);

    driver.attach();
    auto& app = ui::Application::shared();
    dialog = app.createWindow("PrintDialog", ui::Rect::fromSize(0, 0, 500, 460));
    ui::Control& root = dialog->root();
    pane = ui::createControl(root, ui::ControlKind::UserPane, {FourCC("Hdlg"), 101}, ui::Rect::fromSize(20, 40, 300, 360));
    ui::Control* cancel = ui::createControl(root, ui::ControlKind::PushButton, kCancelButton, ui::Rect::fromSize(300, 420, 90, 24));
    cancel->setCommand(FourCC("not!"));
    ui::Control* print = ui::createControl(root, ui::ControlKind::PushButton, kPrintButton, ui::Rect::fromSize(400, 420, 90, 24));
    print->setCommand(FourCC("ok  "));
    dialog->setDefaultButton(print);
    dialog->setCancelButton(cancel);
    // The dialog's own handler goes in first, so the extension's runs before it.
    handlers_.push_back(dialog->installHandler({ui::kEventCommandProcess}, [this](ui::Event& e) {
        // Other commands stay unhandled so that they can travel on. If the extension handles the
        // print command first, this handler does not see it and printed stays false, which is how
        // a refused job shows.
        if (e.command.id != FourCC("ok  ")) return eventNotHandledErr;
        printed = true;
        return noErr;
    }));
    dialog->show();
}

void AccountingHost::TearDown() {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the pointers are tested
    // before use. The context is null in a test that did not get through Prologue. Terminate comes
    // while the pane still exists.
    if (context) EXPECT_EQ(ops->Terminate(context, noErr), noErr);
    handlers_.clear();
    auto& app = ui::Application::shared();
    while (!app.windows().empty()) app.disposeWindow(app.windows().back().get());
    driver.detach();
    if (interface_) ops->Release(&interface_);
    if (instance_) (*static_cast<PDEIUnknownTable**>(instance_))->Release(instance_);
}

// The status of Initialize is stored rather than asserted, so a test can examine it itself;
// initializeAndOpen() insists on noErr.
void AccountingHost::initialize() {
    std::uint32_t creator = 0, flags = 0;
    ASSERT_EQ(ops->Prologue(&context, &creator, &kind, &title, &maxWidth, &maxHeight), noErr);
    ASSERT_TRUE(context);
    EXPECT_EQ(creator, FourCC("pde ").value);
    initializeStatus = ops->Initialize(context, &flags, nullptr, plugin::toC(pane),
                                       plugin::toC(session.get()));
}

void AccountingHost::initializeAndOpen() {
    initialize();
    ASSERT_EQ(initializeStatus, noErr);
    ASSERT_EQ(ops->Open(context), noErr);
    ASSERT_TRUE(control(100)) << "the panel view is not in the pane";
}

OSStatus AccountingHost::sync(bool reinitialize) {
    return ops->Sync(context, plugin::toC(session.get()), reinitialize);
}

void AccountingHost::play() { EXPECT_TRUE(driver.run()) << driver.failure(); }

bool AccountingHost::clickPrint() {
    // Reset first, so a job printed earlier in the same test cannot count for this click.
    printed = false;
    driver.click(kPrintButton);
    play();
    return printed;
}

// Searches below the pane alone, so the dialog's buttons and the controls of prompt windows are
// not found here.
ui::Control* AccountingHost::control(std::int32_t number) const { return findIn(*pane, tpde(number)); }

std::string AccountingHost::text(const std::string& key, std::initializer_list<int> numbers) const {
    std::string out = plugin->bundle()->localizedString(key);
    // With {1, 32} the first "%d" becomes 1 and the second 32. Searching from the start again is
    // fine because inserted digits cannot form a new "%d". Surplus numbers are dropped, and
    // surplus placeholders stay in the text.
    for (int n : numbers) {
        auto at = out.find("%d");
        if (at == std::string::npos) break;
        out.replace(at, 2, std::to_string(n));
    }
    return out;
}

void AccountingHost::preset(const char* key, std::int32_t value) {
    print::PMTicketSetSInt32(*ticket, "com.pmvendor.printingmanager", key, value);
}

void AccountingHost::preset(const char* key, const std::string& value) {
    print::PMTicketSetCFString(*ticket, "com.pmvendor.printingmanager", key, value);
}

std::optional<std::int32_t> AccountingHost::number(const char* key) const {
    std::int32_t value = 0;
    // A failed read of whatever kind becomes nullopt, so comparing the result with an expected
    // number also fails when the item is absent.
    if (print::PMTicketGetSInt32(*ticket, key, value) != noErr) return std::nullopt;
    return value;
}

std::optional<std::string> AccountingHost::string(const char* key) const {
    std::string value;
    if (print::PMTicketGetCFString(*ticket, key, value) != noErr) return std::nullopt;
    return value;
}

}  // namespace ard::test
