// SPDX-License-Identifier: GPL-3.0-or-later
// The verbs convert and info, and the demo machine's logos, through the
// built vistamond program (VISTAMOND_BINARY).
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using vistamond::test::encodeImage;
using vistamond::test::filledImage;
using vistamond::test::le16;
using vistamond::test::le32;
using vistamond::test::readBytes;
using vistamond::test::writeBytes;

using VerbRun = vistamond::test::ProgramRun;

// Runs convert, info and machine as child processes and judges them by exit code, by their text
// and by bytes read from the BMP files they write. The source pictures are encoded on the spot in
// the test's temporary folder, and what one run writes is often what the next one reads. The byte
// checks rest on the BMP layout: width at offset 18, height at 22, bits per pixel at 28, the
// colour table from 54 and, with 256 colours, the pixels from 1078.
class PictureVerbs : public vistamond::test::ProgramTest {
protected:
    // Puts the test's own machine in front of the words. No environment is given, so runProgram's
    // default applies.
    VerbRun vistamond(const QStringList& arguments)
    {
        return vistamond::test::runProgram(
            binary, QStringList{QStringLiteral("--machine"), machine()} + arguments);
    }

    QString machine() const { return dir.filePath(QStringLiteral("machine")); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(PictureVerbs, ConvertWritesALogoFileThatInfoRecognises)
{
    const QString photo = path("photo.jpg");
    ASSERT_TRUE(writeBytes(photo, encodeImage(filledImage(640, 480, qRgb(40, 90, 200)), "jpeg")));
    const QString logo = path("LOGO.SYS");
    const VerbRun converted = vistamond({QStringLiteral("convert"), photo, logo});
    EXPECT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    const QByteArray file = readBytes(logo);
    // The size of an uncompressed picture with 256 colours: 54 bytes of headers, 256 * 4 = 1024 of
    // colour table and 320 * 400 = 128000 of pixels make 129078.
    ASSERT_EQ(file.size(), 129078);
    EXPECT_EQ(le32(file, 18), 320u);
    EXPECT_EQ(le32(file, 22), 400u);
    EXPECT_EQ(le16(file, 28), 8);

    const VerbRun logoInfo = vistamond({QStringLiteral("info"), logo});
    EXPECT_EQ(logoInfo.exitCode, 0);
    // Compared as a whole, so a changed, added or reordered line fails here.
    EXPECT_EQ(logoInfo.out, "Kind=BMP\nPicture=320 x 400 x 256\nLogoFormat=yes\nAnimation=none\n");

    const VerbRun photoInfo = vistamond({QStringLiteral("info"), photo});
    EXPECT_EQ(photoInfo.exitCode, 0);
    // The 16777216 colours are 2 to the power of 24. The reason after "no: " is left open, which
    // is why only the start is compared.
    EXPECT_TRUE(photoInfo.out.startsWith("Kind=JPG\nPicture=640 x 480 x 16777216\nLogoFormat=no: "))
        << photoInfo.out.toStdString();
}

TEST_F(PictureVerbs, AnUnreadablePictureIsAClearFailureAndWritesNothing)
{
    // A JPEG named .jpeg is read as a BMP, and is not one.
    const QString photo = path("photo.jpeg");
    ASSERT_TRUE(writeBytes(photo, encodeImage(filledImage(64, 48, qRgb(1, 2, 3)), "jpeg")));
    const QString kept = path("kept.sys");
    ASSERT_TRUE(writeBytes(kept, "old"));
    // The same failing conversion is aimed once at a new name and once at an existing file, which
    // must keep its old bytes.
    const struct {
        QString destination;
        QByteArray before; // empty: no file beforehand
    } cases[] = {{path("new.sys"), {}}, {kept, "old"}};
    for (const auto& c : cases) {
        const VerbRun run = vistamond({QStringLiteral("convert"), photo, c.destination});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(photo)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("not a BMP picture"))) << run.err.toStdString();
        // The file must exist afterwards exactly if it existed before.
        EXPECT_EQ(QFileInfo::exists(c.destination), !c.before.isEmpty());
        if (!c.before.isEmpty()) {
            EXPECT_EQ(readBytes(c.destination), c.before);
        }
    }
    const VerbRun info = vistamond({QStringLiteral("info"), path("missing.gif")});
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_TRUE(info.err.contains(QStringLiteral("does not exist"))) << info.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("missing.gif")));

    // Status 2 stands for wrong words on the command line, status 1 above for a file that could
    // not be used.
    EXPECT_EQ(vistamond({QStringLiteral("convert"), photo}).exitCode, 2);
    EXPECT_EQ(vistamond({QStringLiteral("info")}).exitCode, 2);
}

TEST_F(PictureVerbs, ConvertIntoAFolderConvertsEveryPictureAndNamesEachFailure)
{
    // A photo, a GIF and a BMP of several sizes, a JPEG that is not one, and
    // a second source of an earlier one's name, in a folder to be made.
    QDir(dir.path()).mkpath(QStringLiteral("in/more"));
    const QString photo = path("in/photo.jpg");
    ASSERT_TRUE(writeBytes(
        photo, encodeImage(filledImage(1600, 1200, qRgb(200, 80, 20), qRgb(20, 60, 220)), "jpeg")));
    const QString gif = path("in/sky.gif");
    ASSERT_TRUE(
        writeBytes(gif, vistamond::test::twoColourGif(300, 200, qRgb(0, 0, 255), qRgb(0, 255, 0))));
    const QString bmp = path("in/grey.bmp");
    ASSERT_TRUE(writeBytes(bmp, encodeImage(filledImage(33, 17, qRgb(128, 128, 128)), "bmp")));
    const QString broken = path("in/broken.jpg");
    ASSERT_TRUE(writeBytes(broken, "not a picture at all"));
    // Its base name is photo as well, so it would also become photo.bmp. The earlier source keeps
    // the name and this one is reported as a failure.
    const QString sameName = path("in/more/photo.gif");
    ASSERT_TRUE(writeBytes(sameName, vistamond::test::twoColourGif(8, 8, 0, 0xffffff)));
    const QString out = path("out/logos");

    const VerbRun run = vistamond({QStringLiteral("convert"), photo, gif, broken, bmp, sameName,
                                   QStringLiteral("--out-dir"), out});
    // One failure is enough for status 1, yet the good pictures around it are still converted.
    EXPECT_EQ(run.exitCode, 1);
    for (const char* name : {"photo.bmp", "sky.bmp", "grey.bmp"}) {
        const QByteArray file = readBytes(out + QLatin1Char('/') + QLatin1String(name));
        ASSERT_EQ(file.size(), 129078) << name;
        EXPECT_EQ(le32(file, 18), 320u) << name;
        EXPECT_EQ(le32(file, 22), 400u) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/broken.bmp")));
    // Exactly the three results, so no temporary or half-written file stays behind.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 3);
    // The photo's logo is its own, not the later GIF's of the same name:
    // its bottom rows (the first in the file) are the photo's orange.
    const QByteArray logo = readBytes(out + QStringLiteral("/photo.bmp"));
    // The pixel is an index into the colour table, whose entries are four bytes in the order blue,
    // green, red, unused. For index 5 the entry starts at 54 + 20 = 74 and its red is at 76. The
    // cast matters because a plain char may be signed and would turn an index above 127 negative.
    const int firstIndex = quint8(logo[1078]);
    EXPECT_GT(quint8(logo[54 + 4 * firstIndex + 2]), 150) << "red of the bottom-left pixel";
    EXPECT_LT(quint8(logo[54 + 4 * firstIndex]), 100) << "blue of the bottom-left pixel";
    // Each failure is named with its reason, then how many failed.
    EXPECT_TRUE(run.err.contains(QStringLiteral("cannot convert %1: ").arg(broken)))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("cannot convert %1: ").arg(sameName)))
        << run.err.toStdString();
    // The two are broken.jpg and the second photo; the count must be the last line.
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("2 of 5 pictures not converted\n")))
        << run.err.toStdString();

    // All good: status 0 and nothing to say; an existing result is replaced.
    const VerbRun again = vistamond({QStringLiteral("convert"), QStringLiteral("--animated-bar"),
                                     QStringLiteral("--out-dir=") + out, gif, bmp});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.err.isEmpty()) << again.err.toStdString();
    // The lowest byte of the 32-bit field at offset 50. It needs the cast too, since 236 does not
    // fit a signed char.
    EXPECT_EQ(quint8(readBytes(out + QStringLiteral("/grey.bmp"))[50]), 236)
        << "the animated bar's first entry in the header";

    // Wrong words.
    EXPECT_EQ(vistamond({QStringLiteral("convert"), QStringLiteral("--out-dir"), out}).exitCode, 2);
    EXPECT_EQ(vistamond({QStringLiteral("convert"), photo, QStringLiteral("--out-dir")}).exitCode,
              2);
}

TEST_F(PictureVerbs, AFreshDemoMachineHasItsThreeLogos)
{
    ASSERT_EQ(vistamond({QStringLiteral("machine")}).exitCode, 0);
    // The three files must have the same size and header values as a logo written by convert.
    for (const char* logo :
         {"drive_c/LOGO.SYS", "drive_c/WINDOWS/LOGOW.SYS", "drive_c/WINDOWS/LOGOS.SYS"}) {
        const QByteArray file = readBytes(machine() + QLatin1Char('/') + QLatin1String(logo));
        ASSERT_EQ(file.size(), 129078) << logo;
        EXPECT_EQ(le32(file, 18), 320u) << logo;
        EXPECT_EQ(le32(file, 22), 400u) << logo;
        EXPECT_EQ(le16(file, 28), 8) << logo;
    }
}

} // namespace
