// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/HelpDocument.h"

#include <QStringList>

namespace vistamond::ui {

// Turns the text of a help file into a title and a list of topics, and looks topics up in that
// list. The parser makes one pass over the lines, gathering body text until the next topic closes
// it. Data with a wrong first line gives no document, while one without topics still parses, so
// callers check contents().
std::optional<HelpDocument> HelpDocument::parse(const QByteArray& data)
{
    QString text = QString::fromUtf8(data);
    text.remove(QLatin1Char('\r'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String(signature)) {
        return std::nullopt;
    }

    HelpDocument document;
    QStringList body;
    // Stores the gathered lines in the newest topic. Before the first topic there is none, so the
    // lines are dropped.
    auto finishTopic = [&] {
        if (!document.m_topics.isEmpty()) {
            document.m_topics.last().body = body.join(QLatin1Char('\n')).trimmed();
        }
        body.clear();
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QLatin1String("#topic "))) {
            // "#topic 12 Using logos" leaves "12 Using logos": the space at index 2 parts number
            // 12 from the title. Without a space the title stays empty.
            const QString rest = line.mid(7).trimmed();
            const qsizetype space = rest.indexOf(QLatin1Char(' '));
            bool ok = false;
            const int number = rest.left(space < 0 ? rest.size() : space).toInt(&ok);
            // A damaged topic line is not a topic: its body joins the topic
            // before it rather than taking a number nobody asked for.
            if (!ok) {
                body << line;
                continue;
            }
            finishTopic();
            HelpTopic topic;
            topic.number = number;
            topic.title = space < 0 ? QString() : rest.mid(space + 1).trimmed();
            document.m_topics.append(topic);
        } else if (line.startsWith(QLatin1String("#title "))) {
            document.m_title = line.mid(7).trimmed();
        } else if (line.startsWith(QLatin1String("# ")) || line == QLatin1String("#")) {
            continue;
        } else if (!document.m_topics.isEmpty()) {
            body << line;
        }
    }
    // No topic line follows the last topic, so its body is stored here.
    finishTopic();
    return document;
}

const HelpTopic* HelpDocument::topic(int number) const
{
    // When two topics share a number, the first one wins.
    for (const HelpTopic& t : m_topics) {
        if (t.number == number) {
            return &t;
        }
    }
    return nullptr;
}

const HelpTopic* HelpDocument::contents() const
{
    return m_topics.isEmpty() ? nullptr : &m_topics.first();
}

} // namespace vistamond::ui
