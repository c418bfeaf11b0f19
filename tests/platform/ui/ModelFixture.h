// A window per test in the shared application, cleaned up afterwards, with a scripted
// driver attached.
#pragma once
#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/Window.h"

namespace ard::ui::test {

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver is attached before the window is created and detached after the last one is
        // disposed, so it covers a window's whole life.
        driver.attach();
        window = app().createWindow("Test", Rect::fromSize(0, 0, 400, 300));
        window->setTitle("Test Window");
    }
    // Disposes from the back until the list is empty, so a window that a test left open goes too.
    // The loop ends because each disposal takes its window out of the list.
    void TearDown() override {
        while (!app().windows().empty()) app().disposeWindow(app().windows().back().get());
        driver.detach();
    }
    static Application& app() { return Application::shared(); }
    // With no parent the control goes into the window's root, so SetUp must have run first.
    Control* add(ControlKind kind, std::int32_t number, Control* parent = nullptr, Rect frame = Rect::fromSize(0, 0, 80, 20)) {
        return createControl(parent ? *parent : window->root(), kind, ControlID{FourCC("TPDE"), number}, frame);
    }
    static ControlID id(std::int32_t n) { return ControlID{FourCC("TPDE"), n}; }

    ScriptedDriver driver;
    Window* window = nullptr;
};

}  // namespace ard::ui::test
