// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QWidget;

namespace vistamond::ui {

// Whether a key press asks for a control's pop-up: the Menu key, or
// Shift+F10. Both are taken when pressed, whatever key is let go first; a
// pop-up that waited for the release of Shift+F10 opened only when F10 was
// released before Shift.
bool isMenuKey(const QKeyEvent& event);

// Whether a pop-up menu of the program is open.
bool menuIsOpen();

// Opens a control's pop-up from the keyboard: `open` is called with the
// global point to open it at when the control has the focus and the Menu
// key or Shift+F10 is pressed (an item view's current item, else the
// control's middle), and for the keyboard's context-menu request when no
// pop-up is open (a screen reader's "show menu"), so that it opens once.
void openMenuFromKeys(QWidget* control, std::function<void(QPoint)> open);

// Where a pop-up opened from the keyboard stands for an item view: the
// current item's middle, else the view's top left.
QPoint keyboardMenuPosition(const QAbstractItemView& view);

} // namespace vistamond::ui
