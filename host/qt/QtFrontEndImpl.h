// The Qt front end's class, for the program and for the front end's tests.
#pragma once
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <map>
#include <set>
#include <memory>
#include <vector>

#include "host/FrontEnd.h"
#include "host/qt/ModelWidgets.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ModelObserver.h"

namespace ard::host::qt {

class QtFrontEnd final : public FrontEnd, public ui::Driver, public ui::ModelObserver, public WidgetHost {
public:
    // app must outlive the front end.
    explicit QtFrontEnd(QApplication& app);
    ~QtFrontEnd() override;

    // FrontEnd.
    void attach() override;
    void detach() override;
    void run(PrintDialog& dialog) override;
    bool screenshot(ui::Window& window, const std::string& path, std::string& error) override;
    void setHelpFolders(std::vector<std::string> folders) override { helpFolders_ = std::move(folders); }
    void showError(const std::string& title, const std::string& message) override;

    // The widget showing a control or window (nullptr when none).
    QWidget* widgetFor(const ui::Control& control) const;
    QWidget* widgetFor(const ui::Window& window) const;

    // Driver.
    OSStatus runModal(ui::Window& window) override;
    void quitModal(ui::Window& window) override;
    int alert(const ui::AlertRequest& request) override;
    void beep() override;
    OSStatus openHelp(const std::string& book, const std::string& page, const std::string& anchor) override;
    OSStatus chooseFile(const std::vector<std::string>& types, std::string& path) override;
    // An "addressbook://UID" address shows that person's read-only card over the front
    // window (fnfErr when the book has no such person); others go to the desktop.
    OSStatus openURL(const std::string& url) override;
    bool pickColor(const std::string& prompt, ui::RGBColor& color) override;
    ui::TimerID startTimer(std::chrono::milliseconds interval, ui::TimerCallback callback) override;
    void stopTimer(ui::TimerID id) override;

    // ModelObserver.
    void windowOpened(ui::Window& window) override;
    void windowClosed(ui::Window& window) override;
    void windowChanged(ui::Window& window) override;
    void controlAdded(ui::Control& control) override;
    void controlRemoved(ui::Control& control) override;
    void controlChanged(ui::Control& control, ui::ControlChange what) override;
    void menuChanged(ui::Menu& menu) override;

    // The texts read out to a screen reader so far (announced texts as they show or change).
    const std::vector<std::string>& announcements() const { return announcements_; }

    // WidgetHost.
    void userInput(ui::Control& control, const std::function<void()>& input) override;
    bool refreshing() const override { return refreshing_ > 0; }

private:
    QWidget* ensureWindow(ui::Window& window);
    void buildSubtree(ui::Control& control, QWidget* parent);
    void forgetSubtree(const ui::Control& control);
    void refreshSubtree(ui::Control& control);
    void refreshWindow(ui::Window& window);
    // Gives the keyboard to the widget of the model's focus when the model moved it, once
    // that widget is shown.
    void followModelFocus(ui::Window& window);
    void placeOverOwner(ui::Window& window);
    void orderTabs(ui::Window& window);
    void scheduleTabOrder(ui::Window& window);
    void announceWithin(const ui::Control& control);

    QApplication& app_;
    bool attached_ = false;
    ui::Driver* previousDriver_ = nullptr;
    ui::ModelObserver* previousObserver_ = nullptr;
    std::map<const ui::Window*, QWidget*> windows_;
    std::map<const ui::Control*, QWidget*> widgets_;
    std::map<const ui::Window*, QEventLoop*> loops_;
    std::vector<ui::Window*> shown_;  // windows with widgets, last shown last
    std::map<const ui::Window*, const ui::Control*> modelFocus_;  // the model's focus last shown
    std::map<const ui::Window*, ui::Rect> appliedFrames_;  // resizable windows: the model frame last applied
    std::set<ui::Window*> tabOrderPending_;
    std::map<ui::TimerID, std::unique_ptr<QTimer>> timers_;
    ui::TimerID nextTimer_ = 1;
    std::vector<std::string> helpFolders_;
    int refreshing_ = 0;
    std::vector<std::string> announcements_;
};

}  // namespace ard::host::qt
