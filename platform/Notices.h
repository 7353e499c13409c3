// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the user is told once a run that is not a failure, such as a drive
// whose file system keeps no attributes: the command line writes it to the
// standard error, the main window shows it.

#include <QString>

#include <functional>

namespace vistamond::platform {

using NoticeSink = std::function<void(const QString& text)>;

// Where notices go; an empty sink puts back the standard error.
void setNoticeSink(NoticeSink sink);

// Tells the text once for the key in this run.
void noticeOnce(const QString& key, const QString& text);

} // namespace vistamond::platform
