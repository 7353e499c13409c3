// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture of the corpus written by others (valid, questionable and
// hostile BMP, GIF and JPEG files) through the four picture operations:
// none may crash, hang or read out of bounds (the sanitizer build runs this
// too); what cannot be read writes nothing and leaves the box empty; what
// can be read gives a valid logo file.
#include "pictures/LogoFormat.h"
#include "pictures/PictureCanvas.h"
#include "pictures/PictureOperations.h"
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/TestMachine.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>

namespace vistamond::pictures {
namespace {

// Valid files that are still not converted, each for a reason of its own.
const std::set<QString> goodButUnreadable = {
    // 12-bit samples and lossless coding, which the system's JPEG library
    // does not decode.
    QStringLiteral("jpeg/good/monkey12.jpg"),
    QStringLiteral("jpeg/good/jpeg_lossless_sel1.jpg"),
    // Named .mpo, so read as BMP.
    QStringLiteral("jpeg/good/frame_size.mpo"),
};

class Corpus : public testing::TestWithParam<const char*> {};

TEST_P(Corpus, EveryFileGoesThroughEveryOperation)
{
    const QString corpus = test::corpusFolder();
    if (corpus.isEmpty()) {
        GTEST_SKIP() << "the picture corpus (VISTAMOND_TESTDATA) is not there";
    }
    test::TestMachine machine;
    ASSERT_TRUE(machine.ok()) << machine.message().toStdString();
    const platform::Machine& m = machine.machine();
    const QString subfolder = QString::fromLatin1(GetParam());
    const QStringList files = test::corpusFiles(corpus, subfolder);
    ASSERT_FALSE(files.isEmpty()) << "no files in " << GetParam();
    const bool good = subfolder.endsWith(QLatin1String("/good"));

    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // The copy keeps the file's name, which tells its kind.
        const QString name = QFileInfo(file).fileName();
        const QString source = QStringLiteral("C:\\IN\\") + name;
        ASSERT_TRUE(machine.writeFile(source, test::readBytes(corpus + QLatin1Char('/') + file)));
        const QString destination = QStringLiteral("C:\\OUT\\LOGO.SYS");
        ASSERT_TRUE(machine.makeFolder(QStringLiteral("C:\\OUT")));

        convertToLogo(m, source, destination);
        const bool converted = machine.exists(destination);
        if (converted) {
            const QByteArray logo = test::readBytes(machine.host(destination));
            EXPECT_TRUE(logoFormatProblem(logo).isEmpty()) << logoFormatProblem(logo).toStdString();
        }
        if (good && !goodButUnreadable.count(file)) {
            EXPECT_TRUE(converted) << "a valid picture was not converted";
        }

        PictureCanvas box(QSize(89, 73));
        qint32 width = 320;
        qint32 height = 400;
        qint16 bits = 8;
        drawPreview(m, source, box, width, height, bits);
        // The preview reads with the same reader as the conversion.
        EXPECT_EQ(box.hasPicture(), converted);
        if (box.hasPicture()) {
            EXPECT_EQ(box.picture().size(), QSize(89, 73));
        }
        const PictureKind kind = pictureKind(source);
        if (kind != PictureKind::Bmp) {
            EXPECT_EQ(bits, reportedBits(kind));
        }

        qint32 headerWidth = 1;
        qint32 headerHeight = 1;
        qint16 headerBits = 1;
        readLogoHeader(m, source, headerWidth, headerHeight, headerBits);
        if (kind == PictureKind::Bmp) {
            EXPECT_EQ(headerWidth, width);
            EXPECT_EQ(headerHeight, height);
            EXPECT_EQ(headerBits, bits);
        }

        PictureCanvas full(QSize(7, 7));
        loadFullSize(m, source, full);
        if (full.hasPicture()) {
            EXPECT_EQ(full.picture().size(), full.drawingSize());
        } else {
            EXPECT_EQ(full.drawingSize(), QSize(7, 7));
        }
        if (converted) {
            EXPECT_TRUE(full.hasPicture()) << "converted but not loadable at full size";
        }

        QFile::remove(machine.host(destination));
        QFile::remove(machine.host(source));
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, Corpus,
                         testing::Values("bmp/good", "bmp/questionable", "bmp/bad", "bmp/x",
                                         "gif/good", "gif/bad", "jpeg/good", "jpeg/bad", "photos"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             QString name = QString::fromLatin1(info.param);
                             name.replace(QLatin1Char('/'), QLatin1Char('_'));
                             return name.toStdString();
                         });

} // namespace
} // namespace vistamond::pictures
