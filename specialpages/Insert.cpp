/*
 * Reads and writes an insert's quantity alongside the ticket entries handled by the base page.
 */
#include "specialpages/Insert.h"

namespace ard {

Insert::Insert(const DictionaryRef& dict) : SpecialPage(dict) { readNumber(dict, "Quantity", quantity_); }

DictionaryRef Insert::asTicket() const {
    auto dict = SpecialPage::asTicket();
    dict->set("Quantity", Value::int64(quantity_));
    return dict;
}

}  // namespace ard
