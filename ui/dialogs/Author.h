// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vistamond::ui::author {

// Where the author of Vistamond can be reached. The second address receives
// the bug reports.
inline const QString firstMailAddress = QStringLiteral("vistamond@quillbrook.example");
inline const QString secondMailAddress = QStringLiteral("bugs@quillbrook.example");
inline const QString firstWebPage = QStringLiteral("https://quillbrook.example/vistamond/");
inline const QString secondWebPage = QStringLiteral("https://quillbrook.example/logos/");

// The About box's texts.
inline const QString versionText = QStringLiteral("Version: 4.00b2 - Beta 2");
inline const QString noticeText = QStringLiteral("Copyright \u00A9 1998 Quillbrook");
inline const QString legalText =
    QString::fromUtf8(QT_TRANSLATE_NOOP("AboutDialog", "Free software under the GNU GPL,\nversion "
                                                       "3 or later. No warranty."));

} // namespace vistamond::ui::author
