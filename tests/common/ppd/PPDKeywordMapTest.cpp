/*
 * Checks the keyword map in both directions, from choice to ticket value and back, without opening
 * a PPD. The two directions are not exact inverses: CardStockF gives 43, but 43 gives CardStock.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ticket/PPDKeywordMap.h"

namespace ard {
namespace {

// One row for either direction. A null choice means that no choice is expected for the value.
struct ChoiceCase {
    const char* keyword;
    const char* choice;
    std::int32_t value;
};

// Choice to value: first match wins, shared tables, the not-set row, and -1 for
// anything the map does not know.
TEST(PPDKeywordMap, TicketValueForChoice) {
    // Names are matched with case, so duplextumble is unknown. Lighten5 maps to -5, so a caller
    // must test for -1 itself and not for any negative value.
    const ChoiceCase cases[] = {
        {"MediaType", "CardStock", 12},        {"MediaType", "CardStockF", 43},
        {"TRSlipSheetType", "CardStock", 12},  {"Duplex", "DuplexTumble", 3},
        {"PageSize", "3x5", 80},               {"PageSize", "Custom", 75},
        {"OutputBin", "PrinterDefault", kValueNotSet},
        {"TRBackCoverSheet", "Bypass", 100},   {"TRImageQuality", "Lighten5", -5},
        {"JCLTrueGrayImages", "True", 2},      {"StapleLocation", "SinglePortrait", 5},
        {"NoSuchKeyword", "None", -1},         {"OutputBin", "MailboxTray", -1},
        {"Duplex", "duplextumble", -1},        {"", "None", -1},
        {"Duplex", "", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PPDTicketValueForChoice(c.keyword, c.choice), c.value) << c.keyword << " " << c.choice;
}

// Value to choice: the first row with the value, as the table's own string.
TEST(PPDKeywordMap, ChoiceForTicketValue) {
    // CardStock answers for both 43 and 12, although looking it up by name gives only 12, the
    // first of its rows.
    const ChoiceCase cases[] = {
        {"MediaType", "CardStock", 43},      {"MediaType", "CardStock", 12},
        {"PageSize", "3x5", 80},             {"PageSize", "Custom", 75},
        {"InputSlot", "Auto", 0},            {"TRFrontCoverSheet", "Tray3", 3},
        {"OutputBin", "PrinterDefault", kValueNotSet},
        {"MediaType", nullptr, 7},           {"NoSuchKeyword", nullptr, 1},
    };
    for (const auto& c : cases) {
        const char* choice = PPDChoiceForTicketValue(c.keyword, c.value);
        if (!c.choice) {
            EXPECT_EQ(choice, nullptr) << c.keyword << " " << c.value;
            continue;
        }
        ASSERT_NE(choice, nullptr) << c.keyword << " " << c.value;
        EXPECT_STREQ(choice, c.choice);
    }
    // The text was compared above; this asks whether the pointer itself belongs to a row of
    // MediaTypeMap.
    const char* cardStock = PPDChoiceForTicketValue("MediaType", 43);
    bool fromTable = false;
    for (const auto& row : MediaTypeMap) fromTable |= row.choice == cardStock;
    EXPECT_TRUE(fromTable) << "the table's own string is handed out";
}

}  // namespace
}  // namespace ard
