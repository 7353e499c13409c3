// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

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
    // Shows the pop-up of the three actions at the mouse pointer over window.
    virtual void showOpenWith(QWidget* window) = 0;
};

} // namespace vistamond::ui
