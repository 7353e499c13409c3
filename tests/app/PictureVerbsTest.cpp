// SPDX-License-Identifier: GPL-3.0-or-later
// The verbs convert and info, and the demo machine's logos, through the
// built vistamond program (VISTAMOND_BINARY).
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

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

// Each test runs the built program as a separate process and judges it by exit code, printed text
// and the bytes of the files it leaves. State passes from one run to the next only through files
// in dir: a picture written by the test, a logo written by convert, or the demo machine folder
// that the helper names ahead of the verb on each run.
class PictureVerbs : public vistamond::test::ProgramTest {
protected:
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
    // The source has neither the size nor the colour depth of a logo, so the header values checked
    // below have to come from the conversion.
    ASSERT_TRUE(writeBytes(photo, encodeImage(filledImage(640, 480, qRgb(40, 90, 200)), "jpeg")));
    const QString logo = path("LOGO.SYS");
    const VerbRun converted = vistamond({QStringLiteral("convert"), photo, logo});
    EXPECT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    const QByteArray file = readBytes(logo);
    // A 14-byte file header, a 40-byte info header, 256 palette entries of 4 bytes and 320 x 400
    // one-byte pixels: 54 + 1024 + 128000 = 129078. The assertion stops the test before the fixed
    // offsets of a shorter file are read.
    ASSERT_EQ(file.size(), 129078);
    EXPECT_EQ(le32(file, 18), 320u);
    EXPECT_EQ(le32(file, 22), 400u);
    EXPECT_EQ(le16(file, 28), 8);

    const VerbRun logoInfo = vistamond({QStringLiteral("info"), logo});
    EXPECT_EQ(logoInfo.exitCode, 0);
    EXPECT_EQ(logoInfo.out, "Kind=BMP\nPicture=320 x 400 x 256\nLogoFormat=yes\nAnimation=none\n");

    const VerbRun photoInfo = vistamond({QStringLiteral("info"), photo});
    EXPECT_EQ(photoInfo.exitCode, 0);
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
    const struct {
        QString destination;
        QByteArray before; // empty: no file beforehand
    } cases[] = {{path("new.sys"), {}}, {kept, "old"}};
    for (const auto& c : cases) {
        const VerbRun run = vistamond({QStringLiteral("convert"), photo, c.destination});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(photo)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("not a BMP picture"))) << run.err.toStdString();
        // The file must exist afterwards exactly when it existed before: new.sys must not appear,
        // and kept.sys must stay with its old bytes.
        EXPECT_EQ(QFileInfo::exists(c.destination), !c.before.isEmpty());
        if (!c.before.isEmpty()) {
            EXPECT_EQ(readBytes(c.destination), c.before);
        }
    }
    const VerbRun info = vistamond({QStringLiteral("info"), path("missing.gif")});
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_TRUE(info.err.contains(QStringLiteral("does not exist"))) << info.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("missing.gif")));

    // Exit code 2 marks a wrong number of words, while 1 above marks proper words whose file could
    // not be used.
    EXPECT_EQ(vistamond({QStringLiteral("convert"), photo}).exitCode, 2);
    EXPECT_EQ(vistamond({QStringLiteral("info")}).exitCode, 2);
}

TEST_F(PictureVerbs, AFreshDemoMachineHasItsThreeLogos)
{
    ASSERT_EQ(vistamond({QStringLiteral("machine")}).exitCode, 0);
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
