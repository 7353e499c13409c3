// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ShellCopy.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/Machine.h"
#include "platform/RawEntries.h"
#include "tests/platform/DiskImageFixture.h"
#include "tests/support/TestMachine.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace vistamond;

namespace {

// A process id that no process has: the owner of a killed import.
const QString dead = QStringLiteral("999999997");
// A process that is running and is not this one: an import at work in
// another copy of the program.
const QString live = QString::number(::getppid());

const QString logo = QStringLiteral("C:\\Logos\\");
const QString root = logo + QStringLiteral(".vistamond-imports");

// The logo folder on a host folder, or on a FAT image made by mkfs.fat and
// reached through mtools.
class LeftoverDrive : public ::testing::TestWithParam<const char*> {
public:
    void SetUp() override
    {
        if (QString::fromLatin1(GetParam()) == QLatin1String("host")) {
            host.emplace();
            ASSERT_TRUE(host->ok()) << host->message().toStdString();
            machine = &host->machine();
        } else {
            if (const auto missing = platform::test::missingImageTool()) {
                GTEST_SKIP() << missing->toStdString() << " is not installed";
            }
            ASSERT_TRUE(temp.isValid());
            const QString image = temp.path() + "/disk.img";
            const qint64 offset = platform::test::makeImage(image, {"FAT16", 16, false, 32, false});
            ASSERT_EQ(offset, 0) << "mkfs.fat failed";
            const QString spec = platform::test::imageSpec(image, offset);
            ASSERT_EQ(platform::test::mtool("mmd", spec, {"::/WINDOWS"}).exitCode, 0);
            QDir().mkpath(temp.path() + "/machine/host/Vistamond");
            QFile ini(temp.path() + "/machine/machine.ini");
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(
                QStringLiteral("[Drives]\nC=image:%1\nD=host\n[Folders]\nWindows=C:\\WINDOWS\n"
                               "Program=D:\\Vistamond\nTemp=C:\\WINDOWS\n")
                    .arg(image)
                    .toUtf8());
            ini.close();
            auto opened = platform::Machine::open(temp.path() + "/machine");
            ASSERT_TRUE(opened) << opened.message().toStdString();
            onImage.emplace(std::move(opened).value());
            machine = &*onImage;
        }
        ASSERT_TRUE(platform::createFolder(*machine, logo));
    }

    bool folder(const QString& path) { return bool(platform::createFolders(*machine, path)); }
    bool file(const QString& path, const QByteArray& bytes)
    {
        return bool(platform::writeFile(*machine, path, bytes));
    }
    bool hidden(const QString& path)
    {
        return bool(platform::setAttributes(*machine, path, platform::Attribute::Hidden));
    }
    // A set as the user has it: a folder with its start-up logo.
    bool set(const QString& path, const QByteArray& bytes)
    {
        return folder(path) && file(path + "\\LOGO.SYS", bytes);
    }
    QByteArray read(const QString& path)
    {
        const auto bytes = platform::readFile(*machine, path);
        return bytes ? bytes.value() : QByteArray("<missing>");
    }
    QStringList names(const QString& path)
    {
        QStringList result;
        if (const auto entries = platform::rawEntries(*machine, path)) {
            for (const platform::RawEntry& entry : *entries) {
                result.append(entry.name);
            }
        }
        result.sort(Qt::CaseInsensitive);
        return result;
    }

    QTemporaryDir temp;
    std::optional<test::TestMachine> host;
    std::optional<platform::Machine> onImage;
    platform::Machine* machine = nullptr;
};

struct LeftoverCase {
    const char* what;
    // Makes what a kill (or the user) left in the logo folder.
    std::function<bool(LeftoverDrive&)> make;
    // The logo folder's entries after the search, and the start-up logo
    // each set named there holds.
    QStringList after;
    QMap<QString, QByteArray> sets;
};

const QList<LeftoverCase> leftoverCases = {
    {"an import killed while copying, in the staging root",
     [](LeftoverDrive& d) {
         return d.set(root + "\\" + dead + "-1\\set", "half") && d.hidden(root);
     },
     {},
     {}},
    {"an import killed in the swap, in the staging root: the old set goes back",
     [](LeftoverDrive& d) {
         const QString staging = root + "\\" + dead + "-2";
         return d.set(staging + "\\set", "new") && d.set(staging + "\\old", "summer") &&
                d.file(staging + "\\target", "Summer");
     },
     {"Summer"},
     {{"Summer", "summer"}}},
    {"an import killed after the swap: the new set stays",
     [](LeftoverDrive& d) {
         const QString staging = root + "\\" + dead + "-3";
         return d.set(logo + "Summer", "new") && d.set(staging + "\\old", "summer") &&
                d.file(staging + "\\target", "Summer");
     },
     {"Summer"},
     {{"Summer", "new"}}},
    {"an earlier version's staging folder beside the sets",
     [](LeftoverDrive& d) {
         const QString staging = logo + ".vistamond-import-" + dead + "-4";
         return d.set(staging + "\\set", "half") && d.hidden(staging);
     },
     {},
     {}},
    {"an earlier version's import killed in the swap: the old set goes back",
     [](LeftoverDrive& d) {
         const QString staging = logo + ".vistamond-import-" + dead + "-5";
         return d.set(staging + "\\old", "winter") && d.file(staging + "\\target", "Winter") &&
                d.hidden(staging);
     },
     {"Winter"},
     {{"Winter", "winter"}}},
    {"a user's folders named like staging folders",
     [](LeftoverDrive& d) {
         return d.set(logo + ".vistamond-import-photos", "mine") &&
                d.set(logo + ".vistamond-import-" + dead + "-6\\Holiday", "mine") &&
                d.set(root + "\\" + dead + "-7", "mine") && d.set(root + "\\Notes", "mine");
     },
     {".vistamond-import-" + dead + "-6", ".vistamond-import-photos", ".vistamond-imports"},
     {}},
    {"the staging folders of an import at work in another process",
     [](LeftoverDrive& d) {
         return d.set(root + "\\" + live + "-8\\set", "copying") &&
                d.set(logo + ".vistamond-import-" + live + "-9\\set", "copying") &&
                d.set(logo + "Autumn", "autumn");
     },
     {".vistamond-import-" + live + "-9", ".vistamond-imports", "Autumn"},
     {{"Autumn", "autumn"}}},
};

// Both searches: the one of the first reading of a whole logo folder, over
// the entries it read, and the one of a command on one named set, which
// reads only what it must.
TEST_P(LeftoverDrive, KilledImportsAreCleanedAndNothingElseIsTouched)
{
    for (const bool overEntries : {false, true}) {
        for (const LeftoverCase& c : leftoverCases) {
            SCOPED_TRACE(std::string(c.what) + (overEntries ? ", over the entries" : ""));
            ASSERT_TRUE(platform::removeTree(*machine, logo));
            ASSERT_TRUE(platform::createFolder(*machine, logo));
            QFile::remove(machine->folder() + "/import-leftovers-searched");
            ASSERT_TRUE(c.make(*this));
            if (overEntries) {
                const auto entries = platform::rawEntries(*machine, logo);
                ASSERT_TRUE(entries);
                library::removeImportLeftovers(*machine, logo, *entries);
            } else {
                library::removeImportLeftovers(*machine, logo);
            }
            EXPECT_EQ(names(logo), c.after);
            for (auto it = c.sets.cbegin(); it != c.sets.cend(); ++it) {
                EXPECT_EQ(read(logo + it.key() + "\\LOGO.SYS"), it.value())
                    << it.key().toStdString();
            }
            // What was kept is kept whole.
            for (const QString& name : c.after) {
                if (name.contains("photos") || name.endsWith("-6")) {
                    EXPECT_EQ(names(logo + name),
                              QStringList{name.endsWith("-6") ? "Holiday" : "LOGO.SYS"});
                }
            }
        }
    }
}

// Once a logo folder was searched for the staging folders of earlier
// versions and none was left, a command on one set does not read the
// folder for them again; the next reading of the whole folder still finds
// one. A search that had to leave one (its import at work) is made again.
TEST_P(LeftoverDrive, EarlierVersionsLeftoversAreSearchedUntilNoneIsLeft)
{
    QFile::remove(machine->folder() + "/import-leftovers-searched");
    const QString working = logo + ".vistamond-import-" + live + "-1";
    ASSERT_TRUE(set(working + "\\set", "copying"));
    EXPECT_EQ(library::removeImportLeftovers(*machine, logo), 0);
    ASSERT_TRUE(platform::removeTree(*machine, working));
    const QString killed = logo + ".vistamond-import-" + dead + "-2";
    ASSERT_TRUE(set(killed + "\\set", "half"));
    EXPECT_EQ(library::removeImportLeftovers(*machine, logo), 1);
    EXPECT_EQ(names(logo), QStringList());

    const QString later = logo + ".vistamond-import-" + dead + "-3";
    ASSERT_TRUE(set(later + "\\set", "half"));
    EXPECT_EQ(library::removeImportLeftovers(*machine, logo), 0);
    EXPECT_EQ(names(logo), QStringList{".vistamond-import-" + dead + "-3"});
    const auto entries = platform::rawEntries(*machine, logo);
    ASSERT_TRUE(entries);
    EXPECT_EQ(library::removeImportLeftovers(*machine, logo, *entries), 1);
    EXPECT_EQ(names(logo), QStringList());

    // The staging root is looked at every time.
    ASSERT_TRUE(set(root + "\\" + dead + "-4\\set", "half"));
    EXPECT_EQ(library::removeImportLeftovers(*machine, logo), 1);
    EXPECT_EQ(names(logo), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Drives, LeftoverDrive, ::testing::Values("host", "image"));

} // namespace
