// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PathHelpers.h"

namespace vistamond::core {

namespace {

// Only spaces count as blanks here, as they did for the old runtime's trim.
QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] == u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

} // namespace

QString withTrailingBackslash(const QString& path)
{
    if (path.endsWith(u'\\')) {
        return path;
    }
    return trimSpaces(path) + u'\\';
}

QString takeFileName(QString& path)
{
    if (path.endsWith(u'\\')) {
        path.chop(1);
    }
    const qsizetype slash = path.lastIndexOf(u'\\');
    return slash < 0 ? path : path.mid(slash + 1);
}

QString shortenPath(const QString& path, qint16 max)
{
    const qsizetype length = path.size();
    if (length <= max) {
        return path;
    }
    // The search starts at 1-based position length - (max - 6), which is at
    // least 7 because length > max; a negative max - 6 puts it past the end.
    const qsizetype start = length - (qsizetype(max) - 6);
    qsizetype found = -1;
    if (start >= 1 && start <= length) {
        found = path.indexOf(u'\\', start - 1);
    }
    const QString rest = found < 0 ? QString() : path.mid(found);
    return path.left(3) + QStringLiteral("...") + rest;
}

} // namespace vistamond::core
