// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Resources.h"

#include <QFile>

// The compiled resources live in a static library, whose objects the linker
// keeps only when something refers to them: registering them here, where the
// document is read, ties them to their one reader.
static void registerResources()
{
    Q_INIT_RESOURCE(vistamond);
}

namespace vistamond::resources {

QByteArray helpDocument()
{
    static const bool registered = (registerResources(), true);
    (void)registered;
    QFile file(QStringLiteral(":/vistamond/vistamond.hlp"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace vistamond::resources
