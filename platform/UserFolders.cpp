// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace vistamond::platform {

namespace {

// QStandardPaths takes any value the variable has; a relative one is
// replaced by the folder it names for an unset variable, under the home
// folder.
QString userFolder(QStandardPaths::StandardLocation location, const char* variable,
                   const char* fallback)
{
    const QString set = qEnvironmentVariable(variable);
    if (!set.isEmpty() && !QDir::isAbsolutePath(set)) {
        return QDir::cleanPath(QDir::homePath() + QLatin1String(fallback));
    }
    return QDir::cleanPath(QStandardPaths::writableLocation(location));
}

} // namespace

QString userDataFolder()
{
    return userFolder(QStandardPaths::GenericDataLocation, "XDG_DATA_HOME", "/.local/share");
}

QString userConfigFolder()
{
    return userFolder(QStandardPaths::GenericConfigLocation, "XDG_CONFIG_HOME", "/.config");
}

} // namespace vistamond::platform
