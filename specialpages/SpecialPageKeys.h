// Ticket keys of the special pages. The items are written under the client
// kClientSpecialPages ("com.tarvo.print").
#pragma once

namespace ard {

inline constexpr const char* kFrontCoverKey = "com.tarvo.print.SpecialPages.FrontCover";
inline constexpr const char* kBackCoverKey = "com.tarvo.print.SpecialPages.BackCover";
inline constexpr const char* kInsertListKey = "com.tarvo.print.SpecialPages.InsertList";
inline constexpr const char* kExceptionListKey = "com.tarvo.print.SpecialPages.ExceptionList";
inline constexpr const char* kBookletLayoutKey = "com.tarvo.print.BookletLayout";
inline constexpr const char* kImageShiftOptionsPageKey = "com.tarvo.print.ImageShiftOptionsPage";

// PPD options that name the tray of each cover.
inline constexpr const char* kFrontCoverSheetOption = "TRFrontCoverSheet";
inline constexpr const char* kBackCoverSheetOption = "TRBackCoverSheet";

}  // namespace ard
