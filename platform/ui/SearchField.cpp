/*
 * Registers the factory that builds a SearchField for its control kind.
 */
#include "platform/ui/SearchField.h"

#include "platform/ui/ControlKinds.h"

namespace ard::ui {

static const bool registered =
    registerControlKind(ControlKind::SearchField, [] { return std::make_unique<SearchField>(); });

}  // namespace ard::ui
