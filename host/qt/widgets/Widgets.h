// One Qt widget per control kind of the toolkit model, one file per kind (as platform/ui
// has). createX makes the widget and wires the person's input into the model's event
// paths; refreshX shows the kind's own state after ModelWidgets has set what every widget
// shows (frame, visibility, enabling, help tag, font, colour). Kinds without a refreshX
// show nothing beyond that. ModelWidgets.cpp holds the table from kind to functions.
#pragma once
#include <QWidget>

#include "host/qt/ModelWidgets.h"

namespace ard::ui {
class Control;
}

namespace ard::host::qt {

QWidget* createDrawing(ui::Control& c, QWidget* parent, WidgetHost& host);
QWidget* createGroupBox(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshGroupBox(ui::Control& c, QWidget* w);
QWidget* createTabControl(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshTabControl(ui::Control& c, QWidget* w);
QWidget* createPushButton(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshPushButton(ui::Control& c, QWidget* w);
QWidget* createBevelButton(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshBevelButton(ui::Control& c, QWidget* w);
QWidget* createPopupButton(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshPopupButton(ui::Control& c, QWidget* w);
QWidget* createCheckBox(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshCheckBox(ui::Control& c, QWidget* w);
QWidget* createRadioButton(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshRadioButton(ui::Control& c, QWidget* w);
QWidget* createStaticText(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshStaticText(ui::Control& c, QWidget* w);
QWidget* createEditText(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshEditText(ui::Control& c, QWidget* w);
QWidget* createComboBox(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshComboBox(ui::Control& c, QWidget* w);
QWidget* createLittleArrows(ui::Control& c, QWidget* parent, WidgetHost& host);
QWidget* createSlider(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshSlider(ui::Control& c, QWidget* w);
QWidget* createDataBrowser(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshDataBrowser(ui::Control& c, QWidget* w);
QWidget* createScrollingTextView(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshScrollingTextView(ui::Control& c, QWidget* w);
QWidget* createSeparator(ui::Control& c, QWidget* parent, WidgetHost& host);
QWidget* createColorWell(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshColorWell(ui::Control& c, QWidget* w);
QWidget* createTimeField(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshTimeField(ui::Control& c, QWidget* w);
QWidget* createSearchField(ui::Control& c, QWidget* parent, WidgetHost& host);
void refreshSearchField(ui::Control& c, QWidget* w);

}  // namespace ard::host::qt
