// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/BusyPointer.h"

#include <QGuiApplication>

namespace vistamond::ui {

// Each class makes its change in the constructor and undoes it in the destructor; Qt stacks
// override cursors, so nested busy pointers undo just their own.
BusyPointer::BusyPointer()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    QGuiApplication::restoreOverrideCursor();
}

PaintingHeldBack::PaintingHeldBack(QWidget* widget) : m_widget(widget)
{
    if (m_widget) {
        m_wasEnabled = m_widget->updatesEnabled();
        m_widget->setUpdatesEnabled(false);
    }
}

PaintingHeldBack::~PaintingHeldBack()
{
    if (m_widget) {
        m_widget->setUpdatesEnabled(m_wasEnabled);
        // A hold inside another finds updates already off and leaves the repaint to the outer one.
        if (m_wasEnabled) {
            m_widget->update();
        }
    }
}

} // namespace vistamond::ui
