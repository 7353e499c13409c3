// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SetVerbRun.h"

#include "core/Program.h"
#include "install/StartUpActions.h"
#include "library/LibraryLock.h"
#include "library/SetListing.h"

#include <unistd.h>

namespace vistamond::app {

VerbPrompter::VerbPrompter(core::Prompter& terminal, QTextStream& messages, Answering answering)
    : m_terminal(terminal), m_messages(messages), m_answering(answering)
{
}

core::Answer VerbPrompter::ask(const QString& text, const QString& title,
                               core::DefaultButton defaultButton)
{
    if (m_answering == Answering::Ask) {
        return m_terminal.ask(text, title, defaultButton);
    }
    const core::Answer answer =
        m_answering == Answering::YesToAll || defaultButton == core::DefaultButton::Yes
            ? core::Answer::Yes
            : core::Answer::No;
    m_messages << title << ": " << text << " " << (answer == core::Answer::Yes ? "Yes" : "No")
               << "\n";
    m_messages.flush();
    return answer;
}

void VerbPrompter::tell(const QString& text, const QString& title, core::MessageIcon icon)
{
    m_terminal.tell(text, title, icon);
}

void VerbPrompter::progress(const QString& text, int done, int total)
{
    if (text == library::waitingForLockText && done == 0 && total > 0) {
        m_messages << "vistamond: " << text << "\n";
        m_messages.flush();
    }
}

SetVerbArguments readSetVerbArguments(const QStringList& arguments)
{
    SetVerbArguments read;
    bool yes = false;
    for (const QString& word : arguments) {
        if (word == QLatin1String("--yes")) {
            yes = true;
        } else {
            read.words.append(word);
        }
    }
    if (yes) {
        read.answering = Answering::YesToAll;
    } else if (!isatty(STDIN_FILENO)) {
        read.answering = Answering::DefaultButton;
    }
    return read;
}

SetVerbRun::SetVerbRun(VerbContext& verb, Answering answering)
    : m_verb(verb), m_prompter(verb.prompter, verb.err, answering)
{
}

void SetVerbRun::start()
{
    install::loadBootLogoSwitch(m_verb.program, m_state);
    library::LibraryContext library = context().library();
    library::reloadSets(library);
}

bool SetVerbRun::selectSet(const QString& name)
{
    if (!m_list.findText(name)) {
        m_verb.err << "vistamond: there is no logo set named '" << name << "' in "
                   << m_verb.program.settings.logoPath << "\n";
        return false;
    }
    library::LibraryContext library = context().library();
    library::selectSetByName(library, name);
    return true;
}

bool SetVerbRun::end()
{
    install::InstallContext run = context();
    return install::finishSession(run).ok();
}

install::InstallContext SetVerbRun::context()
{
    return {m_verb.program, m_list, m_window, m_prompter, m_trash, m_state, m_verb.window};
}

} // namespace vistamond::app
