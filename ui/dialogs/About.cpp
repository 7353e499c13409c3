// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/About.h"

#include "platform/Shell.h"
#include "ui/dialogs/Author.h"

namespace vistamond::ui {

// Passes a target to the platform's opener, discarding whatever it returns, and builds the mailto
// address, with a fixed subject, for bug reports.
void OpenDocument(platform::ProgramStarter& starter, const QString& target)
{
    (void)platform::openAddress(starter, target);
}

QString bugReportAddress()
{
    return QStringLiteral("mailto:") + author::secondMailAddress +
           QStringLiteral("?subject=Bug report");
}

} // namespace vistamond::ui
