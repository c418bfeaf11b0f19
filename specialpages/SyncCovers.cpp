#include "specialpages/SyncCovers.h"

#include <array>
#include <optional>
#include <string_view>

#include "common/TicketAccess.h"
#include "specialpages/SpecialPageKeys.h"

namespace ard {

namespace {

constexpr std::string_view kNoCoverSheet = "None";

// The InputSlot choices that the cover-sheet options share.
struct SlotChoice {
    std::string_view choice;
    std::int32_t value;
};
constexpr std::array<SlotChoice, 8> kInputSlotChoices{{
    {"Auto", 0}, {"Tray1", 1}, {"Tray2", 2}, {"Tray3", 3},
    {"Tray4", 4}, {"Tray5", 5}, {"Tray6", 6}, {"Bypass", 100},
}};

std::optional<std::int32_t> trayForChoice(std::string_view choice) {
    for (const auto& row : kInputSlotChoices)
        if (row.choice == choice) return row.value;
    return std::nullopt;
}

std::optional<std::string_view> choiceForTray(std::int32_t tray) {
    for (const auto& row : kInputSlotChoices)
        if (row.value == tray) return row.choice;
    return std::nullopt;
}

// The tray the option's current choice names, if any.
std::optional<std::int32_t> coverSheetTray(const print::Ticket& ticket, const char* option) {
    auto ppd = print::PMTicketGetPPDDict(ticket);
    const std::string* choice = ppd ? ppd->getString(option) : nullptr;
    return choice ? trayForChoice(*choice) : std::nullopt;
}

void setCoverSheet(print::Ticket& ticket, const char* option, std::string_view choice) {
    if (auto ppd = print::PMTicketGetPPDDict(ticket)) ppd->set(option, std::string(choice));
}

// A source without a choice leaves the option as it is.
void setCoverSheetTray(print::Ticket& ticket, const char* option, std::int32_t tray) {
    if (auto choice = choiceForTray(tray)) setCoverSheet(ticket, option, *choice);
}

bool bookletLayout(const print::Ticket& ticket) {
    bool on = false;
    return print::PMTicketGetBoolean(ticket, kBookletLayoutKey, on) == noErr && on;
}

OSStatus writeCover(print::Ticket& ticket, const char* key, const Cover& cover) {
    auto dict = cover.asTicket();
    if (!dict) return noErr;
    return print::PMTicketSetCFDictionary(ticket, kClientSpecialPages, key, dict);
}

std::unique_ptr<Cover> coverFromTray(const print::Ticket& ticket, const char* option) {
    auto tray = coverSheetTray(ticket, option);
    if (!tray) return nullptr;
    auto cover = std::make_unique<Cover>();
    cover->stock().setSource(*tray);
    return cover;
}

OSStatus writeCovers(print::Ticket& ticket, const Cover* front, const Cover* back) {
    OSStatus err = noErr;
    if (front) {
        setCoverSheetTray(ticket, kFrontCoverSheetOption, front->stock().source());
        err = writeCover(ticket, kFrontCoverKey, *front);
    } else {
        setCoverSheet(ticket, kFrontCoverSheetOption, kNoCoverSheet);
        print::PMTicketReleaseItem(ticket, kFrontCoverKey);
    }
    if (err != noErr) return err;
    if (back) {
        if (!bookletLayout(ticket)) setCoverSheetTray(ticket, kBackCoverSheetOption, back->stock().source());
        err = writeCover(ticket, kBackCoverKey, *back);
    } else {
        setCoverSheet(ticket, kBackCoverSheetOption, kNoCoverSheet);
        print::PMTicketReleaseItem(ticket, kBackCoverKey);
    }
    return err;
}

void readCovers(const print::Ticket& ticket, std::unique_ptr<Cover>& front, std::unique_ptr<Cover>& back) {
    front.reset();
    back.reset();
    front = coverFromTray(ticket, kFrontCoverSheetOption);
    if (bookletLayout(ticket)) {
        if (front) back = front->cloneCover();
        return;
    }
    back = coverFromTray(ticket, kBackCoverSheetOption);
}

}  // namespace

OSStatus SyncCovers(print::Ticket* ticket, int direction, std::unique_ptr<Cover>& front,
                    std::unique_ptr<Cover>& back) {
    if (!ticket) return paramErr;
    if (direction == kCoverSyncRead) {
        readCovers(*ticket, front, back);
        return noErr;
    }
    return writeCovers(*ticket, front.get(), back.get());
}

}  // namespace ard
