// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileOps.h"
#include "platform/Machine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <thread>

using namespace vistamond::platform;

namespace {

// A machine with drive C in drive_c and drive D in a folder outside it,
// holding a few entries whose names differ only in case.
class Paths : public testing::Test {
protected:
    void SetUp() override
    {
        root = temp.path();
        QDir().mkpath(root + QStringLiteral("/drive_c/WINDOWS/System"));
        QDir().mkpath(root + QStringLiteral("/drive_c/Program Files"));
        QDir().mkpath(root + QStringLiteral("/elsewhere/d"));
        // Mixed.txt and MIXED.TXT must exist side by side, so this fixture needs a host file
        // system that tells case apart.
        for (const char* file :
             {"/drive_c/WINDOWS/logow.sys", "/drive_c/Mixed.txt", "/drive_c/MIXED.TXT"}) {
            QFile f(root + QLatin1String(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QFile ini(root + QStringLiteral("/machine.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The three drives cover the ways to configure one: C relative to the machine folder, D an
        // absolute path, and Z the host's root.
        ini.write(("[Drives]\nC=drive_c\nD=" + root +
                   "/elsewhere/d\nZ=/\n"
                   "[Folders]\nWindows=C:\\WINDOWS\nProgram=C:\\Program Files\\Vistamond\n"
                   "Temp=C:\\WINDOWS\\TEMP\n")
                      .toUtf8());
        // Closing writes out the buffered text; Machine::open reads the file right after.
        ini.close();
        auto opened = Machine::open(root);
        ASSERT_TRUE(opened) << opened.message().toStdString();
        machine = opened.value();
    }

    QTemporaryDir temp;
    QString root;
    Machine machine;
};

} // namespace

// Names match without regard to case, but an exact spelling wins: Mixed.txt and MIXED.TXT each
// find their own file. Parts that do not exist keep the spelling they were given.
TEST_F(Paths, DrivePathsBecomeHostPaths)
{
    struct Case {
        const char* drivePath;
        QString host; // relative to the machine folder unless absolute
    };
    // Two rows worth tracing: in C:\WINDOWS\..\..\..\Mixed.txt the first .. reaches the root and
    // the other two stay there, and "program files." loses its final dot before it matches Program
    // Files.
    const QList<Case> cases = {
        {"C:\\", "drive_c"},
        {"c:", "drive_c"},
        {"C:\\windows\\LOGOW.SYS", "drive_c/WINDOWS/logow.sys"},
        {"C:/Windows/system/", "drive_c/WINDOWS/System"},
        {"C:\\\\WINDOWS\\\\\\new name.txt", "drive_c/WINDOWS/new name.txt"},
        {"C:\\WINDOWS\\NewFolder\\Sub\\x.bmp", "drive_c/WINDOWS/NewFolder/Sub/x.bmp"},
        {"C:\\Mixed.txt", "drive_c/Mixed.txt"},
        {"C:\\MIXED.TXT", "drive_c/MIXED.TXT"},
        {"C:\\program files.\\", "drive_c/Program Files"},
        {"C:\\WINDOWS\\..\\..\\..\\Mixed.txt", "drive_c/Mixed.txt"},
        {"C:\\.\\WINDOWS\\.\\System", "drive_c/WINDOWS/System"},
        {"d:\\file", "elsewhere/d/file"},
        {"Z:\\usr\\bin", "/usr/bin"},
        {"Z:\\", "/"},
    };
    for (const Case& c : cases) {
        const auto host = machine.hostPath(QLatin1String(c.drivePath));
        ASSERT_TRUE(host) << c.drivePath << ": " << host.message().toStdString();
        // "elsewhere/d/file" gets the machine folder in front, while "/usr/bin" is already a full
        // host path and stays as it is.
        const QString expected =
            c.host.startsWith(QLatin1Char('/')) ? c.host : root + QLatin1Char('/') + c.host;
        EXPECT_EQ(host.value(), expected) << c.drivePath;
    }
}

// A folder read in full to find a name that is not there is not read again
// while it is unchanged; whatever changed it since, a name in another case
// is still found and a name that went is not.
TEST_F(Paths, LookupsInAFolderReadBeforeFollowItsChanges)
{
    const QString sets = root + QStringLiteral("/drive_c/Sets");
    for (const char* name : {"Summer", "Winter", "Spring"}) {
        ASSERT_TRUE(QDir().mkpath(sets + QLatin1Char('/') + QLatin1String(name)));
    }
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* lookedFor;
        QString found; // relative to the folder; the asked spelling when missing
    };
    const QList<Case> cases = {
        {"nothing changed", [] {}, "autumn", "autumn"},
        {"a file made by another program",
         [&] { QFile(sets + QStringLiteral("/LATECOPY.INI")).open(QIODevice::WriteOnly); },
         "Latecopy.ini", "LATECOPY.INI"},
        {"a set renamed by the program",
         [&] { ASSERT_TRUE(moveEntry(machine, "C:\\Sets\\Summer", "C:\\Sets\\Autumn")); }, "AUTUMN",
         "Autumn"},
        {"the old name of that set", [] {}, "SUMMER", "SUMMER"},
        {"a set removed by the program",
         [&] { ASSERT_TRUE(removeFolder(machine, "C:\\Sets\\Winter")); }, "winter", "winter"},
        {"a set removed by another program",
         [&] { ASSERT_TRUE(QDir(sets).rmdir(QStringLiteral("Spring"))); }, "SPRING", "SPRING"},
        {"a set made by another program",
         [&] { ASSERT_TRUE(QDir(sets).mkdir(QStringLiteral("Monsoon"))); }, "MONSOON", "Monsoon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is left alone for longer than a tick of the clock that
        // stamps its changes, so that its names may be kept; then it is read
        // in full for a name that is not there.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ASSERT_TRUE(machine.hostPath(QStringLiteral("C:\\Sets\\nothing here")));
        c.change();
        const auto host = machine.hostPath(QStringLiteral("C:\\Sets\\") + c.lookedFor);
        ASSERT_TRUE(host) << host.message().toStdString();
        EXPECT_EQ(host.value(), sets + QLatin1Char('/') + c.found);
    }
}

// In a large folder a name that is not there in its own spelling is looked
// up in its other spellings instead of reading the folder, where they are
// few; the answer is the one a reading gives, names whose case folding
// meets an ASCII letter included.
TEST_F(Paths, OtherSpellingsOfANameAreFoundInALargeFolder)
{
    const QString big = root + QStringLiteral("/drive_c/Big");
    ASSERT_TRUE(QDir().mkpath(big));
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(QDir(big).mkdir(QStringLiteral("A filler folder with a long name %1").arg(i)));
    }
    struct Case {
        QString made;
        const char* lookedFor;
        QString found; // the asked spelling when missing
    };
    const QList<Case> cases = {
        {"AB-1", "ab-1", "AB-1"},
        {QStringLiteral("\u017Fx"), "SX", QStringLiteral("\u017Fx")},
        {QStringLiteral("\u212Aa"), "ka", QStringLiteral("\u212Aa")},
        {"q", "zq", "zq"},
        {"Holiday Snaps 1998", "HOLIDAY SNAPS 1998", "Holiday Snaps 1998"},
        {"Holiday Snaps 1999", "Holiday Snaps 2000", "Holiday Snaps 2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookedFor);
        ASSERT_TRUE(QDir(big).mkdir(c.made));
        const auto host = machine.hostPath(QStringLiteral("C:\\Big\\") + c.lookedFor);
        ASSERT_TRUE(host) << host.message().toStdString();
        EXPECT_EQ(host.value(), big + QLatin1Char('/') + c.found);
    }
}

TEST_F(Paths, BadPathsFailWithTheirKind)
{
    struct Case {
        const char* drivePath;
        FileError error;
    };
    // The kinds split on where a path fails: without a known drive and a root it is PathNotFound,
    // with a part that cannot be a name it is BadFileName. Device names are refused in any case
    // and with an extension, even with a blank before the dot, and a name of only dots and blanks
    // has nothing left. In the tab row, \t is a real tab character.
    const QList<Case> cases = {
        {"", FileError::PathNotFound},
        {"WINDOWS\\LOGOW.SYS", FileError::PathNotFound},
        {"\\\\server\\share\\x", FileError::PathNotFound},
        {"Q:\\x", FileError::PathNotFound},
        {"C:relative", FileError::PathNotFound},
        {"C:\\a*b", FileError::BadFileName},
        {"C:\\a?b", FileError::BadFileName},
        {"C:\\x\\a:b", FileError::BadFileName},
        {"C:\\a\"b", FileError::BadFileName},
        {"C:\\a<b", FileError::BadFileName},
        {"C:\\a>b", FileError::BadFileName},
        {"C:\\a|b", FileError::BadFileName},
        {"C:\\tab\there", FileError::BadFileName},
        {"C:\\CON", FileError::BadFileName},
        {"C:\\WINDOWS\\nul.txt", FileError::BadFileName},
        {"C:\\com1", FileError::BadFileName},
        {"C:\\Lpt9.sys", FileError::BadFileName},
        {"C:\\aux .txt\\x", FileError::BadFileName},
        {"C:\\ . ", FileError::BadFileName},
        {"C:\\...", FileError::BadFileName},
    };
    for (const Case& c : cases) {
        const auto host = machine.hostPath(QString::fromUtf8(c.drivePath));
        ASSERT_FALSE(host) << c.drivePath << " gave " << host.valueOr({}).toStdString();
        EXPECT_EQ(host.error(), c.error) << c.drivePath;
    }
    // 256 characters is one more than the 255 bytes Linux allows for a name.
    const auto longName = machine.hostPath(QStringLiteral("C:\\") + QString(256, QLatin1Char('a')));
    EXPECT_EQ(longName.error(), FileError::BadFileName);
}

TEST(NameRules, ValidNamesAreCleaned)
{
    struct Case {
        const char* given;
        const char* cleaned;
    };
    // Trailing dots and blanks are dropped while a leading blank stays. A device name counts only
    // as a whole word, so CONSOLE and com10 pass, and COM0 is not reserved although com1 is.
    const QList<Case> cases = {
        {"LOGO.SYS", "LOGO.SYS"},
        {"name. . .", "name"},
        {" lead", " lead"},
        {"COM0", "COM0"},
        {"CONSOLE", "CONSOLE"},
        {"com10", "com10"},
        {"Original Logos", "Original Logos"},
        {"é ü", "é ü"},
        {"a.b.c", "a.b.c"},
    };
    for (const Case& c : cases) {
        const auto name = checkComponentName(QString::fromUtf8(c.given));
        ASSERT_TRUE(name) << c.given;
        EXPECT_EQ(name.value(), QString::fromUtf8(c.cleaned)) << c.given;
    }
}

TEST_F(Paths, HostPathsComeBackAsDrivePaths)
{
    struct Case {
        QString host;
        QString drivePath; // empty: none
    };
    // A host path beside a drive's root is not inside it, and falls to Z.
    const QString beside = root + QStringLiteral("/drive_cx/a");
    // Paths below C and D also lie below Z, whose root is /, yet the nearer drive must win. The
    // path with x/../y is tidied before it is matched and gives D:\y. A backslash inside a host
    // name would read as a separator, so that path has no drive path.
    const QList<Case> cases = {
        {beside,
         QStringLiteral("Z:") + QString(beside).replace(QLatin1Char('/'), QLatin1Char('\\'))},
        {root + QStringLiteral("/drive_c/WINDOWS/logow.sys"),
         QStringLiteral("C:\\WINDOWS\\logow.sys")},
        {root + QStringLiteral("/drive_c"), QStringLiteral("C:\\")},
        {root + QStringLiteral("/drive_c/"), QStringLiteral("C:\\")},
        {root + QStringLiteral("/elsewhere/d/x/../y"), QStringLiteral("D:\\y")},
        {QStringLiteral("/home/ann/a.jpg"), QStringLiteral("Z:\\home\\ann\\a.jpg")},
        {QStringLiteral("/"), QStringLiteral("Z:\\")},
        {QStringLiteral("relative/x"), {}},
        {QStringLiteral("/odd\\name"), {}},
    };
    for (const Case& c : cases) {
        const auto drivePath = machine.drivePath(c.host);
        if (c.drivePath.isEmpty()) {
            EXPECT_FALSE(drivePath) << c.host.toStdString();
            // The checks below read the value, and there is none in this case.
            continue;
        }
        ASSERT_TRUE(drivePath) << c.host.toStdString();
        EXPECT_EQ(*drivePath, c.drivePath);
    }
    // Without a root drive, a host path outside every drive has no drive path.
    Machine withoutZ;
    EXPECT_FALSE(withoutZ.drivePath(QStringLiteral("/home/ann")));
}
