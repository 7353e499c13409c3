// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <functional>
#include <initializer_list>

class QLineEdit;
class QWidget;

namespace vistamond::ui {

// Sets the enabled state of every control of the group to the value: any
// value other than 0 enables, as with every switch the program keeps.
void setGroupEnabled(qint16 value, std::initializer_list<QWidget*> group);

// Selects the whole text of the box: from its start, for the text's length.
void selectAllOnFocus(QLineEdit* box);

// Runs gotFocus each time the box receives the focus. When a click gives the
// focus, it runs once the click has placed the caret, so that a selection the
// handler makes is not cleared again by that click.
void onGotFocus(QLineEdit* box, std::function<void()> gotFocus);

} // namespace vistamond::ui
