// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the files of attached machines share: machine.ini's names, reading a
// host ini file, and the check of a machine's Windows folder.

#include "platform/FileError.h"
#include "platform/IniFile.h"

#include <QString>

namespace vistamond::platform {

class Machine;

namespace attach_detail {

inline const QString machineIniName = QStringLiteral("machine.ini");
inline const QString attachedSection = QStringLiteral("Attached");

IniFile iniOfHostFile(const QString& path);

Status failure(FileError error, const QString& message);

// machine.ini takes ';' or '#' after a blank as the start of a comment,
// and a value ends at the line's end.
bool fitsMachineIni(const QString& value);

// The Windows folder that the MSDOS.SYS in the root of drive C: names
// ([Paths] WinDir=, else C:\WINDOWS), as a drive path without a trailing
// '\'; the failure says what is missing.
Result<QString> namedWindowsFolder(const Machine& machine);

} // namespace attach_detail

} // namespace vistamond::platform
