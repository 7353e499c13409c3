// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader and a keyboard user meet in a window: the controls
// with no name to read out, and the order the Tab key walks.

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace vistamond::test {

// The object names of the window's shown controls that a user can reach
// (from the Tab key or the mouse) or that show a picture, and that have no
// accessible name: no text of their own, no label, no name given.
inline QStringList unnamedControls(QWidget* window, const QStringList& pictureClasses)
{
    QStringList unnamed;
    const auto widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(window))
            continue;
        const bool picture =
            pictureClasses.contains(QString::fromLatin1(widget->metaObject()->className()));
        if (widget->focusPolicy() == Qt::NoFocus && !picture)
            continue;
        // The parts Qt builds inside a control (a combo box's line edit, a
        // scroll area's viewport) speak through the control.
        if (widget->objectName().startsWith(QLatin1String("qt_")) || widget->objectName().isEmpty())
            continue;
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
        if (!access || access->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << widget->objectName();
    }
    return unnamed;
}

// The object names of the controls that Tab reaches, from the given one on,
// once round.
inline QStringList tabOrder(QWidget* first)
{
    QStringList order;
    QWidget* widget = first;
    do {
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            !widget->objectName().isEmpty() &&
            !widget->objectName().startsWith(QLatin1String("qt_")))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget && widget != first);
    return order;
}

} // namespace vistamond::test
