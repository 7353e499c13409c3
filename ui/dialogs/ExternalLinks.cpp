// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/ExternalLinks.h"

#include "platform/Shell.h"
#include "ui/dialogs/Author.h"

#include <QUrl>
#include <QUrlQuery>

namespace vistamond::ui {

// Passes addresses to the desktop and builds the mail ones: bugReportAddress goes through
// mailAddress, and openDocument drops the result of openAddress, so its callers learn nothing of
// the outcome.
void openDocument(platform::ProgramStarter& starter, const QString& target)
{
    (void)platform::openAddress(starter, target);
}

QString mailAddress(const QString& address, const QString& subject)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    url.setQuery(query);
    // The blank in "Bug report" comes out as %20, giving subject=Bug%20report.
    return url.toString(QUrl::FullyEncoded);
}

QString bugReportAddress()
{
    return mailAddress(author::secondMailAddress, QStringLiteral("Bug report"));
}

} // namespace vistamond::ui
