// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Locations.h"

#include "core/PathHelpers.h"
#include "core/Program.h"
#include "core/SettingsRegistry.h"
#include "core/TextConventions.h"
#include "platform/AttachedMachines.h"
#include "platform/Machine.h"
#include "platform/TempFiles.h"

namespace vistamond::core {

// Finds the places on a machine that the program works with, asking the machine itself, its
// registry or the loaded settings. Paths from the first two are cut with cutAtNul, and a missing
// Startup folder or temporary file comes back as an empty string.
QString windowsFolder(Program& program)
{
    return cutAtNul(program.machine.windowsFolder());
}

QString startupFolder(Program& program)
{
    const QString value =
        readRegistryValue(program, RegRoot::CurrentUser, shellFoldersKeyPath, startupValueName);
    // Checked before the backslash is added, since an empty path would become "\" and look like a
    // real folder.
    if (value.isEmpty()) {
        return {};
    }
    return withTrailingBackslash(cutAtNul(value));
}

QString makeTempFileName(Program& program)
{
    const QString folder = cutAtNul(program.machine.tempFolder());
    const platform::Result<QString> file =
        platform::createTempFile(program.machine, folder, QStringLiteral("~tm"));
    return file ? cutAtNul(file.value()) : QString();
}

QString startUpDriveLetter(const Program& program)
{
    const QString& drive = program.settings.startUpDrive;
    if (!drive.isEmpty()) {
        // Only the lookup uses upper case; the letter returned keeps the case of the setting.
        const std::optional<platform::Drive> mapped = program.machine.drive(drive.at(0).toUpper());
        if (mapped && mapped->type == platform::DriveType::Fixed) {
            return drive.left(1);
        }
    }
    const QChar boot = platform::bootDriveLetter(program.machine);
    return boot.isNull() ? program.windowsFolder.left(1) : QString(boot);
}

} // namespace vistamond::core
