// SPDX-License-Identifier: GPL-3.0-or-later
// Attached Windows disks as their owners use them: each machine keeps its
// own original logos, and a disk that is gone or another one is refused
// before anything is read or made for it.
#include "tests/app/WindowsDisks.h"
#include "tests/platform/DamagedFat.h"
#include "tests/support/FileHolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <functional>
#include <memory>

namespace vistamond::test {
namespace {

using platform::test::imageSpec;
using platform::test::missingImageTool;
using platform::test::mtool;

// Runs the built program against Windows disks, both image files prepared with mtools and plain
// folders standing for mounted drives. A test makes a disk, attaches it under a name, runs verbs
// on that machine and compares exit codes, messages and the bytes on the disk. The machines of a
// test share one data folder and so one library of logo sets. AbsentDisk and UnsafeDisk take their
// cases from tables whose functions spoil the disk, and these must run after the attach, which
// needs a good disk to record.
class AttachedDisks : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Skipping in SetUp keeps the test body from running, so a host without the tools reports
        // a skip and not a failure.
        if (const auto missing = missingImageTool()) {
            GTEST_SKIP() << missing->toStdString() << " is not installed";
        }
    }

    ProgramRun run(const QStringList& arguments)
    {
        return runProgram(binary, arguments, isolatedEnvironment(dir.filePath("data")));
    }
    // The machine is chosen ahead of the verb, so one test can switch between several attached
    // disks.
    ProgramRun on(const QString& machine, const QStringList& arguments)
    {
        return run(QStringList{"--machine", machine} + arguments);
    }

    QString library() const { return dir.filePath("data/vistamond/program"); }
    // Sorted by name, so the tests can compare the whole list in a fixed order.
    QStringList sets() const
    {
        return QDir(library()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // A set of three logos in a host folder, imported into the library.
    void importSet(const QString& machine, const QString& name, int shade)
    {
        const QString folder = dir.filePath("sources/" + name);
        for (int slot = 0; slot < 3; ++slot) {
            // Each slot gets its own picture: shade 70 gives 70, 71 and 72. That is why LOGOW.SYS,
            // slot 1, is later expected to be picture 71.
            ASSERT_TRUE(writeHostFile(folder + "/" + logoNames[slot], logoPicture(shade + slot)));
        }
        const ProgramRun imported = on(machine, {"import", folder, "--yes"});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    }
};

TEST_F(AttachedDisks, TwoMachinesEachGetBackTheirOwnOriginals)
{
    const QString first = dir.filePath("first.img");
    const QString second = dir.filePath("second.img");
    // The shades are far enough apart that no two sets share a picture: 10 to 12 on the first
    // disk, 40 to 42 on the second, and 70 to 72 in Dawn.
    ASSERT_TRUE(makeWindowsImage(first, 10));
    ASSERT_TRUE(makeWindowsImage(second, 40));
    // The first disk's start-up logo is hidden and system, as some tools
    // leave it: it is still the installed logo.
    ASSERT_EQ(mtool("mattrib", imageSpec(first, 0), {"+h", "+s", "::/LOGO.SYS"}).exitCode, 0);
    ASSERT_EQ(run({"attach", first, "--name", "WIN98"}).exitCode, 0);
    ASSERT_EQ(run({"attach", second, "--name", "WIN95"}).exitCode, 0);

    const ProgramRun current = on("WIN98", {"current"});
    ASSERT_EQ(current.exitCode, 0) << current.err.toStdString();
    // The hidden and system logo must still be found, or it would be reported as missing here.
    EXPECT_FALSE(current.out.contains("missing")) << current.out.toStdString();

    // Each machine's first change keeps its own logos under its own name.
    importSet("WIN98", "Dawn", 70);
    // Dawn was imported through WIN98 but is installed on WIN95, which works because the library
    // is shared.
    const ProgramRun installed = on("WIN95", {"install", "Dawn", "--yes"});
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    // Two sets of originals exist by now: the import saved those of WIN98 and the install those of
    // WIN95, before its disk was overwritten.
    EXPECT_EQ(sets(), (QStringList{"Dawn", "Original Logos (WIN95)", "Original Logos (WIN98)"}));
    EXPECT_EQ(readFromImage(second, "::/WINDOWS/LOGOW.SYS"), logoPicture(71));

    // A machine is shown its own originals only, and cannot install the
    // other one's.
    EXPECT_EQ(on("WIN98", {"list"}).out, "Dawn\tmulti\nOriginal Logos (WIN98)\tmulti\tdefault\n");
    // The default mark differs by machine: WIN95 has installed Dawn, while WIN98 still has its own
    // logos.
    EXPECT_EQ(on("WIN95", {"list"}).out, "Dawn\tmulti\tdefault\nOriginal Logos (WIN95)\tmulti\n");
    // The set's folder does lie in the shared library, so the refusal must come from whose
    // originals they are. The next check shows that the disk still holds Dawn.
    EXPECT_NE(on("WIN95", {"install", "Original Logos (WIN98)", "--yes"}).exitCode, 0);
    EXPECT_EQ(readFromImage(second, "::/WINDOWS/LOGOW.SYS"), logoPicture(71));

    // WIN98 has to lose its logos first, or putting its originals back would prove nothing.
    ASSERT_EQ(on("WIN98", {"install", "Dawn", "--yes"}).exitCode, 0);
    for (const auto& [machine, image, shade] :
         {std::tuple{"WIN98", first, 10}, std::tuple{"WIN95", second, 40}}) {
        const ProgramRun back =
            on(machine, {"install", QStringLiteral("Original Logos (%1)").arg(machine), "--yes"});
        ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
        for (int slot = 0; slot < 3; ++slot) {
            // All three places are read back, so a set restored in part or from the other machine
            // fails: slot 2 must be 12 on the first disk and 42 on the second.
            EXPECT_EQ(readFromImage(image, logoPlaces[slot]), logoPicture(shade + slot))
                << machine << " " << logoPlaces[slot];
        }
    }
}

TEST_F(AttachedDisks, AFirstUseThatFailsStillSavesItsDefaultAndAnEmptySetIsNotMade)
{
    const QString bare = dir.filePath("bare.img");
    const QString full = dir.filePath("full.img");
    // A shade of -1 makes a Windows disk without logos, so there is nothing to save as its
    // originals.
    ASSERT_TRUE(makeWindowsImage(bare, -1));
    ASSERT_TRUE(makeWindowsImage(full, 10));
    ASSERT_EQ(run({"attach", bare, "--name", "BARE"}).exitCode, 0);
    ASSERT_EQ(run({"attach", full, "--name", "FULL"}).exitCode, 0);

    // No set is called Nothing, so both renames fail. They are still the first change tried on
    // each machine, which is what makes the program save the originals.
    EXPECT_EQ(on("BARE", {"rename", "Nothing", "Else", "--yes"}).exitCode, 1);
    EXPECT_EQ(on("FULL", {"rename", "Nothing", "Else", "--yes"}).exitCode, 1);
    EXPECT_EQ(sets(), QStringList{"Original Logos (FULL)"}) << "a set without logos is not made";
    EXPECT_EQ(on("FULL", {"list"}).out, "Original Logos (FULL)\tmulti\tdefault\n");
}

TEST_F(AttachedDisks, AFolderOfTheImageIsImported)
{
    const QString image = dir.filePath("win98.img");
    ASSERT_TRUE(makeWindowsImage(image, 10));
    const QString spec = imageSpec(image, 0);
    // The parent folder is named first, since it must exist before the one inside it can be made.
    ASSERT_EQ(mtool("mmd", spec, {"::/SRC", "::/SRC/CLEAN"}).exitCode, 0);
    for (int slot = 0; slot < 3; ++slot) {
        const QString file = dir.filePath(logoNames[slot]);
        ASSERT_TRUE(writeHostFile(file, logoPicture(80 + slot)));
        ASSERT_EQ(mtool("mcopy", spec, {file, QStringLiteral("::/SRC/CLEAN/") + logoNames[slot]})
                      .exitCode,
                  0);
    }
    ASSERT_EQ(run({"attach", image, "--name", "WIN98"}).exitCode, 0);
    // The path is given as the machine sees it, on its drive C:, and the last folder's name
    // becomes the name of the set in the library.
    const ProgramRun imported = on("WIN98", {"import", "C:\\SRC\\CLEAN", "--yes"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "Imported 1 new logo set\n");
    for (int slot = 0; slot < 3; ++slot) {
        QFile copied(library() + "/CLEAN/" + logoNames[slot]);
        ASSERT_TRUE(copied.open(QIODevice::ReadOnly)) << logoNames[slot];
        EXPECT_EQ(copied.readAll(), logoPicture(80 + slot));
    }
    const ProgramRun missing = on("WIN98", {"import", "C:\\SRC\\GONE", "--yes"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("C:\\SRC\\GONE: no such folder")) << missing.err.toStdString();
}

// The logo folder on the disk image itself: FAT tells names apart without
// regard to case, and a deleted set goes to the Recycle Bin.
TEST_F(AttachedDisks, ALogoFolderOnTheImageFindsSetsInAnyCaseAndRecycles)
{
    const QString image = dir.filePath("win98.img");
    ASSERT_TRUE(makeWindowsImage(image, 10));
    const QString spec = imageSpec(image, 0);
    ASSERT_EQ(mtool("mmd", spec, {"::/LOGOS", "::/LOGOS/Winter"}).exitCode, 0);
    for (int slot = 0; slot < 3; ++slot) {
        const QString file = dir.filePath(logoNames[slot]);
        ASSERT_TRUE(writeHostFile(file, logoPicture(90 + slot)));
        ASSERT_EQ(mtool("mcopy", spec, {file, QStringLiteral("::/LOGOS/Winter/") + logoNames[slot]})
                      .exitCode,
                  0);
    }
    ASSERT_EQ(run({"attach", image, "--name", "WIN98"}).exitCode, 0);
    const QString registry = dir.filePath("data/vistamond/machines/WIN98/registry.reg");
    QFile file(registry);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The entry is added without a key line, so it belongs to the key the file ends with; the test
    // relies on the attach leaving the right one last. The doubled backslashes are the escapes of
    // the .reg format, giving C:\LOGOS.
    file.write("\"LogoPath\"=\"C:\\\\LOGOS\"\r\n");
    // Closing writes the buffered line out before the program reads the registry.
    file.close();

    const ProgramRun installed = on("WIN98", {"install", "winter", "--yes"});
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    // The set was asked for as winter, but the answer uses the name as it is spelled on the disk.
    EXPECT_EQ(installed.out, "Installed Winter\n");
    EXPECT_EQ(readFromImage(image, "::/WINDOWS/LOGOW.SYS"), logoPicture(91));

    ASSERT_EQ(on("WIN98", {"rename", "Winter", "Frost", "--yes"}).exitCode, 0);
    EXPECT_TRUE(on("WIN98", {"list"}).out.contains("Frost\tmulti")) << "kept as spelled";
    const ProgramRun deleted = on("WIN98", {"delete", "Frost", "--yes"});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_EQ(readFromImage(image, "::/LOGOS/Frost/LOGO.SYS"), QByteArray());
    // The logos are looked for in the host's trash below the test's data folder. They lie there as
    // single files, without the folder of their set.
    QFile trashed(dir.filePath("data/Trash/files/LOGOW.SYS"));
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly)) << "the set went to the Recycle Bin";
    EXPECT_EQ(trashed.readAll(), logoPicture(91));
}

// Where the attached disk went.
struct Absence {
    const char* label;
    // Called with the image's path once the disk is attached, and changes or removes the file
    // there.
    std::function<void(const QString& image)> make;
    // A part of the error text that each refused verb must print.
    const char* says;
};

// GoogleTest finds this through the argument's namespace and shows the label when a case fails;
// without it the struct would be printed as raw bytes.
void PrintTo(const Absence& absence, std::ostream* out)
{
    *out << absence.label;
}

const Absence absences[] = {
    {"moved away", [](const QString& image) { QFile::rename(image, image + ".moved"); },
     "the disk of WIN98 is not there: the disk image"},
    {"a folder in its place",
     [](const QString& image) {
         // The file has to go first, as a folder cannot be made under a name that is taken.
         QFile::remove(image);
         QDir().mkpath(image);
     },
     "the disk of WIN98 is not there:"},
    {"its FAT unreadable",
     [](const QString& image) {
         QFile file(image);
         // ReadWrite keeps the rest of the image. WriteOnly would cut the file to nothing, and the
         // case would no longer be a full-sized disk with a bad start.
         file.open(QIODevice::ReadWrite);
         file.write(QByteArray(512, '\0'));
     },
     "the disk of WIN98 is not there: the FAT file system"},
    {"another disk in its place",
     [](const QString& image) {
         // The same files on a volume with another serial number.
         QFile file(image);
         file.open(QIODevice::ReadWrite);
         // A FAT12 or FAT16 boot sector keeps its four-byte volume serial number at offset 39, low
         // byte first, so 0x12345678 is stored as 78 56 34 12.
         file.seek(39);
         QByteArray serial(4, '\0');
         qToLittleEndian<quint32>(0x12345678, serial.data());
         file.write(serial);
     },
     "the disk of WIN98 is not the one attached:"},
};

// Each absence runs as a test of its own with a fresh temporary folder, so one spoiled disk cannot
// affect the next case.
class AbsentDisk : public AttachedDisks, public ::testing::WithParamInterface<Absence> {};

TEST_P(AbsentDisk, EveryVerbRefusesAndNothingIsMade)
{
    const QString image = dir.filePath("win98.img");
    ASSERT_TRUE(makeWindowsImage(image, 10));
    ASSERT_EQ(run({"attach", image, "--name", "WIN98"}).exitCode, 0);
    GetParam().make(image);
    // Verbs that read and verbs that change are both tried. The sets they name do not exist
    // either, so the message is checked to show that the disk was looked at first.
    for (const QStringList& words :
         {QStringList{"current"}, QStringList{"list"}, QStringList{"install", "Dawn", "--yes"},
          QStringList{"rename", "A", "B", "--yes"}, QStringList{"random", "--yes"}}) {
        const ProgramRun refused = on("WIN98", words);
        EXPECT_EQ(refused.exitCode, 1) << words.join(' ').toStdString();
        EXPECT_TRUE(refused.err.contains(QLatin1String(GetParam().says)))
            << words.join(' ').toStdString() << ": " << refused.err.toStdString();
    }
    // Not even a set of originals may be saved from a disk that is gone or is another one.
    EXPECT_TRUE(sets().isEmpty()) << sets().join(", ").toStdString();
    // The program must not fall back to making the demo machine.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("data/vistamond/machine")));
}

INSTANTIATE_TEST_SUITE_P(Absences, AbsentDisk, ::testing::ValuesIn(absences));

// A mounted drive whose disk went: unmounted (its mount point left as an
// empty folder) or another file system mounted there.
TEST_F(AttachedDisks, AnEmptiedOrChangedMountPointIsRefused)
{
    const QString drive = dir.filePath("media/WIN98");
    ASSERT_TRUE(QDir().mkpath(drive + "/WINDOWS"));
    ASSERT_TRUE(writeHostFile(drive + "/MSDOS.SYS", "[Paths]\r\nWinDir=C:\\WINDOWS\r\n"));
    ASSERT_TRUE(writeHostFile(drive + "/WINDOWS/WIN.COM", "MZ"));
    ASSERT_EQ(run({"attach", drive, "--name", "WIN98"}).exitCode, 0);
    const QString ini = dir.filePath("data/vistamond/machines/WIN98/machine.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Kept so that the file can be put back exactly after the next check has altered it.
    const QByteArray attached = file.readAll();
    file.close();
    ASSERT_TRUE(attached.contains("FileSystem=")) << attached.toStdString();
    EXPECT_EQ(on("WIN98", {"current"}).exitCode, 0);

    // Another file system in its place: as machine.ini would see it if the
    // attach had recorded another one.
    QByteArray other = attached;
    // An added leading 0 changes the recorded value without the test having to know what this
    // host's file system gave.
    other.replace("FileSystem=", "FileSystem=0");
    ASSERT_TRUE(writeHostFile(ini, other));
    const ProgramRun changed = on("WIN98", {"current"});
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_TRUE(changed.err.contains("the disk of WIN98 is not the one attached: " + drive))
        << changed.err.toStdString();
    // With the right record back in place, the next refusal can only come from the emptied folder.
    ASSERT_TRUE(writeHostFile(ini, attached));

    ASSERT_TRUE(QDir(drive).removeRecursively());
    // The new folder lies on the same file system as the old one, so it is its emptiness that has
    // to be noticed.
    ASSERT_TRUE(QDir().mkpath(drive));
    const ProgramRun installed = on("WIN98", {"install", "Dawn", "--yes"});
    EXPECT_EQ(installed.exitCode, 1);
    EXPECT_TRUE(installed.err.contains("the disk of WIN98 is not there: the drive's folder " +
                                       drive + " is empty"))
        << installed.err.toStdString();
    EXPECT_TRUE(QDir(drive).isEmpty()) << "nothing was written into the mount point";
    EXPECT_TRUE(sets().isEmpty());
}

// A disk the program must not write, through the built program: the
// install says why, exits 1, and the disk is as it was.
struct Unsafe {
    const char* label;
    // Gives the disk's image file, or its folder for a mounted drive, and
    // makes it unsafe after the attach; the returned function undoes what
    // must be stopped.
    std::function<std::function<void()>(const QString& disk)> make;
    // True for an image file, false for a folder; it decides how the test builds the disk and how
    // it compares it afterwards.
    bool image;
    const char* says;
};

void PrintTo(const Unsafe& unsafe, std::ostream* out)
{
    *out << unsafe.label;
}

const Unsafe unsafeDisks[] = {
    {"LOGOS.SYS cross-linked onto SYSTEM.DAT",
     [](const QString& image) -> std::function<void()> {
         platform::test::FatPatcher fat(image, 0);
         // Names are given as a FAT directory stores them, eight characters and three, padded with
         // spaces and without the dot.
         const quint32 system = fat.startCluster(*fat.entryPosition("SYSTEM  DAT", 0));
         const quint32 windows = fat.startCluster(*fat.entryPosition("WINDOWS    "));
         // Both files now start at the same cluster, so writing the logo in place would overwrite
         // SYSTEM.DAT.
         fat.setStartCluster(*fat.entryPosition("LOGOS   SYS", windows), system);
         fat.flush();
         // Nothing keeps running here, so an empty function is returned, which the test checks for
         // before calling it.
         return {};
     },
     true, "the FAT file system of C: is damaged"},
    {"an emulator holding the image open without a lock",
     [](const QString& image) -> std::function<void()> {
         // Shared ownership lets the returned function keep the holder alive after this one ends,
         // and std::function needs something it can copy. A local object would be destroyed before
         // the install is run.
         auto holder =
             std::make_shared<FileHolder>(image, QStringLiteral("fd = os.open(path, os.O_RDWR)"));
         return [holder] { holder->stop(); };
     },
     true, "has win98.img open"},
    {"the Windows folder replaced by a link",
     [](const QString& drive) -> std::function<void()> {
         const QString elsewhere = drive + ".elsewhere";
         // The folder is moved and a link put in its place, so every old path still leads to the
         // same files. An install that followed it would write outside the drive.
         QDir().rename(drive + "/WINDOWS", elsewhere);
         QFile::link(elsewhere, drive + "/WINDOWS");
         return {};
     },
     false, "is a symbolic link"},
};

class UnsafeDisk : public AttachedDisks, public ::testing::WithParamInterface<Unsafe> {};

TEST_P(UnsafeDisk, AnInstallIsRefusedAndTheDiskIsAsItWas)
{
    const Unsafe& unsafe = GetParam();
    QString disk;
    if (unsafe.image) {
        disk = dir.filePath("win98.img");
        ASSERT_TRUE(makeWindowsImage(disk, 10));
    } else {
        disk = dir.filePath("media/WIN98");
        ASSERT_TRUE(QDir().mkpath(disk + "/WINDOWS"));
        ASSERT_TRUE(writeHostFile(disk + "/MSDOS.SYS", "[Paths]\r\nWinDir=C:\\WINDOWS\r\n"));
        ASSERT_TRUE(writeHostFile(disk + "/WINDOWS/WIN.COM", "MZ"));
        for (int slot = 0; slot < 3; ++slot) {
            // Slot 0 is the start-up logo in the root of the drive; the other two belong in the
            // Windows folder.
            ASSERT_TRUE(writeHostFile(disk + (slot == 0 ? "/" : "/WINDOWS/") + logoNames[slot],
                                      logoPicture(10 + slot)));
        }
    }
    const ProgramRun attached = run({"attach", disk, "--name", "WIN98"});
    ASSERT_EQ(attached.exitCode, 0) << attached.err.toStdString();
    // Attach and import need the disk while it is still good, so both come before it is spoiled,
    // leaving the install as the one step that can be refused.
    importSet("WIN98", "Dawn", 70);
    const std::function<void()> undo = unsafe.make(disk);
    // An image is compared whole by its digest. For a folder the logos are read one after another,
    // with a dash for one that cannot be opened, so a file that appears or vanishes changes the
    // result as well. The last place looks behind the link, where a write that followed it would
    // land.
    const auto state = [&] {
        if (unsafe.image) {
            return platform::test::fileDigest(disk);
        }
        QByteArray all;
        for (const QString& place : {disk + "/LOGO.SYS", disk + "/WINDOWS/LOGOW.SYS",
                                     disk + "/WINDOWS/LOGOS.SYS", disk + ".elsewhere/LOGOW.SYS"}) {
            QFile file(place);
            all += file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("-");
        }
        return all;
    };
    // Taken after the disk was spoiled, so that change is not mistaken for the program's own.
    const QByteArray before = state();
    const ProgramRun installed = on("WIN98", {"install", "Dawn", "--yes"});
    // The holder is stopped right after the install and before the checks, so a failed check does
    // not leave it running.
    if (undo) {
        undo();
    }
    EXPECT_EQ(installed.exitCode, 1) << installed.out.toStdString();
    EXPECT_TRUE(installed.err.contains(QLatin1String(unsafe.says))) << installed.err.toStdString();
    EXPECT_EQ(state(), before) << "the disk was changed";
}

INSTANTIATE_TEST_SUITE_P(Disks, UnsafeDisk, ::testing::ValuesIn(unsafeDisks));

// An image whose path holds mtools' offset mark "@@" is attached and
// written, and another file that the path's first part names is not.
TEST_F(AttachedDisks, AnImagePathHoldingTheOffsetMarkIsWrittenItself)
{
    // Read as mtools reads it, a@@0/win98.img means the file a and an offset. A real disk stands
    // at that name, so a write that went astray would succeed there and be noticed.
    const QString decoy = dir.filePath("a");
    const QString image = dir.filePath("a@@0/win98.img");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("a@@0")));
    ASSERT_TRUE(makeWindowsImage(decoy, 40));
    // Made under a plain name: the tools themselves cannot reach the other.
    ASSERT_TRUE(makeWindowsImage(dir.filePath("plain.img"), 10));
    ASSERT_TRUE(QFile::rename(dir.filePath("plain.img"), image));
    // The digest covers the whole decoy, so even a small write to it would show.
    const QByteArray decoyBefore = platform::test::fileDigest(decoy);
    const ProgramRun attached = run({"attach", image, "--name", "WIN98"});
    ASSERT_EQ(attached.exitCode, 0) << attached.err.toStdString();
    importSet("WIN98", "Dawn", 70);
    const ProgramRun installed = on("WIN98", {"install", "Dawn", "--yes"});
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    EXPECT_EQ(platform::test::fileDigest(decoy), decoyBefore);
    // The result is read through a copy under a plain name, since the tools cannot open the image
    // at its own path.
    const QString copy = dir.filePath("copy.img");
    ASSERT_TRUE(QFile::copy(image, copy));
    EXPECT_EQ(readFromImage(copy, "::/WINDOWS/LOGOW.SYS"), logoPicture(71));
}

} // namespace
} // namespace vistamond::test
