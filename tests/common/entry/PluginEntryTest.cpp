// The bundle entry through the real built bundles and the real plug-in loader.
#include <gtest/gtest.h>

#include "platform/plugin/Boundary.h"
#include "platform/plugin/PluginLoader.h"

using namespace ard;

namespace {

// One built bundle with the factory UUID and the bundle identifier that its Info.plist must
// declare.
struct BundleCase {
    const char* bundle;
    const char* factory;
    const char* identifier;
};

const BundleCase kBundles[] = {
    {"Trellan", "FD10ECA4-9139-48E2-B8BD-507DF7AA6E20", "com.tarvo.print.pde.tarvofeatures.ad7100_7105_7105A_7110_7110A"},
    {"Accounting", "43B48260-BC79-4C91-A555-6E7DBA634CD2", "com.tarvo.print.pde.Accounting_ad7100_7105_7105A_7110_7110A"},
};

// GoogleTest finds this by argument type and prints the bundle name instead of the raw bytes of
// the struct.
void PrintTo(const BundleCase& c, std::ostream* os) { *os << c.bundle; }

// The parse result is dereferenced unchecked, so the text must be a well-formed UUID.
PDEUUIDBytes bytes(const char* text) { return plugin::bytesFromUuid(*Uuid::parse(text)); }

// An instance starts with a pointer to its function table, as in COM, so the table is reached by
// reading the first pointer behind the instance.
PDEIUnknownTable* table(void* instance) { return *static_cast<PDEIUnknownTable**>(instance); }

class PluginEntry : public ::testing::TestWithParam<BundleCase> {
protected:
    void SetUp() override {
        std::string err;
        plugin = plugin::load(std::string(ARD_BUNDLE_DIR) + "/" + GetParam().bundle + ".plugin", &err);
        // The fatal check stops the set-up before the null plug-in is used below; GoogleTest then
        // skips the test body.
        ASSERT_TRUE(plugin) << err;
        factoryID = *Uuid::parse(GetParam().factory);
        factory = plugin->factoryFunction(factoryID);
        ASSERT_TRUE(factory);
    }
    plugin::LoadedPluginRef plugin;
    Uuid factoryID;
    PDEFactoryFunction factory = nullptr;
};

}  // namespace

TEST_P(PluginEntry, InfoPlistDeclaresTheFactoryForTheDialogExtensionType) {
    EXPECT_EQ(plugin->bundle()->identifier(), GetParam().identifier);
    auto forType = plugin->factoriesForType(*Uuid::parse(PDE_TYPE_PRINT_DIALOG_EXTENSION));
    ASSERT_EQ(forType.size(), 1u);
    EXPECT_EQ(forType[0], factoryID);
    EXPECT_FALSE(plugin->bundle()->infoString("CFBundleShortVersionString").empty());
}

// The factory is given an interface UUID where it expects a type UUID. Comparing with the count
// taken before shows that no instance was registered, whatever the count was.
TEST_P(PluginEntry, WrongTypeGivesNoneAndRegistersNothing) {
    int before = plugin::instanceCount(factoryID);
    EXPECT_EQ(factory(nullptr, bytes(PDE_INTERFACE_DIALOG_EXTENSION)), nullptr);
    EXPECT_EQ(plugin::instanceCount(factoryID), before);
}

TEST_P(PluginEntry, BaseInterfaceQueriesCountUpAndReturnTheSameInstance) {
    void* instance = factory(nullptr, bytes(PDE_TYPE_PRINT_DIALOG_EXTENSION));
    ASSERT_NE(instance, nullptr);
    // An exact count of 1 holds only while no other instance of this factory is alive, so tests in
    // this process must release what they create.
    EXPECT_EQ(plugin::instanceCount(factoryID), 1);
    auto* t = table(instance);
    EXPECT_EQ(t->reserved, nullptr);
    void* a = nullptr;
    void* b = nullptr;
    EXPECT_EQ(t->QueryInterface(instance, bytes(PDE_INTERFACE_IUNKNOWN), &a), 0);
    EXPECT_EQ(t->QueryInterface(instance, bytes(PDE_INTERFACE_IUNKNOWN), &b), 0);
    EXPECT_EQ(a, instance);
    EXPECT_EQ(b, instance);
    // Count went 1 -> 3: the next two releases leave it alive, the third frees it.
    EXPECT_EQ(t->Release(instance), 2u);
    EXPECT_EQ(t->Release(instance), 1u);
    EXPECT_EQ(t->Release(instance), 0u);
    EXPECT_EQ(plugin::instanceCount(factoryID), 0);
}

TEST_P(PluginEntry, UnknownInterfaceIsRefused) {
    void* instance = factory(nullptr, bytes(PDE_TYPE_PRINT_DIALOG_EXTENSION));
    // Starts out non-null so that the null check below proves that a refused query clears the
    // caller's pointer.
    void* object = instance;
    EXPECT_EQ(table(instance)->QueryInterface(instance, bytes("11111111-2222-3333-4444-555555555555"), &object),
              PDE_E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    table(instance)->Release(instance);
}

// Unlike a query for the base interface, which returns the instance itself, a query for the dialog
// extension makes a new object with its own count, starting at 1.
TEST_P(PluginEntry, DialogExtensionObjectsAreIndependent) {
    void* instance = factory(nullptr, bytes(PDE_TYPE_PRINT_DIALOG_EXTENSION));
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(table(instance)->QueryInterface(instance, bytes(PDE_INTERFACE_DIALOG_EXTENSION), &a), 0);
    ASSERT_EQ(table(instance)->QueryInterface(instance, bytes(PDE_INTERFACE_DIALOG_EXTENSION), &b), 0);
    auto* first = static_cast<PDEInterface*>(a);
    auto* second = static_cast<PDEInterface*>(b);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->refCount, 1u);
    EXPECT_EQ(second->refCount, 1u);
    for (auto* slot : {reinterpret_cast<void*>(first->operations->Prologue),
                       reinterpret_cast<void*>(first->operations->Terminate)})
        EXPECT_NE(slot, nullptr);

    // Release sets the caller's pointer to null, so the table is taken from the second object
    // beforehand and stays reachable after the first is gone.
    PanelOperations* ops = second->operations;
    ASSERT_EQ(first->operations->Release(&first), 0);
    EXPECT_EQ(first, nullptr);
    // Release through an empty pointer does nothing.
    EXPECT_EQ(ops->Release(&first), 0);

    for (int i = 0; i < 2; ++i) {
        // The nines make sure that all four fields are really written, and the second pass that
        // asking again gives the same answer.
        PDEAPIVersion v{9, 9, 9, 9};
        EXPECT_EQ(ops->GetAPIVersion(second, &v), 0);
        EXPECT_EQ(v.buildMajor, 1u);
        EXPECT_EQ(v.buildMinor, 0u);
        EXPECT_EQ(v.baseMajor, 1u);
        EXPECT_EQ(v.baseMinor, 0u);
    }
    ops->Retain(second);
    EXPECT_EQ(second->refCount, 2u);
    // Release would null the pointer it is given, so a copy is handed in and second can still be
    // used to read the count, now back from 2 to 1.
    PDEInterface* held = second;
    ops->Release(&held);
    EXPECT_EQ(second->refCount, 1u);
    ops->Release(&second);  // the last reference frees it
    EXPECT_EQ(second, nullptr);
    table(instance)->Release(instance);
}

TEST_P(PluginEntry, CurrentPrintSessionLivesFromInitializeToTerminate) {
    using SessionGetter = PMPrintSession (*)();
    // These casts are unchecked, so the signatures must match the functions the bundle exports.
    auto current = reinterpret_cast<SessionGetter>(plugin->symbol("GetCurrentPrintSession"));
    ASSERT_TRUE(current);
    auto initialize = reinterpret_cast<OSStatus (*)(PDEContext, uint32_t*, PDEHostRef, PDEControlRef, PMPrintSession)>(
        plugin->symbol("TarvoPDEInitialize"));
    auto terminate = reinterpret_cast<OSStatus (*)(PDEContext, OSStatus)>(plugin->symbol("TarvoPDETerminate"));
    ASSERT_TRUE(initialize && terminate);

    print::PrintSession session;
    EXPECT_EQ(current(), nullptr);
    EXPECT_EQ(initialize(nullptr, nullptr, nullptr, nullptr, plugin::toC(&session)), 0);
    EXPECT_EQ(current(), plugin::toC(&session));
    // The getter returned the very pointer passed in, and the session is a local variable, so
    // terminate has to run before the test ends.
    EXPECT_EQ(terminate(nullptr, 0), 0);
    EXPECT_EQ(current(), nullptr);
}

// The name becomes part of the test name, which may hold only letters, digits and underscores and
// must be unique.
INSTANTIATE_TEST_SUITE_P(Bundles, PluginEntry, ::testing::ValuesIn(kBundles),
                         [](const auto& info) { return std::string(info.param.bundle); });

TEST(PluginLoader, TwoBundlesExportTheSameHooksWithoutClashing) {
    std::string err;
    auto trellan = plugin::load(std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin", &err);
    auto accounting = plugin::load(std::string(ARD_BUNDLE_DIR) + "/Accounting.plugin", &err);
    ASSERT_TRUE(trellan && accounting) << err;
    void* a = trellan->symbol("TarvoPDEInitialize");
    void* b = accounting->symbol("TarvoPDEInitialize");
    ASSERT_TRUE(a && b);
    // Both bundles export the hook under one name; different addresses show that a lookup stays
    // within its own bundle.
    EXPECT_NE(a, b);
    // Internal code stays hidden.
    EXPECT_EQ(trellan->symbol("_ZN3ard5entry14QueryInterfaceEPv12PDEUUIDBytesPPv"), nullptr);
}
