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

// The steps that the folder and the disk image versions of createTempFile
// share.
namespace temp_files {

// The first three characters of prefix, which begin every temporary name;
// BadFileName when one of them is a control character or in forbidden.
Result<QString> nameHead(const QString& prefix, QStringView forbidden);

// A folder's drive path without the separators it ends in.
QString withoutTrailingSeparators(QString folder);

} // namespace temp_files

} // namespace vistamond::platform
