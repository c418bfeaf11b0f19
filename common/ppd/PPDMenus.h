// Menus and pop-ups filled with the current PPD's choices for one keyword. Each item's
// title is the choice's text from the PPD and its value the ticket value the keyword map
// gives the choice, so the pop-ups are read and set with GetPopupButtonTicketValue and
// SetPopupButtonToTicketValue (SettingMaps.h).
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/print/PPDFile.h"
#include "platform/core/FourCC.h"

namespace ard {
namespace ui {
class Control;
class Menu;
}  // namespace ui

// Empties menu and appends one item per choice of keyword's option, in the PPD's order,
// each with command. Choices the keyword map does not know (or maps to -1) are left out
// with the line "Skipped unrecognized choice in PPD: CHOICE" on standard error; a PPD
// without the option leaves the menu empty and writes "Expected PPD option not found:
// KEYWORD". With constrained, the PPD's marks are first reset to its defaults and a choice
// that conflicts with them is left out. Returns the menu's item count; 0 (menu untouched)
// when menu, ppd or keyword is missing.
std::uint16_t PPDPopulateMenuWithChoices(ui::Menu* menu, ppd_file_t* ppd, std::string_view keyword, FourCC command,
                                         bool constrained);

// The same for a pop-up button's menu, without command, then the pop-up's maximum becomes
// the item count. Returns it; 0 (nothing touched) when an argument is missing or the pop-up
// has no menu.
std::uint16_t PPDPopulatePopupWithChoices(ui::Control* popup, ppd_file_t* ppd, std::string_view keyword,
                                          bool constrained);

}  // namespace ard
