// Setting maps: the fixed choices of a pop-up menu, each tying together the localisation
// key shown on screen, the integer stored in the ticket and the command its menu item
// sends. A row may depend on an installed printer feature. Tables end with a row
// without key.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/ticket/PPDKeywordMap.h"  // kValueNotSet
#include "platform/core/Bundle.h"
#include "platform/core/FourCC.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menu.h"

namespace ard {

// Where a setting applies.
enum JobContext : std::int32_t { kJobLevel = 0, kCoverContext = 2, kInsertContext = 3, kExceptionContext = 4 };
// Whether a dialog adds a new item or edits an existing one.
enum DialogMode : std::int32_t { kDialogModeAdd = 0, kDialogModeEdit = 1 };

struct SettingMap {
    const char* key;  // nullptr ends the table
    std::int32_t value;
    FourCC command;
    const char* feature;  // installed-feature key, or nullptr
    bool requiredState;
};

constexpr std::int32_t fourCharValue(const char (&s)[5]) { return static_cast<std::int32_t>(FourCC(s).value); }

// clang-format off
inline constexpr SettingMap JobTypeMap[] = {
    {"Normal Print", 1, {}, nullptr, false}, {"SecurePrint", 6, {}, nullptr, false},
    {"SampleSet", 8, {}, nullptr, false}, {"DelayedPrint", 7, {}, nullptr, false},
    {"Save to Mailbox Command", 3, {}, nullptr, false}, {"Fax", 5, {}, "FaxKey", true},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap PlexMap[] = {
    {"Simplex", 1, {}, nullptr, false}, {"Duplex", 2, {}, nullptr, false}, {"DuplexShort", 3, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap CoverOptionMap[] = {
    {"No Covers", 1, {}, nullptr, false}, {"Front Cover Only", 2, {}, nullptr, false},
    {"Back Cover Only", 3, {}, nullptr, false}, {"Front and Back Covers", 5, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap CoverSidesImagedMap[] = {
    {"CoverPrinted", 4, {}, nullptr, false}, {"CoverBlankorPreprinted", 1, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap CoverSidesDuplexImagedMap[] = {
    {"CoverPrinted", 4, {}, nullptr, false}, {"CoverBlankorPreprinted", 1, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap CoverSidesSimplexImagedMap[] = {
    {"CoverPrinted", 2, {}, nullptr, false}, {"CoverBlankorPreprinted", 1, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap SeparatorOptionMap[] = {
    {"Separator Option None", 1, {}, nullptr, false}, {"Separator Option Blank", 2, {}, nullptr, false},
    {"Separator Option Printed", 3, {}, nullptr, false}, {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap InsertOptionMap[] = {
    {"After Page", 1, {}, nullptr, false}, {"SpecialPageSummaryBefore1", 2, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
// Two distinct values, so that the stored order reads back as the entry chosen and the
// order a ticket without the item reads as (2) is one of the entries.
inline constexpr SettingMap BookletLayoutOrderMap[] = {
    {"RightToLeft", 1, {}, nullptr, false}, {"LeftToRight", 2, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap PageBordersMap[] = {
    {"No Page Borders", 1, {}, nullptr, false}, {"Draw Page Borders", 2, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap EnabledDisabledMap[] = {
    {"Enabled", 1, {}, nullptr, false}, {"Disabled", 2, {}, nullptr, false}, {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap WatermarkMap[] = {
    {"NoWatermark", 1, FourCC("TWmX"), nullptr, false}, {"-", -5, {}, nullptr, false},
    {"Options", -6, FourCC("TWmO"), nullptr, false}, {"New...", -7, FourCC("TWmN"), nullptr, false},
    {"Edit...", -8, FourCC("TWmE"), nullptr, false}, {"Delete", -9, FourCC("TWmD"), nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap WatermarkOptionsMap[] = {
    {"WatermarkBackground", 1, FourCC("TWmB"), nullptr, false}, {"WatermarkBlend", 2, FourCC("TWmL"), nullptr, false},
    {"WatermarkForeground", 3, FourCC("TWmF"), nullptr, false}, {"-", -5, {}, nullptr, false},
    {"WatermarkPrintOnAllPages", 4, FourCC("TWmA"), nullptr, false},
    {"WatermarmPrintOnPage1Only", 5, FourCC("TWm1"), nullptr, false}, {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap FaxResolutionMap[] = {
    {"Standard", 1, {}, nullptr, false}, {"Fine", 2, {}, nullptr, false}, {"Superfine", 4, {}, nullptr, false},
    {"Ultrafine", 3, {}, nullptr, false}, {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap FaxSendSpeedMap[] = {
    {"G3-Auto", 4, {}, nullptr, false}, {"Fixed G3", 2, {}, nullptr, false}, {"G4-Auto", 5, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap ConfirmationSheetMap[] = {
    {"Print a Confirmation Sheet", 1, {}, nullptr, false}, {"Do Not Print a Confirmation Sheet", 2, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap CoverSheetMap[] = {
    {"Do Not Print a Cover Sheet", 1, {}, nullptr, false}, {"Print a Cover Sheet...", 2, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap CoverSheetRecipientMap[] = {
    {"Show All Recipients", 1, {}, nullptr, false}, {"Hide Recipient's Information", 2, {}, nullptr, false},
    {"Show Custom Text", 3, {}, nullptr, false}, {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap CoverSheetSenderMap[] = {
    {"Show Sender's Information", 1, {}, nullptr, false}, {"Hide Sender's Information", 2, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap CoverSheetImageMap[] = {
    {"NoWatermark", 1, FourCC("TWmX"), nullptr, false}, {"-", -5, {}, nullptr, false},
    {"Cover Sheet Paper Size", -6, FourCC("TWmO"), nullptr, false}, {"New...", -7, FourCC("LFin"), nullptr, false},
    {"Edit...", -8, FourCC("LFie"), nullptr, false}, {"Delete", -9, FourCC("LFid"), nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap FaxCoverSizeMap[] = {
    {"StockSizeLetter", 1, FourCC("FwmL"), nullptr, false}, {"StockSizeA4", 4, FourCC("FwmA"), nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap TabStockSetupMap[] = {
    {"None", 1, {}, nullptr, false}, {"0.5\" (8.5x11\" Template)", 2, {}, nullptr, false},
    {"12.7 mm (A4 Template)", 3, {}, nullptr, false}, {"Custom", 4, {}, nullptr, false},
    {nullptr, 0, {}, nullptr, false}};
// Positions, not values, tell these two apart.
inline constexpr SettingMap TabStockRadioMap[] = {
    {"Inches", 0, {}, nullptr, false}, {"Millimeters", 0, {}, nullptr, false}, {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap JobNameMap[] = {
    {"UseJobName", fourCharValue("Tujn"), {}, nullptr, false}, {nullptr, 0, {}, nullptr, false}};
inline constexpr SettingMap LoginNameMap[] = {
    {"UseLoginName", fourCharValue("JnUL"), {}, nullptr, false}, {nullptr, 0, {}, nullptr, false}};
// clang-format on

// Number of rows before the terminator.
int CountMaps(const SettingMap* map);
// The value of row item - 1 (item is a 1-based menu position within the row count).
std::int32_t UIToTicket(const SettingMap* map, int item);
// 1-based position of the first offered row with value; -1 when none.
int TicketToUI(const SettingMap* map, std::int32_t value);
// Key of the first offered row with value; none when none.
const char* LocalizedKeyForTicketValue(const SettingMap* map, std::int32_t value);

// Whether a row is offered for the printer's installed features.
bool RowIsOffered(const SettingMap& row);

// Appends one item per offered row (command: the caller's, or the row's own when 0) with
// the row's value as the item value, remembers the map on the menu, returns the count.
std::uint16_t PopulateMenuFromMap(const Bundle* bundle, ui::Menu& menu, const SettingMap* map, std::int32_t jobContext,
                                  FourCC command);
// Empties the pop-up's menu, fills it from map and sets its maximum to the item count.
std::uint16_t PopulatePopupButtonFromMap(const Bundle* bundle, ui::Control* popup, const SettingMap* map,
                                         std::int32_t jobContext, FourCC command);
// Selects the first item with value; 1, or 0 (selection unchanged) when there is none.
int SetPopupButtonToTicketValue(ui::Control* popup, std::int32_t value);
// The value of the selected item; 0 without pop-up or selection.
std::int32_t GetPopupButtonTicketValue(const ui::Control* popup);

// The map a menu was filled from, or nullptr.
const SettingMap* MapOfMenu(const ui::Menu& menu);

}  // namespace ard
