// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/ComposeServices.h"

#include "core/FileServices.h"
#include "core/Locations.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "library/LogoLibrary.h"
#include "library/Maintenance.h"
#include "pictures/LogoFormat.h"
#include "pictures/PictureCanvas.h"
#include "pictures/PictureOperations.h"
#include "platform/FileOps.h"

namespace vistamond::compose {

// Thin helpers carry out file, picture and set operations for the composition by passing each
// request on to the platform, core, pictures or library code. The copy, delete, move and
// create-folder calls run on the program's machine, and their status goes through one path that
// pairs its message with a coarse failure reason chosen here. No state is kept between calls, so
// each result depends only on the arguments and on what the machine holds.
FileFailure fileFailure(platform::FileError error)
{
    // Several errors share one reason, so a caller cannot tell them apart by it: AlreadyExists and
    // PathFileAccess both give AccessOrExists. The message kept beside the reason still comes from
    // the original status.
    switch (error) {
    case platform::FileError::None:
        return FileFailure::None;
    case platform::FileError::PathFileAccess:
    case platform::FileError::AlreadyExists:
        return FileFailure::AccessOrExists;
    case platform::FileError::BadFileName:
        return FileFailure::BadName;
    case platform::FileError::FileNotFound:
    case platform::FileError::PathNotFound:
        return FileFailure::Missing;
    // A denied write leaves the set unsaved just as a full disk does; going
    // on as if the file were merely absent would report a save that did
    // not happen.
    case platform::FileError::PermissionDenied:
    case platform::FileError::DiskFull:
    case platform::FileError::Other:
    case platform::FileError::BadFormat:
        return FileFailure::Other;
    }
    // Reached only by a value no case lists; it counts as a failure, never as None.
    return FileFailure::Other;
}

namespace {

FileStep fileStep(const platform::Status& status)
{
    return {fileFailure(status.error()), status.message()};
}

} // namespace

FileStep copyFileFailure(core::Program& program, const QString& source, const QString& destination)
{
    return fileStep(platform::copyFile(program.machine, source, destination));
}

FileStep deleteFailure(core::Program& program, const QString& path)
{
    return fileStep(platform::deleteFiles(program.machine, path));
}

FileStep moveFailure(core::Program& program, const QString& source, const QString& target)
{
    return fileStep(platform::moveEntry(program.machine, source, target));
}

FileStep createFolderFailure(core::Program& program, const QString& path)
{
    return fileStep(platform::createFolder(program.machine, path));
}

bool plainFileExists(core::Program& program, const QString& path)
{
    return core::fileExists(program, path, core::plainFilesMask);
}

QString makeTempFile(core::Program& program)
{
    return core::makeTempFileName(program);
}

DrawnPicture drawPicture(core::Program& program, const QString& path, QSize boxSize)
{
    pictures::PictureCanvas box(boxSize);
    DrawnPicture drawn;
    pictures::drawPreview(program.machine, path, box, drawn.width, drawn.height, drawn.bits);
    // Taken after drawPreview, since the canvas holds the drawn picture only from then on.
    drawn.picture = box.picture();
    return drawn;
}

void convertPicture(core::Program& program, const QString& source, const QString& destination,
                    pictures::LogoMotion motion)
{
    // Only Still takes the plain converter; every other motion is handed on as given.
    if (motion == pictures::LogoMotion::Still) {
        pictures::convertToLogo(program.machine, source, destination);
    } else {
        pictures::convertToLogoWithMotion(program.machine, source, destination, motion);
    }
}

bool isAnimatedLogo(core::Program& program, const QString& path)
{
    return pictures::hasAnimatedRange(program.machine, path);
}

bool isLogoFile(core::Program& program, const QString& path)
{
    // The zeros give hasLogoHeader defined values to judge even if the read sets none of them.
    qint32 width = 0;
    qint32 height = 0;
    qint16 bits = 0;
    pictures::readLogoHeader(program.machine, path, width, height, bits);
    return pictures::hasLogoHeader(width, height, bits);
}

bool eliminateSet(library::LogoLibrary& library, const QString& folderToKill,
                  const QString& logoName)
{
    return library.remove(folderToKill, logoName);
}

} // namespace vistamond::compose
