// Fax recipient records, their list and ticket form, the dialing string, and the link to
// an address book (an in-memory double that can be told to fail).
#include <gtest/gtest.h>

#include "lanfax/FaxRecipient.h"

namespace ard::test {
namespace {

namespace ab = addressbook;

// A null FaxField is an absent field, whereas f("") is a present but empty one. The tests below
// depend on that difference.
FaxField f(const char* s) { return std::make_shared<const std::string>(s); }

// Records are added with "id-N"; adds, saves and property registration can be made to fail.
class MemoryBook : public ab::AddressBook {
public:
    bool failAdd = false, failSave = false, failRegister = false;
    std::size_t maxRecords = SIZE_MAX;  // adds beyond this many records fail
    int saves = 0;
    std::vector<ab::ABRecordRef> records;
    std::map<std::string, ab::ABPropertyType> custom;
    std::map<const ab::ABRecord*, std::vector<ab::ABRecordRef>> groups;

    // A refused add changes neither the book nor the record, which gets no id. The id is formed
    // before the record is appended, so the first one is "id-1".
    bool addRecord(const ab::ABRecordRef& r) override {
        if (failAdd || records.size() >= maxRecords) return false;
        r->setUniqueId("id-" + std::to_string(records.size() + 1));
        records.push_back(r);
        return true;
    }
    bool save() override {
        // Failed saves are counted as well, so a test can tell one failing attempt from none.
        ++saves;
        return !failSave;
    }
    // An unknown id gives null, which is how a recipient with an outdated link is recognised.
    ab::ABRecordRef recordForUniqueId(std::string_view id) override {
        for (const auto& r : records)
            if (r->uniqueId() == id) return r;
        return nullptr;
    }
    // Knows only the properties registered through addPropertiesAndTypes(), and ignores the record
    // kind.
    std::optional<ab::ABPropertyType> typeOfProperty(ab::ABRecordKind, std::string_view p) override {
        auto it = custom.find(std::string(p));
        return it == custom.end() ? std::nullopt : std::optional(it->second);
    }
    bool addPropertiesAndTypes(ab::ABRecordKind, const std::map<std::string, ab::ABPropertyType>& props) override {
        if (failRegister) return false;
        // insert() leaves a property that is already registered with its old type.
        custom.insert(props.begin(), props.end());
        return true;
    }
    // Groups are keyed by the record's address, and nothing checks that the group or the person
    // was added to the book.
    bool addMember(const ab::ABRecordRef& g, const ab::ABRecordRef& p) override {
        groups[g.get()].push_back(p);
        return true;
    }
    std::vector<ab::ABRecordRef> members(const ab::ABRecordRef& g) override { return groups[g.get()]; }
};

// The shared address book is global, so it is set before each test and taken away afterwards;
// otherwise a later test would still find this one.
class WithBook : public ::testing::Test {
protected:
    void SetUp() override { ab::ABSetSharedAddressBook(book); }
    void TearDown() override { ab::ABSetSharedAddressBook(nullptr); }
    std::shared_ptr<MemoryBook> book = std::make_shared<MemoryBook>();
};

TEST(DialingString, KeepsOnlyTheDialingAlphabetInOrder) {
    struct Case {
        const char* typed;
        const char* dialled;
    } cases[] = {
        {"(555) 123-45.67", "5551234567"}, {"9,55#12*", "9,55#12*"}, {"+49 30 1234", "49301234"},
        {"abcdABCD", "ABCD"},             {"S$<>=:!/", "S$<>=:!/"}, {"", ""},
    };
    // Blanks, brackets, dashes, dots and the plus sign are dropped, as are small letters, while
    // the capitals A to D stay: "+49 30 1234" gives "49301234".
    for (const auto& c : cases) EXPECT_EQ(CopyDialingStringFromFaxNumber(c.typed), c.dialled) << c.typed;
    // The explicit length keeps the bytes after the zero byte. The literal is split before "2" and
    // would otherwise read that digit as part of the escape.
    const std::string bytes("1\0\xff\xfe" "2\x80", 6);
    EXPECT_EQ(CopyDialingStringFromFaxNumber(bytes), "12");
}

TEST(FaxRecipient, TicketFormHoldsOnlyPresentFields) {
    FaxRecipient r;
    r.setFaxNumber(f("555"));
    auto dict = r.toTicket();
    ASSERT_EQ(dict->size(), 1u);
    EXPECT_EQ(*dict->getString("FaxNumber"), "555");

    FaxRecipient all(f("Ann"), f(""), f("1"));
    all.setMailbox(f("7"));
    all.setUID(f("id-9"));
    // Reads the dictionary back into a second recipient, so both directions have to use the same
    // keys.
    FaxRecipient back(all.toTicket());
    EXPECT_EQ(*back.firstName(), "Ann");
    EXPECT_EQ(*back.lastName(), "");  // empty stays empty, not absent
    EXPECT_EQ(*back.mailbox(), "7");
    EXPECT_EQ(*back.uid(), "id-9");
    EXPECT_FALSE(back.organization());
}

TEST(FaxRecipient, WrongTypedTicketValuesReadAsAbsent) {
    auto dict = Dictionary::create();
    // A number where text is expected counts as absent and does not spoil the fields beside it;
    // the unknown key is ignored.
    dict->set("FirstName", Value::int32(3));
    dict->set("LastName", Value("Lee"));
    dict->set("Unknown", Value("x"));
    FaxRecipient r(dict);
    EXPECT_FALSE(r.firstName());
    EXPECT_EQ(*r.lastName(), "Lee");
    r.fromTicket(nullptr);  // nothing changes
    EXPECT_EQ(*r.lastName(), "Lee");
}

TEST(FaxRecipientList, ReadsTicketArraysAndKeepsTheCountRule) {
    auto array = Array::create();
    for (const char* n : {"1", "2", "3"}) {
        auto d = Dictionary::create();
        d->set("FaxNumber", Value(n));
        array->append(Value(d));
    }
    // An entry that is no dictionary still takes a place in the list as an empty recipient. Four
    // entries therefore give a count of 4, and the positions match those of the array.
    array->append(Value("not a dictionary"));
    FaxRecipientList list(array);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(*list.recipientAtIndex(2)->faxNumber(), "3");
    EXPECT_EQ(list.recipientAtIndex(3)->toTicket()->size(), 0u);  // an empty recipient
    // Looking up a recipient must not add a reference, or the count would be 2 here.
    EXPECT_EQ(list.recipientAtIndex(0)->retainCount(), 1);        // held by the list alone
    EXPECT_FALSE(list.recipientAtIndex(4));
    EXPECT_FALSE(list.recipientAtIndex(-1));
    EXPECT_FALSE(list.removeAtIndex(4));
    // Position 9 lies beyond the count of 4, so the insertion is refused and the list stays as it
    // was.
    EXPECT_FALSE(list.insertAtIndex(list.recipientAtIndex(0), 9));
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.toTicket()->size(), 4u);
}

TEST(FaxRecipientList, SharedRecipientsAndDeepCopies) {
    FaxRecipientRef r = MakeFaxRecipient(f("Ann"), f("Lee"), f("1"));
    FaxRecipientList a, b;
    a.append(r.get());
    b.append(r.get());
    // One reference is held by r and one by each list. The first removal brings the count to 2,
    // and the second finds nothing and must not release it again.
    EXPECT_EQ(r->retainCount(), 3);
    EXPECT_TRUE(a.remove(r.get()));
    EXPECT_FALSE(a.remove(r.get()));
    EXPECT_EQ(r->retainCount(), 2);

    // Copying a list copies its recipients too, unlike append(), which shares them. Renaming the
    // copy's entry therefore leaves r as "Ann".
    FaxRecipientList copy(b);
    copy.recipientAtIndex(0)->setFirstName(f("Bob"));
    EXPECT_EQ(*r->firstName(), "Ann");
    EXPECT_NE(copy.recipientAtIndex(0), r.get());
}

TEST(FaxRecipientList, ContainsComparesNamesAndNumberExactly) {
    FaxRecipientList list;
    FaxRecipientRef held = MakeFaxRecipient(f("Ann"), nullptr, f("1"));
    list.append(held.get());
    struct Case {
        FaxField first, last, number;
        bool contained;
    } cases[] = {
        {f("Ann"), nullptr, f("1"), true},
        {f("ann"), nullptr, f("1"), false},   // case matters
        {f("Ann"), f(""), f("1"), false},     // absent is not empty
        {f("Ann"), nullptr, f("2"), false},
    };
    for (const auto& c : cases) {
        FaxRecipient probe(c.first, c.last, c.number);
        // The held recipient has no organization, so a match shows that this field takes no part
        // in the comparison.
        probe.setOrganization(f("ignored"));
        EXPECT_EQ(list.containsRecipient(&probe), c.contained);
    }
}

TEST(FaxRecipientTexts, DisplayNameAndSenderBlock) {
    FaxRecipient both(f("Ann"), f("Lee"), nullptr), first(f("Ann"), f(""), nullptr), none;
    EXPECT_EQ(DisplayNameFromRecipient(&both), "Ann Lee");
    // An empty last name adds no space after the first name.
    EXPECT_EQ(DisplayNameFromRecipient(&first), "Ann");
    EXPECT_EQ(DisplayNameFromRecipient(&none), "");
    // Percent signs in the texts are copied as they stand, not used as a format. The absent and
    // the empty text give no line, while a number without a label still gets one, " : 6".
    EXPECT_EQ(CreateLANFaxSenderInformation(f("Tarvo %d%@"), nullptr, f(""), f("Fax"), f("5"), nullptr, f("6")),
              "Tarvo %d%@\nFax : 5\n : 6\n");
}

TEST_F(WithBook, CommitAddsAPersonAndLinksOnlyAfterASave) {
    FaxRecipient r(f("Ann"), f("Lee"), f("555"));
    r.setPhoneNumber(f("777"));
    r.setEmailAddress(f("ann@example.org"));
    r.setMailbox(f("12"));
    ASSERT_TRUE(r.commitToAddressBook());
    ASSERT_TRUE(r.uid());
    ab::ABRecordRef person = r.abRecord();
    ASSERT_TRUE(person);
    EXPECT_EQ(*person->stringValue(ab::kABFirstNameProperty), "Ann");
    const ab::ABMultiValue* phones = person->multiValue(ab::kABPhoneProperty);
    // The count is checked in the same assert as the pointer, since at(0) and at(1) below depend
    // on both.
    ASSERT_TRUE(phones && phones->count() == 2);
    EXPECT_EQ(phones->at(0)->label, ab::kABPhoneWorkFAXLabel);
    EXPECT_EQ(phones->at(1)->value, "777");
    EXPECT_NE(phones->at(0)->identifier, phones->at(1)->identifier);
    EXPECT_EQ(*person->stringValue(kTMailboxABProperty), "12");
    EXPECT_EQ(book->custom.count(kTMailboxABProperty), 1u);  // registered once needed
    EXPECT_FALSE(person->stringValue(ab::kABOrganizationProperty));  // absent fields are not set

    FaxRecipient unsaved(f("Bob"), nullptr, f("1"));
    // The save comes after the add, so this record does enter the book. The recipient must still
    // get no id, because an id would link it to something that was never saved.
    book->failSave = true;
    EXPECT_FALSE(unsaved.commitToAddressBook());
    EXPECT_FALSE(unsaved.uid());
    book->failSave = false;
    book->failAdd = true;
    EXPECT_FALSE(unsaved.commitToAddressBook());
    EXPECT_FALSE(unsaved.uid());
    book->failAdd = false;
    FaxRecipient boxed(f("Cy"), nullptr, f("2"));
    boxed.setMailbox(f("3"));
    // The first commit registered the mailbox property. Clearing it makes a new registration
    // necessary, and that is the step set to fail here.
    book->custom.clear();
    book->failRegister = true;
    EXPECT_FALSE(boxed.commitToAddressBook());
}

TEST_F(WithBook, GroupLeavesOutRecipientsThatCannotBeCommitted) {
    // The list mixes a recipient already in the book, one whose id is not found there and one that
    // was never committed.
    FaxRecipientList list;
    FaxRecipientRef linked = MakeFaxRecipient(f("Ann"), nullptr, f("1"));
    ASSERT_TRUE(linked->commitToAddressBook());
    FaxRecipientRef stale = MakeFaxRecipient(f("Bob"), nullptr, f("2"));
    stale->setUID(f("id-gone"));
    FaxRecipientRef fresh = MakeFaxRecipient(f("Cy"), nullptr, f("3"));
    for (auto* r : {linked.get(), stale.get(), fresh.get()}) list.append(r);

    EXPECT_TRUE(list.saveAsABGroupWithName("Team"));
    // The group is added before the missing people are committed, so it sits at position 1,
    // between Ann and Bob.
    auto group = book->records[1];  // after Ann
    auto members = book->members(group);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(*members[1]->stringValue(ab::kABFirstNameProperty), "Bob");  // committed anew
    // The outdated id is replaced by that of the new record, so the recipient is linked again.
    EXPECT_NE(*stale->uid(), "id-gone");

    // A recipient whose commit fails is left out, the book is still saved, the answer is false.
    FaxRecipientList second;
    FaxRecipientRef lost = MakeFaxRecipient(f("Dee"), nullptr, f("4"));
    second.append(linked.get());
    second.append(lost.get());
    book->maxRecords = book->records.size() + 1;  // the group goes in, Dee's person does not
    const int savesBefore = book->saves;
    EXPECT_FALSE(second.saveAsABGroupWithName("Half"));
    // The book is saved once for the whole group, even though one commit failed.
    EXPECT_EQ(book->saves, savesBefore + 1);
    ASSERT_EQ(book->members(book->records.back()).size(), 1u);
    EXPECT_EQ(book->members(book->records.back())[0]->uniqueId(), *linked->uid());
    // The failed commit leaves the recipient without an id.
    EXPECT_FALSE(lost->uid());

    // A failed save is the answer.
    book->maxRecords = SIZE_MAX;
    book->failSave = true;
    FaxRecipientList third;
    // The only member is already in the book, so the false answer can come from the save alone.
    third.append(linked.get());
    EXPECT_FALSE(third.saveAsABGroupWithName("Unsaved"));
}

TEST(FaxRecipientNoBook, EveryBookOperationFails) {
    // No book and nothing to open one with (the platform layer registers the user's).
    ab::ABSetSharedAddressBookMaker(nullptr);
    FaxRecipient r(f("Ann"), nullptr, f("1"));
    // The id alone gives no record, as there is no book to look it up in.
    r.setUID(f("id-1"));
    EXPECT_FALSE(r.abRecord());
    EXPECT_FALSE(r.commitToAddressBook());
    FaxRecipientList list;
    list.append(&r);
    EXPECT_FALSE(list.saveAsABGroupWithName("G"));
    // The recipient is a local variable, not one made for shared ownership, so the list lets go of
    // it before both go out of scope.
    list.removeAll();
}

}  // namespace
}  // namespace ard::test
