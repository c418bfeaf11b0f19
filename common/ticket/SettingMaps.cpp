/*
 * Converts between table rows, menu items and ticket integers. Filling a pop-up appends one item
 * per offered row, putting the row's value on the item and the table pointer on the menu, and
 * selecting or reading the pop-up then uses those item values alone. The position lookups count
 * table rows instead, including rows that are not offered. A null table acts as an empty one.
 */
#include "common/ticket/SettingMaps.h"

#include "common/ppd/InstalledFeatures.h"

namespace ard {

int CountMaps(const SettingMap* map) {
    int n = 0;
    if (map)
        while (map[n].key) ++n;
    return n;
}

// Indexes the raw table: in FaxResolutionMap item 3 gives 4 and item 4 gives 3, while items 0 and
// 5 fall outside its four rows and give 0.
std::int32_t UIToTicket(const SettingMap* map, int item) {
    if (!map || item < 1 || item > CountMaps(map)) return 0;
    return map[item - 1].value;
}

bool RowIsOffered(const SettingMap& row) {
    return !row.feature || getInstalledFeature(row.feature) == row.requiredState;
}

int TicketToUI(const SettingMap* map, std::int32_t value) {
    for (int i = 0; map && map[i].key; ++i)
        if (map[i].value == value && RowIsOffered(map[i])) return i + 1;
    return -1;
}

const char* LocalizedKeyForTicketValue(const SettingMap* map, std::int32_t value) {
    for (int i = 0; map && map[i].key; ++i)
        if (map[i].value == value && RowIsOffered(map[i])) return map[i].key;
    return nullptr;
}

std::uint16_t PopulateMenuFromMap(const Bundle* bundle, ui::Menu& menu, const SettingMap* map, std::int32_t jobContext,
                                  FourCC command) {
    std::uint16_t appended = 0;
    auto text = [&](const char* key) { return bundle ? bundle->localizedString(key) : std::string(kStringNotFound); };
    for (int i = 0; map && map[i].key; ++i) {
        const SettingMap& row = map[i];
        if (!RowIsOffered(row)) continue;
        ui::MenuItem item;
        if (row.value == kValueNotSet)
            item.title = text(jobContext != kJobLevel ? "UseJobSetting" : "PrinterDefault");
        else
            item.title = text(row.key);
        item.command = command ? command : row.command;
        item.value = row.value;
        menu.append(std::move(item));
        ++appended;
    }
    // Only the pointer is kept, so the table must outlive the menu.
    menu.setUserData(map);
    return appended;
}

std::uint16_t PopulatePopupButtonFromMap(const Bundle* bundle, ui::Control* popup, const SettingMap* map,
                                         std::int32_t jobContext, FourCC command) {
    if (!popup) return 0;
    if (!popup->menu()) popup->setMenu(ui::Menu::create());
    // PopulateMenuFromMap only appends, so without this a second fill would add to the old items.
    popup->menu()->removeAll();
    auto n = PopulateMenuFromMap(bundle, *popup->menu(), map, jobContext, command);
    popup->setMaximum(n);
    return n;
}

int SetPopupButtonToTicketValue(ui::Control* popup, std::int32_t value) {
    if (!popup || !popup->menu()) return 0;
    const auto& menu = *popup->menu();
    for (int i = 1; i <= menu.count(); ++i) {
        if (menu.item(i)->value == value) {
            popup->setValue(i);
            return 1;
        }
    }
    return 0;
}

std::int32_t GetPopupButtonTicketValue(const ui::Control* popup) {
    if (!popup || !popup->menu()) return 0;
    auto item = popup->menu()->item(popup->value());
    // A 0 can also be a real item value, as in both rows of TabStockRadioMap.
    return item ? item->value : 0;
}

const SettingMap* MapOfMenu(const ui::Menu& menu) {
    // The cast matches only this exact pointer type; user data of another type, or none, yields
    // null.
    auto p = std::any_cast<const SettingMap*>(&menu.userData());
    return p ? *p : nullptr;
}

}  // namespace ard
