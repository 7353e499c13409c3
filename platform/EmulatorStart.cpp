// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AttachedMachines.h"

#include "platform/AttachedMachinesDetail.h"
#include "platform/HostFiles.h"
#include "platform/IniFile.h"
#include "platform/Machine.h"
#include "platform/QemuExport.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vistamond::platform {

using attach_detail::attachedSection;
using attach_detail::failure;
using attach_detail::fitsMachineIni;
using attach_detail::iniOfHostFile;

// Keeps an attached machine's emulator command in the attached section of its machine.ini and
// starts the emulator from it. startEmulator reads the command back, has emulatorArguments split
// it into words and put the disk's path in for {image}, and takes the first word as the program.
// Exports of the machine's images must be stopped before the process starts, because the emulator
// takes the disk over. An unset command reads as an empty text, which startEmulator reports as a
// failure of its own.
QString emulatorCommand(const Machine& machine)
{
    return iniOfHostFile(machine.iniFile()).value(attachedSection, QStringLiteral("Emulator"));
}

// Rewrites machine.ini as a whole with only this key changed. An empty command removes the key,
// and when there was no key the file is not written at all.
Status setEmulatorCommand(const Machine& machine, const QString& command)
{
    // Tested before the file is read, so a refused command leaves machine.ini as it was.
    if (!fitsMachineIni(command)) {
        return failure(FileError::BadFileName,
                       QStringLiteral("the emulator command cannot be written to machine.ini: it "
                                      "holds a line break or a blank before ';' or '#'"));
    }
    const QString file = machine.iniFile();
    const auto bytes = host::readWholeFile(file);
    if (!bytes) {
        return bytes.status();
    }
    IniFile ini(bytes.value());
    if (command.isEmpty()) {
        if (!ini.removeKey(attachedSection, QStringLiteral("Emulator"))) {
            return Status::success();
        }
    } else if (const Status set =
                   ini.setValue(attachedSection, QStringLiteral("Emulator"), command);
               !set) {
        return set;
    }
    return host::writeAtomically(file, ini.bytes());
}

// Never fails: a quote left open runs to the end of the command. With the source "/d/my disk.img",
// the command "qemu -hda {image}" gives three words, the last being "/d/my disk.img" with its
// blank.
QStringList emulatorArguments(const QString& command, const QString& source)
{
    // Words as a POSIX shell reads them: blanks separate, '...' keeps every
    // character, "..." keeps all but a backslash before " \ $ or `, and a
    // backslash outside quotes keeps the next character. {image} is put in
    // after the split, so a blank in the image's path stays in its word.
    QStringList arguments;
    QString word;
    // Kept apart from word, because '' makes a word that is empty and must still become an
    // argument.
    bool inWord = false;
    for (qsizetype at = 0; at < command.size(); ++at) {
        const QChar c = command[at];
        if (c == u'\'') {
            const qsizetype end = command.indexOf(u'\'', at + 1);
            const qsizetype stop = end < 0 ? command.size() : end;
            word += command.mid(at + 1, stop - at - 1);
            // Stands on the closing quote, or at the end when there is none; the loop's own step
            // then goes past it.
            at = stop;
            inWord = true;
        } else if (c == u'"') {
            for (++at; at < command.size() && command[at] != u'"'; ++at) {
                // Inside double quotes "a\"b" gives a"b, while "a\b" keeps its backslash.
                if (command[at] == u'\\' && at + 1 < command.size() &&
                    QStringView(u"\"\\$`").contains(command[at + 1])) {
                    ++at;
                }
                word += command[at];
            }
            inWord = true;
        } else if (c == u'\\') {
            if (at + 1 < command.size()) {
                word += command[++at];
            }
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord) {
                arguments.append(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to end it.
    if (inWord) {
        arguments.append(word);
    }
    for (QString& argument : arguments) {
        argument.replace(QLatin1String("{image}"), source);
    }
    return arguments;
}

// Gives the process id of the started emulator. Each refusal before the exports are stopped leaves
// them running.
Result<qint64> startEmulator(const Machine& machine)
{
    const AttachedMachine attached = attachmentOf(machine);
    if (attached.source.isEmpty()) {
        return Result<qint64>::failure(
            FileError::FileNotFound,
            QStringLiteral("this machine is not attached to a Windows disk; attach one with "
                           "vistamond attach IMAGE --emulator '%1'")
                .arg(exampleEmulatorCommand));
    }
    const QString command = emulatorCommand(machine);
    QStringList arguments = emulatorArguments(command, attached.source);
    // A command of blanks alone ends here too, so takeFirst below has a word to take.
    if (arguments.isEmpty()) {
        return Result<qint64>::failure(
            FileError::FileNotFound,
            QStringLiteral("no emulator command is set for the machine %1; set one with: "
                           "vistamond --machine %1 boot --emulator '%2'")
                .arg(attached.name, exampleEmulatorCommand));
    }
    const QString given = arguments.takeFirst();
    // A name with a slash is taken as a path and not looked up in PATH; if nothing is there,
    // startDetached fails instead.
    const QString program =
        given.contains(QLatin1Char('/')) ? given : QStandardPaths::findExecutable(given);
    if (program.isEmpty()) {
        return Result<qint64>::failure(
            FileError::FileNotFound,
            QStringLiteral("the emulator %1 is not installed (the machine's command is: %2)")
                .arg(given, command));
    }
    // The emulator takes the disk over: nothing of this run may hold it.
    for (const Drive& drive : machine.drives()) {
        if (drive.onImage()) {
            stopExport(drive.image);
        }
    }
    stopExport(attached.source);
    QProcess emulator;
    emulator.setProgram(program);
    emulator.setArguments(arguments);
    emulator.setWorkingDirectory(attached.image ? QFileInfo(attached.source).absolutePath()
                                                : attached.source);
    emulator.setStandardInputFile(QProcess::nullDevice());
    const QString log = machine.folder() + QStringLiteral("/emulator.log");
    // Opening for output empties the log of the run before. Errors go to the same file and must
    // append, or they would cut off what output wrote.
    emulator.setStandardOutputFile(log);
    emulator.setStandardErrorFile(log, QIODevice::Append);
    qint64 pid = 0;
    // Detached, so the emulator lives on after this QProcess object and this program end.
    if (!emulator.startDetached(&pid)) {
        return Result<qint64>::failure(
            FileError::PathFileAccess,
            QStringLiteral("%1 could not be started: %2").arg(program, emulator.errorString()));
    }
    return pid;
}

} // namespace vistamond::platform
