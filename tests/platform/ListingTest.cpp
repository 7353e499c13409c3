// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "platform/Listing.h"

#include <sys/xattr.h>

using namespace vistamond::platform;
using vistamond::platform::test::MachineTest;

TEST(Wildcards, MatchAsWindowsDoes)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // The last row cannot match, as its name ends in c. A matcher that tried every way of sharing
    // the a's among the stars would take very long to find that out.
    const QList<Case> cases = {
        {"*.*", "README", true},
        {"*.*", "a.b.c", true},
        {"*", ".hidden", true},
        {"*.sys", "LOGO.SYS", true},
        {"*.SYS", "logow.sys", true},
        {"*.sys", "LOGO.SYSX", false},
        {"LOGO?.SYS", "LOGOW.SYS", true},
        {"LOGO?.SYS", "LOGO.SYS", true},
        {"LOGO?.SYS", "LOGOWS.SYS", false},
        {"a??", "a", true},
        {"a??", "abcd", false},
        {"*.", "README", true},
        {"*.", "read.me", false},
        {"readme.*", "README", true},
        {"readme.*", "readme.txt", true},
        {"*s*t", "Start", true},
        {"*.bmp", "x.bmp.gif", false},
        {"Ä*", "äpfel", true},
        {"~tm*.tmp", "~TM1A.TMP", true},
        {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac", false},
    };
    for (const Case& c : cases) {
        // UTF-8 is needed for the row with Ä, which must match ä; read as Latin-1 it would turn
        // into two other characters.
        EXPECT_EQ(matchesWildcard(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)),
                  c.matches)
            << c.pattern << " / " << c.name;
    }
}

TEST(ShortNames, WhichNamesAreShort)
{
    // Up to eight characters, a dot and up to three more, in either case; a numbered name such as
    // PROGRA~1 is itself short.
    for (const char* name :
         {"LOGO.SYS", "readme.txt", "A", "PROGRA~1", "A.B", "12345678.123", "."}) {
        EXPECT_TRUE(isShortName(QLatin1String(name))) << name;
    }
    // Each name breaks a rule: a space, nine characters, a four-character extension, two dots,
    // nothing before the dot, a plus sign, nothing after the dot, a letter outside ASCII.
    for (const char* name : {"Program Files", "123456789", "a.1234", "a.b.c", ".hidden", "a+b",
                             "x.", "n\xc3\xa9.txt"}) {
        EXPECT_FALSE(isShortName(QString::fromUtf8(name))) << name;
    }
}

namespace {

// Takes the value without a check, so callers first assert that the listing succeeded. The
// listing's order is kept.
QStringList names(const Result<QList<ListEntry>>& listing)
{
    QStringList result;
    for (const ListEntry& entry : listing.value()) {
        result.append(entry.name);
    }
    return result;
}

} // namespace

// Mask 0 gives plain, read-only and archive files; the directory bit adds folders to them and does
// not replace them. Hidden and system entries stay out under both masks.
TEST_F(MachineTest, ListingFollowsWindows)
{
    make(QStringLiteral("Sets/plain.bmp"));
    make(QStringLiteral("Sets/readonly.bmp"), "x", Attribute::ReadOnly);
    make(QStringLiteral("Sets/archive.bmp"), "x", Attribute::Archive);
    make(QStringLiteral("Sets/hidden.bmp"), "x", Attribute::Hidden);
    make(QStringLiteral("Sets/system.bmp"), "x", Attribute::System);
    make(QStringLiteral("Sets/.dotfile.bmp"));
    make(QStringLiteral("Sets/bad:name.bmp"));
    makeFolder(QStringLiteral("Sets/Folder One"));
    makeFolder(QStringLiteral("Sets/Hidden Folder"), Attribute::Hidden);

    auto sorted = [](QStringList list) {
        // "." and ".." stay first; the rest come in host order, so compare
        // them sorted.
        QStringList head;
        while (!list.isEmpty() && list.first().startsWith(QLatin1Char('.')) &&
               (list.first() == QLatin1String(".") || list.first() == QLatin1String(".."))) {
            head.append(list.takeFirst());
        }
        list.sort();
        return head + list;
    };
    // Besides the hidden and system files, two more are left out: .dotfile.bmp, whose leading dot
    // makes it hidden, and bad:name.bmp, as a colon cannot be part of a Windows file name.
    const QStringList files = {QStringLiteral("archive.bmp"), QStringLiteral("plain.bmp"),
                               QStringLiteral("readonly.bmp")};
    struct Case {
        const char* pattern;
        quint32 mask;
        QStringList expected;
    };
    // A closing backslash asks for the folder's content, as *.* does. Without it the path names
    // the folder itself, which mask 0 leaves out and the directory bit finds under its stored
    // spelling, Sets for SETS. Hidden Folder is not found by name, yet its content can be listed.
    const QList<Case> cases = {
        {"C:\\Sets\\*.*", 0, files},
        {"c:\\sets\\*.BMP", 0, files},
        {"C:\\Sets\\*.*", Attribute::Directory,
         QStringList{QStringLiteral("."), QStringLiteral("..")} + files +
             QStringList{QStringLiteral("Folder One")}},
        {"C:\\Sets\\", Attribute::Directory,
         QStringList{QStringLiteral("."), QStringLiteral("..")} + files +
             QStringList{QStringLiteral("Folder One")}},
        {"C:\\Sets\\", 0, files},
        {"C:\\Sets", 0, {}},
        {"C:\\SETS", Attribute::Directory, {QStringLiteral("Sets")}},
        {"C:\\Sets\\folder one\\",
         Attribute::Directory,
         {QStringLiteral("."), QStringLiteral("..")}},
        {"C:\\Sets\\folder one\\", 0, {}},
        {"C:\\Sets\\PLAIN.BMP", 0, {QStringLiteral("plain.bmp")}},
        {"C:\\Sets\\hidden.bmp", 0, {}},
        {"C:\\Sets\\Hidden Folder\\",
         Attribute::Directory,
         {QStringLiteral("."), QStringLiteral("..")}},
        {"C:\\Sets\\Hidden Folder", Attribute::Directory, {}},
        {"C:\\Sets\\nothing*", Attribute::Directory, {}},
    };
    for (const Case& c : cases) {
        const auto listing = list(machine, QLatin1String(c.pattern), c.mask);
        ASSERT_TRUE(listing) << c.pattern << ": " << listing.message().toStdString();
        EXPECT_EQ(sorted(names(listing)), sorted(c.expected)) << c.pattern << " mask " << c.mask;
    }

    const auto withAttributes = list(machine, QStringLiteral("C:\\Sets\\readonly.bmp"), 0);
    ASSERT_EQ(withAttributes->size(), 1);
    EXPECT_TRUE(withAttributes->first().attributes & Attribute::ReadOnly);
}

// A root has no parent folder, so unlike C:\Sets it gives no . and .. even with the directory bit.
TEST_F(MachineTest, RootsHaveNoDotEntries)
{
    const auto root = list(machine, QStringLiteral("C:\\*.*"), Attribute::Directory);
    ASSERT_TRUE(root);
    QStringList found = names(root);
    found.sort();
    // MSDOS.SYS is hidden and system.
    EXPECT_EQ(found, (QStringList{QStringLiteral("Program Files"), QStringLiteral("WINDOWS")}));
}

// A missing folder, an unknown drive and a path without a drive give PathNotFound. A character
// barred from names gives BadFileName, even though the folder to search, C:\, exists.
TEST_F(MachineTest, ListingAMissingFolderFails)
{
    EXPECT_EQ(list(machine, QStringLiteral("C:\\Nowhere\\*.*"), 0).error(),
              FileError::PathNotFound);
    EXPECT_EQ(list(machine, QStringLiteral("C:\\Nowhere\\"), 16).error(), FileError::PathNotFound);
    EXPECT_EQ(list(machine, QStringLiteral("Q:\\*.*"), 0).error(), FileError::PathNotFound);
    EXPECT_EQ(list(machine, QStringLiteral("relative\\*.*"), 0).error(), FileError::PathNotFound);
    EXPECT_EQ(list(machine, QStringLiteral("C:\\a<b*"), 0).error(), FileError::BadFileName);
    // A missing name in an existing folder is an empty listing.
    const auto none = list(machine, QStringLiteral("C:\\WINDOWS\\none.sys"), 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
}

TEST_F(MachineTest, ShortPathsFollowTheWindows95Rule)
{
    // Folder order decides the numbers; create them in a known order and
    // read the host order back to know which came first.
    makeFolder(QStringLiteral("Program Files/Long Folder Name"));
    makeFolder(QStringLiteral("Program Files/Long Folder Name Two"));
    make(QStringLiteral("Program Files/Vistamond/picture file.jpeg"));
    make(QStringLiteral("Program Files/Vistamond/logo.sys"));

    // A long name loses its spaces, is cut to six characters and gets a tilde and a number:
    // Program Files becomes PROGRA~1. The closing backslash of the path is kept.
    const auto demo = shortPath(machine, QStringLiteral("C:\\program files\\vistamond\\"));
    ASSERT_TRUE(demo) << demo.message().toStdString();
    EXPECT_EQ(demo.value(), QStringLiteral("C:\\PROGRA~1\\VISTAM~1\\"));
    // The extension is cut to three characters, jpeg to JPE. In the next check logo.sys already
    // fits, so it gets upper case but no number.
    EXPECT_EQ(shortPath(machine, QStringLiteral("C:\\Program Files\\Vistamond\\picture file.jpeg"))
                  .valueOr({}),
              QStringLiteral("C:\\PROGRA~1\\VISTAM~1\\PICTUR~1.JPE"));
    EXPECT_EQ(
        shortPath(machine, QStringLiteral("C:\\Program Files\\Vistamond\\LOGO.SYS")).valueOr({}),
        QStringLiteral("C:\\PROGRA~1\\VISTAM~1\\LOGO.SYS"));
    EXPECT_EQ(shortPath(machine, QStringLiteral("C:\\")).valueOr({}), QStringLiteral("C:\\"));

    const auto first = shortPath(machine, QStringLiteral("C:\\Program Files\\Long Folder Name"));
    const auto second =
        shortPath(machine, QStringLiteral("C:\\Program Files\\Long Folder Name Two"));
    ASSERT_TRUE(first && second);
    // Both names shorten to LONGFO, so the later one has to take ~2.
    const QStringList expected = {QStringLiteral("C:\\PROGRA~1\\LONGFO~1"),
                                  QStringLiteral("C:\\PROGRA~1\\LONGFO~2")};
    // Whichever the host lists first takes ~1.
    QStringList got = {first.value(), second.value()};
    // Unsorted keeps the order in which the host gives the entries, which need not be the order of
    // creation. If the folder ending in Two comes first, the results are swapped, so one expected
    // list serves both orders.
    const QStringList order = QDir(onC(QStringLiteral("Program Files")))
                                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (order.indexOf(QStringLiteral("Long Folder Name")) >
        order.indexOf(QStringLiteral("Long Folder Name Two"))) {
        std::swap(got[0], got[1]);
    }
    EXPECT_EQ(got, expected);

    // A short path leads back to the same entry.
    const QString longPicture = onC(QStringLiteral("Program Files/Vistamond/picture file.jpeg"));
    EXPECT_EQ(machine.hostPath(QStringLiteral("C:\\PROGRA~1\\vistam~1\\PICTUR~1.JPE")).valueOr({}),
              longPicture);
    EXPECT_EQ(machine.hostPath(first.value()).valueOr({}),
              onC(QStringLiteral("Program Files/Long Folder Name")));
    EXPECT_EQ(machine.hostPath(second.value()).valueOr({}),
              onC(QStringLiteral("Program Files/Long Folder Name Two")));
    // No entry has this short name, so it is taken as an ordinary name, and the rest of the path
    // follows it without an error.
    EXPECT_EQ(machine.hostPath(QStringLiteral("C:\\PROGRA~9\\x")).valueOr({}),
              onC(QStringLiteral("PROGRA~9/x")));

    EXPECT_EQ(shortPath(machine, QStringLiteral("C:\\WINDOWS\\missing.bmp")).error(),
              FileError::FileNotFound);
    EXPECT_EQ(shortPath(machine, QStringLiteral("C:\\Missing\\x.bmp")).error(),
              FileError::PathNotFound);
}

TEST_F(MachineTest, AttributesRoundTrip)
{
    make(QStringLiteral("file.txt"));
    const QString path = QStringLiteral("C:\\FILE.TXT");
    // Each value is written over the one before, so a bit left from an earlier round would show;
    // the closing 0 must clear both bits of its predecessor.
    for (quint32 wanted : {Attribute::ReadOnly, Attribute::Hidden | Attribute::System,
                           Attribute::Archive, Attribute::ReadOnly | Attribute::Hidden, 0u}) {
        ASSERT_TRUE(setAttributes(machine, path, wanted));
        // 999 is none of the wanted values, so a failed read cannot pass for a match.
        EXPECT_EQ(attributes(machine, path).valueOr(999), wanted) << wanted;
    }
    ASSERT_TRUE(setAttributes(machine, path, Attribute::ReadOnly));
    // Normal stands for no attribute at all: it reads back as 0, and the host file's owner may
    // write again.
    ASSERT_TRUE(setAttributes(machine, path, Attribute::Normal));
    EXPECT_EQ(attributes(machine, path).valueOr(999), 0u);
    EXPECT_TRUE(QFileInfo(onC(QStringLiteral("file.txt"))).permissions() & QFile::WriteOwner);

    // Samba's and Wine's spelling of the attribute is read as it stands.
    make(QStringLiteral("wine.txt"));
    const QByteArray host = QFile::encodeName(onC(QStringLiteral("wine.txt")));
    // The length 4 leaves out the closing zero byte. The test folder must lie on a file system
    // that takes user attributes, or the test stops here.
    ASSERT_EQ(::setxattr(host.constData(), "user.DOSATTRIB", "0x22", 4, 0), 0);
    // 0x22 is 0x20 for archive plus 0x02 for hidden.
    EXPECT_EQ(attributes(machine, QStringLiteral("C:\\wine.txt")).valueOr(999),
              Attribute::Hidden | Attribute::Archive);

    makeFolder(QStringLiteral("folder"));
    EXPECT_EQ(attributes(machine, QStringLiteral("C:\\folder")).valueOr(999), Attribute::Directory);
    EXPECT_EQ(attributes(machine, QStringLiteral("C:\\nothing")).error(), FileError::FileNotFound);
    EXPECT_EQ(attributes(machine, QStringLiteral("C:\\no\\thing")).error(),
              FileError::PathNotFound);
}

// Here the answer comes from the host file itself: a leading dot reads as hidden, a missing write
// permission as read-only, and archive comes with both. hostAttributes takes a host path, not one
// of the machine's.
TEST_F(MachineTest, WithoutStoredAttributesTheHostDecides)
{
    make(QStringLiteral(".profile"));
    make(QStringLiteral("locked"));
    QFile::setPermissions(onC(QStringLiteral("locked")), QFile::ReadOwner);
    EXPECT_EQ(hostAttributes(onC(QStringLiteral(".profile"))).valueOr(999),
              Attribute::Hidden | Attribute::Archive);
    EXPECT_EQ(hostAttributes(onC(QStringLiteral("locked"))).valueOr(999),
              Attribute::ReadOnly | Attribute::Archive);
}

// The attributes a listing gives and those read for the single path must agree, whether the entry
// has set attributes, none, or is a link to a file or folder outside Mixed.
TEST_F(MachineTest, AListingGivesEachEntryTheAttributesItsPathHas)
{
    make(QStringLiteral("Mixed/plain.txt"));
    make(QStringLiteral("Mixed/locked.txt"), "data", Attribute::ReadOnly);
    make(QStringLiteral("Mixed/kept.txt"), "data", Attribute::Archive | Attribute::ReadOnly);
    make(QStringLiteral("Mixed/secret.txt"), "data", Attribute::Hidden);
    make(QStringLiteral("Mixed/.dotted"));
    make(QStringLiteral("Elsewhere/target.txt"), "data", Attribute::ReadOnly);
    makeFolder(QStringLiteral("Mixed/Sub"), Attribute::ReadOnly);
    makeFolder(QStringLiteral("Mixed/Sys"), Attribute::System);
    ASSERT_TRUE(QFile::link(onC(QStringLiteral("Elsewhere/target.txt")),
                            onC(QStringLiteral("Mixed/link.txt"))));
    ASSERT_TRUE(QFile::link(onC(QStringLiteral("Elsewhere")), onC(QStringLiteral("Mixed/Linked"))));
    // Nothing creates Mixed/gone, so this link leads nowhere and must not be listed.
    ASSERT_TRUE(
        QFile::link(onC(QStringLiteral("Mixed/gone")), onC(QStringLiteral("Mixed/dangling"))));

    const auto listed = list(machine, QStringLiteral("C:\\Mixed\\*.*"), Attribute::Directory);
    ASSERT_TRUE(listed) << listed.message().toStdString();
    QStringList names;
    for (const ListEntry& entry : *listed) {
        names.append(entry.name);
        if (entry.name == QLatin1String(".") || entry.name == QLatin1String("..")) {
            continue;
        }
        EXPECT_EQ(entry.attributes,
                  attributes(machine, QStringLiteral("C:\\Mixed\\") + entry.name).valueOr(999))
            << entry.name.toStdString();
    }
    names.sort();
    // Sorting goes by character code, so capitals come first: Sub before kept.txt. The hidden
    // secret.txt and .dotted and the system folder Sys are absent because the mask asks for
    // folders but not for hidden or system entries.
    EXPECT_EQ(names, (QStringList{QStringLiteral("."), QStringLiteral(".."),
                                  QStringLiteral("Linked"), QStringLiteral("Sub"),
                                  QStringLiteral("kept.txt"), QStringLiteral("link.txt"),
                                  QStringLiteral("locked.txt"), QStringLiteral("plain.txt")}));
}
