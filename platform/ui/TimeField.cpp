/*
 * Turns clock parts or a time attribute into seconds since midnight, refusing parts out of range.
 */
#include "platform/ui/TimeField.h"

#include <cstdio>

#include "platform/ui/ControlKinds.h"
#include "platform/ui/InterfaceNode.h"

namespace ard::ui {

static const bool registered = registerControlKind(ControlKind::TimeField, [] { return std::make_unique<TimeField>(); });

bool TimeField::setTime(int h, int m, int s) {
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
    setValue(h * 3600 + m * 60 + s);
    return true;
}

bool TimeField::configure(const InterfaceNode& node, std::string& error) {
    const std::string* t = node.attr("time");
    if (!t) return true;
    // Seconds start at 0 because HH:MM leaves them unread: 09:30 gives two conversions and 9 *
    // 3600 + 30 * 60 = 34200.
    int h = -1, m = -1, s = 0;
    char extra = 0;
    int n = std::sscanf(t->c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &extra);
    if ((n != 2 && n != 3) || !setTime(h, m, s)) {
        error = "attribute time: \"" + *t + "\" is not HH:MM or HH:MM:SS";
        return false;
    }
    return true;
}

}  // namespace ard::ui
