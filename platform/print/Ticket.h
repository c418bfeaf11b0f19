// Tickets: the typed key-value stores of a print job (print settings, page format,
// printer info). Items carry the client identifier that wrote them and a locked flag;
// readers never look at either. A ticket also holds sub-tickets (the page format's
// "com.apple.print.PaperInfoTicket"), and the print-settings ticket holds the mutable
// PPD-choice dictionary (main keyword -> choice keyword).
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Status.h"
#include "platform/core/Value.h"

namespace ard::print {

inline constexpr const char* kPrintSettingsTicket = "PMPrintSettingsTicket";
inline constexpr const char* kPageFormatTicket = "PMPageFormatTicket";
inline constexpr const char* kPrinterInfoTicket = "PMPrinterInfoTicket";
inline constexpr const char* kPaperInfoTicket = "com.apple.print.PaperInfoTicket";
inline constexpr const char* kUnadjustedPaperRect = "com.apple.print.PaperInfo.PMUnadjustedPaperRect";
inline constexpr const char* kPageOrientation = "com.apple.print.PageFormat.PMOrientation";
inline constexpr const char* kMakeAndModelName = "com.apple.print.PrinterInfo.PMMakeAndModelName";

struct PMRect {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const PMRect&) const = default;
};

class Ticket;
using TicketRef = std::shared_ptr<Ticket>;

class Ticket {
public:
    struct Item {
        Value value;
        std::string client;
        bool locked = false;
    };

    static TicketRef create() { return std::make_shared<Ticket>(); }

    // Stores value under key, replacing an earlier value. A locked item is not replaced:
    // kPMLockIgnored.
    OSStatus setItem(std::string_view client, std::string_view key, Value value, bool locked = false);
    // The item's value, or nullptr when absent.
    const Value* item(std::string_view key) const;
    const Item* itemRecord(std::string_view key) const;
    bool contains(std::string_view key) const { return item(key) != nullptr; }
    // Removes key; removing an absent key is harmless.
    void releaseItem(std::string_view key);
    const std::map<std::string, Item, std::less<>>& items() const { return items_; }

    // The PPD-choice dictionary, the same object on every call.
    DictionaryRef ppdDict() const { return ppd_; }

    // Sub-tickets by key.
    TicketRef subTicket(std::string_view key) const;
    void setSubTicket(std::string key, TicketRef ticket) { subTickets_.insert_or_assign(std::move(key), std::move(ticket)); }

    // Rectangles are stored as dictionaries of four reals so that they survive files.
    OSStatus setRect(std::string_view client, std::string_view key, const PMRect& rect);
    std::optional<PMRect> rect(std::string_view key) const;

    // A deep copy: items, PPD choices and sub-tickets are independent of this ticket.
    TicketRef clone() const;

private:
    std::map<std::string, Item, std::less<>> items_;
    std::map<std::string, TicketRef, std::less<>> subTickets_;
    DictionaryRef ppd_ = Dictionary::create();
};

// The ticket operations every panel uses. Set replaces; Get returns 0 and fills the
// output when the item is present with the right type, kPMKeyNotFound when absent and
// kPMValueTypeMismatch for another type, leaving the output untouched.
OSStatus PMTicketSetCFString(Ticket& t, std::string_view client, std::string_view key, std::string value, bool locked = false);
OSStatus PMTicketSetCFNumber(Ticket& t, std::string_view client, std::string_view key, Value number, bool locked = false);
OSStatus PMTicketSetSInt32(Ticket& t, std::string_view client, std::string_view key, std::int32_t value, bool locked = false);
OSStatus PMTicketSetCFBoolean(Ticket& t, std::string_view client, std::string_view key, bool value, bool locked = false);
OSStatus PMTicketSetCFDictionary(Ticket& t, std::string_view client, std::string_view key, DictionaryRef value, bool locked = false);
OSStatus PMTicketSetCFArray(Ticket& t, std::string_view client, std::string_view key, ArrayRef value, bool locked = false);

OSStatus PMTicketGetCFString(const Ticket& t, std::string_view key, std::string& out);
OSStatus PMTicketGetCFNumber(const Ticket& t, std::string_view key, Value& out);
OSStatus PMTicketGetSInt32(const Ticket& t, std::string_view key, std::int32_t& out);
OSStatus PMTicketGetCFBoolean(const Ticket& t, std::string_view key, bool& out);
OSStatus PMTicketGetBoolean(const Ticket& t, std::string_view key, bool& out);
OSStatus PMTicketGetCFDictionary(const Ticket& t, std::string_view key, DictionaryRef& out);
OSStatus PMTicketGetCFArray(const Ticket& t, std::string_view key, ArrayRef& out);
OSStatus PMTicketGetItem(const Ticket& t, std::string_view key, Value& out);

bool PMTicketContainsItem(const Ticket& t, std::string_view key);
OSStatus PMTicketReleaseItem(Ticket& t, std::string_view key);
DictionaryRef PMTicketGetPPDDict(const Ticket& t);
OSStatus PMTicketGetTicket(const Ticket& t, std::string_view key, TicketRef& out);
OSStatus PMTicketGetPMRect(const Ticket& t, std::string_view key, PMRect& out);

}  // namespace ard::print
