// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the reading and the writing files of the host drive share.

#include "platform/FileError.h"
#include "platform/Machine.h"

#include <QString>

namespace vistamond::platform::host::host_detail {

// "PATH: why", the kind's own description when no reason is given.
Status failure(FileError error, const QString& path, const QString& why = {});

// Why an entry that lstat() could not find is missing.
Status missing(const QString& host, const QString& drivePath);

bool isReadOnly(const QString& host);

// Removes what a killed write of this program left in a host folder.
void removeStaleTemporaries(const Drive& drive, const QString& folder);

} // namespace vistamond::platform::host::host_detail
