// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TempFiles.h"

#include "platform/HostFiles.h"
#include "platform/ImageDrive.h"
#include "platform/Machine.h"

#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace vistamond::platform {

namespace temp_files {

// Creates an empty file under an unused name in a folder of the machine. createTempFile passes
// folders on a disk image to image::createTempFile; for others it joins the head from nameHead to
// a number and claims the first free name with an exclusive open. nameHead accepts an empty
// prefix, which leaves the number alone before ".tmp".
Result<QString> nameHead(const QString& prefix, QStringView forbidden)
{
    const QString head = prefix.left(3);
    for (const QChar c : head) {
        if (c.unicode() < 32 || forbidden.contains(c))
            return Result<QString>::failure(
                FileError::BadFileName,
                QStringLiteral("\"%1\" cannot start a file name").arg(prefix));
    }
    return head;
}

QString withoutTrailingSeparators(QString folder)
{
    while (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace temp_files

Result<QString> createTempFile(const Machine& machine, const QString& folder, const QString& prefix)
{
    if (image::isOnImage(machine, folder))
        return image::createTempFile(machine, folder, prefix);
    const auto host = machine.hostPath(folder);
    if (!host)
        return host.status();
    if (!host::isFolder(host.value()))
        return Result<QString>::failure(FileError::PathNotFound,
                                        QStringLiteral("%1: folder not found").arg(folder));
    // The separators are in the forbidden set, so a prefix cannot lead out of the folder.
    const auto checked = temp_files::nameHead(prefix, u"\\/:*?\"<>|");
    if (!checked)
        return checked.status();
    const QString& head = checked.value();
    const QString drivePath = temp_files::withoutTrailingSeparators(folder);
    // The numbers are tried in turn from a random start, as the platform
    // counts on from the time; the first name free of any spelling wins.
    const quint32 start = QRandomGenerator::global()->bounded(1u, 0x10000u);
    for (quint32 step = 0; step < 0xffff; ++step) {
        // Stays within 1 to 65535 and wraps past 0: from a start of 65535, step 0 gives 65535 and
        // step 1 gives 1. The loop thus tries each number once.
        const quint32 number = (start + step - 1) % 0xffff + 1;
        const QString name = head + QString::number(number, 16) + QStringLiteral(".tmp");
        if (host::findEntry(host.value(), name))
            continue;
        // O_EXCL checks and creates in one step. If another process takes the name after
        // findEntry, the open fails with EEXIST and the next number is tried.
        const int fd = ::open(host::encodeName(host::join(host.value(), name)).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return drivePath + QLatin1Char('\\') + name;
        }
        // Other errors, such as a folder without write permission, end the search at once.
        if (errno != EEXIST)
            return Status::fromErrno(errno, folder);
    }
    return Result<QString>::failure(FileError::AlreadyExists,
                                    QStringLiteral("%1: no free temporary name").arg(folder));
}

} // namespace vistamond::platform
