/*
 * Loads a plug-in bundle, obtains its dialog-extension interface in COM style and forwards the
 * dialog's calls to it. Each operation is first recorded with the protocol check, and one that
 * comes out of order is reported and not passed on, except Release, which goes ahead regardless.
 * prologue comes first, then initialize; open, close, sync and summary also need initialize to
 * have succeeded. The destructor terminates an extension that is still running and gives back its
 * objects.
 */
#include "host/Extension.h"

#include "platform/core/Uuid.h"
#include "platform/plugin/Boundary.h"

namespace ard::host {

namespace {

// A COM-style object begins with a pointer to its function table, so the instance is read as a
// pointer to that pointer.
PDEIUnknownTable* unknownTable(void* instance) { return *static_cast<PDEIUnknownTable**>(instance); }

// Trailing slashes go first, or "/x/Foo.plugin/" would give an empty name. Without any slash, npos
// + 1 is 0 and the whole text is returned.
std::string bundleNameOf(const std::string& path) {
    std::string p = path;
    while (!p.empty() && p.back() == '/') p.pop_back();
    return p.substr(p.find_last_of('/') + 1);
}

}  // namespace

Extension::Extension(plugin::LoadedPluginRef plugin, Reporter reporter)
    : plugin_(std::move(plugin)), reporter_(std::move(reporter)), check_(bundleNameOf(plugin_->bundle()->path())),
      bundleName_(bundleNameOf(plugin_->bundle()->path())) {}

std::unique_ptr<Extension> Extension::load(const std::string& bundlePath, Reporter reporter, std::string& error) {
    auto plugin = plugin::load(bundlePath, &error);
    if (!plugin) return nullptr;
    // Held from here on, so that each later failure can simply return: the destructor releases
    // whatever exists by then.
    std::unique_ptr<Extension> e(new Extension(plugin, std::move(reporter)));
    const Uuid type = *Uuid::parse(PDE_TYPE_PRINT_DIALOG_EXTENSION);
    auto factories = plugin->factoriesForType(type);
    PDEFactoryFunction factory = factories.empty() ? nullptr : plugin->factoryFunction(factories.front());
    if (!factory) {
        error = bundlePath + ": declares no print-dialog-extension factory";
        return nullptr;
    }
    e->allowed(ProtocolCall::Factory);
    e->instance_ = factory(nullptr, plugin::bytesFromUuid(type));
    if (!e->instance_) {
        error = bundlePath + ": the factory returned no instance";
        return nullptr;
    }
    e->allowed(ProtocolCall::Query);
    void* object = nullptr;
    OSStatus status = unknownTable(e->instance_)->QueryInterface(
        e->instance_, plugin::bytesFromUuid(*Uuid::parse(PDE_INTERFACE_DIALOG_EXTENSION)), &object);
    e->interface_ = static_cast<PDEInterface*>(object);
    if (status != noErr || !e->interface_ || !e->interface_->operations) {
        error = bundlePath + ": no dialog-extension interface (status " + std::to_string(status) + ")";
        return nullptr;  // the destructor releases what was made
    }
    const PanelOperations& ops = *e->interface_->operations;
    // Checked once here, so that the methods below can call any operation without testing its
    // slot.
    if (!ops.GetAPIVersion || !ops.Prologue || !ops.Initialize || !ops.Sync || !ops.GetSummaryText || !ops.Open ||
        !ops.Close || !ops.Terminate || !ops.Release) {
        error = bundlePath + ": the dialog-extension table has empty slots";
        return nullptr;
    }
    e->allowed(ProtocolCall::GetAPIVersion);
    PDEAPIVersion version{};
    ops.GetAPIVersion(e->interface_, &version);
    if (version.baseMajor != 1) {
        error = bundlePath + ": unsupported API version " + std::to_string(version.baseMajor) + "." +
                std::to_string(version.baseMinor);
        return nullptr;
    }
    return e;
}

// Termination needs the interface, so it must come before release.
Extension::~Extension() {
    if (prologued_ && !terminated_) terminate(userCanceledErr);
    release();
}

// The check returns a message only for a call out of order; false tells the caller not to make it.
bool Extension::allowed(ProtocolCall call) {
    if (auto message = check_.record(call)) {
        if (reporter_) reporter_(*message);
        return false;
    }
    return true;
}

// The interface goes before the instance it was queried from. Each pointer is cleared, so a second
// call does nothing.
void Extension::release() {
    if (interface_) {
        allowed(ProtocolCall::Release);
        PDEInterface* object = interface_;
        interface_ = nullptr;
        // The guards matter for a failed load, where the interface may have come without a table
        // or with an empty slot.
        if (object->operations && object->operations->Release) object->operations->Release(&object);
    }
    if (instance_) {
        unknownTable(instance_)->Release(instance_);
        instance_ = nullptr;
    }
}

OSStatus Extension::prologue() {
    if (!allowed(ProtocolCall::Prologue)) return kPMInvalidPDEContext;
    const char* kind = nullptr;
    const char* title = nullptr;
    OSStatus status = interface_->operations->Prologue(&context_, &creator_, &kind, &title, &maxWidth_, &maxHeight_);
    prologued_ = true;  // Terminate frees what Prologue made, whatever it returned
    if (kind) kind_ = kind;
    // An extension that gives no title, or an empty one, is shown by its bundle's name:
    // "Foo.plugin" becomes "Foo".
    title_ = title && *title ? title : bundleName_.substr(0, bundleName_.rfind(".plugin"));
    return status;
}

OSStatus Extension::initialize(ui::Control& parentPane, print::PrintSession& session) {
    if (!allowed(ProtocolCall::Initialize)) return kPMInvalidPDEContext;
    initializeStatus_ =
        interface_->operations->Initialize(context_, &hostFlags_, this, plugin::toC(&parentPane), plugin::toC(&session));
    initialized_ = true;
    available_ = initializeStatus_ == noErr;
    // The check is told as well, so that it judges later calls knowing that Initialize failed.
    if (!available_) check_.initializeFailed();
    return initializeStatus_;
}

OSStatus Extension::open() {
    if (!available_ || !allowed(ProtocolCall::Open)) return kPMInvalidPDEContext;
    return interface_->operations->Open(context_);
}

OSStatus Extension::close() {
    if (!available_ || !allowed(ProtocolCall::Close)) return kPMInvalidPDEContext;
    return interface_->operations->Close(context_);
}

OSStatus Extension::sync(print::PrintSession& session, bool reinitialize) {
    if (!available_ || !allowed(ProtocolCall::Sync)) return kPMInvalidPDEContext;
    return interface_->operations->Sync(context_, plugin::toC(&session), reinitialize ? 1 : 0);
}

OSStatus Extension::summary(std::vector<SummaryLine>& lines) {
    if (!available_ || !allowed(ProtocolCall::GetSummaryText)) return kPMInvalidPDEContext;
    plugin::StringArray titles, texts;
    OSStatus status = interface_->operations->GetSummaryText(context_, plugin::toC(&titles), plugin::toC(&texts));
    // The titles decide how many lines there are; a title without a matching text gets an empty
    // one, and surplus texts are ignored. Lines already in the vector are kept.
    for (std::size_t i = 0; i < titles.items.size(); ++i)
        lines.push_back({titles.items[i], i < texts.items.size() ? texts.items[i] : std::string()});
    return status;
}

OSStatus Extension::terminate(OSStatus dialogStatus) {
    // Calling this again, or before prologue, is harmless and reports noErr.
    if (terminated_ || !prologued_) return noErr;
    // An open extension is closed first, while the interface is still in use.
    if (isOpen()) close();
    // Set before the check, so that a refused Terminate is not tried again by the destructor.
    terminated_ = true;
    if (!allowed(ProtocolCall::Terminate)) return kPMInvalidPDEContext;
    return interface_->operations->Terminate(context_, dialogStatus);
}

}  // namespace ard::host
