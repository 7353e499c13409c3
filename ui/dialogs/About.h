// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vistamond::platform {
class ProgramStarter;
}

namespace vistamond::ui {

// Hands a web address or a "mailto:" address to the desktop, which opens it
// in the user's browser or mail program. A target the desktop cannot open is
// ignored, as the user sees nothing happen and the program goes on.
void OpenDocument(platform::ProgramStarter& starter, const QString& target);

// The bug report: a new mail to the author's second address.
QString bugReportAddress();

} // namespace vistamond::ui
