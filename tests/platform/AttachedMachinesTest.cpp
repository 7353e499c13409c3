// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AttachedMachines.h"
#include "platform/Machine.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace vistamond::platform;

namespace {

// Exercises attaching a Windows 9x drive or disk image as a machine, detaching it, choosing which
// machine to use and finding candidate drives in a mount table. Drives are ordinary folders built
// under a temporary directory; a test attaches one and then opens the resulting machine folder to
// compare its drives, registry and recorded source with what was built. The fixture points the XDG
// data and config variables into the same directory before a test body runs, so machine folders
// and the remembered choice stay out of the user's own. Comparing bytes before and after shows
// that the source is only read.
const QString settingsKey = QStringLiteral("SOFTWARE\\Quillbrook\\Vistamond");
// Windows 9x keeps MSDOS.SYS as a text file in INI form, and WinDir in it names the Windows folder
// that attaching looks for.
const QByteArray windows98Boot = "[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WINDOWS\r\n"
                                 "HostWinBootDrv=C\r\n\r\n[Options]\r\nBootGUI=1\r\nLogo=1\r\n";

// Every file under a folder with its bytes, to show that nothing changed.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    // Hidden entries are included so that a dot file left on the drive would show up in the
    // comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A folder cannot be opened as a file and gets a marker instead, so an added or removed
        // empty folder also changes the result. Times and permissions are not compared.
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<dir>"));
    }
    return files;
}

class AttachedMachines : public testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid temporary directory the paths below would be meaningless, so the test
        // stops here.
        ASSERT_TRUE(temp.isValid());
        savedData = qgetenv("XDG_DATA_HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", temp.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", temp.filePath("config").toUtf8());
        // This variable takes precedence over the remembered and the default machine, so a value
        // from the developer's shell would change what the tests see.
        qunsetenv("VISTAMOND_MACHINE");
    }
    void TearDown() override
    {
        // A variable that was not set comes back as an empty one, which the XDG rules treat as
        // unset.
        qputenv("XDG_DATA_HOME", savedData);
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    // A drive as a desktop mounts it: files given by relative host path.
    QString makeDrive(const QString& name, const QMap<QString, QByteArray>& files)
    {
        const QString root = temp.filePath(name);
        QDir().mkpath(root);
        for (auto it = files.begin(); it != files.end(); ++it) {
            const QString path = root + '/' + it.key();
            // A key ending in a slash stands for an empty folder, such as the StartUp folder; its
            // value is not used.
            if (it.key().endsWith('/')) {
                QDir().mkpath(path);
                continue;
            }
            // Makes the parent folders first, since opening a file for writing does not create
            // them. An existing folder is fine, so the order of the keys does not matter.
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            // The file is flushed and closed at the end of each pass, so the bytes are on the disk
            // before the drive is attached.
            file.write(it.value());
        }
        return root;
    }

    // The folder name matters to callers: attaching without a given name uses it as the name of
    // the machine.
    QString windows98(const QString& name = QStringLiteral("WIN98"))
    {
        return makeDrive(name, {{"MSDOS.SYS", windows98Boot},
                                {"WINDOWS/WIN.COM", "MZ"},
                                {"WINDOWS/Start Menu/Programs/StartUp/", {}}});
    }

    // Removes the drives, machine folders and configuration when the fixture is destroyed, which
    // is after TearDown.
    QTemporaryDir temp;
    QByteArray savedData, savedConfig;
};

} // namespace

TEST_F(AttachedMachines, WhatCountsAsAWindows9xDrive)
{
    struct Case {
        const char* what;
        QMap<QString, QByteArray> files;
        QString windows;  // the Windows folder found; empty: refused
        QString startup;  // the Startup folder found
        const char* says; // a part of the refusal
    };
    // The second case mixes letter case on purpose. The Windows folder is reported as WinDir
    // spells it, c:\win98 without the trailing backslash, although the disk has Win98; the rest of
    // the Startup path takes its spelling from the disk. The refused cases differ in what is
    // wrong, and the message must name that.
    const QList<Case> cases = {
        {"Windows 98 as installed",
         {{"MSDOS.SYS", windows98Boot},
          {"WINDOWS/WIN.COM", "MZ"},
          {"WINDOWS/Start Menu/Programs/StartUp/", {}}},
         "C:\\WINDOWS",
         "C:\\WINDOWS\\Start Menu\\Programs\\StartUp",
         ""},
        {"names in another case, the folder elsewhere",
         {{"msdos.sys", "[paths]\r\nwindir=c:\\win98\\\r\n"},
          {"Win98/system.dat", "CREG"},
          {"Win98/START MENU/programs/Startup/", {}}},
         "c:\\win98",
         "c:\\win98\\START MENU\\programs\\Startup",
         ""},
        {"no WinDir: C:\\WINDOWS, no Startup folder",
         {{"MSDOS.SYS", "[Options]\r\nLogo=1\r\n"}, {"WINDOWS/WIN.COM", "MZ"}},
         "C:\\WINDOWS",
         "",
         ""},
        {"no MSDOS.SYS", {{"WINDOWS/WIN.COM", "MZ"}}, "", "", "no MSDOS.SYS"},
        {"MS-DOS's MSDOS.SYS",
         {{"MSDOS.SYS", QByteArray("\xe9\x00\x10MZ", 5)}, {"WINDOWS/WIN.COM", "MZ"}},
         "",
         "",
         "MS-DOS"},
        {"the Windows folder is missing",
         {{"MSDOS.SYS", "[Paths]\r\nWinDir=C:\\WIN95\r\n"}, {"WINDOWS/WIN.COM", "MZ"}},
         "",
         "",
         "C:\\WIN95"},
        {"a folder that is not Windows",
         {{"MSDOS.SYS", windows98Boot}, {"WINDOWS/readme.txt", "x"}},
         "",
         "",
         "neither WIN.COM nor SYSTEM.DAT"},
        {"Windows on another drive",
         {{"MSDOS.SYS", "[Paths]\r\nWinDir=D:\\WINDOWS\r\n"}, {"WINDOWS/WIN.COM", "MZ"}},
         "",
         "",
         "another drive"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A number of its own keeps the drive and machine folder of one case apart from the
        // others, which stay in place until the test ends.
        const QString name = QStringLiteral("case%1").arg(++index);
        const QString drive = makeDrive(name + "-drive", c.files);
        const auto before = snapshot(drive);
        const auto attached = attachMachine(drive, AttachOptions::named(name), settingsKey);
        EXPECT_EQ(snapshot(drive), before) << c.what << ": the drive is only read";
        if (c.windows.isEmpty()) {
            EXPECT_FALSE(attached) << c.what;
            // A refusal has to name the drive as well as the reason.
            EXPECT_TRUE(attached.message().contains(drive)) << attached.message().toStdString();
            EXPECT_TRUE(attached.message().contains(QString::fromUtf8(c.says)))
                << c.what << ": " << attached.message().toStdString();
            EXPECT_FALSE(QFileInfo::exists(attachedMachineFolder(name))) << c.what;
            // Looks for dot names, which a half-made machine folder could have. Machines attached
            // by earlier cases have plain names and do not match the pattern.
            EXPECT_EQ(
                QDir(attachedMachinesFolder())
                    .entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList())
                << c.what << ": nothing is left behind";
            continue;
        }
        ASSERT_TRUE(attached) << c.what << ": " << attached.message().toStdString();
        EXPECT_EQ(attached.value(), name);
        // Opens the machine from its folder, so the checks below see what attaching wrote to the
        // disk and not just what it returned.
        const auto machine = Machine::open(attachedMachineFolder(name));
        ASSERT_TRUE(machine) << machine.message().toStdString();
        EXPECT_EQ(machine->windowsFolder(), c.windows) << c.what;
        EXPECT_EQ(machine->drive(u'C')->hostRoot, drive);
        EXPECT_EQ(machine->programFolder(), QStringLiteral("V:\\"));
        // C: is the attached drive, while V: leads to the program's own folder on the host, so the
        // program is not expected on the old drive.
        EXPECT_EQ(machine->drive(u'V')->hostRoot, hostProgramFolder());
        const AttachedMachine recorded = attachmentOf(machine.value());
        EXPECT_EQ(recorded.source, drive);
        EXPECT_FALSE(recorded.image);

        // The registry holds the settings key and the Startup folder only.
        const Registry registry(machine->registryFile());
        EXPECT_TRUE(registry.keyExists(RegistryRoot::LocalMachine, settingsKey).value());
        const auto startup = registry.value(
            RegistryRoot::CurrentUser,
            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Startup");
        // A value that is not there counts as empty text, which is what a case without a Startup
        // folder expects.
        EXPECT_EQ(startup ? startup->text : QString(), c.startup) << c.what;
        QFile file(machine->registryFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Each value in the file has one equals sign, so counting them finds a stray value under
        // any key: one with a Startup folder, none without, as the settings key itself is empty.
        EXPECT_EQ(file.readAll().count('='), c.startup.isEmpty() ? 0 : 1) << c.what;
    }
}

TEST_F(AttachedMachines, NamesListingAndDetaching)
{
    const QString drive = windows98();
    const auto first = attachMachine(drive, {}, settingsKey);
    ASSERT_TRUE(first) << first.message().toStdString();
    EXPECT_EQ(first.value(), "WIN98") << "the name comes from the mount point";

    // It is the name that clashes here, not the drive: the same drive is attached again further
    // down under another name.
    const auto again = attachMachine(drive, {}, settingsKey);
    EXPECT_EQ(again.error(), FileError::AlreadyExists);
    EXPECT_TRUE(again.message().contains(drive)) << again.message().toStdString();
    // The names break different rules: a leading dot, a slash, a control character and a length of
    // 65.
    for (const QString& bad : QStringList{".hidden", "a/b", "tab\there", QString(65, u'x')}) {
        EXPECT_EQ(attachMachine(drive, AttachOptions::named(bad), settingsKey).error(),
                  FileError::BadFileName)
            << bad.toStdString();
    }
    ASSERT_TRUE(attachMachine(drive, AttachOptions::named("second copy"), settingsKey));

    const QList<AttachedMachine> machines = attachedMachines();
    // Stops the test on a wrong count, since indexing past the end of the list below would be
    // invalid.
    ASSERT_EQ(machines.size(), 2);
    EXPECT_EQ(machines[0].name, "WIN98");
    EXPECT_EQ(machines[1].name, "second copy");
    EXPECT_EQ(machines[1].source, drive);

    const auto before = snapshot(drive);
    // The machine is made the remembered one before it is detached, so the empty choice checked
    // below must come from detaching.
    ASSERT_TRUE(rememberMachine("WIN98"));
    ASSERT_TRUE(detachMachine("WIN98"));
    EXPECT_FALSE(QFileInfo::exists(attachedMachineFolder("WIN98")));
    EXPECT_EQ(snapshot(drive), before) << "detaching touches nothing on the disk";
    EXPECT_EQ(rememberedMachine(), "") << "a detached machine is no longer the chosen one";
    EXPECT_EQ(detachMachine("WIN98").error(), FileError::FileNotFound);

    // A folder of someone else's inside a machine folder is never removed.
    QDir().mkpath(attachedMachineFolder("second copy") + "/keep");
    // The refusal has to come before anything is deleted: machine.ini must still be there, leaving
    // the machine usable.
    EXPECT_FALSE(detachMachine("second copy"));
    EXPECT_TRUE(QFileInfo::exists(attachedMachineFolder("second copy") + "/machine.ini"));
}

TEST_F(AttachedMachines, TheMachineOptionAndTheRememberedChoice)
{
    const QString data = temp.filePath("data");
    // A bare name means a folder among the attached machines, whether or not one exists there. A
    // value with a slash, or a single dot, is taken as a path and returned as it is.
    EXPECT_EQ(Machine::chooseMachineFolder("win98"), data + "/vistamond/machines/win98");
    EXPECT_EQ(Machine::chooseMachineFolder("./win98"), "./win98");
    EXPECT_EQ(Machine::chooseMachineFolder("/abs/win98"), "/abs/win98");
    EXPECT_EQ(Machine::chooseMachineFolder("."), ".");

    EXPECT_EQ(Machine::chooseMachineFolder({}), data + "/vistamond/machine");
    // Remembered before it is attached, to show that the name alone has no effect until its folder
    // exists.
    ASSERT_TRUE(rememberMachine("win98"));
    EXPECT_EQ(rememberedMachine(), "win98");
    EXPECT_EQ(Machine::chooseMachineFolder({}), data + "/vistamond/machine")
        << "a remembered machine that is not attached is not used";
    ASSERT_TRUE(attachMachine(windows98(), AttachOptions::named("win98"), settingsKey));
    EXPECT_EQ(Machine::chooseMachineFolder({}), data + "/vistamond/machines/win98");
    // The order of precedence is the given option, then the environment variable, then a
    // remembered machine that is attached, then the default folder.
    EXPECT_EQ(Machine::chooseMachineFolder("/given"), "/given");
    qputenv("VISTAMOND_MACHINE", "/from/env");
    EXPECT_EQ(Machine::chooseMachineFolder({}), "/from/env");
    // Cleared again so that it does not outlive this check.
    qunsetenv("VISTAMOND_MACHINE");

    // Other lines of the configuration file are kept.
    QFile conf(temp.filePath("config") + "/vistamond/vistamond.conf");
    // Appending leaves the remembered name above the new section, so the next call has to remove
    // one and keep the other.
    ASSERT_TRUE(conf.open(QIODevice::Append));
    conf.write("[Other]\nKeep=1\n");
    // Closing flushes the section to the disk; rememberMachine opens the file by itself and would
    // otherwise miss it.
    conf.close();
    // An empty name forgets the choice.
    ASSERT_TRUE(rememberMachine({}));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QByteArray text = conf.readAll();
    EXPECT_TRUE(text.contains("[Other]\nKeep=1\n"));
    EXPECT_FALSE(text.contains("win98"));
}

TEST_F(AttachedMachines, TheMountedWindowsDrivesAreSuggested)
{
    const QString windows = windows98("USB DISK");
    const QString plain = makeDrive("CAMERA", {{"DCIM/1.JPG", "x"}});
    // A complete Windows drive, but mounted as ext4, so that only the file system type can rule it
    // out.
    const QString linux = windows98("EXT4");
    const QString fuse = windows98("FUSE");
    // The kernel's mount table writes a space as a backslash and its octal code 040, because
    // spaces separate the fields.
    QString escaped = windows;
    escaped.replace(' ', "\\040");
    const QString mountInfo = temp.filePath("mountinfo");
    QFile file(mountInfo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The mount point is the fifth field and the type follows the lone dash. The shared field
    // before the dash is present in some rows and absent in others, so the type cannot be found by
    // counting fields from the start.
    file.write(QStringLiteral("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                              "40 22 8:17 / %1 rw,nosuid shared:20 - vfat /dev/sdb1 rw,fmask=0022\n"
                              "41 22 8:33 / %2 rw - vfat /dev/sdc1 rw\n"
                              "42 22 8:49 / %3 rw - ext4 /dev/sdd1 rw\n"
                              "43 22 0:50 / /media/gone rw - msdos /dev/sde1 rw\n"
                              "44 22 0:51 / %4 rw - fuse.fusefat fusefat rw\n")
                   .arg(escaped, plain, linux, fuse)
                   .toUtf8());
    file.close();
    // CAMERA is vfat but holds no Windows, EXT4 has the wrong type and /media/gone does not exist;
    // the two others remain, in table order and with the space restored.
    EXPECT_EQ(suggestedWindowsDrives(mountInfo), (QStringList{windows, fuse}));
    // The mount that holds a folder is the longest mount point above it.
    EXPECT_EQ(mountTypeOf(fuse + "/WINDOWS", mountInfo), "fuse.fusefat");
    EXPECT_EQ(mountTypeOf(windows, mountInfo), "vfat");
    // No mount point in the table lies at or below /home, so the root entry answers.
    EXPECT_EQ(mountTypeOf("/home", mountInfo), "ext4");
    // The system's own table, which gives its files no size, is read whole.
    EXPECT_FALSE(mountTypeOf("/").isEmpty());
    // A table that cannot be opened gives an empty list, not a failure.
    EXPECT_EQ(suggestedWindowsDrives(temp.filePath("missing")), QStringList());
}

namespace {

// Runs a tool of dosfstools or mtools; false when it is not there or fails.
bool tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started or runs longer than 30 seconds fails the first test. The
    // exit code means something only after a normal exit, so that is checked before it.
    return process.waitForFinished(30'000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

TEST_F(AttachedMachines, ADiskImageIsAttachedWithoutChangingIt)
{
    // The folders are given because an ordinary user's PATH often lacks the sbin ones, where
    // mkfs.fat usually lives. Missing tools skip the test and do not fail it.
    if (QStandardPaths::findExecutable("mkfs.fat", {"/usr/sbin", "/sbin", "/usr/bin"}).isEmpty() ||
        QStandardPaths::findExecutable("mcopy").isEmpty()) {
        GTEST_SKIP() << "mkfs.fat (dosfstools) or mtools is not installed";
    }
    const QString mkfs =
        QStandardPaths::findExecutable("mkfs.fat", {"/usr/sbin", "/sbin", "/usr/bin"});
    const QString image = temp.filePath("win98.img");
    const QString plain = temp.filePath("data.img");
    for (const QString& path : {image, plain}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the length to 32 MiB without writing the content; mkfs.fat needs a file that
        // already has its final size.
        ASSERT_TRUE(file.resize(32 * 1024 * 1024));
        file.close();
        // Formats the whole file as FAT16 without a partition table, so the file system starts at
        // byte 0.
        ASSERT_TRUE(tool(mkfs, {"-F", "16", path}));
    }
    const QString boot = temp.filePath("MSDOS.SYS");
    QFile bootFile(boot);
    ASSERT_TRUE(bootFile.open(QIODevice::WriteOnly));
    // Written to a host file first because mcopy copies from there into the image.
    bootFile.write(windows98Boot);
    bootFile.close();
    ASSERT_TRUE(tool("mcopy", {"-i", image, boot, "::MSDOS.SYS"}));
    // Hidden, system and read-only is how Windows 9x keeps this file, and attaching has to find
    // and read it all the same.
    ASSERT_TRUE(tool("mattrib", {"-i", image, "+h", "+s", "+r", "::MSDOS.SYS"}));
    ASSERT_TRUE(tool("mmd", {"-i", image, "::windows"}));
    // The boot text serves as the content of win.com too; no real program is needed for the folder
    // to count as Windows.
    ASSERT_TRUE(tool("mcopy", {"-i", image, boot, "::windows/win.com"}));

    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf(image);
    const auto attached = attachMachine(image, {}, settingsKey);
    ASSERT_TRUE(attached) << attached.message().toStdString();
    // The name of the machine is the file name without its extension: win98.img gives win98.
    EXPECT_EQ(attached.value(), "win98");
    const auto machine = Machine::open(attachedMachineFolder("win98"));
    ASSERT_TRUE(machine) << machine.message().toStdString();
    // The folder was made in lower case, but the path is reported as WinDir writes it.
    EXPECT_EQ(machine->windowsFolder(), "C:\\WINDOWS");
    const AttachedMachine recorded = attachmentOf(machine.value());
    EXPECT_TRUE(recorded.image);
    EXPECT_EQ(recorded.source, image);
    QFile ini(machine->iniFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The number after @@ is the byte offset of the file system in the image, in the notation of
    // mtools; it is 0 here because there is no partition table.
    EXPECT_TRUE(ini.readAll().contains(("C=image:" + image + "@@0\r\n").toUtf8()));

    // This image is formatted but empty, so the refusal is about its missing MSDOS.SYS and not
    // about an unreadable file system.
    const auto refused = attachMachine(plain, {}, settingsKey);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message().contains("no MSDOS.SYS")) << refused.message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(attachedMachineFolder("data")));

    ASSERT_TRUE(detachMachine("win98"));
    EXPECT_EQ(bytesOf(image), before) << "attaching and detaching only read the image";
}
