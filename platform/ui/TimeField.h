// Time-of-day field: hour, minute and second; its value is the seconds since midnight
// (0..86399).
#pragma once
#include "platform/ui/Control.h"

namespace ard::ui {

class TimeField : public Control {
public:
    TimeField() : Control(ControlKind::TimeField) {
        setMaximum(86399);
    }
    int hour() const { return value() / 3600; }
    int minute() const { return value() / 60 % 60; }
    int second() const { return value() % 60; }
    // Out-of-range parts are refused (false, nothing changes).
    bool setTime(int hour, int minute, int second);
    bool configure(const InterfaceNode& node, std::string& error) override;
};

}  // namespace ard::ui
