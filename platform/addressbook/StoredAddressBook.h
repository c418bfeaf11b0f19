// The address book contract (AddressBook.h) kept in the user's contact store
// (ContactStore.h): records are snapshots of stored persons and groups, changes pend in
// the store until save.
//
// Loading this library registers it as the shared book's maker, so that
// ABGetSharedAddressBook() opens the user's book on first use in any process that loads it
// (the Trellan bundle links it).
#pragma once
#include <memory>

#include "platform/addressbook/AddressBook.h"
#include "platform/addressbook/ContactStore.h"

namespace ard::addressbook {

// A book over store; the store must outlive it.
std::shared_ptr<AddressBook> MakeStoredAddressBook(ContactStore& store);
// A book over the user's store (ContactStore::shared()), or none when it cannot be opened.
std::shared_ptr<AddressBook> OpenUserAddressBook();

}  // namespace ard::addressbook
