// A print-settings ticket of any content (a property list read from bytes) read by the
// Special Pages panel: reading and filling the table never crash, every row has its cells,
// and what the panel writes reads back to the same pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/support/FuzzTickets.h"
#include "platform/print/Ticket.h"
#include "specialpages/SpecialPagesPanel.h"

using namespace ard;

namespace {
// The special pages of a ticket, as the panel writes them.
Value written(specialpages::_SpecialPagesContext& ctx) {
    auto ticket = print::Ticket::create();
    if (specialpages::SpecialPagesSyncTicket(ctx, ticket, false) != noErr) std::abort();
    auto d = Dictionary::create();
    for (const char* key : {"com.tarvo.print.SpecialPages.InsertList", "com.tarvo.print.SpecialPages.ExceptionList",
                            "com.tarvo.print.SpecialPages.FrontCover", "com.tarvo.print.SpecialPages.BackCover"})
        if (const Value* v = ticket->item(key)) d->set(key, *v);
    return Value(d);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto ticket = fuzz::TicketOfItems(std::string_view(reinterpret_cast<const char*>(data), size));

    specialpages::_SpecialPagesContext ctx;
    specialpages::SpecialPagesSyncTicket(ctx, ticket, true);
    const auto rows = specialpages::SpecialPagesInTableOrder(ctx.pages);
    const long count = ctx.pages.inserts.count() + ctx.pages.exceptions.count() + (ctx.pages.front ? 1 : 0) +
                       (ctx.pages.back ? 1 : 0);
    if (long(rows.size()) != count) std::abort();
    for (const SpecialPage* row : rows)
        for (FourCC column : {FourCC("PAGE"), FourCC("TYPE"), FourCC("ATTR")})
            specialpages::SpecialPagesCellText(ctx, *row, column);

    // Written and read again, the pages are the same.
    const Value first = written(ctx);
    auto again = fuzz::TicketOfItems(*first.dictionary());
    specialpages::_SpecialPagesContext ctx2;
    specialpages::SpecialPagesSyncTicket(ctx2, again, true);
    if (!(ctx2.pages.inserts.count() == ctx.pages.inserts.count() &&
          ctx2.pages.exceptions.count() == ctx.pages.exceptions.count()))
        std::abort();
    Value firstLists = first, secondLists = written(ctx2);
    for (const char* key : {"com.tarvo.print.SpecialPages.FrontCover", "com.tarvo.print.SpecialPages.BackCover"}) {
        firstLists.dictionary()->remove(key);  // covers come back only with their trays (PPD choices)
        secondLists.dictionary()->remove(key);
    }
    if (!(firstLists == secondLists)) std::abort();
    return 0;
}
