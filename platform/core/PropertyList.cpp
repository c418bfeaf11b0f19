#include "platform/core/PropertyList.h"

#include <plist/plist.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/core/AtomicFile.h"
#include "platform/core/CDeleter.h"

namespace ard::plist {

namespace {

using PlistHandle = CHandle<void, plist_free>;

struct Converter {
    std::string error;

    // depth: the containers around node. A container is refused when kMaxDepth already
    // surround it, as the XML scan refuses the element that opens one level too many.
    std::optional<Value> fromNode(plist_t node, int depth) {
        const plist_type type = plist_get_node_type(node);
        if ((type == PLIST_ARRAY || type == PLIST_DICT) && depth >= kMaxDepth) {
            error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
            return std::nullopt;
        }
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            auto v = static_cast<std::int64_t>(u);
            bool fits32 = v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
            return Value(Integer{v, std::uint8_t(fits32 ? 4 : 8)});
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            // A value that a float holds exactly was most likely written from one.
            bool single = std::isfinite(d) && static_cast<double>(static_cast<float>(d)) == d;
            return Value(Real{d, single});
        }
        case PLIST_STRING: {
            // By pointer and length: plist_get_string_val asserts on a string holding NUL,
            // which a binary property list can carry.
            uint64_t len = 0;
            const char* s = plist_get_string_ptr(node, &len);
            return Value(s ? std::string(s, len) : std::string());
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            uint64_t len = 0;
            plist_get_data_val(node, &bytes, &len);
            Data d(reinterpret_cast<std::uint8_t*>(bytes), reinterpret_cast<std::uint8_t*>(bytes) + len);
            std::free(bytes);
            return Value(std::move(d));
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            return Value(Date{sec + usec / 1e6});
        }
        case PLIST_ARRAY: {
            auto arr = Array::create();
            uint32_t n = plist_array_get_size(node);
            for (uint32_t i = 0; i < n; ++i) {
                auto item = fromNode(plist_array_get_item(node, i), depth + 1);
                if (!item) return std::nullopt;
                arr->append(std::move(*item));
            }
            return Value(arr);
        }
        case PLIST_DICT: {
            auto dict = Dictionary::create();
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                char* key = nullptr;
                plist_t val = nullptr;
                plist_dict_next_item(node, it, &key, &val);
                if (!val) {
                    std::free(key);
                    break;
                }
                auto item = fromNode(val, depth + 1);
                std::string k = key ? key : "";
                std::free(key);
                if (!item) {
                    std::free(it);
                    return std::nullopt;
                }
                // A key holding a NUL arrives cut short and may collide with another key;
                // refuse the file rather than silently drop one of the values.
                if (!dict->add(std::move(k), std::move(*item))) {
                    std::free(it);
                    error = "duplicate dictionary key \"" + k + "\"";
                    return std::nullopt;
                }
            }
            std::free(it);
            return Value(dict);
        }
        default:
            error = "unsupported property-list element";
            return std::nullopt;
        }
    }
};

plist_t toNode(const Value& v) {
    switch (v.type()) {
    case Value::Type::None: return plist_new_string("");
    case Value::Type::String: return plist_new_string(v.string()->c_str());
    case Value::Type::Integer: return plist_new_uint(static_cast<uint64_t>(v.integer()->value));
    case Value::Type::Real: {
        // A 32-bit real is written as the float's exact value, so reading it back
        // recognises it as one.
        double d = v.real()->single ? static_cast<double>(static_cast<float>(v.real()->value)) : v.real()->value;
        return plist_new_real(d);
    }
    case Value::Type::Boolean: return plist_new_bool(*v.boolean() ? 1 : 0);
    case Value::Type::Data: {
        const auto& d = *v.data();
        return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
    }
    case Value::Type::Date: {
        double s = v.date()->seconds;
        double whole = std::floor(s);
        return plist_new_date(static_cast<int32_t>(whole), static_cast<int32_t>(std::lround((s - whole) * 1e6)));
    }
    case Value::Type::Array: {
        plist_t arr = plist_new_array();
        for (const auto& item : *v.array()) plist_array_append_item(arr, toNode(item));
        return arr;
    }
    case Value::Type::Dictionary: {
        // Keys go in sorted order, so the same value always gives the same file.
        plist_t dict = plist_new_dict();
        for (const auto& [k, item] : *v.dictionary()) plist_dict_set_item(dict, k.c_str(), toNode(item));
        return dict;
    }
    }
    return plist_new_string("");
}

// True when <array> or <dict> elements nest deeper than kMaxDepth. A quick scan that
// runs before libplist's recursive parser; comments and CDATA sections are skipped, and
// text cannot hold a literal '<' in well-formed XML.
bool nestsTooDeep(std::string_view x) {
    int depth = 0;
    auto tagIs = [&](std::size_t at, std::string_view name) {
        if (x.compare(at, name.size(), name) != 0) return false;
        std::size_t end = at + name.size();
        return end < x.size() && (x[end] == '>' || x[end] == '/' || x[end] == ' ' || x[end] == '\t' ||
                                  x[end] == '\r' || x[end] == '\n');
    };
    for (std::size_t i = x.find('<'); i != std::string_view::npos; i = x.find('<', i + 1)) {
        if (x.compare(i, 4, "<!--") == 0) {
            i = x.find("-->", i + 4);
            if (i == std::string_view::npos) break;
            continue;
        }
        if (x.compare(i, 9, "<![CDATA[") == 0) {
            i = x.find("]]>", i + 9);
            if (i == std::string_view::npos) break;
            continue;
        }
        bool closing = i + 1 < x.size() && x[i + 1] == '/';
        std::size_t name = i + (closing ? 2 : 1);
        if (!tagIs(name, "array") && !tagIs(name, "dict")) continue;
        if (closing) {
            --depth;
            continue;
        }
        std::size_t gt = x.find('>', name);
        if (gt == std::string_view::npos) break;
        if (x[gt - 1] != '/' && ++depth > kMaxDepth) return true;
    }
    return false;
}

// libplist does not say why XML failed to parse, so a document it refuses is checked with
// pugixml for a message naming the line and column.
std::string checkXml(std::string_view bytes) {
    pugi::xml_document doc;
    auto res = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_doctype);
    if (!res) {
        std::size_t line = 1, col = 1;
        auto end = std::min<std::size_t>(static_cast<std::size_t>(res.offset), bytes.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (bytes[i] == '\n') { ++line; col = 1; } else { ++col; }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + res.description();
    }
    auto root = doc.child("plist");
    if (!root) return "the root element is not <plist>";
    // Iterative depth measurement.
    std::vector<std::pair<pugi::xml_node, int>> stack{{root, 0}};
    while (!stack.empty()) {
        auto [n, d] = stack.back();
        stack.pop_back();
        if (d > kMaxDepth + 1) return "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        for (auto c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) stack.emplace_back(c, d + 1);
    }
    return {};
}

}  // namespace

ReadResult parse(std::string_view bytes, std::string_view sourceName) {
    ReadResult out;
    auto fail = [&](const std::string& msg) {
        out.error = std::string(sourceName) + ": " + msg;
        return out;
    };
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) return fail("file too large");
    bool binary = bytes.size() >= 8 && std::memcmp(bytes.data(), "bplist00", 8) == 0;
    if (!binary && nestsTooDeep(bytes)) return fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    // libplist accepts a document cut off after its last element; a complete one ends
    // with the closing root tag.
    if (!binary) {
        auto end = bytes.find_last_not_of(" \t\r\n");
        if (end == std::string_view::npos || end < 7 || bytes.substr(end - 7, 8) != "</plist>") {
            auto problem = checkXml(bytes);
            return fail(problem.empty() ? "the document does not end with </plist>" : problem);
        }
    }
    plist_t raw = nullptr;
    if (binary)
        plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
    else
        plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
    PlistHandle node(raw);
    if (!node) {
        if (binary) return fail("malformed binary property list");
        auto problem = checkXml(bytes);
        return fail(problem.empty() ? "malformed XML property list" : problem);
    }
    Converter conv;
    auto v = conv.fromNode(static_cast<plist_t>(node.get()), 0);
    if (!v) return fail(conv.error);
    out.value = std::move(v);
    return out;
}

ReadResult readFile(const std::string& path, file::FileKind kind) {
    file::FileError err;
    auto bytes = file::readFile(path, kind, &err);
    if (!bytes) {
        ReadResult r;
        r.error = err.message;
        return r;
    }
    return parse(*bytes, path);
}

std::string toXml(const Value& value) {
    PlistHandle node(toNode(value));
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(static_cast<plist_t>(node.get()), &xml, &len);
    std::string out(xml ? xml : "", len);
    if (xml) plist_to_xml_free(xml);
    return out;
}

std::string toBinary(const Value& value) {
    PlistHandle node(toNode(value));
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(static_cast<plist_t>(node.get()), &bin, &len);
    std::string out(bin ? bin : "", len);
    if (bin) plist_to_bin_free(bin);
    return out;
}

bool writeFile(const std::string& path, const Value& value, std::string* error) {
    return file::writeAtomically(path, toXml(value), error);
}

}  // namespace ard::plist
