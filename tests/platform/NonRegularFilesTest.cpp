// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "platform/FileOps.h"
#include "platform/HostFiles.h"
#include "platform/IniFile.h"
#include "platform/Listing.h"
#include "platform/Registry.h"

#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace vistamond::platform;
using vistamond::platform::test::MachineTest;

namespace {

// Checks that file operations refuse pipes, links, device nodes and folders where a plain file is
// expected, instead of waiting on them, following them or replacing them. SpecialFiles puts such
// entries on drive C of a fresh demo machine; its tests run operations on them and then compare
// the entries, a file outside the machine and the listing of the drive's root. Other tests cover a
// source that gives more than its stated size and a drive whose host folder is missing. The
// helpers here ask the system directly, so the checks do not lean on the code under test.
QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// The type bits of what a path itself is (S_IFIFO, S_IFLNK, ...); 0 when
// nothing is there.
mode_t typeOf(const QString& path)
{
    struct stat info {};
    // lstat does not follow a link, so a link is reported as one even when its target is gone. The
    // mask drops the permission bits.
    return ::lstat(encoded(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Unlike typeOf this follows links and keeps the permission bits along with the type, so callers
// mask with 07777 to compare permissions alone. It gives 0 when nothing can be reached.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(encoded(path).constData(), &info) == 0 ? info.st_mode : 0;
}

bool hasDosAttribute(const QString& path)
{
    char buffer[64];
    // Only the presence of the attribute counts. The call returns the length of the value, so even
    // an empty one gives 0 and passes, while a missing one gives -1.
    return ::getxattr(encoded(path).constData(), "user.DOSATTRIB", buffer, sizeof buffer) >= 0;
}

// A machine whose drive C holds a pipe, a device node (where this user may
// make one), a link to a file outside the machine and a folder, each where a
// plain file is expected, and a plain logo to copy.
class SpecialFiles : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        // A failed ASSERT in the base class returns only from the base SetUp. Without this check
        // the lines below would go on with a machine that was not opened.
        if (HasFatalFailure()) {
            return;
        }
        make(QStringLiteral("Set/LOGO.SYS"), "picture");
        outside = temp.path() + QStringLiteral("/outside.txt");
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("outside");
        file.close();
        // Sets the mode outright, because the one given at creation depends on the umask and
        // expectUntouched compares with exactly 0644.
        ASSERT_EQ(::chmod(encoded(outside).constData(), 0644), 0);

        ASSERT_EQ(::mkfifo(encoded(onC(QStringLiteral("pipe.sys"))).constData(), 0644), 0);
        // The link is the second path and leads to the first, so it sits on drive C and points out
        // of the machine.
        ASSERT_TRUE(QFile::link(outside, onC(QStringLiteral("link.sys"))));
        makeFolder(QStringLiteral("folder.sys"));
        names = {QStringLiteral("pipe.sys"), QStringLiteral("link.sys"),
                 QStringLiteral("folder.sys")};
        // The same device as /dev/null, made inside the machine, so a fault
        // cannot harm the real one.
        if (::mknod(encoded(onC(QStringLiteral("null.sys"))).constData(), S_IFCHR | 0666,
                    makedev(1, 3)) == 0) {
            // Making a device node usually needs special rights. The name is listed only when that
            // worked, so the tests run with three entries for an ordinary user and four otherwise.
            names.append(QStringLiteral("null.sys"));
        }
    }

    // Every special entry is what it was, the outside file unchanged, and
    // no temporary file is left on the drive's root.
    void expectUntouched(const QStringList& rootBefore)
    {
        EXPECT_EQ(typeOf(onC(QStringLiteral("pipe.sys"))), mode_t(S_IFIFO));
        EXPECT_EQ(typeOf(onC(QStringLiteral("link.sys"))), mode_t(S_IFLNK));
        EXPECT_EQ(typeOf(onC(QStringLiteral("folder.sys"))), mode_t(S_IFDIR));
        if (names.contains(QStringLiteral("null.sys"))) {
            EXPECT_EQ(typeOf(onC(QStringLiteral("null.sys"))), mode_t(S_IFCHR));
        }
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "outside");
        // An operation that followed link.sys could change the mode of the outside file or leave
        // an attribute on it, so both are checked besides the content.
        EXPECT_EQ(modeOf(outside) & 07777, mode_t(0644));
        EXPECT_FALSE(hasDosAttribute(outside));
        // The listing includes hidden names and is sorted, so a leftover shows under any name. It
        // must be taken before the operations for that.
        EXPECT_EQ(hostNames(QString()), rootBefore);
    }

    // Host path of the file that link.sys leads to, beside the machine folder and so not on drive
    // C.
    QString outside;
    // The entries in the root of drive C that the tests go through.
    QStringList names;
};

} // namespace

TEST_F(SpecialFiles, OnlyRegularFilesAreReadCopiedOrReplaced)
{
    const QStringList before = hostNames(QString());
    using Operation = std::function<Status(const QString& drivePath)>;
    // One operation that takes the drive path of an entry, so each can be run on every entry in
    // names. Those that return a value are cut down to their status to fit.
    struct Case {
        const char* what;
        Operation run;
    };
    const QList<Case> cases = {
        {"copy from it",
         [&](const QString& path) {
             return copyFile(machine, path, QStringLiteral("C:\\Set\\copy.sys"));
         }},
        {"copy onto it",
         [&](const QString& path) {
             return copyFile(machine, QStringLiteral("C:\\Set\\LOGO.SYS"), path);
         }},
        {"read it", [&](const QString& path) { return readFile(machine, path).status(); }},
        {"write it", [&](const QString& path) { return writeFile(machine, path, "new"); }},
        {"write a key of it",
         [&](const QString& path) {
             return writeProfileString(machine, path, QStringLiteral("Options"),
                                       QStringLiteral("Logo"), QStringLiteral("0"));
         }},
        {"load it as ini",
         [&](const QString& path) { return loadIniFile(machine, path).status(); }},
        {"replace it on the host",
         [&](const QString& path) {
             // This one takes a host path, so the drive path is translated first.
             return writeHostFileAtomically(machine.hostPath(path).value(), "new");
         }},
        {"set its attributes",
         [&](const QString& path) {
             return setAttributes(machine, path, Attribute::Hidden | Attribute::ReadOnly);
         }},
    };
    // Eight operations on three entries, less the one skipped, make 23 runs, or 31 with the device
    // node. They share the same entries, so damage done by one run stays visible to the check
    // after the loop.
    for (const Case& c : cases) {
        for (const QString& name : names) {
            // A folder's attributes are its own to set.
            if (name == QLatin1String("folder.sys") &&
                QLatin1String(c.what) == QLatin1String("set its attributes")) {
                continue;
            }
            // Opening a pipe that has no partner would normally wait, so an operation that did so
            // would hang here rather than fail.
            const Status done = c.run(QStringLiteral("C:\\") + name);
            EXPECT_FALSE(done) << c.what << ": " << name.toStdString();
            EXPECT_FALSE(done.message().isEmpty()) << c.what << ": " << name.toStdString();
        }
    }
    expectUntouched(before);
    // A refused source must not leave an empty or partial target behind.
    EXPECT_FALSE(exists(QStringLiteral("Set/copy.sys")));
    EXPECT_EQ(read(QStringLiteral("Set/LOGO.SYS")), "picture");

    // The reason names what the entry is.
    EXPECT_TRUE(readFile(machine, QStringLiteral("C:\\pipe.sys")).message().contains("pipe"));
    // The link itself is named as the reason, not the plain file it leads to.
    EXPECT_TRUE(
        copyFile(machine, QStringLiteral("C:\\Set\\LOGO.SYS"), QStringLiteral("C:\\link.sys"))
            .message()
            .contains("symbolic link"));
    if (names.contains(QStringLiteral("null.sys"))) {
        EXPECT_TRUE(copyFile(machine, QStringLiteral("C:\\null.sys"), QStringLiteral("C:\\x.sys"))
                        .message()
                        .contains("device"));
    }
}

TEST_F(SpecialFiles, MachineFilesThatAreNotRegularFilesAreErrorsNotHangs)
{
    // The host helpers behind machine.ini and registry.reg: a pipe fails at
    // once (opening it for reading would wait for a writer) and is not
    // replaced.
    const QString pipe = onC(QStringLiteral("pipe.sys"));
    // Both calls take a host path and do not go through a drive.
    EXPECT_FALSE(host::readWholeFile(pipe));
    EXPECT_FALSE(host::writeAtomically(pipe, "x"));

    const QString registryFile = machine.registryFile();
    // The demo machine comes with a registry file, which has to go before a pipe can take its
    // name.
    ASSERT_TRUE(QFile::remove(registryFile));
    ASSERT_EQ(::mkfifo(encoded(registryFile).constData(), 0644), 0);
    const Registry registry(registryFile);
    // A registry that cannot be read answers as if the key were not there.
    EXPECT_FALSE(registry.keyExists(RegistryRoot::LocalMachine, QStringLiteral("Software")));
    // A write has to report the failure; the type check below shows that the pipe was not replaced
    // by a new file either.
    EXPECT_FALSE(registry.setString(RegistryRoot::LocalMachine, QStringLiteral("Software\\X"),
                                    QStringLiteral("v"), QStringLiteral("d")));
    EXPECT_EQ(typeOf(registryFile), mode_t(S_IFIFO));

    // Done last, since the machine folder cannot be opened again after this.
    ASSERT_TRUE(QFile::remove(machine.iniFile()));
    ASSERT_EQ(::mkfifo(encoded(machine.iniFile()).constData(), 0644), 0);
    const auto opened = Machine::open(machine.folder());
    ASSERT_FALSE(opened);
    // The message has to name the file, as for a description with bad text.
    EXPECT_TRUE(opened.message().contains(machine.iniFile())) << opened.message().toStdString();
    EXPECT_EQ(typeOf(machine.iniFile()), mode_t(S_IFIFO));
}

TEST_F(MachineTest, AFileThatGivesMoreThanItsSizeIsNotCopied)
{
    // A file of /proc reads as size 0 yet gives text, as a file that keeps
    // growing would: the copy stops instead of filling the disk.
    make(QStringLiteral("LOGO.SYS"), "installed");
    // Taken after LOGO.SYS is made, so an equal listing afterwards means that the stopped copy
    // left no partial file in the root.
    const QStringList before = hostNames(QString());
    const Status copied =
        copyFile(machine, QStringLiteral("Z:\\proc\\self\\status"), QStringLiteral("C:\\LOGO.SYS"));
    EXPECT_FALSE(copied);
    EXPECT_TRUE(copied.message().contains("grew")) << copied.message().toStdString();
    // The old target is still whole, although the failure shows only once data is being read.
    EXPECT_EQ(read(QStringLiteral("LOGO.SYS")), "installed");
    EXPECT_EQ(hostNames(QString()), before);
    // The same rule holds for reading a whole file: a size of 0 with text behind it is an error,
    // not an empty result.
    EXPECT_FALSE(host::readWholeFile(QStringLiteral("/proc/self/status")));
}

TEST_F(SpecialFiles, LinksAreDeletedAndNeverFollowedForAttributes)
{
    // MSDOS.SYS made a link to a file outside the machine: the start-up
    // actions' attribute writes must not reach that file.
    const QString msdos = onC(QStringLiteral("MSDOS.SYS"));
    // The demo machine marks MSDOS.SYS hidden, system and read-only, so these are cleared before
    // it is removed.
    ASSERT_TRUE(setHostAttributes(msdos, 0));
    ASSERT_TRUE(QFile::remove(msdos));
    ASSERT_TRUE(QFile::link(outside, msdos));
    const QString outsideFolder = temp.path() + QStringLiteral("/outside folder");
    ASSERT_TRUE(QDir().mkpath(outsideFolder));
    ASSERT_TRUE(QFile::link(outsideFolder, onC(QStringLiteral("Linked"))));
    // Remembered rather than written as a number, since the mode of a new folder depends on the
    // umask.
    const mode_t folderMode = modeOf(outsideFolder);

    // Normal is among them because clearing attributes through a link would reach the target just
    // as setting them would.
    for (const quint32 wanted :
         {Attribute::Normal, Attribute::ReadOnly, Attribute::Hidden | Attribute::System}) {
        for (const char* path : {"C:\\MSDOS.SYS", "C:\\Linked"}) {
            const Status set = setAttributes(machine, QLatin1String(path), wanted);
            EXPECT_FALSE(set) << path << " " << wanted;
            EXPECT_TRUE(set.message().contains("symbolic link")) << set.message().toStdString();
        }
    }
    // Writing a key would have to read and rewrite the file behind the link; expectUntouched below
    // finds its text unchanged.
    EXPECT_FALSE(writeProfileString(machine, QStringLiteral("C:\\MSDOS.SYS"),
                                    QStringLiteral("Options"), QStringLiteral("Logo"),
                                    QStringLiteral("0")));
    EXPECT_EQ(modeOf(outsideFolder), folderMode);
    EXPECT_FALSE(hasDosAttribute(outsideFolder));
    // The listing is taken at this point, after Linked was added, so this call is about the
    // special entries and the outside file.
    expectUntouched(hostNames(QString()));

    // A delete takes the link and leaves what it leads to, even when that
    // is read-only.
    ASSERT_EQ(::chmod(encoded(outside).constData(), 0444), 0);
    ASSERT_TRUE(deleteFiles(machine, QStringLiteral("C:\\MSDOS.SYS")));
    // typeOf does not follow links, so 0 means that the link itself is gone and not merely that
    // its target is.
    EXPECT_EQ(typeOf(msdos), mode_t(0));
    EXPECT_EQ(typeOf(outside), mode_t(S_IFREG));
    // A pattern finds links as well, and again only the link goes.
    ASSERT_TRUE(deleteFiles(machine, QStringLiteral("C:\\link.*")));
    EXPECT_EQ(typeOf(onC(QStringLiteral("link.sys"))), mode_t(0));
    EXPECT_EQ(typeOf(outside), mode_t(S_IFREG));
    // A link to a folder does not count as a folder to remove, and the folder behind it stays.
    EXPECT_FALSE(removeFolder(machine, QStringLiteral("C:\\Linked")));
    EXPECT_TRUE(QFileInfo(outsideFolder).isDir());

    // A plain file and a folder still take their attributes.
    ASSERT_TRUE(setAttributes(machine, QStringLiteral("C:\\Set\\LOGO.SYS"),
                              Attribute::Hidden | Attribute::ReadOnly));
    // An error would become 0 here, which differs from the expected value and so fails the check.
    EXPECT_EQ(attributes(machine, QStringLiteral("C:\\Set\\LOGO.SYS")).valueOr(0),
              Attribute::Hidden | Attribute::ReadOnly);
    ASSERT_TRUE(setAttributes(machine, QStringLiteral("C:\\folder.sys"), Attribute::System));
    // Only System was set; reading adds Directory because the entry is a folder.
    EXPECT_EQ(attributes(machine, QStringLiteral("C:\\folder.sys")).valueOr(0),
              Attribute::System | Attribute::Directory);
}

TEST(Machine, ADriveWhoseFolderIsMissingIsAnErrorAndNeverMade)
{
    QTemporaryDir temp;
    // The parent folder is made below but this one is not, as with a disk that is not mounted.
    const QString mountPoint = temp.path() + QStringLiteral("/media/WIN95");
    const QString other = temp.path() + QStringLiteral("/d");
    ASSERT_TRUE(QDir().mkpath(temp.path() + QStringLiteral("/media")));
    ASSERT_TRUE(QDir().mkpath(other));
    QFile logo(other + QStringLiteral("/LOGO.SYS"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write("picture");
    logo.close();
    QFile ini(temp.path() + QStringLiteral("/machine.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Both drives have absolute host paths, and there is no [DriveTypes] section, so a description
    // can do without it.
    ini.write(("[Drives]\nC=" + mountPoint + "\nD=" + other +
               "\n[Folders]\nWindows=C:\\WINDOWS\nProgram=C:\\Program Files\\Vistamond\n"
               "Temp=C:\\WINDOWS\\TEMP\n")
                  .toUtf8());
    // Closing writes out what is still buffered, so that opening the machine reads the whole text.
    ini.close();
    const auto opened = Machine::open(temp.path());
    // The missing folder of drive C does not keep the machine from opening; the error comes when
    // the drive is used.
    ASSERT_TRUE(opened) << opened.message().toStdString();
    const Machine& machine = opened.value();

    const QString message =
        QStringLiteral("drive C: points to %1 which is not there: is the disk mounted?")
            .arg(mountPoint);
    // The operations run while this list is built, in the order written, and the loop below only
    // compares their results. They all have to fail with the same error and message, whether they
    // read, write or make folders.
    const QList<std::pair<const char*, Status>> cases = {
        {"program folder", machine.ensureProgramFolder()},
        {"root folder", createFolder(machine, QStringLiteral("C:\\"))},
        {"folders", createFolders(machine, QStringLiteral("C:\\Program Files\\Vistamond"))},
        {"write", writeFile(machine, QStringLiteral("C:\\LOGO.SYS"), "x")},
        {"write the root", writeFile(machine, QStringLiteral("C:\\"), "x")},
        {"copy", copyFile(machine, QStringLiteral("D:\\LOGO.SYS"), QStringLiteral("C:\\LOGO.SYS"))},
        {"move",
         moveEntry(machine, QStringLiteral("D:\\LOGO.SYS"), QStringLiteral("C:\\LOGO.SYS"))},
        {"list", list(machine, QStringLiteral("C:\\*.*"), Attribute::Directory).status()},
        {"info", entryInfo(machine, QStringLiteral("C:\\WINDOWS")).status()},
        {"ini",
         writeProfileString(machine, QStringLiteral("C:\\MSDOS.SYS"), QStringLiteral("Options"),
                            QStringLiteral("Logo"), QStringLiteral("1"))},
    };
    for (const auto& [what, status] : cases) {
        EXPECT_EQ(status.error(), FileError::PathNotFound) << what;
        EXPECT_EQ(status.message(), message) << what;
    }
    // A folder made here would take files onto the host's own disk, and mounting the real disk on
    // it would then hide them.
    EXPECT_FALSE(QFileInfo::exists(mountPoint));
    EXPECT_EQ(QDir(temp.path() + QStringLiteral("/media"))
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList());
    // A move that cannot reach its target must not have removed the source.
    EXPECT_TRUE(QFileInfo(other + QStringLiteral("/LOGO.SYS")).isFile()) << "the move failed";

    // The drive that is there still works.
    EXPECT_TRUE(createFolder(machine, QStringLiteral("D:\\New")));

    // Once the disk is mounted, the missing folders below its root are made.
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // The same machine is used without opening it again, so whether the drive's folder is there
    // must be looked up at the time of the call.
    ASSERT_TRUE(machine.ensureProgramFolder());
    EXPECT_TRUE(QFileInfo(mountPoint + QStringLiteral("/Program Files/Vistamond")).isDir());

    // A drive root that is a file is no folder to make things in either.
    ASSERT_TRUE(QDir(mountPoint).removeRecursively());
    QFile blocker(mountPoint);
    // Opening for writing makes an empty file at the path where the drive's folder should be.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Status onFile = machine.ensureProgramFolder();
    // The error is the same as for a missing folder; only the message tells the two apart.
    EXPECT_EQ(onFile.error(), FileError::PathNotFound);
    EXPECT_EQ(onFile.message(),
              QStringLiteral("drive C: points to %1 which is not a folder").arg(mountPoint));
    // The file in the way is left alone and not replaced by a folder.
    EXPECT_TRUE(QFileInfo(mountPoint).isFile());
}
