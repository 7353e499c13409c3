// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/ImagingKit.h"
#include "pictures/PictureOperations.h"
#include "pictures/drawing/PictureImages.h"
#include "tests/pictures/PictureFixtures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::pictures::imaging {
namespace {

using test::readBytes;
using test::writeBytes;

using Reader = RgbBlock (*)(const QString&, int&, int&, QSize);

// The readers share one signature, so a test can run the same checks over all of them in a loop;
// the name only serves to tell in a failure message which one was running.
struct ReaderCase {
    const char* name;
    Reader reader;
};

const ReaderCase bmpReader{"BMP", &readBmp};
const ReaderCase gifReader{"GIF", &readGif};
const ReaderCase jpgReader{"JPG", &readJpeg};

// Each test gets a fixture of its own and so an empty folder; the files of one test cannot be seen
// by another.
class ImagingKit : public testing::Test {
protected:
    // A failed write is recorded but does not end the test, because a function that returns a
    // value cannot use ASSERT. Several loops pass the same name again and count on the new bytes
    // taking the place of the old.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }

    // Its destructor removes the folder with everything in it, also when an assertion ends the
    // test early.
    QTemporaryDir dir;
};

TEST_F(ImagingKit, EachReaderReadsItsOwnFormatAndRefusesTheOthers)
{
    // The names all lie about the content: a reader goes by content alone,
    // and only its own format passes.
    const QImage picture = test::filledImage(40, 30, qRgb(10, 120, 230));
    const QString bmp = write(QStringLiteral("a.gif"), test::encodeImage(picture, "bmp"));
    const QString jpg = write(QStringLiteral("b.bmp"), test::encodeImage(picture, "jpeg"));
    const QString gif = write(QStringLiteral("c.jpg"),
                              test::twoColourGif(40, 30, qRgb(10, 120, 230), qRgb(0, 0, 0)));
    const struct {
        QString path;
        ReaderCase own;
        std::vector<ReaderCase> others;
    } cases[] = {
        {bmp, bmpReader, {gifReader, jpgReader}},
        {jpg, jpgReader, {bmpReader, gifReader}},
        {gif, gifReader, {bmpReader, jpgReader}},
    };
    for (const auto& c : cases) {
        int width = 0;
        int height = 0;
        // An empty size as the last argument asks for the picture at its full size; only the JPEG
        // tests below pass a real hint.
        const RgbBlock block = c.own.reader(c.path, width, height, {});
        ASSERT_FALSE(block.isEmpty()) << c.own.name << " reader on its own format";
        EXPECT_EQ(block.size(), QSize(40, 30)) << c.own.name;
        EXPECT_EQ(width, 40) << c.own.name;
        EXPECT_EQ(height, 30) << c.own.name;
        for (const ReaderCase& other : c.others) {
            // No picture can have a side of -7, so finding it unchanged proves that the reader
            // left the caller's variables alone when it refused the file.
            int w = -7;
            int h = -7;
            const RgbBlock refused = other.reader(c.path, w, h, {});
            EXPECT_TRUE(refused.isEmpty()) << other.name << " reader read a " << c.own.name;
            EXPECT_EQ(refused.error(), KitError::WrongFormat) << other.name;
            EXPECT_EQ(w, -7) << "a refused file reports no size";
            EXPECT_EQ(h, -7);
        }
    }
}

TEST_F(ImagingKit, AMissingFileIsReportedAndNeverCreated)
{
    const QString path = dir.filePath(QStringLiteral("none.jpg"));
    // The name ends in .jpg, yet all three readers must give the same answer: a file that is not
    // there is told apart from one with the wrong content.
    for (const ReaderCase& reader : {bmpReader, gifReader, jpgReader}) {
        int width = 5;
        int height = 6;
        const RgbBlock block = reader.reader(path, width, height, {});
        EXPECT_EQ(block.error(), KitError::FileNotFound) << reader.name;
        EXPECT_EQ(width, 5) << reader.name;
        EXPECT_EQ(height, 6) << reader.name;
    }
    int width = 0;
    int height = 0;
    // The reader that picks the format by content has nothing to look at here, and must pass on
    // the missing file rather than report an unknown format.
    EXPECT_EQ(readRgbByContent(path, width, height).error(), KitError::FileNotFound);
    // Opening a file in a mode that also writes would leave an empty file behind, so the name is
    // checked once more after all the reads.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ImagingKit, OnlyRegularFilesAreReadAndNoneBlocks)
{
    // A FIFO with no writer would hold a blocking open forever; a device
    // would be read without end. Every reader refuses both at once.
    const QString fifo = dir.filePath(QStringLiteral("pipe.bmp"));
    // The pipe gets no writer at any time in this test, so a reader that opens it the plain way
    // hangs here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The three sources are a pipe, a character device and a folder, and each has to give the same
    // error.
    const QString sources[] = {fifo, QStringLiteral("/dev/zero"), dir.path()};
    for (const QString& source : sources) {
        for (const ReaderCase& reader : {bmpReader, gifReader, jpgReader}) {
            int width = 5;
            int height = 6;
            const RgbBlock block = reader.reader(source, width, height, {});
            EXPECT_EQ(block.error(), KitError::NotAFile)
                << reader.name << " " << source.toStdString();
            EXPECT_EQ(width, 5);
        }
        int width = 0;
        int height = 0;
        EXPECT_EQ(readRgbByContent(source, width, height).error(), KitError::NotAFile);
        QFile file;
        // The opening step is also checked by itself, so that the refusal is known to come before
        // any format is looked at.
        EXPECT_EQ(openPictureFile(source, file), KitError::NotAFile);
    }
}

TEST_F(ImagingKit, ABmpCutShortIsRefusedWhereItsRowsAreMissing)
{
    // Uncompressed bitmaps of each row layout, cut inside the pixels: Qt's
    // reader would return the picture with the missing rows as allocated.
    const QImage picture = test::filledImage(37, 21, qRgb(200, 30, 90), qRgb(5, 60, 250));
    // At 37 pixels a row does not fill whole groups of four bytes: 24-bit rows take 111 bytes
    // padded to 112, and 8-bit rows 37 padded to 40. A length check that forgets the padding would
    // therefore come out too short.
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"24-bit", test::encodeImage(picture, "bmp")},
        {"8-bit palette", test::paletteBmp(37, 21, 256, qRgb(9, 9, 9))},
        {"bit fields, 56-byte header", test::maskedBmp(picture, 56)},
    };
    for (const auto& c : cases) {
        const QString whole = write(QStringLiteral("whole.bmp"), c.file);
        int width = 0;
        int height = 0;
        // The uncut file has to be readable first; otherwise the errors below could have a cause
        // other than the cut.
        EXPECT_FALSE(readBmp(whole, width, height, {}).isEmpty()) << c.what;
        // One byte off is the smallest cut there is. In the 24-bit file it takes only padding from
        // the last stored row, and the file still counts as cut short. Half the file takes many
        // whole rows.
        for (const qsizetype cut : {qsizetype(1), qsizetype(c.file.size() / 2)}) {
            const QString path = write(QStringLiteral("cut.bmp"), c.file.left(c.file.size() - cut));
            // The sizes are reset because the whole file has just set them to 37 x 21; left alone,
            // they would make the size check below pass without the reader reporting anything.
            width = 0;
            height = 0;
            const RgbBlock block = readBmp(path, width, height, {});
            EXPECT_EQ(block.error(), KitError::Truncated) << c.what << ", " << cut << " bytes off";
            EXPECT_EQ(QSize(width, height), QSize(37, 21)) << "the header's size is still told";
            EXPECT_EQ(readRgbByContent(path, width, height).error(), KitError::Truncated);
        }
    }
}

TEST_F(ImagingKit, AJpegCutShortIsRefused)
{
    // Photos of the corpus, baseline and progressive, cut inside their
    // scans and just before their end marker: libjpeg would fill what is
    // missing with grey and only warn.
    const QString corpus = test::corpusFolder();
    if (corpus.isEmpty()) {
        GTEST_SKIP() << "the picture corpus (VISTAMOND_TESTDATA) is not there";
    }
    for (const char* name : {"photos/iptc.jpg", "jpeg/good/cat.jpg"}) {
        const QByteArray photo = readBytes(corpus + QLatin1Char('/') + QLatin1String(name));
        ASSERT_FALSE(photo.isEmpty()) << name;
        int width = 0;
        int height = 0;
        const QString whole = write(QStringLiteral("whole.jpg"), photo);
        const RgbBlock full = readJpeg(whole, width, height, {});
        ASSERT_FALSE(full.isEmpty()) << name;
        // The size of the whole photo is kept as the reference, since width and height are reused
        // for the cut copies.
        const QSize size(width, height);
        // A JPEG ends with a two-byte marker, so the smallest cut takes that marker away and
        // leaves the scan data complete. The other two cuts lose a third and a half of the file.
        for (const qsizetype cut : {qsizetype(2), photo.size() / 3, photo.size() / 2}) {
            const QString path = write(QStringLiteral("cut.jpg"), photo.left(photo.size() - cut));
            width = 0;
            height = 0;
            // The hint asks for a small picture, so this also covers scaled decoding: the missing
            // data must be noticed there too, and the size reported must still be the unscaled
            // one.
            const RgbBlock block = readJpeg(path, width, height, QSize(80, 60));
            EXPECT_EQ(block.error(), KitError::Truncated) << name << ", " << cut << " bytes off";
            EXPECT_EQ(QSize(width, height), size)
                << name << ", " << cut << " bytes off: the header's size is still told";
            EXPECT_EQ(readRgbByContent(path, width, height).error(), KitError::Truncated);
            // The same file then goes through the whole conversion, to see that the reader's error
            // reaches the caller as a text that tells what is wrong.
            const LogoFile logo = makeLogoFile(path, path);
            EXPECT_FALSE(logo.ok());
            EXPECT_TRUE(logo.failure.contains(QLatin1String("cut off")))
                << logo.failure.toStdString();
        }
    }
}

// A JPEG whose frame header declares another size than it holds.
QByteArray withJpegSize(QByteArray jpeg, int width, int height)
{
    // The search starts after the two-byte start marker. The bound keeps i + 8, the last byte
    // written below, inside the data.
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        if (quint8(jpeg[i]) == 0xFF &&
            (quint8(jpeg[i + 1]) == 0xC0 || quint8(jpeg[i + 1]) == 0xC2)) {
            // Marker, segment length and sample precision take five bytes; then come the height
            // and the width, two bytes each with the high byte first. A width of 20000 is 0x4E20
            // and is stored as 4E 20.
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xff);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xff);
            break;
        }
    }
    // If no baseline or progressive frame header is found, the bytes come back unchanged.
    return jpeg;
}

TEST_F(ImagingKit, OversizedPicturesAreRefusedWithTheirSizeReported)
{
    // The files hold almost no pixel data, so they can only be refused for their size if the
    // declared size is checked before the pixels are decoded.
    const QByteArray smallJpeg =
        test::encodeImage(test::filledImage(16, 16, qRgb(1, 2, 3)), "jpeg");
    // The two limits are tested apart. A 40000 x 8 picture needs little memory at four bytes a
    // pixel, about 1.3 MB, and fails by its side alone; 9000 x 9000 keeps within the sides but
    // needs 324,000,000 bytes. A negative BMP height means rows stored from the top, so -40000 is
    // reported as 40000.
    const struct {
        const char* what;
        QString path;
        ReaderCase reader;
        int width;
        int height;
    } cases[] = {
        // Wider than 32767 pixels, tiny in memory.
        {"wide BMP", write(QStringLiteral("wide.bmp"), test::bmpHeaderOnly(32768, 1)), bmpReader,
         32768, 1},
        {"top-down high BMP", write(QStringLiteral("high.bmp"), test::bmpHeaderOnly(1, -40000)),
         bmpReader, 1, 40000},
        // 9000 x 9000 fits the sides but needs over 256 MiB.
        {"large BMP", write(QStringLiteral("large.bmp"), test::bmpHeaderOnly(9000, 9000)),
         bmpReader, 9000, 9000},
        {"large JPG", write(QStringLiteral("large.jpg"), withJpegSize(smallJpeg, 20000, 20000)),
         jpgReader, 20000, 20000},
        {"wide JPG", write(QStringLiteral("wide.jpg"), withJpegSize(smallJpeg, 40000, 8)),
         jpgReader, 40000, 8},
    };
    for (const auto& c : cases) {
        int width = 0;
        int height = 0;
        const RgbBlock block = c.reader.reader(c.path, width, height, {});
        // Unlike a file of the wrong format, a picture that is too large does report its size, so
        // that the caller can tell the user what it found.
        EXPECT_EQ(block.error(), KitError::TooLarge) << c.what;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }

    // A GIF's logical screen counts even when its frame is small.
    QByteArray gif = test::twoColourGif(4, 4, qRgb(0, 0, 0), qRgb(255, 255, 255));
    // The six bytes of the GIF signature come first, so offset 6 is the width of the logical
    // screen. The 4 x 4 frame inside stays as it was.
    test::putLe16(gif, 6, 33000);
    int width = 0;
    int height = 0;
    EXPECT_EQ(readGif(write(QStringLiteral("screen.gif"), gif), width, height, {}).error(),
              KitError::TooLarge);
    EXPECT_EQ(width, 33000);
}

TEST_F(ImagingKit, JpegDecodesScaledButReportsItsOwnSize)
{
    const QString path =
        write(QStringLiteral("big.jpg"),
              test::encodeImage(test::filledImage(2400, 1800, qRgb(200, 40, 90)), "jpeg"));
    int width = 0;
    int height = 0;
    // The hint is a lower bound, not an exact size. At one eighth the picture would be 300 x 225,
    // too small for 320 x 400; a quarter gives 600 x 450 and covers it. The exact size is left to
    // a later resize.
    const RgbBlock scaled = readJpeg(path, width, height, QSize(320, 400));
    ASSERT_FALSE(scaled.isEmpty());
    EXPECT_EQ(width, 2400);
    EXPECT_EQ(height, 1800);
    EXPECT_GE(scaled.width(), 320);
    EXPECT_GE(scaled.height(), 400);
    EXPECT_LT(scaled.width(), 2400) << "the decoder's own scaling was not used";
    const QRgb centre = scaled.pixel(scaled.width() / 2, scaled.height() / 2);
    // JPEG is lossy even for a flat colour, so each channel may be off by a few levels.
    EXPECT_NEAR(qRed(centre), 200, 4);
    EXPECT_NEAR(qGreen(centre), 40, 4);
    EXPECT_NEAR(qBlue(centre), 90, 4);

    // Without a hint the same file is decoded at its own size, which shows that the smaller result
    // above came from the hint.
    const RgbBlock full = readJpeg(path, width, height, {});
    EXPECT_EQ(full.size(), QSize(2400, 1800));
}

TEST_F(ImagingKit, JpegIsTurnedUprightByItsExifOrientation)
{
    // Left half red, right half blue, stored 60 x 20; orientation 6 means
    // "turn 90 degrees clockwise to view", so the upright picture is 20 x 60
    // with red on top.
    QImage stored(60, 20, QImage::Format_RGB32);
    stored.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 20; ++y) {
        // The image is blue already; the first 30 of the 60 pixels in each row become red. Each
        // RGB32 pixel is one QRgb, so a row can be filled as an array.
        std::fill_n(reinterpret_cast<QRgb*>(stored.scanLine(y)), 30, qRgb(255, 0, 0));
    }
    const QString path = write(QStringLiteral("turned.jpg"),
                               test::withExifOrientation(test::encodeImage(stored, "jpeg", 95), 6));
    int width = 0;
    int height = 0;
    const RgbBlock block = readJpeg(path, width, height, {});
    ASSERT_FALSE(block.isEmpty());
    // The size reported is the one after turning, so it agrees with the block and not with the 60
    // x 20 that the file's frame header holds.
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 60);
    EXPECT_EQ(block.size(), QSize(20, 60));
    // Red should fill the upper 30 rows and blue the lower 30, so rows 5 and 55 lie well away from
    // the border, where compression mixes the two. The limits leave room for its losses elsewhere.
    EXPECT_GT(qRed(block.pixel(10, 5)), 200);
    EXPECT_GT(qBlue(block.pixel(10, 55)), 200);

    // Scaled decoding honours the orientation too: the hint is upright.
    const QString large =
        write(QStringLiteral("turned-large.jpg"),
              test::withExifOrientation(
                  test::encodeImage(test::filledImage(3000, 1000, qRgb(9, 9, 9)), "jpeg"), 6));
    // Upright, the picture is 1000 x 3000, so its width decides the scale: a quarter would give
    // only 250 columns, fewer than the 320 asked for.
    const RgbBlock scaled = readJpeg(large, width, height, QSize(320, 400));
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 3000);
    EXPECT_GE(scaled.width(), 320);
    EXPECT_GE(scaled.height(), 400);
    EXPECT_LT(scaled.height(), 3000);
}

TEST_F(ImagingKit, EveryExifOrientationTurnsThePictureAsItsTransformationSays)
{
    // A picture with no symmetry, 6 x 4 in blocks of 8 pixels; every
    // orientation of the same JPEG data decodes to the same stored pixels,
    // turned as the EXIF transformation composes Qt's mirror and quarter
    // turns.
    QImage stored(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < stored.height(); ++y) {
        for (int x = 0; x < stored.width(); ++x) {
            // The last block column is 5 and the last block row 3, so red ends at 200, green at
            // 180 and blue at 50; no channel leaves its range of 0 to 255. Blocks of 8 also match
            // the grid that JPEG compresses in, which keeps the losses low.
            stored.setPixel(x, y, qRgb(x / 8 * 40, y / 8 * 60, 200 - x / 8 * 30));
        }
    }
    const QByteArray jpeg = test::encodeImage(stored, "jpeg", 95);
    int width = 0;
    int height = 0;
    // The reference is the decoded JPEG, not the picture drawn above. Compression changes some
    // pixels, but each file here carries the same compressed data, so the results can be compared
    // exactly.
    const QImage reference =
        imageOf(readJpeg(write(QStringLiteral("plain.jpg"), jpeg), width, height, {}));
    ASSERT_FALSE(reference.isNull());
    // With y pointing down, a rotation by 90 degrees turns the picture clockwise.
    const QTransform quarter = QTransform().rotate(90);
    // Orientations 5 and 7 are a quarter turn followed by a mirror. For 5, the turn moves stored
    // pixel (x, y) to (31 - y, x), and the horizontal mirror then moves it to (y, x): rows and
    // columns change places.
    const struct {
        int orientation;
        QImage upright;
    } cases[] = {
        {1, reference},
        {2, reference.mirrored(true, false)},
        {3, reference.mirrored(true, true)},
        {4, reference.mirrored(false, true)},
        {5, reference.transformed(quarter).mirrored(true, false)},
        {6, reference.transformed(quarter)},
        {7, reference.transformed(quarter).mirrored(false, true)},
        {8, reference.transformed(QTransform().rotate(270))},
    };
    for (const auto& c : cases) {
        const QString path = write(QStringLiteral("turned-%1.jpg").arg(c.orientation),
                                   test::withExifOrientation(jpeg, c.orientation));
        const RgbBlock block = readJpeg(path, width, height, {});
        ASSERT_FALSE(block.isEmpty()) << c.orientation;
        // Orientations 5 to 8 swap the sides, so the 48 x 32 picture is reported as 32 x 48.
        EXPECT_EQ(QSize(width, height), c.upright.size()) << c.orientation;
        // Images of different formats do not compare as equal, so the expected one is brought to
        // the format that imageOf returns.
        EXPECT_EQ(imageOf(block), c.upright.convertToFormat(QImage::Format_RGB32))
            << "orientation " << c.orientation;
    }
}

TEST(RgbBlock, CopiesSharePixelsUntilOneIsWrittenAndTheWindowsSeeThemUncopied)
{
    RgbBlock block = RgbBlock::allocate(3, 2);
    ASSERT_FALSE(block.isEmpty());
    for (int y = 0; y < 2; ++y) {
        std::fill_n(block.scanLine(y), 3, rgbPixel(10, 20, 30));
    }
    const RgbBlock copy = block;
    // The copy is made before this write, so the block must take pixels of its own here; otherwise
    // the change would show in the copy as well.
    block.scanLine(1)[2] = rgbPixel(200, 0, 0);
    EXPECT_EQ(copy.pixel(2, 1), rgbPixel(10, 20, 30)) << "the copy changed with the original";
    EXPECT_EQ(block.pixel(2, 1), rgbPixel(200, 0, 0));

    // The image is a view of the block's pixels and keeps them when the
    // block is gone; writing to it leaves the block alone.
    QImage image = imageOf(block);
    // The equal addresses prove that no pixels were copied. Reading through a const block matters:
    // the writing form of scanLine may first separate the block from the image that shares its
    // pixels, and the addresses would then differ.
    EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar*>(std::as_const(block).scanLine(0)));
    EXPECT_EQ(image.pixel(2, 1), qRgb(200, 0, 0));
    // This lets go of the block's hold on the pixels, so the next read works only if the image
    // holds them as well.
    block = RgbBlock();
    EXPECT_EQ(image.pixel(0, 0), qRgb(10, 20, 30));
    image.setPixel(0, 0, qRgb(1, 1, 1));
    EXPECT_EQ(imageOf(copy).pixel(0, 0), qRgb(10, 20, 30));

    // Sizes no block can have; a translucent image keeps its colours.
    EXPECT_EQ(RgbBlock::allocate(0, 5).error(), KitError::BadSize);
    // One pixel beyond the longest side is a bad size even for a single row. With both sides at
    // the limit each side is allowed, and it is the memory for the whole picture that is too much.
    EXPECT_EQ(RgbBlock::allocate(maxPictureSide + 1, 1).error(), KitError::BadSize);
    EXPECT_EQ(RgbBlock::allocate(maxPictureSide, maxPictureSide).error(), KitError::TooLarge);
    // Emptiness carries over in both directions: an empty block gives a null image, and a null
    // image gives an empty block with an error.
    EXPECT_TRUE(imageOf(RgbBlock()).isNull());
    EXPECT_EQ(blockOf(QImage()).error(), KitError::Undecodable);
    QImage translucent(2, 1, QImage::Format_ARGB32);
    // The pixels are fully transparent but not premultiplied, so their colour is still there. A
    // conversion that blends with black or goes through a premultiplied format would lose it and
    // give black.
    translucent.fill(qRgba(0, 128, 255, 0));
    EXPECT_EQ(blockOf(translucent).pixel(1, 0), rgbPixel(0, 128, 255));
}

TEST_F(ImagingKit, BmpHeaderFormsBeyondQtsOwnAreRead)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    // All six colours differ, so swapped channels, swapped rows or a start at the wrong offset
    // each show as a wrong pixel.
    const QRgb colours[] = {qRgb(255, 0, 0),  qRgb(0, 255, 0),    qRgb(0, 0, 255),
                            qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(255, 255, 255)};
    for (int i = 0; i < 6; ++i) {
        picture.setPixel(i % 3, i / 3, colours[i]);
    }
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"52-byte header", test::maskedBmp(picture, 52)},
        {"56-byte header", test::maskedBmp(picture, 56)},
        {"alpha bit fields after a 40-byte header", test::maskedBmp(picture, 40, true)},
    };
    for (const auto& c : cases) {
        int width = 0;
        int height = 0;
        const RgbBlock block =
            readBmp(write(QStringLiteral("masked.bmp"), c.file), width, height, {});
        ASSERT_FALSE(block.isEmpty()) << c.what;
        ASSERT_EQ(block.size(), QSize(3, 2)) << c.what;
        for (int i = 0; i < 6; ++i) {
            // BMP stores the colours without loss, so they have to match exactly. That fails as
            // soon as the masks are read from the wrong place or taken as part of the pixels.
            EXPECT_EQ(block.pixel(i % 3, i / 3), colours[i]) << c.what << " pixel " << i;
        }
    }

    // A colour count above what 8 bits can index is cut to 256.
    int width = 0;
    int height = 0;
    const RgbBlock block =
        readBmp(write(QStringLiteral("palette.bmp"), test::paletteBmp(5, 3, 300, qRgb(12, 34, 56))),
                width, height, {});
    ASSERT_FALSE(block.isEmpty());
    EXPECT_EQ(block.pixel(4, 2), qRgb(12, 34, 56));
}

TEST(ImagingKitResize, GivesExactlyTheSizeAndKeepsAFlatColour)
{
    const RgbBlock flat = blockOf(test::filledImage(97, 61, qRgb(17, 130, 251)));
    // The sizes cover enlarging, shrinking to a single pixel, 300 x 7, which grows one side and
    // shrinks the other, and the unchanged size. In a flat picture any averaging whose weights do
    // not add up to one shows as a shift of the colour.
    for (const QSize size : {QSize(320, 400), QSize(1, 1), QSize(300, 7), QSize(97, 61)}) {
        const RgbBlock resized = resize(flat, size.width(), size.height());
        ASSERT_EQ(resized.size(), size);
        // About seven samples a side are enough for a flat picture. The lower bound of 1 is needed
        // for sides shorter than seven: 1 / 7 is 0, and the loop would never end.
        for (int y = 0; y < size.height(); y += std::max(1, size.height() / 7)) {
            for (int x = 0; x < size.width(); x += std::max(1, size.width() / 7)) {
                ASSERT_EQ(resized.pixel(x, y), qRgb(17, 130, 251)) << x << "," << y;
            }
        }
    }
    // A side of zero and a side beyond the limit are faults of the size asked for, while an empty
    // source is a fault of the picture; the errors keep the two apart.
    EXPECT_EQ(resize(flat, 0, 400).error(), KitError::BadSize);
    EXPECT_EQ(resize(flat, 320, 40000).error(), KitError::BadSize);
    EXPECT_EQ(resize(RgbBlock(), 320, 400).error(), KitError::Undecodable);
}

TEST(ImagingKitResize, FineDetailDoesNotAlias)
{
    // A checkerboard of single pixels has no colour of its own at a coarser
    // scale: shrunk by any factor it must become an even grey. Sampling
    // without averaging would give moire bands of black and white.
    for (const QSize source : {QSize(4032, 3024), QSize(1000, 777), QSize(641, 401)}) {
        QImage board(source, QImage::Format_RGB32);
        for (int y = 0; y < source.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(board.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                // Pixels whose coordinates add up to an odd number are white, the others black, so
                // each pixel differs from its four direct neighbours.
                row[x] = (x + y) % 2 ? 0xffffffffu : 0xff000000u;
            }
        }
        const RgbBlock resized = resize(blockOf(board), 320, 400);
        ASSERT_EQ(resized.size(), QSize(320, 400));
        int worst = 0;
        // The outermost pixels see the board's edge; the inside must be even.
        for (int y = 2; y < 398; ++y) {
            for (int x = 2; x < 318; ++x) {
                // The board is grey throughout, so one channel stands for all three. An even mix
                // of 0 and 255 is 127.5, and the largest distance from 128 is kept.
                worst = std::max(worst, std::abs(qGreen(resized.pixel(x, y)) - 128));
            }
        }
        // Bands of black and white would be off by up to 128, so a limit of 10 leaves room for
        // filter ripple and rounding but not for them.
        EXPECT_LE(worst, 10) << source.width() << "x" << source.height();
    }
}

TEST(ImagingKitQuantize, PaletteIsBlueGreenRedZeroAndFewColoursKeepTheirValues)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 200, 0), qRgb(10, 20, 250), qRgb(90, 90, 90)};
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The picture is a grid of blocks 16 x 12 pixels in size, and each block takes the
            // next of the four colours both to the right and downwards.
            picture.setPixel(x, y, colours[(x / 16 + y / 12) % 4]);
        }
    }
    const RgbBlock block = blockOf(picture);
    std::vector<quint8> indices(64 * 48);
    std::array<quint8, 1024> palette{};
    for (int i = 0; i < 256; ++i) {
        // Each entry starts with its own number in the blue byte, so an entry that quantize leaves
        // alone can be recognised afterwards.
        palette[4 * i] = quint8(i);
    }
    // A result of 1 means success; the refusals tested further down are only required to give
    // something else.
    ASSERT_EQ(quantize(block, indices, 64, 48, 256, palette), 1);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int i = indices[y * 64 + x];
            const QRgb wanted = picture.pixel(x, y);
            // The channels are compared one by one, because the table keeps blue, green, red and a
            // zero, the order of a BMP colour table.
            ASSERT_EQ(palette[4 * i], qBlue(wanted)) << x << "," << y;
            ASSERT_EQ(palette[4 * i + 1], qGreen(wanted));
            ASSERT_EQ(palette[4 * i + 2], qRed(wanted));
            ASSERT_EQ(palette[4 * i + 3], 0);
        }
    }
    // Entries the picture does not need keep what they held.
    EXPECT_EQ(palette[4 * 255], 255);
}

// Smooth ramps with a fine pattern over them: thousands of colours in a
// 160 x 120 picture.
QImage rampsWithPattern()
{
    QImage picture(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            // The pattern takes the values 0, 3 and so on up to 30. It makes neighbouring pixels
            // differ, so that the picture does not fall apart into a few flat areas.
            const int noise = ((x * 7 + y * 13) % 11) * 3;
            // Red climbs from 0 to 255 across the width before the pattern is added. The sums can
            // pass 255, for instance 238 + 30 in green on the last row, and wrap round, which adds
            // sharp edges to the ramps.
            picture.setPixel(x, y,
                             qRgb((x * 255 / 159 + noise) % 256, (y * 2 + noise) % 256,
                                  (x + y + 3 * noise) % 256));
        }
    }
    return picture;
}

// With no error passed on, every pixel gets a palette colour nearest to its
// own (by RGB distance), whichever cell of the colour lookup it falls in:
// a photo-like spread of many colours over fewer palette entries, and the
// same remapped by libimagequant as a check that both agree on distances.
TEST(ImagingKitQuantize, WithoutDitheringEveryPixelGetsANearestColour)
{
    const QImage picture = rampsWithPattern();
    const RgbBlock block = blockOf(picture);
    for (const auto remap : {QuantizeOptions::Remap::Own, QuantizeOptions::Remap::Library}) {
        for (const int colours : {256, 37, 2}) {
            std::vector<quint8> indices(160 * 120);
            std::array<quint8, 1024> palette{};
            QuantizeOptions options = logoQuantizeOptions();
            // Dithering passes the error of one pixel on to others, which may rightly give them a
            // colour that is not nearest to their own; only without it does the check below hold.
            options.dithering = 0;
            options.remap = remap;
            ASSERT_EQ(quantize(block, indices, 160, 120, colours, palette, options), 1);
            // The squared distance is enough, since only the order of the distances counts. The
            // table holds blue first, hence the offsets.
            const auto distance = [&](int entry, QRgb colour) {
                const int db = palette[4 * entry] - qBlue(colour);
                const int dg = palette[4 * entry + 1] - qGreen(colour);
                const int dr = palette[4 * entry + 2] - qRed(colour);
                return dr * dr + dg * dg + db * db;
            };
            int worse = 0;
            for (int y = 0; y < 120; ++y) {
                for (int x = 0; x < 160; ++x) {
                    const QRgb colour = picture.pixel(x, y);
                    const int chosen = indices[size_t(y) * 160 + x];
                    // An index beyond the colours asked for would point into the part of the table
                    // that is still zero and be measured against a black that is not in the
                    // palette.
                    ASSERT_LT(chosen, colours);
                    int nearest = distance(0, colour);
                    // The nearest entry is found by trying all of them, which is slow but needs no
                    // lookup structure that could share a fault with the code under test.
                    for (int entry = 1; entry < colours; ++entry) {
                        nearest = std::min(nearest, distance(entry, colour));
                    }
                    // libimagequant compares in its own colour space, so it
                    // may pick another colour now and then; ours never does.
                    if (distance(chosen, colour) > nearest) {
                        // Only a colour that is truly farther away counts. Two entries at the same
                        // distance are both right, so the choice between them is free.
                        ++worse;
                    }
                }
            }
            if (remap == QuantizeOptions::Remap::Own) {
                EXPECT_EQ(worse, 0) << colours << " colours";
            } else {
                // Up to a tenth of the 19200 pixels, fewer than 1920, may differ in the library's
                // choice; many more would mean that the two do not measure the same thing.
                EXPECT_LT(worse, 160 * 120 / 10) << colours << " colours";
            }
        }
    }
}

// A picture of no more colours than the palette holds keeps each of them
// exactly, dithered or not: one flat colour, two that differ by one level
// (which share every cell of a colour histogram), and 256 distinct ones.
TEST(ImagingKitQuantize, FewColoursAreKeptExactly)
{
    struct Case {
        const char* name;
        int colours;
        // The lambdas below each have a type of their own, and std::function lets them stand in
        // one array.
        std::function<QRgb(int x, int y)> pixel;
    };
    const Case cases[] = {
        {"one colour", 1, [](int, int) { return qRgb(37, 201, 90); }},
        {"two close colours", 2,
         [](int x, int y) { return (x + y) % 2 ? qRgb(100, 100, 100) : qRgb(101, 100, 100); }},
        {"256 colours", 256,
         [](int x, int y) {
             // The 3072 pixels go through the 256 colours twelve times. Red equals i, so no two of
             // the colours are the same, whatever the other channels do.
             const int i = (y * 64 + x) % 256;
             return qRgb(i, (i * 7) % 256, 255 - i);
         }},
    };
    for (const Case& c : cases) {
        QImage picture(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                picture.setPixel(x, y, c.pixel(x, y));
            }
        }
        const RgbBlock block = blockOf(picture);
        // Dithering must make no difference here: a pixel whose exact colour is in the palette
        // leaves no error to pass on.
        for (const float dithering : {0.0f, 0.75f}) {
            std::vector<quint8> indices(64 * 48);
            std::array<quint8, 1024> palette{};
            // The fill leaves a fourth byte other than zero in every entry. Entries that quantize
            // writes have a zero there, so the two can be told apart.
            palette.fill(0xee);
            QuantizeOptions options = logoQuantizeOptions();
            options.dithering = dithering;
            ASSERT_EQ(quantize(block, indices, 64, 48, 256, palette, options), 1) << c.name;
            int written = 0;
            // Counting stops at the first entry that still has the fill, so this relies on the
            // entries being written from 0 upwards without gaps.
            while (written < 256 && palette[4 * written + 3] == 0) {
                ++written;
            }
            // There must be neither too few entries nor spare ones; the flat picture, for example,
            // uses exactly one.
            EXPECT_EQ(written, c.colours) << c.name;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int i = indices[y * 64 + x];
                    ASSERT_LT(i, written) << c.name;
                    const QRgb got = qRgb(palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]);
                    // The colour must be exact, not just near. In the second case the two colours
                    // are one level of red apart, so merging them would be off by only that one
                    // level.
                    ASSERT_EQ(got, picture.pixel(x, y))
                        << c.name << " at " << x << "," << y << ", dithering " << dithering;
                }
            }
        }
    }
}

// A picture of many colours gets a palette of distinct entries, as many as
// asked for, every index within them, from either palette chooser.
TEST(ImagingKitQuantize, ThePaletteHoldsNoDuplicates)
{
    const RgbBlock block = blockOf(rampsWithPattern());
    for (const auto chooser : {QuantizeOptions::Palette::Own, QuantizeOptions::Palette::Library}) {
        // The sizes run from a full table to 2, the fewest colours that still leave a choice.
        for (const int colours : {256, 16, 2}) {
            std::vector<quint8> indices(160 * 120);
            std::array<quint8, 1024> palette{};
            palette.fill(0xee);
            QuantizeOptions options = logoQuantizeOptions();
            options.palette = chooser;
            ASSERT_EQ(quantize(block, indices, 160, 120, colours, palette, options), 1);
            std::set<QRgb> entries;
            int written = 0;
            while (written < 256 && palette[4 * written + 3] == 0) {
                // The set drops repeated colours while the counter goes on, so the two differ as
                // soon as one colour stands in the table twice.
                entries.insert(
                    qRgb(palette[4 * written + 2], palette[4 * written + 1], palette[4 * written]));
                ++written;
            }
            EXPECT_EQ(int(entries.size()), written) << colours << " colours: a duplicate entry";
            if (chooser == QuantizeOptions::Palette::Own) {
                // The picture has far more colours than any size asked for, so the own chooser has
                // to fill the table completely. The library may settle for fewer.
                EXPECT_EQ(written, colours);
            } else {
                EXPECT_LE(written, colours);
            }
            // The highest index is compared with the entries really written, not with the number
            // asked for, because the library may write fewer.
            EXPECT_LT(*std::max_element(indices.begin(), indices.end()), written);
        }
    }
}

TEST(ImagingKitQuantize, RefusesWhatItCannotDo)
{
    const RgbBlock block = blockOf(test::filledImage(8, 8, qRgb(1, 2, 3)));
    std::vector<quint8> indices(64);
    std::array<quint8, 1024> palette{};
    // An 8-bit index reaches no further than entry 255, so 257 colours cannot be expressed.
    EXPECT_NE(quantize(block, indices, 8, 8, 257, palette), 1);
    // The block is 8 x 8, so a height of 9 does not agree with it and would mean reading a row
    // that is not there.
    EXPECT_NE(quantize(block, indices, 8, 9, 256, palette), 1);
    EXPECT_NE(quantize(RgbBlock(), indices, 8, 8, 256, palette), 1);
    // Ten places cannot take the 64 indices; the call has to notice this before it writes past the
    // end.
    std::vector<quint8> tooFew(10);
    EXPECT_NE(quantize(block, tooFew, 8, 8, 256, palette), 1);
}

TEST(ImagingKitWriter, RowsArePaddedAndStoredBottomUp)
{
    // Width 3 needs one byte of padding per row; Qt's reader shows whether
    // the rows and the table came out where they belong.
    const std::vector<quint8> indices = {0, 1, 2, 3, 4, 5};
    std::array<quint8, 1024> palette{};
    for (int i = 0; i < 6; ++i) {
        // The factors differ per channel, so a mix-up of blue, green and red shows in the decoded
        // image. The largest value is 40 * 5 = 200, which still fits a byte.
        palette[4 * i] = quint8(10 * i);     // blue
        palette[4 * i + 1] = quint8(20 * i); // green
        palette[4 * i + 2] = quint8(40 * i); // red
    }
    const QByteArray file = encodeColormappedBmp(indices, 3, 2, 8, 256, palette);
    // Both headers, the full table of 256 entries and two rows of 3 pixels padded to 4 make 14 +
    // 40 + 1024 + 8 = 1086 bytes.
    ASSERT_EQ(file.size(), 14 + 40 + 1024 + 4 * 2);
    const QImage image = QImage::fromData(file, "bmp");
    ASSERT_EQ(image.size(), QSize(3, 2));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(image.pixel(i % 3, i / 3), qRgb(40 * i, 20 * i, 10 * i)) << i;
    }

    // Only 8 bits a pixel can be written, so 4 is refused. The second call asks for 3 x 3 pixels
    // but has only six indices; both give an empty result rather than a broken file.
    EXPECT_TRUE(encodeColormappedBmp(indices, 3, 2, 4, 256, palette).isEmpty());
    EXPECT_TRUE(encodeColormappedBmp(indices, 3, 3, 8, 256, palette).isEmpty());
}

TEST(ImagingKitWriter, ReplacesOnlyWithACompleteFile)
{
    QTemporaryDir dir;
    const std::vector<quint8> indices(4, 0);
    std::array<quint8, 1024> palette{};
    // A folder that does not exist: nothing is written and nothing created.
    const QString nowhere = dir.filePath(QStringLiteral("missing/out.bmp"));
    EXPECT_FALSE(writeIndexedBmp(nowhere, indices, 2, 2, 8, 256, palette));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));

    const QString path = dir.filePath(QStringLiteral("out.bmp"));
    ASSERT_TRUE(writeBytes(path, "old"));
    ASSERT_TRUE(writeIndexedBmp(path, indices, 2, 2, 8, 256, palette));
    // The size proves that the new picture has taken the place of the three old bytes. Rows of 2
    // pixels are padded to 4, so the pixels take 8 bytes.
    EXPECT_EQ(readBytes(path).size(), 14 + 40 + 1024 + 8);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.bmp")})
        << "the temporary file was left behind";

    // Permission bits do not hold root back, so the read-only case below would prove nothing
    // there.
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root, which may write any file";
    }
    const QString locked = dir.filePath(QStringLiteral("locked.bmp"));
    ASSERT_TRUE(writeBytes(locked, "keep"));
    // Only the file is read-only; its folder can still be written. Renaming a new file over it
    // would therefore succeed, so the refusal has to come from looking at the file's own
    // permissions.
    QFile::setPermissions(locked, QFile::ReadOwner);
    QString failure;
    EXPECT_FALSE(writeFileReplacing(locked, "new", &failure));
    EXPECT_FALSE(failure.isEmpty());
    // After a refusal the old content has to be whole, not emptied or half replaced.
    EXPECT_EQ(readBytes(locked), "keep");
}

// A new file is written beside its name and linked into place: it has
// the mode a created file gets, no temporary file stays behind, and a name
// that holds a file by then is replaced the careful way.
TEST(ImagingKitWriter, ANewFileAppearsWholeWithTheCreatedMode)
{
    QTemporaryDir dir;
    // The test sets a mask of its own, so the expected mode does not depend on the environment: a
    // file created with 0666 loses the bits 027 and ends up as 0640.
    const mode_t mask = ::umask(027);
    const QString path = dir.filePath(QStringLiteral("new.bmp"));
    // The result is kept and checked only after the mask is back. A failed ASSERT here would leave
    // the test at once, and later tests in the process would run with the wrong mask.
    const bool written = writeFileReplacing(path, "fresh bytes");
    ::umask(mask);
    ASSERT_TRUE(written);
    EXPECT_EQ(readBytes(path), "fresh bytes");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // The mask leaves only the permission bits, without the file type. A temporary file made for
    // its owner alone would show as 0600 if its mode were not adjusted.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(status.st_nlink, 1u) << "the temporary name still links the file";
    // Hidden files are listed too, so a temporary file whose name begins with a dot cannot go
    // unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("new.bmp")});
    // The name now holds a file, so this second call takes the replacing path instead of the one
    // for new files.
    ASSERT_TRUE(writeFileReplacing(path, "second"));
    EXPECT_EQ(readBytes(path), "second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("new.bmp")});
}

TEST(ImagingKitWriter, WhatIsNotARegularFileIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.bmp"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // /dev/null is safe to aim at: as root the write would replace the
    // device node with a plain file, which is the fault this guards.
    const struct {
        QString path;
        mode_t type;
    } cases[] = {{fifo, S_IFIFO}, {folder, S_IFDIR}, {QStringLiteral("/dev/null"), S_IFCHR}};
    for (const auto& c : cases) {
        QString failure;
        EXPECT_FALSE(writeFileReplacing(c.path, "new", &failure)) << c.path.toStdString();
        // The text has to name the real reason; a write that failed by chance, say for lack of
        // permission, would not satisfy the test.
        EXPECT_TRUE(failure.contains(QLatin1String("not a regular file"))) << failure.toStdString();
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(c.path).constData(), &status), 0);
        // The type bits are read again after the attempt. A pipe, folder or device replaced by a
        // plain file would show as a regular file here.
        EXPECT_EQ(status.st_mode & S_IFMT, c.type) << c.path.toStdString() << " was replaced";
    }
    // Pipes are listed only when system entries are asked for. The folder is missing from the
    // expected list because directories are not asked for, and any further name would be a
    // leftover temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("pipe.bmp")});
}

TEST(ImagingKitDraw, PaintsIntoTheRectangleAndClipsToTheCanvas)
{
    QImage canvas(10, 10, QImage::Format_RGB32);
    canvas.fill(qRgb(0, 0, 0));
    const RgbBlock red = blockOf(test::filledImage(4, 4, qRgb(255, 0, 0)));
    // The rectangle would reach from 8 to 11 both ways, but the canvas ends at 9, so only a corner
    // of 2 x 2 pixels can be painted.
    draw(canvas, red, 4, 4, 8, 8, 4, 4, 0);
    EXPECT_EQ(canvas.pixel(9, 9), qRgb(255, 0, 0));
    // This pixel touches the corner of the rectangle from outside and must stay black.
    EXPECT_EQ(canvas.pixel(7, 7), qRgb(0, 0, 0));
    // Stretched over a rectangle of another size.
    draw(canvas, red, 4, 4, 0, 0, 6, 2, 0);
    // The rectangle is 6 wide and 2 high, so (5, 1) is its last pixel and the one below already
    // lies outside. The 4 x 4 source thus grows across and shrinks down.
    EXPECT_EQ(canvas.pixel(5, 1), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(5, 2), qRgb(0, 0, 0));
    // Nothing to draw, or nowhere: the canvas stays.
    QImage none;
    draw(none, red, 4, 4, 0, 0, 4, 4, 0);
    draw(canvas, RgbBlock(), 0, 0, 0, 0, 4, 4, 0);
    // This rectangle ends at -17 and does not touch the canvas at all.
    draw(canvas, red, 4, 4, -20, -20, 4, 4, 0);
    // The stretched picture covered only rows 0 and 1, so this pixel was still black before the
    // last calls. It lies inside the 4 x 4 area named for the empty block, and would change if
    // that call painted anything but black.
    EXPECT_EQ(canvas.pixel(0, 3), qRgb(0, 0, 0));
}

} // namespace
} // namespace vistamond::pictures::imaging
