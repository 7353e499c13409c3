// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Disk images in the formats only QEMU reads (dynamic VHD, VDI, sparse or
// split VMDK, qcow2, VHDX), reached without converting them and without
// root: QEMU's storage daemon opens the image with its own block layer and
// exports its sectors through FUSE onto a private regular file, which the
// image drive then uses as it uses a raw image.
//
// One export per image and run. The daemon holds QEMU's own lock on the
// image, so a running emulator keeps it out and it keeps an emulator out.
// Each export has a keeper process of its own: when this program ends, even
// killed, the keeper sees its pipe close, stops the daemon (which writes
// back and unmounts), removes the export file and its folder, and exits.
// What a keeper killed too leaves behind is removed by the next export.

#include "platform/DiskImage.h"
#include "platform/FileError.h"

#include <QString>

namespace vistamond::platform {

class Machine;

// Where the export files of every run live: $XDG_RUNTIME_DIR/vistamond/
// exports, else dataFolder()/exports; one folder per export, named after
// the process and a counter.
QString exportsFolder();

// The raw view of an image that only QEMU reads: a file of exactly the
// disk's size whose bytes are the disk's sectors. Starts the export the
// first time in a run and waits until it is up; later calls give the same
// file while its export is up. Fails, naming the image, when the daemon or
// /dev/fuse is missing (with the `qemu-img convert` line to use instead)
// and when QEMU refuses the image (with QEMU's own reason, such as the lock
// a running emulator holds).
Result<QString> exportedRawView(const QString& imagePath, const DiskContainerInfo& container);

// Starts the exports of a machine's drives that need one, without waiting
// for them, so that they come up while the program starts; the first use
// of a drive waits for its export (and gives its failure).
void startExportsEarly(const Machine& machine);

// Whether an export of the image is up in this run.
bool isExported(const QString& imagePath);

// Ends the export of one image and waits until the daemon has let the image
// go. True when one was up.
bool stopExport(const QString& imagePath);

// Ends every export of this run (when the run ends or another machine is
// chosen).
void stopAllExports();

// Removes the folders of exports whose run and keeper are gone: unmounts a
// stale export point and removes its files.
void removeStaleExports();

// Opens a disk image of any kind as the machine layer uses it: the
// container read from its header, the export started for a format only
// QEMU reads, then its partitions read. The container's dataPath names the
// file mtools is given (the image, a flat extent, or the export file).
Result<DiskImageInfo> openDiskImage(const QString& hostPath);

} // namespace vistamond::platform
