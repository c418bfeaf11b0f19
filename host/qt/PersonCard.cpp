/*
 * Builds a read-only window from an address book person and extracts the uid from the address that
 * asks for one. The front end's openURL calls personUidOfURL first, looks the uid up in the
 * contact store and passes the person found to makePersonCard. The card copies the values into
 * labels while it is built, so it does not follow later changes to the person.
 */
#include "host/qt/PersonCard.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "host/qt/HostWord.h"
#include "platform/addressbook/ContactStore.h"
#include "platform/core/StringFormat.h"

namespace ard::host::qt {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A value as plain text that can be selected and copied, never edited or read as markup.
QLabel* valueLabel(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(q(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

}  // namespace

std::string personUidOfURL(const std::string& url) {
    static constexpr std::string_view kScheme = "addressbook://";
    if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return {};
    const QByteArray encoded = QByteArray::fromStdString(url.substr(kScheme.size()));
    return QUrl::fromPercentEncoding(encoded).toStdString();
}

QWidget* makePersonCard(const addressbook::Person& person, QWidget* parent) {
    // Qt::Dialog makes the card a window of its own even with a parent, which still owns it.
    auto* card = new QWidget(parent, Qt::Dialog);
    card->setAttribute(Qt::WA_DeleteOnClose);
    card->setObjectName("addressbook-card");
    const std::string name = person.displayName();
    card->setWindowTitle(q(name));
    auto* layout = new QVBoxLayout(card);
    auto* heading = valueLabel(name, card);
    QFont big = heading->font();
    big.setBold(true);
    // pixelSize() is -1 for a font sized in points, hence the fixed 16. Multiplying before
    // dividing keeps the integer ratio: 15 becomes 20.
    big.setPixelSize(big.pixelSize() > 0 ? big.pixelSize() * 4 / 3 : 16);
    heading->setFont(big);
    layout->addWidget(heading);

    auto* rows = new QFormLayout;
    // Empty values get no row, so callers can pass missing fields as "".
    auto row = [&](const std::string& label, const std::string& value) {
        if (value.empty()) return;
        QString text = q(label);
        if (!text.isEmpty()) text[0] = text[0].toUpper();
        rows->addRow(text + ":", valueLabel(value, card));
    };
    // A company's name parts are left out; its display name still heads the card.
    if (!person.company) {
        row(hostWord("first name"), person.firstName.value_or(""));
        row(hostWord("last name"), person.lastName.value_or(""));
    }
    row(hostWord("organization"), person.organization.value_or(""));
    for (const auto& item : person.phones.items) row(addressbook::localizedLabelText(item.label), item.value);
    // The label fills the pattern before row() capitalizes it: "home" gives "E-mail, home:" in
    // English.
    for (const auto& item : person.emails.items) row(StringWithFormat(hostWord("e-mail, %@"), addressbook::localizedLabelText(item.label)), item.value);
    if (auto it = person.properties.find("com.tarvo.mailbox"); it != person.properties.end()) row(hostWord("mailbox"), it->second);
    layout->addLayout(rows);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, card);
    QObject::connect(buttons, &QDialogButtonBox::rejected, card, &QWidget::close);
    QObject::connect(buttons->button(QDialogButtonBox::Close), &QPushButton::clicked, card, &QWidget::close);
    layout->addWidget(buttons);
    return card;
}

}  // namespace ard::host::qt
