// One PPD option in a pane of the dialog: its label and a pop-up (PickOne), a check box
// (Boolean) or a list (PickMany), with the PPD's texts, read from and written to the
// ticket's PPD choices. The choice shown when the ticket has none is the PPD's default;
// a write stores the choice when the ticket already holds one for the option or the
// choice differs from the default, so the job carries what the person changed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/PrinterDescription.h"
#include "platform/print/Ticket.h"

namespace ard::ui {
class Control;
}

namespace ard::host {

class PpdOptionControl {
public:
    static constexpr int kRowHeight = 28;
    static constexpr int kListRows = 4;

    // Makes the controls in parent at top: the label (ID number id) labelWidth wide, then
    // the control (id + 1) controlWidth wide. readOnly: shown, never changed (installed
    // options).
    PpdOptionControl(const PpdOptionText& option, ui::Control& parent, int top, int labelWidth, int controlWidth,
                     std::int32_t id, bool readOnly);

    void read(const print::Ticket& settings);
    void write(print::Ticket& settings) const;

    const PpdOptionText& option() const { return option_; }
    ui::Control* control() const { return control_; }
    // The label in front of the control; nullptr for a check box, which is its own label.
    ui::Control* label() const { return label_; }
    // The height the row takes in its pane.
    int height() const;
    // The texts of the chosen choices, ", " between them.
    std::string chosenText() const;
    // The chosen choice keywords as the ticket holds them (PickMany: "," between them).
    std::string chosenKeywords() const;

private:
    bool booleanOn(const std::string& choice) const;

    PpdOptionText option_;
    ui::Control* control_ = nullptr;
    ui::Control* label_ = nullptr;
    bool asCheckBox_ = false;
    bool readOnly_ = false;
};

// The width text takes in the front end's font, for laying labels out.
int textWidth(const std::string& text);

// Gives popup a menu of titles, item values 1, 2, ... in order, as its range.
void setPopupTitles(ui::Control& popup, const std::vector<std::string>& titles);

}  // namespace ard::host
