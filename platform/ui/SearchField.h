// Search field: an edit field whose text filters a list as it is typed, with a cancel
// button that empties it (UserInput.h, cancelSearch).
#pragma once
#include "platform/ui/EditText.h"

namespace ard::ui {

class SearchField : public EditText {
public:
    SearchField() : EditText(ControlKind::SearchField) {}
};

}  // namespace ard::ui
