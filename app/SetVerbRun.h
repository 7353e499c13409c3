// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the logo set verbs share: the main window's loading without a
// window (boot-logo switch, set listing), the set list, the question seam
// with --yes, and the end sequence.

#include "app/Verb.h"
#include "core/Prompter.h"
#include "install/Installer.h"
#include "library/LogoLibrary.h"
#include "library/SetListModel.h"
#include "platform/Trash.h"

#include <QString>
#include <QStringList>

namespace vistamond::app {

enum class Answering {
    // Ask on the terminal.
    Ask,
    // --yes: every question is answered Yes.
    YesToAll,
    // No terminal to ask on: every question takes its default button.
    DefaultButton,
};

// Answers the questions as the command line asked for, and writes each
// question it answers by itself to the messages, so the run can be followed.
class VerbPrompter final : public core::Prompter {
public:
    VerbPrompter(core::Prompter& terminal, QTextStream& messages, Answering answering);

    core::Answer ask(const QString& text, const QString& title,
                     core::DefaultButton defaultButton) override;
    void tell(const QString& text, const QString& title, core::MessageIcon icon) override;
    // Copies and deletes show no progress on the terminal; only the wait for
    // another copy of the program is written, so a pause is explained.
    void progress(const QString& text, int done, int total) override;

private:
    core::Prompter& m_terminal;
    QTextStream& m_messages;
    Answering m_answering;
};

// The verb's own words with "--yes" taken out, and how questions are
// answered: --yes, else the terminal when standard input is one, else the
// default buttons.
struct SetVerbArguments {
    QStringList words;
    Answering answering = Answering::Ask;
};
SetVerbArguments readSetVerbArguments(const QStringList& arguments);

class SetVerbRun {
public:
    SetVerbRun(VerbContext& verb, Answering answering);

    // The rest of the main window's loading: the boot configuration file and
    // its switch, then the set listing.
    void start();

    // start() for a verb that acts on one named set: the set list holds that
    // set alone (or nothing when there is none), the default set as start()
    // would leave it.
    void startOn(const QString& setName);

    // Selects the set as a click in the list would. False, with the error
    // written, when there is no set of that name.
    bool selectSet(const QString& name);

    // The end sequence, as closing the main window runs it. False when a
    // step failed; the prompter has told what did not happen.
    [[nodiscard]] bool end();

    library::LogoLibrary& library() { return m_library; }
    install::Installer& installer() { return m_installer; }
    library::SetListModel& list() { return m_library.model(); }
    core::Program& program() { return m_verb.program; }

private:
    VerbContext& m_verb;
    VerbPrompter m_prompter;
    platform::Trash m_trash;
    library::LogoLibrary m_library;
    install::Installer m_installer;
};

} // namespace vistamond::app
