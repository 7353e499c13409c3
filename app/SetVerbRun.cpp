// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SetVerbRun.h"

#include "core/Program.h"
#include "install/StartUpActions.h"
#include "library/LibraryLock.h"
#include "platform/FileOps.h"

#include <unistd.h>

namespace vistamond::app {

// Runs the logo set verbs without a main window. The argument reader separates "--yes" from the
// verb's words and picks an answering mode, which the prompter then applies to each question the
// library or installer raises. A run shares that one prompter between both, loads the boot-logo
// switch and then the sets, and selects by name from what was loaded, so a start call has to come
// before a selection.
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
    // With YesToAll even a question whose default is No gets Yes; with DefaultButton, any default
    // other than Yes becomes No.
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
    // The wait is recognised by its exact text, and reports with a non-zero done are dropped, so
    // rising counts don't repeat the line.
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
    // "--yes" counts wherever it stands among the words and wins over the terminal check; with
    // neither case, the struct's initial Ask remains.
    if (yes) {
        read.answering = Answering::YesToAll;
    } else if (!isatty(STDIN_FILENO)) {
        read.answering = Answering::DefaultButton;
    }
    return read;
}

// Members are built in the header's declaration order: the library needs the prompter and trash,
// and the installer needs the library, so reordering those fields would hand over unbuilt objects.
SetVerbRun::SetVerbRun(VerbContext& verb, Answering answering)
    : m_verb(verb), m_prompter(verb.prompter, verb.err, answering),
      m_library(verb.program, m_prompter, m_trash), m_installer(m_library, verb.window)
{
}

void SetVerbRun::start()
{
    install::loadBootLogoSwitch(m_verb.program, m_installer.state());
    m_library.reload();
}

void SetVerbRun::startOn(const QString& setName)
{
    install::loadBootLogoSwitch(m_verb.program, m_installer.state());
    m_library.loadNamedSet(setName);
}

bool SetVerbRun::selectSet(const QString& name)
{
    // On FAT the set may be spelled otherwise than the name given.
    if (!m_library.model().findText(name) && m_library.model().count() == 1 &&
        platform::namesIgnoreCase(m_verb.program.machine, m_verb.program.settings.logoPath) &&
        m_library.model().text(0).compare(name, Qt::CaseInsensitive) == 0) {
        // Given "sunset" and a single row "Sunset", the row's own spelling is passed on, because
        // the given one was not found in the list.
        m_library.selectByName(m_library.model().text(0));
        return true;
    }
    if (!m_library.model().findText(name)) {
        m_verb.err << "vistamond: there is no logo set named '" << name << "' in "
                   << m_verb.program.settings.logoPath << "\n";
        return false;
    }
    m_library.selectByName(name);
    return true;
}

bool SetVerbRun::end()
{
    return m_installer.finishSession().ok();
}

} // namespace vistamond::app
