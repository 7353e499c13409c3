// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vistamond::core {

// The title a message box carries when the caller gives none.
inline const QString programTitle = QStringLiteral("Vistamond");

enum class Answer { Yes, No };
enum class DefaultButton { Yes, No };
enum class MessageIcon { Exclamation, Information, Critical };

// Every question and warning the program asks goes through this seam: the
// windows answer it with message boxes, the tests with scripted answers and
// the command line on the terminal. Texts and titles are passed exactly as
// the user is to see them.
class Prompter {
public:
    virtual ~Prompter() = default;

    // A Yes/No question with the question icon.
    virtual Answer ask(const QString& text, const QString& title, DefaultButton defaultButton) = 0;

    // A message with one OK button; warnings use the exclamation icon.
    virtual void tell(const QString& text, const QString& title, MessageIcon icon) = 0;

    void warn(const QString& text, const QString& title = programTitle)
    {
        tell(text, title, MessageIcon::Exclamation);
    }

    // Progress of a longer file operation (the Trash); done runs 0..total.
    // A prompter without a progress display ignores it.
    virtual void progress(const QString& text, int done, int total)
    {
        (void)text;
        (void)done;
        (void)total;
    }
};

} // namespace vistamond::core
