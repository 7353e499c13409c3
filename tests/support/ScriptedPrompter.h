// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A prompter for tests: answers questions from a script given in advance
// and keeps every question and message it was shown.

#include "core/Prompter.h"

#include <QList>
#include <QString>

namespace vistamond::testing {

class ScriptedPrompter : public core::Prompter {
public:
    struct Question {
        QString text;
        QString title;
        core::DefaultButton defaultButton;
        // The parent window passed for it, or null.
        QWidget* parentWindow;
    };
    struct Message {
        QString text;
        QString title;
        core::MessageIcon icon;
        QWidget* parentWindow;
    };

    // How a question is answered once the script is used up.
    enum class AfterScript { DefaultButton, No };

    ScriptedPrompter() = default;
    explicit ScriptedPrompter(QList<core::Answer> answers) : answers(std::move(answers)) {}
    explicit ScriptedPrompter(AfterScript afterScript) : afterScript(afterScript) {}

    // Each question takes the next answer; once the script is used up, a
    // question is answered with its default button, or No.
    core::Answer ask(const QString& text, const QString& title,
                     core::DefaultButton defaultButton) override;
    void tell(const QString& text, const QString& title, core::MessageIcon icon) override;
    void progress(const QString& text, int done, int total) override;
    // Records the step; asks to stop once stopBeforeStep steps are done.
    bool cancellableProgress(const QString& text, int done, int total) override;

    AfterScript afterScript = AfterScript::DefaultButton;
    QList<core::Answer> answers;
    QList<Question> questions;
    QList<Message> messages;
    int progressReports = 0;
    // The cancellable reports, as "done/total", and the step before which
    // the work is asked to stop (-1: never).
    QStringList cancellableSteps;
    int stopBeforeStep = -1;
};

} // namespace vistamond::testing
