// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace vistamond::platform {
class Machine;
}

namespace vistamond::ui {

// The picture actions the logo browser shares with the main window: the
// default action of a left click and the pop-up of the three actions for a
// right click, both on the program's current picture path, which the
// browser sets first. The main window implements it; the tests implement it
// with a recorder.
class PictureActions {
public:
    virtual ~PictureActions() = default;

    // Runs the action the setting defaultAction names; returns when it is
    // done (the full-size view and the Preferences dialog are modal).
    virtual void runDefaultAction(QWidget* window) = 0;
    // Shows the pop-up of the three actions at the mouse pointer over
    // window, with the window's own commands for the picture after them,
    // below a separator.
    virtual void showOpenWith(QWidget* window, const QList<QAction*>& windowCommands = {}) = 0;
};

// The caption of the command that shows a logo as the PC would, in the
// language the program shows.
QString bootPreviewCaption();

// Puts the commands at the end of the menu, after a separator, until the
// menu next closes; the menu's own items stay as they are.
void addCommandsUntilClosed(QMenu& menu, const QList<QAction*>& commands);

// Shows the logo file at the drive path in the boot preview, modal over
// owner, with title in its caption (the file's own name when empty); a file
// that cannot be read shows there with the reason.
void showBootPreview(const platform::Machine& machine, const QString& path, QWidget* owner,
                     const QString& title = {});

} // namespace vistamond::ui
