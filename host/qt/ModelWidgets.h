// Qt widgets for the controls of the toolkit model. Each control kind has one widget
// class; create() makes it and wires the person's input into the model's event paths
// (UserInput.h), refresh() shows the model's current state. The widget never keeps state
// of its own that the model does not have: after every input the model is read back, so
// a refused click or keystroke leaves the widget as the model says.
#pragma once
#include <QWidget>
#include <functional>

namespace ard::ui {
class Control;
}

namespace ard::host::qt {

// What the widgets need from the front end.
class WidgetHost {
public:
    virtual ~WidgetHost() = default;
    // Runs a person's input on control; afterwards the control's window is refreshed.
    virtual void userInput(ui::Control& control, const std::function<void()>& input) = 0;
    // True while the front end itself changes widgets (their signals are ignored then).
    virtual bool refreshing() const = 0;
};

// A container that shows what its control drew (user panes, image views).
class DrawingWidget : public QWidget {
public:
    DrawingWidget(ui::Control& control, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    ui::Control& control_;
};

QWidget* createWidget(ui::Control& control, QWidget* parent, WidgetHost& host);
void refreshWidget(ui::Control& control, QWidget* widget);
// Where the children of control's widget go (a group box's or tab's inside).
QWidget* childParent(ui::Control& control, QWidget* widget);

}  // namespace ard::host::qt
