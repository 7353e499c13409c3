// SPDX-License-Identifier: GPL-3.0-or-later
// The verbs that change the logo library or the installed logos: "install",
// "random", "rename", "delete" and "import". Each loads as the main window
// does, runs the same operation as the window's command (with the named set
// selected first, as the window would have it), then the end sequence.
#include "app/SetVerbRun.h"
#include "app/Verb.h"
#include "core/FileServices.h"
#include "core/Program.h"
#include "install/Installing.h"
#include "library/LogoLayout.h"
#include "library/Maintenance.h"
#include "platform/Attributes.h"
#include "platform/Machine.h"
#include "platform/MachineLock.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace vistamond::app {

namespace {

// The verb's words after --yes is taken out, when there are exactly count.
std::optional<SetVerbArguments> wordsFor(VerbContext& verb, const char* name, int count,
                                         const char* usage)
{
    SetVerbArguments read = readSetVerbArguments(verb.arguments);
    if (read.words.size() != count) {
        verb.err << "vistamond: usage: vistamond " << name << ' ' << usage << "\n";
        return std::nullopt;
    }
    return read;
}

// A folder given on the command line: a drive path of the machine as it
// stands, anything else a host path, taken as the drive path that holds it.
std::optional<QString> folderOnMachine(VerbContext& verb, const QString& word)
{
    static const QRegularExpression drivePath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (drivePath.match(word).hasMatch()) {
        return word;
    }
    const QString host = QDir::cleanPath(QFileInfo(word).absoluteFilePath());
    const std::optional<QString> onMachine = verb.program.machine.drivePath(host);
    if (!onMachine) {
        verb.err << "vistamond: " << word << " is on no drive of the machine\n";
    }
    return onMachine;
}

// Loads as the main window does, with the one set named by the first word
// in the list (none of these verbs needs the others), and selects it as a
// click in the list would; nothing (the error written) when there is no
// set of that name.
std::unique_ptr<SetVerbRun> startOnNamedSet(VerbContext& verb, const SetVerbArguments& read)
{
    auto run = std::make_unique<SetVerbRun>(verb, read.answering);
    run->startOn(read.words[0]);
    if (!run->selectSet(read.words[0])) {
        return nullptr;
    }
    return run;
}

// The machine's lock for a whole install or random run: from the listing the
// set is found in, through the install, to the end sequence that saves it as
// the default set, so that two runs at once give one set's files and that
// set's name. A wait is said on standard error; after the lock's patience
// the verb gives up.
std::optional<platform::MachineLock> lockForInstall(VerbContext& verb)
{
    platform::Result<platform::MachineLock> lock =
        platform::MachineLock::acquire(verb.program.machine, [&verb] {
            verb.err << "vistamond: " << install::waitingForMachineText << "\n";
            verb.err.flush();
        });
    if (!lock) {
        verb.err << "vistamond: " << lock.message() << "\n";
        return std::nullopt;
    }
    return std::move(lock).value();
}

} // namespace

int installVerb(VerbContext& verb)
{
    const auto read = wordsFor(verb, "install", 1, "NAME [--yes]");
    if (!read) {
        return 2;
    }
    const auto lock = lockForInstall(verb);
    if (!lock) {
        return 1;
    }
    const std::unique_ptr<SetVerbRun> run = startOnNamedSet(verb, *read);
    if (!run) {
        return 1;
    }
    const install::InstallOutcome outcome = run->installer().installSelected();
    const bool ended = run->end();
    if (outcome != install::InstallOutcome::Installed || !ended) {
        // The warning has named the cause.
        return 1;
    }
    verb.out << "Installed " << run->library().selectedName().value_or(read->words[0]) << "\n";
    return 0;
}

int randomVerb(VerbContext& verb)
{
    const auto read = wordsFor(verb, "random", 0, "[--yes]");
    if (!read) {
        return 2;
    }
    const auto lock = lockForInstall(verb);
    if (!lock) {
        return 1;
    }
    SetVerbRun run(verb, read->answering);
    run.start();
    const install::InstallOutcome outcome = run.installer().installRandom();
    if (!run.end()) {
        return 1;
    }
    switch (outcome) {
    case install::InstallOutcome::NothingToDo:
        verb.out << "There is no other logo set to change to.\n";
        return 0;
    case install::InstallOutcome::NotInstalled:
        return 1;
    case install::InstallOutcome::Installed:
        break;
    }
    verb.out << "Installed " << run.program().defaultSetName() << "\n";
    return 0;
}

int renameVerb(VerbContext& verb)
{
    const auto read = wordsFor(verb, "rename", 2, "OLD NEW [--yes]");
    if (!read) {
        return 2;
    }
    // Windows drops a name's trailing dots and blanks, and its shell its
    // leading blanks: the folder would get another name than the one asked
    // for, so such a name is refused before anything runs.
    const QString& wanted = read->words[1];
    if (library::folderNameAsKept(wanted) != wanted || wanted.startsWith(u' ')) {
        verb.err << "vistamond: \"" << wanted
                 << "\": a set's name cannot begin with a blank or end with a dot or a blank "
                    "(Windows would change it); nothing was renamed\n";
        return 1;
    }
    const std::unique_ptr<SetVerbRun> run = startOnNamedSet(verb, *read);
    if (!run) {
        return 1;
    }
    library::LogoLibrary& library = run->library();
    const auto edit = library.beginRename();
    const library::EditOutcome outcome =
        edit ? library.finishRename(*edit, read->words[1]) : library::EditOutcome::Cancelled;
    if (!run->end()) {
        return 1;
    }
    if (outcome == library::EditOutcome::Cancelled) {
        verb.err << "vistamond: " << read->words[0] << " was not renamed\n";
        return 1;
    }
    verb.out << "Renamed " << read->words[0] << " to " << read->words[1] << "\n";
    return 0;
}

int deleteVerb(VerbContext& verb)
{
    const auto read = wordsFor(verb, "delete", 1, "NAME [--yes]");
    if (!read) {
        return 2;
    }
    const QString& name = read->words[0];
    const std::unique_ptr<SetVerbRun> run = startOnNamedSet(verb, *read);
    if (!run) {
        return 1;
    }
    run->library().deleteSelected();
    const bool listed = run->list().findText(name).has_value();
    // The window lets a folder that could not be emptied come back at the
    // next refresh; the command line says so at once.
    // Only a folder of exactly that name counts: "Set01" beside a deleted
    // "set01" is another set.
    const auto left =
        core::listNames(run->program(), run->program().settings.logoPath + name, core::foldersMask);
    const bool folderLeft = left && left->contains(name);
    if (!run->end()) {
        return 1;
    }
    if (listed) {
        verb.err << "vistamond: " << name << " was not deleted\n";
        return 1;
    }
    if (folderLeft) {
        verb.err << "vistamond: the folder of " << name << " could not be removed completely\n";
        return 1;
    }
    verb.out << "Deleted " << name << "\n";
    return 0;
}

int importVerb(VerbContext& verb)
{
    const SetVerbArguments read = readSetVerbArguments(verb.arguments);
    if (read.words.isEmpty()) {
        verb.err << "vistamond: usage: vistamond import FOLDER... [--yes]\n";
        return 2;
    }
    QStringList folders;
    for (const QString& word : read.words) {
        const std::optional<QString> folder = folderOnMachine(verb, word);
        if (!folder) {
            return 1;
        }
        // What is not a folder is an error of its own, said before the
        // first use or anything else runs.
        // (A name Windows cannot hold as it stands is the import's to
        // name.)
        const QString name = QFileInfo(QString(*folder).replace(u'\\', u'/')).fileName();
        const auto spelled = platform::checkComponentName(name);
        const auto attributes = spelled && spelled.value() == name
                                    ? platform::attributes(verb.program.machine, *folder)
                                    : platform::Result<quint32>(platform::Attribute::Directory);
        if (!attributes && (attributes.error() == platform::FileError::FileNotFound ||
                            attributes.error() == platform::FileError::PathNotFound)) {
            verb.err << "vistamond: " << word << ": no such folder; nothing was imported\n";
            return 1;
        }
        if (attributes && !(attributes.value() & platform::Attribute::Directory)) {
            verb.err << "vistamond: " << word << " is not a folder; nothing was imported\n";
            return 1;
        }
        folders.append(*folder);
    }
    SetVerbRun run(verb, read.answering);
    run.start();
    const library::ImportReport report = run.library().importFolders(folders);
    const bool ended = run.end();
    // Only the sets that arrived whole are counted; what was left out has
    // been named in the warning.
    const int added = report.added;
    verb.out << "Imported " << added << (added == 1 ? " new logo set" : " new logo sets") << "\n";
    if (report.failed) {
        verb.err << "vistamond: not every folder was imported\n";
        return 1;
    }
    return ended ? 0 : 1;
}

} // namespace vistamond::app
