// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace vistamond::core {

// The program holds every folder path with a trailing "\" and forms file
// paths by appending a name directly; these helpers keep that form.

// The path unchanged when it ends with "\"; otherwise the path without the
// spaces around it, followed by "\". An empty path gives "\".
QString withTrailingBackslash(const QString& path);

// The last component of a path. When the path ends with "\", that one
// backslash is first removed from the caller's variable itself, so a
// folder path gives the folder's own name ("C:\" gives "C:" and leaves the
// variable "C:"). A path without "\" gives the whole text.
QString takeFileName(QString& path);

// A path shortened for display to about max characters: unchanged when it
// is no longer than max; otherwise its first three characters, "...", and
// the rest of the path from the first "\" among its last max - 6
// characters (nothing when there is none). The result has at most max + 1
// characters.
QString shortenPath(const QString& path, qint16 max);

} // namespace vistamond::core
