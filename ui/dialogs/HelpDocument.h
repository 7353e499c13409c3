// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vistamond::ui {

// One topic of the help document: its context number, title and body (an
// HTML fragment).
struct HelpTopic {
    int number = 0;
    QString title;
    QString body;
};

// The program's help document ("vistamond.hlp"). Its text form, UTF-8:
//   VISTAMOND HELP 1             the first line, naming the format
//   # remark                     ignored
//   #title TEXT                  the document's title
//   #topic NUMBER TITLE          starts a topic; its body runs to the next one
// The first topic is the contents page. Links between topics are written as
// href="topic:NUMBER".
class HelpDocument {
public:
    static constexpr const char* signature = "VISTAMOND HELP 1";
    static constexpr const char* linkScheme = "topic";

    // The document in data, or nothing when data is not a help document.
    static std::optional<HelpDocument> parse(const QByteArray& data);

    const QString& title() const { return m_title; }
    const QList<HelpTopic>& topics() const { return m_topics; }

    // The topic with the given context number, or null.
    const HelpTopic* topic(int number) const;
    // The contents page (the first topic), or null for a document without
    // topics.
    const HelpTopic* contents() const;

private:
    QString m_title;
    QList<HelpTopic> m_topics;
};

} // namespace vistamond::ui
