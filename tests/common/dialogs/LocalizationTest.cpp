/*
 * Checks how localized formats are filled with arguments, how a format's conversions are listed,
 * and how the results are put on controls, windows and menus. The first two tests need no
 * interface and run tables of formats. The setter tests look keys up in a small bundle made for
 * them, whose strings contain conversions, so lookup and filling are seen together. Listing and
 * filling must number arguments alike, or a check of a translation's conversions would not match
 * what is later filled in.
 */
#include <string>
#include <vector>

#include "tests/platform/ui/ModelFixture.h"
#include "TestBundle.h"
#include "common/dialogs/Localization.h"
#include "platform/ui/Menu.h"

namespace ard::test {
namespace {

TEST(FormatWithArguments, FillsConversionsOfTheStringTables) {
    struct Case {
        const char* format;
        // A function per case, because the arguments differ in number and type. The lambdas
        // capture nothing and so convert to a plain pointer.
        std::string (*fill)(const char*);
        const char* expected;
    };
    // Positions such as %2$@ count from 1. Mismatches never fail: a number given for %@ is written
    // out, a text given for %d becomes 0, and a conversion without an argument or a lone percent
    // sign at the end leaves nothing. 0x2DA for %C comes out as its two UTF-8 bytes.
    const Case cases[] = {
        {"%@%@%@", [](const char* f) { return StringWithFormat(f, "Stock", ": ", "Bond"); }, "Stock: Bond"},
        {"%@ (%d)", [](const char* f) { return StringWithFormat(f, std::string("Tab"), 5); }, "Tab (5)"},
        {"%d-%d", [](const char* f) { return StringWithFormat(f, 3, -7); }, "3--7"},
        {"%2$@ %1$@", [](const char* f) { return StringWithFormat(f, "world", "hello"); }, "hello world"},
        {"100%% %ld", [](const char* f) { return StringWithFormat(f, std::int64_t(1) << 40); }, "100% 1099511627776"},
        {"[%5@|%-4d|%03d]", [](const char* f) { return StringWithFormat(f, "ab", 7, 5); }, "[   ab|7   |005]"},
        {"%.2f %x %u", [](const char* f) { return StringWithFormat(f, 2.5, 255, 3u); }, "2.50 ff 3"},
        {"%c%C", [](const char* f) { return StringWithFormat(f, 'A', 0x2DA); }, "A\xCB\x9A"},
        // A number where a text goes, a text where a number goes, missing arguments.
        {"%@|%d|%@|%d", [](const char* f) { return StringWithFormat(f, 12, "x"); }, "12|0||"},
        {"%9$@ and %", [](const char* f) { return StringWithFormat(f, "a"); }, " and "},
        {"%99999999999d", [](const char* f) { return StringWithFormat(f, 1); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        std::string out = c.fill(c.format);
        // Without an expected text only the length is compared.
        if (c.expected) EXPECT_EQ(out, c.expected);
        else EXPECT_EQ(out.size(), 1024u);  // widths are cut to 1024
    }
}

TEST(FormatConversions, NameTheArgumentAndKindAsTheFillingTakesThem) {
    using K = FormatConversion::Kind;
    struct Case {
        const char* format;
        std::vector<FormatConversion> expected;
    };
    // Arguments are numbered from 0 here, so %2$@ is argument 1. A doubled percent sign is no
    // conversion, while an unknown letter or a lone percent sign is listed as Unknown and takes an
    // argument number.
    const Case cases[] = {
        {"no conversions, 100%% sure", {}},
        {"%@ (%ld of %u)", {{0, K::Text}, {1, K::Integer}, {2, K::Integer}}},
        {"%2$@ has %1$d", {{1, K::Text}, {0, K::Integer}}},
        {"%.2f %5s %c", {{0, K::Real}, {1, K::Text}, {2, K::Integer}}},
        // Positions do not move the next plain conversion on, as in the filling.
        {"%2$d %@", {{1, K::Integer}, {0, K::Text}}},
        {"%y then %", {{0, K::Unknown}, {1, K::Unknown}}},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatConversions(c.format), c.expected) << c.format;
}

class LocalizedSetterTest : public ui::test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        bundle = MakeTestBundle({"setters", {}, {{"Page Number Limit", "At most %d digits"}, {"Title", "Edit %@"}}});
        label = add(ui::ControlKind::StaticText, 1);
        window->show();
        // Keeps the text the label had when it was last drawn, which shows whether a setter redrew
        // it after changing it.
        drawHandler = label->installHandler({ui::kEventControlDraw}, [this](ui::Event&) {
            drawnText = label->text();
            return noErr;
        });
    }
    std::shared_ptr<Bundle> bundle;
    ui::Control* label = nullptr;
    ui::EventHandlerRef drawHandler;
    std::string drawnText;
};

TEST_F(LocalizedSetterTest, TextsAreFilledFormatsAndTheStaticTextIsRedrawn) {
    SetLocalizedStaticText(bundle.get(), "Page Number Limit", label, 5);
    EXPECT_EQ(label->text(), "At most 5 digits");
    // Setting the text alone does not draw, so this holds only if the setter redraws at once.
    EXPECT_EQ(drawnText, "At most 5 digits");

    auto* button = add(ui::ControlKind::PushButton, 2);
    SetLocalizedControlTitle(bundle.get(), "Title", button, "Covers");
    EXPECT_EQ(button->title(), "Edit Covers");

    SetLocalizedWindowTitle(bundle.get(), "Title", window, "Inserts");
    EXPECT_EQ(window->title(), "Edit Inserts");

    auto menu = ui::Menu::create();
    menu->append(ui::MenuItem{"old"});
    menu->append(ui::MenuItem{"old"});
    // Menu items count from 1, so only the second one changes.
    SetLocalizedMenuTitle(bundle.get(), "Title", menu.get(), 2, "Page");
    EXPECT_EQ(menu->item(1)->title, "old");
    EXPECT_EQ(menu->item(2)->title, "Edit Page");

    // A key that is not in the table puts the marker text on the control, where it can be seen.
    SetLocalizedControlTitle(bundle.get(), "No Such Key", button);
    EXPECT_EQ(button->title(), kStringNotFound);
}

TEST_F(LocalizedSetterTest, MissingBundleKeyOrTargetChangesNothing) {
    label->setText("kept");
    window->setTitle("kept");
    // The bundle, the key and the target are left out in turn. A missing one must be passed over
    // without a crash, and the label must not be redrawn either, as the empty drawnText shows at
    // the end.
    SetLocalizedStaticText(nullptr, "Title", label);
    SetLocalizedStaticText(bundle.get(), nullptr, label);
    SetLocalizedStaticText(bundle.get(), "Title", nullptr);
    SetLocalizedWindowTitle(nullptr, "Title", window);
    SetLocalizedMenuTitle(bundle.get(), "Title", nullptr, 1);
    EXPECT_EQ(label->text(), "kept");
    EXPECT_EQ(window->title(), "kept");
    EXPECT_EQ(drawnText, "");
}

}  // namespace
}  // namespace ard::test
