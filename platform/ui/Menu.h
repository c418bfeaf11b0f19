// Menus: the item lists of pop-up buttons, bevel buttons and submenus. Items are
// numbered from 1. A menu is shared (MenuRef) between the controls and parent items
// that show it; it can hold caller data, such as the setting map it was filled from.
#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FourCC.h"
#include "platform/ui/EventTarget.h"

namespace ard::ui {

class Menu;
using MenuRef = std::shared_ptr<Menu>;

// Menu attributes callers set.
inline constexpr std::uint32_t kMenuAttrExcludesMarkColumn = 1u << 0;
inline constexpr std::uint32_t kMenuAttrCondenseSeparators = 1u << 3;

struct MenuItem {
    std::string title;
    FourCC command;
    std::int32_t value = 0;  // the reference constant, e.g. the ticket value the item stands for
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    MenuRef submenu;
    std::uint32_t attributes = 0;

    static MenuItem makeSeparator() {
        MenuItem m;
        m.separator = true;
        m.enabled = false;
        return m;
    }
};

class Menu : public EventTarget, public std::enable_shared_from_this<Menu> {
public:
    static MenuRef create(std::string title = {});

    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    std::uint32_t attributes() const { return attributes_; }
    void setAttributes(std::uint32_t a) { attributes_ = a; changed(); }

    int count() const { return int(items_.size()); }
    // 1-based; nullptr outside 1..count().
    const MenuItem* item(int index) const;
    // Appends and returns the new item's index.
    int append(MenuItem item);
    // Inserts after item afterIndex (0 inserts at the top); returns the new index, or 0
    // when afterIndex is outside 0..count().
    int insert(MenuItem item, int afterIndex);
    // Removes item index; false when there is none.
    bool remove(int index);
    void removeAll();

    bool setItemTitle(int index, std::string title);
    bool setItemEnabled(int index, bool enabled);
    bool setItemChecked(int index, bool checked);
    bool setItemCommand(int index, FourCC command);
    bool setItemValue(int index, std::int32_t value);
    bool setItemSubmenu(int index, MenuRef submenu);

    // First item with the given command / value / title; 0 when none.
    int findByCommand(FourCC command) const;
    int findByValue(std::int32_t value) const;
    int findByTitle(const std::string& title) const;

    // The items as a person sees them, 1-based: with kMenuAttrCondenseSeparators a run of
    // separators shows as one and separators at either end are not shown.
    std::vector<int> shownItems() const;

    // Caller data, e.g. the map the menu was filled from.
    const std::any& userData() const { return userData_; }
    void setUserData(std::any data) { userData_ = std::move(data); }

    // The menu whose item holds this one as a submenu, while it is attached.
    Menu* supermenu() const { return supermenu_; }
    EventTarget* nextTarget() const override;

private:
    explicit Menu(std::string title) : title_(std::move(title)) {}
    void changed();
    void adopt(MenuItem& item);

    std::string title_;
    std::uint32_t attributes_ = 0;
    std::vector<MenuItem> items_;
    std::any userData_;
    Menu* supermenu_ = nullptr;
};

}  // namespace ard::ui
