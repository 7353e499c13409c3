// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace vistamond::resources {

// The help document as this build of the program carries it: each start puts
// it into the machine's program folder, as a setup program would have.
QByteArray helpDocument();

} // namespace vistamond::resources
