// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Prompter.h"

#include <QTextStream>

namespace vistamond::app {

// Asks the command line's questions on the terminal: the question goes to
// standard error and the answer is read from standard input ("y" or "n");
// an empty answer or the end of the input takes the default button.
// Messages go to standard error with their title. The terminal has no
// windows, so a parent window passed is ignored.
class TerminalPrompter final : public core::Prompter {
public:
    TerminalPrompter(QTextStream& input, QTextStream& messages);

    core::Answer ask(const QString& text, const QString& title,
                     core::DefaultButton defaultButton) override;
    void tell(const QString& text, const QString& title, core::MessageIcon icon) override;

private:
    QTextStream& m_input;
    QTextStream& m_messages;
};

} // namespace vistamond::app
