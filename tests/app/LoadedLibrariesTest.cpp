// SPDX-License-Identifier: GPL-3.0-or-later
// Which of Qt's libraries a run of the built program loads: the verbs that
// draw no window run in the verbs' part and must not bind the windowing
// libraries at all. The dynamic loader itself says what it loaded
// (LD_DEBUG=libs), including what a part opens with dlopen.
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace {

using vistamond::test::ProgramRun;

// The libraries the verbs' part leaves alone: Qt Gui brings Qt DBus.
const QStringList windowingLibraries = {QStringLiteral("libQt6Widgets"),
                                        QStringLiteral("libQt6Gui"), QStringLiteral("libQt6DBus")};

class LoadedLibraries : public vistamond::test::ProgramTest {
protected:
    struct Loaded {
        ProgramRun run;
        QSet<QString> libraries; // the file names the loader loaded, without their versions
    };

    // Runs the program on the test's machine with the loader's report in
    // files of its own, and gathers the names it loaded.
    Loaded load(const QStringList& arguments)
    {
        const QString reports = dir.filePath(QStringLiteral("loader-%1").arg(++m_runs));
        QDir().mkpath(reports);
        QProcessEnvironment environment =
            vistamond::test::isolatedEnvironment(dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
        environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), reports + QStringLiteral("/ld"));
        Loaded loaded;
        loaded.run = vistamond::test::runProgram(
            binary, QStringList{QStringLiteral("--machine"), machine()} + arguments, environment);
        // One report a process, with a line "calling init: PATH" for each
        // library it loaded and started, whether needed at start or opened
        // with dlopen.
        static const QRegularExpression file(
            QStringLiteral(R"(calling init: (\S*?)(\.so)?(\.\d+)*$)"),
            QRegularExpression::MultilineOption);
        for (const QString& name : QDir(reports).entryList(QDir::Files)) {
            const QByteArray text = vistamond::test::readBytes(reports + u'/' + name);
            QRegularExpressionMatchIterator it = file.globalMatch(QString::fromLocal8Bit(text));
            while (it.hasNext()) {
                loaded.libraries.insert(QDir(it.next().captured(1)).dirName());
            }
        }
        return loaded;
    }

    QString machine() const { return dir.filePath(QStringLiteral("machine")); }

private:
    int m_runs = 0;
};

TEST_F(LoadedLibraries, TheVerbsWithoutWindowsBindNoWindowingLibrary)
{
    // Making the demo machine draws its logos, in the windows' part: that
    // run is seen to load the windows' part and Qt Widgets, which shows the
    // loader's report is read.
    const Loaded made = load({QStringLiteral("machine")});
    ASSERT_EQ(made.run.exitCode, 0) << made.run.err.toStdString();
    EXPECT_TRUE(made.libraries.contains(QStringLiteral("libvistamond-windows")));
    EXPECT_TRUE(made.libraries.contains(QStringLiteral("libQt6Widgets")));

    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    const QString bitmap = dir.filePath(QStringLiteral("photo.bmp"));
    ASSERT_TRUE(vistamond::test::writeBytes(
        photo,
        vistamond::test::encodeImage(vistamond::test::filledImage(64, 48, 0xff3366cc), "jpeg")));
    ASSERT_TRUE(vistamond::test::writeBytes(
        bitmap,
        vistamond::test::encodeImage(vistamond::test::filledImage(64, 48, 0xff3366cc), "bmp")));
    const QString logo = dir.filePath(QStringLiteral("LOGO.SYS"));
    const QString frames = dir.filePath(QStringLiteral("frames"));
    const QString thumbnail = dir.filePath(QStringLiteral("thumbnail.png"));
    const struct {
        QStringList arguments;
    } cases[] = {
        {{QStringLiteral("--help")}},
        {{QStringLiteral("convert"), photo, logo}},
        {{QStringLiteral("convert"), bitmap, dir.filePath(QStringLiteral("LOGOW.SYS"))}},
        {{QStringLiteral("info"), logo}},
        {{QStringLiteral("info"), photo}},
        {{QStringLiteral("list")}},
        {{QStringLiteral("current")}},
        {{QStringLiteral("settings")}},
        {{QStringLiteral("install"), QStringLiteral("Original Logos"), QStringLiteral("--yes")}},
        {{QStringLiteral("random"), QStringLiteral("--yes")}},
        {{QStringLiteral("startup-logo")}},
        {{QStringLiteral("machines")}},
        {{QStringLiteral("preview"), logo, QStringLiteral("--frames"), QStringLiteral("2"),
          QStringLiteral("--out"), frames}},
        {{QStringLiteral("thumbnail"), logo, thumbnail, QStringLiteral("128")}},
    };
    for (const auto& c : cases) {
        const std::string line = c.arguments.join(u' ').toStdString();
        const Loaded loaded = load(c.arguments);
        EXPECT_EQ(loaded.run.exitCode, 0) << line << ": " << loaded.run.err.toStdString();
        EXPECT_FALSE(loaded.libraries.isEmpty()) << line << ": the loader reported nothing";
        EXPECT_FALSE(loaded.libraries.contains(QStringLiteral("libvistamond-windows"))) << line;
        for (const QString& library : windowingLibraries) {
            EXPECT_FALSE(loaded.libraries.contains(library))
                << line << " loads " << library.toStdString();
        }
    }
}

} // namespace
