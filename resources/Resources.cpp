// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Resources.h"

#include <QFile>
#include <QStringList>

// The compiled resources live in a static library, whose objects the linker
// keeps only when something refers to them: registering them here, where
// they are read, ties them to their readers.
static void registerResources()
{
    Q_INIT_RESOURCE(vistamond);
}

namespace vistamond::resources {

namespace {

void registerOnce()
{
    static const bool registered = (registerResources(), true);
    (void)registered;
}

} // namespace

QByteArray helpDocument()
{
    registerOnce();
    QFile file(QStringLiteral(":/vistamond/vistamond.hlp"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList programIconFiles()
{
    registerOnce();
    QStringList files;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        files << QStringLiteral(":/vistamond/icons/%1x%1.png").arg(size);
    return files;
}

} // namespace vistamond::resources
