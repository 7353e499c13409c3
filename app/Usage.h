// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The usage text in plain C++, so that the launcher prints it without
// loading Qt; app::usageText() gives the same text as a QString.

#include <string>

namespace vistamond::app {

// The usage text, with every verb of app/VerbList.h.
std::string plainUsageText();

} // namespace vistamond::app
