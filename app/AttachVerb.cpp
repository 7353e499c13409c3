// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "attach": makes a machine of a mounted Windows 95/98 drive or a
// disk image file; without a path, names the Windows drives mounted here.
#include "app/Verb.h"
#include "core/Settings.h"
#include "platform/AttachedMachines.h"

namespace vistamond::app {

// Reads the words in one pass, so the path and --name may come in either order. With no path it
// prints the drives found, and with one it attaches the path and then has the new machine
// remembered as the one to use. Wrong words end with 2 before the platform is asked anything,
// while an empty drive list or a failed attach ends with 1.
int attachVerb(VerbContext& context)
{
    QString path;
    QString name;
    const QStringList& words = context.arguments;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == u"--name") {
            // The next word is taken whatever it looks like, so "--name --x" gives the name "--x".
            if (i + 1 >= words.size() || words[i + 1].isEmpty()) {
                context.err << "vistamond: attach: --name needs a name\n";
                return 2;
            }
            name = words[++i];
        } else if (word.startsWith(u"--name=")) {
            // "--name=" is seven characters long, so "--name=Old" leaves "Old".
            name = word.mid(7);
            if (name.isEmpty()) {
                context.err << "vistamond: attach: --name needs a name\n";
                return 2;
            }
        } else if (word.startsWith(u"--")) {
            context.err << "vistamond: attach: unknown option " << word << "\n";
            return 2;
        } else if (path.isEmpty()) {
            // An empty word leaves the path empty, so a later word can still fill it.
            path = word;
        } else {
            context.err << "vistamond: attach takes one PATH (got " << path << " and " << word
                        << ")\n";
            return 2;
        }
    }

    if (path.isEmpty()) {
        const QStringList drives = platform::suggestedWindowsDrives();
        if (drives.isEmpty()) {
            context.err << "vistamond: attach: no Windows 95 or 98 drive is mounted here; give "
                           "the folder where the drive is mounted, or a disk image file\n";
            return 1;
        }
        context.out << "Windows 95/98 drives mounted here:\n";
        for (const QString& drive : drives) {
            context.out << "  " << drive << "\n";
        }
        context.out << "Attach one with: vistamond attach PATH [--name NAME]\n";
        return 0;
    }

    const platform::Result<QString> attached =
        platform::attachMachine(path, name, core::settingsKeyPath);
    if (!attached) {
        context.err << "vistamond: attach: " << attached.message() << "\n";
        return 1;
    }
    // The result's name is used from here on, because the name from the command line is empty when
    // --name was not given.
    const QString& machine = attached.value();
    context.out << "Attached=" << machine << "\n";
    context.out << "Folder=" << platform::attachedMachineFolder(machine) << "\n";
    // The machine is already attached at this point, so failing to remember it is a warning and
    // the verb still returns 0.
    if (const platform::Status remembered = platform::rememberMachine(machine); remembered) {
        context.out << "It is now the machine Vistamond uses; --machine selects another.\n";
    } else {
        context.err << "vistamond: warning: the choice of " << machine
                    << " could not be remembered: " << remembered.message()
                    << "; select it with --machine " << machine << "\n";
    }
    return 0;
}

} // namespace vistamond::app
