/*
 * Turns the text attributes of an interface element into integers, flags, strings and number
 * lists. The integer, flag and list readers count an absent attribute as success, so a caller puts
 * its default in out first. A present but malformed value gives false and a message that quotes
 * it. readText has no malformed case and instead returns whether the attribute was there.
 */
#include "platform/ui/InterfaceNode.h"

#include <charconv>

namespace ard::ui {

namespace {
bool parseInt(std::string_view s, std::int32_t& out) {
    // from_chars takes a minus sign but no plus sign or leading space. The check on p refuses
    // trailing text: "12px" fails, though out already holds 12.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}
}  // namespace

bool readInt(const InterfaceNode& node, std::string_view name, std::int32_t& out, std::string& error) {
    const std::string* a = node.attr(name);
    if (!a) return true;
    if (!parseInt(*a, out)) {
        error = "attribute " + std::string(name) + ": \"" + *a + "\" is not a 32-bit whole number";
        return false;
    }
    return true;
}

bool readBool(const InterfaceNode& node, std::string_view name, bool& out, std::string& error) {
    const std::string* a = node.attr(name);
    if (!a) return true;
    if (*a == "true" || *a == "1") out = true;
    else if (*a == "false" || *a == "0") out = false;
    else {
        error = "attribute " + std::string(name) + ": \"" + *a + "\" is not true or false";
        return false;
    }
    return true;
}

bool readText(const InterfaceNode& node, std::string_view name, std::string& out) {
    const std::string* a = node.attr(name);
    if (!a) return false;
    out = *a;
    return true;
}

bool readInts(const InterfaceNode& node, std::string_view name, std::vector<std::int32_t>& out, std::size_t count,
              std::string& error) {
    const std::string* a = node.attr(name);
    if (!a) return true;
    std::vector<std::int32_t> values;
    std::string_view rest(*a);
    while (!rest.empty()) {
        auto start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        auto end = rest.find(' ');
        std::int32_t v;
        if (!parseInt(rest.substr(0, end), v)) {
            // Dropping the numbers read so far makes "1 2 x" fail the size check below even when
            // count is 2.
            values.clear();
            break;
        }
        values.push_back(v);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    if (values.size() != count) {
        error = "attribute " + std::string(name) + ": \"" + *a + "\" must be " + std::to_string(count) + " whole numbers";
        return false;
    }
    // Replaced only once the count matches, so a failure leaves the caller's list as it was.
    out = std::move(values);
    return true;
}

}  // namespace ard::ui
