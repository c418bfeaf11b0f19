/*
 * Keeps a menu's items in a vector addressed by 1-based index and tells the installed observer
 * after the title, attributes or items were edited. Methods that take an index check it first, so
 * a refused call changes and reports nothing. An item owns its submenu by shared pointer, while
 * supermenu_ is a raw pointer back, set by adopt and cleared when the item lets the submenu go.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/ModelObserver.h"

namespace ard::ui {

MenuRef Menu::create(std::string title) { return MenuRef(new Menu(std::move(title))); }

void Menu::changed() {
    if (auto* o = modelObserver()) o->menuChanged(*this);
}

// A submenu shared by several menus points back to the one that adopted it last.
void Menu::adopt(MenuItem& item) {
    if (item.submenu) item.submenu->supermenu_ = this;
}

void Menu::setTitle(std::string t) {
    title_ = std::move(t);
    changed();
}

const MenuItem* Menu::item(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return &items_[std::size_t(index - 1)];
}

int Menu::append(MenuItem item) {
    adopt(item);
    items_.push_back(std::move(item));
    changed();
    return count();
}

int Menu::insert(MenuItem item, int afterIndex) {
    if (afterIndex < 0 || afterIndex > count()) return 0;
    adopt(item);
    items_.insert(items_.begin() + afterIndex, std::move(item));
    changed();
    return afterIndex + 1;
}

bool Menu::remove(int index) {
    if (!item(index)) return false;
    auto& it = items_[std::size_t(index - 1)];
    // Cleared only while it still names this menu, as another menu may have adopted the submenu
    // since.
    if (it.submenu && it.submenu->supermenu_ == this) it.submenu->supermenu_ = nullptr;
    items_.erase(items_.begin() + (index - 1));
    changed();
    return true;
}

void Menu::removeAll() {
    for (auto& it : items_)
        if (it.submenu && it.submenu->supermenu_ == this) it.submenu->supermenu_ = nullptr;
    items_.clear();
    changed();
}

// Setting the value an item already has still reports a change.
#define ARD_MENU_SETTER(name, type, field)          \
    bool Menu::name(int index, type v) {            \
        if (!item(index)) return false;             \
        items_[std::size_t(index - 1)].field = v;   \
        changed();                                  \
        return true;                                \
    }
ARD_MENU_SETTER(setItemEnabled, bool, enabled)
ARD_MENU_SETTER(setItemChecked, bool, checked)
ARD_MENU_SETTER(setItemCommand, FourCC, command)
ARD_MENU_SETTER(setItemValue, std::int32_t, value)
#undef ARD_MENU_SETTER

bool Menu::setItemTitle(int index, std::string title) {
    if (!item(index)) return false;
    items_[std::size_t(index - 1)].title = std::move(title);
    changed();
    return true;
}

bool Menu::setItemSubmenu(int index, MenuRef submenu) {
    if (!item(index)) return false;
    auto& it = items_[std::size_t(index - 1)];
    // The old submenu is let go before the new one is adopted, so passing the same one again ends
    // with its back pointer set. A null submenu just detaches.
    if (it.submenu && it.submenu->supermenu_ == this) it.submenu->supermenu_ = nullptr;
    it.submenu = std::move(submenu);
    adopt(it);
    changed();
    return true;
}

int Menu::findByCommand(FourCC command) const {
    for (int i = 1; i <= count(); ++i)
        if (!items_[i - 1].separator && items_[i - 1].command == command) return i;
    return 0;
}

// Separators are skipped because they carry default fields; otherwise a search for 0 could return
// one.
int Menu::findByValue(std::int32_t value) const {
    for (int i = 1; i <= count(); ++i)
        if (!items_[i - 1].separator && items_[i - 1].value == value) return i;
    return 0;
}

int Menu::findByTitle(const std::string& title) const {
    for (int i = 1; i <= count(); ++i)
        if (!items_[i - 1].separator && items_[i - 1].title == title) return i;
    return 0;
}

std::vector<int> Menu::shownItems() const {
    std::vector<int> shown;
    const bool condense = attributes_ & kMenuAttrCondenseSeparators;
    for (int i = 1; i <= count(); ++i) {
        // For separator, A, separator, separator, B, separator this drops 1 (nothing shown yet)
        // and 4 (follows a separator). The trailing 6 goes after the loop, leaving 2, 3, 5.
        if (condense && items_[i - 1].separator && (shown.empty() || items_[shown.back() - 1].separator)) continue;
        shown.push_back(i);
    }
    if (condense && !shown.empty() && items_[shown.back() - 1].separator) shown.pop_back();
    return shown;
}

EventTarget* Menu::nextTarget() const { return supermenu_; }

}  // namespace ard::ui
