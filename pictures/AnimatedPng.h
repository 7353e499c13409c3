// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Animated PNG (APNG): a PNG file whose extra chunks carry more frames.
// Programs that know only PNG show its first frame; browsers and image
// viewers play it. Qt reads it but cannot write it, hence this writer; it
// writes the plain PNG of a single frame too, so that the verbs write their
// pictures with Qt Core alone.

#include "pictures/ImagingKit.h"

#include <QByteArray>
#include <QList>

namespace vistamond::pictures {

class BootScreen;

// The frames, all of one size, as an APNG that plays them in a loop, each
// for delayMilliseconds (one frame gives a still PNG). Empty when there is
// no frame or the frames differ in size.
QByteArray encodeAnimatedPng(const QList<imaging::RgbBlock>& frames, int delayMilliseconds);

// The boot screen's frames for one whole turn of its palette rotation (the
// steps after which every colour is back where it began; a single frame for
// a still picture), at bootFrameSize and bootStepMilliseconds apart.
QList<imaging::RgbBlock> bootAnimationFrames(const BootScreen& screen);

} // namespace vistamond::pictures
