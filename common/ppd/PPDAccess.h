// Access to the current printer's PPD: the process-wide cache of the parsed file, string
// conversion, choice texts and defaults, the PPD choices held in the ticket, and the
// toolkit-independent half of the menu builders (which choices a menu shows).
//
// Keywords (option and choice names) are stored in the file in its declared encoding and
// are converted with PPDGetEncoding. UI texts are already UTF-8 once libcups has parsed
// the file (it converts them, and the localiser converts the translations it installs),
// so they are only checked to be well-formed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/PPDFile.h"
#include "common/ticket/PPDKeywordMap.h"
#include "platform/print/Ticket.h"

namespace ard {

// Paths of PPD files longer than this are refused.
inline constexpr std::size_t kPPDMaxPathLength = 1024;
// Bundle identifier of the main deliverable, whose resources hold the localiser plug-in.
// The localiser plug-in below the main bundle's resources, and its entry point:
// extern "C" void InvokeLocalizedPPD(ppd_file_t*).
inline constexpr const char* kPPDLocalizerPlugin = "Quorvel.plugin";
inline constexpr const char* kPPDLocalizerFunction = "InvokeLocalizedPPD";
using PPDLocalizerFunction = void (*)(ppd_file_t*);

// The parsed PPD of the current print session's printer, cached; nullptr when there is no
// session, no PPD path, a path that does not fit 1024 bytes, a file that does not parse or
// one that lacks its model name or page sizes, as a truncated file does (the next call
// then tries again). After parsing, the localiser plug-in of the main bundle is
// called once with the PPD when both plug-in and function exist. Borrowed: valid until
// PPDCloseCurrent.
//
// The parse is the process's one parse of that file (print::SharedPPD), which the host
// and the other bundle may hold too; the marks in it are this bundle's own. Mark and read
// marks through PPDMarkDefaults and PPDMarkOption (or call PPDGetCurrent first), which put
// this bundle's marks back into the file when another reader marked it meanwhile.
ppd_file_t* PPDGetCurrent();
// Lets go of the cached PPD; the next PPDGetCurrent opens the file again.
void PPDCloseCurrent();
// ppdMarkDefaults and ppdMarkOption on this bundle's marks; nothing (0) without ppd.
void PPDMarkDefaults(ppd_file_t* ppd);
int PPDMarkOption(ppd_file_t* ppd, const char* keyword, const char* choice);

// The iconv name of the encoding the PPD declares ("ISO-8859-1", "ISO-8859-2",
// "ISO-8859-9", "SHIFT_JIS", "UTF-8"), "MACINTOSH" for any other value, none, or no PPD.
const char* PPDGetEncoding(ppd_file_t* ppd);
// A keyword of the PPD (option or choice name) as UTF-8, and a UTF-8 keyword in the PPD's
// encoding; none when it does not convert.
std::optional<std::string> PPDKeywordToUTF8(ppd_file_t* ppd, const char* keyword);
std::optional<std::string> PPDKeywordFromUTF8(ppd_file_t* ppd, std::string_view keyword);
// A UI text of the parsed PPD; none when missing or not well-formed UTF-8.
std::optional<std::string> PPDTextToUTF8(const char* text);

// Lookups by UTF-8 keyword; nullptr when an argument is missing or nothing matches.
ppd_option_t* PPDFindOption(ppd_file_t* ppd, std::string_view keyword);
ppd_choice_t* PPDFindChoice(ppd_file_t* ppd, std::string_view keyword, std::string_view choice);
// The group named exactly name (the group keyword, not its translation).
ppd_group_t* PPDFindGroup(ppd_file_t* ppd, std::string_view name);

// Limits of custom page sizes, in points; none when the PPD has no custom sizes.
struct PPDCustomSizeLimits {
    float minWidth, minHeight, maxWidth, maxHeight;
    float marginLeft, marginBottom, marginRight, marginTop;
};
std::optional<PPDCustomSizeLimits> PPDGetCustomSizeLimits(ppd_file_t* ppd);

// The choice the ticket's PPD-choice dictionary holds for keyword (a copy); none when an
// argument is missing, the dictionary cannot be had or has no string for keyword.
std::optional<std::string> PPDCopyCurrentChoice(const print::TicketRef& ticket, std::string_view keyword);
// Stores choice for keyword in the ticket's PPD-choice dictionary, replacing an earlier
// one; nothing when an argument is missing or the dictionary cannot be had.
void PPDSetCurrentChoice(const print::TicketRef& ticket, std::string_view keyword, std::string_view choice);

// The text of choice as the PPD gives it (translated when the localiser ran); none when
// not found.
std::optional<std::string> PPDCopyChoiceText(ppd_file_t* ppd, std::string_view keyword, std::string_view choice);
// The option's default choice keyword; none when the option is not in the PPD.
std::optional<std::string> PPDCopyDefaultChoice(ppd_file_t* ppd, std::string_view keyword);
// value receives the ticket value of keyword's current choice: the ticket's PPD choice
// when it has one, otherwise the PPD's default; -1 when that choice is not mapped. When
// there is neither, value is left alone and the result is false.
bool PPDGetTicketValueForChoiceOrDefault(ppd_file_t* ppd, const print::TicketRef& ticket, std::string_view keyword,
                                         std::int32_t& value);

// One entry of a menu filled from the PPD: the title (choice text), the ticket value it
// stands for and the choice keyword.
struct PPDMenuChoice {
    std::string title;
    std::int32_t value;
    std::string choice;
};
// The entries a menu shows for keyword, in the PPD's order: every choice that the keyword's
// table maps to a value other than -1 and whose keyword and text convert. With
// constrained, the PPD's marks are first reset to the defaults and choices that conflict
// once marked are left out. Writes "Expected PPD option not found: KEYWORD" when the PPD
// lacks the option and "Skipped unrecognized choice in PPD: CHOICE" for each choice the
// table does not know, to standard error. Empty when ppd or keyword is missing.
std::vector<PPDMenuChoice> PPDCollectMenuChoices(ppd_file_t* ppd, std::string_view keyword, bool constrained);

}  // namespace ard
