// SPDX-License-Identifier: GPL-3.0-or-later
// Logo files with the moving bar: the picture keeps entries 0-235, the bar
// rows use 236-255 only, the header names 236, and the rotation then moves
// the bar and nothing else.
#include "pictures/AnimatedLogo.h"
#include "pictures/drawing/PictureImages.h"

#include "pictures/BootScreen.h"
#include "pictures/LogoFormat.h"
#include "tests/pictures/PictureFixtures.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

namespace {

using namespace vistamond;

// A picture of many colours: hue across, brightness down.
QImage colourfulPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division keeps both values in range: for 640 by 480 the hue runs from 0 to
            // 358 and the brightness from 60 to 254.
            image.setPixel(x, y,
                           QColor::fromHsv(x * 359 / width, 200, 60 + y * 195 / height).rgb());
        }
    }
    return image;
}

// The indices of a logo file, rows top-down.
std::vector<quint8> indicesOf(const QByteArray& file)
{
    std::vector<quint8> indices(size_t(pictures::logoWidth) * pictures::logoHeight);
    for (int y = 0; y < pictures::logoHeight; ++y) {
        // The file stores its rows bottom-up, so y = 0 reads the last stored row. Nothing here
        // checks the length, so the caller must make sure of the file size first.
        const char* row = file.constData() + pictures::logoPixelOffset +
                          (pictures::logoHeight - 1 - y) * pictures::logoWidth;
        std::copy_n(row, pictures::logoWidth, indices.begin() + y * pictures::logoWidth);
    }
    return indices;
}

TEST(AnimatedLogo, BarRowsUseOnlyTheTopTwentyEntriesAndThePictureTheRest)
{
    // The plain pictures are the hard cases, as they offer the bar only one or two colours to work
    // with. The sizes differ so that scaling is exercised too.
    const struct {
        const char* what;
        QImage picture;
    } cases[] = {
        {"colourful photo-like", colourfulPicture(640, 480)},
        {"one colour", test::filledImage(320, 400, qRgb(10, 20, 30))},
        {"two colours", test::filledImage(200, 300, qRgb(250, 250, 250), qRgb(0, 0, 128))},
    };
    for (const auto& c : cases) {
        const pictures::LogoFile logo =
            pictures::animatedLogoFromPicture(pictures::blockOf(c.picture));
        ASSERT_TRUE(logo.ok()) << c.what << ": " << logo.failure.toStdString();
        EXPECT_EQ(pictures::logoFormatProblem(logo.bytes), QString()) << c.what;
        // This has to stop the test on failure, since indicesOf reads the pixels without checking
        // bounds.
        ASSERT_EQ(logo.bytes.size(), pictures::logoFileSize) << c.what;
        EXPECT_EQ(test::le32(logo.bytes, pictures::bmpFirstAnimatedOffset), 236u) << c.what;

        const std::vector<quint8> indices = indicesOf(logo.bytes);
        // Rows count from the top here, so the bar is the last animatedBarRows rows.
        const int barTop = pictures::logoHeight - pictures::animatedBarRows;
        QSet<int> barEntries;
        for (int y = 0; y < pictures::logoHeight; ++y) {
            for (int x = 0; x < pictures::logoWidth; ++x) {
                const int entry = indices[size_t(y * pictures::logoWidth + x)];
                if (y >= barTop) {
                    // An assertion that ends the test at the first wrong pixel, rather than one
                    // message for each pixel of the bar.
                    ASSERT_GE(entry, 236) << c.what << " " << x << "," << y;
                    barEntries.insert(entry);
                } else {
                    ASSERT_LT(entry, 236) << c.what << " " << x << "," << y;
                }
            }
        }
        // An index is a byte and those collected are at least 236, so 20 different ones mean that
        // each entry from 236 to 255 is used.
        EXPECT_EQ(barEntries.size(), 20) << c.what;

        // The bar's colours differ from one another enough to be seen
        // moving, even on a picture of one colour.
        const pictures::BootScreen screen = pictures::BootScreen::fromBytes(logo.bytes);
        ASSERT_TRUE(screen.isAnimated()) << c.what;
        QSet<QRgb> barColours;
        for (int entry = 236; entry < 256; ++entry) {
            barColours.insert(screen.palette()[size_t(entry)]);
        }
        // Equal colours collapse in the set, so the twenty entries may repeat some as long as
        // eight differ.
        EXPECT_GE(barColours.size(), 8) << c.what;
    }
}

TEST(AnimatedLogo, TheBarTakesThePicturesColoursAndMovesRightwards)
{
    // Mostly dark blue with a white top half: the bar runs between those.
    const pictures::LogoFile logo = pictures::animatedLogoFromPicture(
        pictures::blockOf(test::filledImage(320, 400, qRgb(0, 0, 128), qRgb(250, 250, 250))));
    ASSERT_TRUE(logo.ok());
    const pictures::BootScreen screen = pictures::BootScreen::fromBytes(logo.bytes);
    // Adds up the differences of the three channels. The two colours looked for are 250 + 250 +
    // 122 = 622 apart, so with a limit of 24 no entry can count as both.
    const auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) <
               24;
    };
    // Holds false once the dark blue is met and true once the white is; a size of 2 means the bar
    // reaches both ends.
    QSet<bool> endsSeen;
    for (int entry = 236; entry < 256; ++entry) {
        const QRgb colour = screen.palette()[size_t(entry)];
        if (near(colour, qRgb(0, 0, 128))) {
            endsSeen.insert(false);
        }
        if (near(colour, qRgb(250, 250, 250))) {
            endsSeen.insert(true);
        }
    }
    EXPECT_EQ(endsSeen.size(), 2);

    // After one step a column of the bar shows what the column one entry
    // to its left showed before.
    const QImage before = pictures::imageOf(screen.contentAt(0));
    const QImage after = pictures::imageOf(screen.contentAt(1));
    const int row = 398;
    // The factor 2 is there because the shown content is twice as wide as the logo. With 320 logo
    // columns and 20 entries, one entry covers 32 shown pixels.
    const int pixelsPerEntry = 2 * pictures::logoWidth / pictures::animatedBarEntries;
    // Starts one entry in, because the columns before that have no left neighbour to compare with.
    for (int x = pixelsPerEntry; x < 640; ++x) {
        ASSERT_EQ(after.pixel(x, row), before.pixel(x - pixelsPerEntry, row)) << x;
    }
    // The rotation wraps round: the colour that leaves at the right edge comes back in at the
    // left.
    EXPECT_EQ(after.pixel(0, row), before.pixel(639, row));
}

TEST(AnimatedLogo, StillMotionIsExactlyTheUsualConversion)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("picture.bmp"));
    ASSERT_TRUE(test::writeBytes(source, test::encodeImage(colourfulPicture(400, 300), "bmp")));
    const pictures::LogoFile still =
        pictures::makeLogoFileWithMotion(source, source, pictures::LogoMotion::Still);
    // The reference is made from the same source, so the two files must agree byte for byte,
    // header and palette included.
    const pictures::LogoFile usual = pictures::makeLogoFile(source, source);
    ASSERT_TRUE(still.ok());
    EXPECT_EQ(still.bytes, usual.bytes);
    // Zero in this field marks a logo without moving entries, where the animated one below has
    // 236.
    EXPECT_EQ(test::le32(still.bytes, pictures::bmpFirstAnimatedOffset), 0u);

    const pictures::LogoFile animated =
        pictures::makeLogoFileWithMotion(source, source, pictures::LogoMotion::AnimatedBar);
    ASSERT_TRUE(animated.ok()) << animated.failure.toStdString();
    EXPECT_EQ(test::le32(animated.bytes, pictures::bmpFirstAnimatedOffset), 236u);

    // Only the name says GIF, the content is plain text. The refusal must therefore come from
    // reading the file, while its message still names the kind that the suffix promised.
    const QString notAPicture = dir.filePath(QStringLiteral("notes.gif"));
    ASSERT_TRUE(test::writeBytes(notAPicture, "plain text"));
    const pictures::LogoFile refused = pictures::makeLogoFileWithMotion(
        notAPicture, notAPicture, pictures::LogoMotion::AnimatedBar);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.failure.contains(QStringLiteral("not a GIF picture")))
        << refused.failure.toStdString();
}

} // namespace
