// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture operations of the program: conversion of a BMP, GIF or JPG
// picture into a logo file, the preview drawing, the full-size loading and
// the BMP header reader. Paths are drive paths of the machine; the kind of a
// picture is told by its path (pictureKind in LogoFormat.h). None of them
// shows a message: a picture that cannot be read leaves no output file and
// an empty box.

#include "pictures/ImagingKit.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vistamond::platform {
class Machine;
}

namespace vistamond::pictures {

class PictureCanvas;

// Writes a logo file at destination from the picture at source: the
// picture is resampled to exactly 320 x 400 (the aspect ratio not kept) and
// reduced to one 256-colour palette of its own. Success is seen by the
// destination existing afterwards; a picture that cannot be read, or a
// failed colour reduction, writes nothing and leaves an existing destination
// as it was. The destination is replaced only once the whole file is
// written, and a read-only destination is not replaced.
void convertToLogo(const platform::Machine& machine, const QString& source,
                   const QString& destination);

// Empties the box, paints the picture stretched over the box's whole
// drawing area and keeps the painting as the box's picture, and sets width,
// height and bits to the picture's own values: bits is 8 for a GIF, 24 for a
// JPG and the header's own value for a BMP-kind file.
//
// On failure the box stays empty. For a GIF or JPG, bits is still 8 or 24,
// and width and height are what the reader found (0 when it found nothing).
// For a BMP-kind file, width, height and bits are what readLogoHeader gives
// (width and height 0 for a missing file, bits left as the caller had it).
// A missing file is never created.
void drawPreview(const platform::Machine& machine, const QString& path, PictureCanvas& box,
                 qint32& width, qint32& height, qint16& bits);

// Puts the picture into the box at its own pixel size and gives the box
// that size. The file is recognised by its content first (a logo file of any
// name loads); only when that fails is it read as its name's kind. A
// picture that cannot be read leaves the box empty at the size it had.
void loadFullSize(const platform::Machine& machine, const QString& path, PictureCanvas& box);

// Reads the BMP header fields that tell a logo: width and height (32-bit
// values at byte offsets 18 and 22) and bits per pixel (16-bit value at 28);
// for an OS/2 bitmap with the 12-byte core header, its 16-bit fields at 18,
// 20 and 24. Width and height are set to 0 first; a field that cannot be
// read (missing or unreadable file, file too short) keeps its value. The
// file is opened for reading only, so a missing file is not created.
void readLogoHeader(const platform::Machine& machine, const QString& path, qint32& width,
                    qint32& height, qint16& bits);

// The same fields from the first bytes of a file already read.
void readLogoHeader(const QByteArray& head, qint32& width, qint32& height, qint16& bits);

// The steps of convertToLogo on host paths, up to the bytes of the logo
// file, for the command line: kindPath tells the kind (usually the source
// itself). failure names the reason in a sentence when nothing can be made.
struct LogoFile {
    QByteArray bytes;
    QString failure;
    bool ok() const { return failure.isEmpty(); }
};
LogoFile makeLogoFile(const QString& sourceHostPath, const QString& kindPath);

// The same from a picture already in memory: resampled to 320 x 400 and
// reduced to 256 colours.
LogoFile logoFileFromPicture(imaging::RgbBlock picture);

// What the logo browser shows of a picture, for the command line: the
// preview drawing's values on a host path.
struct PictureInfo {
    bool readable = false;
    QString failure; // why it is not readable
    qint32 width = 0;
    qint32 height = 0;
    qint16 bits = 0;
};
PictureInfo describePicture(const QString& hostPath);

} // namespace vistamond::pictures
