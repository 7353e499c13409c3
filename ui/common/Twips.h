// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

namespace vistamond::ui {

// Window layouts are kept in twips (1/1440 inch); at 96 dots per inch 15 of
// them make one pixel.
constexpr int twips(int value)
{
    return (value + 7) / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace vistamond::ui
