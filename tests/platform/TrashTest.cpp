// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "platform/Trash.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace vistamond::platform;
using vistamond::platform::test::MachineTest;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString& folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The fields of a .trashinfo file.
struct Info {
    QByteArray path;
    QDateTime date;
};

Info readInfo(const QString& file)
{
    Info info;
    const QList<QByteArray> lines = readAll(file).split('\n');
    EXPECT_EQ(lines.value(0), "[Trash Info]") << file.toStdString();
    for (const QByteArray& line : lines) {
        if (line.startsWith("Path="))
            info.path = line.mid(5);
        if (line.startsWith("DeletionDate="))
            info.date = QDateTime::fromString(QString::fromUtf8(line.mid(13)), Qt::ISODate);
    }
    return info;
}

} // namespace

TEST_F(MachineTest, TrashFollowsTheDesktopTrashLayout)
{
    // The data folder does not exist yet: the trash must be made, not
    // assumed.
    const QString data = temp.path() + QStringLiteral("/xdg data");
    qputenv("XDG_DATA_HOME", data.toUtf8());
    const Trash trash;
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(trash.homeTrash(), data + QStringLiteral("/Trash"));

    make(QStringLiteral("Logos/Sun set/LOGO.SYS"), "sun");
    make(QStringLiteral("Logos/Sun set/.hidden"), "h", Attribute::Hidden);
    make(QStringLiteral("Logos/Sun set/Sub/x"), "x");
    make(QStringLiteral("Logos/Été.bmp"), "summer");
    make(QStringLiteral("Logos/Other/Été.bmp"), "another summer");

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const auto first = trash.moveToTrash(onC(QStringLiteral("Logos/Été.bmp")));
    ASSERT_TRUE(first) << first.message().toStdString();
    EXPECT_EQ(first.value(), QStringLiteral("Été.bmp"));
    const auto second = trash.moveToTrash(onC(QStringLiteral("Logos/Other/Été.bmp")));
    ASSERT_TRUE(second) << second.message().toStdString();
    EXPECT_NE(second.value(), first.value());

    const QString files = trash.homeTrash() + QStringLiteral("/files/");
    const QString info = trash.homeTrash() + QStringLiteral("/info/");
    EXPECT_EQ(readAll(files + first.value()), "summer");
    EXPECT_EQ(readAll(files + second.value()), "another summer");
    EXPECT_FALSE(exists(QStringLiteral("Logos/Été.bmp")));
    const Info firstInfo = readInfo(info + first.value() + QStringLiteral(".trashinfo"));
    EXPECT_EQ(QByteArray::fromPercentEncoding(firstInfo.path),
              QFile::encodeName(onC(QStringLiteral("Logos/Été.bmp"))));
    EXPECT_TRUE(firstInfo.path.startsWith('/'));
    EXPECT_FALSE(firstInfo.path.contains(' ')) << "spaces are percent-encoded";
    EXPECT_FALSE(firstInfo.path.contains("\xc3")) << "non-ASCII bytes are percent-encoded";
    EXPECT_TRUE(firstInfo.date >= before && firstInfo.date <= QDateTime::currentDateTime())
        << firstInfo.date.toString().toStdString();
    EXPECT_EQ(QFileInfo(trash.homeTrash()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              0);

    // A whole set folder through drive paths and a wildcard: files,
    // hidden files and subfolders all go.
    ASSERT_TRUE(trash.trashEntries(machine, {QStringLiteral("C:\\LOGOS\\sun set\\*.*")}));
    EXPECT_EQ(entries(onC(QStringLiteral("Logos/Sun set"))), QStringList());
    EXPECT_EQ(readAll(files + QStringLiteral("Sub/x")), "x");
    EXPECT_EQ(readAll(files + QStringLiteral(".hidden")), "h");
    EXPECT_EQ(entries(files).size(), entries(info).size());

    ASSERT_TRUE(trash.trashEntries(machine, {QStringLiteral("C:\\Logos\\Sun set")}));
    EXPECT_FALSE(exists(QStringLiteral("Logos/Sun set")));
    EXPECT_EQ(trash.trashEntries(machine, {QStringLiteral("C:\\Logos\\*.gif")}).error(),
              FileError::FileNotFound);
    EXPECT_EQ(trash.trashEntries(machine, {QStringLiteral("C:\\Logos\\none")}).error(),
              FileError::FileNotFound);
    EXPECT_FALSE(trash.moveToTrash(trash.homeTrash() + QStringLiteral("/files")));
    EXPECT_FALSE(trash.moveToTrash(data));
}

TEST(Trash, OtherVolumesUseTheirOwnTrashOrACopy)
{
    QTemporaryDir home;
    QTemporaryDir volume(QStringLiteral("/dev/shm/vistamond-test-XXXXXX"));
    struct stat homeInfo {
    }, volumeInfo{};
    if (!volume.isValid() || ::stat(QFile::encodeName(home.path()).constData(), &homeInfo) != 0 ||
        ::stat(QFile::encodeName(volume.path()).constData(), &volumeInfo) != 0 ||
        homeInfo.st_dev == volumeInfo.st_dev)
        GTEST_SKIP() << "no second file system to trash from";
    const QString topTrash = QStringLiteral("/dev/shm/.Trash-%1").arg(::getuid());
    if (QFileInfo::exists(topTrash) || QFileInfo::exists(QStringLiteral("/dev/shm/.Trash")))
        GTEST_SKIP() << "the volume has a trash of its own already";

    const Trash trash(home.path() + QStringLiteral("/Trash"));
    auto make = [&](const QString& name, const QByteArray& data) {
        QFile file(volume.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    make(QStringLiteral("one.bmp"), "one");
    const auto moved = trash.moveToTrash(volume.path() + QStringLiteral("/one.bmp"));
    ASSERT_TRUE(moved) << moved.message().toStdString();
    EXPECT_EQ(readAll(topTrash + QStringLiteral("/files/one.bmp")), "one");
    const Info info = readInfo(topTrash + QStringLiteral("/info/one.bmp.trashinfo"));
    // Relative to the volume's top folder.
    EXPECT_EQ(info.path, QFile::encodeName(volume.path().mid(9) + QStringLiteral("/one.bmp")));
    EXPECT_EQ(QFileInfo(topTrash).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    QDir(topTrash).removeRecursively();

    // Without a usable volume trash the entry is copied into the home
    // trash and then removed.
    {
        QFile blocker(topTrash);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    make(QStringLiteral("two.bmp"), "two");
    const auto copied = trash.moveToTrash(volume.path() + QStringLiteral("/two.bmp"));
    QFile::remove(topTrash);
    ASSERT_TRUE(copied) << copied.message().toStdString();
    EXPECT_EQ(readAll(trash.homeTrash() + QStringLiteral("/files/two.bmp")), "two");
    EXPECT_FALSE(QFileInfo::exists(volume.path() + QStringLiteral("/two.bmp")));
    EXPECT_EQ(readInfo(trash.homeTrash() + QStringLiteral("/info/two.bmp.trashinfo")).path,
              QFile::encodeName(volume.path() + QStringLiteral("/two.bmp")));
}
