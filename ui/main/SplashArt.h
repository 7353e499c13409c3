// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace vistamond::ui {

// The splash screen's picture, 580 by 370 pixels: a sunrise over hills with
// three screens and the program's name, drawn by the program itself.
QImage splashPicture();

} // namespace vistamond::ui
