#include "platform/addressbook/AddressBook.h"

#include <algorithm>
#include <utility>

namespace ard::addressbook {

namespace {
std::shared_ptr<AddressBook>& sharedBook() {
    static std::shared_ptr<AddressBook> book;
    return book;
}
ABSharedBookMaker& sharedMaker() {
    static ABSharedBookMaker maker = nullptr;
    return maker;
}
}  // namespace

std::string ABMultiValue::add(std::string value, std::string label) {
    // Unique also when entries were removed from the middle or came from a store.
    std::size_t next = entries.size();
    auto taken = [this](const std::string& id) {
        return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.identifier == id; });
    };
    while (taken("entry-" + std::to_string(next))) ++next;
    entries.push_back({std::move(value), std::move(label), "entry-" + std::to_string(next)});
    return entries.back().identifier;
}

const ABMultiValue::Entry* ABMultiValue::primary() const {
    for (const auto& e : entries)
        if (!primaryIdentifier.empty() && e.identifier == primaryIdentifier) return &e;
    return entries.empty() ? nullptr : &entries.front();
}

const std::string* ABRecord::stringValue(std::string_view property) const {
    auto it = values_.find(property);
    return it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
}

const ABMultiValue* ABRecord::multiValue(std::string_view property) const {
    auto it = values_.find(property);
    return it == values_.end() ? nullptr : std::get_if<ABMultiValue>(&it->second);
}

std::map<std::string, std::vector<std::string>> AddressBook::groupNamesByPerson() {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& person : personsWithPhone())
        for (const auto& group : parentGroups(person))
            if (const std::string* name = group->stringValue(kABGroupNameProperty)) out[person->uniqueId()].push_back(*name);
    return out;
}

ABRecordRef ABPersonCreate() { return std::make_shared<ABRecord>(ABRecordKind::Person); }
ABRecordRef ABGroupCreate() { return std::make_shared<ABRecord>(ABRecordKind::Group); }

std::shared_ptr<AddressBook> ABGetSharedAddressBook() {
    if (!sharedBook() && sharedMaker()) sharedBook() = sharedMaker()();
    return sharedBook();
}
void ABSetSharedAddressBook(std::shared_ptr<AddressBook> book) { sharedBook() = std::move(book); }
void ABSetSharedAddressBookMaker(ABSharedBookMaker maker) {
    // The book's holder is made first: statics end in the reverse order they were made, so
    // it then outlives the library object that registers a maker when loaded and takes it
    // back at exit.
    std::shared_ptr<AddressBook>& book = sharedBook();
    sharedMaker() = maker;
    // A book made by a maker that goes away (its library unloaded) must go with it.
    if (!maker) book.reset();
}

}  // namespace ard::addressbook
