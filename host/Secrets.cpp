/*
 * Picks the secret texts out of ticket values and masks them in messages. collectSecrets appends
 * the strings it finds under secret keys to a list the caller owns, and safeMessage takes such a
 * list, masks its entries and then escapes what a terminal should not get raw. Nothing is kept
 * between calls.
 */
#include "host/Secrets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/core/Utf8.h"
#include "platform/core/Value.h"

namespace ard::host {

namespace {

// Shorter secrets would mask ordinary words and numbers in a message; passcodes have four
// characters or more.
constexpr std::size_t kShortestScrubbed = 4;

// secret is passed down and never cleared: for {"password": ["abcd", {"x": "efgh"}]} both texts
// are collected, although "x" is no secret key. Values that are neither text, array nor dictionary
// add nothing.
void collectFrom(const Value& v, bool secret, std::vector<std::string>& secrets) {
    if (const std::string* s = v.string()) {
        if (secret) secrets.push_back(*s);
    } else if (v.isArray()) {
        for (const Value& item : *v.array()) collectFrom(item, secret, secrets);
    } else if (v.isDictionary()) {
        for (const auto& [k, item] : *v.dictionary()) collectFrom(item, secret || isSecretKey(k), secrets);
    }
}

}  // namespace

bool isSecretKey(std::string_view key) {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The two words match anywhere in the key and in any case; the two whole keys are compared as
    // given, case included.
    return lower.find("passcode") != std::string::npos || lower.find("password") != std::string::npos ||
           key == "com.tarvo.Act.UP" || key == "com.tarvo.Act.BP";
}

void collectSecrets(std::string_view key, const Value& value, std::vector<std::string>& secrets) {
    collectFrom(value, isSecretKey(key), secrets);
}

std::string safeMessage(std::string_view message, const std::vector<std::string>& secrets) {
    // Masking comes before escaping: once escaped, a secret holding a line break would no longer
    // match its text in the message.
    std::string scrubbed(message);
    // Longest first, so that a secret inside a longer one leaves no tail.
    std::vector<std::string> ordered(secrets);
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const auto& secret : ordered) {
        if (secret.size() < kShortestScrubbed) continue;
        // The search goes on behind the inserted mask, so a secret made of asterisks cannot match
        // inside it and loop forever.
        for (std::size_t at = scrubbed.find(secret); at != std::string::npos;
             at = scrubbed.find(secret, at + std::char_traits<char>::length(kSecretMask)))
            scrubbed.replace(at, secret.size(), kSecretMask);
    }
    std::string out;
    for (std::size_t i = 0; i < scrubbed.size();) {
        Utf8Char c = utf8Decode(scrubbed, i);
        unsigned char byte = static_cast<unsigned char>(scrubbed[i]);
        // U+0080 to U+009F are control characters though well formed, so they fall through and are
        // escaped byte by byte: U+0085 becomes \xC2\x85.
        if (c.length > 1 && c.wellFormed && !(c.codePoint >= 0x80 && c.codePoint < 0xA0)) {
            out.append(scrubbed, i, c.length);
            i += c.length;
            continue;
        }
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\\' || (byte >= 0x20 && byte < 0x7F)) {
            out += char(byte);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
        ++i;
    }
    return out;
}

}  // namespace ard::host
