/*
 * Reads the start page and stock that special pages have in common from a ticket dictionary, and
 * writes them back under the same keys.
 */
#include "specialpages/SpecialPage.h"

namespace ard {

namespace {
DictionaryRef stockDictionary(const DictionaryRef& dict) { return dict ? dict->getDictionary("Stock") : nullptr; }
}  // namespace

SpecialPage::SpecialPage(const DictionaryRef& dict) : stock_(stockDictionary(dict)) {
    readNumber(dict, "StartPage", startPage_);
}

void SpecialPage::readNumber(const DictionaryRef& dict, const char* key, std::int32_t& field) {
    const Value* v = dict ? dict->get(key) : nullptr;
    // A missing entry, or one that gives no 32-bit number, leaves field untouched, so startPage_
    // keeps its initial 0.
    if (auto n = v ? v->toInt32() : std::nullopt) field = *n;
}

DictionaryRef SpecialPage::asTicket() const {
    auto dict = Dictionary::create();
    dict->set("StartPage", Value::int64(startPage_));
    if (auto stock = stock_.asTicket()) dict->set("Stock", stock);
    return dict;
}

}  // namespace ard
