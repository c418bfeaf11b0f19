// The Qt front end shows the Copies & Pages preview and the Presets pull-down: the page
// view and the thumbnails are painted with the document's pages, and the pull-down opens
// the Presets menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QMenu>
#include <QToolButton>

#include "host/PrintDialog.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "host/qt/QtFrontEndImpl.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "tests/support/TempFolder.h"

using namespace ard;

namespace {

// Pixels of the widget's painting that are neither white nor the window's background.
int inkedPixels(QWidget* w) {
    const QImage image = w->grab().toImage();
    const QRgb background = w->palette().color(QPalette::Window).rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) | 0xFF000000u;
            if (p != 0xFFFFFFFFu && p != (background | 0xFF000000u)) ++n;
        }
    return n;
}

}  // namespace

TEST(QtPreviewAndPresets, ThePreviewIsPaintedAndThePresetsMenuOpensFromItsButton) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_TRUE(app);
    ard::test::UniqueFolder preferences;
    ::setenv("ARD_USER_PREFERENCES_DIR", preferences.path().c_str(), 1);
    host::qt::QtFrontEnd frontEnd(*app);
    frontEnd.attach();
    std::string error;
    auto printer = host::readPrinterDescription(ARD_SOURCE_DIR "/examples/ppd/Ardenta7110.ppd", error);
    ASSERT_TRUE(printer) << error;
    auto session = host::makeSession(*printer, "Ardenta7110", host::Orientation::Portrait, nullptr);
    std::vector<std::unique_ptr<host::Extension>> extensions;
    {
        host::PrintDialog dialog(*session, *printer, extensions);
        dialog.setDocument(ARD_TEST_DOCUMENTS "/five-pages.pdf");
        ASSERT_TRUE(dialog.open("Copies & Pages", error)) << error;
        app->processEvents();
        auto control = [&](std::int32_t id) { return dialog.window().findControl({host::kDialogSignature, id}); };
        QWidget* page = frontEnd.widgetFor(*control(host::kPreviewPage));
        QWidget* strip = frontEnd.widgetFor(*control(host::kPreviewStrip));
        ASSERT_TRUE(page && strip);
        EXPECT_TRUE(page->isVisible() && strip->isVisible());
        const int pageInk = inkedPixels(page);
        EXPECT_GT(pageInk, 500) << "the sheet's edge and page 1";
        EXPECT_GT(inkedPixels(strip), 500) << "five thumbnails";

        // A narrower range shows fewer thumbnails, and the page view follows.
        ui::clickControl(*control(host::kPagesRange));
        ASSERT_EQ(control(host::kPagesGroup)->value(), 2);
        ui::typeText(*control(host::kPageListField), "3");
        ASSERT_EQ(control(host::kPageListField)->text(), "3");
        app->processEvents();
        EXPECT_EQ(control(host::kPreviewPage)->drawnImages(), std::vector<std::string>{"page 3"});
        EXPECT_EQ(control(host::kPreviewStrip)->drawnImages(), std::vector<std::string>{"page 3"});
        EXPECT_GT(inkedPixels(page), 300) << "page 3";

        auto* presets = qobject_cast<QToolButton*>(frontEnd.widgetFor(*control(host::kPresetsButton)));
        ASSERT_TRUE(presets);
        EXPECT_EQ(presets->text().toStdString(), "Presets");
        ASSERT_TRUE(presets->menu());
        // The menu is filled from the model as it opens.
        auto shown = [&] {
            emit presets->menu()->aboutToShow();
            QStringList titles;
            for (QAction* a : presets->menu()->actions())
                if (!a->isSeparator()) titles << a->text();
            return titles;
        };
        QStringList titles = shown();
        EXPECT_EQ(titles, (QStringList{"Save Current Settings as Preset\u2026", "Delete Preset\u2026"})) << titles.join("|").toStdString();
        ASSERT_TRUE(dialog.savePreset("Office", error)) << error;
        app->processEvents();
        titles = shown();
        EXPECT_TRUE(titles.contains("Office")) << titles.join("|").toStdString();

        // Saved as a person does: the menu's item, a name typed in the window that opens,
        // Save. Afterwards the dialog takes clicks again.
        shown();
        QAction* save = nullptr;
        for (QAction* a : presets->menu()->actions())
            if (a->text().startsWith("Save Current")) save = a;
        ASSERT_TRUE(save);
        bool prompted = false;
        QTimer::singleShot(0, [&] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_TRUE(window);
            prompted = true;
            auto* name = window->findChild<QLineEdit*>();
            ASSERT_TRUE(name);
            QTest::keyClicks(name, "Draft");
            for (auto* b : window->findChildren<QPushButton*>())
                if (b->text() == "Save") QTest::mouseClick(b, Qt::LeftButton);
        });
        save->trigger();
        app->processEvents();
        EXPECT_TRUE(prompted);
        EXPECT_EQ(dialog.presetNames(), (std::vector<std::string>{"Draft", "Office"}));
        auto* collate = qobject_cast<QCheckBox*>(frontEnd.widgetFor(*control(host::kCollateBox)));
        ASSERT_TRUE(collate);
        const int before = control(host::kCollateBox)->value();
        // Through the window system, as a person's click comes (a window Qt still counts
        // as blocked by the closed dialog drops it there).
        QWidget* top = collate->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, collate->mapTo(top, QPoint(8, collate->height() / 2)));
        app->processEvents();
        EXPECT_NE(control(host::kCollateBox)->value(), before) << "the dialog takes clicks after the preset window";
        dialog.cancel();
        dialog.finish();
    }
    ::unsetenv("ARD_USER_PREFERENCES_DIR");
}
