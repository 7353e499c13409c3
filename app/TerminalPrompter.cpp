// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TerminalPrompter.h"

namespace vistamond::app {

// Puts yes-or-no questions and messages to a person through two text streams, asking again until a
// reply is understood. Both streams are held by reference, so they must outlive the prompter.
TerminalPrompter::TerminalPrompter(QTextStream& input, QTextStream& messages)
    : m_input(input), m_messages(messages)
{
}

core::Answer TerminalPrompter::ask(const QString& text, const QString& title,
                                   core::DefaultButton defaultButton)
{
    const bool yesIsDefault = defaultButton == core::DefaultButton::Yes;
    for (;;) {
        // The capital letter marks what an empty reply gives: [y/N] means No.
        m_messages << title << ": " << text << (yesIsDefault ? " [Y/n] " : " [y/N] ");
        m_messages.flush();
        QString answer;
        if (!m_input.readLineInto(&answer)) {
            // No Enter was typed at the end of the input, so this ends the prompt's line.
            m_messages << "\n";
            return yesIsDefault ? core::Answer::Yes : core::Answer::No;
        }
        // " YES " is compared as "yes"; a word such as "maybe" matches nothing below and the
        // question is put again.
        answer = answer.trimmed().toLower();
        if (answer.isEmpty()) {
            return yesIsDefault ? core::Answer::Yes : core::Answer::No;
        }
        if (answer == u"y" || answer == u"yes") {
            return core::Answer::Yes;
        }
        if (answer == u"n" || answer == u"no") {
            return core::Answer::No;
        }
    }
}

void TerminalPrompter::tell(const QString& text, const QString& title, core::MessageIcon icon)
{
    const char* kind = icon == core::MessageIcon::Information ? ""
                       : icon == core::MessageIcon::Critical  ? "error: "
                                                              : "warning: ";
    m_messages << title << ": " << kind << text << "\n";
    m_messages.flush();
}

} // namespace vistamond::app
