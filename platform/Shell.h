// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

#include <QString>
#include <QStringList>

namespace vistamond::platform {

class Machine;

// The seam through which programs are started, so that tests can record
// what would have been started. A program is always started directly with
// its arguments, never through a shell.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the host program detached; false when it cannot be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder) = 0;
};

// Starts programs with QProcess::startDetached.
class ProcessStarter final : public ProgramStarter {
public:
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override;
};

// Splits a command line as CommandLineToArgvW does: blanks separate
// arguments, double quotes group, 2n backslashes before a quote give n
// backslashes and an open or closed quote, 2n+1 give n and a literal quote.
// The first argument (the program) ends at its first blank outside quotes
// and takes no backslash escapes.
QStringList splitCommandLine(const QString& commandLine);

// Hands a folder of the machine to the desktop's file manager (xdg-open).
Status openFolder(const Machine& machine, ProgramStarter& starter, const QString& drivePath);

// Hands a web address (http, https) or a mailto: address to the desktop's
// default handler (xdg-open). Other schemes fail with BadFileName, so text
// from outside cannot make the desktop open local files or run programs.
Status openAddress(ProgramStarter& starter, const QString& address);

// Starts a program from a Windows command line: the line is split as
// Windows splits it, each argument that is a drive path of a mapped drive
// becomes its host path, and the program is started directly. The
// Windows folder's pbrush.exe, when it is not there, is the Paint stand-in:
// machine.ini's Paint= command, or the first of kolourpaint, pinta, mtpaint
// and gimp found on PATH. Fails with FileNotFound when nothing can be
// started, with a message saying what was tried.
Status startCommandLine(const Machine& machine, ProgramStarter& starter,
                        const QString& commandLine);

// The host command standing in for Paint (program and leading arguments),
// empty when there is none.
QStringList paintStandIn(const Machine& machine);

} // namespace vistamond::platform
