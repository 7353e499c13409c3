// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The windows' widget type. Below the windows a parent window is only
// passed along to the prompter, never used, so no layer here needs Widgets.
class QWidget;

namespace vistamond::core {

// The title a message box carries when the caller gives none.
inline const QString programTitle = QStringLiteral("Vistamond");

enum class Answer { Yes, No };
enum class DefaultButton { Yes, No };
enum class MessageIcon { Exclamation, Information, Critical };

// Every question and warning the program asks goes through this seam: the
// windows answer it with message boxes, the tests with scripted answers and
// the command line on the terminal. Texts and titles are passed exactly as
// the user is to see them. The window whose command asks gives itself as the
// parent window, through ParentWindowScope, for as long as it asks.
class Prompter {
public:
    virtual ~Prompter() = default;

    // The window the questions and messages are shown over, or null for the
    // prompter's own choice. A prompter with no windows ignores it.
    QWidget* parentWindow() const { return m_parentWindow; }

    // Makes window the parent window of every question and message while
    // the scope lives, then gives back the one before.
    class ParentWindowScope {
    public:
        ParentWindowScope(Prompter& prompter, QWidget* window)
            : m_prompter(prompter), m_previous(prompter.m_parentWindow)
        {
            m_prompter.m_parentWindow = window;
        }
        ~ParentWindowScope() { m_prompter.m_parentWindow = m_previous; }
        ParentWindowScope(const ParentWindowScope&) = delete;
        ParentWindowScope& operator=(const ParentWindowScope&) = delete;

    private:
        Prompter& m_prompter;
        QWidget* m_previous;
    };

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

    // Progress of work made of steps each of which is whole on its own (the
    // sets of an import), which can therefore stop between two of them:
    // as progress, and false once the user has asked to stop. done == total
    // ends it. A prompter without a progress display never stops the work.
    virtual bool cancellableProgress(const QString& text, int done, int total)
    {
        progress(text, done, total);
        return true;
    }

private:
    QWidget* m_parentWindow = nullptr;
};

} // namespace vistamond::core
