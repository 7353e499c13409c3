// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of the start keep their design's order with the fonts of this
// desktop: no text is cut off and no two controls overlap.
#include "tests/ui/main/MainWindowFixture.h"

#include "tests/support/LayoutChecks.h"
#include "ui/common/PictureBox.h"
#include "ui/main/SplashScreen.h"

#include <QLabel>

using namespace vistamond;

namespace {

class LayoutTest : public test::MainWindowTest {};

TEST_F(LayoutTest, TheMainWindowsTextsFitInBothViews)
{
    for (const char* name : {"Original Logos", "Summer", "Harbour Night", "Z.sls"}) {
        makeSet(QString::fromLatin1(name));
    }
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Original Logos"));
    ui::MainWindow& w = open();
    QWidget* client = w.centralWidget();
    test::expectTextsFitWithoutOverlap(client);

    // The top line: the count, the default set and the kind, left to right.
    EXPECT_LT(w.countLabel()->geometry().right(), test::contentRect(w.defaultSetLabel()).left());
    EXPECT_LT(test::contentRect(w.defaultSetLabel()).right(),
              test::contentRect(w.kindLabel()).left());
    // The list under them, the previews in a row under the list, each with
    // its caption beneath.
    EXPECT_LT(test::contentRect(w.countLabel()).bottom(), w.setListView()->geometry().top());
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(w.setListView()->geometry().bottom(), w.previews()[i]->geometry().top());
        EXPECT_LT(w.previews()[i]->geometry().bottom(), w.previewTags()[i]->geometry().top());
        if (i > 0) {
            EXPECT_LT(w.previews()[i - 1]->geometry().right(), w.previews()[i]->geometry().left());
        }
    }

    w.applyViewMode(1);
    test::expectTextsFitWithoutOverlap(client);
    // The window's size is fixed.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
}

TEST_F(LayoutTest, TheSplashScreenIsThePicturesSizeWithTheVersionOverIt)
{
    ui::SplashScreen splash;
    EXPECT_EQ(splash.picture().size(), QSize(580, 370));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.versionLabel()->geometry(), QRect(398, 173, 161, 49));
    EXPECT_EQ(splash.versionLabel()->palette().color(QPalette::WindowText), QColor(255, 255, 128));
    EXPECT_TRUE(splash.versionLabel()->font().bold());
    EXPECT_GE(splash.versionLabel()->width(), splash.versionLabel()->sizeHint().width());
    EXPECT_GE(splash.versionLabel()->height(), splash.versionLabel()->sizeHint().height());
}

} // namespace
