// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QIcon>
#include <QString>
#include <QStringList>

namespace vistamond::ui {

// The program's own pictures, drawn in code so that no file has to travel
// with the program: the 16 by 16 images of the image list, the tool-bar icons
// and the program's icon.

// The keys of the image list, in the order the image list holds them.
QStringList imageListKeys();

// The image of the image list under the given key ("singlelogo", "multilogo",
// "im", "sys", "closed"); a null icon for any other key.
QIcon imageListIcon(const QString& key);

// The tool-bar icon of a tool of the main window, by the tool's name; a null
// icon for a tool that has none.
QIcon toolIcon(const QString& toolName);

// The program's icon: the window icon and the picture of the About box.
QIcon programIcon();

// The pointer over links: a hand.
QCursor linkCursor();

} // namespace vistamond::ui
