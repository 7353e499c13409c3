// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

#include <QString>

namespace vistamond::platform {

class Machine;

// Creates a new, empty file with a unique name in a folder, as
// GetTempFileName does: the prefix (at most its first three characters),
// a hexadecimal number of up to four digits, and ".tmp". Returns the new
// file's drive path; the file exists and belongs to the caller.
Result<QString> createTempFile(const Machine& machine, const QString& folder,
                               const QString& prefix);

} // namespace vistamond::platform
