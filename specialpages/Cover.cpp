/*
 * Converts a cover to and from its ticket dictionary, adding the sides imaged to the base page's
 * entries.
 */
#include "specialpages/Cover.h"

namespace ard {

Cover::Cover(const DictionaryRef& dict) : SpecialPage(dict) { readNumber(dict, "SidesImaged", sidesImaged_); }

DictionaryRef Cover::asTicket() const {
    auto dict = SpecialPage::asTicket();
    dict->set("SidesImaged", Value::int64(sidesImaged_));
    return dict;
}

}  // namespace ard
