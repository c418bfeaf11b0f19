// The address book contract kept in the user's contact store, also as the fax recipients
// use it: a committed recipient is a stored person with its numbers and mailbox, and a
// recipient list saved as a group is a stored group.
#include "platform/addressbook/StoredAddressBook.h"

#include <gtest/gtest.h>

#include "lanfax/FaxRecipient.h"
#include "tests/platform/addressbook/BookFolder.h"

namespace ard::addressbook {
namespace {

using StoredAddressBookTest = test::BookFolder;

// A fax field is a shared pointer to a constant string, so a null pointer can stand for a field
// that is not given, as with Bo's last name below.
FaxField text(const char* s) { return std::make_shared<const std::string>(s); }

TEST_F(StoredAddressBookTest, RecordsRoundTripThroughTheStore) {
    auto store = openBook();
    // The address book works on top of this store, so store is declared first and outlives it.
    auto book = MakeStoredAddressBook(*store);
    auto person = ABPersonCreate();
    person->setValue(kABFirstNameProperty, std::string("Ann"));
    // The organization is set to an empty string and the last name is not set at all. After
    // reopening, the first must read back as an empty string and the second as a null pointer.
    person->setValue(kABOrganizationProperty, std::string(""));
    ABMultiValue phones;
    phones.add("+49 30 1234567", kABPhoneWorkFAXLabel);
    phones.add("030 99", kABPhoneWorkLabel);
    person->setValue(kABPhoneProperty, phones);
    person->setValue("com.tarvo.mailbox", std::string("12"));
    EXPECT_FALSE(book->addRecord(person)) << "an unregistered custom property is refused";
    EXPECT_FALSE(book->typeOfProperty(ABRecordKind::Person, "com.tarvo.mailbox"));
    // Registering the property is what turns the refusal above into success: the same record is
    // accepted right after it.
    ASSERT_TRUE(book->addPropertiesAndTypes(ABRecordKind::Person, {{"com.tarvo.mailbox", ABPropertyType::String}}));
    EXPECT_EQ(book->typeOfProperty(ABRecordKind::Person, "com.tarvo.mailbox"), ABPropertyType::String);
    ASSERT_TRUE(book->addRecord(person));
    ASSERT_FALSE(person->uniqueId().empty());
    EXPECT_FALSE(book->addRecord(person)) << "a record is added once";
    auto group = ABGroupCreate();
    group->setValue(kABGroupNameProperty, std::string("Sales"));
    ASSERT_TRUE(book->addRecord(group));
    ASSERT_TRUE(book->addMember(group, person));
    ASSERT_TRUE(book->save());

    // A second store on the same file, so what it finds was really saved.
    auto reopened = openBook();
    auto again = MakeStoredAddressBook(*reopened);
    auto read = again->recordForUniqueId(person->uniqueId());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read->stringValue(kABFirstNameProperty), "Ann");
    EXPECT_EQ(*read->stringValue(kABOrganizationProperty), "");
    EXPECT_EQ(read->stringValue(kABLastNameProperty), nullptr);
    const ABMultiValue* readPhones = read->multiValue(kABPhoneProperty);
    ASSERT_TRUE(readPhones);
    ASSERT_EQ(readPhones->count(), 2u);
    EXPECT_EQ(readPhones->at(0)->label, kABPhoneWorkFAXLabel);
    EXPECT_EQ(readPhones->at(1)->label, kABPhoneWorkLabel);
    // Identifiers of the entries survive storage too, not just their order, labels and values.
    EXPECT_EQ(readPhones->at(0)->identifier, phones.at(0)->identifier);
    EXPECT_EQ(*read->stringValue("com.tarvo.mailbox"), "12");
    // Looks below the address book layer: its work fax label is kept in the store under the
    // store's own constant.
    EXPECT_EQ(reopened->person(person->uniqueId())->phones.items[0].label, kLabelWorkFax);
    // The group is looked up in the reopened book first, so membership is read from there and not
    // from the record made above.
    auto members = again->members(again->recordForUniqueId(group->uniqueId()));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->uniqueId(), person->uniqueId());
    EXPECT_FALSE(again->recordForUniqueId("no-such-uid"));
}

// Loading the store library registers the user's book as the shared one.
TEST_F(StoredAddressBookTest, FaxRecipientsCommitAndSaveGroupsIntoTheUsersBook) {
    ABSetSharedAddressBook(nullptr);
    // With nothing set as shared, the call still has to give a book. The fixture has pointed
    // ARD_USER_DATA_DIR at its folder, so this is the test's book.
    ASSERT_TRUE(ABGetSharedAddressBook());
    auto ann = MakeFaxRecipient(text("Ann"), text("Lee"), text("+49 30 1234567"));
    ann->setMailbox(text("7"));
    ann->setEmailAddress(text("ann@example.org"));
    ASSERT_TRUE(ann->commitToAddressBook());
    ASSERT_TRUE(ann->uid());
    // Bo is not committed before the list is saved. The two members found at the end show that
    // saving the group stored him as well.
    auto bo = MakeFaxRecipient(text("Bo"), nullptr, text("555 0100"));
    FaxRecipientList list;
    list.append(ann.get());
    list.append(bo.get());
    ASSERT_TRUE(list.saveAsABGroupWithName("Weekly"));
    // The uid may turn up on bo or on the list's own entry, and either is accepted.
    ASSERT_TRUE(bo->uid() || list.recipientAtIndex(1)->uid());

    // Both the shared address book and the shared store are dropped, so the checks below read the
    // file through a new store.
    ABSetSharedAddressBook(nullptr);
    ContactStore::resetShared();
    auto store = openBook();
    auto stored = store->person(*ann->uid());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->properties.at("com.tarvo.mailbox"), "7");
    EXPECT_EQ(stored->phones.items.at(0).label, kLabelWorkFax);
    EXPECT_EQ(stored->emails.items.at(0).value, "ann@example.org");
    auto groups = store->groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "Weekly");
    EXPECT_EQ(groups[0].members.size(), 2u);
    // Let go of before TearDown resets the shared store and removes the folder.
    ABSetSharedAddressBook(nullptr);
}

}  // namespace
}  // namespace ard::addressbook
