// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vistamond::core {

struct Program;

// The key and value that name the user's Startup folder, under
// HKEY_CURRENT_USER.
inline const QString shellFoldersKeyPath =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\explorer\\Shell folders");
inline const QString startupValueName = QStringLiteral("Startup");

// The machine's Windows folder without a trailing "\" (a drive root keeps
// its "X:\").
QString windowsFolder(Program& program);

// The user's Startup folder from the machine's registry, ending with "\";
// empty when the registry names none.
QString startupFolder(Program& program);

// Creates a new, empty, uniquely named file with the prefix "~tm" in the
// machine's temporary folder and returns its path. The caller owns the file
// and deletes it. Empty when no file could be created.
QString makeTempFileName(Program& program);

// The letter of the drive whose root holds LOGO.SYS: startUpDrive when it
// names a fixed drive of the machine, else the drive Windows starts from. A
// letter taken from the registry unchecked could name a drive mapped to the
// host's own root.
QString startUpDriveLetter(const Program& program);

} // namespace vistamond::core
