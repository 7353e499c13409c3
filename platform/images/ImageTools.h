// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Running mtools on the FAT file system of a disk image: the image is never
// mounted and needs no root.

#include "platform/FileError.h"
#include "platform/Machine.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

namespace vistamond::platform::image {

// A failure naming the drive path, with a reason or the kind's own text.
Status failure(FileError error, const QString& path, const QString& why = {});

// The file system of an image drive: the image file and the byte offset.
struct Volume {
    QChar letter;
    QString image;
    qint64 offset = 0;

    // Where the verdicts of the FAT check are kept (empty: only for this
    // run); beside the machine's machine.ini.
    QString verdictCache;

    // The volume's name as a key: the image's path and the offset.
    QString spec() const { return image + QStringLiteral("@@") + QString::number(offset); }
};

// The path under which the tools reach an image: mtools cuts "-i PATH@@OFFSET"
// at the first "@@", so a path holding "@@" would send every write to
// another file. The tools are given /proc/self/fd/N of a descriptor this
// process holds on the image (inherited by each tool), whose path never
// holds "@@" and which names the file the program checked.
Result<QString> toolImagePath(const QString& image);

// The image drive a drive path is on; std::nullopt when it is on none.
std::optional<Drive> driveOf(const Machine& machine, const QString& drivePath);

// The volume of an image drive, its image file checked to be there and its
// FAT file system found when machine.ini leaves the offset to the program.
// The volume's file is the one that holds the disk's sectors (the image, a
// flat VMDK's extent, or the export of an image only QEMU reads, started
// here) and its offset counts from that file's first byte.
Result<Volume> volumeOf(const Drive& drive);

struct ToolOutput {
    int exitCode = -1;
    QByteArray out;
    QString err; // what the tool said on both channels, for messages
};

// Runs one of the tools with a fixed environment; fails when it cannot be
// started or does not end in time.
Result<ToolOutput> runTool(const QString& tool, const QStringList& arguments);

// What a tool that failed on drivePath said, as a Windows failure kind.
Status toolFailure(const ToolOutput& output, const QString& drivePath);

// Runs a tool on a volume ("-i image@@offset" first); a tool that fails is
// a failure.
Result<ToolOutput> runOn(const Volume& volume, const QString& tool, QStringList arguments,
                         const QString& drivePath);

} // namespace vistamond::platform::image
