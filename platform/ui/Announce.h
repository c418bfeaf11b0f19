// Texts that a screen reader reads out as they appear or change (a conflict, a warning in a
// pane), marked by a named property that the front ends look at.
#pragma once
#include "platform/ui/Control.h"

namespace ard::ui {

inline constexpr FourCC kAnnounceCreator{"a11y"};
inline constexpr FourCC kAnnounceTag{"live"};

inline void setAnnounced(Control& c) { c.setProperty(kAnnounceCreator, kAnnounceTag, true); }
inline bool isAnnounced(const Control& c) { return c.hasProperty(kAnnounceCreator, kAnnounceTag); }

}  // namespace ard::ui
