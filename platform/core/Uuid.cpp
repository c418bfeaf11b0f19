/*
 * Wraps libuuid's text functions, which work on C strings, so both directions use a 37-byte
 * buffer: 36 characters and the terminating zero.
 */
#include "platform/core/Uuid.h"

#include <uuid/uuid.h>

#include <cctype>

namespace ard {

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    char buf[37];
    text.copy(buf, 36);
    buf[36] = '\0';
    Uuid u;
    if (uuid_parse(buf, u.bytes.data()) != 0) return std::nullopt;
    return u;
}

std::string Uuid::str() const {
    char buf[37];
    uuid_unparse_upper(bytes.data(), buf);
    return buf;
}

}  // namespace ard
