// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Prompter.h"

#include <QPointer>
#include <QWidget>

class QProgressDialog;

namespace vistamond::ui {

// The windows' answer to the prompter seam: every question and warning is a
// modal message box over the parent window the asking window passed (else
// over the owner), with the exact text, icon, buttons and default button the
// caller gives, and the program's title when the caller gives none.
class MessageBoxPrompter : public core::Prompter {
public:
    explicit MessageBoxPrompter(QWidget* owner = nullptr);
    ~MessageBoxPrompter() override;

    // The window the boxes open over when no parent window is passed.
    QWidget* owner() const { return m_owner; }

    core::Answer ask(const QString& text, const QString& title,
                     core::DefaultButton defaultButton) override;
    void tell(const QString& text, const QString& title, core::MessageIcon icon) override;
    // A progress dialog, shown only once the work has lasted half a second
    // (quick work shows nothing). Cancellable work has a Cancel button;
    // while it runs, the progress of its steps goes into its text.
    void progress(const QString& text, int done, int total) override;
    bool cancellableProgress(const QString& text, int done, int total) override;

    // How long work runs before its progress dialog shows.
    static constexpr int progressDelayMilliseconds = 500;
    // The object name of the progress dialog.
    static constexpr const char* progressObjectName = "VistamondProgress";

    // The object name every box of this prompter carries, so that a test
    // (or an accessibility tool) can find the box among the top-level widgets.
    static constexpr const char* boxObjectName = "VistamondMessageBox";

private:
    QWidget* boxParent() const;
    QProgressDialog* makeProgressDialog(bool cancellable);

    QPointer<QWidget> m_owner;
    QProgressDialog* m_progress = nullptr;
    // The cancellable work's dialog and its own text, under which its
    // steps' progress is shown.
    QProgressDialog* m_batch = nullptr;
    QString m_batchText;
};

} // namespace vistamond::ui
