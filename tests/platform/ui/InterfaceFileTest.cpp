/*
 * Checks how an XML interface file becomes windows with nested controls. Parsing or opening a file
 * gives an object that knows its windows by name, and createWindow() then builds one and registers
 * it with the application. One test reads the built tree back, one feeds in malformed files and
 * compares the exact messages, and one goes through a bundle on disk. The failure cases also
 * compare the number of registered windows before and after, so that a failed call leaves nothing
 * behind.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "ModelFixture.h"
#include "platform/core/Bundle.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/EditText.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TimeField.h"

namespace ard::ui::test {
namespace {

using InterfaceFileTest = ModelTest;

// Used both as a string and as a file in a bundle. Command and property codes are four characters
// long, so the trailing spaces in "ok  " and "FAX " must stay. A separator counts as a menu item,
// which makes value 3 of the speed menu "Fixed G3".
const char* kSetup = R"(<?xml version="1.0" encoding="UTF-8"?>
<interface>
  <window name="Setup" title="Fax Window Title" frame="0 0 500 400" defaultButton="TPDE:1" cancelButton="TPDE:2">
    <control kind="tabControl" id="TPDE:1000" frame="10 10 480 330" value="2">
      <tab title="Recipients"/><tab title="Cover Sheet"/><tab title="Options"/>
      <control kind="userPane" id="TPDE:1100" frame="5 30 470 290">
        <control kind="dataBrowser" id="TPDE:1111" frame="0 0 470 200" multipleSelection="true">
          <column property="NAME" title="Name" width="120"/>
          <column property="FAX " title="Fax Number"/>
        </control>
      </control>
      <control kind="userPane" id="TPDE:1200" frame="5 30 470 290" visible="false">
        <control kind="popupButton" id="TPDE:1204" frame="120 10 200 20" value="3">
          <menu>
            <item title="G3-Auto" command="LFss" value="4"/>
            <separator/>
            <item title="Fixed G3" command="LFss" value="2"/>
            <item title="More"><menu><item title="G4-Auto" value="5" enabled="false"/></menu></item>
          </menu>
        </control>
        <control kind="editText" id="TPDE:1212" frame="120 40 60 20" text="9" enabled="false" textColor="#FF8000"/>
        <control kind="editText" id="TPDE:404" frame="120 70 60 20" password="true"/>
        <control kind="timeField" id="TPDE:1209" frame="120 100 80 20" time="13:45"/>
      </control>
    </control>
    <control kind="pushButton" id="TPDE:1" frame="400 360 80 20" title="OK Command" command="ok  "/>
    <control kind="pushButton" id="TPDE:2" frame="310 360 80 20" title="Cancel Command" command="not!"/>
  </window>
  <window name="Preferences"/>
</interface>
)";

TEST_F(InterfaceFileTest, BuildsNamedWindowsWithNestedControlsAndInitialState) {
    InterfaceFileRef file;
    std::string error;
    // Asserted rather than expected, because the lines below use file, which stays null when
    // parsing fails.
    ASSERT_EQ(InterfaceFile::parse(kSetup, "LANFAX.xml", file, &error), noErr) << error;
    EXPECT_EQ(file->windowNames(), (std::vector<std::string>{"Setup", "Preferences"}));
    Window* w = nullptr;
    ASSERT_EQ(file->createWindow("Setup", w, &error), noErr) << error;
    EXPECT_TRUE(app().contains(w));
    EXPECT_EQ(w->title(), "Fax Window Title");
    // A created window is registered but hidden, so whoever creates it has to show it.
    EXPECT_FALSE(w->visible());
    ASSERT_NE(w->defaultButton(), nullptr);
    EXPECT_EQ(w->defaultButton()->command(), FourCC("ok  "));
    EXPECT_EQ(w->cancelButton()->title(), "Cancel Command");

    auto* tabs = dynamic_cast<TabControl*>(w->findControl(id(1000)));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabs().size(), 3u);
    EXPECT_EQ(tabs->value(), 2);
    Control* speed = w->findControl(id(1204));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->parent()->id(), id(1200));
    // Tab value 2 in the file does not bring up the second pane by itself. Pane 1200 keeps its own
    // visible="false", and the controls inside it are hidden with it.
    EXPECT_FALSE(speed->isEffectivelyVisible());
    ASSERT_EQ(speed->menu()->count(), 4);
    EXPECT_TRUE(speed->menu()->item(2)->separator);
    EXPECT_EQ(speed->value(), 3);
    // The value of an item is independent of its position: this one is first in the submenu of
    // item 4 and carries the value 5.
    EXPECT_EQ(speed->menu()->item(4)->submenu->item(1)->value, 5);
    EXPECT_FALSE(speed->menu()->item(4)->submenu->item(1)->enabled);
    // Frames in the file are relative to the parent, so the tab control, the pane and the pop-up
    // add up to 10 + 5 + 120 = 135 across and 10 + 30 + 10 = 50 down.
    EXPECT_EQ(speed->frameInWindow(), Rect::fromSize(135, 50, 200, 20));
    auto* list = dynamic_cast<DataBrowser*>(w->findControl(id(1111)));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->multipleSelection());
    ASSERT_EQ(list->columns().size(), 2u);
    EXPECT_EQ(list->columns()[1].property, FourCC("FAX "));
    EXPECT_EQ(w->findControl(id(1212))->text(), "9");
    EXPECT_FALSE(w->findControl(id(1212))->enabled());
    // Each 8-bit part is widened to 16 bits by repeating the byte, so 80 becomes 8080 and FF
    // reaches the full FFFF.
    EXPECT_EQ(w->findControl(id(1212))->textColor(), (RGBColor{0xFFFF, 0x8080, 0}));
    // Without the attribute the colour is unset, which is different from black.
    EXPECT_FALSE(w->findControl(id(404))->textColor());
    EXPECT_TRUE(dynamic_cast<EditText*>(w->findControl(id(404)))->isPassword());
    auto* time = dynamic_cast<TimeField*>(w->findControl(id(1209)));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->hour() * 100 + time->minute(), 1345);
}

TEST_F(InterfaceFileTest, MalformedFilesNameTheLineAndTheProblem) {
    struct Case {
        const char* name;
        std::string xml;
        std::string error;
    };
    auto wrap = [](const std::string& controls) {
        return "<interface>\n<window name=\"W\">\n" + controls + "\n</window>\n</interface>\n";
    };
    // IDs must be unique within a window of a file, even at different depths, although the model
    // itself accepts twins added in code. An ID number that does not fit, such as 99999999999, is
    // reported as malformed rather than cut down.
    const Case cases[] = {
        {"bad xml", "<interface>\n<window name=\"W\">\n</interface>", "f.xml:3: Start-end tags mismatch"},
        {"wrong root", "<nib/>", "f.xml:1: the root element must be <interface>"},
        {"unknown kind", wrap(R"(<control kind="slidr" id="TPDE:1" frame="0 0 1 1"/>)"), "f.xml:3: unknown control kind \"slidr\""},
        {"malformed id", wrap(R"(<control kind="slider" id="TPD:1" frame="0 0 1 1"/>)"),
         "f.xml:3: malformed control ID \"TPD:1\" (expected SIGN:number)"},
        {"id overflow", wrap(R"(<control kind="slider" id="TPDE:99999999999" frame="0 0 1 1"/>)"),
         "f.xml:3: malformed control ID \"TPDE:99999999999\" (expected SIGN:number)"},
        {"duplicate id",
         wrap("<control kind=\"userPane\" id=\"TPDE:1\" frame=\"0 0 9 9\">\n<control kind=\"slider\" id=\"TPDE:1\" "
              "frame=\"0 0 1 1\"/>\n</control>"),
         "f.xml:4: duplicate control ID TPDE:1"},
        {"no frame", wrap(R"(<control kind="slider"/>)"), "f.xml:3: <control> needs a frame \"left top width height\""},
        {"short frame", wrap(R"(<control kind="slider" frame="0 0 1"/>)"),
         "f.xml:3: attribute frame: \"0 0 1\" must be 4 whole numbers"},
        {"not a container",
         wrap("<control kind=\"pushButton\" frame=\"0 0 9 9\">\n<control kind=\"slider\" frame=\"0 0 1 1\"/>\n</control>"),
         "f.xml:4: a pushButton cannot hold controls"},
        {"bad number", wrap(R"(<control kind="slider" frame="0 0 1 1" value="lots"/>)"),
         "f.xml:3: attribute value: \"lots\" is not a 32-bit whole number"},
        {"bad command", wrap(R"(<control kind="pushButton" frame="0 0 1 1" command="ok"/>)"),
         "f.xml:3: command \"ok\" is not four characters"},
        {"bad text colour", wrap(R"(<control kind="staticText" frame="0 0 1 1" textColor="#FFF"/>)"),
         "f.xml:3: textColor \"#FFF\" is not of the form #RRGGBB"},
        {"bad menu item", wrap("<control kind=\"popupButton\" frame=\"0 0 1 1\"><menu>\n<item value=\"x\"/></menu></control>"),
         "f.xml:4: attribute value: \"x\" is not a 32-bit whole number"},
        {"unnamed window", "<interface><window/></interface>", "f.xml:1: <window> needs a name"},
        {"duplicate window", "<interface><window name=\"A\"/>\n<window name=\"A\"/></interface>",
         "f.xml:2: duplicate window \"A\""},
        {"missing default button", "<interface><window name=\"A\" defaultButton=\"TPDE:1\"/></interface>",
         "f.xml:1: defaultButton \"TPDE:1\" names no control of the window"},
    };
    std::size_t before = app().windows().size();
    for (const auto& c : cases) {
        InterfaceFileRef file;
        std::string error;
        EXPECT_EQ(InterfaceFile::parse(c.xml, "f.xml", file, &error), errInterfaceFile) << c.name;
        // The whole message is compared, including the file name passed to parse() and the line,
        // so a change of wording has to be made here too.
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(file, nullptr) << c.name;
    }
    EXPECT_EQ(app().windows().size(), before);  // nothing half-built was registered
}

TEST_F(InterfaceFileTest, MissingFilesAndWindowsGiveAStatusAndBuildNothing) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("ui-bundle-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Contents/Resources/en.lproj");
    // The stream is a temporary that is closed at the end of the statement, so the text is on disk
    // before the bundle is opened. The same holds for the interface file below.
    std::ofstream(dir / "Contents/Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>com.example.ui-test</string></dict></plist>)";
    std::ofstream(dir / "Contents/Resources/en.lproj/LANFAX.xml") << kSetup;
    auto bundle = Bundle::open(dir.string());
    ASSERT_NE(bundle, nullptr);

    std::size_t before = app().windows().size();
    InterfaceFileRef file;
    std::string error;
    EXPECT_EQ(InterfaceFile::open(*bundle, "Missing", file, &error), fnfErr);
    // The name is given without its extension and the message shows it with .xml added. Searching
    // for this part leaves open what stands before it.
    EXPECT_NE(error.find("Missing.xml: no such interface file"), std::string::npos) << error;
    ASSERT_EQ(InterfaceFile::open(*bundle, "LANFAX", file, &error), noErr) << error;
    Window* w = nullptr;
    EXPECT_EQ(file->createWindow("Nope", w, &error), errInterfaceFile);
    // A failed call leaves the caller's window pointer null, so it can be tested without looking
    // at the status.
    EXPECT_EQ(w, nullptr);
    EXPECT_NE(error.find("no window \"Nope\""), std::string::npos) << error;
    // Neither the successful open nor the failed createWindow() has registered a window.
    EXPECT_EQ(app().windows().size(), before);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ard::ui::test
