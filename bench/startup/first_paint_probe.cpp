// first_paint_probe: preloaded into a Qt program (LD_PRELOAD), it ends the process with
// status 0 once a window has been painted for the first time, so that the time from
// process start to exit is the time to the first frame. Both programs qt_first_frame.sh
// compares run with it, so both pay for it alike.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_)
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window()->isVisible()) {
                seen_ = true;
                // After this round of painting, which the backing store shows as one frame.
                QTimer::singleShot(0, [] {
                    std::fflush(nullptr);
                    ::_exit(0);
                });
            }
        return false;
    }

private:
    bool seen_ = false;
};

void watchPaints() { QCoreApplication::instance()->installEventFilter(new FirstPaint); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watchPaints)
