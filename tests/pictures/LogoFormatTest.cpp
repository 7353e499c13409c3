// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/LogoFormat.h"
#include "pictures/PictureOperations.h"
#include "pictures/drawing/PictureImages.h"
#include "tests/pictures/PictureFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace vistamond::pictures {
namespace {

using test::le16;
using test::le32;

TEST(LogoFormat, KindIsTheLastFourCharactersInAnyCase)
{
    // Bmp is the fallback, so a path too short or with an unknown ending still gets a kind. ".jpg"
    // is exactly four characters and matches, "jpg" has only three, and the trailing space in
    // "a.gif " makes its last four "gif ".
    const struct {
        const char* path;
        PictureKind kind;
    } cases[] = {
        {"C:\\PICS\\SKY.GIF", PictureKind::Gif},
        {"C:\\PICS\\sky.gif", PictureKind::Gif},
        {"sky.Gif", PictureKind::Gif},
        {"C:\\PICS\\PHOTO.JPG", PictureKind::Jpg},
        {"photo.jpg", PictureKind::Jpg},
        {".jpg", PictureKind::Jpg},
        // Four letters after the dot: the last four characters are "jpeg".
        {"photo.jpeg", PictureKind::Bmp},
        {"PHOTO.JPEG", PictureKind::Bmp},
        {"C:\\LOGO.SYS", PictureKind::Bmp},
        {"picture.bmp", PictureKind::Bmp},
        {"no extension", PictureKind::Bmp},
        {"jpg", PictureKind::Bmp},
        {"a.gif ", PictureKind::Bmp},
        {"", PictureKind::Bmp},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pictureKind(QString::fromLatin1(c.path)), c.kind) << c.path;
    }
    EXPECT_EQ(reportedBits(PictureKind::Gif), 8);
    EXPECT_EQ(reportedBits(PictureKind::Jpg), 24);
}

// Each test gets a new fixture, so SetUp converts the picture again every time and a test may
// change its bytes without affecting another. A failed ASSERT in SetUp keeps the test body from
// running on an empty file.
class LogoFile : public testing::Test {
protected:
    // A 640 x 480 picture, red above and blue below, converted as the
    // program converts a JPG.
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        ASSERT_TRUE(test::writeBytes(
            path, test::encodeImage(test::filledImage(640, 480, qRgb(0, 0, 255), qRgb(255, 0, 0)),
                                    "jpeg", 95)));
        // The qualifier is needed because plain LogoFile names the fixture class here.
        const pictures::LogoFile logo = makeLogoFile(path, path);
        ASSERT_TRUE(logo.ok()) << logo.failure.toStdString();
        file = logo.bytes;
    }

    // The colour table entry of the pixel at (x, y), y counted from the top.
    QRgb pixel(int x, int y) const
    {
        // Rows are stored bottom-up: with 400 rows, y = 20 is stored row 379 and y = 380 is row
        // 19. A row takes exactly logoWidth bytes, as 320 is a multiple of 4 and BMP rows need no
        // padding.
        const int row = logoHeight - 1 - y;
        // Without the cast, a platform with signed char would turn indexes above 127 into negative
        // table offsets.
        const int index = quint8(file[logoPixelOffset + row * logoWidth + x]);
        // The table starts after the 14-byte and 40-byte headers, with four bytes per entry.
        const int entry = 54 + 4 * index;
        return qRgb(quint8(file[entry + 2]), quint8(file[entry + 1]), quint8(file[entry]));
    }

    QTemporaryDir dir;
    QByteArray file;
};

TEST_F(LogoFile, HeadersAreThoseOfTheLogoFormatByteByByte)
{
    // The sum is 129078 bytes. This is an ASSERT because the checks below read at fixed offsets.
    ASSERT_EQ(file.size(), 14 + 40 + 1024 + 128000);
    // File header.
    EXPECT_EQ(file.left(2), "BM");
    EXPECT_EQ(le32(file, 2), quint32(file.size()));
    EXPECT_EQ(le32(file, 6), 0u) << "reserved fields";
    EXPECT_EQ(le32(file, 10), 1078u) << "pixels follow the 256-entry table";
    // Information header of 40 bytes.
    EXPECT_EQ(le32(file, 14), 40u);
    EXPECT_EQ(qint32(le32(file, 18)), 320);
    EXPECT_EQ(qint32(le32(file, 22)), 400) << "positive: rows bottom-up";
    EXPECT_EQ(le16(file, 26), 1) << "planes";
    EXPECT_EQ(le16(file, 28), 8);
    EXPECT_EQ(le32(file, 30), 0u) << "uncompressed";
    EXPECT_EQ(le32(file, 34), 128000u);
    EXPECT_EQ(le32(file, 46), 256u) << "colours used";
    // Colour table: the fourth byte of every entry is 0.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(file[54 + 4 * i + 3], '\0') << "entry " << i;
    }
    EXPECT_TRUE(logoFormatProblem(file).isEmpty()) << logoFormatProblem(file).toStdString();
}

TEST_F(LogoFile, RowsAreBottomUpAndTheTableIsBlueGreenRed)
{
    // The picture's top is red: the last rows of the file.
    const QRgb top = pixel(160, 20);
    const QRgb bottom = pixel(160, 380);
    // Bounds rather than exact values, because JPEG is lossy and the colours are then reduced to a
    // palette.
    EXPECT_GT(qRed(top), 220);
    EXPECT_LT(qBlue(top), 40);
    EXPECT_GT(qBlue(bottom), 220);
    EXPECT_LT(qRed(bottom), 40);
    // Qt's own BMP reader sees the same picture.
    const QImage read = QImage::fromData(file, "bmp");
    ASSERT_EQ(read.size(), QSize(320, 400));
    // Here equality must be exact, since both sides look up the same table entry.
    EXPECT_EQ(read.pixel(160, 20), top);
    EXPECT_EQ(read.pixel(160, 380), bottom);
}

TEST_F(LogoFile, TheFormatCheckNamesWhatIsWrong)
{
    // Each entry overwrites one little-endian field: width becomes 321, height -400 and the pixel
    // offset 54. The explicit lengths matter, as a QByteArray built from a plain C string stops at
    // the first zero byte.
    const struct {
        const char* what;
        int offset;
        QByteArray bytes;
    } breaks[] = {
        {"signature", 0, "BA"},
        {"information header size", 14, QByteArray("\x6c\0\0\0", 4)},
        {"width", 18, QByteArray("\x41\x01\0\0", 4)},
        {"top-down rows", 22, QByteArray("\x70\xfe\xff\xff", 4)},
        {"bits per pixel", 28, QByteArray("\x04\0", 2)},
        {"compression", 30, QByteArray("\x01\0\0\0", 4)},
        {"pixel offset", 10, QByteArray("\x36\0\0\0", 4)},
    };
    for (const auto& b : breaks) {
        // A fresh copy and a same-length replacement leave one wrong field and an unchanged file
        // size, so a length check cannot hide a missing field check.
        QByteArray broken = file;
        broken.replace(b.offset, b.bytes.size(), b.bytes);
        EXPECT_FALSE(logoFormatProblem(broken).isEmpty()) << b.what;
    }
    EXPECT_FALSE(logoFormatProblem(file.left(file.size() - 1)).isEmpty()) << "one byte short";
    EXPECT_FALSE(logoFormatProblem(QByteArray()).isEmpty());
}

TEST(LogoFileColours, AGradientUsesTheWholePalette)
{
    // A smooth sky needs many colours and dithering, or it shows bands.
    QImage sky(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // Red runs from 20 to 139, green from 60 to 219 and blue from 120 to 226, so no
            // channel overflows.
            sky.setPixel(x, y, qRgb(20 + y / 4, 60 + y / 3, 120 + x / 6));
        }
    }
    const pictures::LogoFile logo = logoFileFromPicture(blockOf(sky));
    ASSERT_TRUE(logo.ok());
    // Collects the distinct palette indexes among the pixels, skipping headers and table; 256 is
    // the most there can be.
    std::set<quint8> used(logo.bytes.begin() + logoPixelOffset, logo.bytes.end());
    EXPECT_GT(used.size(), 200u);
}

} // namespace
} // namespace vistamond::pictures
