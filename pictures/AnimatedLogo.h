// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Start-up screens with a moving bar, as Windows 9x animates them by
// palette rotation (BootScreen.h): the picture keeps palette entries 0-235,
// a gradient bar across the bottom uses entries 236-255 only, and the
// header names 236 as the first animated entry.

#include "pictures/ImagingKit.h"
#include "pictures/PictureOperations.h"

#include <QString>

namespace vistamond::platform {
class Machine;
}

namespace vistamond::pictures {

// The palette entries the picture keeps and the ones the bar rotates.
inline constexpr int animatedBarFirstEntry = 236;
inline constexpr int animatedBarEntries = 256 - animatedBarFirstEntry;
// The bar's height in logo rows, a thin strip at the bottom as on the
// original screen (about ten lines of a 480-line screen).
inline constexpr int animatedBarRows = 8;

// Whether a converted start-up screen stays still or gets the moving bar.
enum class LogoMotion { Still, AnimatedBar };

// A logo file with the moving bar from a picture in memory: the picture is
// resampled to the 320 x 392 rows above the bar (so none of it is covered)
// and reduced to 236 colours; the bar's 20 colours are a gradient between
// two colours of the picture (its most used one and the one of its main
// colours that differs most from it), running round so that the rotation
// shows no seam. Its columns use the entries so that the colours travel
// from left to right.
LogoFile animatedLogoFromPicture(imaging::RgbBlock picture);

// makeLogoFile (PictureOperations.h) with the motion chosen: Still gives
// exactly its file, AnimatedBar the file above from the same picture.
LogoFile makeLogoFileWithMotion(const QString& sourceHostPath, const QString& kindPath,
                                LogoMotion motion);

// convertToLogo (PictureOperations.h) with the motion chosen, on drive
// paths of the machine: nothing is written when the picture cannot be
// made, and the destination is replaced only once the whole file is there.
void convertToLogoWithMotion(const platform::Machine& machine, const QString& source,
                             const QString& destination, LogoMotion motion);

// Whether the logo file at the drive path declares an animated range that
// runs (a first animated entry in 1..255 over a full colour table).
bool hasAnimatedRange(const platform::Machine& machine, const QString& path);

} // namespace vistamond::pictures
