// SPDX-License-Identifier: GPL-3.0-or-later
// Windows disks in emulators' formats, driven through the built program as
// a user runs it: made raw by mkfs.fat, converted by qemu-img, attached,
// written through QEMU's storage daemon, then checked by qemu-img and, once
// converted back, by mtools and fsck.fat; a run killed while it exports,
// and the emulator started by "boot".
#include "tests/platform/WindowsDiskFixture.h"
#include "tests/support/LogoPicture.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <utility>

#include <signal.h>

namespace vistamond::platform::test {
namespace {

using vistamond::test::ProgramRun;

// Slot order is shared with logos[]: importSet() writes picture n under name n, and the format
// test expects slot 0 in the root of the disk and slots 1 and 2 in its WINDOWS folder.
const char* const logoNames[] = {"LOGO.SYS", "LOGOW.SYS", "LOGOS.SYS"};

// The program is started anew for every step, so what one run leaves for the next, such as an
// attached machine or the library, passes through the data folder below dir. Runs of one test must
// therefore share this environment, and the tests that need a variation change a copy of it.
class EmulatorImages : public vistamond::test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // A skip or a fatal failure in the base SetUp() returns from that function alone. Without
        // this test the set-up would go on with a base that is not ready.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (const auto missing = missingImageTool()) {
            GTEST_SKIP() << missing->toStdString() << " is not installed (mtools, dosfstools)";
        }
        if (const auto why = exportsUnavailable()) {
            GTEST_SKIP() << why->toStdString();
        }
        environment = vistamond::test::isolatedEnvironment(dir.filePath("data"));
    }

    ProgramRun run(const QStringList& arguments)
    {
        return vistamond::test::runProgram(binary, arguments, environment);
    }

    // The path follows the data folder given to isolatedEnvironment() and has to match where the
    // program mounts its exports. A folder that does not exist lists as empty, so
    // expectNothingLeft() would not notice a wrong path; the killed-run test would, as it waits
    // for a mount below it.
    QString exports() const { return dir.filePath("data/vistamond/exports"); }

    // The set Dawn in the library, made by the program from three pictures.
    void importSet()
    {
        // A failed ASSERT in here ends importSet() alone; the calling test carries on with its
        // next step.
        const QString set = dir.filePath("Dawn");
        ASSERT_TRUE(QDir().mkpath(set));
        for (int slot = 0; slot < 3; ++slot) {
            // The arguments are 30, 50 and 70, and the bytes are kept so that the installed files
            // can be compared slot by slot.
            logos[slot] = vistamond::test::logoPicture(30 + 20 * slot);
            ASSERT_TRUE(
                writeScratch(set + QLatin1Char('/') + QLatin1String(logoNames[slot]), logos[slot]));
        }
        const ProgramRun imported = run({"import", set, "--yes"});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    }

    // Nothing of a run is left: no daemon naming the image, no export file,
    // no mount.
    void expectNothingLeft(const QString& image, int waitMilliseconds = 0)
    {
        QElapsedTimer timer;
        timer.start();
        // The state is read afresh at each call, since daemons, mounts and files may disappear one
        // after another.
        auto left = [&] {
            return !processesNaming(image).isEmpty() || !mountsBelow(exports()).isEmpty() ||
                   !QDir(exports()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
        };
        // With the default wait of 0 the loop body never runs: a run that ended normally must have
        // cleaned up before it returned. A killed run is given time, as its remains go after its
        // own end.
        while (left() && timer.elapsed() < waitMilliseconds) {
            QThread::msleep(20);
        }
        // The three conditions are asked again one by one, so that a failure prints which process,
        // mount or file is left.
        EXPECT_EQ(processesNaming(image), QStringList());
        EXPECT_EQ(mountsBelow(exports()), QStringList());
        EXPECT_EQ(QDir(exports()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList());
    }

    QProcessEnvironment environment;
    QByteArray logos[3];
};

TEST_F(EmulatorImages, EachFormatIsWrittenInPlaceThroughTheExport)
{
    struct Case {
        const char* name;
        QStringList convert;
    };
    // The name serves as machine name and file stem, so it must be unique: the cases share one
    // library and one folder. "vpc" is QEMU's name for VHD, and twoGbMaxExtentSparse makes the
    // image a small descriptor that points to separate extent files.
    const Case cases[] = {
        {"vdi", {"-O", "vdi"}},
        {"vmdk", {"-O", "vmdk"}},
        {"vmdk-split", {"-O", "vmdk", "-o", "subformat=twoGbMaxExtentSparse"}},
        {"qcow2", {"-O", "qcow2"}},
        {"vhd", {"-O", "vpc", "-o", "subformat=dynamic"}},
        {"vhdx", {"-O", "vhdx"}},
    };
    const QString scratch = dir.filePath("scratch");
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString raw = dir.filePath(QStringLiteral("%1.raw").arg(c.name));
        const QList<qint64> offsets = makeDisk(raw, {{0x06, true, false, 24}});
        ASSERT_EQ(offsets.size(), 1);
        const QString rawSpec = imageSpec(raw, offsets[0]);
        const auto windows = putWindows(rawSpec, rawSpec, QStringLiteral("C:\\WINDOWS"), scratch);
        ASSERT_TRUE(windows);
        // Taken before the conversion, as the reference for the attributes after the round trip.
        const QString attributesBefore = attributeLetters(rawSpec, "::/").value("MSDOS.SYS");
        // Every format gets the extension .disk, so the path's extension gives the program no hint
        // of what it is attaching.
        const QString image = dir.filePath(QStringLiteral("%1.disk").arg(c.name));
        const ToolRun converted =
            qemuImg(QStringList{"convert"} + c.convert + QStringList{raw, image});
        ASSERT_EQ(converted.exitCode, 0) << converted.out.toStdString();

        const ProgramRun attached = run({"attach", image, "--name", c.name});
        ASSERT_EQ(attached.exitCode, 0) << attached.err.toStdString();
        // The library is shared by the attached machines.
        if (std::exchange(first, false)) {
            importSet();
        }
        const ProgramRun installed = run({"--machine", c.name, "install", "Dawn", "--yes"});
        ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
        const ProgramRun switched = run({"--machine", c.name, "startup-logo", "off"});
        ASSERT_EQ(switched.exitCode, 0) << switched.err.toStdString();
        // A separate run reads the setting back, so the answer has to come from the image and not
        // from the memory of the run that wrote it.
        const ProgramRun shown = run({"--machine", c.name, "startup-logo"});
        EXPECT_TRUE(shown.out.contains("StartupLogo=off")) << shown.out.toStdString();
        expectNothingLeft(image);

        const ToolRun checked = qemuImg({"check", image});
        // QEMU checks the formats that keep metadata to check (not VHD).
        if (!checked.out.contains("does not support checks")) {
            // qemu-img also exits with a nonzero code for leaked clusters, so space that was
            // allocated and then lost fails the test as well as real corruption.
            EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString();
        }
        // mtools and fsck.fat work on raw disks, hence the way back out of the emulator's format.
        const QString back = dir.filePath(QStringLiteral("%1.back").arg(c.name));
        ASSERT_EQ(qemuImg({"convert", "-O", "raw", image, back}).exitCode, 0);
        // The offset found in the first raw disk still holds: conversion changes the container,
        // not the position of the partition inside the disk.
        const QString spec = imageSpec(back, offsets[0]);
        EXPECT_EQ(imageFile(spec, "::/LOGO.SYS", scratch), logos[0]);
        EXPECT_EQ(imageFile(spec, "::/WINDOWS/LOGOW.SYS", scratch), logos[1]);
        EXPECT_EQ(imageFile(spec, "::/WINDOWS/LOGOS.SYS", scratch), logos[2]);
        // SYSTEM.DAT belongs to neither the set nor the setting, so it must come back byte for
        // byte as putWindows() left it.
        EXPECT_EQ(imageFile(spec, "::/WINDOWS/SYSTEM.DAT", scratch), windows->systemDat);
        QByteArray expected = windows->msdos;
        // Turning the logo off may change this one digit; the size and the remaining text have to
        // stay as they were.
        expected.replace("Logo=1", "Logo=0");
        EXPECT_EQ(imageFile(spec, "::/MSDOS.SYS", scratch), expected);
        EXPECT_EQ(attributeLetters(spec, "::/").value("MSDOS.SYS"), attributesBefore);
        const FsckResult fsck = fsckImage(back, offsets[0], scratch);
        EXPECT_TRUE(fsck.clean) << fsck.report.toStdString();
    }
}

TEST_F(EmulatorImages, AKilledRunLeavesNoDaemonAndNoExportFile)
{
    const QString raw = dir.filePath("disk.raw");
    const QList<qint64> offsets = makeDisk(raw, {{0x06, true, false, 24}});
    ASSERT_EQ(offsets.size(), 1);
    const QString spec = imageSpec(raw, offsets[0]);
    ASSERT_TRUE(putWindows(spec, spec, QStringLiteral("C:\\WINDOWS"), dir.filePath("scratch")));
    const QString image = dir.filePath("disk.vdi");
    ASSERT_EQ(qemuImg({"convert", "-O", "vdi", raw, image}).exitCode, 0);
    ASSERT_EQ(run({"attach", image}).exitCode, 0);

    // The main window reads the disk while it loads, and holds the export
    // until it closes; it is killed instead.
    QProcess window;
    // A copy, so that the offscreen platform applies to the window and not to the later runs.
    QProcessEnvironment shown = environment;
    shown.insert("QT_QPA_PLATFORM", "offscreen");
    window.setProcessEnvironment(shown);
    window.start(binary, {});
    ASSERT_TRUE(window.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    // The loop ends on the first mount or after 30 seconds; the assertion after it tells the two
    // apart.
    while (mountsBelow(exports()).isEmpty() && timer.elapsed() < 30000) {
        QThread::msleep(20);
    }
    ASSERT_FALSE(mountsBelow(exports()).isEmpty()) << "the window exported the image";
    EXPECT_TRUE(imageHeld(image)) << "the daemon holds QEMU's lock on the image";
    ::kill(pid_t(window.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the window had no chance to clean up. What disappears from here
    // on, within 20 seconds, does so without any help from its process.
    window.waitForFinished();
    expectNothingLeft(image, 20000);
    EXPECT_FALSE(imageHeld(image));

    // The next run finds the image as it was.
    const ProgramRun next = run({"startup-logo"});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_TRUE(next.out.contains("StartupLogo=on"));
    expectNothingLeft(image);
}

TEST_F(EmulatorImages, BootStartsTheEmulatorOnTheImageAndLetsGoOfIt)
{
    const QString stub = dir.filePath("emulator");
    const QString log = dir.filePath("emulator-arguments");
    // The stub stands in for an emulator and writes its arguments to the log, one per line, which
    // shows where one argument ends and the next begins.
    ASSERT_TRUE(
        writeScratch(stub, ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log + "'\n").toUtf8()));
    ASSERT_TRUE(
        QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    struct Case {
        const char* name;
        bool convert;
    };
    for (const Case c : {Case{"raw", false}, Case{"vdi", true}}) {
        SCOPED_TRACE(c.name);
        // A log left by the case before would satisfy both the check that nothing was started and
        // the wait for the emulator.
        QFile::remove(log);
        const QString raw = dir.filePath(QStringLiteral("%1.img").arg(c.name));
        const QList<qint64> offsets = makeDisk(raw, {{0x06, true, false, 24}});
        ASSERT_EQ(offsets.size(), 1);
        const QString spec = imageSpec(raw, offsets[0]);
        ASSERT_TRUE(putWindows(spec, spec, QStringLiteral("C:\\WINDOWS"), dir.filePath("scratch")));
        QString image = raw;
        if (c.convert) {
            // The blank in the name is deliberate: a path split at blanks would reach the stub as
            // two arguments.
            image = dir.filePath("disk image.vdi");
            ASSERT_EQ(qemuImg({"convert", "-O", "vdi", raw, image}).exitCode, 0);
        }
        ASSERT_EQ(run({"attach", image, "--name", c.name}).exitCode, 0);
        // No emulator has been named for this machine yet, so boot has to refuse, point to the
        // option and start nothing.
        const ProgramRun unset = run({"--machine", c.name, "boot"});
        EXPECT_EQ(unset.exitCode, 1);
        EXPECT_TRUE(unset.err.contains("boot --emulator")) << unset.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(log));

        const ProgramRun booted =
            run({"--machine", c.name, "boot", "--emulator", "'" + stub + "' -m 64 -hda {image}"});
        ASSERT_EQ(booted.exitCode, 0) << booted.err.toStdString();
        QElapsedTimer timer;
        timer.start();
        // The log is polled, so the test does not depend on the stub having run by the time boot
        // returns.
        while (!QFileInfo::exists(log) && timer.elapsed() < 10000) {
            QThread::msleep(20);
        }
        // The shell creates the log before printf fills it, so its existence does not yet mean
        // that it is complete.
        QThread::msleep(100);
        QFile logged(log);
        ASSERT_TRUE(logged.open(QIODevice::ReadOnly)) << "the emulator ran";
        // For the vdi case the last line is the whole path ending in "disk image.vdi"; the quotes
        // around the stub and the braces around "image" must not show up.
        EXPECT_EQ(logged.readAll(), ("-m\n64\n-hda\n" + image + "\n").toUtf8())
            << "one argument for the image, blanks and all, without a shell";
        // The stub never opens the image, so a lock found here would come from the program's own
        // export.
        EXPECT_FALSE(imageHeld(image));
        expectNothingLeft(image);
        // The machine keeps the command for the next boot.
        QFile::remove(log);
        // The log was removed first, so a new one proves a second start, this time with no
        // --emulator given.
        EXPECT_EQ(run({"--machine", c.name, "boot"}).exitCode, 0);
        timer.restart();
        while (!QFileInfo::exists(log) && timer.elapsed() < 10000) {
            QThread::msleep(20);
        }
        EXPECT_TRUE(QFileInfo::exists(log));
    }
}

TEST_F(EmulatorImages, AnExportThatCannotStartSaysWhyAndHowToConvert)
{
    const QString raw = dir.filePath("disk.raw");
    const QList<qint64> offsets = makeDisk(raw, {{0x06, true, false, 24}});
    ASSERT_EQ(offsets.size(), 1);
    const QString spec = imageSpec(raw, offsets[0]);
    ASSERT_TRUE(putWindows(spec, spec, QStringLiteral("C:\\WINDOWS"), dir.filePath("scratch")));
    const QString image = dir.filePath("disk.qcow2");
    ASSERT_EQ(qemuImg({"convert", "-O", "qcow2", raw, image}).exitCode, 0);
    // Compared at the end, to show that neither refusal changed a byte of the image.
    const QByteArray before = fileDigest(image);

    // Without the daemon on the PATH.
    QProcessEnvironment bare = environment;
    // The folder does not exist, so a search along the PATH finds no program at all.
    bare.insert("PATH", dir.filePath("no-programs"));
    const ProgramRun missing = vistamond::test::runProgram(binary, {"attach", image}, bare);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("qemu-storage-daemon is not installed"))
        << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains("qemu-img convert -O raw")) << missing.err.toStdString();

    // An emulator has the image open: QEMU's own lock keeps the export out,
    // and QEMU's reason is given.
    QProcess emulator;
    emulator.start(
        toolPath("qemu-storage-daemon"),
        {"--blockdev", "driver=qcow2,node-name=disk,file.driver=file,file.filename=" + image});
    ASSERT_TRUE(emulator.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    // The attach has to come second: started before the daemon holds its lock, it could open the
    // image itself.
    while (!imageHeld(image) && timer.elapsed() < 10000) {
        QThread::msleep(20);
    }
    const ProgramRun held = run({"attach", image});
    // The daemon must be gone before expectNothingLeft(), which looks for processes naming the
    // image, and this one has the path on its command line.
    emulator.terminate();
    emulator.waitForFinished();
    EXPECT_EQ(held.exitCode, 1);
    EXPECT_TRUE(held.err.contains("lock")) << held.err.toStdString();
    EXPECT_TRUE(held.err.contains("QEMU's storage daemon cannot open")) << held.err.toStdString();
    // A refused attach must not leave a machine behind in the data folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("data/vistamond/machines/disk")));
    EXPECT_EQ(fileDigest(image), before);
    expectNothingLeft(image);
}

} // namespace
} // namespace vistamond::platform::test
