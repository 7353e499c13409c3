// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of the start keep their design's order with the fonts of this
// desktop: no text is cut off and no two controls overlap.
#include "tests/ui/main/MainWindowFixture.h"

#include "tests/support/LayoutChecks.h"
#include "ui/common/PictureBox.h"
#include "ui/main/frmSplash.h"

#include <QLabel>

using namespace vistamond;

namespace {

class LayoutTest : public test::MainWindowTest {};

TEST_F(LayoutTest, TheMainWindowsTextsFitInBothViews)
{
    for (const char* name : {"Original Logos", "Summer", "Harbour Night", "Z.sls"})
        makeSet(QString::fromLatin1(name));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Original Logos"));
    ui::Principale& w = open();
    QWidget* client = w.centralWidget();
    test::expectTextsFitWithoutOverlap(client);

    // The top line: the count, the default set and the kind, left to right.
    EXPECT_LT(w.NumLogo->geometry().right(), test::contentRect(w.DefaultLogo).left());
    EXPECT_LT(test::contentRect(w.DefaultLogo).right(), test::contentRect(w.LogoType).left());
    // The list under them, the previews in a row under the list, each with
    // its caption beneath.
    EXPECT_LT(test::contentRect(w.NumLogo).bottom(), w.MyList->geometry().top());
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(w.MyList->geometry().bottom(), w.Imag[i]->geometry().top());
        EXPECT_LT(w.Imag[i]->geometry().bottom(), w.des[i]->geometry().top());
        if (i > 0) {
            EXPECT_LT(w.Imag[i - 1]->geometry().right(), w.Imag[i]->geometry().left());
        }
    }

    w.ItmViewType_Click(1);
    test::expectTextsFitWithoutOverlap(client);
    // The window's size is fixed.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
}

TEST_F(LayoutTest, TheSplashScreenIsThePicturesSizeWithTheVersionOverIt)
{
    ui::frmSplash splash;
    EXPECT_EQ(splash.picture().size(), QSize(580, 370));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.VerInfo->geometry(), QRect(398, 173, 161, 49));
    EXPECT_EQ(splash.VerInfo->palette().color(QPalette::WindowText), QColor(255, 255, 128));
    EXPECT_TRUE(splash.VerInfo->font().bold());
    EXPECT_GE(splash.VerInfo->width(), splash.VerInfo->sizeHint().width());
    EXPECT_GE(splash.VerInfo->height(), splash.VerInfo->sizeHint().height());
}

} // namespace
