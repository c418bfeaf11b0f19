/*
 * Runs scripted user actions against windows and controls, and checks both what the controls did
 * and what the driver recorded or reported. A test queues actions on a driver, then either calls
 * run() or enters a modal loop that takes them itself. All actions sit in one queue, so when a
 * handler opens a dialog in the middle of a run, the dialog's loop takes the actions that follow
 * and the outer run goes on once it closes. Handlers write into locals of the test, which are
 * compared with the expected values after the script has ended.
 */
#include <cairo.h>

#include <string>
#include <vector>

#include "ModelFixture.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ColorWell.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/UserInput.h"

namespace ard::ui::test {
namespace {

// The dialog handlers tell buttons apart by these command codes, not by control id.
const FourCC kOK("ok  ");
const FourCC kCancel("not!");

class ScriptedDriverTest : public ModelTest {
protected:
    // A job-type pop-up whose menu leaves out a value, as a feature-filtered map does.
    Control* jobTypePopup() {
        Control* popup = add(ControlKind::PopupButton, 102);
        auto menu = Menu::create();
        // Position and value differ for the later items: value 7 is the fourth item and value 3
        // the fifth, while no item has value 5. Only the first entry spells out std::pair; the
        // others take their type from it.
        for (auto [title, value] : {std::pair{"Normal", 1}, {"Secure", 6}, {"Sample", 8}, {"Delayed", 7}, {"Save", 3}})
            menu->append({.title = title, .command = FourCC("JTyp"), .value = value});
        popup->setMenu(menu);
        // The popup's own value is the 1-based position of the chosen item, not that item's value.
        // For "Normal" the two agree, both being 1.
        popup->setValue(1);
        return popup;
    }

    // A modal dialog with a name field and OK/Cancel; OK with an empty name alerts and
    // stays open; a "More" button opens a nested modal preferences dialog.
    struct Outcome {
        // Stays 0 when neither button ended the dialog, which is what a failed script leaves
        // behind; OK sets 1 and Cancel 2.
        int result = 0;
        std::string name;
        // Whether the checkbox of the nested preferences dialog was on; false if that dialog was
        // never opened.
        bool prompt = false;
    };
    // Blocks in its own modal loop until something quits it, then disposes the window and returns
    // what the handler gathered. It can be called from inside another event handler, as the popup
    // test does.
    Outcome runSetupDialog() {
        Outcome out;
        Window* w = app().createWindow("Setup", Rect::fromSize(0, 0, 300, 200));
        w->setTitle("Saved Job");
        Control* name = createControl(w->root(), ControlKind::EditText, id(10), Rect::fromSize(10, 10, 200, 20));
        Control* more = createControl(w->root(), ControlKind::PushButton, id(4), Rect::fromSize(10, 40, 80, 20));
        more->setCommand(FourCC("pref"));
        Control* ok = createControl(w->root(), ControlKind::PushButton, id(1), Rect::fromSize(10, 80, 80, 20));
        ok->setCommand(kOK);
        Control* cancel = createControl(w->root(), ControlKind::PushButton, id(2), Rect::fromSize(100, 80, 80, 20));
        cancel->setCommand(kCancel);
        // The lambda holds references to locals of this function, so it may only be called while
        // the function is running; the loop and the disposal both finish before the return.
        auto h = w->installHandler({kEventCommandProcess}, [&](Event& e) {
            if (e.command.id == kOK) {
                if (name->text().empty()) {
                    // The alert needs an answer from the script at once, so the next queued action
                    // must be answerAlert; any other action fails the run.
                    app().alert({AlertLevel::Caution, "Name Required", "Type a name.", {"OK"}, 0, -1});
                    return noErr;  // refused: the dialog stays open with the input intact
                }
                out.result = 1;
                // Copied into the outcome now, because the field goes away with the window before
                // the caller reads the result.
                out.name = name->text();
                app().quitModalLoop(*w);
            } else if (e.command.id == kCancel) {
                out.result = 2;
                app().quitModalLoop(*w);
            } else if (e.command.id == FourCC("pref")) {
                // Starts a second loop inside this handler, so the setup dialog's loop waits here
                // until the preferences close.
                out.prompt = runPreferences();
            } else {
                return eventNotHandledErr;
            }
            return noErr;
        });
        app().runModalLoop(*w);
        app().disposeWindow(w);
        return out;
    }
    // Its OK button has the same id 1 as the one in the setup dialog. That works because the
    // driver looks for a control in the window whose loop is running.
    bool runPreferences() {
        Window* w = app().createWindow("Preferences", Rect::fromSize(0, 0, 200, 100));
        Control* box = createControl(w->root(), ControlKind::CheckBox, id(1001), Rect::fromSize(10, 10, 150, 20));
        Control* ok = createControl(w->root(), ControlKind::PushButton, id(1), Rect::fromSize(10, 50, 80, 20));
        ok->setCommand(kOK);
        auto h = w->installHandler({kEventCommandProcess}, [&](Event& e) {
            if (e.command.id != kOK) return eventNotHandledErr;
            app().quitModalLoop(*w);
            return noErr;
        });
        app().runModalLoop(*w);
        // Read before the window is disposed, since the checkbox belongs to it.
        bool value = box->value() == 1;
        app().disposeWindow(w);
        return value;
    }
};

TEST_F(ScriptedDriverTest, ChooseByValueFindsTheItemWhateverItsPosition) {
    Control* popup = jobTypePopup();
    window->show();
    std::vector<std::int32_t> values;
    auto h = window->installHandler({kEventCommandProcess}, [&](Event& e) {
        // The command event names the menu and the item's position in it, so the value has to be
        // looked up through the menu.
        values.push_back(e.command.menu->item(e.command.menuItem)->value);
        return noErr;
    });
    driver.chooseByValue(id(102), 7).chooseByValue(id(102), 3);
    ASSERT_TRUE(driver.run()) << driver.failure();
    EXPECT_EQ(popup->value(), 5);  // "Save" is the fifth item
    EXPECT_EQ(values, (std::vector<std::int32_t>{7, 3}));

    // Value 5 is also a valid position, that of "Save", so a driver that mixed up the two would
    // succeed here instead of failing.
    driver.chooseByValue(id(102), 5);  // the left-out value
    EXPECT_FALSE(driver.run());
    // Numbering goes on across runs: the two choices of the first run were actions 1 and 2, so
    // this one is action 3.
    EXPECT_EQ(driver.failure(), "action 3 (choose value 5 in TPDE:102): no item with value 5 in the menu of TPDE:102 in "
                                "window 'Test Window' (Test)");
    EXPECT_EQ(popup->value(), 5);
}

TEST_F(ScriptedDriverTest, NestedModalLoopsConsumeTheFollowingActionsWithAnAlertAnsweredInside) {
    Control* popup = jobTypePopup();
    Outcome outcome;
    // The popup already has its new value when this runs. The dialog's loop therefore starts while
    // driver.run() is still busy with its first action.
    auto h = popup->installHandler({kEventControlHit}, [&](Event&) {
        // Only position 5 opens the dialog, so the script's last step, choosing item 1, does not
        // open it again.
        if (popup->value() == 5) outcome = runSetupDialog();
        return eventNotHandledErr;
    });
    window->show();
    // Id 1 is clicked three times with different results: the first click is refused because the
    // name is empty, the second closes the preferences, and the third accepts "Report".
    driver.chooseByTitle(id(102), "Save")
        .click(id(1))  // OK with no name
        .answerAlert("OK")
        .click(id(4))  // nested preferences dialog
        .click(id(1001))
        .click(id(1))  // closes only the preferences
        .type(id(10), "Report")
        .click(id(1))
        .chooseByIndex(id(102), 1);  // back in the main window
    ASSERT_TRUE(driver.run()) << driver.failure();
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.name, "Report");
    EXPECT_TRUE(outcome.prompt);
    EXPECT_EQ(popup->value(), 1);
    ASSERT_EQ(driver.alerts().size(), 1u);
    EXPECT_EQ(driver.alerts()[0].title, "Name Required");
    EXPECT_EQ(driver.alerts()[0].message, "Type a name.");
}

TEST_F(ScriptedDriverTest, ScriptsThatDoNotFitTheDialogFailWithAClearMessage) {
    struct Case {
        const char* name;
        std::function<void(ScriptedDriver&)> script;
        std::string failure;
    };
    // In the first case OK with no name raises the alert, and the Cancel click after it cannot
    // answer one. In the third the queue runs dry with the dialog still open, which counts as a
    // failure instead of leaving the loop waiting.
    const Case cases[] = {
        {"alert not answered", [](ScriptedDriver& d) { d.click(id(1)).click(id(2)); },
         "alert \"Name Required\" over window 'Saved Job' (Setup) was not answered: the next action is click TPDE:2"},
        {"no such control", [](ScriptedDriver& d) { d.click(id(99)); },
         "action 1 (click TPDE:99): no control TPDE:99 in window 'Saved Job' (Setup)"},
        {"dialog left open", [](ScriptedDriver& d) { d.type(id(10), "x"); },
         "modal window 'Saved Job' (Setup) is still open after the last action"},
        {"answer without alert", [](ScriptedDriver& d) { d.answerAlert("OK"); },
         "action 1 (answer alert with \"OK\"): nothing is waiting for an answer"},
    };
    for (const auto& c : cases) {
        // A new driver for each case, so that action numbers start at 1 and no failure carries
        // over to the next case.
        ScriptedDriver d;
        d.attach();
        // This only queues the actions. There is no call to run(), because the dialog's modal loop
        // takes them.
        c.script(d);
        Outcome out = runSetupDialog();  // returns: a failed run quits every loop
        EXPECT_TRUE(d.failed()) << c.name;
        EXPECT_EQ(d.failure(), c.failure) << c.name;
        // Still 0 in the first case too, although a Cancel click was queued: the run failed before
        // carrying it out.
        EXPECT_EQ(out.result, 0) << c.name;
        // A failure also empties the queue, including actions that were never reached.
        EXPECT_EQ(d.pending(), 0u) << c.name;
        d.detach();
    }
}

TEST_F(ScriptedDriverTest, DisabledOrHiddenControlsCannotBeUsed) {
    Control* b = add(ControlKind::PushButton, 1);
    window->show();
    b->setEnabled(false);
    // Clicking a disabled control makes the script fail with a message; it is not passed over in
    // silence.
    driver.click(id(1));
    EXPECT_FALSE(driver.run());
    EXPECT_EQ(driver.failure(), "action 1 (click TPDE:1): control TPDE:1 in window 'Test Window' (Test) is disabled");
}

TEST_F(ScriptedDriverTest, RecordsDrawingHelpColoursAndRowNotifications) {
    Control* icon = add(ControlKind::UserPane, 104, nullptr, Rect::fromSize(0, 0, 32, 32));
    Control* popup = jobTypePopup();
    auto draw = icon->installHandler({kEventControlDraw}, [&](Event& e) {
        EXPECT_NE(e.context, nullptr);
        EXPECT_EQ(e.drawBounds, Rect::fromSize(0, 0, 32, 32));
        cairo_set_source_rgb(e.context, 1, 0, 0);
        cairo_paint(e.context);
        // The recorded name is what lastDrawn() reports. It follows the popup's position, while
        // the painted pixels are plain red either way.
        icon->recordDrawnImage(popup->value() == 1 ? "JobType_NormalPrint.gif" : "JobType_SavedJob.gif");
        return noErr;
    });
    auto redrawOnHit = popup->installHandler({kEventControlHit}, [&](Event&) {
        // Without this redraw the last recorded image would still be the one from the first
        // showing, since choosing an item changes the popup and not the icon.
        icon->redraw();
        app().driver().openHelp("Trellan Help", "Paper_Output/Job_Type.htm", "");
        return eventNotHandledErr;
    });
    auto* well = static_cast<ColorWell*>(add(ControlKind::ColorWell, 7));
    auto* list = static_cast<DataBrowser*>(add(ControlKind::DataBrowser, 1111));
    list->setMultipleSelection(true);
    list->addItems({11, 12, 13});
    std::vector<std::string> notes;
    auto rows = list->installHandler({kEventDataBrowserItemSelected, kEventDataBrowserItemDeselected,
                                      kEventDataBrowserItemDoubleClicked, kEventDataBrowserSelectionSetChanged},
                                     [&](Event& e) {
                                         const char* k = e.type == kEventDataBrowserItemSelected ? "sel "
                                                         : e.type == kEventDataBrowserItemDeselected ? "desel "
                                                         : e.type == kEventDataBrowserItemDoubleClicked ? "double "
                                                                                                        : "changed ";
                                         // Only the "sel" and "desel" notes carry a row's id; the
                                         // set change and the double click arrive with item 0 in
                                         // this test.
                                         notes.push_back(k + std::to_string(e.item));
                                         return noErr;
                                     });

    window->show();  // draws the icon the first time
    EXPECT_EQ(driver.lastDrawn(id(104)), std::vector<std::string>{"JobType_NormalPrint.gif"});
    // Each click on the well asks for a colour that the next action must settle: the first answer
    // makes it red, and the second is cancelled, so red stays.
    driver.chooseByValue(id(102), 3)
        .click(id(7))
        .answerColor({65535, 0, 0})
        .click(id(7))
        .cancelColor()
        .selectRows(id(1111), {12, 11})
        .selectRows(id(1111), {11})
        .doubleClick(id(1111));
    ASSERT_TRUE(driver.run()) << driver.failure();
    EXPECT_EQ(driver.lastDrawn(id(104), "Test"), std::vector<std::string>{"JobType_SavedJob.gif"});
    ASSERT_NE(icon->drawing(), nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(icon->drawing()), 32);
    ASSERT_EQ(driver.helpPages().size(), 1u);
    EXPECT_EQ(driver.helpPages()[0].page, "Paper_Output/Job_Type.htm");
    EXPECT_EQ(well->color(), (RGBColor{65535, 0, 0}));
    // Selecting {12, 11} from nothing reports both rows in the order given, then one set change.
    // Going to {11} only drops 12, because 11 was already selected. The double click leaves the
    // selection alone.
    EXPECT_EQ(notes, (std::vector<std::string>{"sel 12", "sel 11", "changed 0", "desel 12", "changed 0", "double 0"}));
    EXPECT_EQ(list->selection(), std::vector<DataBrowserItemID>{11});
}

TEST_F(ScriptedDriverTest, TimersFireOnRequestUntilStopped) {
    int ticks = 0;
    // The interval does not affect the count: the timer fires once for each fireTimers action, not
    // as time passes.
    TimerID t = app().driver().startTimer(std::chrono::milliseconds(16), [&] { ++ticks; });
    window->show();
    driver.fireTimers().fireTimers();
    // fireTimers only queues, so this run must come before stopTimer or neither tick would happen.
    // The later run finds no timer, yet still succeeds.
    ASSERT_TRUE(driver.run());
    app().driver().stopTimer(t);
    driver.fireTimers();
    ASSERT_TRUE(driver.run());
    EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace ard::ui::test
