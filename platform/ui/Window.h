// Windows of the toolkit model: a title, a content root that holds the controls,
// default and cancel buttons and the keyboard focus. Windows are owned by the
// Application; callers hold Window* handles until disposeWindow.
#pragma once
#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace ard::ui {

class Window : public EventTarget {
public:
    // name: the window's name in its interface file (or any name the creator chooses).
    Window(std::string name, Rect frame);
    ~Window() override;

    const std::string& name() const { return name_; }
    // The interface file the window came from ("" when made in code).
    const std::string& interfaceFile() const { return interfaceFile_; }
    void setInterfaceFile(std::string f) { interfaceFile_ = std::move(f); }
    // "Title" (name) for messages.
    std::string describe() const;

    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    Rect frame() const { return frame_; }
    void setFrame(Rect r);

    // A resizable window may be made larger than its frame by a person; its controls keep
    // their layout, centred in the space it gets. Set before the window is shown.
    bool resizable() const { return resizable_; }
    void setResizable(bool r) { resizable_ = r; }

    Control& root() { return *root_; }
    const Control& root() const { return *root_; }

    Control* defaultButton() const { return defaultButton_; }
    Control* cancelButton() const { return cancelButton_; }
    // The buttons must lie in this window (nullptr clears); paramErr otherwise.
    OSStatus setDefaultButton(Control* c);
    OSStatus setCancelButton(Control* c);

    Control* focus() const { return focus_; }
    // Moves the keyboard focus, sending kEventControlSetFocusPart to the control losing
    // it (part 0, while it still has it) and to the one gaining it (part 1, after).
    // paramErr when c is not in this window.
    OSStatus setFocus(Control* c);

    bool visible() const { return visible_; }
    // Showing draws every visible control.
    void show();
    void hide();

    // Modal loop state, kept by Application::runModalLoop.
    bool inModalLoop() const { return modalDepth_ > 0; }
    bool quitRequested() const { return quitRequested_; }

    // First control with id in embedding order (depth first, parents before children);
    // nullptr when none.
    Control* findControl(ControlID id) const;
    // The first effectively visible control with id, else the first with id.
    Control* findControlPreferVisible(ControlID id) const;

    EventTarget* nextTarget() const override;
    // True once the Application owns the window; only then are changes announced.
    bool registered() const { return registered_; }

private:
    friend class Application;
    friend class Control;
    friend OSStatus embedControl(Control&, Control&);
    friend void disposeControl(Control*);
    // A subtree leaves this window: drop references into it.
    void forgetSubtree(const Control& c);
    void notifyChanged();

    std::string name_, interfaceFile_, title_;
    Rect frame_;
    std::unique_ptr<Control> root_;
    Control* defaultButton_ = nullptr;
    Control* cancelButton_ = nullptr;
    Control* focus_ = nullptr;
    bool visible_ = false;
    bool resizable_ = false;
    int modalDepth_ = 0;
    bool quitRequested_ = false;
    bool registered_ = false;
};

}  // namespace ard::ui
