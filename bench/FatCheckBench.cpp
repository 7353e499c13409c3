// SPDX-License-Identifier: GPL-3.0-or-later
// Times the read-only FAT check that guards the first write of a run, on a
// 2 GB FAT32 disk image (an MBR and one partition at 1 MiB, made by
// mkfs.fat, filled by mtools with FILES files in folders of 100), against
// dosfstools' own read-only check (fsck.fat -n) of the same file system, cut
// out into a file of its own since fsck.fat takes no offset; and the check
// through the kept verdict, as a second verb takes it. Interleaved round by
// round in one run; prints medians and ratios.
// Usage: vistamond_fat_check_bench [ROUNDS] [FILES]
#include "platform/FatCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vistamond;

namespace {

double median(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return double(nanoseconds[nanoseconds.size() / 2]) / 1e6;
}

QString tool(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(
                                 name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                           : found;
}

int run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MTOOLS_SKIP_CHECK"), QStringLiteral("1"));
    environment.insert(QStringLiteral("MTOOLSRC"), QStringLiteral("/dev/null"));
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(600000)) {
        return -1;
    }
    return process.exitCode();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    const int files = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5000;
    QTemporaryDir temp;
    const QString image = temp.filePath(QStringLiteral("disk.img"));
    const qint64 size = qint64(2) << 30;
    const qint64 offset = 1 << 20;
    {
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(image));
            return 1;
        }
        QByteArray mbr(512, '\0');
        char* entry = mbr.data() + 446;
        entry[4] = char(0x0c);
        qToLittleEndian<quint32>(quint32(offset / 512), entry + 8);
        qToLittleEndian<quint32>(quint32((size - offset) / 512), entry + 12);
        mbr[510] = char(0x55);
        mbr[511] = char(0xAA);
        file.write(mbr);
    }
    if (run(tool(QStringLiteral("mkfs.fat")),
            {QStringLiteral("-F"), QStringLiteral("32"), QStringLiteral("--offset"),
             QString::number(offset / 512), image, QString::number((size - offset) / 1024)}) != 0) {
        std::fprintf(stderr, "mkfs.fat failed\n");
        return 1;
    }
    // The files, 100 to a folder, each of a few clusters.
    const QString source = temp.filePath(QStringLiteral("source"));
    for (int folder = 0; folder * 100 < files; ++folder) {
        const QString path = source + QStringLiteral("/F%1").arg(folder, 4, 10, QLatin1Char('0'));
        QDir().mkpath(path);
        for (int at = folder * 100; at < std::min(files, folder * 100 + 100); ++at) {
            QFile file(path + QStringLiteral("/FILE%1.SYS").arg(at % 100, 3, 10, QLatin1Char('0')));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(12000 + (at % 7) * 4096, 'x'));
        }
    }
    const QString spec = image + QStringLiteral("@@") + QString::number(offset);
    QStringList copy{QStringLiteral("-i"), spec, QStringLiteral("-s")};
    for (const QString& folder : QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        copy.append(source + u'/' + folder);
    }
    copy.append(QStringLiteral("::/"));
    if (run(tool(QStringLiteral("mcopy")), copy) != 0) {
        std::fprintf(stderr, "mcopy failed\n");
        return 1;
    }
    // fsck.fat is given the partition cut out into a file of its own.
    const QString partition = temp.filePath(QStringLiteral("partition.img"));
    if (run(QStringLiteral("dd"), {QStringLiteral("if=") + image, QStringLiteral("of=") + partition,
                                   QStringLiteral("bs=1M"), QStringLiteral("skip=1"),
                                   QStringLiteral("conv=sparse")}) != 0) {
        std::fprintf(stderr, "dd failed\n");
        return 1;
    }
    const QString fsck = tool(QStringLiteral("fsck.fat"));
    const platform::FatVerdictCache cache(temp.filePath(QStringLiteral("fat-checks")));
    std::vector<qint64> ours;
    std::vector<qint64> theirs;
    std::vector<qint64> kept;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const platform::Status checked = platform::checkFatFileSystem(image, offset);
        ours.push_back(timer.nsecsElapsed());
        if (!checked) {
            std::fprintf(stderr, "the check failed: %s\n", qPrintable(checked.message()));
            return 1;
        }
        timer.restart();
        if (run(fsck, {QStringLiteral("-n"), partition}) != 0) {
            std::fprintf(stderr, "fsck.fat found something to repair\n");
            return 1;
        }
        theirs.push_back(timer.nsecsElapsed());
        (void)cache.check(image, offset);
        timer.restart();
        (void)cache.check(image, offset);
        kept.push_back(timer.nsecsElapsed());
    }
    std::printf("image: 2 GB FAT32, %d files in %d folders; %d rounds (medians)\n", files,
                (files + 99) / 100, rounds);
    std::printf("vistamond FAT check:        %8.2f ms\n", median(ours));
    std::printf("fsck.fat -n:                %8.2f ms\n", median(theirs));
    std::printf("check with the kept verdict: %7.3f ms\n", median(kept));
    std::printf("ratio vistamond / fsck.fat:  %7.2f\n", median(ours) / median(theirs));
    return 0;
}
