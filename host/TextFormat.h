// Fills a localised format with arguments the way the platform's string formatting does:
// %d %i %ld %lld %u %lu (integers), %f %g (reals), %@ and %s (texts), %% and positional
// forms such as %1$d. A directive without a matching argument is left as written.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace ard::host {

using FormatArgument = std::variant<std::int64_t, double, std::string>;

std::string formatText(const std::string& format, const std::vector<FormatArgument>& arguments);

}  // namespace ard::host
