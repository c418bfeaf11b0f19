/*
 * Converts an exception page to and from its ticket dictionary, on top of the base page's entries.
 * The two-sided setting travels under "SidesImaged", the key a cover uses for its printed sides.
 */
#include "specialpages/ExceptionPage.h"

#include "specialpages/SpecialPageKeys.h"

namespace ard {

ExceptionPage::ExceptionPage() { ImageShiftInitialize(nullptr, nullptr, &imageShift_); }

ExceptionPage::ExceptionPage(const DictionaryRef& dict) : SpecialPage(dict) {
    // The shift options are initialised before the ticket is read, so a dictionary without them
    // still leaves usable defaults.
    ImageShiftInitialize(nullptr, nullptr, &imageShift_);
    readNumber(dict, "EndPage", endPage_);
    if (dict && dict->contains(kImageShiftOptionsPageKey))
        ImageShiftSetOptionsFromTicket(&imageShift_, dict->getDictionary(kImageShiftOptionsPageKey));
    readNumber(dict, "SidesImaged", plex_);
    readNumber(dict, "LightenDarken", lightenDarken_);
}

DictionaryRef ExceptionPage::asTicket() const {
    auto dict = SpecialPage::asTicket();
    dict->set("EndPage", Value::int64(endPage_));
    if (auto shift = ImageShiftCreateTicketFromOptions(&imageShift_, kExceptionContext))
        dict->set(kImageShiftOptionsPageKey, shift);
    if (plex_ != kValueNotSet) dict->set("SidesImaged", Value::int64(plex_));
    if (lightenDarken_ != kValueNotSet) dict->set("LightenDarken", Value::int64(lightenDarken_));
    return dict;
}

}  // namespace ard
