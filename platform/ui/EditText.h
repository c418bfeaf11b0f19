// Edit text field (plain or password). Typed text replaces the selection and leaves the
// caret after it; backspace (U+0008) and delete (U+007F) remove the selection, or the
// character before the caret; other control characters are not inserted. setText puts
// the caret at the end.
#pragma once
#include "platform/ui/Control.h"
#include "platform/ui/Event.h"

namespace ard::ui {

class EditText : public Control {
public:
    EditText() : EditText(ControlKind::EditText) {}

    bool isPassword() const { return password_; }
    void setPassword(bool p);
    // Several lines of text: Return types a line break (interface files: multiline="true").
    bool isMultiline() const { return multiline_; }
    void setMultiline(bool m);
    // Selection in characters; clamped to the text.
    TextSelection selection() const { return selection_; }
    void setSelection(int start, int end);
    void selectAll();

    void setText(std::string t) override;
    bool acceptText(const std::string& typed) override;
    bool configure(const InterfaceNode& node, std::string& error) override;
    Size bestSize() const override;

protected:
    explicit EditText(ControlKind kind) : Control(kind) {}

private:
    bool password_ = false;
    bool multiline_ = false;
    TextSelection selection_;
};

}  // namespace ard::ui
