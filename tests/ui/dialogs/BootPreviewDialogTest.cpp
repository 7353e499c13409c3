// SPDX-License-Identifier: GPL-3.0-or-later
// The boot preview window: black around a 4:3 picture drawn by nearest
// neighbour, the rotation running on its timer, the status line, and a key
// or a click closing it.
#include "ui/dialogs/BootPreviewDialog.h"

#include "tests/pictures/BootFixtures.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistamond;

namespace {

using test::bootLogo;
using test::busyIndex;
using test::distinctColour;

// Shows boot screens made from generated file bytes and judges the dialog by the pixels it draws
// and by its status text. Most tests use the same animated screen, whose moving palette entries
// begin at 236; the still ones vary that start or the number of entries. The picture widget is
// found by its object name and grabbed into an image, which can then be compared with the colours
// computed from the fixture or with an earlier grab. A dialog is shown and exposed before anything
// is measured.
pictures::BootScreen animatedScreen()
{
    return pictures::BootScreen::fromBytes(bootLogo(busyIndex, 236));
}

QImage grabView(ui::BootPreviewDialog& dialog)
{
    auto* view = dialog.findChild<ui::BootScreenView*>(QStringLiteral("BootScreen"));
    // Converting to RGB32 gives all grabs one pixel format, so they can be compared directly. If
    // the widget is not found, the image is null and the size checks fail.
    return view ? view->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

TEST(BootPreviewDialog, ShowsThePictureFourToThreeWithBlackAroundAndNoSmoothing)
{
    ui::BootPreviewDialog dialog(animatedScreen(), QStringLiteral("LOGO.SYS"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* view = dialog.findChild<ui::BootScreenView*>(QStringLiteral("BootScreen"));
    ASSERT_NE(view, nullptr);
    // Wider than 4:3, so black columns lie to the left and right.
    view->setFixedSize(1000, 480);
    // Lets the resize be handled before the grab.
    QCoreApplication::processEvents();
    const QImage shot = grabView(dialog);
    ASSERT_EQ(shot.size(), QSize(1000, 480));
    const QRect picture = view->pictureRect();
    // A height of 480 allows a 4:3 width of 640, and the remaining 360 columns are halved: (1000 -
    // 640) / 2 = 180.
    EXPECT_EQ(picture, QRect(180, 0, 640, 480));
    // The picture covers columns 180 to 819, so 179 and 820 are the black columns right beside it.
    for (const QPoint black :
         {QPoint(0, 0), QPoint(179, 240), QPoint(820, 240), QPoint(999, 479)}) {
        EXPECT_EQ(shot.pixel(black), qRgb(0, 0, 0)) << black.x() << "," << black.y();
    }
    // Each logo pixel is two screen pixels wide and shows exactly its own
    // palette colour; the bar rows may have moved on, so only the picture
    // above them is compared.
    for (int y = 0; y < 460; ++y) {
        const int row = y * 400 / 480;
        for (int x = 0; x < 320; ++x) {
            const QRgb expected = distinctColour(busyIndex(x, row));
            // Fatal checks, so a wrong picture stops at its first bad pixel instead of reporting
            // up to 294,400 of them. For x = 319 the two columns are 818 and 819, the right edge
            // of the picture.
            ASSERT_EQ(shot.pixel(180 + 2 * x, y), expected) << x << "," << y;
            ASSERT_EQ(shot.pixel(181 + 2 * x, y), expected) << x << "," << y;
        }
    }
}

TEST(BootPreviewDialog, TheBarMovesOnItsTimerAndStopsWhenHidden)
{
    ui::BootPreviewDialog dialog(animatedScreen(), QStringLiteral("LOGO.SYS"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.isAnimating());
    EXPECT_TRUE(dialog.statusText().contains(QStringLiteral("236-255")))
        << dialog.statusText().toStdString();
    const QRect picture =
        dialog.findChild<ui::BootScreenView*>(QStringLiteral("BootScreen"))->pictureRect();
    ASSERT_FALSE(picture.isEmpty());
    const QImage before = grabView(dialog);
    // Waits for the step counter and not for a fixed time, so a slow machine only takes longer, up
    // to 3 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.step() >= 2; }, 3000));
    const QImage after = grabView(dialog);
    ASSERT_EQ(before.size(), after.size());
    // QRect::bottom() is the last line inside the rectangle, so this is the line just above it,
    // which lies in the bar.
    const QRect barRow(picture.left(), picture.bottom() - 1, picture.width(), 1);
    EXPECT_NE(before.copy(barRow), after.copy(barRow));
    // The upper half has to stay the same, which shows that only the entries of the bar change and
    // not the whole palette.
    const QRect upperHalf(picture.topLeft(), QSize(picture.width(), picture.height() / 2));
    EXPECT_EQ(before.copy(upperHalf), after.copy(upperHalf));
    dialog.hide();
    EXPECT_FALSE(dialog.isAnimating());
}

TEST(BootPreviewDialog, AStillFileSaysWhyItDoesNotMove)
{
    // Three reasons for standing still: a start of 0 means no range, 400 lies beyond 255, the last
    // index of a palette of 256, and a palette of 64 entries is too short. Each has its own words
    // in the status line.
    const struct {
        QByteArray file;
        const char* status;
    } cases[] = {
        {bootLogo(busyIndex, 0), "no animated palette range"},
        {bootLogo(busyIndex, 400), "first animated palette entry is 400"},
        {bootLogo(busyIndex, 236, 64), "64 of the 256 entries"},
    };
    for (const auto& c : cases) {
        ui::BootPreviewDialog dialog(pictures::BootScreen::fromBytes(c.file),
                                     QStringLiteral("LOGO.SYS"));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_FALSE(dialog.isAnimating()) << c.status;
        EXPECT_TRUE(dialog.statusText().contains(QLatin1String(c.status)))
            << dialog.statusText().toStdString();
        EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("Status"))->isVisible());
    }
}

TEST(BootPreviewDialog, AKeyOrAClickClosesIt)
{
    // A fresh dialog for each way, as the one before is already closed. The click goes to the
    // picture widget inside the dialog, so it has to close the window from there.
    for (int way = 0; way < 3; ++way) {
        ui::BootPreviewDialog dialog(animatedScreen(), QStringLiteral("LOGO.SYS"));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* view = dialog.findChild<ui::BootScreenView*>(QStringLiteral("BootScreen"));
        if (way == 0) {
            QTest::keyClick(&dialog, Qt::Key_Space);
        } else if (way == 1) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
        }
        EXPECT_FALSE(dialog.isVisible()) << way;
        // Closing has to stop the timer just as hiding does.
        EXPECT_FALSE(dialog.isAnimating()) << way;
    }
}

} // namespace
