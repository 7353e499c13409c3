// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

namespace vistamond::resources {

// The help document as this build of the program carries it: each start puts
// it into the machine's program folder, as a setup program would have.
QByteArray helpDocument();

// The program's icon as the drawings of data/icons, from 16 to 256 pixels,
// as resource paths.
QStringList programIconFiles();

} // namespace vistamond::resources
