// The Paper/Output panel: job type, the job's paper, two-sided printing, finishing and the
// output destination.
#include <cstdio>

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/Localization.h"
#include "common/ppd/InstalledFeatures.h"
#include "common/ppd/PPDAccess.h"
#include "common/ppd/PPDMenus.h"
#include "platform/print/JobTypePasscode.h"
#include "common/ticket/PPDKeywordMap.h"
#include "common/ticket/SettingMaps.h"
#include "common/ticket/TicketAccess.h"
#include "paperoutput/PaperOutputContext.h"
#include "paperoutput/JobTypeSetup.h"
#include "paperoutput/PaperOutputFinishing.h"
#include "paperoutput/SeparatorsDialog.h"
#include "platform/core/LocalTime.h"
#include "platform/plugin/Boundary.h"
#include "platform/print/PrintSession.h"
#include "platform/ui/Control.h"
#include "platform/ui/ControlHelpers.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "specialpages/CoversDialog.h"
#include "specialpages/SyncCovers.h"

namespace ard::paperoutput {

namespace {

constexpr const char* kJobLevelStockKey = "com.tarvo.print.JobLevelStock";
constexpr const char* kFaxOptionsKey = "com.tarvo.print.FaxOptions";
constexpr const char* kBookletLayoutKey = "com.tarvo.print.BookletLayout";
constexpr const char* kBookletDrawOutlinesKey = "com.tarvo.print.BookletDrawOutlines";
constexpr const char* kBookletForceNewSizeKey = "com.tarvo.print.BookletForceNewSize";
constexpr const char* kGutterKey = "com.tarvo.print.Gutter";
constexpr const char* kCreepKey = "com.tarvo.print.Creep";
constexpr const char* kFinishingDuplexKey = "com.tarvo.print.FinishingDuplex";
constexpr const char* kPlatformDuplexKey = "com.apple.print.PrintSettings.PMDuplexing";
constexpr const char* kFinishingOptionsKey = "com.tarvo.print.FinishingOptions";
constexpr const char* kFinishingOffsetKey = "com.tarvo.print.FinishingOffset";
constexpr const char* kFinishingSubsetKey = "com.tarvo.print.FinishingOffsetEnableSubset";
constexpr const char* kFinishingPagesPerSubsetKey = "com.tarvo.print.FinishingOffsetPagesPerSubset";
constexpr const char* kFinishingSlipSheetKey = "com.tarvo.print.FinishingSlipSheet";
constexpr const char* kFinishingBindValueKey = "com.tarvo.print.FinishingBindValue";
constexpr const char* kFinishingCustomKey = "com.tarvo.print.FinishingCustom";
// Every ticket write in this panel passes this client name, whichever key it sets.
constexpr const char* kClient = kClientSpecialPages;

ui::ControlID tpde(std::int32_t n) { return ui::ControlID{FourCC("TPDE"), n}; }

// A value the keyword has no choice for writes nothing, so the choice already in the ticket stays
// as it was.
void setChoice(const print::TicketRef& ticket, const char* keyword, std::int32_t value) {
    if (const char* choice = PPDChoiceForTicketValue(keyword, value)) PPDSetCurrentChoice(ticket, keyword, choice);
}

// The lookup's status is not looked at: the result is whatever it left in v, which starts as the
// fallback. That can also be kPPDValueNotFound, which readFinishing tests for after its calls.
std::int32_t currentValue(const _PaperOutputContext& ctx, const print::TicketRef& ticket, const char* keyword,
                          std::int32_t fallback) {
    std::int32_t v = fallback;
    PPDGetTicketValueForChoiceOrDefault(ctx.ppd, ticket, keyword, v);
    return v;
}

// The current choice keyword (ticket, else the PPD's default).
std::optional<std::string> currentChoice(const _PaperOutputContext& ctx, const print::TicketRef& ticket,
                                         const char* keyword) {
    if (auto c = PPDCopyCurrentChoice(ticket, keyword)) return c;
    return PPDCopyDefaultChoice(ctx.ppd, keyword);
}

// A number item of the ticket; none when absent or not a number.
std::optional<std::int64_t> ticketNumber(const print::Ticket& ticket, const char* key) {
    Value v;
    if (print::PMTicketGetCFNumber(ticket, key, v) != noErr) return std::nullopt;
    return v.toInt64();
}

// The fallback decides what an absent item means. Most callers pass a fixed start value, so a
// reread resets the field; readBooklet passes the record's own drawOutlines, so that field is
// kept.
std::int32_t ticketInt32(const print::Ticket& ticket, const char* key, std::int32_t fallback) {
    auto v = ticketNumber(ticket, key);
    return v ? std::int32_t(*v) : fallback;
}

// -1 when absent or not a boolean.
int ticketBoolean(const print::Ticket& ticket, const char* key) {
    // Three results: 1, 0 and -1. readBooklet tests for 1, so false and absent both mean no
    // booklet, while the finishing menu is given the raw value and can tell the two apart.
    bool b = false;
    return print::PMTicketGetCFBoolean(ticket, key, b) == noErr ? int(b) : -1;
}

void setNumber(print::Ticket& ticket, const char* key, std::int64_t v, bool wide = false) {
    print::PMTicketSetCFNumber(ticket, kClient, key, wide ? Value::int64(v) : Value::int32(std::int32_t(v)));
}

const Value* dictValue(const DictionaryRef& d, const char* key) { return d ? d->get(key) : nullptr; }

// Copies the stock read from the ticket into the record's stock (no setter effects) and
// lets the current PPD choices override type and colour when they are mapped.
void readJobStock(_PaperOutputContext& ctx, const print::TicketRef& ticket) {
    DictionaryRef dict;
    if (print::PMTicketGetCFDictionary(*ticket, kJobLevelStockKey, dict) == noErr && dict) {
        ctx.jobStock.takeValues(Stock(dict));
    } else {
        // Without a stock in the ticket the record goes back to the job-level defaults, so paper
        // read from an earlier ticket does not linger.
        Stock fresh;
        DefaultStock(&fresh, kJobLevel);
        ctx.jobStock.takeValues(fresh);
    }
    // Both start as not set, so a lookup that leaves them alone changes nothing in the stock.
    // Colour goes in before type, and the transparency check comes last: with a dictionary type of
    // transparency, a mapped MediaColor and an unmapped MediaType, the colour set here is turned
    // back to clear.
    std::int32_t color = kValueNotSet, type = kValueNotSet;
    PPDGetTicketValueForChoiceOrDefault(ctx.ppd, ticket, "MediaColor", color);
    PPDGetTicketValueForChoiceOrDefault(ctx.ppd, ticket, "MediaType", type);
    if (color != kPPDValueNotFound && color != kValueNotSet) ctx.jobStock.setColor(color);
    if (type != kPPDValueNotFound && type != kValueNotSet) ctx.jobStock.setType(type);
    // A transparency is clear whichever side named the type, so that what is written reads
    // back the same (the stock's own rule for a type set to Transparency).
    if (ctx.jobStock.type() == kStockTypeTransparency) ctx.jobStock.setColor(kStockColorClear);
}

void applySetupRule(_PaperOutputContext& ctx) {
    if (ui::Control* b = ctx.controls.jobTypeSetupButton) b->setEnabled(JobTypeHasSetup(ctx.jobType));
}

// Takes null because the control pointers are empty until the first Open, and the images of a
// finishing layout that is not used stay empty after it.
void redraw(ui::Control* c) {
    if (c) c->redraw();
}

// Changes only what is shown. With twoSided at 1 and a booklet on, the pop-up shows 2 and is
// closed while the record keeps 1; the value a booklet job is written with is settled in
// writeTicket. When the booklet is off again, the record's value is shown and the pop-up opens.
void showTwoSidedPopup(_PaperOutputContext& ctx) {
    ui::Control* popup = ctx.controls.twoSidedPopup;
    if (!popup) return;
    if (ctx.bookletLayout == kBookletOn) {
        SetPopupButtonToTicketValue(popup, kTwoSidedLongEdge);
        popup->setEnabled(false);
    } else {
        SetPopupButtonToTicketValue(popup, ctx.twoSided);
        popup->setEnabled(true);
    }
    redraw(ctx.controls.twoSidedImage);
}

// Two-sided printing: the panel's own item first, then the platform's, then the PPD's
// Duplex choice. The panels of this bundle write all three alike, so an item that differs
// from the own one was changed since by another pane (the print dialog's own Paper pane
// writes the platform item with the choice): the changed one is taken.
std::int32_t readTwoSided(const _PaperOutputContext& ctx, const print::TicketRef& ticket) {
    const auto own = ticketNumber(*ticket, kFinishingDuplexKey);
    const auto platform = ticketNumber(*ticket, kPlatformDuplexKey);
    // A Duplex choice that maps to no value stays empty and so counts as absent, not as a third
    // opinion that disagrees.
    std::optional<std::int64_t> choice;
    if (auto c = PPDCopyCurrentChoice(ticket, "Duplex"))
        if (std::int32_t v = PPDTicketValueForChoice("Duplex", *c); v != kPPDValueNotFound) choice = v;
    // An absent item agrees with everything, so a ticket that holds just one of the three items is
    // still read from that one.
    auto agrees = [](const std::optional<std::int64_t>& other, std::int64_t v) { return !other || *other == v; };
    // With own 2, platform 2 and choice 2 the result is 2 here. With own 1 but platform 2 and
    // choice 2, this test fails and the next gives 2, the change made by the other pane.
    if (own && agrees(platform, *own) && agrees(choice, *own)) return std::int32_t(*own);
    if (platform && agrees(choice, *platform)) return std::int32_t(*platform);
    // Here the choice stands against the platform item, or there is no platform item and it stands
    // against the own one. With own 2, platform 2 and choice 1, both tests above fail and 1 is
    // taken.
    if (choice) return std::int32_t(*choice);
    if (own) return std::int32_t(*own);
    if (platform) return std::int32_t(*platform);
    // No item and no mapped choice: the PPD's default can still give the value, and the record's
    // present value is the starting point of that lookup.
    return currentValue(ctx, ticket, "Duplex", ctx.twoSided);
}

void readJobType(_PaperOutputContext& ctx, const print::Ticket& ticket) {
    DictionaryRef dict;
    if (print::PMTicketGetCFDictionary(ticket, kJobTypeDictionaryKey, dict) == noErr && dict) {
        // A copy, because writeJobType sets and removes entries in the record's dictionary
        // directly; the ticket's object must not change before a write. Keeping the whole
        // dictionary also carries entries this panel does not read through to the next write.
        ctx.jobTypeDict = std::make_shared<Dictionary>(*dict);
    } else {
        // The same start values that the fallbacks below give: normal media value 1, job type 1,
        // the job's own name in use and an empty saved name.
        ctx.jobTypeDict = Dictionary::create();
        ctx.jobTypeDict->set("MediaType", Value::int32(1));
        ctx.jobTypeDict->set("JobType", Value::int32(1));
        ctx.jobTypeDict->set("UseJobName", Value(true));
        ctx.jobTypeDict->set("SavedJobName", Value(std::string()));
    }
    const DictionaryRef& d = ctx.jobTypeDict;
    auto number = [&d](const char* key, std::int32_t fallback) {
        auto v = d->getInt64(key);
        return v ? std::int32_t(*v) : fallback;
    };
    ctx.jobTypeMediaValue = number("MediaType", 1);
    auto useJobName = d->getBoolean("UseJobName");
    ctx.useJobName = useJobName ? *useJobName : true;
    ctx.jobType = number("JobType", 1);
    const std::string* name = d->getString("SavedJobName");
    ctx.savedJobName = name ? *name : std::string();
    const std::string* location = d->getString("SavedJobLocation");
    ctx.savedJobLocation = location ? std::optional<std::string>(*location) : std::nullopt;
    // The flag comes purely from the entry's absence. writeJobType keeps the pair consistent by
    // removing SavedJobLocation when the flag is set, so the state reads back the same.
    ctx.noLocation = !location;
    const std::string* passcode = d->getString(kSecurePrintPasswordKey);
    ctx.securePasscode = passcode ? std::optional<std::string>(*passcode) : std::nullopt;
    ctx.passcodePresent = passcode != nullptr;
    // Unlike the other fields this one is not reset when the entry is missing: the start of
    // tomorrow set by Prologue, or the time last chosen, stays.
    if (auto t = d->getInt64("DelayedPrintTime")) ctx.delayedPrintTime = *t;
    ctx.saveDisposition = number("SaveDisposition", 1);
}

// No options and no recipients are kept as null, not as empty objects. writeTicket skips what is
// null, so a job that never had fax settings gets none, and RunFaxSetup creates the objects when
// the dialog first needs them. The options are copied so that edits reach the ticket only through
// a write.
void readFax(_PaperOutputContext& ctx, const print::Ticket& ticket) {
    DictionaryRef options;
    if (print::PMTicketGetCFDictionary(ticket, kFaxOptionsKey, options) == noErr && options)
        ctx.faxOptions = std::make_shared<Dictionary>(*options);
    else
        ctx.faxOptions = nullptr;
    ArrayRef recipients;
    if (print::PMTicketGetCFArray(ticket, kFaxRecipientListKey, recipients) == noErr && recipients)
        ctx.faxRecipients = std::make_unique<FaxRecipientList>(recipients);
    else
        ctx.faxRecipients.reset();
}

void readBooklet(_PaperOutputContext& ctx, const print::Ticket& ticket) {
    // The early return leaves gutter, creep, outlines and sheet size as the record has them. That
    // does not reach the ticket, since writeBooklet stops at the same condition.
    if (ticketBoolean(ticket, kBookletLayoutKey) != 1) {
        ctx.bookletLayout = kBookletOff;
        return;
    }
    ctx.bookletLayout = kBookletOn;
    ctx.drawOutlines = ticketInt32(ticket, kBookletDrawOutlinesKey, ctx.drawOutlines);
    // Only a forced new sheet size is the booklet's own; anything else is not set.
    ctx.bookletSheetSize = kValueNotSet;
    DictionaryRef stock;
    // The size is taken from the job's stock only when the force flag is true. A stock with Size 5
    // and the flag false or absent leaves the booklet size not set, and the 5 belongs to the paper
    // alone.
    if (ticketBoolean(ticket, kBookletForceNewSizeKey) == 1 &&
        print::PMTicketGetCFDictionary(ticket, kJobLevelStockKey, stock) == noErr && stock)
        if (auto size = stock->getInt64("Size")) ctx.bookletSheetSize = std::int32_t(*size);
    // Unlike the outlines, gutter and creep return to their start values, 24 and 0, when the
    // ticket has none.
    ctx.gutter = ticketInt32(ticket, kGutterKey, 24);
    ctx.creep = ticketInt32(ticket, kCreepKey, 0);
}

void readFinishing(_PaperOutputContext& ctx, const print::TicketRef& ticket) {
    FinishingState& f = ctx.finishing;
    f.options = ticketInt32(*ticket, kFinishingOptionsKey, 0);
    f.offset = ticketInt32(*ticket, kFinishingOffsetKey, 1);
    f.offsetSubset = ticketInt32(*ticket, kFinishingSubsetKey, 0);
    // The page count has a meaning only with subsets on. With subsets off it is neither read nor
    // written, and the record keeps the count it had.
    if (f.offsetSubset != 0) f.pagesPerSubset = ticketInt32(*ticket, kFinishingPagesPerSubsetKey, 1);
    f.slipSheet = ticketInt32(*ticket, kFinishingSlipSheetKey, 0);
    // A choice that names no fold or punch (a damaged or foreign ticket) reads as none, so
    // that the next write replaces it with a choice the printer has.
    f.fold = currentValue(ctx, ticket, "TRFold", f.fold);
    if (f.fold == kPPDValueNotFound) f.fold = 1;

    f.holePunch = currentValue(ctx, ticket, "TRPunch", f.holePunch);
    // No value was found for the choice, so its name decides: the landscape forms give 3, 4 and 5,
    // and any other name gives 1, no punch. "2HolePunchLandscape" thus becomes 3, with the
    // direction left out; writeFinishing gets the direction back from the page orientation.
    if (f.holePunch == kPPDValueNotFound) {
        auto choice = currentChoice(ctx, ticket, "TRPunch").value_or("");
        f.holePunch = choice == "2HolePunchLandscape" ? 3 : choice == "3HolePunchLandscape" ? 4
                    : choice == "4HolePunchLandscape" ? 5 : 1;
    }

    // All three are reset first, so after the range tests below at most one of them differs from
    // 1. Leaving an old value in place would let a former single staple win over a newly read dual
    // one when writing.
    f.singleStaple = f.dualStaple = f.multipleStaple = 1;
    std::int32_t staple = currentValue(ctx, ticket, "StapleLocation", 1);
    // The choice has no value in the map, so its name is turned into a staple value before the
    // ranges are tested.
    if (staple == kPPDValueNotFound) {
        auto choice = currentChoice(ctx, ticket, "StapleLocation").value_or("");
        staple = StapleValueForChoice(choice);
    }
    // The range tells which kind of staple it is. A value of 11 goes to dualStaple, the other two
    // stay 1 and stapleSelected becomes true; a value outside the three ranges, such as 1, means
    // no staple.
    if (staple >= 5 && staple <= 8) f.singleStaple = staple;
    else if (staple >= 10 && staple <= 13) f.dualStaple = staple;
    else if (staple >= 54 && staple <= 57) f.multipleStaple = staple;
    ctx.stapleSelected = f.singleStaple != 1 || f.dualStaple != 1 || f.multipleStaple != 1;

    std::string custom;
    ctx.finishingCustom =
        print::PMTicketGetCFString(*ticket, kFinishingCustomKey, custom) == noErr ? custom : std::string();
}

// Refreshes the whole record from the ticket, then the controls that show it. The order matters:
// orientation is needed by the conflict check, the booklet state by the two-sided pop-up, and
// stock and separators by the paper summary, so each is read before its user runs.
OSStatus readTicket(_PaperOutputContext& ctx, const print::TicketRef& ticket) {
    // Reset to portrait first, so a session without a page format does not keep the orientation of
    // an earlier read.
    ctx.orientation = 1;
    if (auto* session = plugin::fromC(ctx.session))
        if (auto pageFormat = session->pageFormat())
            ctx.orientation = ticketInt32(*pageFormat, print::kPageOrientation, 1);

    readJobStock(ctx, ticket);
    ctx.outputBin = currentValue(ctx, ticket, "OutputBin", ctx.outputBin);
    SetPopupButtonToTicketValue(ctx.controls.outputPopup, ctx.outputBin);
    SyncSeparatorsFromTicket(ticket, &ctx.separatorOption, &ctx.separatorStock);

    readJobType(ctx, *ticket);
    readFax(ctx, *ticket);
    // Before the first Open there is nothing to update here; OpenPane fills the pop-up and sets
    // the button from the record.
    if (ctx.opened) {
        SetPopupButtonToTicketValue(ctx.controls.jobTypePopup, ctx.jobType);
        applySetupRule(ctx);
        redraw(ctx.controls.jobTypeImage);
    }

    // Has to come before showTwoSidedPopup, which looks at bookletLayout to decide between the
    // forced and the chosen value.
    readBooklet(ctx, *ticket);
    ctx.twoSided = readTwoSided(ctx, ticket);
    // Remembers what the ticket said. writeTicket compares against it to tell a choice made in
    // this panel from a value that was merely read.
    ctx.twoSidedSynced = ctx.twoSided;
    showTwoSidedPopup(ctx);

    readFinishing(ctx, ticket);
    // Passes the ticket's own answer and not ctx.bookletLayout, because the record's value no
    // longer distinguishes false from absent.
    ApplyBookletLayoutToFinishingMenu(ctx, ticketBoolean(*ticket, kBookletLayoutKey));
    ApplyFinishingConflicts(ctx);
    if (ctx.opened) MarkFinishingControls(ctx);
    ShowFinishingSummary(ctx);
    redraw(ctx.parentView);

    SyncCovers(ticket, kCoverSyncRead, ctx.frontCover, ctx.backCover);
    ShowPaperSummary(ctx);
    redraw(ctx.controls.paperImage);
    return noErr;
}

// Brings the kept dictionary up to date and stores it. Entries that do not apply are removed and
// not left blank, because readJobType takes meaning from an entry being absent.
void writeJobType(_PaperOutputContext& ctx, print::Ticket& ticket) {
    const DictionaryRef& d = ctx.jobTypeDict;
    d->set("MediaType", Value::int32(ctx.jobTypeMediaValue));
    d->set("UseJobName", Value(ctx.useJobName));
    d->set("JobType", Value::int32(ctx.jobType));
    // With the job's own name in use the saved name leaves the dictionary, and the next read gives
    // an empty savedJobName.
    if (ctx.useJobName) d->remove("SavedJobName");
    else d->set("SavedJobName", Value(ctx.savedJobName));
    if (ctx.noLocation) d->remove("SavedJobLocation");
    else if (ctx.savedJobLocation) d->set("SavedJobLocation", Value(*ctx.savedJobLocation));
    WriteJobTypePasscode(d, ctx.jobType, ctx.passcodePresent, ctx.securePasscode);
    // Written as 64 bits to hold the full width of the time count, where the other numbers here
    // are 32 bits.
    d->set("DelayedPrintTime", Value::int64(ctx.delayedPrintTime));
    if (ctx.jobType == kSavedJobType) d->set("SaveDisposition", Value::int32(ctx.saveDisposition));
    else d->remove("SaveDisposition");
    // The ticket gets its own copy, so later changes to the record's dictionary do not show up in
    // the ticket before the next write.
    print::PMTicketSetCFDictionary(ticket, kClient, kJobTypeDictionaryKey, std::make_shared<Dictionary>(*d));
}

// Works on the stock dictionary already in the ticket, so writeTicket must have stored the job's
// stock before calling it. If that dictionary cannot be read, gutter and creep are not written and
// the lookup's status is returned.
OSStatus writeBooklet(_PaperOutputContext& ctx, print::Ticket& ticket) {
    // Written for both states, so a layout switched off replaces an earlier true in the ticket;
    // the remaining items are written only for a booklet.
    print::PMTicketSetCFBoolean(ticket, kClient, kBookletLayoutKey, ctx.bookletLayout == kBookletOn);
    if (ctx.bookletLayout != kBookletOn) return noErr;
    setNumber(ticket, kBookletDrawOutlinesKey, ctx.drawOutlines);
    DictionaryRef stock;
    OSStatus status = print::PMTicketGetCFDictionary(ticket, kJobLevelStockKey, stock);
    if (status == noErr && stock) {
        // Edited as a copy and then set again, so the dictionary object fetched from the ticket is
        // not changed underneath whoever else holds it.
        auto copy = std::make_shared<Dictionary>(*stock);
        // Size and force flag go together, as readBooklet expects. With bookletSheetSize at 5 the
        // stock gets Size 5 and the flag is true, which reads back as 5; when it is not set, the
        // size is dropped and the flag is false, which reads back as not set.
        if (ctx.bookletSheetSize != kValueNotSet) {
            copy->set("Size", Value::int64(ctx.bookletSheetSize));
            print::PMTicketSetCFBoolean(ticket, kClient, kBookletForceNewSizeKey, true);
        } else {
            // Width and length belong to a custom size only; without a size they would
            // read back as nothing and the next write would differ.
            for (const char* key : {"Size", "Width", "Length"}) copy->remove(key);
            print::PMTicketSetCFBoolean(ticket, kClient, kBookletForceNewSizeKey, false);
        }
        print::PMTicketSetCFDictionary(ticket, kClient, kJobLevelStockKey, copy);
        setNumber(ticket, kGutterKey, ctx.gutter);
        setNumber(ticket, kCreepKey, ctx.creep);
    }
    return status;
}

// The counterpart of readFinishing. Fold goes through the plain value map, while punch and staple
// need the page orientation to pick between portrait and landscape choices.
void writeFinishing(_PaperOutputContext& ctx, const print::TicketRef& ticket) {
    const FinishingState& f = ctx.finishing;
    setNumber(*ticket, kFinishingOptionsKey, f.options);
    setNumber(*ticket, kFinishingOffsetKey, f.offset);
    setNumber(*ticket, kFinishingSubsetKey, f.offsetSubset);
    if (f.offsetSubset != 0) setNumber(*ticket, kFinishingPagesPerSubsetKey, f.pagesPerSubset);
    setNumber(*ticket, kFinishingSlipSheetKey, f.slipSheet);
    setChoice(ticket, "TRFold", f.fold);

    // With no choice for the value in this orientation, nothing is written and the ticket keeps
    // its present punch choice. The staple below follows the same rule.
    if (const char* choice = FinishingPPDChoice("TRPunch", f.holePunch, ctx.orientation))
        PPDSetCurrentChoice(ticket, "TRPunch", choice);
    // Joins the three fields into the one value the keyword takes: the first that is not 1, in the
    // order single, dual, multiple. With 1, 11 and 1 the result is 11; with all at 1 it is 1, no
    // staple.
    std::int32_t staple = f.singleStaple != 1 ? f.singleStaple : f.dualStaple != 1 ? f.dualStaple : f.multipleStaple;
    if (const char* choice = FinishingPPDChoice("StapleLocation", staple, ctx.orientation))
        PPDSetCurrentChoice(ticket, "StapleLocation", choice);
    setNumber(*ticket, kFinishingBindValueKey, f.bindValue);
    print::PMTicketSetCFString(*ticket, kClient, kFinishingCustomKey, ctx.finishingCustom);
}

// Writes the record back. The stock dictionary goes first because writeBooklet edits it in the
// ticket. The two-sided items are settled after the booklet, since a booklet overrules the chosen
// value.
OSStatus writeTicket(_PaperOutputContext& ctx, const print::TicketRef& ticket) {
    // A fresh dictionary from the record at each write also puts back the paper size that an
    // earlier booklet write took out of the ticket.
    if (auto dict = ctx.jobStock.asTicket()) print::PMTicketSetCFDictionary(*ticket, kClient, kJobLevelStockKey, dict);
    setChoice(ticket, "MediaColor", ctx.jobStock.color());
    setChoice(ticket, "MediaType", ctx.jobStock.type());
    setChoice(ticket, "OutputBin", ctx.outputBin);
    OSStatus status = SyncSeparatorsToTicket(ticket, ctx.separatorOption, ctx.separatorStock);
    writeJobType(ctx, *ticket);
    if (ctx.faxOptions)
        print::PMTicketSetCFDictionary(*ticket, kClient, kFaxOptionsKey, std::make_shared<Dictionary>(*ctx.faxOptions));
    if (ctx.faxRecipients)
        print::PMTicketSetCFArray(*ticket, kClient, kFaxRecipientListKey, ctx.faxRecipients->toTicket());
    // Booklet items are written only while the pane is active; at any other time the ticket keeps
    // the booklet items it has.
    if (ctx.parentView && ctx.parentView->active()) status = writeBooklet(ctx, *ticket);
    // Until the first Open the panel leaves all three two-sided items alone. Afterwards, if 1 was
    // read and not touched here while another pane wrote 2 as platform item and choice, the reread
    // below gives 2. Had the person picked 3 here, the record would differ from the synced 1 and
    // the 3 would be written.
    if (ctx.twoSidedReady) {
        // Unchanged here since the last Sync, it gives way to what another pane wrote since
        // (a write when the panel is not shown, at Print).
        if (ctx.twoSidedSynced == ctx.twoSided) ctx.twoSided = readTwoSided(ctx, ticket);
        // A booklet is always written as short-edge, although the panel shows long-edge. The
        // record takes the written value too, so it matches the ticket.
        if (ctx.bookletLayout == kBookletOn) ctx.twoSided = kTwoSidedShortEdge;
        setChoice(ticket, "Duplex", ctx.twoSided);
        setNumber(*ticket, kFinishingDuplexKey, ctx.twoSided);
        setNumber(*ticket, kPlatformDuplexKey, ctx.twoSided);
        // The three items are now alike and equal to the record, so until this panel or another
        // pane makes a change, the next write finds nothing to decide.
        ctx.twoSidedSynced = ctx.twoSided;
    }
    writeFinishing(ctx, ticket);
    SyncCovers(ticket, kCoverSyncWrite, ctx.frontCover, ctx.backCover);
    return status;
}

// The summary views are text views of size 9 in the kept frames.
void setupSummaryViews(_PaperOutputContext& ctx) {
    if (ctx.controls.paperSummaryView) SetupTextViewControl(ctx.controls.paperSummaryView, 9);
    if (ctx.controls.finishingSummaryView) SetupTextViewControl(ctx.controls.finishingSummaryView, 9);
    // The menu data holds a plain pointer to the view, and Close disposes of the view. It has to
    // be set again whenever new views are made, so both Open paths come through here.
    ctx.paperMenuData.summaryView = ctx.controls.paperSummaryView;
}

// One existing cover is enough to open the dialog for editing; with neither front nor back it
// opens for adding. The dialog gets the addresses of the record's covers, so the finishing state
// is refreshed once it returns.
void runCoversDialog(_PaperOutputContext& ctx) {
    DialogMode mode = ctx.frontCover || ctx.backCover ? kDialogModeEdit : kDialogModeAdd;
    std::int32_t result = 2;
    RunModalCoversDialog(ctx.bundle.get(), mode, &ctx.jobStock, &ctx.frontCover, &ctx.backCover, &result, &ctx);
    RefreshFinishingState(ctx);
}

// The separator line in the paper summary needs no refresh here: the handler on the paper menu
// button rebuilds the summary once this command returns.
void runSeparatorsDialog(_PaperOutputContext& ctx) {
    std::int32_t result = 2;
    RunModalSeparatorsDialog(ctx.bundle.get(), &ctx.separatorOption, &ctx.separatorStock, &result);
}

// Copies the new value of a control into the record; the ticket is not touched until the next
// write. It returns eventNotHandledErr even for the hits it acts on, so the event stays open to
// other handlers.
OSStatus panelHit(_PaperOutputContext& ctx, ui::Event& e) {
    ui::Control* c = e.control;
    if (!c || c->id().signature != FourCC("TPDE") || c->id().id < 102 || c->id().id > 126) return eventNotHandledErr;
    switch (c->id().id) {
    case kJobTypePopup:
        ctx.jobType = GetPopupButtonTicketValue(c);
        // The button must be set for the new type before it is tested below. Changing from type 1
        // to type 6 enables it first and then opens the secure print setup; changing back to type
        // 1 disables it and no dialog opens.
        applySetupRule(ctx);
        redraw(ctx.controls.jobTypeImage);
        // A job type with a setup opens it at once.
        if (ctx.controls.jobTypeSetupButton && ctx.controls.jobTypeSetupButton->isEffectivelyEnabled())
            ui::sendControlHit(*ctx.controls.jobTypeSetupButton, ui::kControlButtonPart, c);
        break;
    case kJobTypeSetupButton:
        RunJobTypeSetup(ctx);  // the LAN fax setup (job type 5) comes with the LAN fax part
        break;
    case kTwoSidedPopup:
        // A value that differs from twoSidedSynced marks the person's own choice, which
        // writeTicket then prefers to what other panes wrote.
        ctx.twoSided = GetPopupButtonTicketValue(c);
        redraw(ctx.controls.twoSidedImage);
        break;
    case kOutputPopup:
        ctx.outputBin = GetPopupButtonTicketValue(c);
        break;
    default:
        // The result is dropped, since this function gives the same answer for every hit.
        HandleFinishingHit(ctx, *c);
        break;
    }
    return eventNotHandledErr;
}

// The two commands the panel adds to the paper menu end here with noErr. Anything else but the
// stock type command is offered to the finishing part, whose answer is passed on.
OSStatus panelCommand(_PaperOutputContext& ctx, ui::Event& e) {
    const FourCC id = e.command.id;
    if (id == kCoversCommand) {
        runCoversDialog(ctx);
        return noErr;
    }
    if (id == kSeparatorsCommand) {
        runSeparatorsDialog(ctx);
        return noErr;
    }
    if (id == kStockTypeCommand) return eventNotHandledErr;  // the paper summary follows the menu
    return HandleFinishingCommand(ctx, e);
}

// One handler serves all the images. The job type comes from the pop-up's selection, the two-sided
// and finishing images come from the record.
OSStatus drawImage(_PaperOutputContext& ctx, ui::Event& e) {
    ui::Control* c = e.control;
    if (!c || c->id().signature != FourCC("TPDE") || c->id().id < 104 || c->id().id > 129) return eventNotHandledErr;
    const char* name = "";
    switch (c->id().id) {
    case kJobTypeImage: name = JobTypeImage(GetPopupButtonTicketValue(ctx.controls.jobTypePopup)); break;
    case kTwoSidedImage: name = TwoSidedImage(ctx.twoSided, ctx.bookletLayout); break;
    default: name = FinishingImage(ctx, c->id().id); break;
    }
    // Erased before anything else, so that an empty name, for a state without an image, leaves a
    // blank area and not the previous picture.
    c->eraseDrawing();
    if (*name && c->isEffectivelyVisible()) DrawImage(name, c, false);
    return eventNotHandledErr;
}

void stackSections(_PaperOutputContext& ctx, const shell::PanelWindow& window) {
    // Sections are stacked in list order. A printer with none of the finisher features gets 1000,
    // 1001, 1002 and 1007; a booklet maker puts 1006 before 1007, and stapling and hole-punch
    // sections are then not considered at all.
    std::vector<std::int32_t> sections{kJobTypeSection, kPaperSection, kTwoSidedSection};
    if (getInstalledFeature("BookletFoldKey")) {
        sections.push_back(kFinishingMenuSection);
    } else {
        if (getInstalledFeature("SingleStapleKey") || getInstalledFeature("DualStapleKey") ||
            getInstalledFeature("MultipleStapleKey"))
            sections.push_back(kStaplingSection);
        if (getInstalledFeature("GenericPunchKey") || getInstalledFeature("DualPunchKey") ||
            getInstalledFeature("TriplePunchKey") || getInstalledFeature("QuadruplePunchKey"))
            sections.push_back(kHolePunchSection);
    }
    sections.push_back(kOutputSection);
    // The position is passed by address, so one running value carries from each section to the
    // next; a skipped section leaves no gap.
    int y = 8;
    for (std::int32_t s : sections) AppendViewFromWindowAndUnpack(ctx.parentView, window.window(), tpde(s), &y);
}

// The panel's entry points over the shared BuiltInPanel base. Prologue makes the record,
// Initialize gives it the session, SyncTicket moves values between ticket and record, Open and
// Close can alternate many times, and Terminate ends the record. Controls are built only on the
// first Open; later ones renew just the two summary views.
struct PaperOutputPanel : shell::BuiltInPanel<PaperOutputPanel, _PaperOutputContext> {
    static constexpr FourCC kCreator{"Tshl"};
    static constexpr const char* kTitleKey = "PaperOutput";
    static constexpr const char* kInterfaceFile = "Paper_Output";
    static constexpr const char* kWindowName = "Panel";

    static OSStatus Prologue(PDEContext* context, uint32_t* creator, const char** kind, const char** title,
                             uint32_t* w, uint32_t* h) {
        // The base has to run first, because it creates the record that *context points to; a
        // failed start leaves nothing to fill.
        OSStatus st = BuiltInPanel::Prologue(context, creator, kind, title, w, h);
        if (st == noErr && context && *context) {
            auto* ctx = static_cast<_PaperOutputContext*>(*context);
            ctx->delayedPrintTime = StartOfTomorrow(LocalNow());
            ctx->paperMenuData.bundle = ctx->bundle.get();
            // Points into the record itself, so a choice in the paper menu changes jobStock
            // directly.
            ctx->paperMenuData.stock = &ctx->jobStock;
            ctx->paperMenuData.dialogMode = kDialogModeEdit;
            ctx->paperMenuData.jobContext = kJobLevel;
        }
        return st;
    }

    static OSStatus Initialize(PDEContext c, uint32_t* flags, PDEHostRef host, PDEControlRef parentView,
                               PMPrintSession session) {
        _PaperOutputContext* ctx = context(c);
        if (!ctx || !session) return kPMInvalidPDEContext;
        // readTicket takes the page orientation from this session, so it must be in the record
        // before the first read.
        ctx->session = session;
        return BuiltInPanel::Initialize(c, flags, host, parentView, session);
    }

    static OSStatus SyncTicket(_PaperOutputContext& ctx, const print::TicketRef& ticket, bool reinitialize) {
        // With reinitialize true the ticket overwrites the record, otherwise the record is written
        // to the ticket.
        return reinitialize ? readTicket(ctx, ticket) : writeTicket(ctx, ticket);
    }

    static OSStatus Open(PDEContext c) {
        _PaperOutputContext* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        if (!ctx->opened) {
            // Set before the window is loaded, so the two-sided items are written from now on even
            // if the pane cannot be built. opened is likewise set early: a failed load is not
            // tried again, and later Opens go to reopen.
            ctx->twoSidedReady = true;
            ctx->window = ctx->parentView ? ctx->parentView->window() : nullptr;
            ctx->opened = true;
            if (!ctx->bundle || !ctx->parentView) return noErr;
            // Lives only until this function returns, so OpenPane has to move the sections it
            // keeps into the parent view before then.
            shell::PanelWindow window(ctx->bundle.get(), kInterfaceFile, kWindowName);
            if (!window) return noErr;
            return OpenPane(*ctx, window);
        }
        return reopen(*ctx);
    }

    // Builds the pane once: find and fill the controls, move the sections into the parent view,
    // set up the paper menu, show the summaries, then install the handlers. Handlers come after
    // the filling, so setting the start values does not run through panelHit.
    static OSStatus OpenPane(_PaperOutputContext& ctx, const shell::PanelWindow& window) {
        const Bundle* bundle = ctx.bundle.get();
        PaperOutputControls& k = ctx.controls;
        auto find = [&window](std::int32_t n) { return window.control(n); };
        SetLocalizedStaticText(bundle, "Job Type:", k.jobTypeLabel = find(kJobTypeLabel));
        k.jobTypePopup = find(kJobTypePopup);
        // The items must exist before the next call can select the one that matches the record.
        PopulatePopupButtonFromMap(bundle, k.jobTypePopup, JobTypeMap, kJobLevel, FourCC());
        SetPopupButtonToTicketValue(k.jobTypePopup, ctx.jobType);
        k.jobTypeSetupButton = find(kJobTypeSetupButton);
        SetLocalizedControlTitle(bundle, "Job Type Setup", k.jobTypeSetupButton);

        SetLocalizedStaticText(bundle, "Paper Summary:", k.paperSummaryLabel = find(kPaperSummaryLabel));
        k.paperSummaryView = find(kPaperSummaryView);
        if (k.paperSummaryView) ctx.paperSummaryFrame = k.paperSummaryView->frame();
        k.paperMenuButton = find(kPaperMenuButton);
        SetLocalizedControlTitle(bundle, "Paper Menu Title", k.paperMenuButton);

        SetLocalizedStaticText(bundle, "Two Sided Printing:", k.twoSidedLabel = find(kTwoSidedLabel));
        k.twoSidedPopup = find(kTwoSidedPopup);
        k.twoSidedImage = find(kTwoSidedImage);
        PPDPopulatePopupWithChoices(k.twoSidedPopup, ctx.ppd, "Duplex", false);
        // Brings the record in line with the pop-up, which shows long-edge for a booklet;
        // writeTicket still writes short-edge.
        if (ctx.bookletLayout == kBookletOn) ctx.twoSided = kTwoSidedLongEdge;
        showTwoSidedPopup(ctx);

        // Must run before the finishing images are looked up: each image is fetched only if its
        // pop-up or menu button pointer has been set.
        InitializeFinishingControls(ctx, window);

        SetLocalizedStaticText(bundle, "Output Destination:", k.outputLabel = find(kOutputLabel));
        k.outputPopup = find(kOutputPopup);
        PPDPopulatePopupWithChoices(k.outputPopup, ctx.ppd, "OutputBin", true);
        SetPopupButtonToTicketValue(k.outputPopup, ctx.outputBin);

        SetLocalizedStaticText(bundle, "Finishing Label", k.finishingLabel = find(kFinishingLabel));
        k.finishingSummaryView = find(kFinishingSummaryView);
        if (k.finishingSummaryView) ctx.finishingSummaryFrame = k.finishingSummaryView->frame();
        applySetupRule(ctx);

        k.paperImage = find(kPaperImage);
        k.jobTypeImage = find(kJobTypeImage);
        // Only the sections of the finishing layout are stacked; the others go with the window.
        k.finishingImage = k.finishingMenuButton ? find(kFinishingImage) : nullptr;
        k.stapleImage = k.staplingPopup ? find(kStapleImage) : nullptr;
        k.holePunchImage = k.holePunchPopup ? find(kHolePunchImage) : nullptr;
        stackSections(ctx, window);
        setupSummaryViews(ctx);

        // The image control goes into the menu data before the menu button is set up with that
        // data.
        ctx.paperMenuData.iconControl = k.paperImage;
        InitializeStockMenuButton(k.paperMenuButton, &ctx.paperMenuData);
        // Tells Terminate that there is a paper menu to finalize; a record whose pane was never
        // built skips that.
        ctx.paperMenuReady = true;
        if (ctx.paperMenuData.menu) {
            for (auto [key, command] : {std::pair{"Covers Menu Option", kCoversCommand},
                                        std::pair{"Separators Option", kSeparatorsCommand}}) {
                ui::MenuItem item;
                item.title = bundle->localizedString(key);
                item.command = command;
                ctx.paperMenuData.menu->append(std::move(item));
            }
        }
        ShowPaperSummary(ctx);
        ShowFinishingSummary(ctx);

        _PaperOutputContext* self = &ctx;
        // The handlers keep a bare pointer to the record. Their references are stored in the same
        // record, so they end together with it.
        ctx.panelHandler = ctx.parentView->installHandler(
            {ui::kEventControlHit, ui::kEventCommandProcess}, [self](ui::Event& e) {
                return e.type == ui::kEventControlHit ? panelHit(*self, e) : panelCommand(*self, e);
            });
        // Runs before the paper menu's own handler and shows the paper summary once the
        // command has been handled, whoever handled it.
        if (k.paperMenuButton)
            ctx.paperMenuHandler = k.paperMenuButton->installHandler({ui::kEventCommandProcess}, [self](ui::Event& e) {
                // The rest of the chain runs first, so the summary shows the stock and separators
                // as the command left them. The chain's own status is returned unchanged.
                OSStatus st = e.callNext();
                ShowPaperSummary(*self);
                return st;
            });
        for (ui::Control* image : {k.jobTypeImage, k.twoSidedImage, k.finishingImage, k.stapleImage, k.holePunchImage})
            if (image)
                ctx.drawHandlers.push_back(
                    image->installHandler({ui::kEventControlDraw}, [self](ui::Event& e) { return drawImage(*self, e); }));
        for (ui::Control* image : {k.jobTypeImage, k.twoSidedImage, k.paperImage}) redraw(image);
        MarkFinishingControls(ctx);
        return noErr;
    }

    // Later Opens: new summary views in the kept frames, inside the sections they were in.
    static OSStatus reopen(_PaperOutputContext& ctx) {
        if (!ctx.parentView) return noErr;
        // The tuple holds the address of each control slot, so the new view lands in the record's
        // own field. Where no section was kept, the pane itself becomes the parent.
        for (auto [slot, frame, parent, id] :
             {std::tuple{&ctx.controls.finishingSummaryView, ctx.finishingSummaryFrame, ctx.finishingSummaryParent,
                         std::int32_t(kFinishingSummaryView)},
              std::tuple{&ctx.controls.paperSummaryView, ctx.paperSummaryFrame, ctx.paperSummaryParent,
                         std::int32_t(kPaperSummaryView)}})
            *slot = ui::createControl(parent ? *parent : *ctx.parentView, ui::ControlKind::UserPane, tpde(id), frame);
        // Needed before the summary is shown: it sets the text style and gives the menu data the
        // new view in place of the null left by Close.
        setupSummaryViews(ctx);
        ShowPaperSummary(ctx);
        ShowFinishingSummary(ctx);
        redraw(ctx.controls.finishingSummaryView);
        redraw(ctx.controls.paperImage);
        return noErr;
    }

    // The summary views go; the menu data forgets the paper summary view with them.
    static OSStatus Close(PDEContext c) {
        _PaperOutputContext* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        // Frame and parent are taken while the view still exists, since reopen needs both to put a
        // new view in the same place. A view that is already gone is skipped and its kept frame
        // stays.
        for (ui::Control** view : {&ctx->controls.paperSummaryView, &ctx->controls.finishingSummaryView}) {
            if (!*view) continue;
            const bool paper = view == &ctx->controls.paperSummaryView;
            (paper ? ctx->paperSummaryFrame : ctx->finishingSummaryFrame) = (*view)->frame();
            (paper ? ctx->paperSummaryParent : ctx->finishingSummaryParent) = (*view)->parent();
            ui::disposeControl(*view);
            *view = nullptr;
        }
        // Otherwise the menu data would still point to a disposed view. ShowPaperSummary also
        // stops at a null view, so menu commands and reads are harmless while the pane is closed.
        ctx->paperMenuData.summaryView = nullptr;
        return noErr;
    }

    static OSStatus Terminate(PDEContext c, OSStatus status) {
        _PaperOutputContext* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        // Has to come before the base's Terminate, which deletes the record that holds the menu
        // data.
        if (ctx->paperMenuReady) FinalizeStockMenuButton(ctx->controls.paperMenuButton, &ctx->paperMenuData);
        // The handlers, stocks, covers, lists and strings go with the record.
        return BuiltInPanel::Terminate(c, status);
    }
};

}  // namespace

const char* JobTypeImage(std::int32_t jobType) {
    switch (jobType) {
    case 1: return "JobType_NormalPrint.gif";
    case 2: return "JobType_HoldJob.gif";
    case 3: return "JobType_SavedJob.gif";
    case 5: return "JobType_Fax.gif";
    case 6: return "JobType_SecurePrint.gif";
    case 7: return "JobType_DelayPrint.gif";
    case 8: return "JobType_SampleSet.gif";
    case 9: return "JobType_BackgroundForm.gif";
    default: return "";
    }
}

// A booklet overrides the value: 3 with the booklet on gives the plain two-sided image, 3 with it
// off gives the flipped one.
const char* TwoSidedImage(std::int32_t twoSided, std::int32_t bookletLayout) {
    if (bookletLayout == kBookletOn) return "2SidedPrinting_2Sided.gif";
    switch (twoSided) {
    case kOneSided: return "2SidedPrinting_1Sided.gif";
    case kTwoSidedLongEdge: return "2SidedPrinting_2Sided.gif";
    case kTwoSidedShortEdge: return "2SidedPrinting_2SidedFlip.gif";
    default: return "";
    }
}

// Besides enabling the button, this decides whether choosing the type in the pop-up opens a setup
// at once, because panelHit presses the button when it is enabled.
bool JobTypeHasSetup(std::int32_t jobType) {
    switch (jobType) {
    case 3: case 4: case 5: case 6: case 7: case 9: return true;
    default: return false;
    }
}

OSStatus AppendSeparatorSummary(ui::Control* view, const Bundle* bundle, std::int32_t separatorOption,
                                const Stock& separatorStock) {
    if (!view || !bundle) return paramErr;
    if (separatorOption != kSeparatorsBlank && separatorOption != kSeparatorsPrinted) return noErr;
    // Two steps from number to words: the source value gives the PPD choice, and the current PPD
    // gives that choice's text. If either is missing, the summary stays as it is.
    const char* choice = PPDChoiceForTicketValue("TRSlipSheetSource", separatorStock.source());
    auto source = choice ? PPDCopyChoiceText(PPDGetCurrent(), "TRSlipSheetSource", choice) : std::nullopt;
    if (!source) return noErr;  // a separator tray without a name: no line
    std::string line = StringWithFormat("- %@%@%@", bundle->localizedString("Separators"),
                                        bundle->localizedString(":"), *source);
    // Adds to the text already in the view, so the stock summary must be written just before; a
    // second call without that would add a second line.
    return UpdateSummaryTextView(view, view->text() + "\n" + line);
}

void ShowPaperSummary(_PaperOutputContext& ctx) {
    ui::Control* view = ctx.controls.paperSummaryView;
    if (!view || !ctx.bundle) return;
    // Replaces the whole text, which also clears a separator line from an earlier showing before
    // it is added again for a transparency.
    ShowStockSummary(ctx.bundle.get(), view, &ctx.jobStock, kJobLevel);
    if (ctx.jobStock.type() == kStockTypeTransparency)
        AppendSeparatorSummary(view, ctx.bundle.get(), ctx.separatorOption, ctx.separatorStock);
}

}  // namespace ard::paperoutput

ARD_EXPORT OSStatus GetPaperOutputPanelInterface(PDEInterface** object) {
    return ard::paperoutput::PaperOutputPanel::GetInterface(object);
}
