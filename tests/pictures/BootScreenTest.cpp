// SPDX-License-Identifier: GPL-3.0-or-later
// The boot screen: the palette rotation, the picture as the PC shows it
// (width doubled, 4:3, nearest neighbour, black around), and what a file
// whose animation cannot run gets.
#include "pictures/BootScreen.h"
#include "pictures/drawing/PictureImages.h"

#include "tests/pictures/BootFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using namespace vistamond;
using pictures::BootScreen;
using pictures::Palette;
using test::bootLogo;
using test::busyIndex;
using test::distinctColour;

// No two entries are equal, because red is the entry number itself, so comparing two palettes
// fails on even one misplaced entry.
Palette handMadePalette()
{
    Palette palette;
    for (int i = 0; i < 256; ++i) {
        palette[size_t(i)] = distinctColour(i);
    }
    return palette;
}

// One step done literally: every entry from first to 254 takes the colour
// of the entry above it, and 255 takes the old colour of the first.
Palette oneStep(Palette palette, int first)
{
    // The loop overwrites this entry first, so its colour has to be kept before that and put back
    // at 255; otherwise it would be lost.
    const QRgb oldFirst = palette[size_t(first)];
    // Going upwards reads each entry before it is overwritten. The last pass is 254, which reads
    // 255; one more would read entry 256, past the end of the table.
    for (int i = first; i < 255; ++i) {
        palette[size_t(i)] = palette[size_t(i + 1)];
    }
    palette[255] = oldFirst;
    return palette;
}

// The table spells out by hand which entry each colour must come from, so the expectation does not
// rest on a formula. Six steps bring the range back to its start, and 6001 steps are 1000 full
// turns and one step, so that row equals the row for 1.
TEST(PaletteRotation, AfterKStepsEachEntryHoldsTheColourKPlacesAboveWrappingInTheRange)
{
    const Palette palette = handMadePalette();
    // Six entries rotate (250-255); which original entry each shows.
    const struct {
        qint64 steps;
        std::array<int, 6> shows; // entries 250..255
    } cases[] = {
        {0, {250, 251, 252, 253, 254, 255}}, {1, {251, 252, 253, 254, 255, 250}},
        {2, {252, 253, 254, 255, 250, 251}}, {5, {255, 250, 251, 252, 253, 254}},
        {6, {250, 251, 252, 253, 254, 255}}, {6001, {251, 252, 253, 254, 255, 250}},
    };
    for (const auto& c : cases) {
        const Palette rotated = pictures::rotatedPalette(palette, 250, c.steps);
        // Entries below the range must survive untouched, whatever the number of steps.
        for (int i = 0; i < 250; ++i) {
            ASSERT_EQ(rotated[size_t(i)], palette[size_t(i)]) << "entry " << i;
        }
        for (int i = 250; i < 256; ++i) {
            EXPECT_EQ(rotated[size_t(i)], palette[size_t(c.shows[size_t(i - 250)])])
                << "entry " << i << " after " << c.steps << " steps";
        }
    }
}

TEST(PaletteRotation, MatchesStepByStepRotationOfTheUsualBar)
{
    const Palette palette = handMadePalette();
    Palette stepped = palette;
    // The bar has 20 entries, 236 to 255, so 45 steps go round twice and five steps further,
    // passing the wrap at 20 and at 40.
    for (int k = 0; k <= 45; ++k) {
        ASSERT_EQ(pictures::rotatedPalette(palette, 236, k), stepped) << "after " << k << " steps";
        // The reference moves on only after the comparison, so at pass k it has had k single
        // steps, and pass 0 compares the untouched palette.
        stepped = oneStep(stepped, 236);
    }
}

TEST(PaletteRotation, NoRangeOrAOneEntryRangeChangesNothing)
{
    const Palette palette = handMadePalette();
    // Taken as a plain range, 0 would turn all 256 entries, so it has to count as no animation.
    // 255 leaves a single entry, which can only turn into itself, and 256 and -3 lie outside the
    // table.
    for (int first : {0, 255, 256, -3}) {
        EXPECT_EQ(pictures::rotatedPalette(palette, first, 7), palette) << first;
    }
}

TEST(BootGeometry, ThePictureFillsTheLargestCentredFourToThreeArea)
{
    // An area of 800 x 480 leaves 160 columns over, 80 on each side; 640 x 600 leaves 120 lines,
    // 60 above and below. With 641 columns the odd one goes to the right, so the picture still
    // starts at 0. An empty area gives a null rectangle.
    const struct {
        QSize area;
        QRect picture;
    } cases[] = {
        {{640, 480}, {0, 0, 640, 480}},  {{800, 480}, {80, 0, 640, 480}},
        {{640, 600}, {0, 60, 640, 480}}, {{1600, 1200}, {0, 0, 1600, 1200}},
        {{641, 480}, {0, 0, 640, 480}},  {{0, 0}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pictures::bootDisplayRect(c.area), c.picture)
            << c.area.width() << "x" << c.area.height();
    }
}

TEST(BootGeometry, TheContentIs640x400WithEveryPixelDoubledAndNoColourMixed)
{
    const BootScreen screen = BootScreen::fromBytes(bootLogo(busyIndex, 0));
    ASSERT_TRUE(screen.hasPicture()) << screen.failure().toStdString();
    const QImage content = pictures::imageOf(screen.contentAt(0));
    ASSERT_EQ(content.size(), QSize(640, 400));
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 320; ++x) {
            const QRgb expected = distinctColour(busyIndex(x, y));
            // Both columns of a pair are compared exactly, so blending between neighbours or a
            // shift by one column fails here, since busyIndex gives neighbours different entries.
            ASSERT_EQ(content.pixel(2 * x, y), expected) << x << "," << y;
            ASSERT_EQ(content.pixel(2 * x + 1, y), expected) << x << "," << y;
        }
    }
}

TEST(BootGeometry, AFrameIsBlackAroundThePictureScaledByNearestNeighbour)
{
    const BootScreen screen = BootScreen::fromBytes(bootLogo(busyIndex, 0));
    ASSERT_TRUE(screen.hasPicture());
    // 800 x 480 holds the 640 x 480 picture with 80 black columns each side;
    // 640 x 480 is the written frame's size and has no black at all.
    for (const QSize size : {QSize(800, 480), pictures::bootFrameSize}) {
        const QImage frame = pictures::imageOf(screen.frameAt(0, size));
        ASSERT_EQ(frame.size(), size);
        // The position comes from the function under test in the geometry table above; this test
        // adds what is painted inside and outside that rectangle.
        const QRect picture = pictures::bootDisplayRect(size);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                QRgb expected = qRgb(0, 0, 0);
                if (picture.contains(x, y)) {
                    // 640 columns carry 320 pixels two each; 480 lines carry
                    // 400, every fifth line once more.
                    const int column = (x - picture.left()) / 2;
                    const int row = (y - picture.top()) * 400 / 480;
                    expected = distinctColour(busyIndex(column, row));
                }
                ASSERT_EQ(frame.pixel(x, y), expected) << size.width() << ": " << x << "," << y;
            }
        }
    }
}

TEST(BootScreenFile, AnAnimatedFileRotatesOnlyTheBarsEntries)
{
    const BootScreen screen = BootScreen::fromBytes(bootLogo(busyIndex, 236));
    ASSERT_TRUE(screen.hasPicture());
    EXPECT_TRUE(screen.isAnimated());
    EXPECT_EQ(screen.firstAnimated(), 236);
    EXPECT_TRUE(screen.stillReason().isEmpty());
    const QImage first = pictures::imageOf(screen.contentAt(0));
    const QImage later = pictures::imageOf(screen.contentAt(3));
    for (int y = 0; y < 400; ++y) {
        // Stepping by two looks at one column of each doubled pair, and x / 2 leads back to the
        // column of the file.
        for (int x = 0; x < 640; x += 2) {
            const int entry = busyIndex(x / 2, y);
            if (entry < 236) {
                ASSERT_EQ(later.pixel(x, y), first.pixel(x, y)) << x << "," << y;
            } else {
                // Three steps on, an entry shows the colour three places above it, wrapped within
                // the 20 entries: entry 254 gives (18 + 3) % 20 = 1, the colour of 237.
                ASSERT_EQ(later.pixel(x, y), distinctColour(236 + (entry - 236 + 3) % 20))
                    << x << "," << y;
            }
        }
    }
}

TEST(BootScreenFile, AnAnimationThatCannotRunShowsStillWithTheReason)
{
    const struct {
        const char* what;
        quint32 firstAnimated;
        int entries;
        const char* reason; // part of the reason; empty: a plain still picture
    } cases[] = {
        {"no animation", 0, 256, ""},
        {"first entry 256", 256, 256, "past the last entry"},
        {"first entry 1000", 1000, 256, "past the last entry"},
        {"first entry 2^32-1", 0xffffffffu, 256, "past the last entry"},
        {"a 16-entry table", 236, 16, "16 of the 256 entries"},
        {"a 255-entry table", 250, 255, "255 of the 256 entries"},
    };
    // Pixels that point past a short table show black rather than what lies
    // behind it in the file.
    const auto index = [](int x, int y) { return quint8(y < 200 ? x % 16 : 200 + x % 56); };
    for (const auto& c : cases) {
        const BootScreen screen =
            BootScreen::fromBytes(bootLogo(index, c.firstAnimated, c.entries));
        ASSERT_TRUE(screen.hasPicture()) << c.what;
        EXPECT_FALSE(screen.isAnimated()) << c.what;
        // The value from the header is still reported as it stands, even where it cannot be used.
        EXPECT_EQ(screen.declaredFirstAnimated(), c.firstAnimated) << c.what;
        // An empty expected reason means the file asks for no animation, so there must be no
        // explanation either; a search for an empty text would match anything.
        if (*c.reason) {
            EXPECT_TRUE(screen.stillReason().contains(QLatin1String(c.reason)))
                << c.what << ": " << screen.stillReason().toStdString();
        } else {
            EXPECT_TRUE(screen.stillReason().isEmpty()) << c.what;
        }
        // A still picture ignores the step count: after five steps the palette is the same as the
        // one read from the file.
        EXPECT_EQ(screen.paletteAt(5), screen.palette()) << c.what;
        const QImage content = pictures::imageOf(screen.contentAt(5));
        for (int x = 0; x < 320; ++x) {
            // The upper half uses entries 0 to 15 only, which even the 16-entry table holds, so
            // these colours are right in every case.
            ASSERT_EQ(content.pixel(2 * x, 0), distinctColour(x % 16)) << c.what;
            // The lower half uses entries 200 to 255. With 16 entries all of them are black, with
            // 255 entries only the last one is, and with a full table none.
            const int high = 200 + x % 56;
            ASSERT_EQ(content.pixel(2 * x, 300),
                      high < c.entries ? distinctColour(high) : qRgb(0, 0, 0))
                << c.what << " entry " << high;
        }
    }
}

TEST(BootScreenFile, AFileThatIsNoLogoPictureHasNoPictureAndSaysWhy)
{
    QByteArray wide = bootLogo(busyIndex, 236);
    // Each broken file starts as a valid logo and has one header field changed, so the reason
    // given can only come from that field. The offsets are those that bootLogo fills in, besides
    // the compression field at 30.
    qToLittleEndian(quint32(640), wide.data() + 18);
    QByteArray truecolour = bootLogo(busyIndex, 236);
    qToLittleEndian(quint16(24), truecolour.data() + 28);
    QByteArray packed = bootLogo(busyIndex, 236);
    qToLittleEndian(quint32(1), packed.data() + 30);
    QByteArray pixelsPastTheEnd = bootLogo(busyIndex, 236);
    // The whole file has 14 + 40 + 1024 + 128000 = 129078 bytes. Pixels starting at 2000 would end
    // at 130000, so the last 922 bytes are missing.
    qToLittleEndian(quint32(2000), pixelsPastTheEnd.data() + 10);
    QByteArray hugeHeader = bootLogo(busyIndex, 236);
    // This is the largest signed 32-bit number, so adding the 14 bytes before the header to it in
    // an int would overflow.
    qToLittleEndian(quint32(0x7fffffff), hugeHeader.data() + 14);
    const struct {
        const char* what;
        QByteArray file;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a BMP"},
        {"a JPEG", QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(200, 'x'), "not a BMP"},
        {"640 wide", wide, "640 x 400"},
        {"24 bits", truecolour, "24 bits"},
        {"compressed", packed, "compressed"},
        {"pixels past the end", pixelsPastTheEnd, "too short"},
        {"cut short", bootLogo(busyIndex, 236).left(60000), "too short"},
        {"header past the end", hugeHeader, "information header"},
    };
    for (const auto& c : cases) {
        const BootScreen screen = BootScreen::fromBytes(c.file);
        EXPECT_FALSE(screen.hasPicture()) << c.what;
        EXPECT_TRUE(screen.failure().contains(QLatin1String(c.reason)))
            << c.what << ": " << screen.failure().toStdString();
        EXPECT_TRUE(screen.indices().empty()) << c.what;
        EXPECT_FALSE(screen.isAnimated()) << c.what;
        // A frame of nothing is black, not a crash.
        const QImage frame = pictures::imageOf(screen.frameAt(0));
        // The size has to be right before the centre pixel is read, which would lie outside a
        // smaller image.
        ASSERT_EQ(frame.size(), pictures::bootFrameSize) << c.what;
        EXPECT_EQ(frame.pixel(320, 240), qRgb(0, 0, 0)) << c.what;
    }
    // A file that cannot be found reports through the same failure text as one that cannot be
    // understood.
    EXPECT_TRUE(BootScreen::fromFile(QStringLiteral("/nonexistent/LOGO.SYS"))
                    .failure()
                    .contains(QLatin1String("no file")));
}

} // namespace
