// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PathHelpers.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

using namespace vistamond::core;

// Pins down three string helpers with tables of input and expected output; no disk or machine is
// involved. They treat their argument differently: one returns a new string and leaves the
// argument alone, one also edits the caller's variable, and one cuts a long path down for a given
// maximum length.
TEST(PathHelpers, withTrailingBackslash)
{
    // The test for a trailing backslash comes before the trimming, which is why " C:\Logos\" keeps
    // its blank while "  C:\Logos  " loses its own. An empty or blank path becomes a lone
    // backslash.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\", "C:\\"},
        {"C:\\WINDOWS", "C:\\WINDOWS\\"},
        {"  C:\\Logos  ", "C:\\Logos\\"},
        // A path that already ends with "\" is returned as it stands, blanks
        // and all.
        {" C:\\Logos\\", " C:\\Logos\\"},
        {"", "\\"},
        {"   ", "\\"},
        // Only spaces are trimmed.
        {"\tC:\\x", "\tC:\\x\\"},
    };
    for (const auto& [path, expected] : cases) {
        const QString given = QString::fromUtf8(path);
        EXPECT_EQ(withTrailingBackslash(given), QString::fromUtf8(expected)) << '"' << path << '"';
        EXPECT_EQ(given, QString::fromUtf8(path)) << "the argument is not changed";
    }
}

TEST(PathHelpers, TakeFileNameChangesTheCallersVariable)
{
    struct Case {
        const char* path;
        const char* name;
        const char* variableAfter;
    };
    const Case cases[] = {
        {"C:\\WINDOWS\\LOGOW.SYS", "LOGOW.SYS", "C:\\WINDOWS\\LOGOW.SYS"},
        {"LOGO.SYS", "LOGO.SYS", "LOGO.SYS"},
        {"C:\\Logos\\My set\\", "My set", "C:\\Logos\\My set"},
        {"C:\\", "C:", "C:"},
        // Only one trailing backslash is removed.
        {"C:\\a\\\\", "", "C:\\a\\"},
        {"\\", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        QString variable = QString::fromUtf8(c.path);
        EXPECT_EQ(takeFileName(variable), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(variable, QString::fromUtf8(c.variableAfter)) << c.path;
    }
}

// A path that fits is returned unchanged. Otherwise the tail starts at the first backslash found
// in a search over the end of the path, or is left out if there is none. With max 10, n is 4, so
// the 14 characters of C:\abcdef\ijkl are searched from position 10, counting from 1, where the
// backslash stands.
TEST(PathHelpers, shortenPath)
{
    struct Case {
        QString path;
        qint16 max;
        QString expected;
    };
    const QString thirty = QStringLiteral("C:\\Program Files\\Vistamond\\ab"); // 30 characters
    const QString forty = QStringLiteral("C:\\Program Files\\Vistamond\\Logos\\My set"); // 40
    const QString fiftyNoSlashAtEnd = QStringLiteral("C:\\a\\") + QString(45, u'x');     // 50
    const Case cases[] = {
        {thirty, 30, thirty},
        {thirty, 31, thirty},
        // n = 24: the search covers positions 16..40, where "\Vistamond" begins
        // at 17.
        {forty, 30, QStringLiteral("C:\\...\\Vistamond\\Logos\\My set")},
        {forty, 20, QStringLiteral("C:\\...\\Logos\\My set")},
        {fiftyNoSlashAtEnd, 30, QStringLiteral("C:\\...")},
        // A backslash exactly at the first position searched is found.
        {QStringLiteral("C:\\abcdef\\ijkl"), 10, QStringLiteral("C:\\...\\ijkl")},
        // One position earlier it lies outside the search.
        {QStringLiteral("C:\\abcde\\fghij"), 10, QStringLiteral("C:\\...")},
        {QStringLiteral("C:\\dir\\x"), 2, QStringLiteral("C:\\...")},
        {QStringLiteral("C:\\dir\\x"), -5, QStringLiteral("C:\\...")},
        {QString(), 0, QString()},
    };
    for (const Case& c : cases) {
        const QString shortened = shortenPath(c.path, c.max);
        EXPECT_EQ(shortened, c.expected) << c.path.toStdString() << " max " << c.max;
        // The result can be one longer than max: "C:\..." plus "\ijkl" makes 11 for max 10. It
        // also never shrinks below the six characters of "C:\...", even for a negative max.
        EXPECT_LE(shortened.size(), std::max<qsizetype>(c.max + 1, 6));
    }
}
