// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/Usage.h"
#include "app/Verb.h"

#include <QHash>

namespace vistamond::app {

// Splits the program's words into its own options, Qt's options and a verb with its arguments, and
// builds the usage text from the same verb table that checks the verb. The parser tries its own
// options first, then asks this function about the word, and stops at the first word that is no
// option. That stop leaves a later --name to the verb, although the list below has it as a Qt
// option. An error comes back as text with no command line, so the caller decides where to show
// it.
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
    // A lone "-" or "--" has no name after the dashes, so it is ruled out before the lists are
    // searched.
    if (!word.startsWith(u'-') || word == u"-" || word == u"--") {
        return QtOption::None;
    }
    QString name = word.mid(word.startsWith(u"--") ? 2 : 1);
    const qsizetype equals = name.indexOf(u'=');
    // "-style=fusion" is cut at the equals sign to "style" and counts as a flag, since its value
    // is already there and the parser must not take the next word too. "-reverse=x" is None,
    // because a flag has no value to give.
    if (equals >= 0) {
        return withValue.contains(name.left(equals)) ? QtOption::Flag : QtOption::None;
    }
    if (withValue.contains(name)) {
        return QtOption::WithValue;
    }
    return flags.contains(name) ? QtOption::Flag : QtOption::None;
}

namespace {

// What a verb's usage text ("OLD NEW [--yes]", "FOLDER... [--yes]", "FILE
// [--frames N --out DIR]", "[PATH] [--name NAME]") allows: the words it
// needs, the optional ones, whether the last repeats, and its options, each
// with whether it takes a value.
struct VerbUsage {
    int required = 0;
    int optional = 0;
    bool repeats = false;
    QHash<QString, bool> options;
};

VerbUsage usageOf(const Verb& verb)
{
    VerbUsage usage;
    const QStringList tokens = QString(verb.arguments)
                                   .replace(u'[', QStringLiteral(" [ "))
                                   .replace(u']', QStringLiteral(" ] "))
                                   .split(u' ', Qt::SkipEmptyParts);
    bool inBrackets = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        if (token == u"[" || token == u"]") {
            inBrackets = token == u"[";
        } else if (token == u"|") {
            // Alternatives within brackets: "[--frames N --out DIR | --animation OUT.png]".
            continue;
        } else if (token.startsWith(u"--")) {
            const bool value = i + 1 < tokens.size() && tokens[i + 1] != u"]" &&
                               !tokens[i + 1].startsWith(u"--") && tokens[i + 1] != u"[" &&
                               tokens[i + 1] != u"|";
            usage.options.insert(token, value);
            if (value) {
                ++i;
            }
        } else {
            (inBrackets ? usage.optional : usage.required) += 1;
            usage.repeats = usage.repeats || token.endsWith(QStringLiteral("..."));
        }
    }
    return usage;
}

// Refuses the words after a verb that its usage text does not allow, so
// that a mistyped line is refused before anything is opened or made.
QString checkVerbArguments(const Verb& verb, const QStringList& arguments)
{
    const VerbUsage usage = usageOf(verb);
    int words = 0;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word.startsWith(u"--")) {
            // "--out-dir=DIR" gives the value in the same word.
            const qsizetype equals = word.indexOf(u'=');
            const QString name = equals < 0 ? word : word.left(equals);
            const auto option = usage.options.constFind(name);
            if (option == usage.options.constEnd() || (equals >= 0 && !*option)) {
                return QStringLiteral("%1 has no option %2; usage: vistamond %1 %3")
                    .arg(verb.name, word, verb.arguments);
            }
            if (*option && equals < 0 && ++i >= arguments.size()) {
                return QStringLiteral("%1 needs a value; usage: vistamond %2 %3")
                    .arg(word, verb.name, verb.arguments);
            }
            continue;
        }
        ++words;
    }
    if (words < usage.required || (!usage.repeats && words > usage.required + usage.optional)) {
        return QStringLiteral("usage: vistamond %1 %2").arg(verb.name, verb.arguments);
    }
    return {};
}

} // namespace

QString verbUsageText(const Verb& verb)
{
    return QStringLiteral("Usage: vistamond [--machine DIR] %1%2\n\n%3\n")
        .arg(verb.name, verb.arguments.isEmpty() ? QString() : u' ' + verb.arguments,
             verb.summary.left(1).toUpper() + verb.summary.mid(1) + u'.');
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
            // "vistamond import --help" shows the verb's usage.
            if (line.arguments.contains(QStringLiteral("--help")) ||
                line.arguments.contains(QStringLiteral("-h"))) {
                line.verbHelp = true;
                return {line, {}};
            }
            // The verbs that manage the machines open none, and say more
            // of what is wrong themselves.
            if (const QString wrong = verb->startUp == StartUp::Host
                                          ? QString()
                                          : checkVerbArguments(*verb, line.arguments);
                !wrong.isEmpty()) {
                return {std::nullopt, wrong};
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
