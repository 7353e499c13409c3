// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vistamond::platform {

// The user's base folders of the desktop: $XDG_DATA_HOME (else
// ~/.local/share) and $XDG_CONFIG_HOME (else ~/.config), as QStandardPaths
// finds them. A relative value of either variable is ignored, as the
// base-directory rules ask, rather than read against the working folder.
QString userDataFolder();
QString userConfigFolder();

} // namespace vistamond::platform
