// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PictureOperations.h"
#include "pictures/LogoFormat.h"
#include "pictures/PictureCanvas.h"
#include "pictures/drawing/PictureImages.h"
#include "platform/Attributes.h"
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>

namespace vistamond::pictures {
namespace {

using test::le16;
using test::le32;

// Runs logo conversion, previews, full-size loading and header reading against a test machine
// whose drive paths map to host files. A test puts small in-memory pictures on a drive, calls one
// operation with the drive path, and judges the outcome from what is left behind: the destination
// file, the canvas and the header variables passed in. No return value of these operations is
// looked at, so a failure has to show as a missing file, unchanged bytes or an empty canvas. The
// fixture holds the machine by value, so a test starts with its own drives and must write what it
// reads.
class PictureOperations : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the operations are not run on a
    // machine that could not be set up.
    void SetUp() override { ASSERT_TRUE(machine.ok()) << machine.message().toStdString(); }

    const platform::Machine& m() { return machine.machine(); }

    // Hands back the path it was given, so a file can be written inside an argument list or while
    // a case table is being built.
    QString put(const QString& drivePath, const QByteArray& bytes)
    {
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void; a failed
        // write is recorded and the test goes on.
        EXPECT_TRUE(machine.writeFile(drivePath, bytes));
        return drivePath;
    }

    // A file that cannot be opened reads as empty bytes, just like an empty file, so tests ask
    // machine.exists when the difference matters.
    QByteArray read(const QString& drivePath) { return test::readBytes(machine.host(drivePath)); }

    // A real logo file, red above and green below.
    QString putLogo(const QString& drivePath)
    {
        // The source already has the 320 by 400 size of a logo, so the border between red and
        // green lies at row 200.
        const QString source =
            put(QStringLiteral("C:\\SRC\\LOGO.BMP"),
                test::encodeImage(test::filledImage(320, 400, qRgb(0, 160, 0), qRgb(230, 0, 0)),
                                  "bmp"));
        // Takes the part before the last backslash: C:\SET\LOGO.SYS makes the folder C:\SET before
        // the conversion writes into it.
        EXPECT_TRUE(machine.makeFolder(drivePath.left(drivePath.lastIndexOf(QLatin1Char('\\')))));
        convertToLogo(m(), source, drivePath);
        EXPECT_TRUE(machine.exists(drivePath));
        return drivePath;
    }

    test::TestMachine machine;
};

TEST_F(PictureOperations, ConvertingA640By480JpgGivesALogoFile)
{
    const QString source =
        put(QStringLiteral("C:\\PICS\\PHOTO.JPG"),
            test::encodeImage(test::filledImage(640, 480, qRgb(30, 90, 200)), "jpeg"));
    // The test never makes the folder OUT, so the ".." has to be resolved from the path itself for
    // the file to land at C:\LOGO.SYS.
    convertToLogo(m(), source, QStringLiteral("C:\\OUT\\..\\LOGO.SYS"));
    const QByteArray logo = read(QStringLiteral("C:\\LOGO.SYS"));
    ASSERT_FALSE(logo.isEmpty());
    // In a BMP the width is at byte 18, the height at 22 and the bits per pixel at 28. A 4:3 photo
    // still gives 320 by 400, so its proportions are not kept.
    EXPECT_EQ(qint32(le32(logo, 18)), 320);
    EXPECT_EQ(qint32(le32(logo, 22)), 400);
    EXPECT_EQ(le16(logo, 28), 8);
    EXPECT_TRUE(logoFormatProblem(logo).isEmpty());

    // Starting from 1 makes a header read that stored nothing fail the checks below.
    qint32 width = 1;
    qint32 height = 1;
    qint16 bits = 1;
    // The lower-case path must find the file written as LOGO.SYS.
    readLogoHeader(m(), QStringLiteral("c:\\logo.sys"), width, height, bits);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 400);
    EXPECT_EQ(bits, 8);
}

TEST_F(PictureOperations, TheNameChoosesTheReader)
{
    const QByteArray gif = test::twoColourGif(64, 48, qRgb(250, 250, 0), qRgb(0, 0, 80));
    const QByteArray jpg = test::encodeImage(test::filledImage(64, 48, qRgb(9, 9, 9)), "jpeg");
    const QByteArray bmp = test::encodeImage(test::filledImage(64, 48, qRgb(9, 9, 9)), "bmp");
    // Each row pairs a file name with content that may not match it. Where converts is false, no
    // destination file may appear.
    const struct {
        const char* name;
        QByteArray content;
        bool converts;
    } cases[] = {
        {"C:\\IN\\lower.gif", gif, true},
        {"C:\\IN\\MIXED.GiF", gif, true},
        {"C:\\IN\\photo.jpg", jpg, true},
        // ".jpeg" is read as BMP: a JPEG under that name gives nothing, a
        // BMP under it converts.
        {"C:\\IN\\photo.jpeg", jpg, false},
        {"C:\\IN\\bitmap.jpeg", bmp, true},
        {"C:\\IN\\LOGO.SYS", bmp, true},
        {"C:\\IN\\gif.bmp", gif, false},
        {"C:\\IN\\jpeg.gif", jpg, false},
    };
    for (const auto& c : cases) {
        const QString source = put(QString::fromLatin1(c.name), c.content);
        const QString destination = QStringLiteral("C:\\OUT.SYS");
        convertToLogo(m(), source, destination);
        EXPECT_EQ(machine.exists(destination), c.converts) << c.name;
        if (machine.exists(destination)) {
            EXPECT_TRUE(logoFormatProblem(read(destination)).isEmpty()) << c.name;
        }
        // The rows share one destination, so a logo left by an earlier row would make a failing
        // row look converted. Removing a file that is not there only returns false.
        QFile::remove(machine.host(destination));
    }
}

TEST_F(PictureOperations, AFailedConversionLeavesTheDestinationAsItWas)
{
    const QString destination = put(QStringLiteral("C:\\WINDOWS\\LOGOW.SYS"), "the old logo");
    // The sources fail for different reasons: no file, undecodable bytes, a drive without a
    // mapping and a character not allowed in names. Two of the files are written while the table
    // is built.
    const struct {
        const char* what;
        QString source;
    } cases[] = {
        {"missing source", QStringLiteral("C:\\NONE.JPG")},
        {"damaged JPG", put(QStringLiteral("C:\\BAD.JPG"), "\xFF\xD8\xFF\xE0 not really")},
        {"text named BMP", put(QStringLiteral("C:\\TEXT.BMP"), "hello")},
        {"unmapped drive", QStringLiteral("Q:\\PHOTO.JPG")},
        {"bad name", QStringLiteral("C:\\A?B.JPG")},
    };
    for (const auto& c : cases) {
        convertToLogo(m(), c.source, destination);
        // Comparing the whole content also catches a destination that was truncated or partly
        // written before the source proved bad.
        EXPECT_EQ(read(destination), "the old logo") << c.what;
    }
    // Looking for a missing source must not create it.
    EXPECT_FALSE(machine.exists(QStringLiteral("C:\\NONE.JPG")));
}

TEST_F(PictureOperations, AReadOnlyDestinationIsNotReplaced)
{
    const QString destination = put(QStringLiteral("C:\\LOGO.SYS"), "kept");
    ASSERT_TRUE(platform::setAttributes(m(), destination, platform::Attribute::ReadOnly));
    // The source is a good JPEG, so the read-only attribute is what stands in the way of the
    // conversion.
    const QString source = put(QStringLiteral("C:\\P.JPG"),
                               test::encodeImage(test::filledImage(50, 50, qRgb(1, 2, 3)), "jpeg"));
    convertToLogo(m(), source, destination);
    EXPECT_EQ(read(destination), "kept");
}

TEST_F(PictureOperations, PreviewOfALogoReportsItsHeaderAndFillsTheBox)
{
    const QString logo = putLogo(QStringLiteral("C:\\SET\\LOGO.SYS"));
    PictureCanvas box(QSize(112, 89));
    qint32 width = 320;
    qint32 height = 400;
    qint16 bits = 8;
    drawPreview(m(), logo, box, width, height, bits);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 400);
    EXPECT_EQ(bits, 8);
    ASSERT_TRUE(box.hasPicture());
    EXPECT_EQ(box.picture().size(), QSize(112, 89)) << "stretched over the whole box";
    // The box is 89 rows high, so the colour border falls near row 44; rows 5 and 84 are far
    // enough from it that blending while scaling cannot matter. The limits of 200 and 120 leave
    // room below the drawn 230 and 160 for palette rounding.
    EXPECT_GT(qRed(box.picture().pixel(56, 5)), 200);
    EXPECT_GT(qGreen(box.picture().pixel(56, 84)), 120);
    EXPECT_LT(qRed(box.picture().pixel(56, 84)), 40);
}

TEST_F(PictureOperations, PreviewReportsEightBitsForGifAndTwentyFourForJpg)
{
    // The bits follow the kind for GIF and JPEG: two colours still report 8, and a one-channel
    // grey JPEG still reports 24.
    const struct {
        const char* name;
        QByteArray content;
        qint16 bits;
        QSize size;
    } cases[] = {
        // Two colours in the file, yet 8 bits.
        {"C:\\TWO.GIF", test::twoColourGif(90, 70, qRgb(0, 0, 0), qRgb(255, 255, 255)), 8,
         QSize(90, 70)},
        {"C:\\GREY.JPG",
         test::encodeImage(test::filledImage(33, 21, qRgb(128, 128, 128))
                               .convertToFormat(QImage::Format_Grayscale8),
                           "jpeg"),
         24, QSize(33, 21)},
        // A BMP reports its header's own value.
        {"C:\\DEEP.BMP", test::encodeImage(test::filledImage(20, 10, qRgb(5, 5, 5)), "bmp"), 24,
         QSize(20, 10)},
    };
    for (const auto& c : cases) {
        // No picture in the table is 40 by 30 or 320 by 400, so a reported size can come neither
        // from the box nor from the starting values.
        PictureCanvas box(QSize(40, 30));
        qint32 width = 320;
        qint32 height = 400;
        qint16 bits = 8;
        drawPreview(m(), put(QString::fromLatin1(c.name), c.content), box, width, height, bits);
        EXPECT_EQ(bits, c.bits) << c.name;
        EXPECT_EQ(QSize(width, height), c.size) << c.name;
        EXPECT_TRUE(box.hasPicture()) << c.name;
    }
}

TEST_F(PictureOperations, PreviewOfWhatCannotBeReadLeavesTheBoxEmpty)
{
    // A width of -1 marks a row whose reported numbers are not checked. SHORT.GIF stops after its
    // size fields, where 0x10 and 0x20 give 16 by 32; its length is passed explicitly because the
    // bytes contain zeros.
    const struct {
        const char* name;
        QByteArray content; // empty: no file at all
        qint32 width;
        qint32 height;
        qint16 bits;
    } cases[] = {
        // Missing BMP-kind file: 0 x 0, bits as the caller had it.
        {"C:\\NONE\\LOGO.SYS", {}, 0, 0, 5},
        // Missing GIF and JPG: the kind's bits and nothing the reader found.
        {"C:\\NONE.GIF", {}, 0, 0, 8},
        {"C:\\NONE.JPG", {}, 0, 0, 24},
        // A JPEG named .jpeg is a BMP-kind file whose "header" is JPEG bytes.
        {"C:\\PHOTO.JPEG", test::encodeImage(test::filledImage(16, 16, qRgb(0, 0, 0)), "jpeg"), -1,
         -1, -1},
        // A BMP header without pixels: its values are reported all the same.
        {"C:\\EMPTY.BMP", test::bmpHeaderOnly(320, 400, 8), 320, 400, 8},
        {"C:\\SHORT.GIF", QByteArray("GIF89a\x10\0\x20\0", 10), 16, 32, 8},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromLatin1(c.name);
        if (!c.content.isEmpty()) {
            put(path, c.content);
        }
        PictureCanvas box(QSize(40, 30));
        // The box starts with a picture, so finding it empty afterwards proves that the failed
        // preview cleared it.
        box.setPicture(blockOf(test::filledImage(40, 30, qRgb(1, 1, 1))));
        qint32 width = 320;
        qint32 height = 400;
        // No kind reports 5 bits, which separates a value left alone (missing LOGO.SYS stays 5)
        // from one set by the kind (missing GIF gives 8).
        qint16 bits = 5;
        drawPreview(m(), path, box, width, height, bits);
        EXPECT_FALSE(box.hasPicture()) << c.name;
        if (c.width >= 0) {
            EXPECT_EQ(width, c.width) << c.name;
            EXPECT_EQ(height, c.height) << c.name;
            EXPECT_EQ(bits, c.bits) << c.name;
        }
        if (c.content.isEmpty()) {
            EXPECT_FALSE(machine.exists(path)) << c.name << " was created";
        }
    }
}

TEST_F(PictureOperations, FullSizeGivesTheBoxThePicturesOwnSize)
{
    // By content: a logo file of any name, a JPEG named .jpeg.
    const struct {
        const char* name;
        // Empty content means the file is made elsewhere; here that is the logo from putLogo.
        QByteArray content;
        QSize size;
    } cases[] = {
        {"C:\\SET\\LOGO.SYS", {}, QSize(320, 400)},
        {"C:\\PHOTO.JPEG", test::encodeImage(test::filledImage(123, 45, qRgb(0, 0, 0)), "jpeg"),
         QSize(123, 45)},
        {"C:\\ANIM.GIF", test::twoColourGif(77, 66, qRgb(0, 0, 0), qRgb(9, 9, 9)), QSize(77, 66)},
    };
    // Has to come before the loop, which writes only the rows that carry content.
    putLogo(QStringLiteral("C:\\SET\\LOGO.SYS"));
    for (const auto& c : cases) {
        const QString path = QString::fromLatin1(c.name);
        if (!c.content.isEmpty()) {
            put(path, c.content);
        }
        // Smaller than each picture in the table, so a matching drawing size shows that the box
        // was resized.
        PictureCanvas box(QSize(10, 10));
        loadFullSize(m(), path, box);
        ASSERT_TRUE(box.hasPicture()) << c.name;
        EXPECT_EQ(box.drawingSize(), c.size) << c.name;
        EXPECT_EQ(box.picture().size(), c.size) << c.name;
    }

    PictureCanvas box(QSize(55, 44));
    // Gives the box a picture and a size of its own, to show that junk removes the first and
    // leaves the second.
    box.setPicture(blockOf(test::filledImage(55, 44, qRgb(1, 1, 1))));
    loadFullSize(m(), put(QStringLiteral("C:\\JUNK.SYS"), "junk"), box);
    EXPECT_FALSE(box.hasPicture());
    EXPECT_EQ(box.drawingSize(), QSize(55, 44)) << "an empty box keeps its size";
    loadFullSize(m(), QStringLiteral("C:\\MISSING.SYS"), box);
    EXPECT_FALSE(box.hasPicture());
    EXPECT_FALSE(machine.exists(QStringLiteral("C:\\MISSING.SYS")));
}

TEST_F(PictureOperations, HeaderFieldsThatCannotBeReadKeepTheirValues)
{
    QByteArray header = test::bmpHeaderOnly(320, 400, 8);
    // The lengths cut the header on both sides of a field's end. The width fills bytes 18 to 21,
    // so 21 bytes give 0 and 22 give 320; the height needs 26 bytes and the bits 30. An unread
    // width or height becomes 0, while unread bits keep the caller's 7.
    const struct {
        int length;
        qint32 width;
        qint32 height;
        qint16 bits;
    } cases[] = {
        {0, 0, 0, 7},      {21, 0, 0, 7},     {22, 320, 0, 7},
        {26, 320, 400, 7}, {29, 320, 400, 7}, {30, 320, 400, 8},
    };
    for (const auto& c : cases) {
        const QString path = put(QStringLiteral("C:\\H.BMP"), header.left(c.length));
        // 99 and 7 do not occur in the header, so a value left alone can be told from one that was
        // read or zeroed.
        qint32 width = 99;
        qint32 height = 99;
        qint16 bits = 7;
        readLogoHeader(m(), path, width, height, bits);
        EXPECT_EQ(width, c.width) << c.length << " bytes";
        EXPECT_EQ(height, c.height) << c.length << " bytes";
        EXPECT_EQ(bits, c.bits) << c.length << " bytes";
    }

    qint32 width = 99;
    qint32 height = 99;
    qint16 bits = 7;
    // A missing file has the same result as one of zero length.
    readLogoHeader(m(), QStringLiteral("C:\\MISSING.BMP"), width, height, bits);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(bits, 7);
    EXPECT_FALSE(machine.exists(QStringLiteral("C:\\MISSING.BMP")));

    // An OS/2 bitmap keeps 16-bit fields in its 12-byte core header.
    QByteArray core(26, '\0');
    core.replace(0, 2, "BM");
    // The header size of 12 tells this form from the 40-byte one. Read as 32 bits, the width at
    // byte 18 would take in the height too: 127 + 64 * 65536 = 4194431.
    test::putLe32(core, 14, 12);
    test::putLe16(core, 18, 127);
    test::putLe16(core, 20, 64);
    test::putLe16(core, 22, 1);
    test::putLe16(core, 24, 8);
    // The variables still hold 0, 0 and 7 from the missing file, so all three must be stored anew.
    readLogoHeader(m(), put(QStringLiteral("C:\\OS2.BMP"), core), width, height, bits);
    EXPECT_EQ(width, 127);
    EXPECT_EQ(height, 64);
    EXPECT_EQ(bits, 8);
}

} // namespace
} // namespace vistamond::pictures
