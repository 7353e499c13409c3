// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/ComposeModel.h"
#include "platform/Machine.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace vistamond::compose {
namespace {

// A machine whose Z: maps the host's root, as the demo machine's does. Only
// the question is asked here: nothing on Z: is ever touched.
struct HostCase {
    // The label goes only into the test output, through PrintTo; no check reads it.
    const char* label;
    const char* drivePath;
    bool isFolder;
    // Selects the closing words: "Delete it?" when true, "Rename it?" when false.
    bool deleting;
    // When true, a file on C: brings the question too, as the last row shows.
    bool asRoot;
    // What the question holds: the host path and its ending; empty: none.
    const char* hostPath;
    // Compared only when hostPath is not empty.
    const char* ending;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostCase. Without it a failing row is shown as raw bytes.
void PrintTo(const HostCase& c, std::ostream* out)
{
    *out << c.label;
}

const HostCase cases[] = {
    {"a host folder renamed", "Z:\\boot", true, false, false, "/boot", "Rename it?"},
    {"a host folder deleted", "Z:\\usr\\share", true, true, false, "/usr/share", "Delete it?"},
    {"a host file", "Z:\\etc\\hostname", false, true, false, "", ""},
    {"a folder of the machine", "C:\\Pics", true, false, false, "", ""},
    {"a file of the machine as root", "C:\\Pics\\a.bmp", false, true, true, "/drive_c/Pics/a.bmp",
     "Delete it?"},
};

class HostChangeQuestion : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostChangeQuestion, NamesTheHostPathWhereTheHostIsReached)
{
    // The machine lives in this folder, which is removed when dir goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("drive_c/WINDOWS"))));
    // C is given relative to the machine's folder and Z as the host's root, so Z:\boot becomes
    // /boot while C:\Pics lies under drive_c.
    ASSERT_TRUE(test::writeHostFile(dir.filePath(QStringLiteral("machine.ini")),
                                    "[Drives]\nC=drive_c\nZ=/\n[Folders]\nWindows=C:\\WINDOWS\n"
                                    "Program=C:\\WINDOWS\nTemp=C:\\WINDOWS\n"));
    const auto machine = platform::Machine::open(dir.path());
    ASSERT_TRUE(machine) << machine.message().toStdString();
    const HostCase& c = GetParam();
    const QString question = hostChangeQuestion(*machine, QString::fromLatin1(c.drivePath),
                                                c.isFolder, c.deleting, c.asRoot);
    // The early return matters: every string contains and ends with the empty string, so the
    // checks below would prove nothing for these rows.
    if (!*c.hostPath) {
        EXPECT_TRUE(question.isEmpty()) << question.toStdString();
        return;
    }
    // The check is for a part of the text, since the path of a C: file starts with the temporary
    // folder, whose name differs from run to run.
    EXPECT_TRUE(question.contains(QString::fromLatin1(c.hostPath))) << question.toStdString();
    EXPECT_TRUE(question.endsWith(QString::fromLatin1(c.ending))) << question.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Places, HostChangeQuestion, ::testing::ValuesIn(cases));

} // namespace
} // namespace vistamond::compose
