// The inserts and exceptions dialogs: add or edit entries of the job's insert and
// exception lists. Both write into the list on OK, through the two operations of their
// caller (the Special Pages panel): keep an undo level before the change, refresh its
// table after it.
#pragma once
#include <cstdint>
#include <functional>

#include "common/ticket/SettingMaps.h"
#include "platform/core/Status.h"
#include "platform/print/Ticket.h"

namespace ard {
class Bundle;
class Stock;
class Insert;
class InsertList;
class ExceptionPage;
class ExceptionPageList;

// What the dialogs need of their caller. saveUndoState runs right before the list
// changes; when the change then fails, revertUndoState gives back the level that was
// there before. refreshSummary runs after a change. Any may be empty.
struct SpecialPagesDialogHost {
    std::function<void()> saveUndoState;
    std::function<void()> revertUndoState;
    std::function<void()> refreshSummary;
};

// Control IDs ('TPDE') of window "Inserts" of the interface file "SpecialPages".
enum : std::int32_t {
    kInsertPositionPopup = 3101, kInsertPositionIcon = 3102, kInsertQuantityField = 3103,
    kInsertQuantityArrows = 3104, kInsertPagesField = 3105, kInsertPaperButton = 3106, kInsertPaperSummary = 3107,
    kInsertPaperIcon = 3108, kInsertJobSummary = 3109, kInsertJobIcon = 3110,
};
// Control IDs ('TPDE') of window "Office Exceptions" of the interface file "SpecialPages".
enum : std::int32_t {
    kExceptionTabs = 3201, kExceptionPagesField = 3202, kExceptionPaperButton = 3203, kExceptionPaperSummary = 3204,
    kExceptionPaperIcon = 3205, kExceptionJobSummary = 3206, kExceptionJobIcon = 3207, kExceptionPlexPopup = 3208,
    kExceptionPlexIcon = 3209, kExceptionImageShiftGroup = 3210, kExceptionImageShiftIcon = 3211,
    kExceptionPaperPane = 3212, kExceptionImagePane = 3213,
};

// Inserts after the pages typed (or before page 1), each with the quantity and paper
// chosen. Edit mode replaces edited by the new inserts. -50 without bundle, list or
// result, or in edit mode without edited; the interface-file status without the window.
OSStatus RunModalInsertsDialog(const Bundle* bundle, DialogMode mode, const Stock* jobStock, InsertList* list,
                               const Insert* edited, std::int32_t* result, const SpecialPagesDialogHost& host = {});

// Exception pages for the ranges typed, with their paper, two-sided setting and (for tab
// stock) tab margin shift. Edit mode replaces edited; overlapping ranges give way to the
// new ones. Same -50 rules.
OSStatus RunModalExceptionsDialog(const Bundle* bundle, DialogMode mode, const Stock* jobStock,
                                  const print::TicketRef& ticket, ExceptionPageList* list, const ExceptionPage* edited,
                                  std::int32_t* result, const SpecialPagesDialogHost& host = {});

// The two-sided icon of a plex value (kValueNotSet: the printer default); "" for others.
const char* PlexImage(std::int32_t plex);
// The position icon of an InsertOptionMap value; "" for others.
const char* InsertPositionImage(std::int32_t position);

}  // namespace ard
