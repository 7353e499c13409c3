// SPDX-License-Identifier: GPL-3.0-or-later
// The folders and files of an image read from the image file itself must
// be what the tools list and copy out, on each FAT size: the same entries,
// names, attributes, sizes and times, and the same bytes, also of a file
// whose clusters are scattered and a folder that spans several clusters.
#include "tests/platform/DiskImageFixture.h"
#include "tests/support/LogoPicture.h"
#include "tests/support/ProgramRun.h"

#include "platform/images/DirectReads.h"
#include "platform/images/FolderCache.h"

#include <QTemporaryDir>

namespace vistamond::platform::test {
namespace {

using image::Entry;
using vistamond::test::writeHostFile;

class DirectReads : public testing::TestWithParam<ImageLayout> {};

TEST_P(DirectReads, ListAndReadAsTheToolsDo)
{
    if (const auto missing = missingImageTool()) {
        GTEST_SKIP() << missing->toStdString() << " is not installed (mtools, dosfstools)";
    }
    QTemporaryDir temp;
    const QString path = temp.path() + "/disk.img";
    const qint64 offset = makeImage(path, GetParam());
    ASSERT_GE(offset, 0);
    const QString spec = imageSpec(path, offset);
    const image::Volume volume{QChar('C'), path, offset, {}};

    ASSERT_EQ(mtool("mmd", spec, {"::/WINDOWS", "::/WINDOWS/SYSTEM", "::/Program Files"}).exitCode,
              0);
    const auto put = [&](const QString& target, const QByteArray& bytes) {
        const QString host = temp.path() + "/put";
        ASSERT_TRUE(writeHostFile(host, bytes));
        ASSERT_EQ(mtool("mcopy", spec, {"-o", host, target}).exitCode, 0) << target.toStdString();
    };
    put("::/LOGO.SYS", vistamond::test::logoPicture(7));
    put("::/MSDOS.SYS", "[Options]\r\nLogo=1\r\n");
    put("::/EMPTY.TXT", {});
    put("::/Long file name.txt", "long");
    // A file whose clusters are not one run: written around a gap.
    put("::/WINDOWS/A.BIN", QByteArray(9000, 'a'));
    put("::/WINDOWS/B.BIN", QByteArray(3000, 'b'));
    ASSERT_EQ(mtool("mdel", spec, {"::/WINDOWS/A.BIN"}).exitCode, 0);
    put("::/WINDOWS/SCATTER.BIN", QByteArray(40000, 's'));
    // A folder of more entries than one cluster holds.
    for (int i = 0; i < 40; ++i) {
        put(QStringLiteral("::/WINDOWS/SYSTEM/A long name number %1.dll").arg(i), "dll");
    }
    put("::/Program Files/Vistamond.hlp", "help");
    ASSERT_EQ(mtool("mattrib", spec, {"+r", "+h", "+s", "::/MSDOS.SYS"}).exitCode, 0);
    ASSERT_EQ(mtool("mattrib", spec, {"+h", "::/WINDOWS/SYSTEM"}).exitCode, 0);

    const QStringList folders{"::/", "::/WINDOWS/", "::/windows/system", "::/Program Files"};
    const auto tools = image::readFoldersWithTools(volume, folders, "C:\\");
    ASSERT_TRUE(tools) << tools.message().toStdString();
    const auto direct = image::readFoldersDirectly(volume, folders);
    ASSERT_TRUE(direct) << "the plain names of this image are read directly";
    ASSERT_EQ(direct->size(), tools->size());
    for (qsizetype folder = 0; folder < folders.size(); ++folder) {
        SCOPED_TRACE(folders[folder].toStdString());
        const QList<Entry>& mine = direct->at(folder);
        const QList<Entry>& theirs = tools->at(folder);
        ASSERT_EQ(mine.size(), theirs.size());
        for (qsizetype at = 0; at < mine.size(); ++at) {
            SCOPED_TRACE(theirs[at].name.toStdString());
            EXPECT_EQ(mine[at].name, theirs[at].name);
            EXPECT_EQ(mine[at].shortName, theirs[at].shortName);
            EXPECT_EQ(mine[at].isFolder, theirs[at].isFolder);
            EXPECT_EQ(mine[at].size, theirs[at].size);
            EXPECT_EQ(mine[at].attributes, theirs[at].attributes);
            EXPECT_EQ(mine[at].modified, theirs[at].modified);
            if (mine[at].isFolder) {
                continue;
            }
            const QString out = temp.path() + "/out";
            QFile::remove(out);
            ASSERT_EQ(
                mtool("mcopy", spec, {image::inFolder(folders[folder], theirs[at].shortName), out})
                    .exitCode,
                0);
            QFile copied(out);
            ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
            EXPECT_EQ(image::readFileDirectly(volume, mine[at]).value_or("(none)"),
                      copied.readAll());
        }
    }

    // A folder that is not there, or a file named as a folder, is left to
    // the tools, which say what is wrong.
    EXPECT_FALSE(image::readFoldersDirectly(volume, {"::/NOWHERE"}));
    EXPECT_FALSE(image::readFoldersDirectly(volume, {"::/LOGO.SYS"}));
}

INSTANTIATE_TEST_SUITE_P(, DirectReads,
                         testing::Values(ImageLayout{"FAT12", 12, false, 2, true},
                                         ImageLayout{"FAT16", 16, true, 32, true},
                                         ImageLayout{"FAT32", 32, true, 64, true}),
                         [](const testing::TestParamInfo<ImageLayout>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
} // namespace vistamond::platform::test
