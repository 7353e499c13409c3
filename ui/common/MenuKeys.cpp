// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/MenuKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace vistamond::ui {

namespace {

// Opens a control's pop-up from the keyboard, at a place that suits its current item.
// openMenuFromKeys() installs this filter on the control; it answers the menu keys and context
// menu requests marked as coming from the keyboard, and gives the callback a global position.
// Requests made with the mouse pass through to the control.
class MenuKeyFilter : public QObject {
public:
    // The control is also the filter's parent and deletes it, so the bare pointer needs no guard.
    MenuKeyFilter(QWidget* control, std::function<void(QPoint)> open)
        : QObject(control), m_control(control), m_open(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_control) {
            return false;
        }
        if (event->type() == QEvent::KeyPress && isMenuKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            m_open(position());
            return true;
        }
        if (event->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
            // A request without the keys (a screen reader's) opens the
            // pop-up; the one Qt makes after the keys finds it open.
            if (!menuIsOpen()) {
                m_open(position());
            }
            event->accept();
            return true;
        }
        return false;
    }

private:
    QPoint position() const
    {
        if (const auto* view = qobject_cast<const QAbstractItemView*>(m_control)) {
            return keyboardMenuPosition(*view);
        }
        return m_control->mapToGlobal(m_control->rect().center());
    }

    QWidget* m_control;
    std::function<void(QPoint)> m_open;
};

} // namespace

bool menuIsOpen()
{
    return QApplication::activePopupWidget() != nullptr;
}

bool isMenuKey(const QKeyEvent& event)
{
    // The keypad flag is ignored, but other modifiers must match exactly: Ctrl+Shift+F10 is no
    // menu key.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void openMenuFromKeys(QWidget* control, std::function<void(QPoint)> open)
{
    control->installEventFilter(new MenuKeyFilter(control, std::move(open)));
}

QPoint keyboardMenuPosition(const QAbstractItemView& view)
{
    const QModelIndex current = view.currentIndex();
    const QRect item = current.isValid() ? view.visualRect(current) : QRect();
    // An item scrolled out of sight would put the menu outside the view, so a point near the
    // viewport's corner replaces it.
    const QPoint local =
        item.isValid() && view.viewport()->rect().intersects(item) ? item.center() : QPoint(8, 8);
    return view.viewport()->mapToGlobal(local);
}

} // namespace vistamond::ui
