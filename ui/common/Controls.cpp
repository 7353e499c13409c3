// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace vistamond::ui {

namespace {

// Switches groups of controls on and off and runs a handler when a line edit gains the focus.
// onGotFocus hangs this filter on the box; the filter calls the handler at once or, after a mouse
// press, from the event loop.
class SelectOnFocusFilter : public QObject {
public:
    SelectOnFocusFilter(QLineEdit* box, std::function<void()> gotFocus)
        : QObject(box), box(box), gotFocus(std::move(gotFocus))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box || event->type() != QEvent::FocusIn) {
            return false;
        }
        // A mouse press hands over the focus before it places the caret,
        // which would drop a selection made now; the handler runs after it.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
            QPointer<QLineEdit> guard(box);
            QTimer::singleShot(0, box, [this, guard] {
                // The focus may have moved on before the timer fires; the handler is then skipped.
                if (guard && guard->hasFocus()) {
                    gotFocus();
                }
            });
        } else {
            gotFocus();
        }
        // The event goes on to the box, which still has to handle its own focus change.
        return false;
    }

private:
    QLineEdit* box;
    std::function<void()> gotFocus;
};

} // namespace

void setGroupEnabled(qint16 value, std::initializer_list<QWidget*> group)
{
    for (QWidget* control : group) {
        if (control) {
            control->setEnabled(value != 0);
        }
    }
}

void selectAllOnFocus(QLineEdit* box)
{
    if (box) {
        box->setSelection(0, int(box->text().size()));
    }
}

void onGotFocus(QLineEdit* box, std::function<void()> gotFocus)
{
    // The box owns the filter as its parent. A second call adds another filter beside the first,
    // so both handlers run.
    box->installEventFilter(new SelectOnFocusFilter(box, std::move(gotFocus)));
}

} // namespace vistamond::ui
