// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

class QWidget;

namespace vistamond::ui {

// The contrast of text against its background, as the web's accessibility
// guidelines measure it: relative luminance from the sRGB channels, and the
// ratio (L1 + 0.05) / (L2 + 0.05) between 1 and 21.
double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& first, const QColor& second);

// Ordinary text reads well from this ratio on.
inline constexpr double readableContrast = 4.5;

// The designed colour where it reads on the background; otherwise the same
// hue made lighter (on a dark background) or darker (on a light one) just
// far enough that it does, so a blue label stays blue on a dark theme.
QColor readableOn(const QColor& designed, const QColor& background);

// Gives the widget's text the designed colour, made readable on the
// widget's own background colour as its palette has it now.
void setReadableTextColour(QWidget* widget, const QColor& designed);

} // namespace vistamond::ui
