/*
 * Builds a Menu tree from the <menu> elements of an interface file, calling itself for each
 * submenu. A menu is filled completely before it is handed out, so an error leaves the caller's
 * reference untouched. Messages begin with the line of the element at fault.
 */
#include "platform/ui/MenuLoader.h"

namespace ard::ui {

namespace {

constexpr int kMaxMenuDepth = 8;

bool readMenu(const InterfaceNode& node, MenuRef& out, std::string& error, int depth) {
    // The outermost menu has depth 0, so depths 0 to 8 pass: nine menus inside one another.
    if (depth > kMaxMenuDepth) {
        error = "line " + std::to_string(node.line) + ": submenus nested too deeply";
        return false;
    }
    auto menu = Menu::create(node.attr("title") ? *node.attr("title") : "");
    for (const auto& child : node.children) {
        if (child.tag == "separator") {
            menu->append(MenuItem::makeSeparator());
            continue;
        }
        if (child.tag != "item") {
            error = "line " + std::to_string(child.line) + ": <" + child.tag + "> is not a menu element";
            return false;
        }
        MenuItem item;
        readText(child, "title", item.title);
        std::string err;
        std::int32_t attributes = 0;
        if (!readInt(child, "value", item.value, err) || !readBool(child, "enabled", item.enabled, err) ||
            !readBool(child, "checked", item.checked, err) || !readInt(child, "attributes", attributes, err)) {
            error = "line " + std::to_string(child.line) + ": " + err;
            return false;
        }
        // Read as a signed number and then converted, so -1 sets all 32 bits.
        item.attributes = std::uint32_t(attributes);
        if (const std::string* cmd = child.attr("command"); cmd && !FourCC::parse(*cmd, item.command)) {
            error = "line " + std::to_string(child.line) + ": command \"" + *cmd + "\" is not four characters";
            return false;
        }
        for (const auto& sub : child.children) {
            // item.submenu is set once the first <menu> was read, which is how a second one is
            // noticed.
            if (sub.tag != "menu" || item.submenu) {
                error = "line " + std::to_string(sub.line) + ": an item holds at most one <menu>";
                return false;
            }
            // The nested call has already put its line number into error, so it is passed up as it
            // is.
            if (!readMenu(sub, item.submenu, error, depth + 1)) return false;
        }
        menu->append(std::move(item));
    }
    out = std::move(menu);
    return true;
}

}  // namespace

bool readMenuChild(const InterfaceNode& node, MenuRef& out, std::string& error) {
    // Only the first <menu> is read; later ones are ignored.
    for (const auto& child : node.children)
        if (child.tag == "menu") return readMenu(child, out, error, 0);
    return true;
}

}  // namespace ard::ui
