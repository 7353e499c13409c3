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
void openDocument(platform::ProgramStarter& starter, const QString& target);

// A "mailto:" address for a new mail to the address with the subject. The
// subject is percent-encoded, so that a subject with blanks ("Bug report")
// still makes a valid address that the desktop accepts.
QString mailAddress(const QString& address, const QString& subject);

// The bug report: a new mail to the author's second address.
QString bugReportAddress();

} // namespace vistamond::ui
