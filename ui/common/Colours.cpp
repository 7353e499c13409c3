// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Colours.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vistamond::ui {

namespace {

// Measures the contrast of two colours and moves a text colour's lightness until it reads.
// Channels are made linear, weighted into a luminance and compared as a ratio; readableOn searches
// by that ratio, and setReadableTextColour writes the result into a widget's palette.
double linearChannel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) +
           0.0722 * linearChannel(rgb.blueF());
}

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // The lighter colour goes on top, so the order of the arguments does not matter; white and
    // black give 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableOn(const QColor& designed, const QColor& background)
{
    if (contrastRatio(designed, background) >= readableContrast) {
        return designed;
    }
    // Towards white or towards black, whichever end stands out more from
    // this background; the hue and saturation stay as designed.
    const bool lighten =
        contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background);
    const QColor hsl = designed.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    float lightness = hsl.lightnessF();
    // Pure blue on black starts at 0.1222 / 0.05 = 2.44, below 4.5, so its lightness climbs from
    // 0.5 by 0.01 a round.
    for (int step = 0; step < 100; ++step) {
        lightness = std::clamp(lightness + (lighten ? 0.01f : -0.01f), 0.0f, 1.0f);
        const QColor candidate = QColor::fromHslF(hue, saturation, lightness).toRgb();
        if (contrastRatio(candidate, background) >= readableContrast) {
            return candidate;
        }
        if (lightness <= 0.0f || lightness >= 1.0f) {
            break;
        }
    }
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

void setReadableTextColour(QWidget* widget, const QColor& designed)
{
    QPalette colours = widget->palette();
    // The disabled group keeps the palette's own text colour, so a disabled control still looks
    // disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor background = colours.color(group, widget->backgroundRole());
        colours.setColor(group, widget->foregroundRole(), readableOn(designed, background));
    }
    widget->setPalette(colours);
}

} // namespace vistamond::ui
