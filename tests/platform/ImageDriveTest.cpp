// SPDX-License-Identifier: GPL-3.0-or-later
// Drives on disk images made by mkfs.fat, used through the same operations
// as a host folder, and checked after every change with mtools and
// fsck.fat.
#include "tests/platform/DiskImageFixture.h"
#include "tests/platform/MachineFixture.h"

#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/Listing.h"
#include "platform/Machine.h"
#include "platform/TempFiles.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform::test {
namespace {

// Written to MSDOS.SYS as Latin-1 and compared byte for byte later, so the CRLF endings count.
// Logo=1 must stay in it exactly once: the ini test builds its expected text by replacing that
// with Logo=0.
const QString msdosText =
    QStringLiteral("[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nLogo=1\r\n");

// Each test gets a fresh image in its own temporary folder and sees it from two sides. Changes go
// through machine, which knows the image as drive C, and the results are read back with mtools
// through spec and with fsck through image and offset. A fault in the program's own FAT code
// therefore cannot hide behind the same fault in reading.
class ImageDrive : public testing::TestWithParam<ImageLayout> {
protected:
    void SetUp() override
    {
        // A skip or a failed ASSERT in SetUp also keeps the test body from running, so the tests
        // may take the image and the machine as ready.
        if (const auto missing = missingImageTool()) {
            GTEST_SKIP() << missing->toStdString() << " is not installed (mtools, dosfstools)";
        }
        image = temp.path() + QStringLiteral("/disk.img");
        // A negative offset means the image could not be made. Everything below needs the real
        // one: the mtools spec, the fsck run and, for some layouts, the drive line in the ini
        // file.
        offset = makeImage(image, GetParam());
        ASSERT_GE(offset, 0) << "mkfs.fat failed";
        spec = imageSpec(image, offset);
        // Parents come before their children, so WINDOWS is made before its Start Menu. The two
        // names with a space do not fit 8.3 and get the short names PROGRA~1 and STARTM~1, which
        // the tests use as second spellings.
        ASSERT_EQ(mtool("mmd", spec, {"::/WINDOWS", "::/Program Files", "::/WINDOWS/Start Menu"})
                      .exitCode,
                  0);
        QFile logo(temp.path() + "/logo");
        ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
        // 70000 bytes are more than 64 KiB, so the file takes several clusters whatever the
        // cluster size. The host files are closed before mcopy runs, since buffered bytes would
        // otherwise be missing from the image.
        logo.write(QByteArray(70000, 'L'));
        logo.close();
        QFile msdos(temp.path() + "/msdos");
        ASSERT_TRUE(msdos.open(QIODevice::WriteOnly));
        msdos.write(msdosText.toLatin1());
        msdos.close();
        ASSERT_EQ(mtool("mcopy", spec, {temp.path() + "/logo", "::/LOGO.SYS"}).exitCode, 0);
        ASSERT_EQ(mtool("mcopy", spec, {temp.path() + "/msdos", "::/MSDOS.SYS"}).exitCode, 0);
        // Set last, once the content is in place. These attributes keep MSDOS.SYS out of the
        // program's listings and make writes to it fail until a test clears the read-only one.
        ASSERT_EQ(mtool("mattrib", spec, {"+r", "+h", "+s", "::/MSDOS.SYS"}).exitCode, 0);

        // This also makes the machine folder itself, which must exist before machine.ini can be
        // opened for writing. The host folder becomes drive D.
        QDir().mkpath(temp.path() + "/machine/host/Vistamond");
        QFile ini(temp.path() + "/machine/machine.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // With offsetInIni the drive line carries the start of the file system after "@@"; without
        // it the program gets only the path and has to find the file system by itself.
        const QString drive = GetParam().offsetInIni
                                  ? QStringLiteral("image:%1@@%2").arg(image).arg(offset)
                                  : QStringLiteral("image:%1").arg(image);
        ini.write(QStringLiteral("[Drives]\nC=%1\nD=host\n[Folders]\nWindows=C:\\WINDOWS\n"
                                 "Program=D:\\Vistamond\nTemp=C:\\WINDOWS\n")
                      .arg(drive)
                      .toUtf8());
        // Closed before Machine::open, which reads the file from disk and would miss what is still
        // buffered.
        ini.close();
        auto opened = Machine::open(temp.path() + "/machine");
        ASSERT_TRUE(opened) << opened.message().toStdString();
        machine = opened.value();
    }

    // Runs fsck on the file system inside the image. It uses EXPECT, so a test goes on after a
    // damaged step, and the text in after tells which step was the first to do damage.
    void expectClean(const char* after)
    {
        const FsckResult checked = fsckImage(image, offset, temp.path() + "/partition");
        EXPECT_TRUE(checked.clean) << "after " << after << ":\n" << checked.report.toStdString();
    }

    // Maps each name in a folder to its attribute letters, such as "AHS", as mtools sees them.
    // Hidden and system files are included, unlike in list(), and the keys come out sorted, which
    // is why expected names are written in that order.
    QMap<QString, QString> onImage(const QString& folder) const
    {
        return attributeLetters(spec, folder);
    }

    // Reads a file out of the image without the program's code. The result of an earlier call is
    // removed first, so that it can neither get in the way of mcopy nor pass for the new content.
    // "<missing>" keeps an absent file apart from an empty one.
    QByteArray readWithTool(const QString& path)
    {
        const QString out = temp.path() + "/out";
        QFile::remove(out);
        if (mtool("mcopy", spec, {path, out}).exitCode != 0) {
            return "<missing>";
        }
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Declared first and so destroyed last: the folder with the image is still there while the
    // machine goes away.
    QTemporaryDir temp;
    QString image;
    qint64 offset = 0;
    QString spec;
    Machine machine;
};

TEST_P(ImageDrive, ListsWithAttributesAndShortNames)
{
    // "*.*" also matches names without a dot, such as WINDOWS. Attribute::Directory adds folders
    // to the files; with 0 only files are listed.
    const auto root = list(machine, "C:\\*.*", Attribute::Directory);
    ASSERT_TRUE(root) << root.message().toStdString();
    QStringList names;
    for (const ListEntry& entry : root.value()) {
        names.append(entry.name);
    }
    // Hidden and system entries are not listed; the root has no "." or "..".
    EXPECT_EQ(names, (QStringList{"WINDOWS", "Program Files", "LOGO.SYS"}));
    EXPECT_EQ(root.value()[0].attributes & Attribute::Directory, Attribute::Directory);

    const auto windows = list(machine, "C:\\windows\\", Attribute::Directory);
    ASSERT_TRUE(windows);
    // An ASSERT, because the three lines below index the list and would read past its end if it
    // were shorter.
    ASSERT_GE(windows->size(), 3);
    EXPECT_EQ(windows.value()[0].name, ".");
    EXPECT_EQ(windows.value()[1].name, "..");
    EXPECT_EQ(windows.value()[2].name, "Start Menu");
    // One match and not two: MSDOS.SYS fits the pattern as well but is hidden.
    EXPECT_TRUE(list(machine, "C:\\*.SYS", 0)->size() == 1);
    // A folder that does not exist and a file used as a folder give the same error.
    EXPECT_EQ(list(machine, "C:\\Nowhere\\*.*", 0).error(), FileError::PathNotFound);
    EXPECT_EQ(list(machine, "C:\\LOGO.SYS\\*.*", 0).error(), FileError::PathNotFound);

    // What another program changes on the image is seen at the next
    // listing, whether the folder was just read or read a while ago.
    for (const char* name : {"::/OTHER1.TXT", "::/OTHER2.TXT"}) {
        ASSERT_EQ(mtool("mcopy", spec, {temp.path() + "/msdos", QLatin1String(name)}).exitCode, 0);
        const auto again = list(machine, "C:\\OTHER*.TXT", 0);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->size(), QLatin1String(name) == QLatin1String("::/OTHER1.TXT") ? 1 : 2);
        // After this pause the image counts as settled, and the listing below is one that may be
        // kept. The second round then changes the image behind a kept listing, while the first did
        // so right after a fresh one.
        QThread::msleep(60);
        ASSERT_TRUE(list(machine, "C:\\*.*", 0));
    }

    // The answer uses the spelling stored on the disk, whatever case or form was asked for, and a
    // trailing backslash stays.
    EXPECT_EQ(shortPath(machine, "C:\\Program Files").valueOr({}), "C:\\PROGRA~1");
    EXPECT_EQ(shortPath(machine, "c:\\progra~1\\").valueOr({}), "C:\\PROGRA~1\\");
    // 0x07 is read-only (1), hidden (2) and system (4) together. The mask leaves out the archive
    // bit, and asking by name finds the file although listings omit it.
    EXPECT_EQ(attributes(machine, "C:\\MSDOS.SYS").valueOr(0) & 0x07u, 0x07u);
    const auto logo = entryInfo(machine, "C:\\logo.sys");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->size, 70000);
    EXPECT_FALSE(logo->isFolder);
    EXPECT_TRUE(entryInfo(machine, "C:\\WINDOWS")->isFolder);
    // The error tells which part is missing: the last name gives FileNotFound, a folder on the way
    // to it PathNotFound.
    EXPECT_EQ(entryInfo(machine, "C:\\NOPE.SYS").error(), FileError::FileNotFound);
    EXPECT_EQ(entryInfo(machine, "C:\\NOPE\\X.SYS").error(), FileError::PathNotFound);
    // An image drive has no host path; its files are reached through the
    // operations, and readers that need a host path get a read-only copy,
    // made again once the file changed.
    EXPECT_FALSE(machine.hostPath("C:\\LOGO.SYS"));
    const auto copy = readableHostPath(machine, "C:\\logo.sys");
    ASSERT_TRUE(copy) << copy.message().toStdString();
    EXPECT_TRUE(copy->endsWith("/LOGO.SYS"));
    QFile copied(copy.value());
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray(70000, 'L'));
    // Root may write to a file whatever its mode, so the check counts only for other users.
    EXPECT_FALSE(QFileInfo(copy.value()).isWritable() && ::getuid() != 0);
    // As many bytes as before, within the same minute.
    ASSERT_TRUE(writeFile(machine, "C:\\LOGO.SYS", QByteArray(70000, 'N')));
    // Neither the size nor, very likely, the coarse FAT time tells the two contents apart, so a
    // copy reused on those grounds would still hold the 'L' bytes.
    const auto again = readableHostPath(machine, "C:\\LOGO.SYS");
    ASSERT_TRUE(again);
    QFile changed(again.value());
    ASSERT_TRUE(changed.open(QIODevice::ReadOnly));
    EXPECT_EQ(changed.readAll(), QByteArray(70000, 'N'));
    EXPECT_EQ(readableHostPath(machine, "C:\\WINDOWS").error(), FileError::PermissionDenied);
    EXPECT_EQ(readableHostPath(machine, "C:\\NONE.SYS").error(), FileError::FileNotFound);
}

TEST_P(ImageDrive, WritesReplacesAndReadsFiles)
{
    // New, with a long name (holding the characters the tools take as
    // wildcards) in a folder with a long name.
    const QByteArray first(40000, 'a');
    ASSERT_TRUE(writeFile(machine, "C:\\WINDOWS\\Start Menu\\Boot logo [1].txt", first));
    expectClean("a new file");
    EXPECT_EQ(onImage("::/WINDOWS/Start Menu").value("Boot logo [1].txt"), "A");
    // Read back through the short folder name and in another case, which must lead to the same
    // entry.
    EXPECT_EQ(readFile(machine, "C:\\windows\\startm~1\\boot logo [1].TXT").valueOr({}), first);

    // Replaced: larger, then smaller than before.
    for (const QByteArray& next : {QByteArray(150000, 'b'), QByteArray("short")}) {
        // From 70000 bytes to 150000 the file needs more clusters, and from there to 5 bytes
        // nearly all must be freed. A chain not extended or not released properly shows up in
        // fsck.
        ASSERT_TRUE(writeFile(machine, "C:\\LOGO.SYS", next));
        expectClean("a replaced file");
        EXPECT_EQ(readWithTool("::/LOGO.SYS"), next);
        EXPECT_EQ(readFile(machine, "C:\\LOGO.SYS").valueOr({}), next);
    }
    // Nothing of the temporary names stays.
    EXPECT_EQ(onImage("::/").keys(),
              (QStringList{"LOGO.SYS", "MSDOS.SYS", "Program Files", "WINDOWS"}));

    // A read-only file is not replaced; once writable, its other attributes
    // stay with the new content, as the ini writer needs for MSDOS.SYS.
    // (Every step reads the image afresh: the tools' view, not a kept one.)
    EXPECT_EQ(writeFile(machine, "C:\\MSDOS.SYS", "x").error(), FileError::PermissionDenied);
    EXPECT_EQ(readWithTool("::/MSDOS.SYS"), msdosText.toLatin1());
    // The given set replaces the old one instead of adding to it. Read-only goes because it is not
    // named, and so would an archive bit, hence exactly "HS" below.
    ASSERT_TRUE(setAttributes(machine, "C:\\MSDOS.SYS", Attribute::Hidden | Attribute::System));
    EXPECT_EQ(onImage("::/").value("MSDOS.SYS"), "HS");
    ASSERT_TRUE(writeProfileString(machine, "C:\\MSDOS.SYS", "Options", "Logo", "0"));
    expectClean("an ini change");
    // Written, the file gains the archive bit, as on Windows.
    EXPECT_EQ(onImage("::/").value("MSDOS.SYS"), "AHS");
    // Only the one value differs; the other lines and their CRLF endings must come through
    // unchanged.
    EXPECT_EQ(readWithTool("::/MSDOS.SYS"),
              QString(msdosText).replace("Logo=1", "Logo=0").toLatin1());

    // Three refusals with three reasons: the target is a folder, its parent is missing, or the
    // name is a DOS device.
    EXPECT_EQ(writeFile(machine, "C:\\WINDOWS", "x").error(), FileError::PermissionDenied);
    EXPECT_EQ(writeFile(machine, "C:\\NOPE\\X.SYS", "x").error(), FileError::PathNotFound);
    EXPECT_EQ(writeFile(machine, "C:\\WINDOWS\\CON", "x").error(), FileError::BadFileName);
    expectClean("refused writes");
}

TEST_P(ImageDrive, KeptFoldersFollowTheProgramsOwnChanges)
{
    // The folders read are kept across this program's own changes; what
    // it lists afterwards must be what the tools see, whichever spelling
    // (long or short names) named the folder changed and the one listed.
    auto names = [&](const QString& pattern) {
        // The dot entries are dropped to match the tools' view. A listing that fails gives no
        // names, which then shows as a mismatch with the tools.
        QStringList found;
        for (const ListEntry& entry : list(machine, pattern, Attribute::Directory).valueOr({})) {
            if (entry.name != "." && entry.name != "..") {
                found.append(entry.name);
            }
        }
        found.sort(Qt::CaseInsensitive);
        return found;
    };
    auto tools = [&](const QString& folder) {
        QStringList found = onImage(folder).keys();
        found.removeAll("MSDOS.SYS"); // hidden and system: not listed
        found.sort(Qt::CaseInsensitive);
        return found;
    };
    // Read once the image has settled, so that the listings are kept.
    QThread::msleep(60);
    // The first three rows write through one spelling and list through the other. The next two
    // write in one folder and list its child or its parent, which must not pick up the new file.
    // The last uses one spelling for both. The files pile up from row to row, so later listings
    // hold earlier ones too.
    const struct {
        const char* listed; // the spelling listed before and after
        const char* written;
        const char* folder; // the folder for the tools
    } cases[] = {
        {"C:\\PROGRA~1\\*", "C:\\Program Files\\NEW.TXT", "::/PROGRA~1"},
        {"C:\\Program Files\\*", "C:\\PROGRA~1\\OTHER.TXT", "::/PROGRA~1"},
        {"C:\\WINDOWS\\Start Menu\\*", "C:\\WINDOWS\\STARTM~1\\A.TXT", "::/WINDOWS/STARTM~1"},
        {"C:\\WINDOWS\\*", "C:\\LOGO.SYS", "::/WINDOWS"},
        {"C:\\*", "C:\\WINDOWS\\LOGOW.SYS", "::/"},
        {"C:\\WINDOWS\\*", "C:\\WINDOWS\\LOGOS.SYS", "::/WINDOWS"},
    };
    for (const auto& step : cases) {
        // Every spelling is read and kept before the change.
        for (const char* pattern : {"C:\\*", "C:\\WINDOWS\\*", "C:\\PROGRA~1\\*",
                                    "C:\\Program Files\\*", "C:\\WINDOWS\\Start Menu\\*"}) {
            ASSERT_TRUE(list(machine, QLatin1String(pattern), Attribute::Directory)) << pattern;
        }
        // The listings kept just above are now out of date for the folder written, under each of
        // its spellings.
        ASSERT_TRUE(writeFile(machine, QLatin1String(step.written), "new")) << step.written;
        EXPECT_EQ(names(QLatin1String(step.listed)), tools(QLatin1String(step.folder)))
            << step.listed << " after writing " << step.written;
        ASSERT_TRUE(setAttributes(machine, QLatin1String(step.written), Attribute::ReadOnly));
        // An attribute change must reach the kept listings as well. The comparison is exact, so
        // the archive bit gained by the write has to be gone. If nothing is found, value(0) gives
        // an empty entry and the check fails without a crash.
        EXPECT_EQ(list(machine, QLatin1String(step.written), 0).valueOr({}).value(0).attributes,
                  quint32(Attribute::ReadOnly))
            << step.written;
        ASSERT_TRUE(setAttributes(machine, QLatin1String(step.written), Attribute::Archive));
    }
    EXPECT_EQ(names("C:\\PROGRA~1\\*"), (QStringList{"NEW.TXT", "OTHER.TXT"}));
    expectClean("writes through several spellings");
}

TEST_P(ImageDrive, RenamesDeletesAndMakesFolders)
{
    ASSERT_TRUE(createFolder(machine, "C:\\WINDOWS\\TEMP"));
    EXPECT_EQ(createFolder(machine, "C:\\windows\\temp").error(), FileError::AlreadyExists);
    // Unlike createFolder, this makes the missing parents too: Vistamond and Sets before the last
    // one.
    ASSERT_TRUE(createFolders(machine, "C:\\Program Files\\Vistamond\\Sets\\Old [1]"));
    EXPECT_TRUE(entryInfo(machine, "C:\\Program Files\\Vistamond\\Sets\\Old [1]")->isFolder);
    expectClean("new folders");

    ASSERT_TRUE(moveEntry(machine, "C:\\LOGO.SYS", "C:\\WINDOWS\\TEMP\\Logo backup.sys"));
    EXPECT_EQ(onImage("::/WINDOWS/TEMP").keys(), QStringList{"Logo backup.sys"});
    EXPECT_FALSE(onImage("::/").contains("LOGO.SYS"));
    // A move does not replace an existing target, even a hidden one that no listing shows.
    EXPECT_EQ(moveEntry(machine, "C:\\WINDOWS\\TEMP\\Logo backup.sys", "C:\\MSDOS.SYS").error(),
              FileError::AlreadyExists);
    EXPECT_EQ(moveEntry(machine, "C:\\NOPE.SYS", "C:\\NEW.SYS").error(), FileError::FileNotFound);
    // Only the case changes here, so the target name already matches the entry being moved. That
    // must not count as AlreadyExists, and the new spelling has to reach the disk.
    ASSERT_TRUE(moveEntry(machine, "C:\\WINDOWS\\TEMP\\Logo backup.sys",
                          "C:\\WINDOWS\\TEMP\\LOGO BACKUP.SYS"));
    EXPECT_EQ(onImage("::/WINDOWS/TEMP").keys(), QStringList{"LOGO BACKUP.SYS"});
    expectClean("renames");

    // The folder still holds the renamed logo, and only an empty folder can be removed.
    EXPECT_EQ(removeFolder(machine, "C:\\WINDOWS\\TEMP").error(), FileError::PathFileAccess);
    ASSERT_TRUE(writeFile(machine, "C:\\WINDOWS\\TEMP\\B.TMP", "b"));
    ASSERT_TRUE(writeFile(machine, "C:\\WINDOWS\\TEMP\\KEEP.TMP", "k"));
    ASSERT_TRUE(setAttributes(machine, "C:\\WINDOWS\\TEMP\\KEEP.TMP", Attribute::ReadOnly));
    // The read-only file stays and is reported; the others go (the renamed
    // logo too).
    EXPECT_EQ(deleteFiles(machine, "C:\\WINDOWS\\TEMP\\*.*").error(), FileError::PermissionDenied);
    EXPECT_EQ(onImage("::/WINDOWS/TEMP").keys(), QStringList{"KEEP.TMP"});
    // A pattern that matches nothing is an error, not a quiet success.
    EXPECT_EQ(deleteFiles(machine, "C:\\WINDOWS\\TEMP\\*.XYZ").error(), FileError::FileNotFound);
    ASSERT_TRUE(setAttributes(machine, "C:\\WINDOWS\\TEMP\\KEEP.TMP", 0));
    ASSERT_TRUE(deleteFiles(machine, "C:\\WINDOWS\\TEMP\\KEEP.TMP"));
    ASSERT_TRUE(removeFolder(machine, "C:\\WINDOWS\\TEMP"));
    EXPECT_EQ(onImage("::/WINDOWS").keys(), QStringList{"Start Menu"});
    expectClean("deletes");

    const auto made = createTempFile(machine, "C:\\WINDOWS\\", "vis");
    ASSERT_TRUE(made) << made.message().toStdString();
    EXPECT_TRUE(made->startsWith("C:\\WINDOWS\\vis"));
    // The file really exists, with no bytes yet, so the name is taken from now on. The fsck run
    // below checks that such an empty entry is well formed.
    EXPECT_EQ(entryInfo(machine, made.value())->size, 0);
    expectClean("a temporary file");
}

TEST_P(ImageDrive, CopiesBetweenTheHostAndTheImage)
{
    QFile set(machine.folder() + "/host/Vistamond/LOGOW.SYS");
    ASSERT_TRUE(set.open(QIODevice::WriteOnly));
    set.write(QByteArray(129078, 'w'));
    set.close();
    // The three copies cover each direction that involves the image: host to image, image to host,
    // and within the image.
    ASSERT_TRUE(copyFile(machine, "D:\\Vistamond\\LOGOW.SYS", "C:\\WINDOWS\\LOGOW.SYS"));
    EXPECT_EQ(readWithTool("::/WINDOWS/LOGOW.SYS"), QByteArray(129078, 'w'));
    EXPECT_EQ(onImage("::/WINDOWS").value("LOGOW.SYS"), "A");
    ASSERT_TRUE(copyFile(machine, "C:\\LOGO.SYS", "D:\\Vistamond\\Copy.sys"));
    QFile copy(machine.folder() + "/host/Vistamond/Copy.sys");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray(70000, 'L'));
    ASSERT_TRUE(copyFile(machine, "C:\\LOGO.SYS", "C:\\WINDOWS\\LOGOS.SYS"));
    EXPECT_TRUE(sameEntry(machine, "C:\\windows\\logos.sys", "C:\\WINDOWS\\LOGOS.SYS"));
    // Both files hold the same 70000 bytes, yet they are different entries: the place counts, not
    // the content.
    EXPECT_FALSE(sameEntry(machine, "C:\\LOGO.SYS", "C:\\WINDOWS\\LOGOS.SYS"));
    EXPECT_TRUE(isInsideOf(machine, "C:\\WINDOWS\\LOGOS.SYS", "C:\\windows"));
    EXPECT_EQ(copyFile(machine, "C:\\LOGO.SYS", "C:\\MSDOS.SYS").error(),
              FileError::PermissionDenied);
    expectClean("copies");

    // The trash of an image entry is a copy in the home trash.
    const Trash trash(temp.path() + "/Trash");
    // The trash lies in the temporary folder, so the user's own is left alone. The entry must be
    // gone from the image and its bytes complete in files/.
    ASSERT_TRUE(trash.trashEntries(machine, {"C:\\WINDOWS\\LOGOS.SYS"}));
    EXPECT_FALSE(onImage("::/WINDOWS").contains("LOGOS.SYS"));
    QFile trashed(temp.path() + "/Trash/files/LOGOS.SYS");
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll(), QByteArray(70000, 'L'));
    expectClean("the trash");
}

// FAT16 and FAT32, each with and without a partition table. The first one must stay first and
// smaller than 33 MiB, since ImageRefusals takes layouts[0] and fills it up.
const ImageLayout layouts[] = {
    {"Fat16WithoutTable", 16, false, 32, false},
    {"Fat32WithoutTable", 32, false, 64, true},
    {"Fat16Partitioned", 16, true, 48, false},
    {"Fat32PartitionedAtOffset", 32, true, 64, true},
};
// The label becomes part of the test name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, ImageDrive, testing::ValuesIn(layouts),
                         [](const auto& info) { return std::string(info.param.label); });

// One FAT16 image without a table, for the refusals.
class ImageRefusals : public ImageDrive {};

TEST_P(ImageRefusals, AnImageInUseIsNeverWritten)
{
    const QByteArray before = fileDigest(image);
    // What an emulator holds on the images it runs: a write lock.
    const int fd = ::open(QFile::encodeName(image).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Zeroed in full because F_OFD_SETLK demands an l_pid of 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // A single byte is enough: a lock on any part of the image has to stop the write.
    lock.l_start = 100;
    lock.l_len = 1;
    // An open file description lock also conflicts with other opens in this same process, which is
    // where the program's code runs. A plain F_SETLK lock would not, and it would be lost as soon
    // as any descriptor of the image was closed.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    const Status written = writeFile(machine, "C:\\LOGO.SYS", "new");
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.message().contains("in use")) << written.message().toStdString();
    EXPECT_TRUE(written.message().contains("shut the emulator down"))
        << written.message().toStdString();
    EXPECT_FALSE(deleteFiles(machine, "C:\\LOGO.SYS"));
    EXPECT_FALSE(createFolder(machine, "C:\\NEW"));
    // Reading goes on.
    EXPECT_EQ(readFile(machine, "C:\\LOGO.SYS").valueOr({}), QByteArray(70000, 'L'));
    ::close(fd);
    EXPECT_EQ(fileDigest(image), before);
    // Closing the descriptor dropped the lock, and the same machine can write again without being
    // opened anew.
    EXPECT_TRUE(writeFile(machine, "C:\\LOGO.SYS", "new"));
}

TEST_P(ImageRefusals, AReadOnlyImageFileIsNotChanged)
{
    const QByteArray before = fileDigest(image);
    // The mode changes after the machine was opened, so the refusal has to come from a look at the
    // file when writing.
    ASSERT_EQ(::chmod(QFile::encodeName(image).constData(), 0444), 0);
    const Status written = writeFile(machine, "C:\\LOGO.SYS", "new");
    EXPECT_EQ(written.error(), FileError::PermissionDenied);
    EXPECT_TRUE(written.message().contains("read-only")) << written.message().toStdString();
    EXPECT_EQ(setAttributes(machine, "C:\\LOGO.SYS", 0).error(), FileError::PermissionDenied);
    EXPECT_EQ(readFile(machine, "C:\\LOGO.SYS").valueOr({}), QByteArray(70000, 'L'));
    EXPECT_EQ(fileDigest(image), before);
}

TEST_P(ImageRefusals, AFullImageKeepsTheOldFile)
{
    // 33 << 20 is 34603008 bytes, more than the whole image holds.
    const qint64 free = 33 << 20;
    const Status written = writeFile(machine, "C:\\LOGO.SYS", QByteArray(free, 'x'));
    EXPECT_EQ(written.error(), FileError::DiskFull) << written.message().toStdString();
    EXPECT_EQ(readWithTool("::/LOGO.SYS"), QByteArray(70000, 'L'));
    // The part that was written under a temporary name must be gone as well, or the failed write
    // would leave the disk full.
    EXPECT_EQ(onImage("::/").keys(),
              (QStringList{"LOGO.SYS", "MSDOS.SYS", "Program Files", "WINDOWS"}));
    expectClean("a write that did not fit");
}

TEST_P(ImageRefusals, LeftoversOfAKilledWriteArePutRightAtTheNextOpen)
{
    // As a kill leaves them: the old LOGO.SYS moved aside before the new
    // one took its name; a new LOGOW.SYS not yet renamed; and a replaced
    // MSDOS.SYS whose old copy was not deleted yet.
    ASSERT_EQ(mtool("mren", spec, {"::/LOGO.SYS", "::/.vistamond-old.LOGO.SYS"}).exitCode, 0);
    // The half-finished file has no finished counterpart, so recovery deletes it and does not
    // complete it.
    ASSERT_EQ(mtool("mcopy", spec, {temp.path() + "/msdos", "::/WINDOWS/.vistamond-new.LOGOW.SYS"})
                  .exitCode,
              0);
    // The old copy holds the logo bytes and MSDOS.SYS the text, so the content read at the end
    // shows which of the two was kept.
    ASSERT_EQ(mtool("mcopy", spec, {temp.path() + "/logo", "::/.vistamond-old.MSDOS.SYS"}).exitCode,
              0);
    // A change of case cut short after its first step.
    ASSERT_EQ(mtool("mren", spec, {"::/WINDOWS/Start Menu", "::/WINDOWS/.vistamond-old.START MENU"})
                  .exitCode,
              0);
    // With 0 folders are left out, MSDOS.SYS is hidden and LOGO.SYS has been moved aside, so
    // anything listed here would be a leftover.
    const auto before = list(machine, "C:\\*.*", 0);
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->isEmpty()) << "leftovers are not listed";

    // Opening the folder again does the repair; the machine it returns is not needed. An old file
    // goes back to its name if that is free and is deleted if it is taken.
    ASSERT_TRUE(Machine::open(machine.folder()));
    EXPECT_EQ(onImage("::/").keys(),
              (QStringList{"LOGO.SYS", "MSDOS.SYS", "Program Files", "WINDOWS"}));
    // The folder takes the name held in its leftover, so the change of case is finished and not
    // undone.
    EXPECT_EQ(onImage("::/WINDOWS").keys(), QStringList{"START MENU"});
    EXPECT_EQ(readWithTool("::/LOGO.SYS"), QByteArray(70000, 'L'));
    EXPECT_EQ(readWithTool("::/MSDOS.SYS"), msdosText.toLatin1());
    expectClean("the recovery");
}

INSTANTIATE_TEST_SUITE_P(Fat16, ImageRefusals, testing::Values(layouts[0]),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace vistamond::platform::test
