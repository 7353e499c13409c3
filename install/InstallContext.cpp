// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/InstallContext.h"

#include "install/MainWindowPort.h"

namespace vistamond::install {

// Builds the library's context from five of this one's members, without state and settingsWindow.
library::LibraryContext InstallContext::library() const
{
    return {program, list, window, prompter, trash};
}

} // namespace vistamond::install
