// A person of the user's address book shown as a read-only card: what the front end
// shows for an "addressbook://UID" address.
#pragma once
#include <QWidget>
#include <string>

namespace ard::addressbook {
struct Person;
}

namespace ard::host::qt {

// The card of a person: a window titled with the person's name, one row per value
// (name, organization, each number and e-mail address with its label, mailbox), and a
// Close button. Nothing on it can be edited. The caller shows it; it deletes itself
// when closed.
QWidget* makePersonCard(const addressbook::Person& person, QWidget* parent);

// The uid an "addressbook://" address names (percent-decoded), or empty for any other
// address.
std::string personUidOfURL(const std::string& url);

}  // namespace ard::host::qt
