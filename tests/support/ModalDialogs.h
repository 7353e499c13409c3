// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the real dialogs that code under test opens modally: a watcher
// looks for the dialog among the top-level windows while the code waits in
// the dialog's own event loop, records what it showed and presses one of
// its buttons. Header-only, for the widget test programs alone.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vistamond::test {

// What a message box showed when the watcher answered it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString objectName;
    // The window the box was modal to; only for comparing.
    const QWidget* owner = nullptr;
};

// Watches for visible dialogs of type T and hands each new one, in order, to
// the next answer given. Dialogs beyond the answers given are left alone (a
// test then hangs visibly rather than passing by chance), so tests give one
// answer per dialog they expect and check count() afterwards.
template <typename T> class DialogWatcher {
public:
    using Answer = std::function<void(T*)>;

    DialogWatcher()
    {
        m_timer = new QTimer;
        m_timer->setInterval(5);
        QObject::connect(m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer->start();
    }
    ~DialogWatcher()
    {
        m_timer->stop();
        delete m_timer;
    }
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

    DialogWatcher& then(Answer answer)
    {
        m_answers.push_back(std::move(answer));
        return *this;
    }
    int count() const { return m_count; }
    // The dialog answered last, while it still exists.
    T* last() const { return m_last; }

private:
    void poll()
    {
        if (m_next >= m_answers.size())
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            T* dialog = qobject_cast<T*>(widget);
            if (!dialog || !dialog->isVisible() || m_handled.contains(dialog))
                continue;
            m_handled.insert(dialog);
            m_last = dialog;
            ++m_count;
            m_answers[m_next++](dialog);
            return;
        }
    }

    QTimer* m_timer;
    std::vector<Answer> m_answers;
    size_t m_next = 0;
    int m_count = 0;
    QSet<QObject*> m_handled;
    QPointer<T> m_last;
};

// Watches message boxes: each answer presses one standard button and the
// box's texts are kept in seen().
class MessageBoxWatcher {
public:
    MessageBoxWatcher& press(QMessageBox::StandardButton button)
    {
        m_watcher.then([this, button](QMessageBox* box) {
            SeenBox s;
            s.title = box->windowTitle();
            s.text = box->text();
            s.icon = box->icon();
            s.buttons = box->standardButtons();
            s.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton())
                                                   : QMessageBox::NoButton;
            s.objectName = box->objectName();
            s.owner = box->parentWidget();
            m_seen.push_back(s);
            // The press is queued so that the box's own event loop handles it.
            QPointer<QMessageBox> guard(box);
            QTimer::singleShot(0, box, [guard, button] {
                if (guard && guard->button(button))
                    guard->button(button)->click();
            });
        });
        return *this;
    }
    int count() const { return m_watcher.count(); }
    const std::vector<SeenBox>& seen() const { return m_seen; }

private:
    DialogWatcher<QMessageBox> m_watcher;
    std::vector<SeenBox> m_seen;
};

// Lets the event loop run until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace vistamond::test
