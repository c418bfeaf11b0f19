/*
 * Checks the route an event takes from a control through its ancestors to the window and the
 * application, and how the standard click behaviour fits around the handlers. A handler's status
 * decides whether the event travels on, and for some kinds of control whether a command or a new
 * selection follows. Most tests append to a log from several handlers and compare the whole log,
 * so both the order and the absence of calls count. The refs returned by installHandler() are held
 * in locals because a handler goes away with its ref.
 */
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/LittleArrows.h"
#include "platform/ui/UserInput.h"

namespace ard::ui::test {
namespace {

using Log = std::vector<std::string>;

class EventRoutingTest : public ModelTest {
protected:
    // A handler that logs its name and returns status.
    EventHandler logger(Log& log, std::string name, OSStatus status) {
        // The log is captured by reference and must outlive the handler, while name and status are
        // copied. Command events add the command ID to the name, so a log tells "pane" from
        // "pane:ok  ".
        return [&log, name, status](Event& e) {
            log.push_back(name + (e.type == kEventCommandProcess ? ":" + e.command.id.str() : ""));
            return status;
        };
    }
};

TEST_F(EventRoutingTest, HitGoesNewestFirstAlongTheChainThenTheButtonSendsItsCommand) {
    Control* pane = add(ControlKind::UserPane, 1, nullptr, Rect::fromSize(0, 0, 200, 100));
    Control* button = add(ControlKind::PushButton, 2, pane);
    button->setCommand(FourCC("ok  "));
    Log log;
    const std::vector<EventType> types{kEventControlHit, kEventCommandProcess};
    auto older = button->installHandler(types, logger(log, "button-old", eventNotHandledErr));
    auto newer = button->installHandler(types, logger(log, "button-new", eventNotHandledErr));
    auto onPane = pane->installHandler(types, logger(log, "pane", eventNotHandledErr));
    auto onWindow = window->installHandler(types, logger(log, "window", eventNotHandledErr));
    auto onApp = app().installHandler(types, logger(log, "app", eventNotHandledErr));

    // The hit has to come back unhandled from the whole route before the command is sent from the
    // button along the same route. With no handler taking the command either, that status is also
    // the result of the click.
    EXPECT_EQ(clickControl(*button), eventNotHandledErr);
    EXPECT_EQ(log, (Log{"button-new", "button-old", "pane", "window", "app",
                        "button-new:ok  ", "button-old:ok  ", "pane:ok  ", "window:ok  ", "app:ok  "}));
}

TEST_F(EventRoutingTest, OnlyNotHandledPassesTheEventOn) {
    Control* pane = add(ControlKind::UserPane, 1, nullptr, Rect::fromSize(0, 0, 200, 100));
    Control* button = add(ControlKind::PushButton, 2, pane);
    button->setCommand(FourCC("ok  "));
    struct Case {
        OSStatus paneStatus;
        Log expected;
        OSStatus result;
    };
    // 0 and any other status stop the hit at the pane: no window handler, no command.
    const Case cases[] = {
        {noErr, {"pane"}, noErr},
        {paramErr, {"pane"}, paramErr},
        {eventNotHandledErr, {"pane", "window", "window:ok  "}, eventNotHandledErr},
    };
    for (const auto& c : cases) {
        Log log;
        // The refs end with each round, so the next row meets just its own two handlers. The log
        // is declared before them and is therefore destroyed after them.
        auto onPane = pane->installHandler({kEventControlHit}, logger(log, "pane", c.paneStatus));
        // This handler takes commands as well and the pane's does not, so in the last row the pane
        // is logged once and the window twice.
        auto onWindow = window->installHandler({kEventControlHit, kEventCommandProcess}, logger(log, "window", eventNotHandledErr));
        EXPECT_EQ(clickControl(*button), c.result) << c.paneStatus;
        EXPECT_EQ(log, c.expected) << c.paneStatus;
    }
}

TEST_F(EventRoutingTest, RemovedHandlersNoLongerRun) {
    Control* button = add(ControlKind::PushButton, 2);
    Log log;
    auto first = button->installHandler({kEventControlHit}, logger(log, "first", eventNotHandledErr));
    {
        // It is newer than the first handler and returns noErr, so if it were still installed it
        // would stop the hit before "first" is logged.
        auto scoped = button->installHandler({kEventControlHit}, logger(log, "scoped", noErr));
    }  // removed by its ref going out of scope
    auto second = button->installHandler({kEventControlHit}, logger(log, "second", eventNotHandledErr));
    // Removal by hand works while the ref is still in scope, and the ref then reports that nothing
    // is installed.
    second.remove();
    EXPECT_FALSE(second.installed());
    clickControl(*button);
    EXPECT_EQ(log, Log{"first"});
}

TEST_F(EventRoutingTest, CallNextRunsTheRestBeforeTheHandlerFinishes) {
    Control* arrows = add(ControlKind::LittleArrows, 3);
    arrows->setMaximum(10);
    arrows->setValue(4);
    std::vector<std::int32_t> seen;
    // callNext() runs the rest of the route inside this call, so the value has gone from 4 to 5
    // before the handler returns. Work that depends on the new value has to come after it.
    auto h = arrows->installHandler({kEventControlHit}, [&](Event& e) {
        seen.push_back(arrows->value());
        e.callNext();  // the standard behaviour steps the value
        seen.push_back(arrows->value());
        return noErr;
    });
    clickControl(*arrows, kControlUpButtonPart);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{4, 5}));
}

TEST_F(EventRoutingTest, StandardClickBehaviourOfEachKind) {
    Control* check = add(ControlKind::CheckBox, 1);
    Control* group = add(ControlKind::RadioGroup, 2, nullptr, Rect::fromSize(0, 30, 200, 60));
    Control* r1 = add(ControlKind::RadioButton, 21, group);
    Control* r2 = add(ControlKind::RadioButton, 22, group);
    auto* arrows = static_cast<LittleArrows*>(add(ControlKind::LittleArrows, 3));
    arrows->setMinimum(1);
    arrows->setMaximum(10);
    arrows->setIncrement(4);
    arrows->setValue(8);
    std::vector<std::int32_t> checkValues;
    // The check box toggles before its handlers run, so the two clicks record 1 and then 0.
    auto h = check->installHandler({kEventControlHit}, [&](Event&) {
        checkValues.push_back(check->value());  // handlers see the toggled value
        return eventNotHandledErr;
    });

    clickControl(*check);
    clickControl(*check);
    EXPECT_EQ(checkValues, (std::vector<std::int32_t>{1, 0}));

    // The group's value is the position of the chosen button counted from 1, so the second button
    // gives 2, not its ID 22. Choosing one button clears the other.
    clickControl(*r2);
    EXPECT_EQ(group->value(), 2);
    EXPECT_EQ(r1->value(), 0);
    EXPECT_EQ(r2->value(), 1);
    clickControl(*r1);
    EXPECT_EQ(group->value(), 1);
    EXPECT_EQ(r2->value(), 0);

    clickControl(*arrows, kControlUpButtonPart);  // 8 + 4 stops at the maximum
    EXPECT_EQ(arrows->value(), 10);
    // Steps of 4 from 10 give 6, then 2, and the third would be -2, which stops at the minimum of
    // 1.
    clickControl(*arrows, kControlDownButtonPart);
    clickControl(*arrows, kControlDownButtonPart);
    clickControl(*arrows, kControlDownButtonPart);
    EXPECT_EQ(arrows->value(), 1);
}

TEST_F(EventRoutingTest, SyntheticHitFromAnotherTargetReachesHandlersAboveIt) {
    // A pop-up handler sends a hit for the setup button to the pop-up's target: the pane's
    // handler sees the button as the control and the button's command follows.
    Control* pane = add(ControlKind::UserPane, 100, nullptr, Rect::fromSize(0, 0, 300, 100));
    Control* popup = add(ControlKind::PopupButton, 102, pane);
    Control* setup = add(ControlKind::PushButton, 103, pane);
    setup->setCommand(FourCC("Tset"));
    Log log;
    auto h = pane->installHandler({kEventControlHit, kEventCommandProcess}, [&](Event& e) {
        log.push_back(e.type == kEventControlHit ? "hit " + e.control->id().str() : "cmd " + e.command.id.str());
        return eventNotHandledErr;
    });
    // The route starts at the pop-up, but the event names the setup button as its control. The
    // pane holds both and returns the hit unhandled, after which the command of the setup button
    // is sent.
    sendControlHit(*setup, kControlNoPart, popup);
    EXPECT_EQ(log, (Log{"hit TPDE:103", "cmd Tset"}));
}

TEST_F(EventRoutingTest, PopupSelectsThenHitsThenSendsTheItemCommand) {
    Control* popup = add(ControlKind::PopupButton, 102);
    auto menu = Menu::create();
    menu->append({.title = "One", .command = FourCC("cmd1"), .value = 1});
    menu->append({.title = "Two", .command = FourCC("cmd2"), .value = 2});
    popup->setMenu(menu);
    popup->setValue(1);
    Log log;
    auto h = window->installHandler({kEventControlHit, kEventCommandProcess, kEventMenuEnableItems}, [&](Event& e) {
        if (e.type == kEventMenuEnableItems) log.push_back("enable");
        else if (e.type == kEventControlHit) log.push_back("hit value " + std::to_string(popup->value()));
        else log.push_back("cmd " + e.command.id.str() + " item " + std::to_string(e.command.menuItem));
        return noErr;  // even a handled hit does not keep the command back
    });
    // The enable event comes first, so items can be switched before the choice is made. The value
    // is already 2 when the hit arrives, and the command carries the item's position in the menu.
    chooseMenuItem(*popup, 2);
    EXPECT_EQ(log, (Log{"enable", "hit value 2", "cmd cmd2 item 2"}));
}

TEST_F(EventRoutingTest, BevelMenuChoiceRefusedByItsCommandKeepsThePreviousSelection) {
    auto* bevel = static_cast<BevelButton*>(add(ControlKind::BevelButton, 107));
    auto menu = Menu::create();
    menu->append({.title = "Size", .command = FourCC("Ssiz"), .value = 75});
    menu->append({.title = "Type", .command = FourCC("Styp"), .value = 2});
    bevel->setMenu(menu);
    bevel->setMenuValue(2);
    int hits = 0;
    auto onHit = bevel->installHandler({kEventControlHit}, [&](Event&) { ++hits; return eventNotHandledErr; });
    // Here the command goes out before the choice is settled, and handling it refuses the choice:
    // noErr for the first item leaves the value at 2 and sends no hit. The second item's command
    // comes back unhandled, so that choice stands and its hit follows. Three choices therefore
    // give one hit.
    auto onCmd = bevel->installHandler({kEventCommandProcess}, [&](Event& e) {
        return e.command.id == FourCC("Ssiz") ? noErr : eventNotHandledErr;  // "cancelled"
    });
    chooseMenuItem(*bevel, 1);
    EXPECT_EQ(bevel->menuValue(), 2);
    EXPECT_EQ(hits, 0);
    chooseMenuItem(*bevel, 2);
    chooseMenuItem(*bevel, 1);  // still refused
    EXPECT_EQ(bevel->menuValue(), 2);
    EXPECT_EQ(hits, 1);
}

TEST_F(EventRoutingTest, ControlDisposedInsideItsHandlerLivesUntilTheRouteEnds) {
    Control* pane = add(ControlKind::UserPane, 1, nullptr, Rect::fromSize(0, 0, 200, 100));
    Control* button = add(ControlKind::PushButton, 2, pane);
    bool paneSaw = false;
    auto h = button->installHandler({kEventControlHit}, [&](Event&) {
        // The route must keep the control alive after this call, because the pane's handler still
        // reads its ID through the event. Lookup in the window no longer finds it afterwards.
        disposeControl(button);
        return eventNotHandledErr;
    });
    auto p = pane->installHandler({kEventControlHit}, [&](Event& e) {
        paneSaw = e.control->id() == ControlID{FourCC("TPDE"), 2};  // still readable
        return noErr;
    });
    clickControl(*button);
    EXPECT_TRUE(paneSaw);
    EXPECT_EQ(window->findControl(id(2)), nullptr);
}

// A disabled item cannot be chosen, whether it was disabled beforehand or by the menu's
// enable-items handler as the menu opens: -50, the value stays, no hit and no command.
TEST_F(EventRoutingTest, ChoosingADisabledItemIsRefusedAndSendsNothing) {
    for (bool byHandler : {false, true}) {
        SCOPED_TRACE(byHandler ? "disabled by the enable-items handler" : "disabled directly");
        // Each round gets its own pop-up and number, so the item disabled in the first round does
        // not affect the second.
        Control* popup = add(ControlKind::PopupButton, byHandler ? 121 : 120);
        auto menu = Menu::create();
        menu->append({.title = "One", .command = FourCC("cmd1"), .value = 1});
        menu->append({.title = "Two", .command = FourCC("cmd2"), .value = 2});
        popup->setMenu(menu);
        popup->setValue(1);
        if (!byHandler) menu->setItemEnabled(2, false);
        Log log;
        auto h = window->installHandler({kEventControlHit, kEventCommandProcess, kEventMenuEnableItems}, [&](Event& e) {
            // Enable events return before the logging line, so the empty log below means that
            // neither a hit nor a command was sent.
            if (e.type == kEventMenuEnableItems) {
                if (byHandler) menu->setItemEnabled(2, false);
                return noErr;
            }
            log.push_back(e.type == kEventControlHit ? "hit" : "cmd " + e.command.id.str());
            return noErr;
        });
        EXPECT_EQ(chooseMenuItem(*popup, 2), paramErr);
        EXPECT_EQ(popup->value(), 1);
        EXPECT_EQ(log, Log{});
        // The enabled item still goes through.
        EXPECT_EQ(chooseMenuItem(*popup, 1), noErr);
        // Item 1 was already the current value, and choosing it again still sends both the hit and
        // the command.
        EXPECT_EQ(log, (Log{"hit", "cmd cmd1"}));
    }
}

}  // namespace
}  // namespace ard::ui::test
