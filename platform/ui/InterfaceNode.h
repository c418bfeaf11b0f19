// One element of an interface file as the control kinds see it: tag, attributes, the
// line it started on, and child elements. Kept free of the XML library so that a kind's
// file only reads attributes.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ard::ui {

struct InterfaceNode {
    std::string tag;
    std::map<std::string, std::string, std::less<>> attributes;
    int line = 0;
    std::vector<InterfaceNode> children;

    const std::string* attr(std::string_view name) const {
        auto it = attributes.find(name);
        return it == attributes.end() ? nullptr : &it->second;
    }
};

// Attribute readers. They return false (and fill error with "attribute NAME: problem")
// only when the attribute is present and malformed; an absent attribute leaves out alone.
bool readInt(const InterfaceNode& node, std::string_view name, std::int32_t& out, std::string& error);
bool readBool(const InterfaceNode& node, std::string_view name, bool& out, std::string& error);
bool readText(const InterfaceNode& node, std::string_view name, std::string& out);
// "a b c d" with whole numbers.
bool readInts(const InterfaceNode& node, std::string_view name, std::vector<std::int32_t>& out, std::size_t count,
              std::string& error);

}  // namespace ard::ui
