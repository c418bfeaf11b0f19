// Job Notes items and preferences of any content. The first byte splits the input: the
// rest up to that point is a preferences file, what follows a ticket (a property list).
// What the panel writes obeys the safe form whatever it read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "common/prefs/Preferences.h"
#include "fuzz/support/FuzzTickets.h"
#include "jobnotes/JobNotesPanel.h"
#include "jobnotes/JobNotesPreferences.h"
#include "jobnotes/JobNotesText.h"
#include "platform/print/Ticket.h"

using namespace ard;

namespace {
// The initializer runs once per process, on the first call, and sets the environment as a side
// effect, so a call must come before preferences are read. mkdtemp rewrites name in place; if it
// fails, /tmp itself is used.
const std::string& folder() {
    static const std::string dir = [] {
        char name[] = "/tmp/ard-jobnotes-fuzz-XXXXXX";
        std::string d = ::mkdtemp(name) ? name : "/tmp";
        ::setenv("ARD_USER_PREFERENCES_DIR", d.c_str(), 1);
        ::setenv("ARD_CONSOLE_USER", "fuzz\x1b" "user", 1);
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
    // The split is at most 1020 bytes. With 100 bytes left, a first byte of 10 gives 40 bytes of
    // preferences and 60 of ticket; a first byte of 50 asks for 200, is cut to 100 and leaves the
    // ticket part empty.
    const std::size_t split = std::min<std::size_t>(data[0] * 4u, all.size());
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read below; trunc drops the previous input's bytes.
    std::ofstream(folder() + "/" + kJobNotesFile, std::ios::binary | std::ios::trunc) << all.substr(0, split);
    jobnotes::ReadJobNotesPreferences();

    auto ticket = fuzz::TicketOfItems(all.substr(split));
    jobnotes::_JobNotesContext ctx;
    jobnotes::JobNotesSyncTicket(ctx, ticket, true);
    // Starting from a new ticket means that whatever is checked below was written by the panel,
    // not carried over from the input.
    auto out = print::Ticket::create();
    if (jobnotes::JobNotesSyncTicket(ctx, out, false) != noErr) std::abort();
    struct Key {
        const char* key;
        bool lines;
        std::size_t limit;
    };
    for (const Key& k : {Key{jobnotes::kJobNotesMessageKey, true, jobnotes::kMessageLimit},
                         Key{jobnotes::kJobNotesSheetMessageKey, true, jobnotes::kMessageLimit},
                         Key{jobnotes::kJobNotesAdditionalInfoKey, true, jobnotes::kAdditionalInfoLimit},
                         Key{jobnotes::kJobNotesJobNameKey, false, jobnotes::kNameLimit},
                         Key{jobnotes::kJobNotesSenderNameKey, false, jobnotes::kNameLimit},
                         Key{jobnotes::kJobNotesRecipientKey, false, jobnotes::kNameLimit}}) {
        const Value* v = out->item(k.key);
        // An item may be left out, but one that is present must be a string in safe form.
        if (!v) continue;
        if (!v->string() || !jobnotes::IsJobNotesSafeText(*v->string(), k.lines, k.limit)) std::abort();
    }
    return 0;
}
