// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Icons.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace vistamond;

// The image list's icons are drawn once and handed out again: a set list
// of thousands of items must not draw one for each.
TEST(ImageListIcon, EachKeyGivesItsOwnIconDrawnOnce)
{
    QList<QImage> images;
    for (const QString& key : ui::imageListKeys()) {
        const QIcon first = ui::imageListIcon(key);
        ASSERT_FALSE(first.isNull()) << key.toStdString();
        const QIcon again = ui::imageListIcon(key);
        EXPECT_EQ(again.cacheKey(), first.cacheKey()) << key.toStdString();
        for (int size : {16, 24, 32}) {
            EXPECT_EQ(first.pixmap(size, size).size(), QSize(size, size)) << key.toStdString();
        }
        const QImage image = first.pixmap(16, 16).toImage();
        for (const QImage& other : images) {
            EXPECT_NE(image, other) << key.toStdString() << " looks like another key's icon";
        }
        images.append(image);
    }
    for (const QString& unknown : {QString(), QStringLiteral("SingleLogo"), QStringLiteral("x")}) {
        EXPECT_TRUE(ui::imageListIcon(unknown).isNull()) << unknown.toStdString();
    }
    // An unknown key asked for first leaves the known ones as they were.
    EXPECT_EQ(ui::imageListIcon(QStringLiteral("multilogo")).pixmap(16, 16).toImage(), images[1]);
}
