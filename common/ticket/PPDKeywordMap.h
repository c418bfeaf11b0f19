// MainKeywordMap: the translation between PPD option choices (main keyword and choice
// keyword, as stored in the ticket's PPD-choice dictionary) and the integer ticket values
// that panels, stock records and special-page records use. Lookups go front to back and
// the first match wins; several rows repeat on purpose ("CardStock" reads as 12 while 43
// reads back as "CardStock"; "3x5" is listed twice), so tables are searched, never
// indexed. -1 is reserved for "not found".
#pragma once
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <string_view>

namespace ard {

inline constexpr std::int32_t kPPDValueNotFound = -1;
// The value of a setting that is not set: the printer default at job level, the job's own
// setting for a special page. Setting maps and PPD choice tables share it.
inline constexpr std::int32_t kValueNotSet = std::numeric_limits<std::int32_t>::min();

struct PPDChoiceRow {
    const char* choice;
    std::int32_t value;
};
using PPDChoiceTable = std::span<const PPDChoiceRow>;

struct PPDKeywordRow {
    const char* keyword;
    PPDChoiceTable choices;
};

inline constexpr PPDChoiceRow BannerPageMap[] = {
    {"True", 1}, {"False", 0}
};
inline constexpr PPDChoiceRow TRVGrayLineMap[] = {
    {"PrinterDefault", 0}, {"Automatic", 1}, {"PureBlack", 2}, {"Composite", 3}
};
inline constexpr PPDChoiceRow RequestOffsetMap[] = {
    {"EndOfSet", 1}, {"None", 0}
};
inline constexpr PPDChoiceRow JCLTrueGrayGraphicsMap[] = {
    {"False", 1}, {"True", 2}
};
inline constexpr PPDChoiceRow JCLTrueGrayImagesMap[] = {
    {"False", 1}, {"True", 2}
};
inline constexpr PPDChoiceRow LightenDarkenMap[] = {
    {"Lighten5", -5}, {"Lighten4", -4}, {"Lighten3", -3}, {"Lighten2", -2}, {"Lighten1", -1}, {"Normal", 0},
    {"Darken1", 1}, {"Darken2", 2}, {"Darken3", 3}, {"Darken4", 4}, {"Darken5", 5}
};
inline constexpr PPDChoiceRow MediaColorMap[] = {
    {"PrinterDefaultColor", 23}, {"Buff", 7}, {"Blue", 2}, {"Clear", 6}, {"Gray", 12}, {"Green", 4},
    {"Ivory", 11}, {"Orange", 13}, {"Other", 14}, {"Pink", 5}, {"Red", 9}, {"White", 1}, {"Yellow", 3},
    {"Goldenrod", 8}, {"Unspecified", 22}, {"Custom1", 15}, {"Custom2", 16}, {"Custom3", 17}, {"Custom4", 18},
    {"Custom5", 19}, {"Custom6", 20}, {"Custom7", 21}
};
inline constexpr PPDChoiceRow MediaTypeMap[] = {
    {"SystemDefault", 23}, {"Transparency", 2}, {"Labels", 9}, {"Punched", 11}, {"Recycled", 10},
    {"PrePrinted", 3}, {"Bond", 13}, {"Letterhead", 14}, {"TabStock", 24}, {"Envelopes", 8}, {"Other", 22},
    {"Custom1", 15}, {"Custom2", 16}, {"Custom3", 17}, {"Custom4", 18}, {"Custom5", 19}, {"Custom6", 20},
    {"Custom7", 21}, {"Standard", 1}, {"CardStock", 12}, {"Archive", 45}, {"CardStock2", 26},
    {"CardStock", 43}, {"CardStockF", 43}, {"HeavyweightLabels", 25}, {"ExtraHeavyweight", 27},
    {"ExtraHeavyweight2", 28}, {"LightGlossy", 29}, {"LightGlossy2", 30}, {"LightGlossyF", 44},
    {"HeavyGlossy", 31}, {"HeavyGlossy2", 32}, {"HeavyTabStock", 33}, {"Unspecified", 34},
    {"ExtraHeavyPlus", 35}, {"ExtraHeavyPlus2", 36}, {"ExtraHeavyGlossy", 37}, {"ExtraHeavyGlossy2", 38},
    {"ExtraHeavyLabels", 39}, {"Rough", 40}, {"Standard2", 41}, {"Light", 42}, {"Postcard", 46},
    {"GlossCoating", 47}, {"GlossCoatingReloaded", 48}, {"HeavyWeightGlossCoating", 49},
    {"HeavyWeightGlossCoatingReloaded", 51}, {"ExtraHeavyWeightGlossReloaded", 50}
};
inline constexpr PPDChoiceRow PPDDuplexMap[] = {
    {"None", 1}, {"DuplexNoTumble", 2}, {"DuplexTumble", 3}
};
inline constexpr PPDChoiceRow JCLPrintQualityMap[] = {
    {"TonerSaver", 1}, {"Standard", 2}, {"Enhanced", 3}, {"HighSpeed", 4}, {"HighQuality", 5},
    {"HighResolution", 6}
};
inline constexpr PPDChoiceRow TRRGBColorSpaceMap[] = {
    {"TarvoRGB", 1}, {"sRGB", 2}, {"AppleRGB", 3}, {"AdobeRGB", 4}
};
inline constexpr PPDChoiceRow TRCMYKColorSpaceMap[] = {
    {"SNAP", 1}, {"SWOP", 2}, {"EuroScale", 3}, {"Commercial", 4}, {"JapanColor", 5}
};
inline constexpr PPDChoiceRow JCLColorCorrectionMap[] = {
    {"Auto", 1}, {"sRGB", 2}, {"BlackWhite", 3}, {"PressMatch", 4}, {"None", 5}, {"Standard", 6}
};
inline constexpr PPDChoiceRow PageSizeMap[] = {
    {"Letter", 1}, {"Legal", 2}, {"Tabloid", 3}, {"A4", 4}, {"A3", 5}, {"FanFoldGermanLegal", 16},
    {"8.5x13", 12}, {"3x5", 80}, {"Officio", 78}, {"Statement", 17}, {"A5", 18}, {"A6", 40},
    {"Executive", 21}, {"B5", 6}, {"A4Cover", 7}, {"A4Tab", 203}, {"9x11", 8}, {"9x11L", 82}, {"B4", 14},
    {"5x7", 41}, {"B6", 42}, {"8x10", 10}, {"GovernmentLetter", 83}, {"4x6Pcard", 43}, {"114x152Pcard", 81},
    {"EnvMonarch", 44}, {"Env9", 77}, {"Env10", 45}, {"EnvDL", 46}, {"EnvC5", 20}, {"JISB5", 55},
    {"JISB4", 56}, {"JISB6", 57}, {"SpanishFolio", 22}, {"EnvC4", 58}, {"4x6", 59}, {"100x148Postcard", 60},
    {"148x200Postcard", 61}, {"TabloidExtra", 11}, {"12x19", 71}, {"13x19", 66}, {"SRA3", 15},
    {"220x330", 24}, {"815", 23}, {"16K", 29}, {"8K1", 67}, {"16K1", 68}, {"EnvB5", 73}, {"Env6x9", 25},
    {"Env9x12", 26}, {"EnvC6", 74}, {"TR11x15", 63}, {"EnvChou3", 69}, {"5p5x7", 76}, {"TR6x9", 62},
    {"3x5", 80}, {"Custom", 75}
};
inline constexpr PPDChoiceRow OutputBinMap[] = {
    {"Auto", 1}, {"Side", 3}, {"Top", 2}, {"TopTray", 18}, {"Stacker", 4}, {"TopTrayHCS", 16},
    {"StackerTrayHCS", 17}, {"Upper", 5}, {"Lower", 6}, {"Booklet", 7}, {"Middle", 11}, {"Middle2", 15},
    {"PrinterDefault", kValueNotSet}, {"Center", 28}, {"Bottom", 29}, {"EnvFolder", 13}, {"SBM", 14},
    {"CentreTray1", 24}, {"CentreTray2", 25}, {"RightTopTray", 26}, {"RightMiddleTray", 27}, {"Finisher", 23}
};
inline constexpr PPDChoiceRow TRFoldMap[] = {
    {"None", 1}, {"C", 19}, {"Z", 20}, {"ZFoldHalfSheet", 36}, {"BiFold", 43}, {"BiFoldStaple", 53}
};
inline constexpr PPDChoiceRow TRPunchMap[] = {
    {"None", 1}, {"HolePunch", 2}, {"2HolePunch", 3}, {"3HolePunch", 4}, {"4HolePunch", 5}
};
inline constexpr PPDChoiceRow TRStapleMap[] = {
    {"None", 1}, {"SinglePortrait", 5}, {"DualLandscape", 10}, {"MultipleStaples", 54}
};
inline constexpr PPDChoiceRow DraftModeMap[] = {
    {"None", 2}, {"Draft", 1}
};
inline constexpr PPDChoiceRow PPDOutputOptionMap[] = {
    {"True", 1}, {"False", 0}
};
inline constexpr PPDChoiceRow PPDResolutionMap[] = {
    {"200x100dpi", 6}, {"200x200dpi", 5}, {"300x300dpi", 1}, {"600x600dpi", 2}, {"1200x600dpi", 3},
    {"1200x1200dpi", 4}, {"1800x1800dpi", 7}
};
inline constexpr PPDChoiceRow ColorModeMap[] = {
    {"Grayscale", 1}, {"Color", 2}
};
inline constexpr PPDChoiceRow InputSlotMap[] = {
    {"Auto", 0}, {"Tray1", 1}, {"Tray2", 2}, {"Tray3", 3}, {"Tray4", 4}, {"Tray5", 5}, {"Tray6", 6},
    {"Bypass", 100}
};
inline constexpr PPDChoiceRow FeedEdgeMap[] = {
    {"LongEdge", 1}, {"ShortEdge", 2}
};
inline constexpr PPDChoiceRow SlipSheetMap[] = {
    {"None", 1}, {"Blank", 2}, {"Printed", 3}
};

inline constexpr PPDKeywordRow MainKeywordMap[] = {
    {"JCLBanner", BannerPageMap},
    {"TRVGrayline", TRVGrayLineMap},
    {"Jog", RequestOffsetMap},
    {"JCLTrueGrayGraphics", JCLTrueGrayGraphicsMap},
    {"JCLTrueGrayImages", JCLTrueGrayImagesMap},
    {"TRImageQuality", LightenDarkenMap},
    {"MediaColor", MediaColorMap},
    {"MediaType", MediaTypeMap},
    {"Duplex", PPDDuplexMap},
    {"TROutputMode", JCLPrintQualityMap},
    {"TRRGBColorSpace", TRRGBColorSpaceMap},
    {"TRCMYKColorSpace", TRCMYKColorSpaceMap},
    {"TRColorCorrection", JCLColorCorrectionMap},
    {"PageSize", PageSizeMap},
    {"OutputBin", OutputBinMap},
    {"TRFold", TRFoldMap},
    {"TRPunch", TRPunchMap},
    {"StapleLocation", TRStapleMap},
    {"TREconomode", DraftModeMap},
    {"TROutputOption", PPDOutputOptionMap},
    {"Resolution", PPDResolutionMap},
    {"TRColorMode", ColorModeMap},
    {"InputSlot", InputSlotMap},
    {"TRFeedEdge", FeedEdgeMap},
    {"TRFrontCoverSheet", InputSlotMap},
    {"TRBackCoverSheet", InputSlotMap},
    {"TRSlipSheetPrint", SlipSheetMap},
    {"TRSlipSheetSource", InputSlotMap},
    {"TRSlipSheetType", MediaTypeMap},
};

static_assert(std::size(MainKeywordMap) == 29);
static_assert(std::size(MediaColorMap) == 22 && std::size(MediaTypeMap) == 48);
static_assert(std::size(PageSizeMap) == 57 && std::size(OutputBinMap) == 22);

// The choice table of the first row for keyword; empty when the keyword is not mapped.
constexpr PPDChoiceTable PPDFindChoiceTable(std::string_view keyword) {
    for (const auto& row : MainKeywordMap)
        if (keyword == row.keyword) return row.choices;
    return {};
}

// The value of the first row for choice in keyword's table; -1 when an argument is empty
// or the keyword or the choice is not mapped.
constexpr std::int32_t PPDTicketValueForChoice(std::string_view keyword, std::string_view choice) {
    for (const auto& row : PPDFindChoiceTable(keyword))
        if (choice == row.choice) return row.value;
    return kPPDValueNotFound;
}

// The first choice of keyword's table whose value is value: the table's own string, or
// nullptr when not found.
constexpr const char* PPDChoiceForTicketValue(std::string_view keyword, std::int32_t value) {
    for (const auto& row : PPDFindChoiceTable(keyword))
        if (row.value == value) return row.choice;
    return nullptr;
}

// The staple value of a "StapleLocation" choice, the orientation forms included: the
// Paper/Output panel writes "SingleLandscape" and "DualPortrait" for the orientation
// that has no row, and every reader of the choice must see the same staple.
constexpr std::int32_t StapleValueForChoice(std::string_view choice) {
    if (choice == "SingleLandscape") return 5;
    if (choice == "DualPortrait") return 10;
    return PPDTicketValueForChoice("StapleLocation", choice);
}

}  // namespace ard
