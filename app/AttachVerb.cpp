// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "attach": makes a machine of a mounted Windows 95/98 drive or a
// disk image file; without a path, names the Windows drives mounted here.
#include "app/Verb.h"
#include "core/Settings.h"
#include "platform/AttachedMachines.h"

namespace vistamond::app {

// Reads the words in one pass into a path and a set of options, and leaves the disk work to the
// platform functions. A malformed word ends the verb with 2 before anything is attached. Without a
// path it lists the mounted drives, or returns 1 when there are none. With one, it attaches the
// machine, prints the notes gathered on the way, and then has the new machine remembered as the
// one in use. Results go to the output stream, notes and errors to the error stream.
int attachVerb(VerbContext& context)
{
    QString path;
    platform::AttachOptions options;
    const QStringList& words = context.arguments;
    // An option's value: after '=' or the next word.
    const auto valueOf = [&](qsizetype& i, const QString& option, QString& value) -> bool {
        const QString& word = words[i];
        if (word.startsWith(option + QLatin1Char('='))) {
            // For "--name=Win98" the option has 6 characters, so the value starts at index 7, just
            // after the '='.
            value = word.mid(option.size() + 1);
        } else if (i + 1 < words.size()) {
            // Moves the caller's index too, so that the loop steps over the value instead of
            // reading it as the path.
            value = words[++i];
        } else {
            value.clear();
        }
        // An empty value, as in "--name=", counts as a missing one.
        return !value.isEmpty();
    };
    // Takes the option alone or followed by '=', so "--names" does not pass for "--name" and ends
    // as an unknown option.
    const auto isOption = [](const QString& word, const char* option) {
        return word == QLatin1String(option) ||
               word.startsWith(QLatin1String(option) + QLatin1Char('='));
    };
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        QString value;
        if (isOption(word, "--name")) {
            if (!valueOf(i, QStringLiteral("--name"), value)) {
                context.err << "vistamond: attach: --name needs a name\n";
                return 2;
            }
            options.name = value;
        } else if (isOption(word, "--partition")) {
            bool number = false;
            if (valueOf(i, QStringLiteral("--partition"), value)) {
                options.partition = value.toInt(&number);
            }
            // The flag stays false when the value is missing or not a number, so this one test
            // refuses both, as well as 0 and negative numbers.
            if (!number || options.partition < 1) {
                context.err << "vistamond: attach: --partition needs a partition number (1-4 "
                               "primary, 5 and up logical)\n";
                return 2;
            }
        } else if (isOption(word, "--drive")) {
            // The size is tested before the characters are read, since at() needs a valid index.
            // "d=/a.img" passes and is stored as drive D with the path "/a.img".
            if (!valueOf(i, QStringLiteral("--drive"), value) || value.size() < 3 ||
                value.at(1) != u'=' || !value.at(0).isLetter()) {
                context.err << "vistamond: attach: --drive needs LETTER=PATH, such as "
                               "D=/path/second.img\n";
                return 2;
            }
            options.drives.append({value.at(0).toUpper(), value.mid(2)});
        } else if (isOption(word, "--emulator")) {
            if (!valueOf(i, QStringLiteral("--emulator"), value)) {
                context.err << "vistamond: attach: --emulator needs a command, such as "
                               "'qemu-system-i386 -m 64 -hda {image}'\n";
                return 2;
            }
            options.emulator = value;
        } else if (word.startsWith(u"--")) {
            context.err << "vistamond: attach: unknown option " << word << "\n";
            return 2;
        } else if (path.isEmpty()) {
            path = word;
        } else {
            context.err << "vistamond: attach takes one PATH (got " << path << " and " << word
                        << ")\n";
            return 2;
        }
    }

    // Options given without a path are checked for form above but otherwise have no effect here.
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
            if (platform::mountTypeOf(drive) == u"fuse.fusefat") {
                context.out << "    (fusefat: attach the disk image itself; fusefat writes "
                               "short names Windows does not find)\n";
            }
        }
        context.out << "Attach one with: vistamond attach PATH [--name NAME]\n";
        return 0;
    }

    QStringList notes;
    const platform::Result<QString> attached =
        platform::attachMachine(path, options, core::settingsKeyPath, &notes);
    if (!attached) {
        context.err << "vistamond: attach: " << attached.message() << "\n";
        return 1;
    }
    for (const QString& note : notes) {
        context.err << "vistamond: attach: " << note << "\n";
    }
    const QString& machine = attached.value();
    context.out << "Attached=" << machine << "\n";
    context.out << "Folder=" << platform::attachedMachineFolder(machine) << "\n";
    // The machine is attached by now, so failing to remember it is only a warning and the verb
    // still returns 0.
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
