// SPDX-License-Identifier: GPL-3.0-or-later
// Entry points that are declared but not built yet; each fails plainly.
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/Listing.h"
#include "platform/Machine.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/TempFiles.h"
#include "platform/Trash.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace vistamond::platform {

namespace {
// Answers calls for temporary files, moves to the trash and opening things with one shared
// failure, FileError::Other, so callers meet an ordinary Status or Result. splitCommandLine and
// paintStandIn cannot carry a failure and return empty lists instead. The default trash path, the
// Trash constructor and ProcessStarter::startDetached do real work.
Status notBuilt()
{
    return Status::failure(FileError::Other, QStringLiteral("not available yet"));
}
} // namespace

Result<QString> createTempFile(const Machine&, const QString&, const QString&)
{
    return notBuilt();
}

QString Trash::defaultHomeTrash()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset variable reads as empty, and a relative path is ignored as well, since it would
    // depend on the current folder; both fall back to .local/share in the home folder.
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Trash");
}
Trash::Trash(QString homeTrash) : m_homeTrash(std::move(homeTrash)) {}
Result<QString> Trash::moveToTrash(const QString&) const
{
    return notBuilt();
}
Status Trash::trashEntries(const Machine&, const QStringList&) const
{
    return notBuilt();
}

bool ProcessStarter::startDetached(const QString& program, const QStringList& arguments,
                                   const QString& workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}
QStringList splitCommandLine(const QString&)
{
    // An empty list is also what a blank command line gives.
    return {};
}
Status openFolder(const Machine&, ProgramStarter&, const QString&)
{
    return notBuilt();
}
Status openAddress(ProgramStarter&, const QString&)
{
    return notBuilt();
}
Status startCommandLine(const Machine&, ProgramStarter&, const QString&)
{
    return notBuilt();
}
QStringList paintStandIn(const Machine&)
{
    return {};
}

} // namespace vistamond::platform
