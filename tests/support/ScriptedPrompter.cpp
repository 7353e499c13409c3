// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ScriptedPrompter.h"

namespace vistamond::testing {

// Plays the user for code that asks and reports: each question or message is recorded with its
// parent window, and questions take their answers from the front of the list.
core::Answer ScriptedPrompter::ask(const QString& text, const QString& title,
                                   core::DefaultButton defaultButton)
{
    questions.append({text, title, defaultButton, parentWindow()});
    if (!answers.isEmpty()) {
        return answers.takeFirst();
    }
    return afterScript == AfterScript::DefaultButton && defaultButton == core::DefaultButton::Yes
               ? core::Answer::Yes
               : core::Answer::No;
}

void ScriptedPrompter::tell(const QString& text, const QString& title, core::MessageIcon icon)
{
    messages.append({text, title, icon, parentWindow()});
}

void ScriptedPrompter::progress(const QString& text, int done, int total)
{
    (void)text;
    (void)done;
    (void)total;
    ++progressReports;
}

bool ScriptedPrompter::cancellableProgress(const QString& text, int done, int total)
{
    (void)text;
    cancellableSteps << QStringLiteral("%1/%2").arg(done).arg(total);
    // With stopBeforeStep 3 and total 5, done 2 goes on, 3 and 4 stop, and 5 goes on because the
    // work is complete.
    return stopBeforeStep < 0 || done < stopBeforeStep || done >= total;
}

} // namespace vistamond::testing
