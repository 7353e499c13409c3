// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file and picture services the composition calls, over the program's
// file services, picture operations and set maintenance. Each file
// operation's failure comes back as one of the groups the composition tells
// apart, so the rule for every kind of failure lives in one place.

#include "pictures/AnimatedLogo.h"
#include "platform/FileError.h"

#include <QSize>
#include <QString>

namespace vistamond::core {
class Prompter;
struct Program;
} // namespace vistamond::core

namespace vistamond::library {
class LogoLibrary;
}

namespace vistamond::compose {

enum class FileFailure {
    None,
    // A path or file access error, or the file or folder already exists.
    AccessOrExists,
    // The name is not valid for a file or folder.
    BadName,
    // The file or the path was not found.
    Missing,
    // Permission was denied, the disk is full, or any other failure: the
    // file could not be written although it should have been.
    Other,
};

FileFailure fileFailure(platform::FileError error);

// One file operation's outcome: its group, and for a failure the service's
// own words naming the file and the cause, for the message that tells the
// user why a save stopped.
struct FileStep {
    FileFailure failure = FileFailure::None;
    QString cause;
};

FileStep copyFileFailure(core::Program& program, const QString& source, const QString& destination);
FileStep deleteFailure(core::Program& program, const QString& path);
FileStep moveFailure(core::Program& program, const QString& source, const QString& target);
FileStep createFolderFailure(core::Program& program, const QString& path);
bool plainFileExists(core::Program& program, const QString& path);

// A new, empty temporary file ("~tm..."); empty when none could be made.
QString makeTempFile(core::Program& program);

struct DrawnPicture {
    // Null when the file could not be drawn.
    pictures::imaging::RgbBlock picture;
    qint32 width = 0;
    qint32 height = 0;
    qint16 bits = 0;
};

// The preview drawing of a file into a box of the given drawing size.
DrawnPicture drawPicture(core::Program& program, const QString& path, QSize boxSize);

// Converts a picture into a logo file at the destination, still or with
// the moving bar of a start-up screen.
void convertPicture(core::Program& program, const QString& source, const QString& destination,
                    pictures::LogoMotion motion = pictures::LogoMotion::Still);

// Whether the logo file declares an animated range that runs.
bool isAnimatedLogo(core::Program& program, const QString& path);

// Whether the file's header gives the logo format: 320 x 400, 8 bits.
bool isLogoFile(core::Program& program, const QString& path);

// Deletes a set's folder through the set maintenance, with its
// confirmation; false when the user declined.
bool eliminateSet(library::LogoLibrary& library, const QString& folderToKill,
                  const QString& logoName);

// "A directory named {name} already exist or bad directory name!"
void showBadDirectoryMessage(core::Prompter& prompter, const QString& name);

// Tells that a save stopped on a file that could not be written; cause
// names the file and why.
void showSaveStoppedMessage(core::Prompter& prompter, const QString& cause);

} // namespace vistamond::compose
