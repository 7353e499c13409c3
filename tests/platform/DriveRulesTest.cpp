// SPDX-License-Identifier: GPL-3.0-or-later
// What makes a drive unsafe to write, made in the way of each kind of drive
// (a host folder, a FAT file system in a disk image): every change is
// refused, says why, and nothing on the disk or beside it changes.
#include "tests/platform/DamagedFat.h"
#include "tests/platform/DiskImageFixture.h"

#include "platform/FileOps.h"
#include "platform/Machine.h"
#include "platform/drives/DriveAccess.h"
#include "tests/support/FileHolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform::test {
namespace {

enum class Kind { HostFolder, DiskImage };

void PrintTo(Kind kind, std::ostream* out)
{
    *out << (kind == Kind::HostFolder ? "HostFolder" : "DiskImage");
}

// Everything a test touches lies below temp: the machine, the image and the outside folder. One
// snapshot of temp therefore covers them all, and the destructor removes them. Makers get it by
// reference and change the disk it describes.
struct Disk {
    QTemporaryDir temp;
    Kind kind;
    QString image;   // the image file (DiskImage)
    QString folder;  // drive C's folder (HostFolder)
    QString outside; // a folder outside the machine, where a link may lead

    QString machineFolder() const { return temp.path() + QStringLiteral("/machine"); }
};

// What an undo needs: a process to stop.
using Undo = std::function<void()>;
using Maker = std::function<Undo(Disk&)>;

// One way for a disk to be unsafe. A maker brings that state about on a healthy disk and returns
// what must be run afterwards, or an empty function if nothing must. The text in says has to
// appear in the message of each refused change.
struct Rule {
    const char* what;
    Maker onHost;  // empty: the rule has no meaning for a host folder
    Maker onImage; // empty: nor for a disk image
    const char* says;
};

void PrintTo(const Rule& rule, std::ostream* out)
{
    *out << rule.what;
}

// Makes missing parent folders and replaces a file already there. The file is closed on return, so
// its bytes are written out before the next reader opens it; false means it could not be opened or
// took fewer bytes.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The machine.ini of an attached system on drive C, as the attach writes
// it, with the disk's identity given.
QByteArray machineIni(const QString& driveValue, const QString& identity)
{
    // Both values go in with one arg call, so a % sequence inside the path is not taken for a
    // placeholder. An empty identity only leaves a blank line.
    return QStringLiteral("[Attached]\nSource=%1\nKind=drive\nSystemDrives=C\n%2\n[Drives]\nC=%1\n"
                          "D=d\n[Folders]\nWindows=C:\\WINDOWS\nProgram=D:\\\nTemp=D:\\\n")
        .arg(driveValue, identity)
        .toUtf8();
}

// Every file below a folder with its bytes, the program's own verdicts
// aside.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/fat-checks"))) {
            continue;
        }
        QFile file(path);
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

// The makers run on a disk whose identity is already in machine.ini, and before the snapshot is
// taken. Three of the five rules fit one kind of drive only and have an empty maker for the other.
const Rule rules[] = {
    {"the disk is gone",
     [](Disk& disk) -> Undo {
         // Unmounted: the mount point is an empty folder again.
         QDir(disk.folder).removeRecursively();
         QDir().mkpath(disk.folder);
         return {};
     },
     [](Disk& disk) -> Undo {
         QFile::rename(disk.image, disk.image + QStringLiteral(".moved"));
         return {};
     },
     "is not there"},
    {"another disk in its place",
     [](Disk& disk) -> Undo {
         // As if the attach had seen another file system.
         QFile ini(disk.machineFolder() + QStringLiteral("/machine.ini"));
         ini.open(QIODevice::ReadOnly);
         QByteArray text = ini.readAll();
         ini.close();
         // Changes the recorded value and leaves the disk alone: FileSystem=5 would become
         // FileSystem=05. This needs the identity in the form the test writes when a drive gives
         // no serial.
         text.replace("FileSystem=", "FileSystem=0");
         writeBytes(ini.fileName(), text);
         return {};
     },
     [](Disk& disk) -> Undo {
         QFile file(disk.image);
         file.open(QIODevice::ReadWrite);
         // A FAT16 boot sector keeps the volume's serial number in four bytes from offset 39, and
         // the file system starts at byte 0 of the file. Stored lowest byte first, 0x0BADF00D
         // becomes 0D F0 AD 0B.
         file.seek(39);
         QByteArray serial(4, '\0');
         qToLittleEndian<quint32>(0x0BADF00D, serial.data());
         file.write(serial);
         return {};
     },
     "is not the one attached"},
    {"a link in place of the Windows folder",
     [](Disk& disk) -> Undo {
         QDir(disk.folder + QStringLiteral("/WINDOWS")).removeRecursively();
         QDir().mkpath(disk.outside + QStringLiteral("/WINDOWS"));
         // The name the test's write and rename aim at, so that following the link would find a
         // file to change outside the machine, where the snapshot would show it.
         writeBytes(disk.outside + QStringLiteral("/WINDOWS/LOGOW.SYS"), "outside");
         QFile::link(disk.outside + QStringLiteral("/WINDOWS"),
                     disk.folder + QStringLiteral("/WINDOWS"));
         return {};
     },
     {},
     "is a symbolic link"},
    {"a damaged FAT",
     {},
     [](Disk& disk) -> Undo {
         FatPatcher fat(disk.image, 0);
         // Names are given as FAT stores them: eight characters and three for the extension,
         // filled with spaces, without the dot. The second argument is the start cluster of the
         // folder searched, 0 being the root.
         const quint32 system = fat.startCluster(*fat.entryPosition("SYSTEM  DAT", 0));
         const quint32 windows = fat.startCluster(*fat.entryPosition("WINDOWS    "));
         // Points LOGOS.SYS at the first cluster of SYSTEM.DAT, so two files claim the same
         // clusters.
         fat.setStartCluster(*fat.entryPosition("LOGOS   SYS", windows), system);
         fat.flush();
         return {};
     },
     "is damaged"},
    {"a program with the image open for writing and no lock",
     {},
     [](Disk& disk) -> Undo {
         // std::function needs something it can copy, and the holder has to outlive this lambda:
         // the shared pointer caught in the returned function keeps it running until the undo.
         auto holder = std::make_shared<vistamond::test::FileHolder>(
             disk.image, QStringLiteral("fd = os.open(path, os.O_RDWR)"));
         return [holder] { holder->stop(); };
     },
     "(pid "},
};

class DriveRules : public testing::TestWithParam<std::tuple<Kind, Rule>> {};

// The order matters: build a healthy disk, record its identity, make it unsafe, take the snapshot,
// then open the machine and try the changes. A snapshot taken before the maker ran would report
// the maker's own work as a change.
TEST_P(DriveRules, AnUnsafeDiskIsRefusedAndNothingChanges)
{
    const Kind kind = std::get<0>(GetParam());
    const Rule& rule = std::get<1>(GetParam());
    const Maker& make = kind == Kind::HostFolder ? rule.onHost : rule.onImage;
    if (!make) {
        GTEST_SKIP() << "the rule has no meaning for this kind of drive";
    }
    if (kind == Kind::DiskImage && missingImageTool()) {
        GTEST_SKIP() << "mtools or dosfstools is not installed";
    }

    Disk disk;
    disk.kind = kind;
    disk.outside = disk.temp.path() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(disk.outside));
    ASSERT_TRUE(QDir().mkpath(disk.machineFolder() + QStringLiteral("/d")));
    // Not empty, because an empty file in FAT has no start cluster, and the damaged FAT is made by
    // sharing one.
    const QByteArray logo(3000, 'L');
    QString driveValue;
    if (kind == Kind::HostFolder) {
        disk.folder = disk.machineFolder() + QStringLiteral("/c");
        for (const char* name : {"MSDOS.SYS", "LOGO.SYS", "WINDOWS/LOGOW.SYS", "WINDOWS/LOGOS.SYS",
                                 "WINDOWS/SYSTEM.DAT"}) {
            ASSERT_TRUE(writeBytes(disk.folder + u'/' + QLatin1String(name), logo));
        }
        driveValue = disk.folder;
    } else {
        disk.image = disk.temp.path() + QStringLiteral("/disk.img");
        ASSERT_EQ(makeImage(disk.image, {"fat16", 16, false, 16, true}), 0);
        const QString spec = imageSpec(disk.image, 0);
        const QString part = disk.temp.path() + QStringLiteral("/part");
        ASSERT_TRUE(writeBytes(part, logo));
        ASSERT_EQ(mtool(QStringLiteral("mmd"), spec, {QStringLiteral("::/WINDOWS")}).exitCode, 0);
        for (const char* name : {"::/MSDOS.SYS", "::/LOGO.SYS", "::/SYSTEM.DAT",
                                 "::/WINDOWS/LOGOW.SYS", "::/WINDOWS/LOGOS.SYS"}) {
            ASSERT_EQ(mtool(QStringLiteral("mcopy"), spec, {part, QLatin1String(name)}).exitCode,
                      0);
        }
        QFile::remove(part);
        driveValue = QStringLiteral("image:%1@@0").arg(disk.image);
    }
    // Written without an identity at first, since the identity is read through an opened machine
    // and that needs a machine.ini.
    ASSERT_TRUE(writeBytes(disk.machineFolder() + QStringLiteral("/machine.ini"),
                           machineIni(driveValue, {})));
    // The identity as the attach records it, taken from a first look.
    {
        const auto first = Machine::open(disk.machineFolder());
        ASSERT_TRUE(first) << first.message().toStdString();
        const auto presence = first->driveAccess(u'C')->presentIdentity();
        ASSERT_TRUE(presence) << presence.message().toStdString();
        const QString recorded = presence->serial.isEmpty()
                                     ? QStringLiteral("FileSystem=") + presence->fileSystem
                                     : QStringLiteral("Serial=") + presence->serial;
        ASSERT_TRUE(writeBytes(disk.machineFolder() + QStringLiteral("/machine.ini"),
                               machineIni(driveValue, recorded)));
    }

    const Undo undo = make(disk);
    const QMap<QString, QByteArray> before = snapshot(disk.temp.path());
    const auto opened = Machine::open(disk.machineFolder());
    // Opening has to succeed on an unsafe disk as well: the refusal belongs to each change.
    ASSERT_TRUE(opened) << opened.message().toStdString();
    const Machine& machine = opened.value();
    const struct {
        const char* change;
        std::function<Status()> run;
    } changes[] = {
        {"write", [&] { return writeFile(machine, "C:\\WINDOWS\\LOGOW.SYS", "new"); }},
        {"delete", [&] { return deleteFiles(machine, "C:\\WINDOWS\\LOGOS.SYS"); }},
        {"new folder", [&] { return createFolder(machine, "C:\\WINDOWS\\NEW"); }},
        {"rename",
         [&] { return moveEntry(machine, "C:\\WINDOWS\\LOGOW.SYS", "C:\\WINDOWS\\X.SYS"); }},
    };
    for (const auto& change : changes) {
        const Status status = change.run();
        EXPECT_FALSE(status) << change.change;
        EXPECT_TRUE(status.message().contains(QLatin1String(rule.says)))
            << change.change << ": " << status.message().toStdString();
    }
    if (undo) {
        undo();
    }
    // Compares paths as well as bytes, so a file added beside the image fails the test too.
    EXPECT_EQ(snapshot(disk.temp.path()), before) << "something was changed";
}

INSTANTIATE_TEST_SUITE_P(
    , DriveRules,
    testing::Combine(testing::Values(Kind::HostFolder, Kind::DiskImage), testing::ValuesIn(rules)),
    [](const auto& info) {
        QString name = QString::fromLatin1(std::get<1>(info.param).what);
        // googletest allows only letters, digits and underscores in a name: "a damaged FAT" on an
        // image becomes DiskImage_a_damaged_FAT. Two rules whose texts differ only in punctuation
        // would clash.
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return (std::get<0>(info.param) == Kind::HostFolder ? QStringLiteral("HostFolder_")
                                                            : QStringLiteral("DiskImage_"))
            .append(name)
            .toStdString();
    });

// mtools cuts "-i PATH@@OFFSET" at the first "@@": an image in a folder
// whose name holds "@@" would have its writes sent to another file.
TEST(ImagePaths, APathHoldingTheOffsetMarkReachesItsOwnImage)
{
    if (const auto missing = missingImageTool()) {
        GTEST_SKIP() << missing->toStdString() << " is not installed";
    }
    QTemporaryDir temp;
    // Cut at the first @@, the path of the image, TEMP/a@@0/win.img, would leave TEMP/a, which is
    // this file. It is a valid FAT image too, so a misdirected write could succeed without an
    // error.
    const QString decoy = temp.path() + QStringLiteral("/a");
    const QString image = temp.path() + QStringLiteral("/a@@0/win.img");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(image).path()));
    ASSERT_EQ(makeImage(decoy, {"fat16", 16, false, 16, true}), 0);
    ASSERT_EQ(makeImage(image, {"fat16", 16, false, 16, true}), 0);
    const QByteArray decoyBefore = fileDigest(decoy);
    const QString machineFolder = temp.path() + QStringLiteral("/machine");
    ASSERT_TRUE(writeBytes(machineFolder + QStringLiteral("/machine.ini"),
                           QStringLiteral("[Drives]\nC=image:%1@@0\nD=d\n[Folders]\n"
                                          "Windows=C:\\\nProgram=D:\\\nTemp=D:\\\n")
                               .arg(image)
                               .toUtf8()));
    ASSERT_TRUE(QDir().mkpath(machineFolder + QStringLiteral("/d")));
    const auto machine = Machine::open(machineFolder);
    ASSERT_TRUE(machine) << machine.message().toStdString();
    const Status written = writeFile(*machine, "C:\\LOGO.SYS", "the logo");
    ASSERT_TRUE(written) << written.message().toStdString();
    // Reading through the machine alone proves little, as a write and a read that both went astray
    // would agree; hence the copy read by mtools and the digest of the decoy.
    EXPECT_EQ(readFile(*machine, "C:\\LOGO.SYS").valueOr({}), "the logo");
    // Read back by the tools from a copy under a plain name.
    const QString copy = temp.path() + QStringLiteral("/copy.img");
    ASSERT_TRUE(QFile::copy(image, copy));
    const QString out = temp.path() + QStringLiteral("/read");
    ASSERT_EQ(
        mtool(QStringLiteral("mcopy"), imageSpec(copy, 0), {QStringLiteral("::/LOGO.SYS"), out})
            .exitCode,
        0);
    QFile back(out);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "the logo");
    EXPECT_EQ(fileDigest(decoy), decoyBefore) << "the other file was written";
}

// A killed write leaves its temporary copy beside the file; the next run
// removes the ones of its own pattern that are old, and nothing else.
TEST(HostLeftovers, StaleTemporaryCopiesGoAndNothingElse)
{
    QTemporaryDir temp;
    const QString machineFolder = temp.path() + QStringLiteral("/machine");
    const QString root = machineFolder + QStringLiteral("/c");
    ASSERT_TRUE(writeBytes(machineFolder + QStringLiteral("/machine.ini"),
                           "[Drives]\nC=c\n[Folders]\nWindows=C:\\WINDOWS\n"
                           "Program=C:\\\nTemp=C:\\\n"));
    // Ages are in seconds before now: 600 is old enough to be removed, 0 is not. A copy to remove
    // is named with a dot, the name of a file beside it, a dot and six characters, as
    // .LOGO.SYS.a1B2c3 next to LOGO.SYS.
    const struct {
        const char* name;
        int ageSeconds;
        bool stays;
    } entries[] = {
        {"LOGO.SYS", 600, true},
        {"WINDOWS/LOGOW.SYS", 600, true},
        {".LOGO.SYS.a1B2c3", 600, false},
        {"WINDOWS/.LOGOW.SYS.Zq9x8Y", 600, false},
        // Another run may be writing it still.
        {".LOGO.SYS.k3J4l5", 0, true},
        // No file of that name beside it: not a copy of the program's.
        {".profile.backup", 600, true},
        {".MSDOS.SYS.abc", 600, true},
    };
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const auto& entry : entries) {
        const QString path = root + u'/' + QLatin1String(entry.name);
        ASSERT_TRUE(writeBytes(path, "x"));
        // Access time first, then modification time. They are set after the write, which would
        // itself make the file look new.
        const struct timespec times[2] = {{time_t(now - entry.ageSeconds), 0},
                                          {time_t(now - entry.ageSeconds), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    // Opening the machine is what clears the old copies; no file operation is called. The files
    // must be in place by then.
    const auto machine = Machine::open(machineFolder);
    ASSERT_TRUE(machine) << machine.message().toStdString();
    for (const auto& entry : entries) {
        EXPECT_EQ(QFileInfo::exists(root + u'/' + QLatin1String(entry.name)), entry.stays)
            << entry.name;
    }
}

} // namespace
} // namespace vistamond::platform::test
