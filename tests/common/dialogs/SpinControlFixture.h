// A window with a spin control: arrows TPDE:10 (range 1 to 999), its field TPDE:11, a
// slider TPDE:12 mirroring it, a preview TPDE:13 that counts its redraws, and another
// field TPDE:14 to move the focus to. The scripted driver plays the person.
#pragma once
#include <unicode/locid.h>

#include <string>

#include "tests/platform/ui/ModelFixture.h"
#include "common/dialogs/SpinControl.h"
#include "platform/ui/LittleArrows.h"
#include "platform/ui/UserInput.h"

namespace ard::test {

// The locale is fixed before the spin control first reads it.
inline bool SetDefaultLocale(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(name), status);
    return U_SUCCESS(status);
}

class SpinControlTest : public ui::test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        arrows = static_cast<ui::LittleArrows*>(add(ui::ControlKind::LittleArrows, 10));
        arrows->setMinimum(1);
        arrows->setMaximum(999);
        field = add(ui::ControlKind::EditText, 11);
        slider = add(ui::ControlKind::Slider, 12);
        slider->setMinimum(1);
        slider->setMaximum(999);
        preview = add(ui::ControlKind::UserPane, 13);
        other = add(ui::ControlKind::EditText, 14);
        previewHandler = preview->installHandler({ui::kEventControlDraw}, [this](ui::Event&) {
            ++previewDraws;
            return noErr;
        });
        arrows->setProperty(kSpinCreator, kSpinEditTag, std::int32_t(11));
        arrows->setProperty(kSpinCreator, kSpinOtherTag, std::int32_t(12));
        arrows->setProperty(kSpinCreator, kSpinRedrawTag, std::int32_t(13));
        window->show();
    }
    // Creates the spin control showing value.
    void create(std::int32_t value) {
        ASSERT_EQ(CreateSpinControl(arrows), noErr);
        ASSERT_EQ(SetSpinControlValue(arrows, value, false), noErr);
        driver.clearRecords();
        previewDraws = 0;
    }
    void play() { ASSERT_TRUE(driver.run()) << driver.failure(); }

    ui::LittleArrows* arrows = nullptr;
    ui::Control* field = nullptr;
    ui::Control* slider = nullptr;
    ui::Control* preview = nullptr;
    ui::Control* other = nullptr;
    ui::EventHandlerRef previewHandler;
    int previewDraws = 0;
};

}  // namespace ard::test
