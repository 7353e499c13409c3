// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vistamond::platform {

class Machine;

// The desktop Trash, laid out as freedesktop.org describes it, so a
// user can restore from the file manager.
class Trash {
public:
    // The home trash: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash.
    static QString defaultHomeTrash();

    explicit Trash(QString homeTrash = defaultHomeTrash());

    const QString& homeTrash() const { return m_homeTrash; }

    // Moves one file or folder (host path) to the trash: the home trash
    // when it is on the same file system, else the volume's own
    // $topdir/.Trash/$uid or $topdir/.Trash-$uid, else a copy into the home
    // trash followed by deleting the original. Returns the trashed name.
    Result<QString> moveToTrash(const QString& hostPath) const;

    // Moves every entry a drive path names (a wildcard in the last
    // component matches files and folders, hidden ones too) to the trash.
    // Fails with FileNotFound when nothing matches; otherwise every entry
    // that can be moved is, and the first failure is reported.
    Status trashEntries(const Machine& machine, const QStringList& drivePaths) const;

    // Puts a copy of an entry that is not a host file into the home trash:
    // copy makes it at the target it is given (a new host path); origin is
    // what the trash records as where it came from. Nothing is left in the
    // trash when the copy fails.
    Status receiveCopy(const QString& name, const QString& origin,
                       const std::function<Status(const QString& target)>& copy) const;

private:
    QString m_homeTrash;
};

} // namespace vistamond::platform
