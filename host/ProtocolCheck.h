// The order in which a host must call a dialog extension: factory, query, GetAPIVersion,
// Prologue, Initialize, then Open ... Sync / GetSummaryText ... Close cycles, Terminate,
// Release. The host runs every call it makes through this check, so that a call out of
// order is reported (and fails a scripted run) instead of going unnoticed.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ard::host {

enum class ProtocolCall { Factory, Query, GetAPIVersion, Prologue, Initialize, Open, Sync, GetSummaryText, Close, Terminate, Release };

const char* protocolCallName(ProtocolCall call);

class ProtocolCheck {
public:
    explicit ProtocolCheck(std::string extension) : extension_(std::move(extension)) {}

    // Records a call the host is about to make; a message when it is out of order.
    std::optional<std::string> record(ProtocolCall call);
    // Initialize failed: from now on only Terminate and Release are in order.
    void initializeFailed();
    const std::vector<std::string>& violations() const { return violations_; }
    bool isOpen() const { return state_ == State::Open; }

private:
    enum class State { Fresh, Created, Queried, Versioned, Prologued, Initialized, Open, InitializeFailed, Terminated, Released };
    std::string extension_;
    State state_ = State::Fresh;
    std::vector<std::string> violations_;
};

}  // namespace ard::host
