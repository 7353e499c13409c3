// SPDX-License-Identifier: GPL-3.0-or-later
// The start with windows: the splash screen and its least time, measured
// with a clock the test moves, never by waiting.
#include "tests/ui/main/MainWindowFixture.h"

#include "ui/main/SplashScreen.h"
#include "ui/main/StartProgram.h"

#include <QLabel>
#include <QTimer>

using namespace vistamond;

namespace {

class StartProgramTest : public test::MainWindowTest {
protected:
    struct Run {
        bool splashShown = false;
        QSize splashSize;
        QString verInfo;
        QList<qint64> waits;
        bool windowShown = false;
    };

    // Starts with a clock that reads 1000 when the splash screen is up and
    // 1000 + loadingMilliseconds once the main window has loaded.
    Run start(qint64 loadingMilliseconds)
    {
        Run run;
        QList<qint64> readings = {1000, 1000 + loadingMilliseconds};
        ui::StartOptions options;
        options.clock = [readings]() mutable {
            const qint64 now = readings.first();
            if (readings.size() > 1) {
                readings.removeFirst();
            }
            return now;
        };
        options.wait = [&run](qint64 milliseconds) { run.waits << milliseconds; };
        options.splashShown = [&run](ui::SplashScreen& splash) {
            run.splashShown = splash.isVisible();
            run.splashSize = splash.size();
            run.verInfo = splash.versionLabel()->text();
        };
        window = ui::startProgram(*program, starter, *trash, options);
        window->setEndProgram([this] { ++ends; });
        run.windowShown = window->isVisible();
        return run;
    }
};

TEST_F(StartProgramTest, AFirstStartShowsTheSplashScreenForAtLeast700Milliseconds)
{
    const Run quick = start(100);
    EXPECT_TRUE(quick.splashShown);
    EXPECT_EQ(quick.splashSize, QSize(579, 370));
    EXPECT_EQ(quick.verInfo, QStringLiteral("4.00 - BETA 2\n5th May 1998"));
    EXPECT_EQ(quick.waits, QList<qint64>{600});
    EXPECT_TRUE(quick.windowShown);
}

TEST_F(StartProgramTest, ALongLoadingClosesTheSplashScreenWithoutWaiting)
{
    for (qint64 loading : {700, 2000}) {
        store(QStringLiteral("ShowSplashScreen"), QStringLiteral("1"));
        const Run slow = start(loading);
        EXPECT_TRUE(slow.splashShown);
        EXPECT_TRUE(slow.waits.isEmpty()) << loading;
        EXPECT_TRUE(slow.windowShown);
    }
}

TEST_F(StartProgramTest, NoSplashScreenUnlessTheDecisionIsOne)
{
    for (const char* stored : {"0", "2", "yes"}) {
        store(QStringLiteral("ShowSplashScreen"), QString::fromLatin1(stored));
        store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Original Logos"));
        const Run run = start(100);
        EXPECT_FALSE(run.splashShown) << stored;
        EXPECT_TRUE(run.waits.isEmpty()) << stored;
        EXPECT_TRUE(run.windowShown) << stored;
    }
}

TEST_F(StartProgramTest, AFirstUseThatTurnsTheSplashOnShowsItFromTheNextStartOnly)
{
    // The decision is taken before the main window loads; the first-use
    // preparation while it loads sets the switch for the starts after this.
    store(QStringLiteral("ShowSplashScreen"), QStringLiteral("0"));
    const Run run = start(100);
    EXPECT_FALSE(run.splashShown);
    EXPECT_TRUE(run.waits.isEmpty());
    EXPECT_TRUE(program->settings.showSplashScreen);
    window->close();
    EXPECT_EQ(stored(QStringLiteral("ShowSplashScreen")), QStringLiteral("1"));
}

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(StartProgramTest, TheSplashScreenGoesOnPaintingWhileItHoldsItselfUp)
{
    ui::SplashScreen splash;
    splash.show();
    splash.repaintNow();
    PaintCounter counter(&splash);
    // A desktop that uncovers the window asks for it to be drawn again,
    // while the least time is still running.
    QTimer::singleShot(0, &splash, [&splash] { splash.update(); });
    splash.holdFor(50);
    EXPECT_GT(counter.paints, 0);
    EXPECT_TRUE(splash.isVisible());
}

} // namespace
