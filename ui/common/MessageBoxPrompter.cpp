// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>

namespace vistamond::ui {

namespace {

// Turns the core's questions, messages and progress reports into Qt dialogs. The boxes of ask and
// tell live on the stack and block in exec until they are closed. The progress dialog outlasts its
// call: the first unfinished report creates it, later ones reuse it, and the report that reaches
// the total deletes it.
QString titleOrProgram(const QString& title)
{
    return title.isEmpty() ? core::programTitle : title;
}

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

QWidget* MessageBoxPrompter::boxParent() const
{
    // The window set for the call comes first. m_owner is a QPointer, so it reads as null once the
    // owner is gone, and the box then opens without a parent.
    if (QWidget* window = parentWindow())
        return window;
    return m_owner;
}

MessageBoxPrompter::~MessageBoxPrompter()
{
    delete m_progress;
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

void MessageBoxPrompter::progress(const QString& text, int done, int total)
{
    // A report of 3 out of 10 shows the bar, while 10 out of 10, or a total of 0, takes it away.
    if (total <= 0 || done >= total) {
        delete m_progress;
        m_progress = nullptr;
        return;
    }
    if (!m_progress) {
        m_progress = new QProgressDialog(boxParent());
        m_progress->setWindowTitle(core::programTitle);
        m_progress->setCancelButton(nullptr);
        m_progress->setWindowModality(Qt::WindowModal);
        // Without this, Qt would hold the dialog back for its default delay.
        m_progress->setMinimumDuration(0);
    }
    m_progress->setLabelText(text);
    m_progress->setMaximum(total);
    m_progress->setValue(done);
    // The caller keeps the thread busy between reports, so painting is let through here, while
    // user input stays queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vistamond::ui
