// SPDX-License-Identifier: GPL-3.0-or-later
// Texts kept as English constants (tests and callers compare them) that the
// windows show translated: the constant is marked with QT_TRANSLATE_NOOP
// under a context, and shown through translated() with the same context.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace vistamond::core {

// The installed translation of `english` under `context`; `english` itself
// when there is none (always so for the command line, which installs none).
inline QString translated(const char* context, const QString& english)
{
    return QCoreApplication::translate(context, english.toUtf8().constData());
}

} // namespace vistamond::core
