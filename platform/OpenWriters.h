// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which other programs have a file open for writing, as /proc shows them:
// an emulator that runs a disk image without taking a lock on it (86Box,
// PCem, DOSBox-X, VirtualBox, QEMU with file.locking=off) still holds it
// open with write access, and an image written under it is torn.

#include <QList>
#include <QString>

namespace vistamond::platform {

struct OpenWriter {
    qint64 pid = 0;
    QString program; // the process's name, as /proc/PID/comm gives it
};

// The processes that have the file open for writing. Left out: this
// process; processes of this program's own executable and their children
// (another run of this program, and the FAT tools it starts, wait for the
// image's lock instead); and processes that hold an open file description
// lock on it through any of their descriptors, which the lock of a write
// already waits for. Only the processes /proc lets this user see are looked at.
// procRoot is for tests.
QList<OpenWriter> openWriters(const QString& file,
                              const QString& procRoot = QStringLiteral("/proc"));

// "86Box (pid 4242) has win98.img open", for the first writer; empty when
// there is none.
QString describeOpenWriters(const QList<OpenWriter>& writers, const QString& file);

} // namespace vistamond::platform
