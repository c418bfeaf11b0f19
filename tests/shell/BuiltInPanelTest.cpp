// The built-in panel skeleton through the table a panel's getter hands out: the panel's
// own operations where it has them, the skeleton's statuses and Open rule elsewhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Status.h"
#include "shell/BuiltInPanel.h"

namespace ard::shell {
namespace {

// Adds counters to the context that the skeleton creates, so a test can tell whether a call got as
// far as the panel's own operation.
struct _ProbeContext : PanelContext {
    int syncs = 0;
    int opens = 0;
};

// A global, because the test calls GetSummaryText with a null context, which leaves no object to
// count in.
int gSummaryCalls = 0;

// Passing itself and its context type to the base lets the skeleton find these static members at
// compile time. SyncTicket and OpenPane are reached through the skeleton's Sync and Open, whereas
// GetSummaryText goes into the table directly.
struct ProbePanel : BuiltInPanel<ProbePanel, _ProbeContext> {
    static constexpr FourCC kCreator{"Prob"};
    static constexpr const char* kTitleKey = "Probe";
    static constexpr const char* kInterfaceFile = "Probe";
    static constexpr const char* kWindowName = "Probe";
    static OSStatus SyncTicket(_ProbeContext& ctx, const print::TicketRef&, bool) {
        ++ctx.syncs;
        return noErr;
    }
    static OSStatus OpenPane(_ProbeContext& ctx, const PanelWindow&) {
        ++ctx.opens;
        return noErr;
    }
    // The panel's own, in place of the skeleton's.
    static OSStatus GetSummaryText(PDEContext, PDEStringArrayRef, PDEStringArrayRef) {
        ++gSummaryCalls;
        // A status other than noErr shows that the result comes back through the table unchanged.
        return 7;
    }
};

struct Interface {
    PDEInterface* object = nullptr;
    // ASSERT macros cannot be used in a constructor, so a failing getter is only recorded here and
    // the test goes on.
    Interface() { EXPECT_EQ(ProbePanel::GetInterface(&object), noErr); }
    ~Interface() {
        // The table is reached through the object, so it has to be deleted first.
        if (object) delete object->operations;
        delete object;
    }
    const PanelOperations& ops() const { return *object->operations; }
};

TEST(BuiltInPanel, TableHoldsThePanelsOwnOperationsAndNothingInTheFirstSlots) {
    Interface i;
    ASSERT_NE(i.object, nullptr);
    EXPECT_EQ(i.ops().Retain, nullptr);
    EXPECT_EQ(i.ops().Release, nullptr);
    EXPECT_EQ(i.ops().GetAPIVersion, nullptr);
    gSummaryCalls = 0;
    EXPECT_EQ(i.ops().GetSummaryText(nullptr, nullptr, nullptr), 7);
    EXPECT_EQ(gSummaryCalls, 1);
}

TEST(BuiltInPanel, OperationsWithoutContextAreRefused) {
    Interface i;
    EXPECT_EQ(i.ops().Initialize(nullptr, nullptr, nullptr, nullptr, nullptr), kPMInvalidPDEContext);
    // With neither context nor session, Sync answers for the ticket, while the other operations
    // answer for the context.
    EXPECT_EQ(i.ops().Sync(nullptr, nullptr, 1), kPMInvalidTicket);
    EXPECT_EQ(i.ops().Open(nullptr), kPMInvalidPDEContext);
    EXPECT_EQ(i.ops().Close(nullptr), kPMInvalidPDEContext);
    EXPECT_EQ(i.ops().Terminate(nullptr, noErr), kPMInvalidPDEContext);
}

TEST(BuiltInPanel, PrologueHandsOutAZeroedContextWithTheBuiltInKind) {
    Interface i;
    PDEContext context = nullptr;
    uint32_t creator = 0, width = 0, height = 0;
    const char* kind = nullptr;
    const char* title = nullptr;
    ASSERT_EQ(i.ops().Prologue(&context, &creator, &kind, &title, &width, &height), noErr);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(creator, FourCC("Prob").value);
    EXPECT_STREQ(kind, "com.tarvo.print.pde.tarvofeatureskind");
    ASSERT_NE(title, nullptr);
    const auto* ctx = static_cast<_ProbeContext*>(context);
    // Compares addresses, not text: the title points into the context, so it must not be used
    // after Terminate.
    EXPECT_EQ(title, ctx->title.c_str());  // the context keeps the text it hands out
    EXPECT_FALSE(ctx->opened);
    EXPECT_EQ(ctx->parentView, nullptr);
    EXPECT_EQ(i.ops().Terminate(context, noErr), noErr);
}

TEST(BuiltInPanel, SyncWithoutSessionAndOpenWithoutPaneReachNeitherPanelOperation) {
    Interface i;
    PDEContext context = nullptr;
    // The outputs other than the context are optional; null for them still gives noErr.
    ASSERT_EQ(i.ops().Prologue(&context, nullptr, nullptr, nullptr, nullptr, nullptr), noErr);
    auto* ctx = static_cast<_ProbeContext*>(context);
    // Initialize fails without a session, but the context stays usable for the calls below.
    EXPECT_EQ(i.ops().Initialize(context, nullptr, nullptr, nullptr, nullptr), kPMInvalidTicket);
    EXPECT_EQ(i.ops().Sync(context, nullptr, 0), kPMInvalidTicket);
    EXPECT_EQ(ctx->syncs, 0);
    // With no pane to fill, Open still succeeds and marks the context as opened, but skips
    // OpenPane, so opens stays 0.
    EXPECT_EQ(i.ops().Open(context), noErr);
    EXPECT_TRUE(ctx->opened);
    EXPECT_EQ(i.ops().Open(context), kPMInvalidPDEContext);  // a second Open is refused
    EXPECT_EQ(ctx->opens, 0);
    EXPECT_EQ(i.ops().Close(context), noErr);
    EXPECT_EQ(i.ops().Terminate(context, noErr), noErr);
}

}  // namespace
}  // namespace ard::shell
