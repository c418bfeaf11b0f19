/*
 * Runs iconv in one loop that first feeds the input and then flushes the shift state, both into
 * one output buffer that doubles when full. An error other than a full buffer drops what was
 * converted so far and gives nullopt.
 */
#include "platform/core/Transcode.h"

#include <iconv.h>

#include <cerrno>
#include <type_traits>

#include "platform/core/CDeleter.h"

namespace ard {

std::optional<std::string> transcode(std::string_view text, const char* from, const char* to) {
    static_assert(std::is_pointer_v<iconv_t>, "iconv_t is owned through CHandle");
    iconv_t opened = ::iconv_open(to, from);
    // iconv_open signals failure with -1, not null, so this test must come before the handle takes
    // ownership.
    if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    CHandle<std::remove_pointer_t<iconv_t>, iconv_close> cd(opened);

    std::string in(text);
    std::string out(in.size() * 4 + 16, '\0');
    char* inp = in.data();
    std::size_t inLeft = in.size();
    std::size_t done = 0;
    // The input, then the closing shift sequence (a null input); a full buffer grows.
    for (bool flushing = false;;) {
        char* outp = out.data() + done;
        std::size_t outLeft = out.size() - done;
        std::size_t r = flushing ? ::iconv(cd.get(), nullptr, nullptr, &outp, &outLeft)
                                 : ::iconv(cd.get(), &inp, &inLeft, &outp, &outLeft);
        // iconv advances its pointers even when it stops with E2BIG, so done counts what is
        // already written. The next round continues behind it, with outp taken afresh because
        // resize may move the buffer.
        done = out.size() - outLeft;
        if (r == static_cast<std::size_t>(-1)) {
            if (errno != E2BIG) return std::nullopt;
            out.resize(out.size() * 2);
            continue;
        }
        if (flushing) break;
        flushing = true;
    }
    out.resize(done);
    return out;
}

}  // namespace ard
