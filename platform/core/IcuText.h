// ICU strings and numbers for code that ICU must not be tied to at load time. The
// platform layer loads ICU when it is first called (platform/graphics/LazyDrawing.cpp),
// which works for calls of ICU's functions only: a caller that refers to ICU's data (the
// type information behind ICU's byte sinks, the virtual table an inline constructor
// stores) cannot be loaded without ICU. These helpers stand in for the ICU conveniences
// that do.
#pragma once
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <optional>
#include <string>

namespace ard::icutext {

// An empty ICU string (icu::UnicodeString's default constructor is inline).
icu::UnicodeString empty();

// The UTF-8 form of s; an unpaired surrogate becomes U+FFFD (as toUTF8String does).
std::string toUtf8(const icu::UnicodeString& s);

// The whole of text parsed by format; none when the text is empty, does not parse, or
// leaves anything over, or when the number is not finite.
std::optional<double> parseWhole(const icu::NumberFormat& format, const icu::UnicodeString& text);

}  // namespace ard::icutext
