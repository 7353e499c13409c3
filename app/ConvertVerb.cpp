// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "convert": turns a BMP, GIF or JPG picture into a logo file, as
// the logo browser does when a picture is placed in a slot. Paths are host
// paths; the source's kind is told by the last four characters of its name.
// With --animated-bar the start-up screen gets a moving bar. With
// --out-dir DIR every word is a source, and each becomes DIR/NAME.bmp,
// converted on all cores in one process.
#include "app/Verb.h"
#include "pictures/AnimatedLogo.h"
#include "pictures/ImagingKit.h"
#include "pictures/PictureOperations.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

namespace vistamond::app {
namespace {

// The logo file of one source, or why there is none.
QString convertOne(const QString& source, const QString& destination, bool animated)
{
    const pictures::LogoFile logo = pictures::makeLogoFileWithMotion(
        source, source, animated ? pictures::LogoMotion::AnimatedBar : pictures::LogoMotion::Still);
    if (!logo.ok()) {
        return QStringLiteral("cannot convert %1: %2").arg(source, logo.failure);
    }
    QString failure;
    if (!pictures::imaging::writeFileReplacing(destination, logo.bytes, &failure)) {
        return QStringLiteral("cannot write %1: %2").arg(destination, failure);
    }
    return {};
}

// Takes "--out-dir DIR" or "--out-dir=DIR" out of the words. An option
// without its folder is an error (error set, nothing returned).
std::optional<QString> takeOutDir(QStringList& words, QString& error)
{
    std::optional<QString> folder;
    for (qsizetype i = 0; i < words.size();) {
        if (words[i] == u"--out-dir") {
            if (i + 1 >= words.size()) {
                error = QStringLiteral("--out-dir needs a folder");
                return std::nullopt;
            }
            folder = words[i + 1];
            words.remove(i, 2);
        } else if (words[i].startsWith(u"--out-dir=")) {
            folder = words[i].mid(10);
            words.remove(i);
        } else {
            ++i;
        }
    }
    if (folder && folder->isEmpty()) {
        error = QStringLiteral("--out-dir needs a folder");
        return std::nullopt;
    }
    return folder;
}

// Converts every source into the folder on one thread a core, with a
// progress line on a terminal, then names every failure; 1 when any failed.
int convertMany(VerbContext& context, const QStringList& sources, const QString& folder,
                bool animated)
{
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        context.err << "vistamond: cannot make the folder " << folder << "\n";
        return 1;
    }
    const QDir out(folder);
    const qsizetype count = sources.size();
    std::vector<QString> destinations(static_cast<size_t>(count));
    std::vector<QString> failures(static_cast<size_t>(count));
    // Two sources of the same name would write the same file; the first one
    // keeps it and the others are failures, so that no result is lost.
    QHash<QString, QString> firstOfName;
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = QFileInfo(sources[i]).completeBaseName() + QStringLiteral(".bmp");
        if (const auto first = firstOfName.constFind(name); first != firstOfName.cend()) {
            failures[size_t(i)] =
                QStringLiteral("cannot convert %1: %2 would be written from %3 already")
                    .arg(sources[i], out.filePath(name), first.value());
            continue;
        }
        firstOfName.insert(name, sources[i]);
        destinations[size_t(i)] = out.filePath(name);
    }

    const bool terminal = isatty(STDERR_FILENO) == 1;
    std::mutex progressLock;
    qsizetype done = 0;
    const auto showProgress = [&] {
        if (terminal) {
            context.err << "\rconverting: " << done << " of " << count << " pictures";
            context.err.flush();
        }
    };
    showProgress();
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < count; i = next++) {
            if (!destinations[size_t(i)].isEmpty()) {
                failures[size_t(i)] = convertOne(sources[i], destinations[size_t(i)], animated);
            }
            const std::lock_guard<std::mutex> hold(progressLock);
            ++done;
            showProgress();
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype threadCount = std::min<qsizetype>(qsizetype(cores), count);
    std::vector<std::thread> threads;
    for (qsizetype t = 1; t < threadCount; ++t) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (terminal) {
        context.err << "\r\033[K";
    }

    const qsizetype failed = std::count_if(failures.cbegin(), failures.cend(),
                                           [](const QString& f) { return !f.isEmpty(); });
    for (const QString& failure : failures) {
        if (!failure.isEmpty()) {
            context.err << "vistamond: " << failure << "\n";
        }
    }
    if (failed > 0) {
        context.err << "vistamond: " << failed << " of " << count
                    << (count == 1 ? " picture" : " pictures") << " not converted\n";
        return 1;
    }
    return 0;
}

} // namespace

int convertVerb(VerbContext& context)
{
    QStringList paths = context.arguments;
    const bool animated = paths.removeAll(QStringLiteral("--animated-bar")) > 0;
    QString error;
    const std::optional<QString> folder = takeOutDir(paths, error);
    if (!error.isEmpty()) {
        context.err << "vistamond: " << error << "\n";
        return 2;
    }
    if (folder) {
        if (paths.isEmpty()) {
            context.err << "vistamond: convert --out-dir takes one or more source pictures\n";
            return 2;
        }
        return convertMany(context, paths, *folder, animated);
    }
    if (paths.size() != 2) {
        context.err << "vistamond: convert takes a source picture and a destination file, or "
                       "source pictures and --out-dir DIR\n";
        return 2;
    }
    if (const QString failure = convertOne(paths[0], paths[1], animated); !failure.isEmpty()) {
        context.err << "vistamond: " << failure << "\n";
        return 1;
    }
    return 0;
}

} // namespace vistamond::app
