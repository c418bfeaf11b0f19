// A stand-in for a person who opens everything in a dialog: the driver of walks that look
// at every panel and every dialog window (text fit, accessibility).
#pragma once
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace ard::test {

// A person who opens everything: each modal window is looked at (measure) when its loop starts, the
// buttons in it (not its OK, Cancel and help buttons) are pressed so that the windows they
// open are measured too, and then it is cancelled. Alerts are answered with their cancel
// button and kept.
class WalkingDriver final : public ui::Driver {
public:
    std::function<void(ui::Window&, const std::string&)> measure;
    std::set<std::string> reached;  // "File.xml:Window"
    std::vector<ui::AlertRequest> alerts;

    static std::string nameOf(const ui::Window& w) {
        return std::filesystem::path(w.interfaceFile()).filename().string() + ":" + w.name();
    }

    OSStatus runModal(ui::Window& w) override {
        const std::string name = nameOf(w);
        measure(w, name);
        if (reached.insert(name).second && depth_ < 4) {
            ++depth_;
            pressButtons(w, w.root(), [&] { measure(w, name); }, true);
            // Then the buttons of every tab.
            std::vector<ui::ControlID> tabs;
            std::function<void(const ui::Control&)> gather = [&](const ui::Control& c) {
                for (const auto& child : c.children()) {
                    if (child->kind() == ui::ControlKind::TabControl) tabs.push_back(child->id());
                    gather(*child);
                }
            };
            gather(w.root());
            for (const auto& id : tabs)
                for (int tab = 1; ui::Control* c = w.findControl(id); ++tab) {
                    if (tab > c->maximum() || ui::selectTab(*c, tab) == ui::errControlHiddenOrDisabled) break;
                    measure(w, name);
                    pressButtons(w, *c, [&] { measure(w, name); }, true);
                }
            --depth_;
        }
        auto& app = ui::Application::shared();
        for (ui::Control* close : {w.cancelButton(), w.defaultButton()})
            if (app.contains(&w) && !w.quitRequested() && close) ui::clickControl(*close);
        if (app.contains(&w) && !w.quitRequested()) ui::requestWindowClose(w);
        if (app.contains(&w) && !w.quitRequested()) app.quitModalLoop(w);
        return noErr;
    }
    void quitModal(ui::Window&) override {}
    int alert(const ui::AlertRequest& r) override {
        alerts.push_back(r);
        return r.cancelButton >= 0 ? r.cancelButton : r.defaultButton;
    }
    void beep() override {}
    OSStatus openHelp(const std::string&, const std::string&, const std::string&) override { return noErr; }
    OSStatus chooseFile(const std::vector<std::string>&, std::string&) override { return userCanceledErr; }
    bool pickColor(const std::string&, ui::RGBColor&) override { return false; }
    ui::TimerID startTimer(std::chrono::milliseconds, ui::TimerCallback) override { return ++timers_; }
    void stopTimer(ui::TimerID) override {}

    // Presses every enabled push and bevel button under root (and, with items, chooses each
    // item of its pop-ups and button menus, putting the pop-up back afterwards), calling
    // after() after each. Controls are looked up again by ID, since a press may rebuild them.
    void pressButtons(ui::Window& w, ui::Control& root, const std::function<void()>& after, bool items = false) {
        std::vector<ui::ControlID> ids;
        std::function<void(const ui::Control&)> gather = [&](const ui::Control& c) {
            for (const auto& child : c.children()) {
                const auto k = child->kind();
                if ((k == ui::ControlKind::PushButton || k == ui::ControlKind::BevelButton ||
                     (items && k == ui::ControlKind::PopupButton)) &&
                    child.get() != w.defaultButton() && child.get() != w.cancelButton() && child->title() != "?" &&
                    child->command() != FourCC("Thlp"))
                    ids.push_back(child->id());
                gather(*child);
            }
        };
        gather(root);
        auto& app = ui::Application::shared();
        for (const auto& id : ids) {
            ui::Control* c = w.findControlPreferVisible(id);
            if (!app.contains(&w) || w.quitRequested() || !c || !c->isEffectivelyVisible() || !c->isEffectivelyEnabled())
                continue;
            if (items && c->menu() && c->menu()->count() > 0) {
                const std::int32_t before = c->value();
                ui::MenuRef menu = c->menu();
                for (int i = 1; i <= menu->count(); ++i) {
                    if (!(c = w.findControlPreferVisible(id)) || c->menu() != menu) break;
                    if (ui::MenuRef sub = menu->item(i)->submenu) {
                        for (int j = 1; j <= sub->count(); ++j)
                            if ((c = w.findControlPreferVisible(id)) && ui::chooseMenuItem(*c, j, sub.get()) != paramErr)
                                after();
                    } else if (ui::chooseMenuItem(*c, i) != paramErr) {
                        after();
                    }
                }
                if ((c = w.findControlPreferVisible(id)) && c->kind() == ui::ControlKind::PopupButton &&
                    c->value() != before && before >= 1)
                    ui::chooseMenuItem(*c, before);
            } else if (c->kind() != ui::ControlKind::PopupButton) {
                ui::clickControl(*c);
                after();
            }
        }
    }

private:
    int depth_ = 0;
    ui::TimerID timers_ = 0;
};

// The sample 7110 with the booklet maker and the fax card installed, written into folder, so
// that the dialogs of both can be opened; its path, or "" when the sample has changed.
inline std::string writeFullyEquippedPPD(const std::string& folder) {
    std::ifstream in(ARD_SOURCE_DIR "/examples/ppd/Ardenta7110.ppd");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (auto [from, to] : {std::pair{"*DefaultTRFinisher: SBClass\n", "*DefaultTRFinisher: SBClassBooklet\n"},
                            std::pair{"*DefaultTRFax: False", "*DefaultTRFax: True"}}) {
        auto at = s.find(from);
        if (at == std::string::npos) return "";
        s.replace(at, std::strlen(from), to);
    }
    const std::string path = folder + "/Ardenta7110.ppd";
    std::ofstream(path) << s;
    return path;
}

}  // namespace ard::test
