// The caution alert that tells the user why a page-range text was refused.
#pragma once
#include <optional>
#include <string>

#include "platform/core/Bundle.h"
#include "platform/core/Status.h"
#include "platform/ui/Driver.h"

namespace ard {

// The alert for a page-range result code (1000 to 1003): caution level, a single OK
// button, title and message from the bundle's "Localizable" table; the 1000 message is a
// format that receives the digit count of the largest page number. nullopt for any other
// code or without a bundle.
std::optional<ui::AlertRequest> SpecialPagesAlert(OSStatus code, const Bundle* bundle);

// Shows SpecialPagesAlert(code, bundle) through the application's driver; shows nothing
// when there is no alert for the code.
void SpecialPagesUserNotification(OSStatus code, const Bundle* bundle);

}  // namespace ard
