// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "platform/FileOps.h"

using namespace vistamond::platform;
using vistamond::platform::test::MachineTest;

// The fixture's helpers take host paths below drive C, with slashes and exact case. The functions
// under test take Windows paths and have to find the entry whatever its case.
TEST_F(MachineTest, CopyCreatesAndReplaces)
{
    make(QStringLiteral("Sets/A/LOGO.SYS"), "new picture", Attribute::ReadOnly);
    make(QStringLiteral("logo.sys"), "old picture");

    // The target is spelled LOGO.SYS while the disk holds logo.sys. The copy has to write into the
    // existing name, or the host would end up with two files that Windows cannot tell apart.
    ASSERT_TRUE(
        copyFile(machine, QStringLiteral("C:\\Sets\\A\\LOGO.SYS"), QStringLiteral("C:\\LOGO.SYS")));
    EXPECT_EQ(read(QStringLiteral("logo.sys")), "new picture");
    EXPECT_FALSE(exists(QStringLiteral("LOGO.SYS"))) << "the existing spelling is replaced";
    // As on Windows, the copy carries the source's attributes and the archive bit.
    EXPECT_EQ(hostAttributes(onC(QStringLiteral("logo.sys"))).valueOr(0),
              Attribute::ReadOnly | Attribute::Archive);
    // The copy also takes over the time of the source instead of the time of copying.
    EXPECT_EQ(QFileInfo(onC(QStringLiteral("logo.sys"))).lastModified(),
              QFileInfo(onC(QStringLiteral("Sets/A/LOGO.SYS"))).lastModified());

    // A new name is created exactly as given, with its blank and its mixed case.
    ASSERT_TRUE(copyFile(machine, QStringLiteral("C:\\Sets\\A\\LOGO.SYS"),
                         QStringLiteral("C:\\WINDOWS\\New Name.bmp")));
    EXPECT_EQ(read(QStringLiteral("WINDOWS/New Name.bmp")), "new picture");
}

TEST_F(MachineTest, FailedCopiesLeaveTheDestinationAlone)
{
    make(QStringLiteral("source.bmp"), "source");
    make(QStringLiteral("WINDOWS/LOGOW.SYS"), "installed", Attribute::ReadOnly | Attribute::Hidden);
    struct Case {
        const char* source;
        const char* destination;
        FileError error;
    };
    // A missing last part of the source gives FileNotFound, a missing folder on either side
    // PathNotFound. A folder is refused as source and as target alike, with no copying into it.
    // LPT1 is a device name even with an extension, and a file copied onto itself is an error, not
    // a silent success.
    const QList<Case> cases = {
        {"C:\\source.bmp", "C:\\WINDOWS\\LOGOW.SYS", FileError::PermissionDenied},
        {"C:\\missing.bmp", "C:\\WINDOWS\\LOGOW.SYS", FileError::FileNotFound},
        {"C:\\Missing\\x.bmp", "C:\\WINDOWS\\LOGOW.SYS", FileError::PathNotFound},
        {"C:\\source.bmp", "C:\\Missing\\LOGOW.SYS", FileError::PathNotFound},
        {"C:\\source.bmp", "C:\\WINDOWS", FileError::PermissionDenied},
        {"C:\\WINDOWS", "C:\\copy", FileError::PermissionDenied},
        {"C:\\source.bmp", "C:\\WINDOWS\\LPT1.SYS", FileError::BadFileName},
        {"C:\\source.bmp", "C:\\source.bmp", FileError::PathFileAccess},
    };
    for (const Case& c : cases) {
        const Status copied =
            copyFile(machine, QLatin1String(c.source), QLatin1String(c.destination));
        EXPECT_EQ(copied.error(), c.error) << c.source << " -> " << c.destination;
    }
    // The eight refusals must have left both files with their content and created nothing new.
    EXPECT_EQ(read(QStringLiteral("WINDOWS/LOGOW.SYS")), "installed");
    EXPECT_EQ(read(QStringLiteral("source.bmp")), "source");
    EXPECT_FALSE(exists(QStringLiteral("copy")));

    // A source that fails while it is read leaves neither a changed
    // destination nor a temporary file behind.
    ASSERT_TRUE(setHostAttributes(onC(QStringLiteral("WINDOWS/LOGOW.SYS")), 0));
    // The listing is compared afterwards, so a temporary file under any name would be noticed.
    const QStringList before = hostNames(QStringLiteral("WINDOWS"));
    // Drive Z shows the host's file system, so this is /proc/self/mem. It can be opened, but
    // reading from its start fails because nothing is mapped at address 0, which gives an error in
    // the middle of a copy.
    const Status failed = copyFile(machine, QStringLiteral("Z:\\proc\\self\\mem"),
                                   QStringLiteral("C:\\WINDOWS\\LOGOW.SYS"));
    EXPECT_FALSE(failed);
    EXPECT_EQ(read(QStringLiteral("WINDOWS/LOGOW.SYS")), "installed");
    EXPECT_EQ(hostNames(QStringLiteral("WINDOWS")), before);
}

TEST_F(MachineTest, DeleteOneFileOrAWildcard)
{
    make(QStringLiteral("Set/LOGO.SYS"));
    make(QStringLiteral("Set/LOGOW.SYS"));
    make(QStringLiteral("Set/locked.sys"), "x", Attribute::ReadOnly);
    make(QStringLiteral("Set/hidden.sys"), "x", Attribute::Hidden);
    make(QStringLiteral("Set/system.sys"), "x", Attribute::System);
    makeFolder(QStringLiteral("Set/Sub.sys"));

    // The pattern removes LOGO.SYS and LOGOW.SYS, passes over the hidden file, the system file and
    // the folder, and reports the read-only file as PermissionDenied. The error therefore does not
    // mean that nothing was deleted.
    const Status deleted = deleteFiles(machine, QStringLiteral("C:\\Set\\*.*"));
    EXPECT_EQ(deleted.error(), FileError::PermissionDenied);
    // The names are compared in order, and capitals sort before small letters, so Sub.sys comes
    // first.
    EXPECT_EQ(hostNames(QStringLiteral("Set")),
              (QStringList{QStringLiteral("Sub.sys"), QStringLiteral("hidden.sys"),
                           QStringLiteral("locked.sys"), QStringLiteral("system.sys")}));

    // A pattern that matches no file is an error too.
    EXPECT_EQ(deleteFiles(machine, QStringLiteral("C:\\Set\\*.bmp")).error(),
              FileError::FileNotFound);
    // This relies on the wildcard above having deleted LOGO.SYS already.
    EXPECT_EQ(deleteFiles(machine, QStringLiteral("C:\\Set\\LOGO.SYS")).error(),
              FileError::FileNotFound);
    EXPECT_EQ(deleteFiles(machine, QStringLiteral("C:\\Nowhere\\*.*")).error(),
              FileError::PathNotFound);
    EXPECT_EQ(deleteFiles(machine, QStringLiteral("C:\\Set\\Sub.sys")).error(),
              FileError::PermissionDenied);
    EXPECT_EQ(deleteFiles(machine, QStringLiteral("C:\\Set\\LOCKED.SYS")).error(),
              FileError::PermissionDenied);
    // A file named outright is deleted even when hidden.
    EXPECT_TRUE(deleteFiles(machine, QStringLiteral("C:\\Set\\HIDDEN.SYS")));
    EXPECT_FALSE(exists(QStringLiteral("Set/hidden.sys")));
}

TEST_F(MachineTest, MoveAndRename)
{
    make(QStringLiteral("Logos/Sunset/LOGO.SYS"), "sun");
    makeFolder(QStringLiteral("Logos/Taken"));
    make(QStringLiteral("Logos/other.txt"));

    // The source is found in spite of its small s, and the folder moves together with what it
    // holds.
    EXPECT_TRUE(moveEntry(machine, QStringLiteral("C:\\Logos\\sunset"),
                          QStringLiteral("C:\\Logos\\Dawn.SLS")));
    EXPECT_EQ(read(QStringLiteral("Logos/Dawn.SLS/LOGO.SYS")), "sun");
    // A change of case renames; any other spelling of an existing name is taken.
    EXPECT_TRUE(moveEntry(machine, QStringLiteral("C:\\Logos\\Dawn.SLS"),
                          QStringLiteral("C:\\Logos\\DAWN.sls")));
    EXPECT_TRUE(exists(QStringLiteral("Logos/DAWN.sls/LOGO.SYS")));
    struct Case {
        const char* source;
        const char* target;
        FileError error;
    };
    // A target counts as taken whether a folder or a file has the name, and in any case: "taken"
    // meets Taken, OTHER.TXT meets other.txt. Characters and device names that Windows forbids
    // give BadFileName. The last two rows tell a missing source from a missing target folder.
    const QList<Case> cases = {
        {"C:\\Logos\\DAWN.sls", "C:\\Logos\\taken", FileError::AlreadyExists},
        {"C:\\Logos\\DAWN.sls", "C:\\Logos\\OTHER.TXT", FileError::AlreadyExists},
        {"C:\\Logos\\DAWN.sls", "C:\\Logos\\bad|name", FileError::BadFileName},
        {"C:\\Logos\\DAWN.sls", "C:\\Logos\\aux", FileError::BadFileName},
        {"C:\\Logos\\gone", "C:\\Logos\\new", FileError::FileNotFound},
        {"C:\\Logos\\DAWN.sls", "C:\\Missing\\new", FileError::PathNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moveEntry(machine, QLatin1String(c.source), QLatin1String(c.target)).error(),
                  c.error)
            << c.source << " -> " << c.target;
    }
    // After six refused moves the folder must still be in its place with its content.
    EXPECT_TRUE(exists(QStringLiteral("Logos/DAWN.sls/LOGO.SYS")));
    // The target may lie in another folder, so a move can change the folder and the name at once.
    EXPECT_TRUE(moveEntry(machine, QStringLiteral("C:\\Logos\\other.txt"),
                          QStringLiteral("C:\\Logos\\DAWN.sls\\moved.txt")));
    EXPECT_TRUE(exists(QStringLiteral("Logos/DAWN.sls/moved.txt")));
}

TEST_F(MachineTest, CreateAndRemoveFolders)
{
    EXPECT_TRUE(
        createFolder(machine, QStringLiteral("C:\\Program Files\\Vistamond\\Original Logos")));
    // The folder just made is found again under another case, so a second one beside it is
    // refused.
    EXPECT_EQ(createFolder(machine, QStringLiteral("C:\\PROGRAM FILES\\vistamond\\original logos"))
                  .error(),
              FileError::AlreadyExists);
    // createFolder() makes the last part alone; its parents have to exist.
    EXPECT_EQ(createFolder(machine, QStringLiteral("C:\\Missing\\Sub")).error(),
              FileError::PathNotFound);
    EXPECT_EQ(createFolder(machine, QStringLiteral("C:\\bad*name")).error(),
              FileError::BadFileName);
    // createFolders() makes the missing parents as well and accepts a trailing backslash.
    EXPECT_TRUE(createFolders(machine, QStringLiteral("C:\\One\\Two\\Three\\")));
    EXPECT_TRUE(QFileInfo(onC(QStringLiteral("One/Two/Three"))).isDir());
    // Here an existing folder counts as success, unlike with createFolder(), so a caller can ask
    // for a path without looking first.
    EXPECT_TRUE(createFolders(machine, QStringLiteral("C:\\one\\two")));

    make(QStringLiteral("One/Two/Three/file"));
    // A folder that still holds something is not removed, and neither is a file passed by mistake;
    // both give PathFileAccess.
    EXPECT_EQ(removeFolder(machine, QStringLiteral("C:\\One\\Two\\Three")).error(),
              FileError::PathFileAccess);
    EXPECT_EQ(removeFolder(machine, QStringLiteral("C:\\One\\Two\\Three\\file")).error(),
              FileError::PathFileAccess);
    EXPECT_EQ(removeFolder(machine, QStringLiteral("C:\\None")).error(), FileError::FileNotFound);
    // Once its file is gone the same folder can be removed, which shows that its content was the
    // obstacle.
    ASSERT_TRUE(deleteFiles(machine, QStringLiteral("C:\\One\\Two\\Three\\file")));
    EXPECT_TRUE(removeFolder(machine, QStringLiteral("C:\\one\\two\\three")));
    EXPECT_FALSE(exists(QStringLiteral("One/Two/Three")));
}

TEST_F(MachineTest, WriteFileKeepsAttributesAndRespectsReadOnly)
{
    // The fixture's MSDOS.SYS starts out read-only. The refused write must not have touched its
    // text either.
    EXPECT_EQ(writeFile(machine, QStringLiteral("C:\\MSDOS.SYS"), "lost").error(),
              FileError::PermissionDenied);
    EXPECT_TRUE(read(QStringLiteral("MSDOS.SYS")).startsWith("[Paths]"));

    // The given set replaces the old one, so leaving ReadOnly out clears it and makes the next
    // write possible.
    ASSERT_TRUE(setAttributes(machine, QStringLiteral("C:\\MSDOS.SYS"),
                              Attribute::Hidden | Attribute::System));
    ASSERT_TRUE(writeFile(machine, QStringLiteral("c:\\msdos.sys"), "new content"));
    EXPECT_EQ(read(QStringLiteral("MSDOS.SYS")), "new content");
    // Hidden and System survive the write and nothing is added; unlike copyFile(), writeFile()
    // does not set the archive bit.
    EXPECT_EQ(attributes(machine, QStringLiteral("C:\\MSDOS.SYS")).valueOr(0),
              Attribute::Hidden | Attribute::System);
    // The root must hold its three known names and no more: no second msdos.sys in small letters
    // and no temporary file.
    EXPECT_EQ(hostNames({}),
              (QStringList{QStringLiteral("MSDOS.SYS"), QStringLiteral("Program Files"),
                           QStringLiteral("WINDOWS")}));

    ASSERT_TRUE(writeFile(machine, QStringLiteral("C:\\WINDOWS\\new.ini"), "x"));
    EXPECT_EQ(readFile(machine, QStringLiteral("C:\\windows\\NEW.INI")).valueOr({}), "x");
    EXPECT_EQ(readFile(machine, QStringLiteral("C:\\WINDOWS\\none.ini")).error(),
              FileError::FileNotFound);
    // writeFile() creates a missing file, but not a missing folder.
    EXPECT_EQ(writeFile(machine, QStringLiteral("C:\\None\\new.ini"), "x").error(),
              FileError::PathNotFound);

    const auto info = entryInfo(machine, QStringLiteral("C:\\WINDOWS\\new.ini"));
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->isFolder);
    EXPECT_EQ(info->size, 1);
    EXPECT_TRUE(entryInfo(machine, QStringLiteral("C:\\WINDOWS"))->isFolder);
}

TEST_F(MachineTest, EntriesAreComparedAsTheHostHoldsThem)
{
    make(QStringLiteral("Sets/Summer/LOGO.SYS"));
    make(QStringLiteral("tool"));
    make(QStringLiteral("plain"));
    // The name has no extension, so the host's execute permission is what marks it as a program.
    QFile::setPermissions(onC(QStringLiteral("tool")), QFile::ReadOwner | QFile::ExeOwner);
    makeFolder(QStringLiteral("Runnable"));
    ASSERT_TRUE(QFile::link(onC(QStringLiteral("Sets")), onC(QStringLiteral("Linked"))));
    // Drive Z is the host's whole file system, so one file has a second spelling there.
    const QString onZ =
        QStringLiteral("Z:") +
        onC(QStringLiteral("Sets/Summer/LOGO.SYS")).replace(QLatin1Char('/'), QLatin1Char('\\'));

    struct Case {
        QString a;
        QString b;
        bool same;
        bool aInsideB;
    };
    // Case, a trailing backslash, a link on the way and the other drive letter do not matter as
    // long as both paths lead to one host entry. Inside is strict and has a direction: an entry is
    // not inside itself, nor a parent inside its child. Whole names are compared, so Setsx is not
    // inside Sets although the text begins alike. A missing entry equals nothing, not even itself.
    const QList<Case> cases = {
        {QStringLiteral("C:\\Sets\\Summer"), QStringLiteral("c:\\sets\\SUMMER\\"), true, false},
        {QStringLiteral("C:\\Linked\\Summer"), QStringLiteral("C:\\Sets\\Summer"), true, false},
        {onZ, QStringLiteral("C:\\Sets\\Summer\\logo.sys"), true, false},
        {QStringLiteral("C:\\Sets\\Summer"), QStringLiteral("C:\\Sets"), false, true},
        {QStringLiteral("C:\\Linked\\Summer\\LOGO.SYS"), QStringLiteral("C:\\Sets"), false, true},
        {QStringLiteral("C:\\Sets"), QStringLiteral("C:\\Sets\\Summer"), false, false},
        {QStringLiteral("C:\\Sets"), QStringLiteral("C:\\"), false, true},
        {QStringLiteral("C:\\Setsx"), QStringLiteral("C:\\Sets"), false, false},
        {QStringLiteral("C:\\Missing"), QStringLiteral("C:\\Missing"), false, false},
        {QStringLiteral("C:\\Missing\\x"), QStringLiteral("C:\\"), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameEntry(machine, c.a, c.b), c.same) << c.a.toStdString();
        EXPECT_EQ(isInsideOf(machine, c.a, c.b), c.aInsideB) << c.a.toStdString();
    }

    EXPECT_TRUE(isExecutable(machine, QStringLiteral("C:\\TOOL")));
    EXPECT_FALSE(isExecutable(machine, QStringLiteral("C:\\plain")));
    // Folders carry the execute permission on the host as well, where it means that they may be
    // entered; that must not make them programs.
    EXPECT_FALSE(isExecutable(machine, QStringLiteral("C:\\Runnable")));
    EXPECT_FALSE(isExecutable(machine, QStringLiteral("C:\\missing")));
}
