// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: reads the command line, then runs one verb without
// windows or opens the main window.
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

const char* const usageText =
    "Usage: vistamond [--machine DIR] [VERB [ARGUMENTS]]\n"
    "\n"
    "Without a verb, Vistamond opens its main window.\n"
    "\n"
    "Options:\n"
    "  --machine DIR  the machine folder (default: $VISTAMOND_MACHINE, then\n"
    "                 $XDG_DATA_HOME/vistamond/machine)\n"
    "  --help         show this text\n"
    "  --version      show the version\n";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help"))) {
        out << usageText;
        return 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        out << "vistamond " << VISTAMOND_VERSION << "\n";
        return 0;
    }
    std::fputs(usageText, stderr);
    return 2;
}
