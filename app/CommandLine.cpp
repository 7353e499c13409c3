// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/Usage.h"
#include "app/Verb.h"

namespace vistamond::app {

QtOption qtOption(const QString& word)
{
    // The options QGuiApplication and QApplication take from argv, in both
    // spellings Qt accepts (-style and --style); "-name=value" is a value
    // given in the same word.
    static const QStringList withValue = {
        QStringLiteral("platform"),
        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"),
        QStringLiteral("geometry"),
        QStringLiteral("qwindowtitle"),
        QStringLiteral("title"),
        QStringLiteral("qwindowicon"),
        QStringLiteral("icon"),
        QStringLiteral("style"),
        QStringLiteral("stylesheet"),
        QStringLiteral("session"),
        QStringLiteral("display"),
        QStringLiteral("name"),
        QStringLiteral("qmljsdebugger"),
    };
    static const QStringList flags = {
        QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
        QStringLiteral("dograb"),  QStringLiteral("sync"),        QStringLiteral("testability"),
    };
    if (!word.startsWith(u'-') || word == u"-" || word == u"--") {
        return QtOption::None;
    }
    QString name = word.mid(word.startsWith(u"--") ? 2 : 1);
    const qsizetype equals = name.indexOf(u'=');
    if (equals >= 0) {
        return withValue.contains(name.left(equals)) ? QtOption::Flag : QtOption::None;
    }
    if (withValue.contains(name)) {
        return QtOption::WithValue;
    }
    return flags.contains(name) ? QtOption::Flag : QtOption::None;
}

CommandLineResult parseCommandLine(const QStringList& words)
{
    CommandLine line;
    qsizetype i = 0;
    for (; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == u"--help" || word == u"-h") {
            line.help = true;
        } else if (word == u"--version") {
            line.version = true;
        } else if (word == u"--machine") {
            if (i + 1 >= words.size() || words[i + 1].isEmpty()) {
                return {std::nullopt, QStringLiteral("--machine needs a folder")};
            }
            line.machineOption = words[++i];
        } else if (word.startsWith(u"--machine=")) {
            line.machineOption = word.mid(10);
            if (line.machineOption.isEmpty()) {
                return {std::nullopt, QStringLiteral("--machine needs a folder")};
            }
        } else if (const QtOption qt = qtOption(word); qt != QtOption::None) {
            line.qtOptions.append(word);
            if (qt == QtOption::WithValue) {
                if (i + 1 >= words.size()) {
                    return {std::nullopt, QStringLiteral("%1 needs a value").arg(word)};
                }
                line.qtOptions.append(words[++i]);
            }
        } else if (word.startsWith(u'-') && word != u"-") {
            return {std::nullopt, QStringLiteral("unknown option %1").arg(word)};
        } else {
            break;
        }
    }
    if (i < words.size()) {
        line.verb = words[i];
        line.arguments = words.mid(i + 1);
        const Verb* verb = findVerb(line.verb);
        if (!line.help && !line.version) {
            if (!verb) {
                return {std::nullopt, QStringLiteral("unknown verb %1").arg(line.verb)};
            }
            // Refused before anything is opened, so a mistyped line changes
            // nothing on the machine.
            if (verb->arguments.isEmpty() && !line.arguments.isEmpty()) {
                return {std::nullopt, QStringLiteral("%1 takes no arguments (got %2)")
                                          .arg(line.verb, line.arguments.join(u' '))};
            }
        }
    }
    return {line, {}};
}

QString usageText()
{
    return QString::fromStdString(plainUsageText());
}

} // namespace vistamond::app
