// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Folders and files of an image read straight from the image file, without
// starting a tool: each tool run costs more than the reading, and an
// install reads two folders and a file before it writes. Read only; what
// the reader does not know to show exactly as the tools show it is left to
// the tools.

#include "platform/images/FolderCache.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

namespace vistamond::platform::image {

// The entries of each folder (tool paths, as readFoldersFresh takes them),
// as mdir and mattrib give them. std::nullopt when any folder is not found
// or holds an entry the tools might show otherwise (a short name outside
// plain ASCII or in lower case, a long name that is not plain ASCII or does
// not belong to its entry, a time that is no time): the tools are asked.
std::optional<QList<QList<Entry>>> readFoldersDirectly(const Volume& volume,
                                                       const QStringList& folders);

// The bytes of a file whose entry was read directly; std::nullopt when its
// chain cannot be followed.
std::optional<QByteArray> readFileDirectly(const Volume& volume, const Entry& entry);

} // namespace vistamond::platform::image
