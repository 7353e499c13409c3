// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace vistamond::test {

// A picture in the logo format: 320 x 400, 256 colours, every pixel the
// colour-table entry shade. Two shades give two different files.
QByteArray logoPicture(int shade);

} // namespace vistamond::test
