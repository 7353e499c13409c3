// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>

namespace vistamond::ui {

namespace {

// Puts the program's questions, messages and progress into Qt dialogs. Questions and messages run
// a modal box on the stack and return once it is closed, while progress dialogs live on the heap
// between calls. Each progress call creates its dialog at the first unfinished step and deletes it
// once done reaches total or total is not positive. While cancellable work has its dialog in
// m_batch, plain progress writes into that one instead of opening a second.
QString titleOrProgram(const QString& title)
{
    return title.isEmpty() ? core::programTitle : title;
}

// The switch has no default, so a value outside the three cases gets a box without an icon.
QMessageBox::Icon boxIcon(core::MessageIcon icon)
{
    switch (icon) {
    case core::MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case core::MessageIcon::Information:
        return QMessageBox::Information;
    case core::MessageIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageBoxPrompter::MessageBoxPrompter(QWidget* owner) : m_owner(owner) {}

// The window passed for the call wins over the owner. m_owner is a QPointer, so an owner already
// destroyed reads as null and the box opens without a parent.
QWidget* MessageBoxPrompter::boxParent() const
{
    if (QWidget* window = parentWindow()) {
        return window;
    }
    return m_owner;
}

MessageBoxPrompter::~MessageBoxPrompter()
{
    delete m_progress;
    delete m_batch;
}

core::Answer MessageBoxPrompter::ask(const QString& text, const QString& title,
                                     core::DefaultButton defaultButton)
{
    QMessageBox box(QMessageBox::Question, titleOrProgram(title), text,
                    QMessageBox::Yes | QMessageBox::No, boxParent());
    box.setObjectName(QString::fromLatin1(boxObjectName));
    box.setDefaultButton(defaultButton == core::DefaultButton::Yes ? QMessageBox::Yes
                                                                   : QMessageBox::No);
    // Escape and the close box answer No, as they do in every Yes/No box.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? core::Answer::Yes : core::Answer::No;
}

void MessageBoxPrompter::tell(const QString& text, const QString& title, core::MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), titleOrProgram(title), text, QMessageBox::Ok, boxParent());
    box.setObjectName(QString::fromLatin1(boxObjectName));
    box.exec();
}

QProgressDialog* MessageBoxPrompter::makeProgressDialog(bool cancellable)
{
    auto* dialog = new QProgressDialog(boxParent());
    dialog->setObjectName(QString::fromLatin1(progressObjectName));
    dialog->setWindowTitle(core::programTitle);
    if (!cancellable) {
        // QProgressDialog makes a Cancel button by itself; a null button removes it.
        dialog->setCancelButton(nullptr);
    }
    dialog->setWindowModality(Qt::WindowModal);
    // A dialog that flashes up for a moment would only distract.
    dialog->setMinimumDuration(progressDelayMilliseconds);
    // Both are on by default and would reset and hide the dialog at its maximum; here the progress
    // calls decide when it ends.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    return dialog;
}

void MessageBoxPrompter::progress(const QString& text, int done, int total)
{
    if (m_batch) {
        // A step of cancellable work: its own progress in the same dialog.
        m_batch->setLabelText(total > 0 && done < total ? m_batchText + u'\n' + text : m_batchText);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    if (total <= 0 || done >= total) {
        delete m_progress;
        m_progress = nullptr;
        return;
    }
    if (!m_progress) {
        m_progress = makeProgressDialog(false);
    }
    m_progress->setLabelText(text);
    m_progress->setMaximum(total);
    m_progress->setValue(done);
    // Lets the dialog paint between the caller's steps; clicks and keys stay queued meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// False means that the user cancelled. A finishing call, such as 5 of 5 or a total of 0, deletes
// the dialog and answers true without asking it.
bool MessageBoxPrompter::cancellableProgress(const QString& text, int done, int total)
{
    if (total <= 0 || done >= total) {
        delete m_batch;
        m_batch = nullptr;
        return true;
    }
    if (!m_batch) {
        m_batch = makeProgressDialog(true);
        m_batch->setMaximum(total);
    }
    // Kept so that progress can put a step's line below it and restore it alone when the step
    // ends.
    m_batchText = text;
    m_batch->setLabelText(text);
    m_batch->setValue(done);
    // The Cancel button is clicked with the mouse or the keyboard: user
    // input is taken here, and the dialog, window-modal, keeps it from the
    // window below.
    QApplication::processEvents();
    return !m_batch->wasCanceled();
}

} // namespace vistamond::ui
