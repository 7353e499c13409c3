// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TempFiles.h"

#include "platform/drives/DriveAccess.h"

namespace vistamond::platform {

namespace temp_files {

Result<QString> nameHead(const QString& prefix, QStringView forbidden)
{
    const QString head = prefix.left(3);
    for (const QChar c : head) {
        if (c.unicode() < 32 || forbidden.contains(c)) {
            return Result<QString>::failure(
                FileError::BadFileName,
                QStringLiteral("\"%1\" cannot start a file name").arg(prefix));
        }
    }
    return head;
}

QString withoutTrailingSeparators(QString folder)
{
    while (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    return folder;
}

} // namespace temp_files

Result<QString> createTempFile(const Machine& machine, const QString& folder, const QString& prefix)
{
    const auto at = locateDrive(machine, folder);
    if (!at) {
        return at.status();
    }
    return at->drive.createTempFile(machine, folder, prefix);
}

} // namespace vistamond::platform
