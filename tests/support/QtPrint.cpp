// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/QtPrint.h"

// GoogleTest finds these overloads through the namespace of their arguments, so they stay global
// like the Qt types; a list prints as {"a", "b"}, using the string overload.
void PrintTo(const QString& text, std::ostream* out)
{
    QString shown = text;
    shown.replace(QChar(u'\0'), QStringLiteral("\\0"));
    *out << '"' << shown.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *out << (i ? ", " : "");
        PrintTo(texts[i], out);
    }
    *out << '}';
}
