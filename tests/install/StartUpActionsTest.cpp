// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/StartUpActions.h"
#include "core/Settings.h"
#include "core/SettingsRegistry.h"
#include "core/SettingsStore.h"
#include "install/Installing.h"
#include "library/SetListing.h"
#include "platform/Attributes.h"
#include "platform/IniFile.h"
#include "tests/support/LogoFixture.h"
#include "tests/support/StartUpFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

using namespace vistamond;
using namespace vistamond::install;
using vistamond::testing::LogoFixture;
using vistamond::testing::programFolder;
using vistamond::testing::startupFolder;
using vistamond::testing::StartUpTest;

namespace {

// Exercises what the end of a session does to MSDOS.SYS, the registry and Latecopy.ini, and how
// the start-up shortcuts are detected, copied and removed. A test prepares files and state through
// f, runs closeAll(), often after installSet(), and then looks at files, attributes, registry
// values and the messages the prompter recorded. Settings and state stay in f between calls, so an
// install or a failed save affects the next closeAll() of the same test. The later tests also work
// on the host's own files to provoke outside changes and failing writes.
const QString bootFile = QStringLiteral("C:\\msdos.sys");

// Tests derive their variants by replacing text in this: "Logo=1" occurs once, so turning it into
// "Logo=0" touches one line, and each line ends in CRLF, so one replacement gives a pure LF file.
const QByteArray windowsBootFile = "[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WINDOWS\r\n"
                                   "HostWinBootDrv=C\r\n\r\n[Options]\r\nBootMulti=1\r\n"
                                   "BootGUI=1\r\nLogo=1\r\nNetwork=0\r\n;xxxxxxxxxxxxxxxxxxxx\r\n";

class StartUpActions : public StartUpTest {
protected:
    static constexpr quint32 shipped =
        platform::Attribute::Hidden | platform::Attribute::System | platform::Attribute::ReadOnly;

    // The attributes are set after the bytes, because the default set includes read-only. Passing
    // 0 asks for none of the three attributes and is handed on as Normal, which bootAttributes()
    // masks out again.
    void writeBootFile(const QByteArray& bytes, quint32 attributes = shipped)
    {
        f.machine.writeFile(bootFile, bytes);
        ASSERT_TRUE(platform::setAttributes(f.machine.machine(), bootFile,
                                            attributes ? attributes : platform::Attribute::Normal));
    }

    // Keeps just the three bits the tests compare, so that other attributes of the file cannot
    // disturb a comparison.
    quint32 bootAttributes()
    {
        return platform::attributes(f.machine.machine(), bootFile).valueOr(0xffff) &
               (platform::Attribute::ReadOnly | platform::Attribute::Hidden |
                platform::Attribute::System);
    }

    QString runEntry()
    {
        return core::readRegistryValue(f.program, core::RegRoot::LocalMachine, runKeyPath,
                                       runValueName);
    }

    platform::Status closeAll()
    {
        install::Installer& installer = f.install();
        return installer.finishSession();
    }

    // Returns the texts of all recorded messages in order, whatever their icon. Tests that count
    // them clear the prompter's list first.
    QStringList warnings() const
    {
        QStringList texts;
        for (const auto& message : f.prompter.messages) {
            texts.append(message.text);
        }
        return texts;
    }

    // Selects and installs a set but does not end the session; Latecopy.ini and the Run entry
    // follow in closeAll(). The set must exist, because the result of findText() is dereferenced
    // unchecked. The reload comes first so that sets made since the last one are in the list.
    void installSet(const QString& name, bool synchronize)
    {
        library::LogoLibrary& library = f.library();
        library.reload();
        f.library().select(*f.list.findText(name));
        f.program.settings.synchronizeLogos = synchronize;
        install::Installer& installer = f.install();
        installer.installSelected();
    }
};

} // namespace

TEST_F(StartUpActions, TheBootConfigurationFileIsOnTheWindowsDrive)
{
    // Only the drive of the Windows folder counts: "D:\\WIN95\\" gives a file in the root of D:.
    f.program.windowsFolder = "D:\\WIN95\\";
    EXPECT_EQ(bootConfigPath(f.program), "D:\\msdos.sys");
}

TEST_F(StartUpActions, TheSwitchReadsAsGetPrivateProfileIntDoes)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        qint16 expected;
    };
    // The switch is off here, so a reader that gave up on the large file and fell back to the
    // default of 1 would be noticed.
    QByteArray large = windowsBootFile;
    large.replace("Logo=1", "Logo=0");
    large.append(QByteArray(4 * 1024 * 1024, ';'));
    // A missing section or key gives 1, but a key whose value is no number gives 0. Of duplicate
    // keys the first wins, so Logo=0 before Logo=1 reads as 0. The garbage row passes a length
    // because its NUL bytes would otherwise end the literal.
    const Case cases[] = {
        {"CRLF file", windowsBootFile, 1},
        {"logo off", "[Options]\r\nLogo=0\r\n", 0},
        {"LF line ends", "[Paths]\nWinDir=C:\\WINDOWS\n[Options]\nLogo=0\n", 0},
        {"no Options section", "[Paths]\r\nLogo=0\r\n", 1},
        {"no Logo key", "[Options]\r\nBootGUI=1\r\n", 1},
        {"duplicate keys", "[Options]\r\nLogo=0\r\nLogo=1\r\n", 0},
        {"non-numeric value", "[Options]\r\nLogo=yes\r\n", 0},
        {"number with text", "[Options]\r\nLogo=0 ; off\r\n", 0},
        {"binary garbage", QByteArray("\x00\xff\x01[Opt\x00ions]\xfe\xfa", 13), 1},
        {"several megabytes", large, 0},
    };
    for (const Case& c : cases) {
        f.machine.writeFile(bootFile, c.bytes);
        MainState state;
        loadBootLogoSwitch(f.program, state);
        EXPECT_EQ(state.bootConfigPath, bootFile) << c.what;
        EXPECT_EQ(state.bootLogoSwitch, c.expected) << c.what;
    }
    QFile::remove(f.machine.host(bootFile));
    MainState missing;
    // Starts at 0 so that the 1 expected below can only come from loading, not from a value left
    // in place.
    missing.bootLogoSwitch = 0;
    loadBootLogoSwitch(f.program, missing);
    EXPECT_EQ(missing.bootLogoSwitch, 1);
}

TEST_F(StartUpActions, AnUneventfulRunLeavesMsdosSysReadOnlyAndRemovesTheEntries)
{
    // MSDOS.SYS keeps the attributes it had and gains the read-only one.
    const std::pair<quint32, quint32> attributeCases[] = {
        {shipped, shipped},
        {platform::Attribute::Hidden, platform::Attribute::Hidden | platform::Attribute::ReadOnly},
        {0, platform::Attribute::ReadOnly},
    };
    for (const auto& [found, left] : attributeCases) {
        writeBootFile(windowsBootFile, found);
        ASSERT_TRUE(closeAll());
        EXPECT_EQ(bootAttributes(), left) << found;
        EXPECT_EQ(f.read(bootFile), windowsBootFile) << found;
    }
    // Leftovers of an earlier synchronized install. With no copy pending, the end of the session
    // has to remove both the ini file and the Run entry, without a message.
    f.machine.writeFile(programFolder + "Latecopy.ini", "[Settings]\r\nPath=C:\\Logos\\Old\r\n");
    core::writeRegistryValue(f.program, core::RegRoot::LocalMachine, runKeyPath, runValueName, "x",
                             core::RegType::String);
    EXPECT_TRUE(closeAll());
    EXPECT_TRUE(f.prompter.messages.isEmpty());
    EXPECT_FALSE(f.machine.exists(programFolder + "Latecopy.ini"));
    EXPECT_TRUE(runEntry().isEmpty());
    // The settings are saved on the way.
    EXPECT_EQ(core::readRegistryValue(f.program, core::RegRoot::LocalMachine, core::settingsKeyPath,
                                      "LogoPath"),
              "C:\\Logos\\");
}

TEST_F(StartUpActions, AChangedSwitchIsWrittenAndOnlyItsLineChanges)
{
    QByteArray lf = windowsBootFile;
    lf.replace("\r\n", "\n");
    struct Case {
        const char* what;
        QByteArray before;
        qint16 value;
        QByteArray after;
    };
    QByteArray crlfOff = windowsBootFile;
    crlfOff.replace("Logo=1", "Logo=0");
    QByteArray lfOff = lf;
    lfOff.replace("Logo=1", "Logo=0");
    // An added key goes into the existing section with the line ends the file uses, as the last
    // row shows. The unchanged value must give back identical bytes although the changed flag is
    // set.
    const Case cases[] = {
        {"CRLF", windowsBootFile, 0, crlfOff},
        {"LF", lf, 0, lfOff},
        {"unchanged value", windowsBootFile, 1, windowsBootFile},
        {"no key yet", "[Options]\r\nBootGUI=1\r\n", 0, "[Options]\r\nBootGUI=1\r\nLogo=0\r\n"},
    };
    for (const Case& c : cases) {
        // The file is read-only when the session ends, so the write has to lift that attribute and
        // put it back.
        writeBootFile(c.before);
        f.state.bootLogoChanged = true;
        f.state.bootLogoSwitch = c.value;
        EXPECT_TRUE(closeAll()) << c.what;
        EXPECT_EQ(f.read(bootFile), c.after) << c.what;
        // Cleared for the write only: the file keeps what it had.
        EXPECT_EQ(bootAttributes(), shipped) << c.what;
    }
}

TEST_F(StartUpActions, ActiveStartSetsTheChangedFlag)
{
    MainState state;
    EXPECT_FALSE(state.bootLogoChanged);
    noteStartUpLogoToggled(state);
    EXPECT_TRUE(state.bootLogoChanged);
}

TEST_F(StartUpActions, ASynchronizedInstallHandsTheSourceFolderToLatecopy)
{
    struct Case {
        const char* set;
        const char* path;
    };
    // For Summer the path handed over is the set's own folder; for Dawn.SLS it is the logo folder,
    // with its trailing backslash.
    for (const Case c : {Case{"Summer", "C:\\Logos\\Summer"}, Case{"Dawn.SLS", "C:\\Logos\\"}}) {
        f.makeSet(c.set);
        installSet(c.set, true);
        closeAll();
        EXPECT_EQ(platform::readProfileString(f.machine.machine(), programFolder + "Latecopy.ini",
                                              "Settings", "Path"),
                  QString::fromUtf8(c.path));
        // Quoted, because the program folder holds a blank.
        EXPECT_EQ(runEntry(), "\"C:\\Program Files\\Vistamond\\latecopy.exe\" /auto");
    }
}

TEST_F(StartUpActions, AnUnsynchronizedInstallAfterASynchronizedOneRemovesTheEntries)
{
    f.makeSet("Summer");
    installSet("Summer", true);
    // Both installs come before the end of the session, so the second must cancel the copy that
    // the first left pending.
    installSet("Summer", false);
    closeAll();
    EXPECT_FALSE(f.machine.exists(programFolder + "Latecopy.ini"));
    EXPECT_TRUE(runEntry().isEmpty());
}

TEST_F(StartUpActions, BothShortcutsPresentSelectNothingAndAClickKeepsOnlyTheChosenOne)
{
    for (const QString& name : startUpActionTags) {
        // The option without a shortcut has an empty tag, and joined to a folder that would name
        // the folder itself.
        if (!name.isEmpty()) {
            f.machine.writeFile(startupFolder + name, "old");
            f.machine.writeFile(programFolder + name, "shipped " + name.toUtf8());
        }
    }
    // Two shortcuts fit no single option, so nothing is selected and changed stays false.
    // Confirming without a click must therefore leave both files alone.
    StartUpActionChoice untouched;
    initialStartUpAction(f.program, untouched);
    EXPECT_EQ(untouched.selectedOption, std::nullopt);
    EXPECT_FALSE(untouched.changed);
    EXPECT_EQ(updateStartUpShortcut(f.program, f.prompter, untouched), ShortcutUpdate::NotNeeded);
    EXPECT_TRUE(f.machine.exists(startupFolder + "Boot Stepper.lnk"));
    EXPECT_TRUE(f.machine.exists(startupFolder + "Boot Shuffler.lnk"));

    struct Case {
        int option;
        bool stepper;
        bool shuffler;
    };
    // Both shortcuts are put back in each round, so each choice starts from the ambiguous state.
    // Option 2 comes last and leaves neither, which the check after the loop relies on.
    for (const Case c : {Case{1, false, true}, Case{0, true, false}, Case{2, false, false}}) {
        f.machine.writeFile(startupFolder + "Boot Stepper.lnk", "old");
        f.machine.writeFile(startupFolder + "Boot Shuffler.lnk", "old");
        StartUpActionChoice choice;
        initialStartUpAction(f.program, choice);
        chooseStartUpAction(choice, c.option);
        EXPECT_EQ(updateStartUpShortcut(f.program, f.prompter, choice), ShortcutUpdate::Updated);
        EXPECT_EQ(f.machine.exists(startupFolder + "Boot Stepper.lnk"), c.stepper) << c.option;
        EXPECT_EQ(f.machine.exists(startupFolder + "Boot Shuffler.lnk"), c.shuffler) << c.option;
    }
    EXPECT_EQ(f.read(startupFolder + "Boot Shuffler.lnk"), QByteArray());
    EXPECT_TRUE(f.prompter.messages.isEmpty());
}

TEST_F(StartUpActions, OneShortcutPresentSelectsItsOptionAndOkCopiesItAgain)
{
    f.machine.writeFile(startupFolder + "Boot Stepper.lnk", "old");
    f.machine.writeFile(programFolder + "Boot Stepper.lnk", "shipped");
    StartUpActionChoice choice;
    initialStartUpAction(f.program, choice);
    EXPECT_EQ(choice.selectedOption, 0);
    // The option found counts as changed although nobody clicked, and that makes the update copy
    // the file again: "old" becomes "shipped".
    EXPECT_TRUE(choice.changed);
    EXPECT_EQ(choice.chosenShortcut, "Boot Stepper.lnk");
    EXPECT_EQ(updateStartUpShortcut(f.program, f.prompter, choice), ShortcutUpdate::Updated);
    EXPECT_EQ(f.read(startupFolder + "Boot Stepper.lnk"), "shipped");

    // Without any shortcut in the Startup folder the choice falls to option 2, which has no file
    // name.
    StartUpActionChoice none;
    QFile::remove(f.machine.host(startupFolder + "Boot Stepper.lnk"));
    initialStartUpAction(f.program, none);
    EXPECT_EQ(none.selectedOption, 2);
    EXPECT_EQ(none.chosenShortcut, "");
}

TEST_F(StartUpActions, AHiddenShortcutIsNotSeen)
{
    f.machine.writeFile(startupFolder + "Boot Shuffler.lnk", "old");
    // A hidden file counts as absent, so the choice is option 2 as in an empty folder.
    ASSERT_TRUE(platform::setAttributes(f.machine.machine(), startupFolder + "Boot Shuffler.lnk",
                                        platform::Attribute::Hidden));
    StartUpActionChoice choice;
    initialStartUpAction(f.program, choice);
    EXPECT_EQ(choice.selectedOption, 2);
}

TEST_F(StartUpActions, AMissingShippedShortcutIsReportedAfterTheOldOneIsGone)
{
    f.machine.writeFile(startupFolder + "Boot Shuffler.lnk", "old");
    StartUpActionChoice choice;
    initialStartUpAction(f.program, choice);
    chooseStartUpAction(choice, 0);
    // No Boot Stepper.lnk was put into the program folder, so the copy fails. The old shortcut is
    // removed before the copy is tried, which leaves the Startup folder with neither.
    EXPECT_EQ(updateStartUpShortcut(f.program, f.prompter, choice), ShortcutUpdate::CopyFailed);
    EXPECT_FALSE(f.machine.exists(startupFolder + "Boot Shuffler.lnk"));
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.messages[0].text,
              "Could not find C:\\Program Files\\Vistamond\\Boot Stepper.lnk. Please reinstall "
              "Vistamond from the original setup package!");
    EXPECT_EQ(f.prompter.messages[0].icon, core::MessageIcon::Exclamation);
    EXPECT_EQ(f.prompter.messages[0].title, "Vistamond");
}

namespace {

// Counts the renames into a folder while it lives (inotify), so that a test
// can see how often a file was replaced.
class RenameCounter {
public:
    // Non-blocking, so that the read in renamesOnto() returns once the queue is empty instead of
    // waiting for an event. The watch is on the folder, because a file replaced by a rename is a
    // different inode and a watch on the old one would not follow the name.
    explicit RenameCounter(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0) {
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
        }
    }
    ~RenameCounter()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // A copy would share the descriptor, and both destructors would close it.
    RenameCounter(const RenameCounter&) = delete;
    RenameCounter& operator=(const RenameCounter&) = delete;

    bool ok() const { return m_fd >= 0; }

    // The renames onto that name since the last call.
    int renamesOnto(const QString& name)
    {
        // Drains the whole queue, so events for other names are discarded too and a later call
        // starts from nothing.
        int count = 0;
        // The buffer is read through inotify_event pointers and so needs that type's alignment.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            // On an empty queue the non-blocking read returns -1, which is the normal way out of
            // the loop.
            if (got <= 0) {
                return count;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event without a name has a len of 0. Otherwise the name is padded with NULs
                // up to len, and the conversion stops at the first one.
                if (event->len > 0 && QString::fromLocal8Bit(event->name) == name) {
                    ++count;
                }
                // Events vary in size: the header is followed by len bytes of name. With a 16-byte
                // header and a len of 16, the next event starts 32 bytes on.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
};

// Gives an empty array when the file cannot be opened, the same as for an empty file.
QByteArray hostBytes(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Writes a file in place, as a text editor or a program without the lock
// would: the same inode, and here the same size.
void overwrite(const QString& file, const QByteArray& bytes)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

} // namespace

TEST_F(StartUpActions, AValueAnotherCopySavedSurvivesAndTheRegistryIsReplacedOnce)
{
    const QString registryFile = f.machine.machine().registryFile();
    // The values must be in the registry before loadSettings(), as they are the state that the
    // save later compares with.
    core::createRegistryKey(f.program, core::RegRoot::LocalMachine, core::settingsKeyPath);
    core::writeRegistryValue(f.program, core::RegRoot::LocalMachine, core::settingsKeyPath,
                             "DefaultLogoSet", "Summer", core::RegType::String);
    core::writeRegistryValue(f.program, core::RegRoot::LocalMachine, core::settingsKeyPath,
                             "LogoPath", f.program.settings.logoPath, core::RegType::String);
    f.makeSet("Summer");
    f.makeSet("Winter");
    core::loadSettings(f.program, f.settingsWindow);
    ASSERT_EQ(f.program.settings.defaultLogoSet, "Summer");
    // While this copy runs, another one installs Winter and saves it.
    QByteArray other = hostBytes(registryFile);
    ASSERT_TRUE(other.contains("\"DefaultLogoSet\"=\"Summer\""));
    // Both names have six letters, so the file keeps its size as well as its inode, and neither
    // can reveal the change.
    other.replace("\"DefaultLogoSet\"=\"Summer\"", "\"DefaultLogoSet\"=\"Winter\"");
    overwrite(registryFile, other);
    // This one changes another setting only.
    f.program.settings.searchLogoPath = "C:\\Pictures\\";

    // Created after the preparing writes, so that it counts only the replacements made by
    // closeAll().
    RenameCounter renames(QFileInfo(registryFile).path());
    ASSERT_TRUE(renames.ok());
    EXPECT_TRUE(closeAll());
    // One rename means that all values went out in a single replacement, not one for each value.
    // The call also empties the queue for the count at the end.
    EXPECT_EQ(renames.renamesOnto(QFileInfo(registryFile).fileName()), 1);

    const auto stored = [&](const QString& name) {
        return core::readRegistryValue(f.program, core::RegRoot::LocalMachine,
                                       core::settingsKeyPath, name);
    };
    // This copy still holds Summer, but that is what it loaded, so it must not write it back over
    // Winter.
    EXPECT_EQ(stored("DefaultLogoSet"), "Winter");
    EXPECT_EQ(stored("SearchLogoPath"), "C:\\Pictures\\");
    // The values this run loaded unchanged stay as they were; the others
    // were written in the same replacement.
    EXPECT_EQ(stored("LogoPath"), f.program.settings.logoPath);
    // View was not in the registry at loading, so it is written although this run did not change
    // it.
    EXPECT_EQ(stored("View"), "0");
    EXPECT_TRUE(runEntry().isEmpty());

    // An end with nothing changed since replaces nothing.
    EXPECT_TRUE(closeAll());
    EXPECT_EQ(renames.renamesOnto(QFileInfo(registryFile).fileName()), 0);
}

TEST_F(StartUpActions, ARegistrySaveThatFailsIsReported)
{
    const QString registryFile = f.machine.machine().registryFile();
    const QString lockFile = registryFile + ".lock";
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"the lock file is a folder",
         [&] {
             // The lock file may exist already, and a folder cannot be made under a name that is
             // taken.
             QFile::remove(lockFile);
             QDir().mkdir(lockFile);
         },
         [&] { QDir().rmdir(lockFile); }},
        {"the registry file is read-only",
         [&] { QFile::setPermissions(registryFile, QFile::ReadOwner | QFile::ReadGroup); },
         [&] { QFile::setPermissions(registryFile, QFile::ReadOwner | QFile::WriteOwner); }},
    };
    for (const Case& c : cases) {
        f.prompter.messages.clear();
        // A new value in each round gives the end of the session something to save; with nothing
        // changed it would not write at all.
        f.program.settings.searchLogoPath = QStringLiteral("C:\\%1\\").arg(c.what);
        const QByteArray before = hostBytes(registryFile);
        c.spoil();
        const platform::Status ended = closeAll();
        // Mended before the checks, because a failing ASSERT leaves the test at once and would
        // leave the file or folder spoiled.
        c.mend();
        EXPECT_FALSE(ended) << c.what;
        ASSERT_EQ(warnings().size(), 1) << c.what;
        // With an empty reason the function gives the fixed part of the message, and the next
        // check looks for the actual reason.
        EXPECT_TRUE(warnings()[0].startsWith(settingsNotSavedText(QString()))) << c.what;
        EXPECT_TRUE(warnings()[0].contains(ended.message())) << c.what;
        EXPECT_EQ(hostBytes(registryFile), before) << c.what;
    }
    // Once the registry can be written again the next end saves.
    EXPECT_TRUE(closeAll());
    // The value set in the last round outlived its failed save in memory, so this is the text that
    // arrives now.
    EXPECT_EQ(core::readRegistryValue(f.program, core::RegRoot::LocalMachine, core::settingsKeyPath,
                                      "SearchLogoPath"),
              "C:\\the registry file is read-only\\");
}

TEST_F(StartUpActions, AnUnwritableLatecopyIniIsReportedAndNoRunEntryIsLeft)
{
    const QString ini = programFolder + "Latecopy.ini";
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    // The second row holds an old path, which a Run entry left in place would make the deferred
    // copy use.
    const Case cases[] = {
        {"a folder in its place", [&] { f.machine.makeFolder(ini); }},
        {"read-only",
         [&] {
             f.machine.writeFile(ini, "[Settings]\r\nPath=C:\\Logos\\Old\r\n");
             ASSERT_TRUE(
                 platform::setAttributes(f.machine.machine(), ini, platform::Attribute::ReadOnly));
         }},
    };
    f.makeSet("Summer");
    for (const Case& c : cases) {
        c.spoil();
        // A Run entry left by an earlier run.
        core::writeRegistryValue(f.program, core::RegRoot::LocalMachine, runKeyPath, runValueName,
                                 runEntryValue(f.program), core::RegType::String);
        // Drops the messages of the round before, so that the count below covers this install and
        // this end only.
        f.prompter.messages.clear();
        installSet("Summer", true);
        // Without a pending copy the end would not try to write the ini file, and the failure
        // under test would not occur.
        ASSERT_TRUE(f.state.pendingCopy) << c.what;
        EXPECT_FALSE(closeAll()) << c.what;
        ASSERT_EQ(warnings().size(), 1) << c.what;
        EXPECT_TRUE(warnings()[0].startsWith("Latecopy.ini could not be written")) << c.what;
        // The entry must go when the ini file could not be written, or the next start would run
        // the copy without a valid order.
        EXPECT_TRUE(runEntry().isEmpty()) << c.what;
        // The settings are saved all the same.
        EXPECT_EQ(core::readRegistryValue(f.program, core::RegRoot::LocalMachine,
                                          core::settingsKeyPath, "DefaultLogoSet"),
                  "Summer")
            << c.what;
        // Clears either kind of obstacle: the first call removes the folder with its contents, the
        // second the plain file.
        QDir(f.machine.host(ini)).removeRecursively();
        QFile::remove(f.machine.host(ini));
    }
}
