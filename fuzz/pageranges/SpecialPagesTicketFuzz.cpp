// Special-page ticket items of any shape (a property list read from bytes): reading must
// never crash, and what is read and written again must read back to the same form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/PropertyList.h"
#include "specialpages/Cover.h"
#include "specialpages/ExceptionPageList.h"
#include "specialpages/InsertList.h"

namespace {

template <class List>
void checkList(const ard::ArrayRef& array) {
    List list;
    if (list.addFromTicket(array) != ard::noErr) std::abort();
    List again;
    again.addFromTicket(list.asTicket());
    if (!(ard::Value(again.asTicket()) == ard::Value(list.asTicket()))) std::abort();
    // Ranges stay sorted and apart.
    if constexpr (std::is_same_v<List, ard::ExceptionPageList>) {
        for (long i = 1; i < list.count(); ++i)
            if (list.pageAtIndex(i - 1)->endPage() >= list.pageAtIndex(i)->startPage()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = ard::plist::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const ard::Value& value = *parsed.value;
    if (auto array = value.array()) {
        checkList<ard::InsertList>(array);
        checkList<ard::ExceptionPageList>(array);
    }
    if (auto dict = value.dictionary()) {
        ard::Cover cover(dict);
        if (!(ard::Value(ard::Cover(cover.asTicket()).asTicket()) == ard::Value(cover.asTicket()))) std::abort();
        ard::ExceptionPage page(dict);
        if (!(ard::Value(ard::ExceptionPage(page.asTicket()).asTicket()) == ard::Value(page.asTicket()))) std::abort();
    }
    return 0;
}
