// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Shell.h"

#include "platform/HostFiles.h"
#include "platform/Machine.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>

namespace vistamond::platform {

// Turns folders, web and mail addresses and Windows command lines into host programs to start.
// Each opening function checks its input, builds a program with a list of arguments, and ends in
// startOrFail, which makes a Status of the ProgramStarter's answer. startCommandLine first cuts
// the line up with splitCommandLine, maps drive paths to host paths through Machine, and turns to
// paintStandIn when the Windows folder's pbrush.exe is not a plain file.
bool ProcessStarter::startDetached(const QString& program, const QStringList& arguments,
                                   const QString& workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

QStringList splitCommandLine(const QString& commandLine)
{
    QStringList arguments;
    qsizetype at = 0;
    const qsizetype size = commandLine.size();
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (at < size && isBlank(commandLine[at])) {
        ++at;
    }
    if (at == size) {
        return arguments;
    }

    // The program name: quotes group, backslashes are plain characters.
    QString program;
    bool quoted = false;
    for (; at < size; ++at) {
        const QChar c = commandLine[at];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && isBlank(c)) {
            break;
        }
        program += c;
    }
    arguments.append(program);

    while (true) {
        while (at < size && isBlank(commandLine[at])) {
            ++at;
        }
        if (at >= size) {
            break;
        }
        QString argument;
        quoted = false;
        while (at < size) {
            const QChar c = commandLine[at];
            if (!quoted && isBlank(c)) {
                break;
            }
            if (c == QLatin1Char('\\')) {
                qsizetype count = 0;
                while (at < size && commandLine[at] == QLatin1Char('\\')) {
                    ++count;
                    ++at;
                }
                if (at < size && commandLine[at] == QLatin1Char('"')) {
                    argument += QString(count / 2, QLatin1Char('\\'));
                    if (count % 2 == 1) {
                        argument += QLatin1Char('"');
                        ++at;
                    }
                } else {
                    argument += QString(count, QLatin1Char('\\'));
                }
                continue;
            }
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote is one literal quote.
                if (quoted && at + 1 < size && commandLine[at + 1] == QLatin1Char('"')) {
                    argument += QLatin1Char('"');
                    at += 2;
                    continue;
                }
                quoted = !quoted;
                ++at;
                continue;
            }
            argument += c;
            ++at;
        }
        arguments.append(argument);
    }
    return arguments;
}

namespace {

Status startOrFail(ProgramStarter& starter, const QString& program, const QStringList& arguments,
                   const QString& what)
{
    if (starter.startDetached(program, arguments, {})) {
        return Status::success();
    }
    return Status::failure(FileError::FileNotFound,
                           QStringLiteral("%1 could not be started").arg(what));
}

bool looksLikeDrivePath(const QString& text)
{
    // isLetter also accepts letters beyond ASCII, hence the bound of 128. C:\x and C:/x pass; C:
    // and C:x do not, as the third character must be a separator.
    return text.size() >= 3 && text[0].isLetter() && text[0].unicode() < 128 &&
           text[1] == QLatin1Char(':') &&
           (text[2] == QLatin1Char('\\') || text[2] == QLatin1Char('/'));
}

bool isPlainFile(const QString& host)
{
    const auto info = host::statPath(host);
    return info && S_ISREG(info->st_mode);
}

} // namespace

Status openFolder(const Machine& machine, ProgramStarter& starter, const QString& drivePath)
{
    const auto host = machine.hostPath(drivePath);
    if (!host) {
        return host.status();
    }
    if (!host::isFolder(host.value())) {
        return Status::failure(FileError::PathNotFound,
                               QStringLiteral("%1: folder not found").arg(drivePath));
    }
    return startOrFail(starter, QStringLiteral("xdg-open"),
                       {QUrl::fromLocalFile(host.value()).toString(QUrl::FullyEncoded)},
                       QStringLiteral("The file manager (xdg-open)"));
}

Status openAddress(ProgramStarter& starter, const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !(scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                            scheme == QLatin1String("mailto"))) {
        return Status::failure(FileError::BadFileName,
                               QStringLiteral("\"%1\" is not a web or mail address").arg(address));
    }
    return startOrFail(starter, QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)},
                       QStringLiteral("The desktop's handler (xdg-open)"));
}

QStringList paintStandIn(const Machine& machine)
{
    if (!machine.paintCommand().isEmpty()) {
        return QProcess::splitCommand(machine.paintCommand());
    }
    for (const char* name : {"kolourpaint", "pinta", "mtpaint", "gimp"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty()) {
            return {found};
        }
    }
    return {};
}

Status startCommandLine(const Machine& machine, ProgramStarter& starter, const QString& commandLine)
{
    QStringList arguments = splitCommandLine(commandLine);
    if (arguments.isEmpty() || arguments.first().isEmpty()) {
        return Status::failure(FileError::FileNotFound,
                               QStringLiteral("the command line is empty"));
    }
    const QString program = arguments.takeFirst();
    if (!looksLikeDrivePath(program)) {
        return Status::failure(
            FileError::FileNotFound,
            QStringLiteral("\"%1\" is not a program of the machine").arg(program));
    }
    const auto host = machine.hostPath(program);
    if (!host) {
        return host.status();
    }

    for (QString& argument : arguments) {
        if (!looksLikeDrivePath(argument)) {
            continue;
        }
        if (const auto resolved = machine.hostPath(argument)) {
            argument = resolved.value();
        }
    }

    if (!isPlainFile(host.value())) {
        const auto paint =
            machine.hostPath(machine.windowsFolder() + QStringLiteral("\\pbrush.exe"));
        if (paint && paint.value() == host.value()) {
            QStringList standIn = paintStandIn(machine);
            if (standIn.isEmpty()) {
                return Status::failure(
                    FileError::FileNotFound,
                    QStringLiteral("There is no Paint program: set Paint= in [Programs] of %1, or "
                                   "install kolourpaint, pinta, mtpaint or gimp")
                        .arg(machine.iniFile()));
            }
            const QString paintProgram = standIn.takeFirst();
            return startOrFail(starter, paintProgram, standIn + arguments,
                               QStringLiteral("Paint (%1)").arg(paintProgram));
        }
        return Status::failure(FileError::FileNotFound,
                               QStringLiteral("%1: program not found").arg(program));
    }
    return startOrFail(starter, host.value(), arguments, program);
}

} // namespace vistamond::platform
