// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives the modal windows a test opens: the call that shows one blocks in
// its own event loop, so the test arranges beforehand what to do with the
// window once it is up. Only for the widgets test programs.

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vistamond::test {

// Runs handler on the next modal window of type W that becomes the active
// modal window other than the one already up when this is called; gives up
// after the timeout. The returned flag says whether the handler ran.
template <typename W>
std::shared_ptr<bool> whenModal(std::function<void(W*)> handler, int timeoutMs = 5000)
{
    auto ran = std::make_shared<bool>(false);
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* window = qobject_cast<W*>(modal); window && modal != before.data()) {
            timer->stop();
            timer->deleteLater();
            *ran = true;
            handler(window);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return ran;
}

// What a message box showed.
struct BoxSeen {
    bool shown = false;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The window the box was modal to; only for comparing.
    const QWidget* owner = nullptr;
};

// Answers the next message box by pressing its button of the standard kind,
// and records what it said.
inline std::shared_ptr<BoxSeen> answerNextBox(QMessageBox::StandardButton button)
{
    auto seen = std::make_shared<BoxSeen>();
    whenModal<QMessageBox>([seen, button](QMessageBox* box) {
        seen->shown = true;
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->icon = box->icon();
        seen->owner = box->parentWidget();
        if (QAbstractButton* pressed = box->button(button))
            pressed->click();
        else
            box->reject();
    });
    return seen;
}

} // namespace vistamond::test
