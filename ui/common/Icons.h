// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QIcon>
#include <QString>
#include <QStringList>

namespace vistamond::ui {

// The program's own pictures: the images of the image list and the tool-bar
// icons are drawn in code at whatever size and pixel ratio they are shown;
// the program's icon is the drawing of data/icons, carried in the program.

// The keys of the image list, in the order the image list holds them.
QStringList imageListKeys();

// The image of the image list under the given key ("singlelogo", "multilogo",
// "im", "sys", "closed"); a null icon for any other key.
QIcon imageListIcon(const QString& key);

// The tool-bar icon of a tool of the main window, by the tool's name: the
// icon theme's picture for that kind of tool, else our drawing; a null icon
// for a tool that has none.
QIcon toolIcon(const QString& toolName);

// The program's icon: the window icon and the picture of the About box; the
// icon theme's under the desktop file name where the theme has one.
QIcon programIcon();

// The pointer over links: a hand.
QCursor linkCursor();

} // namespace vistamond::ui
