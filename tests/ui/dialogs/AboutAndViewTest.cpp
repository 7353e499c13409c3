// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/ExternalLinks.h"
#include "ui/dialogs/PictureViewDialog.h"

#include "pictures/drawing/PictureImages.h"
#include "platform/Shell.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrint.h"
#include "tests/support/RecordingStarter.h"
#include "ui/common/PictureBox.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistamond;

namespace {

using test::RecordingStarter;

// Checks the look of the About box, the picture view and the bug report address, and that each
// window closes as it should. A recording starter stands in for starting programs, so a clicked
// link ends up as a list of program and argument in its started list and nothing is launched.
// Windows run with exec() get their key or click from a zero timer that fires once their event
// loop is running.
TEST(AboutDialog, ShowsItsTextsAndLinks)
{
    RecordingStarter starter;
    ui::AboutDialog box(starter);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Vistamond"));
    EXPECT_EQ(box.titleLabel()->text(), QStringLiteral("Vistamond"));
    EXPECT_EQ(box.versionLabel()->text(), QStringLiteral("Version: 4.00b2 - Beta 2"));
    EXPECT_EQ(box.mailCaption()->text(), QStringLiteral("Send suggestions and comments to:"));
    EXPECT_EQ(box.homepageCaption()->text(),
              QStringLiteral("Look for logos and updates at my homepage:"));
    EXPECT_EQ(box.okButton()->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(box.okButton()->isDefault());
    for (ui::LinkLabel* link : box.links()) {
        EXPECT_FALSE(link->text().isEmpty());
        // The blue, the underline and the hand cursor are properties of the label itself, so they
        // are checked on it and not in its text.
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    // The order of the links is fixed: 0 and 2 are mail addresses, 1 and 3 are pages. The click
    // test below counts on the same order.
    EXPECT_TRUE(box.links()[0]->text().contains(QLatin1Char('@')));
    EXPECT_TRUE(box.links()[2]->text().contains(QLatin1Char('@')));
    EXPECT_TRUE(box.links()[1]->text().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(box.links()[3]->text().startsWith(QStringLiteral("https://")));
}

TEST(AboutDialog, NoTextIsClippedAndNoControlsOverlap)
{
    RecordingStarter starter;
    ui::AboutDialog box(starter);
    // The box has to be shown first, so that its layout has given the controls their final places
    // and sizes.
    box.show();
    test::expectTextsFitWithoutOverlap(&box);
}

TEST(AboutDialog, EnterAndEscapeCloseIt)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        RecordingStarter starter;
        ui::AboutDialog box(starter);
        // exec() blocks, so the key is queued before it. A key that closed nothing would leave
        // exec() running.
        QTimer::singleShot(0, &box, [&box, key] { QTest::keyClick(&box, key); });
        box.exec();
        EXPECT_FALSE(box.isVisible());
        // Neither key may set off a link on its way to closing the box.
        EXPECT_TRUE(starter.started.isEmpty());
    }
}

TEST(PictureViewDialog, IsExactlyThePicturesSizeAndClosesOnAClickOrAnyKey)
{
    // A picture of another size than the view's design size, so that the
    // window is seen to follow the picture.
    QImage logo(200, 150, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    enum class Close { Click, Key, Escape, Space };
    for (Close how : {Close::Click, Close::Key, Close::Escape, Close::Space}) {
        ui::PictureViewDialog view;
        // The canvas is given the drawing size and then the picture; both come from the same
        // image, so the window should end up at 200 by 150.
        view.picture()->canvas().setDrawingSize(logo.size());
        view.picture()->canvas().setPicture(pictures::blockOf(logo));
        EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(view.picture()->pos(), QPoint(0, 0));
        EXPECT_EQ(view.picture()->toolTip(), QStringLiteral("Click or press a key to close"));
        QTimer::singleShot(0, &view, [&view, how] {
            // Measured from inside exec(), when the window has been shown and has its final size.
            EXPECT_EQ(view.size(), QSize(200, 150));
            switch (how) {
            case Close::Click:
                QTest::mouseClick(view.picture(), Qt::LeftButton, {}, QPoint(100, 100));
                break;
            case Close::Key:
                QTest::keyClick(&view, Qt::Key_A);
                break;
            case Close::Escape:
                QTest::keyClick(&view, Qt::Key_Escape);
                break;
            case Close::Space:
                // This key goes to the picture and not to the window, so closing also has to work
                // when the child widget receives the key. The mouse click above takes the same
                // way.
                QTest::keyClick(view.picture(), Qt::Key_Space);
                break;
            }
        });
        view.exec();
        EXPECT_FALSE(view.isVisible());
    }
}

} // namespace

namespace {

TEST(AboutDialog, TheLinksOpenThePagesAndNewMailsWithTheSubject)
{
    RecordingStarter starter;
    ui::AboutDialog box(starter);
    box.show();
    // Clicks in the order of the indexes, so started[i] belongs to links()[i] below.
    for (int i : {0, 1, 2, 3}) {
        QTest::mouseClick(box.links()[i], Qt::LeftButton, {}, QPoint(2, 2));
    }
    ASSERT_EQ(starter.started.size(), 4);
    // Each entry holds the program first and its one argument after it. The mail links get a
    // subject added that the label does not need to show.
    EXPECT_EQ(
        starter.started[0],
        (QStringList{QStringLiteral("xdg-open"),
                     QStringLiteral("mailto:vistamond@quillbrook.example?subject=Vistamond")}));
    EXPECT_EQ(starter.started[1],
              (QStringList{QStringLiteral("xdg-open"),
                           QStringLiteral("https://quillbrook.example/vistamond/")}));
    EXPECT_EQ(starter.started[2],
              (QStringList{QStringLiteral("xdg-open"),
                           QStringLiteral("mailto:bugs@quillbrook.example?subject=Vistamond")}));
    EXPECT_EQ(starter.started[3],
              (QStringList{QStringLiteral("xdg-open"),
                           QStringLiteral("https://quillbrook.example/logos/")}));
    // A right-click opens nothing.
    QTest::mouseClick(box.links()[1], Qt::RightButton, {}, QPoint(2, 2));
    // The count stays at the 4 left clicks.
    EXPECT_EQ(starter.started.size(), 4);
}

TEST(ExternalLinks, TheBugReportIsAValidAddressWithItsSubject)
{
    // The blank of the subject is written as %20, since a raw blank is not allowed in a URL.
    EXPECT_EQ(ui::bugReportAddress(),
              QStringLiteral("mailto:bugs@quillbrook.example?subject=Bug%20report"));
    RecordingStarter starter;
    ui::openDocument(starter, ui::bugReportAddress());
    ASSERT_EQ(starter.started.size(), 1);
    // The address is the last argument and has to arrive unchanged: encoding it a second time
    // would turn %20 into %2520.
    EXPECT_EQ(starter.started[0].last(),
              QStringLiteral("mailto:bugs@quillbrook.example?subject=Bug%20report"));
}

} // namespace
