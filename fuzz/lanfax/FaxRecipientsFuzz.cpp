// Recipient lists of any shape (a property list read from the bytes) and any bytes as a
// fax number: reading never crashes, a list written and read again writes the same array,
// and a dialing string holds only dialing characters, in the order typed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lanfax/FaxRecipient.h"
#include "platform/core/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string dialled = ard::CopyDialingStringFromFaxNumber(bytes);
    std::size_t from = 0;
    for (char c : dialled) {
        if (ard::kDialingAlphabet.find(c) == std::string_view::npos) std::abort();
        from = bytes.find(c, from);
        if (from == std::string_view::npos) std::abort();
        ++from;
    }
    auto parsed = ard::plist::parse(bytes);
    if (!parsed) return 0;
    if (auto array = parsed.value->array()) {
        ard::FaxRecipientList list(array);
        if (list.count() != long(array->size())) std::abort();
        auto written = list.toTicket();
        ard::FaxRecipientList again(written);
        if (!(ard::Value(again.toTicket()) == ard::Value(written))) std::abort();
        ard::FaxRecipientList copy(list);
        for (long i = 0; i < copy.count(); ++i) {
            if (list.containsRecipient(copy.recipientAtIndex(i)) != true) std::abort();
            ard::DisplayNameFromRecipient(copy.recipientAtIndex(i));
        }
    }
    return 0;
}
