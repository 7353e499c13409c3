// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "platform/Trash.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vistamond::platform;
using vistamond::platform::test::MachineTest;

namespace {

// A file that cannot be opened reads as empty, so a check against non-empty text also proves that
// the file exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden names are included and the list is sorted, so two listings can be compared whatever order
// the file system gives. A missing folder gives an empty list.
QStringList entries(const QString& folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The fields of a .trashinfo file.
struct Info {
    // Still percent-encoded, as it stands in the file.
    QByteArray path;
    QDateTime date;
};

Info readInfo(const QString& file)
{
    Info info;
    const QList<QByteArray> lines = readAll(file).split('\n');
    EXPECT_EQ(lines.value(0), "[Trash Info]") << file.toStdString();
    for (const QByteArray& line : lines) {
        if (line.startsWith("Path=")) {
            info.path = line.mid(5);
        }
        if (line.startsWith("DeletionDate=")) {
            info.date = QDateTime::fromString(QString::fromUtf8(line.mid(13)), Qt::ISODate);
        }
    }
    return info;
}

} // namespace

TEST_F(MachineTest, TrashFollowsTheDesktopTrashLayout)
{
    // The data folder does not exist yet: the trash must be made, not
    // assumed.
    const QString data = temp.path() + QStringLiteral("/xdg data");
    // Set only while the Trash is constructed. The checks below run after it is unset, so the
    // constructor must have settled the folder.
    qputenv("XDG_DATA_HOME", data.toUtf8());
    const Trash trash;
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(trash.homeTrash(), data + QStringLiteral("/Trash"));

    make(QStringLiteral("Logos/Sun set/LOGO.SYS"), "sun");
    make(QStringLiteral("Logos/Sun set/.hidden"), "h", Attribute::Hidden);
    make(QStringLiteral("Logos/Sun set/Sub/x"), "x");
    make(QStringLiteral("Logos/Été.bmp"), "summer");
    // Has the same name as the file above but other content, so the two collide once both are in
    // the trash.
    make(QStringLiteral("Logos/Other/Été.bmp"), "another summer");

    // The recorded date may lack fractions of a second: a file trashed at 12:00:05.7 can carry
    // 12:00:05, which would lie before a start time of 12:00:05.6. One second of slack covers
    // this.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const auto first = trash.moveToTrash(onC(QStringLiteral("Logos/Été.bmp")));
    ASSERT_TRUE(first) << first.message().toStdString();
    EXPECT_EQ(first.value(), QStringLiteral("Été.bmp"));
    const auto second = trash.moveToTrash(onC(QStringLiteral("Logos/Other/Été.bmp")));
    ASSERT_TRUE(second) << second.message().toStdString();
    // The second file needs a name of its own. Its form is left open; what counts is that neither
    // content is overwritten, as read back below.
    EXPECT_NE(second.value(), first.value());

    const QString files = trash.homeTrash() + QStringLiteral("/files/");
    const QString info = trash.homeTrash() + QStringLiteral("/info/");
    EXPECT_EQ(readAll(files + first.value()), "summer");
    EXPECT_EQ(readAll(files + second.value()), "another summer");
    EXPECT_FALSE(exists(QStringLiteral("Logos/Été.bmp")));
    const Info firstInfo = readInfo(info + first.value() + QStringLiteral(".trashinfo"));
    // Compared as bytes after decoding, because a host file name is a byte string. The home trash
    // records the full path, hence the leading slash checked next.
    EXPECT_EQ(QByteArray::fromPercentEncoding(firstInfo.path),
              QFile::encodeName(onC(QStringLiteral("Logos/Été.bmp"))));
    EXPECT_TRUE(firstInfo.path.startsWith('/'));
    EXPECT_FALSE(firstInfo.path.contains(' ')) << "spaces are percent-encoded";
    EXPECT_FALSE(firstInfo.path.contains("\xc3")) << "non-ASCII bytes are percent-encoded";
    EXPECT_TRUE(firstInfo.date >= before && firstInfo.date <= QDateTime::currentDateTime())
        << firstInfo.date.toString().toStdString();
    // Deleted files may be private, so neither the group nor others may read the trash folder.
    EXPECT_EQ(QFileInfo(trash.homeTrash()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              0);

    // A whole set folder through drive paths and a wildcard: files,
    // hidden files and subfolders all go.
    ASSERT_TRUE(trash.trashEntries(machine, {QStringLiteral("C:\\LOGOS\\sun set\\*.*")}));
    // The wildcard empties the folder but leaves the folder itself. *.* also matches Sub, which
    // has no dot in its name.
    EXPECT_EQ(entries(onC(QStringLiteral("Logos/Sun set"))), QStringList());
    // Sub was moved as one entry with its content, so x is found beneath it and has no info file
    // of its own.
    EXPECT_EQ(readAll(files + QStringLiteral("Sub/x")), "x");
    EXPECT_EQ(readAll(files + QStringLiteral(".hidden")), "h");
    // Each entry in files needs its partner in info. Both hold five here: the two bitmaps,
    // LOGO.SYS, .hidden and Sub.
    EXPECT_EQ(entries(files).size(), entries(info).size());

    ASSERT_TRUE(trash.trashEntries(machine, {QStringLiteral("C:\\Logos\\Sun set")}));
    EXPECT_FALSE(exists(QStringLiteral("Logos/Sun set")));
    // A pattern that matches nothing is an error, just like the missing plain name below.
    EXPECT_EQ(trash.trashEntries(machine, {QStringLiteral("C:\\Logos\\*.gif")}).error(),
              FileError::FileNotFound);
    EXPECT_EQ(trash.trashEntries(machine, {QStringLiteral("C:\\Logos\\none")}).error(),
              FileError::FileNotFound);
    // Neither a part of the trash nor a folder that contains it can be moved there: the trash
    // would end up inside itself.
    EXPECT_FALSE(trash.moveToTrash(trash.homeTrash() + QStringLiteral("/files")));
    EXPECT_FALSE(trash.moveToTrash(data));
}

namespace {

// Mounts made by these tests go into a mount namespace of this process's
// own, whose mounts do not propagate to the host, so that nothing is left
// mounted there even when a test stops half-way.
bool enterPrivateMountNamespace()
{
    static const bool entered = ::unshare(CLONE_NEWNS) == 0 &&
                                ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return entered;
}

// A small tmpfs mounted on a new folder inside the test's temporary folder:
// a file system apart from the rest, with its top folder (where a volume's
// trash lies) among the test's own files.
class ScratchVolume {
public:
    explicit ScratchVolume(const QString& point) : m_point(QFile::encodeName(point))
    {
        m_mounted = QDir().mkpath(point) && enterPrivateMountNamespace() &&
                    ::mount("tmpfs", m_point.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            "size=4m,mode=0755") == 0;
    }
    ~ScratchVolume()
    {
        if (m_mounted) {
            ::umount2(m_point.constData(), MNT_DETACH);
        }
    }
    ScratchVolume(const ScratchVolume&) = delete;
    ScratchVolume& operator=(const ScratchVolume&) = delete;
    bool isMounted() const { return m_mounted; }

private:
    QByteArray m_point;
    bool m_mounted = false;
};

} // namespace

TEST(Trash, OtherVolumesUseTheirOwnTrashOrACopy)
{
    QTemporaryDir home;
    QTemporaryDir scratch;
    const QString top = scratch.path() + QStringLiteral("/volume");
    const ScratchVolume volume(top);
    if (!volume.isMounted()) {
        GTEST_SKIP() << "mounting a tmpfs in a private mount namespace needs rights this user "
                        "does not have";
    }
    const QString folder = top + QStringLiteral("/sets");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString topTrash = top + QStringLiteral("/.Trash-%1").arg(::getuid());

    const Trash trash(home.path() + QStringLiteral("/Trash"));
    auto make = [&](const QString& name, const QByteArray& data) {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    make(QStringLiteral("one.bmp"), "one");
    const auto moved = trash.moveToTrash(folder + QStringLiteral("/one.bmp"));
    ASSERT_TRUE(moved) << moved.message().toStdString();
    EXPECT_EQ(readAll(topTrash + QStringLiteral("/files/one.bmp")), "one");
    const Info info = readInfo(topTrash + QStringLiteral("/info/one.bmp.trashinfo"));
    // Relative to the volume's top folder.
    EXPECT_EQ(info.path, "sets/one.bmp");
    EXPECT_EQ(QFileInfo(topTrash).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_TRUE(entries(home.path() + QStringLiteral("/Trash/files")).isEmpty());
    QDir(topTrash).removeRecursively();

    // Without a usable volume trash the entry is copied into the home
    // trash and then removed.
    {
        QFile blocker(topTrash);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    make(QStringLiteral("two.bmp"), "two");
    const auto copied = trash.moveToTrash(folder + QStringLiteral("/two.bmp"));
    QFile::remove(topTrash);
    ASSERT_TRUE(copied) << copied.message().toStdString();
    EXPECT_EQ(readAll(trash.homeTrash() + QStringLiteral("/files/two.bmp")), "two");
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/two.bmp")));
    EXPECT_EQ(readInfo(trash.homeTrash() + QStringLiteral("/info/two.bmp.trashinfo")).path,
              QFile::encodeName(folder + QStringLiteral("/two.bmp")));
}

namespace {

// Follows links and compares device numbers. A path that cannot be read counts as being on another
// device.
bool sameDevice(const QString& a, const QString& b)
{
    struct stat first {
    }, second{};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev;
}

// The file is closed on return, so the data is written out before the caller moves it. A failed
// ASSERT leaves only this helper.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

// For user id 1000 this is /.Trash-1000. The tests only look whether it exists and never remove
// it.
const QString hostRootTrash = QStringLiteral("/.Trash-%1").arg(::getuid());

} // namespace

TEST(Trash, ABindMountedFolderUsesItsMountsTrashNeverTheHostRoot)
{
    // The folder and the home trash lie on one file system, and the folder
    // is also reached through a bind mount: a rename from there into the
    // home trash crosses mounts, and the folders above the mount point carry
    // the same device all the way up to /.
    QTemporaryDir temp;
    const QString source = temp.path() + QStringLiteral("/source");
    const QString mounted = temp.path() + QStringLiteral("/machine");
    ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/drive_c")));
    ASSERT_TRUE(QDir().mkpath(mounted));
    if (!enterPrivateMountNamespace() ||
        ::mount(QFile::encodeName(source).constData(), QFile::encodeName(mounted).constData(),
                nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "bind mounts need rights this user does not have";
    }
    struct Unmount {
        QByteArray point;
        ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mounted)};
    if (QFileInfo::exists(hostRootTrash)) {
        GTEST_SKIP() << "the host's root has a trash already";
    }

    const Trash trash(temp.path() + QStringLiteral("/home/Trash"));
    writeFile(mounted + QStringLiteral("/drive_c/LOGO.SYS"), "logo");
    const auto moved = trash.moveToTrash(mounted + QStringLiteral("/drive_c/LOGO.SYS"));
    ASSERT_TRUE(moved) << moved.message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(hostRootTrash));
    const QString mountTrash = mounted + QStringLiteral("/.Trash-%1").arg(::getuid());
    EXPECT_EQ(readAll(mountTrash + QStringLiteral("/files/LOGO.SYS")), "logo");
    EXPECT_EQ(readInfo(mountTrash + QStringLiteral("/info/LOGO.SYS.trashinfo")).path,
              "drive_c/LOGO.SYS");
    EXPECT_FALSE(QFileInfo::exists(mounted + QStringLiteral("/drive_c/LOGO.SYS")));

    // The mount point itself is not emptied into the trash.
    EXPECT_FALSE(trash.moveToTrash(mounted));
    EXPECT_TRUE(QFileInfo(mounted + QStringLiteral("/drive_c")).isDir());
}

TEST(Trash, AFileOnTheRootFileSystemIsCopiedHomeNotTrashedAtTheRoot)
{
    // The home trash on another file system than the file, whose mount's
    // top folder is the host's root: the root gets no trash; the home trash
    // takes a copy.
    QTemporaryDir files;
    const ScratchVolume home(files.path() + QStringLiteral("/home"));
    if (!home.isMounted() || !sameDevice(files.path(), QStringLiteral("/"))) {
        GTEST_SKIP() << "needs a temporary folder on the root file system and a tmpfs mounted "
                        "in a private mount namespace";
    }
    if (QFileInfo::exists(hostRootTrash)) {
        GTEST_SKIP() << "the host's root has a trash already";
    }
    const Trash trash(files.path() + QStringLiteral("/home/Trash"));

    writeFile(files.path() + QStringLiteral("/one.bmp"), "one");
    const auto moved = trash.moveToTrash(files.path() + QStringLiteral("/one.bmp"));
    ASSERT_TRUE(moved) << moved.message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(hostRootTrash));
    EXPECT_EQ(readAll(trash.homeTrash() + QStringLiteral("/files/one.bmp")), "one");
    EXPECT_FALSE(QFileInfo::exists(files.path() + QStringLiteral("/one.bmp")));

    // A link goes as a link: what it leads to is neither copied nor
    // removed.
    const QString target = files.path() + QStringLiteral("/target");
    ASSERT_TRUE(QDir().mkpath(target));
    writeFile(target + QStringLiteral("/kept.txt"), "kept");
    ASSERT_TRUE(QFile::link(target, files.path() + QStringLiteral("/Linked set")));
    const auto link = trash.moveToTrash(files.path() + QStringLiteral("/Linked set"));
    ASSERT_TRUE(link) << link.message().toStdString();
    const QFileInfo trashed(trash.homeTrash() + QStringLiteral("/files/") + link.value());
    EXPECT_TRUE(trashed.isSymLink());
    EXPECT_EQ(readAll(target + QStringLiteral("/kept.txt")), "kept");

    // A pipe cannot be copied: it stays, and the trash holds no half entry.
    const QString pipe = files.path() + QStringLiteral("/pipe.sys");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QStringList before = entries(trash.homeTrash() + QStringLiteral("/info"));
    EXPECT_FALSE(trash.moveToTrash(pipe));
    EXPECT_TRUE(QFileInfo::exists(pipe));
    EXPECT_EQ(entries(trash.homeTrash() + QStringLiteral("/info")), before);
    EXPECT_EQ(entries(trash.homeTrash() + QStringLiteral("/files")).size(), before.size());
}

TEST_F(MachineTest, ALinkedSetFolderIsTrashedAsTheLink)
{
    const QString outside = temp.path() + QStringLiteral("/outside set");
    ASSERT_TRUE(QDir().mkpath(outside));
    writeFile(outside + QStringLiteral("/LOGO.SYS"), "logo");
    writeFile(outside + QStringLiteral("/notes.txt"), "not a logo");
    makeFolder(QStringLiteral("Logos"));
    // The set folder on the drive is just a link; its files lie outside the drive.
    ASSERT_TRUE(QFile::link(outside, onC(QStringLiteral("Logos/Linked"))));
    const Trash trash(temp.path() + QStringLiteral("/home/Trash"));

    ASSERT_TRUE(trash.trashEntries(machine, {QStringLiteral("C:\\Logos\\Linked")}));
    // Asks about the link itself. exists() would follow it to the target.
    EXPECT_FALSE(QFileInfo(onC(QStringLiteral("Logos/Linked"))).isSymLink());
    EXPECT_TRUE(QFileInfo(trash.homeTrash() + QStringLiteral("/files/Linked")).isSymLink());
    // Following the link would have taken these files away, so both must still be in place.
    EXPECT_EQ(entries(outside),
              (QStringList{QStringLiteral("LOGO.SYS"), QStringLiteral("notes.txt")}));
}
