/*
 * Copies the front and back cover between the caller's slots and a ticket, where a cover is held
 * as a dictionary of settings and as a PPD option choice naming its tray. On reading, the option
 * decides whether a cover exists and the dictionary merely supplies its settings. Booklet layout
 * ties the back cover to the front one: a read clones the front, and a write leaves the back
 * option alone.
 */
#include "specialpages/SyncCovers.h"

#include <optional>

#include "common/ppd/PPDAccess.h"
#include "common/ticket/TicketAccess.h"
#include "specialpages/SpecialPageKeys.h"

namespace ard {

namespace {

constexpr const char* kNoCoverSheet = "None";

// The tray the option's current choice (or the PPD's default) names, if any.
std::optional<std::int32_t> coverSheetTray(const print::TicketRef& ticket, const char* option) {
    std::int32_t tray = kPPDValueNotFound;
    if (!PPDGetTicketValueForChoiceOrDefault(PPDGetCurrent(), ticket, option, tray) || tray == kPPDValueNotFound)
        return std::nullopt;
    return tray;
}

// A source without a choice leaves the option as it is.
void setCoverSheetTray(const print::TicketRef& ticket, const char* option, std::int32_t tray) {
    if (const char* choice = PPDChoiceForTicketValue(option, tray)) PPDSetCurrentChoice(ticket, option, choice);
}

bool bookletLayout(const print::Ticket& ticket) {
    bool on = false;
    // A ticket where the flag cannot be read counts as booklet layout off.
    return print::PMTicketGetBoolean(ticket, kBookletLayoutKey, on) == noErr && on;
}

OSStatus writeCover(print::Ticket& ticket, const char* key, const Cover& cover) {
    auto dict = cover.asTicket();
    if (!dict) return noErr;
    return print::PMTicketSetCFDictionary(ticket, kClientSpecialPages, key, dict);
}

// A cover exists when its option names a tray; it is rebuilt from its dictionary when the
// ticket has one (so a re-read keeps the user's cover), with the tray as its source.
std::unique_ptr<Cover> coverFromTray(const print::TicketRef& ticket, const char* option, const char* key) {
    auto tray = coverSheetTray(ticket, option);
    if (!tray) return nullptr;
    DictionaryRef dict;
    auto cover = print::PMTicketGetCFDictionary(*ticket, key, dict) == noErr && dict ? std::make_unique<Cover>(dict)
                                                                                     : std::make_unique<Cover>();
    // The option outranks the dictionary: if the dictionary was stored with source 2 and the
    // option now names tray 3, the cover comes back with source 3.
    cover->stock().setSource(*tray);
    return cover;
}

OSStatus writeCovers(const print::TicketRef& ticket, const Cover* front, const Cover* back) {
    OSStatus err = noErr;
    if (front) {
        setCoverSheetTray(ticket, kFrontCoverSheetOption, front->stock().source());
        err = writeCover(*ticket, kFrontCoverKey, *front);
    } else {
        // Removing the dictionary alone would not be enough, because a tray still chosen here
        // would bring the cover back with default settings on the next read.
        PPDSetCurrentChoice(ticket, kFrontCoverSheetOption, kNoCoverSheet);
        print::PMTicketReleaseItem(*ticket, kFrontCoverKey);
    }
    // A failed front write ends the work before the back cover's option or key is touched, though
    // the front option has been set by then.
    if (err != noErr) return err;
    if (back) {
        if (!bookletLayout(*ticket)) setCoverSheetTray(ticket, kBackCoverSheetOption, back->stock().source());
        err = writeCover(*ticket, kBackCoverKey, *back);
    } else {
        PPDSetCurrentChoice(ticket, kBackCoverSheetOption, kNoCoverSheet);
        print::PMTicketReleaseItem(*ticket, kBackCoverKey);
    }
    return err;
}

void readCovers(const print::TicketRef& ticket, std::unique_ptr<Cover>& front, std::unique_ptr<Cover>& back) {
    front.reset();
    back.reset();
    front = coverFromTray(ticket, kFrontCoverSheetOption, kFrontCoverKey);
    if (bookletLayout(*ticket)) {
        // Without a front cover the back slot stays empty, even when the back option names a tray.
        if (front) back = front->cloneCover();
        return;
    }
    back = coverFromTray(ticket, kBackCoverSheetOption, kBackCoverKey);
}

}  // namespace

OSStatus SyncCovers(const print::TicketRef& ticket, int direction, std::unique_ptr<Cover>& front,
                    std::unique_ptr<Cover>& back) {
    if (!ticket) return paramErr;
    if (direction == kCoverSyncRead) {
        readCovers(ticket, front, back);
        return noErr;
    }
    return writeCovers(ticket, front.get(), back.get());
}

}  // namespace ard
