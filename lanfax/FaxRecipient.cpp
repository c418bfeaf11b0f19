/*
 * Keeps fax recipients and the lists that hold them, converts both to and from ticket values, and
 * writes them to the address book. Fields are shared pointers to constant strings, where null
 * means absent and differs from empty, so copies of a recipient can share text. Recipients are
 * reference counted and a list holds references, while copying a list makes new recipients. The
 * uid links a recipient to its address book person, and saving a list as a group depends on it.
 */
#include "lanfax/FaxRecipient.h"

#include <algorithm>

namespace ard {

namespace ab = addressbook;

namespace {

// The ticket keys in field order.
constexpr const char* kKeys[] = {
    kFaxRecipientFirstNameProperty,    kFaxRecipientLastNameProperty,     kFaxRecipientFaxNumberProperty,
    kFaxRecipientFaxNumberLabelProperty, kFaxRecipientOrganizationProperty, kFaxRecipientPhoneNumberProperty,
    kFaxRecipientEmailAddressProperty, kFaxRecipientMailboxProperty,      kFaxRecipientUIDProperty,
};

// An empty text counts as present, so it survives a trip through the ticket as empty instead of
// becoming absent.
bool present(const FaxField& f) { return f != nullptr; }
bool presentAndNotEmpty(const FaxField& f) { return f && !f->empty(); }
FaxField share(std::string s) { return std::make_shared<const std::string>(std::move(s)); }

// Two absent fields are equal, but an absent field and an empty one are not.
bool sameField(const FaxField& a, const FaxField& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}

}  // namespace

FaxRecipient::FaxRecipient(FaxField firstName, FaxField lastName, FaxField faxNumber)
    : firstName_(std::move(firstName)), lastName_(std::move(lastName)), faxNumber_(std::move(faxNumber)) {}

FaxRecipient::FaxRecipient(const FaxRecipient& other) { *this = other; }

// The reference count is not copied, because it belongs to each object and not to its content. A
// new field has to be added here by hand, and the copy constructor then gets it too.
FaxRecipient& FaxRecipient::operator=(const FaxRecipient& other) {
    if (this == &other) return *this;
    firstName_ = other.firstName_;
    lastName_ = other.lastName_;
    faxNumber_ = other.faxNumber_;
    faxNumberLabel_ = other.faxNumberLabel_;
    organization_ = other.organization_;
    phoneNumber_ = other.phoneNumber_;
    emailAddress_ = other.emailAddress_;
    mailbox_ = other.mailbox_;
    uid_ = other.uid_;
    return *this;
}

DictionaryRef FaxRecipient::toTicket() const {
    // Paired with kKeys by index, so both need the same order and length; fromTicket relies on the
    // same pairing.
    const FaxField* fields[] = {&firstName_,    &lastName_,    &faxNumber_,    &faxNumberLabel_, &organization_,
                                &phoneNumber_, &emailAddress_, &mailbox_, &uid_};
    auto dict = Dictionary::create();
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        if (present(*fields[i])) dict->set(kKeys[i], Value(**fields[i]));
    return dict;
}

void FaxRecipient::fromTicket(const DictionaryRef& dict) {
    // A null dictionary leaves the fields alone, whereas a key missing from a real one clears its
    // field.
    if (!dict) return;
    FaxField* fields[] = {&firstName_,    &lastName_,    &faxNumber_,    &faxNumberLabel_, &organization_,
                          &phoneNumber_, &emailAddress_, &mailbox_, &uid_};
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        const std::string* s = dict->getString(kKeys[i]);
        *fields[i] = s ? share(*s) : nullptr;
    }
}

ab::ABRecordRef FaxRecipient::abRecord() const {
    auto book = ab::ABGetSharedAddressBook();
    if (!book || !uid_) return nullptr;
    auto record = book->recordForUniqueId(*uid_);
    // A uid may also name a record that is not a person, such as a group, and that counts as not
    // found.
    return record && record->kind() == ab::ABRecordKind::Person ? record : nullptr;
}

// Creates a new person each time, even when the uid already names one, so saveAsABGroupWithName
// looks for an existing record first.
bool FaxRecipient::commitToAddressBook() {
    auto book = ab::ABGetSharedAddressBook();
    if (!book) return false;
    auto person = ab::ABPersonCreate();
    if (firstName_) person->setValue(ab::kABFirstNameProperty, *firstName_);
    if (lastName_) person->setValue(ab::kABLastNameProperty, *lastName_);
    // Fax and phone number go into one multi-value because both belong to the same phone property;
    // setting it twice would replace the first.
    ab::ABMultiValue phones;
    if (faxNumber_) phones.add(*faxNumber_, ab::kABPhoneWorkFAXLabel);
    if (phoneNumber_) phones.add(*phoneNumber_, ab::kABPhoneWorkLabel);
    if (phones.count()) person->setValue(ab::kABPhoneProperty, phones);
    if (emailAddress_) {
        ab::ABMultiValue email;
        email.add(*emailAddress_, ab::kABEmailWorkLabel);
        person->setValue(ab::kABEmailProperty, email);
    }
    if (organization_) person->setValue(ab::kABOrganizationProperty, *organization_);
    if (mailbox_) {
        // The mailbox is a custom property and has to be registered before it is set. If that
        // fails, the person has not been added to the book yet.
        if (!book->typeOfProperty(ab::ABRecordKind::Person, kTMailboxABProperty) &&
            !book->addPropertiesAndTypes(ab::ABRecordKind::Person, {{kTMailboxABProperty, ab::ABPropertyType::String}}))
            return false;
        person->setValue(kTMailboxABProperty, *mailbox_);
    }
    if (!book->addRecord(person)) return false;
    if (!book->save()) return false;
    // The uid is taken over only after the save succeeded, so a failed commit leaves the former
    // one in place.
    setUID(share(person->uniqueId()));
    return true;
}

std::int32_t FaxRecipientRetain(FaxRecipient* recipient) { return recipient ? recipient->retain() : 0; }

// Deletes the recipient when the last reference goes; after a result of 0 the pointer must not be
// used again.
std::int32_t FaxRecipientRelease(FaxRecipient* recipient) {
    if (!recipient) return 0;
    std::int32_t count = recipient->release();
    if (count <= 0) delete recipient;
    return count;
}

FaxRecipientList::FaxRecipientList(const FaxRecipientList& other) {
    items_.reserve(other.items_.size());
    // New recipients, so editing one in the copy does not change the original list.
    for (const auto& r : other.items_) items_.push_back(MakeFaxRecipient(*r));
}

FaxRecipient* FaxRecipientList::recipientAtIndex(long index) const {
    // The negative check comes before the cast, which would turn -1 into a huge index.
    return index >= 0 && index < count() ? items_[std::size_t(index)].get() : nullptr;
}

void FaxRecipientList::append(FaxRecipient* recipient) {
    // The entry refers to the caller's object and not to a copy, so a change to it shows in each
    // list that holds it.
    if (recipient) items_.emplace_back(recipient);
}

bool FaxRecipientList::insertAtIndex(FaxRecipient* recipient, long index) {
    // An index equal to the count is allowed and appends.
    if (!recipient || index < 0 || index > count()) return false;
    items_.insert(items_.begin() + index, FaxRecipientRef(recipient));
    return true;
}

bool FaxRecipientList::removeAtIndex(long index) {
    if (index < 0 || index >= count()) return false;
    items_.erase(items_.begin() + index);
    return true;
}

bool FaxRecipientList::remove(const FaxRecipient* recipient) {
    // Looks for this very object, unlike containsRecipient, which compares content.
    auto it = std::find_if(items_.begin(), items_.end(), [&](const FaxRecipientRef& r) { return r.get() == recipient; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

bool FaxRecipientList::containsRecipient(const FaxRecipient* recipient) const {
    if (!recipient) return false;
    return std::any_of(items_.begin(), items_.end(), [&](const FaxRecipientRef& r) {
        // Compares the texts exactly: "555 1234" and "5551234" count as different numbers.
        return sameField(r->firstName(), recipient->firstName()) && sameField(r->lastName(), recipient->lastName()) &&
               sameField(r->faxNumber(), recipient->faxNumber());
    });
}

ArrayRef FaxRecipientList::toTicket() const {
    auto array = Array::create();
    for (const auto& r : items_) array->append(Value(r->toTicket()));
    return array;
}

void FaxRecipientList::fromTicket(const ArrayRef& array) {
    // Cleared before the null check, so a null array gives an empty list.
    items_.clear();
    if (!array) return;
    for (const Value& element : *array) items_.push_back(MakeFaxRecipient(element.dictionary()));
}

bool FaxRecipientList::saveAsABGroupWithName(const std::string& name) {
    auto book = ab::ABGetSharedAddressBook();
    if (!book) return false;
    auto group = ab::ABGroupCreate();
    group->setValue(ab::kABGroupNameProperty, name);
    if (!book->addRecord(group)) return false;
    bool allIn = true;
    for (const auto& r : items_) {
        auto person = r->abRecord();
        // No person yet, or a uid that names nobody any more: commit it anew.
        if (!person && r->commitToAddressBook()) person = r->abRecord();
        // A recipient that cannot be added is skipped and the others still go in. The result is
        // then false even though the group exists with the rest.
        if (!person || !book->addMember(group, person)) {
            allIn = false;
            continue;
        }
    }
    // Needed although commitToAddressBook saves too, since memberships added after the last
    // commit, or without one, are not stored yet.
    bool saved = book->save();
    return saved && allIn;
}

std::string CopyDialingStringFromFaxNumber(std::string_view faxNumber) {
    std::string out;
    for (char c : faxNumber)
        if (kDialingAlphabet.find(c) != std::string_view::npos) out += c;
    return out;
}

std::string DisplayNameFromRecipient(const FaxRecipient* recipient) {
    if (!recipient) return {};
    std::string name;
    // The space is added only after earlier text, so a recipient with just a last name gets no
    // leading blank.
    for (const FaxField* part : {&recipient->firstName(), &recipient->lastName()})
        if (presentAndNotEmpty(*part)) name += (name.empty() ? "" : " ") + **part;
    return name;
}

std::string CreateLANFaxSenderInformation(const FaxField& line1, const FaxField& line2, const FaxField& line3,
                                          const FaxField& label1, const FaxField& value1, const FaxField& label2,
                                          const FaxField& value2) {
    std::string text;
    for (const FaxField* line : {&line1, &line2, &line3})
        if (presentAndNotEmpty(*line)) text += **line + "\n";
    // Concatenated, not formatted: the texts are the user's.
    auto labelled = [&text](const FaxField& label, const FaxField& value) {
        // An empty value drops its whole line, label included. Label "Fax" with value "555 0100"
        // gives "Fax : 555 0100", and an absent label leaves " : 555 0100".
        if (presentAndNotEmpty(value)) text += (label ? *label : std::string()) + " : " + *value + "\n";
    };
    labelled(label1, value1);
    labelled(label2, value2);
    return text;
}

}  // namespace ard
