// Secrets in what the print dialog shows and says: passcodes and passwords never reach
// the Summary, standard error, script messages or the lp line. Values under a secret key
// are shown as kSecretMask; messages are also scrubbed of the secret texts a run has seen
// (typed into password fields, held under secret keys), and their non-printable bytes
// escaped, so that nothing a hostile file or ticket holds reaches a terminal raw.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ard {
class Value;
}

namespace ard::host {

inline constexpr const char* kSecretMask = "********";

// Ticket items whose values are secrets: every key naming a passcode or password, and the
// accounting user and billing passcodes.
bool isSecretKey(std::string_view key);

// The texts to scrub from messages: the string values of an item under key that are
// secrets (the item's key, or a key inside it, is secret), added to secrets.
void collectSecrets(std::string_view key, const Value& value, std::vector<std::string>& secrets);

// message with every occurrence of each secret (of 4 bytes or more: shorter ones would
// mask ordinary words and numbers) replaced by kSecretMask, and control
// characters and bytes that are not UTF-8 written as \xNN (a line break as \n).
std::string safeMessage(std::string_view message, const std::vector<std::string>& secrets = {});

}  // namespace ard::host
