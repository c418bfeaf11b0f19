/*
 * Tracks where one extension stands in its life and judges whether the next call fits there. A
 * match in the rule table moves the state on; a mismatch leaves it alone and yields a message that
 * is also kept. Calls are recorded before they are made, so Initialize first counts as successful
 * until initializeFailed corrects that.
 */
#include "host/ProtocolCheck.h"

namespace ard::host {

const char* protocolCallName(ProtocolCall call) {
    switch (call) {
        case ProtocolCall::Factory: return "factory";
        case ProtocolCall::Query: return "QueryInterface";
        case ProtocolCall::GetAPIVersion: return "GetAPIVersion";
        case ProtocolCall::Prologue: return "Prologue";
        case ProtocolCall::Initialize: return "Initialize";
        case ProtocolCall::Open: return "Open";
        case ProtocolCall::Sync: return "Sync";
        case ProtocolCall::GetSummaryText: return "GetSummaryText";
        case ProtocolCall::Close: return "Close";
        case ProtocolCall::Terminate: return "Terminate";
        case ProtocolCall::Release: return "Release";
    }
    return "?";
}

void ProtocolCheck::initializeFailed() {
    // An Initialize that was itself out of order never moved the state to Initialized, so its
    // failure changes nothing here.
    if (state_ == State::Initialized) state_ = State::InitializeFailed;
}

std::optional<std::string> ProtocolCheck::record(ProtocolCall call) {
    using C = ProtocolCall;
    using S = State;
    // Each row: the call, the states it may follow, the state after it (Sync and
    // GetSummaryText keep the state).
    struct Rule {
        C call;
        std::vector<S> from;
        std::optional<S> to;
    };
    // Close leads back to Initialized, so the dialog can open again. Once Initialize is recorded,
    // Release has to wait for Terminate, and Terminate for Close if the dialog is open.
    static const Rule kRules[] = {
        {C::Factory, {S::Fresh}, S::Created},
        {C::Query, {S::Created}, S::Queried},
        {C::GetAPIVersion, {S::Queried}, S::Versioned},
        {C::Prologue, {S::Versioned}, S::Prologued},
        {C::Initialize, {S::Prologued}, S::Initialized},
        {C::Open, {S::Initialized}, S::Open},
        {C::Sync, {S::Initialized, S::Open}, std::nullopt},
        {C::GetSummaryText, {S::Initialized, S::Open}, std::nullopt},
        {C::Close, {S::Open}, S::Initialized},
        {C::Terminate, {S::Prologued, S::Initialized, S::InitializeFailed}, S::Terminated},
        {C::Release, {S::Queried, S::Versioned, S::Prologued, S::Terminated}, S::Released},
    };
    for (const auto& rule : kRules) {
        if (rule.call != call) continue;
        for (S s : rule.from)
            if (s == state_) {
                if (rule.to) state_ = *rule.to;
                return std::nullopt;
            }
    }
    // Indexed by the numeric value of State, so the order must match the enum. Open recorded right
    // after Prologue ends in "after Prologue", and the state stays Prologued.
    static const char* const kStateNames[] = {"before the factory", "after the factory", "after the query",
                                              "after GetAPIVersion", "after Prologue", "after Initialize",
                                              "while open", "after a failed Initialize", "after Terminate",
                                              "after Release"};
    std::string message = "protocol: " + std::string(protocolCallName(call)) + " called on " + extension_ + " " +
                          kStateNames[static_cast<int>(state_)];
    violations_.push_back(message);
    return message;
}

}  // namespace ard::host
