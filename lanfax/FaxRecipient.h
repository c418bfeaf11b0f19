// The recipients of a LAN fax job: the record, the ordered list the job keeps under
// "com.tarvo.print.FaxRecipientList", the dialing string of a typed fax number and the
// link of a recipient to the user's address book.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/addressbook/AddressBook.h"
#include "platform/core/Value.h"

namespace ard {

inline constexpr const char* kFaxRecipientListKey = "com.tarvo.print.FaxRecipientList";

inline constexpr const char* kFaxRecipientFirstNameProperty = "FirstName";
inline constexpr const char* kFaxRecipientLastNameProperty = "LastName";
inline constexpr const char* kFaxRecipientFaxNumberProperty = "FaxNumber";
inline constexpr const char* kFaxRecipientFaxNumberLabelProperty = "FaxNumberLabel";
inline constexpr const char* kFaxRecipientOrganizationProperty = "Organization";
inline constexpr const char* kFaxRecipientPhoneNumberProperty = "PhoneNumber";
inline constexpr const char* kFaxRecipientEmailAddressProperty = "EmailAddress";
inline constexpr const char* kFaxRecipientMailboxProperty = "Mailbox";
inline constexpr const char* kFaxRecipientUIDProperty = "UID";

// The address-book person property holding a recipient's mailbox (a string).
inline constexpr const char* kTMailboxABProperty = "com.tarvo.mailbox";

// The characters a fax number may be dialled with.
inline constexpr std::string_view kDialingAlphabet = "0123456789*#=:!,/S$<>ABCD";

// A field: absent (none) is distinct from empty. Values are shared and immutable.
using FaxField = std::shared_ptr<const std::string>;

// A reference-counted recipient (1 when created). Holders take a reference with retain
// and give it back with FaxRecipientRelease, which destroys the recipient at 0; the
// FaxRecipientRef handle does both.
class FaxRecipient {
public:
    FaxRecipient() = default;
    FaxRecipient(FaxField firstName, FaxField lastName, FaxField faxNumber);
    explicit FaxRecipient(const DictionaryRef& dict) { fromTicket(dict); }
    // All nine fields shared, count 1.
    FaxRecipient(const FaxRecipient& other);
    // Copies the nine fields, not the count.
    FaxRecipient& operator=(const FaxRecipient& other);

    const FaxField& firstName() const { return firstName_; }
    const FaxField& lastName() const { return lastName_; }
    const FaxField& faxNumber() const { return faxNumber_; }
    const FaxField& faxNumberLabel() const { return faxNumberLabel_; }
    const FaxField& organization() const { return organization_; }
    const FaxField& phoneNumber() const { return phoneNumber_; }
    const FaxField& emailAddress() const { return emailAddress_; }
    const FaxField& mailbox() const { return mailbox_; }
    const FaxField& uid() const { return uid_; }
    // none clears the field.
    void setFirstName(FaxField v) { set(firstName_, std::move(v)); }
    void setLastName(FaxField v) { set(lastName_, std::move(v)); }
    void setFaxNumber(FaxField v) { set(faxNumber_, std::move(v)); }
    void setFaxNumberLabel(FaxField v) { set(faxNumberLabel_, std::move(v)); }
    void setOrganization(FaxField v) { set(organization_, std::move(v)); }
    void setPhoneNumber(FaxField v) { set(phoneNumber_, std::move(v)); }
    void setEmailAddress(FaxField v) { set(emailAddress_, std::move(v)); }
    void setMailbox(FaxField v) { set(mailbox_, std::move(v)); }
    void setUID(FaxField v) { set(uid_, std::move(v)); }

    // Add or subtract one; the new count.
    std::int32_t retain() { return ++count_; }
    std::int32_t release() { return --count_; }
    std::int32_t retainCount() const { return count_; }

    // A dictionary with the present fields as strings.
    DictionaryRef toTicket() const;
    // Every field from its key (a non-string or missing value: absent); none changes nothing.
    void fromTicket(const DictionaryRef& dict);

    // The linked address-book person, or none (no uid, no book, or nobody with that uid).
    addressbook::ABRecordRef abRecord() const;
    // Adds a new person made from this recipient to the book and saves it; links the
    // recipient (uid) only when both succeed. The save's result; false without a book.
    bool commitToAddressBook();

private:
    static void set(FaxField& field, FaxField v) {
        if (field != v) field = std::move(v);
    }
    FaxField firstName_, lastName_, faxNumber_, faxNumberLabel_, organization_, phoneNumber_, emailAddress_,
        mailbox_, uid_;
    std::int32_t count_ = 1;
};

// The reference operations of a list's elements.
std::int32_t FaxRecipientRetain(FaxRecipient* recipient);
// Destroys the recipient when its count reaches 0, however the count was reached.
std::int32_t FaxRecipientRelease(FaxRecipient* recipient);

struct FaxRecipientCallbacks {
    std::int32_t (*retain)(FaxRecipient*);
    std::int32_t (*release)(FaxRecipient*);
};
// The element policy of FaxRecipientList: putting in retains, taking out releases.
inline constexpr FaxRecipientCallbacks kFaxRecipientCFArrayCallbacks{FaxRecipientRetain, FaxRecipientRelease};

// One counted reference to a recipient, taken and given back through
// kFaxRecipientCFArrayCallbacks.
class FaxRecipientRef {
public:
    FaxRecipientRef() = default;
    // Takes a new reference to recipient.
    explicit FaxRecipientRef(FaxRecipient* recipient) : p_(recipient) {
        if (p_) kFaxRecipientCFArrayCallbacks.retain(p_);
    }
    // Takes over the creator's reference of a new recipient.
    static FaxRecipientRef adopt(FaxRecipient* recipient) {
        FaxRecipientRef r;
        r.p_ = recipient;
        return r;
    }
    FaxRecipientRef(const FaxRecipientRef& o) : FaxRecipientRef(o.p_) {}
    FaxRecipientRef(FaxRecipientRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    FaxRecipientRef& operator=(FaxRecipientRef o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~FaxRecipientRef() {
        if (p_) kFaxRecipientCFArrayCallbacks.release(p_);
    }
    FaxRecipient* get() const { return p_; }
    FaxRecipient* operator->() const { return p_; }
    FaxRecipient& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    FaxRecipient* p_ = nullptr;
};

// A new recipient held by the returned reference (count 1).
template <class... Args>
FaxRecipientRef MakeFaxRecipient(Args&&... args) {
    return FaxRecipientRef::adopt(new FaxRecipient(std::forward<Args>(args)...));
}

class FaxRecipientList {
public:
    FaxRecipientList() = default;
    explicit FaxRecipientList(const ArrayRef& array) { fromTicket(array); }
    // A deep copy: new recipients with the same fields, in the same order.
    FaxRecipientList(const FaxRecipientList& other);
    FaxRecipientList& operator=(const FaxRecipientList&) = delete;

    long count() const { return long(items_.size()); }
    // none outside 0..count()-1.
    FaxRecipient* recipientAtIndex(long index) const;
    void append(FaxRecipient* recipient);
    // false (nothing changed) outside 0..count().
    bool insertAtIndex(FaxRecipient* recipient, long index);
    // false (nothing changed) outside 0..count()-1.
    bool removeAtIndex(long index);
    void removeAll() { items_.clear(); }
    // Takes out that recipient object; false when it is not in the list.
    bool remove(const FaxRecipient* recipient);

    // Some entry has the same first name, last name and fax number (absent equals only
    // absent; case matters).
    bool containsRecipient(const FaxRecipient* recipient) const;

    ArrayRef toTicket() const;
    // Empties the list and appends a new recipient per element (a non-dictionary element
    // gives an empty recipient); none leaves the list empty.
    void fromTicket(const ArrayRef& array);

    // A new group named name with every recipient's person as member; a recipient without
    // a person is committed first. A recipient that cannot be committed is left out and
    // the answer is false; otherwise the save's result.
    bool saveAsABGroupWithName(const std::string& name);

private:
    std::vector<FaxRecipientRef> items_;
};

// The characters of faxNumber that are in the dialing alphabet, in order.
std::string CopyDialingStringFromFaxNumber(std::string_view faxNumber);
// First and last name joined by a space; absent or empty parts are left out.
std::string DisplayNameFromRecipient(const FaxRecipient* recipient);
// The sender block of a cover sheet: the three lines, then "label : value" for each value,
// every part only when present and not empty, each followed by a line feed.
std::string CreateLANFaxSenderInformation(const FaxField& line1, const FaxField& line2, const FaxField& line3,
                                          const FaxField& label1, const FaxField& value1, const FaxField& label2,
                                          const FaxField& value2);

}  // namespace ard
