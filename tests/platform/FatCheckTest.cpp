// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FatCheck.h"

#include "tests/platform/DamagedFat.h"
#include "tests/platform/DiskImageFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

namespace vistamond::platform::test {
namespace {

// One way to break a sound file system, with the words the check has to use for it. An empty make
// selects the opposite expectation: fsck.fat and the check must both find nothing.
struct Damage {
    const char* label;
    // Empty: the file system is left sound.
    std::function<void(FatPatcher&)> make;
    // What the check's message says; empty for a sound file system.
    const char* says;
};

// GoogleTest finds this by argument lookup when it prints a test's parameter, and shows the label
// instead of raw bytes.
void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.label;
}

// Names are given as the directory stores them, eleven characters without a dot, each part padded
// with blanks: LOGOS.SYS is "LOGOS   SYS". Folder 0, the default, is the root; another folder is
// given by its start cluster. EXPECT is used because ASSERT cannot stand in a function that
// returns a value.
qint64 entryOf(FatPatcher& fat, const char* name, quint32 folder = 0)
{
    const auto at = fat.entryPosition(QByteArray(name), folder);
    EXPECT_TRUE(at.has_value()) << name;
    return at.value_or(0);
}

const Damage damages[] = {
    {"sound", {}, ""},
    {"LOGOS.SYS cross-linked onto SYSTEM.DAT",
     [](FatPatcher& fat) {
         // Both entries now lead to one chain. The two files have the same size, so the shared
         // chain fits either of them and the cross-link is not hidden behind a size that does not
         // match.
         const quint32 system = fat.startCluster(entryOf(fat, "SYSTEM  DAT"));
         fat.setStartCluster(entryOf(fat, "LOGOS   SYS"), system);
     },
     "cross-link"},
    {"a chain that loops back to its start",
     [](FatPatcher& fat) {
         const QList<quint32> chain = fat.chain(fat.startCluster(entryOf(fat, "LOGOS   SYS")));
         // The end mark is replaced by a link to the first cluster, so whoever follows the chain
         // without counting never gets to an end.
         fat.setFatEntry(chain.last(), chain.first());
     },
     "loop"},
    {"a chain that runs into a free cluster",
     [](FatPatcher& fat) {
         const QList<quint32> chain = fat.chain(fat.startCluster(entryOf(fat, "LOGOS   SYS")));
         // Entry 0 marks a cluster as free, so the file's chain breaks off right after its first
         // cluster.
         fat.setFatEntry(chain.first(), 0);
     },
     "bad chain"},
    {"a chain that leaves the volume",
     [](FatPatcher& fat) {
         const QList<quint32> chain = fat.chain(fat.startCluster(entryOf(fat, "LOGOS   SYS")));
         // On FAT12 and FAT16 the end marks start at 0xFF8 and 0xFFF8. The value stays just below
         // them, so it is taken for a link and not for the end of the file.
         fat.setFatEntry(chain.first(), fat.fatBits() == 12 ? 0xFF0 : 0xFFF0);
     },
     "bad chain"},
    {"a size shorter than the chain",
     [](FatPatcher& fat) { fat.setSize(entryOf(fat, "LOGOS   SYS"), 1); }, "bad chain"},
    {"a folder that holds itself",
     [](FatPatcher& fat) {
         // INNER is looked up inside WINDOWS, then made to start at WINDOWS' own cluster. It now
         // lists itself, and a walk that keeps no record would go down \WINDOWS\INNER\INNER
         // without end.
         const quint32 windows = fat.startCluster(entryOf(fat, "WINDOWS    "));
         fat.setStartCluster(entryOf(fat, "INNER      ", windows), windows);
     },
     "folder loop"},
};

// The FAT12 image has no partition table and its file system starts at offset 0; the other two
// have one, which tests that the check honours the offset it is given.
const ImageLayout layouts[] = {
    {"fat12", 12, false, 4, true},
    {"fat16mbr", 16, true, 48, true},
    {"fat32mbr", 32, true, 64, true},
};

// SetUp() builds a fresh, sound image for every pair of layout and damage, so that the test body
// can break it without affecting another pair.
class FatCheckTest : public ::testing::TestWithParam<std::tuple<ImageLayout, Damage>> {
protected:
    void SetUp() override
    {
        if (const auto missing = missingImageTool()) {
            GTEST_SKIP() << missing->toStdString() << " is not installed";
        }
        ASSERT_TRUE(m_dir.isValid());
        m_image = m_dir.filePath(QStringLiteral("disk.img"));
        m_offset = makeImage(m_image, std::get<0>(GetParam()));
        // makeImage() reports failure by a negative offset; 0 is a valid result, for an image
        // without a table.
        ASSERT_GE(m_offset, 0);
        const QString spec = imageSpec(m_image, m_offset);
        const QString content = m_dir.filePath(QStringLiteral("content"));
        QFile file(content);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(9000, 'x'));
        // Closing writes out what QFile still buffers; mcopy is another process and reads the file
        // from disk.
        file.close();
        // The order of the names matters, since WINDOWS has to exist before INNER can be made in
        // it.
        ASSERT_EQ(mtool(QStringLiteral("mmd"), spec,
                        {QStringLiteral("::/WINDOWS"), QStringLiteral("::/WINDOWS/INNER")})
                      .exitCode,
                  0);
        for (const char* name : {"::/SYSTEM.DAT", "::/LOGOS.SYS", "::/WINDOWS/INNER/LOGOW.SYS"}) {
            ASSERT_EQ(
                mtool(QStringLiteral("mcopy"), spec, {content, QString::fromLatin1(name)}).exitCode,
                0);
        }
    }

    QTemporaryDir m_dir;
    QString m_image;
    qint64 m_offset = 0;
};

TEST_P(FatCheckTest, FindsWhatFsckFatFinds)
{
    const Damage& damage = std::get<1>(GetParam());
    if (damage.make) {
        FatPatcher fat(m_image, m_offset);
        ASSERT_TRUE(fat.ok());
        damage.make(fat);
        // The two checkers read the image file itself, so the changes have to be in it before they
        // start.
        fat.flush();
    }
    const FsckResult fsck = fsckImage(m_image, m_offset, m_dir.filePath(QStringLiteral("cut")));
    const Status checked = checkFatFileSystem(m_image, m_offset);
    if (!damage.make) {
        EXPECT_TRUE(fsck.clean) << fsck.report.toStdString();
        EXPECT_TRUE(checked) << checked.message().toStdString();
        return;
    }
    // fsck.fat is the judge of what counts as damage.
    EXPECT_FALSE(fsck.clean) << "fsck.fat finds nothing wrong with: " << damage.label;
    // Fatal, because the error and message looked at next mean something only when the check
    // failed.
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), FileError::BadFormat);
    EXPECT_TRUE(checked.message().contains(QLatin1String(damage.says)))
        << checked.message().toStdString();
}

// Three layouts times seven rows, the sound one included, make 21 tests.
INSTANTIATE_TEST_SUITE_P(Layouts, FatCheckTest,
                         ::testing::Combine(::testing::ValuesIn(layouts),
                                            ::testing::ValuesIn(damages)));

// A FAT16 image without a table holding SYSTEM.DAT and LOGOS.SYS.
bool makeTwoFileImage(const QString& image)
{
    // Without a partition table the file system starts at the first byte, so any result other than
    // 0 means failure, and the callers can use offset 0 throughout.
    if (makeImage(image, {"fat16", 16, false, 16, true}) != 0) {
        return false;
    }
    const QString content = image + QStringLiteral(".content");
    QFile file(content);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(QByteArray(3000, 'y'));
    file.close();
    for (const char* name : {"::/SYSTEM.DAT", "::/LOGOS.SYS"}) {
        if (mtool(QStringLiteral("mcopy"), imageSpec(image, 0),
                  {content, QString::fromLatin1(name)})
                .exitCode != 0) {
            return false;
        }
    }
    return true;
}

TEST(FatCheck, NamesBothFilesOfACrossLink)
{
    if (const auto missing = missingImageTool()) {
        GTEST_SKIP() << missing->toStdString() << " is not installed";
    }
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("disk.img"));
    const qint64 offset = 0;
    ASSERT_TRUE(makeTwoFileImage(image));
    FatPatcher fat(image, offset);
    // The results are dereferenced unchecked; this relies on makeTwoFileImage() having returned
    // true, which means that both files are in the root.
    const quint32 system = fat.startCluster(*fat.entryPosition("SYSTEM  DAT"));
    fat.setStartCluster(*fat.entryPosition("LOGOS   SYS"), system);
    fat.flush();
    const Status checked = checkFatFileSystem(image, offset);
    ASSERT_FALSE(checked);
    EXPECT_TRUE(checked.message().contains(QLatin1String("\\SYSTEM.DAT")));
    EXPECT_TRUE(checked.message().contains(QLatin1String("\\LOGOS.SYS")));
}

// An unreadable format and an absent file must stay distinguishable by their error. The test needs
// no image tools, so it has no reason to skip.
TEST(FatCheck, RefusesWhatIsNotFat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zeros.img"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1 << 16, '\0'));
    file.close();
    EXPECT_EQ(checkFatFileSystem(path, 0).error(), FileError::BadFormat);
    EXPECT_EQ(checkFatFileSystem(dir.filePath(QStringLiteral("missing.img")), 0).error(),
              FileError::FileNotFound);
}

// The verdict is kept for the file as it is: the same device, inode, size
// and time take it without a check; any change of time checks again.
TEST(FatVerdictCache, KeepsAVerdictWhileTheFileIsUnchanged)
{
    if (const auto missing = missingImageTool()) {
        GTEST_SKIP() << missing->toStdString() << " is not installed";
    }
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("disk.img"));
    const qint64 offset = 0;
    ASSERT_TRUE(makeTwoFileImage(image));
    // The folder "cache" does not exist yet. The verdict expected further down can be kept only if
    // the cache creates it.
    const FatVerdictCache cache(dir.filePath(QStringLiteral("cache/fat-checks")));
    ASSERT_TRUE(cache.check(image, offset));

    struct stat before {};
    // The times are taken after the first check, when the verdict is already stored, and before
    // the damage.
    ASSERT_EQ(::stat(QFile::encodeName(image).constData(), &before), 0);
    {
        // The block ends the patcher before the times are put back, as a later write would move
        // the modification time again.
        FatPatcher fat(image, offset);
        fat.setStartCluster(*fat.entryPosition("LOGOS   SYS"),
                            fat.startCluster(*fat.entryPosition("SYSTEM  DAT")));
        fat.flush();
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    // Device, inode and size are unchanged and the times are restored to the nanosecond, so the
    // damaged image looks like the one checked before. Success after this proves that the kept
    // verdict was used, since a real check would fail. The change time cannot be set this way, so
    // it must not count.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(image).constData(), times, 0), 0);
    EXPECT_TRUE(cache.check(image, offset)) << "the kept verdict is not taken";

    const struct timespec later[2] = {before.st_atim,
                                      {before.st_mtim.tv_sec + 5, before.st_mtim.tv_nsec}};
    // Five seconds more on the modification time are enough to make the kept verdict void.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(image).constData(), later, 0), 0);
    EXPECT_FALSE(cache.check(image, offset));
    // The second call sees the same file and time as the first, so it would succeed if the failed
    // check had been stored as a good one.
    EXPECT_FALSE(cache.check(image, offset)) << "a damaged verdict is kept as sound";
}

} // namespace
} // namespace vistamond::platform::test
