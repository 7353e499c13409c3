// SPDX-License-Identifier: GPL-3.0-or-later
// Times the machine registry on a large REGEDIT4 file: the first read (the
// parse), a further read, one change and a group of sixteen changes (what
// the end sequence writes), against a bare read of the same file split into
// lines, in the same run, and prints the ratio.
// Usage: vistamond_registry_bench [KEYS] [ROUNDS]
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vistamond;
using platform::RegistryRoot;

namespace {

// Path below the root, which each call passes separately as RegistryRoot::LocalMachine. It must
// name the same key as the last section largeRegistry writes, or the load step finds no
// DefaultLogoSet and the run fails.
const QString settingsKey = QStringLiteral("SOFTWARE\\Quillbrook\\Vistamond");

// A registry export of about the shape Windows 9x writes: many keys of a
// few values each, strings, numbers and binary data.
QByteArray largeRegistry(int keys)
{
    QByteArray text = "REGEDIT4\r\n";
    for (int key = 0; key < keys; ++key) {
        // Key 12345 becomes Vendor12\Product34\Part12345. The part number is the whole key number,
        // so no section occurs twice. The read step in main builds the same path for keys / 2, so
        // the two formulas have to change together.
        text +=
            QStringLiteral("\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor%1\\Product%2\\Part%3]\r\n")
                .arg(key / 1000)
                .arg(key / 10 % 100)
                .arg(key)
                .toUtf8();
        // The doubled escapes leave two backslashes in the file, which is how REGEDIT4 writes one
        // backslash inside a string.
        text += QStringLiteral("\"Name\"=\"Part number %1 of C:\\\\Program Files\\\\Vendor\"\r\n")
                    .arg(key)
                    .toUtf8();
        // Eight hexadecimal digits, padded with zeros: key 255 is written as 000000ff.
        text += QStringLiteral("\"Count\"=dword:%1\r\n").arg(key, 8, 16, QLatin1Char('0')).toUtf8();
        if (key % 4 == 0)
            text += "\"Data\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f\r\n";
    }
    text += "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillbrook\\Vistamond]\r\n"
            "\"DefaultLogoSet\"=\"Original Logos\"\r\n\r\n";
    return text;
}

// A field of /proc/self/status in bytes (VmRSS, VmHWM), 0 when unknown.
qint64 statusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // The colon makes the whole field name match, not just the beginning of a longer one.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            // The kernel writes these fields in kB: "VmRSS:   5124 kB" is cut to "5124 kB", then
            // to 5124, and gives 5246976 bytes.
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return 0;
}

// The child run by --memory FILE: loads the file and prints the memory
// the load took at its peak and what the kept parse holds, in bytes above
// what the process held before it. A process of its own, so that no
// memory freed by earlier steps is counted or reused.
int measureMemory(const QString& file)
{
    // Made before the baseline is taken, so that what the construction itself needs is not counted
    // as part of the load.
    const platform::Registry registry(file);
    const qint64 before = statusBytes("VmRSS");
    // This lookup is what sets off the load. If it fails, nothing is printed, and the parent tells
    // the failure by the exit code.
    if (!registry.value(RegistryRoot::LocalMachine, settingsKey,
                        QStringLiteral("DefaultLogoSet"))) {
        return 1;
    }
    // VmHWM is the highest resident size since the process began, VmRSS the present one, read
    // while the registry object is still alive. The parent splits the line at the blank and takes
    // the peak first, so the order matters.
    std::printf("%lld %lld\n", static_cast<long long>(statusBytes("VmHWM") - before),
                static_cast<long long>(statusBytes("VmRSS") - before));
    return 0;
}

// Takes a copy, so sorting leaves the caller's samples in round order. Nine samples give the fifth
// smallest; an even count gives the upper of the two middle ones. The vector must hold at least
// one sample.
double medianMilliseconds(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return nanoseconds[nanoseconds.size() / 2] / 1e6;
}

qint64 timed(const std::function<bool()>& step, bool& ok)
{
    QElapsedTimer timer;
    timer.start();
    // The step stands first so that it runs even after an earlier failure; the other way round, &&
    // would skip it and a time near zero would be recorded. Once false, ok stays false.
    ok = step() && ok;
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    // The child gets the same program with exactly these two arguments, so this test has to come
    // before the first argument is taken as a number.
    if (args.size() == 3 && args[1] == QLatin1String("--memory")) {
        return measureMemory(args[2]);
    }
    const int keys = args.size() > 1 ? args[1].toInt() : 100000;
    const int rounds = args.size() > 2 ? args[2].toInt() : 9;

    QTemporaryDir scratch;
    // Built once, outside the timing, so that each round works on the same bytes.
    const QByteArray contents = largeRegistry(keys);
    std::vector<qint64> bare, load, read, write, group, readAfter;
    bool ok = true;
    for (int round = 0; round < rounds; ++round) {
        // A new file each round, so that the first read parses it.
        const QString file = scratch.path() + QStringLiteral("/registry%1.reg").arg(round);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(contents) != contents.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        // Closing hands the buffered bytes to the system; the steps below open the file by name
        // and need it complete.
        out.close();
        const platform::Registry registry(file);

        // The steps of a round build on each other: the bare read sees the file before any change,
        // load leaves the parse that read uses, and readAfter looks for a value that group wrote.
        bare.push_back(timed(
            [&] {
                QFile in(file);
                // Each generated key takes at least four lines, so a complete file always splits
                // into more than keys parts.
                return in.open(QIODevice::ReadOnly) && in.readAll().split('\n').size() > keys;
            },
            ok));
        load.push_back(timed(
            [&] {
                const auto value = registry.value(RegistryRoot::LocalMachine, settingsKey,
                                                  QStringLiteral("DefaultLogoSet"));
                return value && value->text == QLatin1String("Original Logos");
            },
            ok));
        read.push_back(timed(
            [&] {
                // With 100000 keys this asks for Vendor50\Product0\Part50000 and expects 50000.
                // The file spells the value "Count", so the step also needs names to match
                // whatever their case.
                const auto value =
                    registry.value(RegistryRoot::LocalMachine,
                                   QStringLiteral("SOFTWARE\\Vendor%1\\Product%2\\Part%3")
                                       .arg(keys / 2000)
                                       .arg(keys / 20 % 100)
                                       .arg(keys / 2),
                                   QStringLiteral("count"));
                return value && value->number == quint32(keys / 2);
            },
            ok));
        write.push_back(timed(
            [&] {
                return registry
                    .setString(RegistryRoot::LocalMachine, settingsKey, QStringLiteral("View"),
                               QString::number(round))
                    .ok();
            },
            ok));
        group.push_back(timed(
            [&] {
                // One createKey and fifteen setString calls make the sixteen changes. Their own
                // results are dropped; the status of the whole edit counts, and readAfter checks
                // Value3.
                return registry
                    .edit([&](platform::RegistryEdit& edit) {
                        (void)edit.createKey(RegistryRoot::LocalMachine, settingsKey);
                        for (int value = 0; value < 15; ++value)
                            (void)edit.setString(RegistryRoot::LocalMachine, settingsKey,
                                                 QStringLiteral("Value%1").arg(value),
                                                 QString::number(round));
                        return platform::Status::success();
                    })
                    .ok();
            },
            ok));
        readAfter.push_back(timed(
            [&] {
                const auto value = registry.value(RegistryRoot::LocalMachine, settingsKey,
                                                  QStringLiteral("Value3"));
                return value && value->text == QString::number(round);
            },
            ok));
        // Keeps the scratch folder from gathering one large file for each round.
        QFile::remove(file);
    }
    // A read of a file last changed long enough ago that its time stamps
    // alone tell it is unchanged.
    std::vector<qint64> settledRead;
    {
        const QString file = scratch.path() + QStringLiteral("/settled.reg");
        QFile out(file);
        ok = out.open(QIODevice::WriteOnly) && out.write(contents) == contents.size() && ok;
        out.close();
        const platform::Registry registry(file);
        // Loads the file before the wait; an error counts as a missing key.
        ok = registry.keyExists(RegistryRoot::LocalMachine, settingsKey).valueOr(false) && ok;
        // A little more than the three seconds the table row names. The untimed lookup that
        // follows keeps the first look after the pause out of the figures.
        QThread::msleep(3200);
        (void)registry.keyExists(RegistryRoot::LocalMachine, settingsKey);
        for (int round = 0; round < rounds; ++round)
            settledRead.push_back(timed(
                [&] {
                    return registry
                        .value(RegistryRoot::LocalMachine, settingsKey,
                               QStringLiteral("DefaultLogoSet"))
                        .ok();
                },
                ok));
    }
    // Failures from all rounds end up here, so no table is printed from steps that did not do
    // their work.
    if (!ok) {
        std::fprintf(stderr, "a registry operation failed or read a wrong value\n");
        return 1;
    }
    const double floor = medianMilliseconds(bare);
    std::printf("%d keys, %lld bytes, median of %d rounds\n", keys,
                static_cast<long long>(contents.size()), rounds);
    std::printf("%-44s %9.3f ms\n", "bare read of the file, split into lines", floor);
    // Pointers, so that the samples are not copied into the table. The bare read is left out
    // because it is the divisor of the ratios.
    const std::pair<const char*, const std::vector<qint64>*> rows[] = {
        {"load (first read: read and parse)", &load},
        {"one read (file unchanged)", &read},
        {"one write (lock, check, replace, fsync)", &write},
        {"sixteen changes in one replacement", &group},
        {"one read after a write (bytes compared)", &readAfter},
        {"one read of a file changed 3 s ago or more", &settledRead},
    };
    for (const auto& [what, times] : rows) {
        const double ms = medianMilliseconds(*times);
        std::printf("%-44s %9.3f ms  %6.3f x bare read\n", what, ms, ms / floor);
    }
    qint64 peakGrowth = 0;
    qint64 heldGrowth = 0;
    {
        const QString file = scratch.path() + QStringLiteral("/memory.reg");
        QFile out(file);
        ok = out.open(QIODevice::WriteOnly) && out.write(contents) == contents.size();
        out.close();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), file});
        // Waits without a time limit. A child that could not be started leaves the list empty,
        // which the size check below catches.
        const QList<QByteArray> figures = child.waitForFinished(-1)
                                              ? child.readAllStandardOutput().trimmed().split(' ')
                                              : QList<QByteArray>();
        if (!ok || child.exitCode() != 0 || figures.size() != 2) {
            std::fprintf(stderr, "the memory of a load could not be measured\n");
            return 1;
        }
        peakGrowth = figures[0].toLongLong();
        heldGrowth = figures[1].toLongLong();
    }
    const double fileSize = double(contents.size());
    // MB here means a million bytes: a growth of 30000000 over a file of 20000000 prints 30.0 MB
    // and 1.500.
    std::printf("%-44s %9.1f MB  %6.3f x file size\n", "memory of the first load at its peak",
                peakGrowth / 1e6, peakGrowth / fileSize);
    std::printf("%-44s %9.1f MB  %6.3f x file size\n", "memory the kept parse holds",
                heldGrowth / 1e6, heldGrowth / fileSize);
    return 0;
}
