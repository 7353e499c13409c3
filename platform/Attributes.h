// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

#include <QString>

namespace vistamond::platform {

class Machine;

// DOS attribute bits, as a Windows program sees them.
namespace Attribute {
inline constexpr quint32 ReadOnly = 0x01;
inline constexpr quint32 Hidden = 0x02;
inline constexpr quint32 System = 0x04;
inline constexpr quint32 Directory = 0x10;
inline constexpr quint32 Archive = 0x20;
// What SetFileAttributes takes for "no attribute at all".
inline constexpr quint32 Normal = 0x80;
} // namespace Attribute

// The attributes of an entry. On a FAT file system they come from the FAT
// attribute ioctls; elsewhere from the extended attribute user.DOSATTRIB as
// Samba and Wine keep it; where neither is there, read-only follows the
// owner's write bit and a name beginning with '.' counts as hidden.
Result<quint32> attributes(const Machine& machine, const QString& drivePath);
Status setAttributes(const Machine& machine, const QString& drivePath, quint32 attributes);

// The same on host paths, for the machine layer itself and its tests.
Result<quint32> hostAttributes(const QString& hostPath);
Status setHostAttributes(const QString& hostPath, quint32 attributes);

} // namespace vistamond::platform
