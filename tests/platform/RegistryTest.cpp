// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <thread>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vistamond::platform;

namespace {

// Two levels lie between the root and the last part, so creating this key also shows whether the
// missing parents are made.
const QString settingsKey = QStringLiteral("SOFTWARE\\Quillbrook\\Vistamond");
constexpr auto LM = RegistryRoot::LocalMachine;
constexpr auto CU = RegistryRoot::CurrentUser;

class RegistryFile : public testing::Test {
protected:
    QString path() const { return temp.path() + QStringLiteral("/registry.reg"); }
    // Puts raw bytes in place without going through Registry. Truncating rewrites the existing
    // file, so its inode stays the same, which the test of the kept parse relies on. A failed
    // ASSERT here leaves this helper but not the calling test.
    void write(const QByteArray& text)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // A file that cannot be opened gives the same empty result as a file without content, so
    // checks for absent text say nothing about whether the file exists.
    QByteArray contents() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A failed lookup becomes its message in angle brackets, so a comparison that fails prints the
    // reason. Tests also compare with that form, such as <HKEY_LOCAL_MACHINE\A: no value "a">, or
    // look for the leading bracket.
    QString text(const QString& key, const QString& name, RegistryRoot root = LM) const
    {
        const auto value = registry.value(root, key, name);
        return value ? value->text : QStringLiteral("<%1>").arg(value.message());
    }

    QTemporaryDir temp;
    // Members are initialised in the order they are declared, and path() reads temp, so temp has
    // to stay above this line.
    Registry registry{path()};
};

} // namespace

TEST_F(RegistryFile, ValuesRoundTrip)
{
    // A missing file is an empty registry.
    EXPECT_FALSE(registry.keyExists(LM, settingsKey).value());
    // Setting a value does not create its key; createKey has to come first, as the tests below do.
    EXPECT_EQ(
        registry.setString(LM, settingsKey, QStringLiteral("View"), QStringLiteral("1")).error(),
        FileError::FileNotFound);
    EXPECT_FALSE(QFile::exists(path())) << "a failed write leaves no file";

    ASSERT_TRUE(registry.createKey(LM, settingsKey));
    // The parent was not named in a call of its own: creating the full path made it, and it is
    // found in another mix of case.
    EXPECT_TRUE(registry.keyExists(LM, QStringLiteral("software\\QUILLBROOK")).value());
    // The position in this list becomes the value's name, and the checks on the file below name v2
    // and v5. A new text therefore belongs at the end. The explicit length 9 counts "with", a NUL,
    // "nul" and a last NUL, which would otherwise end the string early.
    const QList<QString> texts = {
        QStringLiteral(""),
        QStringLiteral("C:\\Program Files\\Vistamond\\"),
        QStringLiteral("say \"hi\" \\\\server\\"),
        QStringLiteral("ends with backslash\\"),
        QStringLiteral("ünïcødé ✓"),
        QStringLiteral("line\r\nbreak"),
        QString::fromUtf16(u"with\0nul\0", 9),
        QStringLiteral("  blanks  "),
    };
    for (qsizetype i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(registry.setString(LM, settingsKey, QStringLiteral("v%1").arg(i), texts[i]));
    }
    // The top bit is set, so a detour through a signed number would show up as -10.
    ASSERT_TRUE(registry.setDword(LM, settingsKey, QStringLiteral("Number"), 0xfffffff6u));
    // An empty name addresses the key's default value, which the file writes as @ without quotes.
    ASSERT_TRUE(registry.setString(LM, settingsKey, QString(), QStringLiteral("default")));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The values were stored as v0, v1 and so on; asking with a capital V checks that names
        // match in any case.
        const auto value = registry.value(LM, settingsKey, QStringLiteral("V%1").arg(i));
        ASSERT_TRUE(value) << i;
        EXPECT_EQ(value->type, int(RegistryType::String)) << i;
        EXPECT_EQ(value->text, texts[i]) << i;
    }
    const auto number = registry.value(LM, settingsKey, QStringLiteral("number"));
    EXPECT_EQ(number->type, int(RegistryType::Dword));
    EXPECT_EQ(number->number, 0xfffffff6u);
    EXPECT_EQ(text(settingsKey, QString()), QStringLiteral("default"));

    const QByteArray file = contents();
    EXPECT_TRUE(file.startsWith("REGEDIT4\r\n"));
    // The parent key gets a header line of its own, even though it has no values.
    EXPECT_TRUE(file.contains("\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillbrook]\r\n"));
    // A quote gains a backslash and a backslash is doubled: the two before "server" become four,
    // and the single one at the end becomes two.
    EXPECT_TRUE(file.contains("\"v2\"=\"say \\\"hi\\\" \\\\\\\\server\\\\\"\r\n"));
    EXPECT_TRUE(file.contains("\"Number\"=dword:fffffff6\r\n"));
    EXPECT_TRUE(file.contains("@=\"default\"\r\n"));
    // A line break cannot stand inside a quoted value that ends with its line, so this text goes
    // out as bytes: 4 for "line", 0d and 0a, 5 for "break". No terminating 00 is added.
    EXPECT_TRUE(file.contains("\"v5\"=hex(1):6c,69,6e,65,0d,0a,62,72,65,61,6b\r\n"));

    // Other roots are separate; names keep their first spelling.
    EXPECT_TRUE(text(settingsKey, QStringLiteral("v1"), CU).startsWith(QLatin1Char('<')));
    // Key and name are both spelled differently from what is stored. The existing entry must be
    // changed, not joined by a second one under the new spelling.
    ASSERT_TRUE(registry.setString(LM, QStringLiteral("software\\quillbrook\\VISTAMOND"),
                                   QStringLiteral("V1"), QStringLiteral("again")));
    EXPECT_TRUE(contents().contains("\"v1\"=\"again\""));
    EXPECT_FALSE(contents().contains("VISTAMOND"));

    ASSERT_TRUE(registry.removeValue(LM, settingsKey, QStringLiteral("V1")));
    EXPECT_EQ(registry.value(LM, settingsKey, QStringLiteral("v1")).error(),
              FileError::FileNotFound);
    EXPECT_EQ(registry.removeValue(LM, settingsKey, QStringLiteral("v1")).error(),
              FileError::FileNotFound);
    // Removing a key takes its subkeys with it, here the settings key, and leaves the parent
    // SOFTWARE alone.
    ASSERT_TRUE(registry.removeKey(LM, QStringLiteral("Software\\Quillbrook")));
    EXPECT_FALSE(registry.keyExists(LM, settingsKey).value());
    EXPECT_TRUE(registry.keyExists(LM, QStringLiteral("SOFTWARE")).value());

    // Nothing but the file is left in the folder: no temporary, no lock file.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("registry.reg")}));
}

TEST_F(RegistryFile, HandWrittenFilesAreKeptAsRead)
{
    // The text mixes what a person may write: comments before and inside a key, bytes continued on
    // a second line, a dword with one digit, and plain LF line ends.
    const QByteArray original =
        "REGEDIT4\n"
        "; exported by hand\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell "
        "Folders]\n"
        "\"Startup\"=\"C:\\\\WINDOWS\\\\Start Menu\\\\Programs\\\\StartUp\"\n"
        "\"Path\"=hex(2):25,53,79,73,74,65,6d,52,6f,6f,74,25,00\n"
        "\"Blob\"=hex:01,02,03,\\\n"
        "  04,05\n"
        "; a comment in a key\n"
        "\"Old\"=hex(1):61,62,00\n"
        "\"Small\"=dword:a\n"
        "\n"
        "[HKEY_CLASSES_ROOT\\.bmp]\n"
        "@=\"Paint.Picture\"\n";
    write(original);

    const QString folders =
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\explorer\\Shell folders");
    EXPECT_EQ(text(folders, QStringLiteral("startup"), CU),
              QStringLiteral("C:\\WINDOWS\\Start Menu\\Programs\\StartUp"));
    const auto expand = registry.value(CU, folders, QStringLiteral("Path"));
    EXPECT_EQ(expand->type, int(RegistryType::ExpandString));
    // The 13 bytes are the 12 characters of %SystemRoot% and the NUL after them; the length takes
    // in the NUL that ends the literal.
    EXPECT_EQ(expand->bytes, QByteArray("%SystemRoot%", 13));
    // The backslash at the end of the first line joins it with the next, so 01,02,03 and 04,05
    // make one value of five bytes.
    EXPECT_EQ(registry.value(CU, folders, QStringLiteral("Blob"))->bytes, QByteArray("\1\2\3\4\5"));
    // A stored terminating NUL is part of the text, as the platform reports it.
    EXPECT_EQ(text(folders, QStringLiteral("Old"), CU), QString::fromUtf16(u"ab\0", 3));
    // A dword need not have eight digits: "a" is read as hexadecimal, giving 10.
    EXPECT_EQ(registry.value(CU, folders, QStringLiteral("Small"))->number, 10u);

    // Changing one value forces the file to be written again, which is what puts the untouched
    // lines at risk.
    ASSERT_TRUE(registry.setString(CU, folders, QStringLiteral("Startup"), QStringLiteral("D:\\")));
    const QByteArray changed = contents();
    // Everything else is written back as it was read.
    for (const char* kept :
         {"; exported by hand\n", "\"Blob\"=hex:01,02,03,\\\n  04,05\n", "; a comment in a key\n",
          "\"Old\"=hex(1):61,62,00\n", "\"Path\"=hex(2):25,53,79,73,74,65,6d,52,6f,6f,74,25,00\n",
          "\"Small\"=dword:a\n", "[HKEY_CLASSES_ROOT\\.bmp]\n@=\"Paint.Picture\"\n"}) {
        EXPECT_TRUE(changed.contains(kept)) << kept << "\n" << changed.toStdString();
    }
    EXPECT_TRUE(changed.contains("\"Startup\"=\"D:\\\\\"\n"));
    EXPECT_FALSE(changed.contains('\r')) << "the file's own line ends are kept";
}

TEST_F(RegistryFile, OnlyAFileWithoutTheHeaderIsRefused)
{
    // The first case is an existing file of no bytes. It is refused, unlike a missing file, which
    // counts as an empty registry. The third has a header, but of another format.
    const QList<QByteArray> cases = {
        "",
        "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\"\n",
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n",
    };
    for (const QByteArray& text : cases) {
        write(text);
        const auto read = registry.value(LM, QStringLiteral("A"), QStringLiteral("a"));
        EXPECT_EQ(read.error(), FileError::BadFormat) << text.toStdString();
        EXPECT_TRUE(read.message().startsWith(path() + QStringLiteral(":1:")))
            << read.message().toStdString();
        EXPECT_EQ(
            registry.setString(LM, QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("x"))
                .error(),
            FileError::BadFormat);
        // Changes are refused as well as reads; starting afresh from an empty registry would
        // replace the user's file.
        EXPECT_EQ(registry.createKey(LM, QStringLiteral("B")).error(), FileError::BadFormat);
        EXPECT_EQ(contents(), text) << "nothing is overwritten";
    }
}

TEST_F(RegistryFile, LinesNotUnderstoodAreKeptAndStopNothing)
{
    // Each case: the file, whether A\a still reads as "b", and the lines that
    // must survive a change elsewhere exactly as they were.
    struct Case {
        const char* name;
        QByteArray text;
        bool valueReads;
        QList<QByteArray> kept;
    };
    // The text ends inside the block of A with a line end, so a case that appends a value line
    // puts it under A, next to a good value.
    const QByteArray key = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\"\n";
    // The kept text often spans neighbouring lines, so a match proves their order and adjacency
    // too. In the last case "a" follows a header that is not understood. If that header were
    // merely skipped, the value would fall to A and read as "b", so the lookup has to fail there.
    const QList<Case> cases = {
        {"unknown root",
         key + "\n[HKEY_NOWHERE\\A]\n\"a\"=\"c\"\n",
         true,
         {"[HKEY_NOWHERE\\A]\n\"a\"=\"c\"\n"}},
        {"unclosed key",
         key + "\n[HKEY_LOCAL_MACHINE\\Q\n\"q\"=\"1\"\n",
         true,
         {"[HKEY_LOCAL_MACHINE\\Q\n\"q\"=\"1\"\n"}},
        {"key deletion",
         key + "\n[-HKEY_LOCAL_MACHINE\\Gone]\n",
         true,
         {"[-HKEY_LOCAL_MACHINE\\Gone]\n"}},
        {"value first",
         "REGEDIT4\n\"z\"=\"y\"\n\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\"\n",
         true,
         {"REGEDIT4\n\"z\"=\"y\"\n"}},
        {"unclosed text", key + "\"u\"=\"open\n", true, {"\"u\"=\"open\n"}},
        {"bad dword", key + "\"d\"=dword:1234567890\n", true, {"\"d\"=dword:1234567890\n"}},
        {"bad hex over two lines",
         key + "\"h\"=hex:01,\\\n  zz\n",
         true,
         {"\"h\"=hex:01,\\\n  zz\n"}},
        {"value deletion", key + "\"old\"=-\n", true, {"\"old\"=-\n"}},
        {"garbage", key + "random words\n", true, {"\"a\"=\"b\"\nrandom words\n"}},
        {"values of an unknown key are not its neighbour's",
         "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\n[HKEY_NOWHERE]\n\"a\"=\"b\"\n",
         false,
         {"[HKEY_NOWHERE]\n\"a\"=\"b\"\n"}},
    };
    for (const Case& c : cases) {
        write(c.text);
        EXPECT_EQ(text(QStringLiteral("A"), QStringLiteral("a")),
                  c.valueReads ? QStringLiteral("b")
                               : QStringLiteral("<HKEY_LOCAL_MACHINE\\A: no value \"a\">"))
            << c.name;
        // Creating B and setting a value in it rewrites the file twice without touching A or the
        // odd lines.
        ASSERT_TRUE(registry.createKey(LM, QStringLiteral("B"))) << c.name;
        ASSERT_TRUE(
            registry.setString(LM, QStringLiteral("B"), QStringLiteral("n"), QStringLiteral("v")))
            << c.name;
        const QByteArray after = contents();
        for (const QByteArray& line : c.kept) {
            EXPECT_TRUE(after.contains(line)) << c.name << ":\n" << after.toStdString();
        }
        // The value stands directly under its new header, and both lines end in LF like the rest
        // of the file.
        EXPECT_TRUE(after.contains("[HKEY_LOCAL_MACHINE\\B]\n\"n\"=\"v\"\n")) << c.name;
    }
}

TEST_F(RegistryFile, AWindows1252FileKeepsItsEncodingThroughASave)
{
    // As the Registry Editor of a German Windows 98 exports it: ANSI text,
    // CRLF, a hex(1) value holding ANSI bytes, and a line it would never
    // write but a user might.
    const QByteArray ansi =
        "REGEDIT4\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell "
        "Folders]\r\n"
        "\"Startup\"=\"C:\\\\WINDOWS\\\\Startmen\xfc\\\\Programme\\\\Autostart\"\r\n"
        "\"Name\"=hex(1):4d,fc,6c,6c,65,72,20,80,00\r\n"
        "\"Expand\"=hex(2):25,77,69,6e,64,69,72,25,5c,c4,00\r\n"
        "unverst\xe4ndlich\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillbrook\\Vistamond]\r\n"
        "\"LogoPath\"=\"C:\\\\Logos\"\r\n"
        "\r\n";
    // The file has no byte order mark, and its bytes fc and e4, followed by ASCII, do not form
    // valid UTF-8.
    write(ansi);
    const QString folders =
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    EXPECT_EQ(text(folders, QStringLiteral("Startup"), CU),
              QStringLiteral("C:\\WINDOWS\\Startmen\u00fc\\Programme\\Autostart"));
    // Bytes given in hex go through the same code page as quoted text: fc becomes u with diaeresis
    // and 80 the euro sign. The length of 9 includes the stored NUL at the end.
    EXPECT_EQ(text(folders, QStringLiteral("Name"), CU),
              QString::fromUtf16(u"M\u00fcller \u20ac\0", 9));

    ASSERT_TRUE(registry.setString(LM, settingsKey, QStringLiteral("LogoPath"),
                                   QStringLiteral("D:\\Bilder\\\u00c4pfel")));
    // Starting from the original bytes and swapping one value makes the comparison cover the whole
    // file, including the line that is no registry syntax. The capital A with diaeresis has to
    // come out as the single byte c4.
    QByteArray expected = ansi;
    expected.replace("\"LogoPath\"=\"C:\\\\Logos\"", "\"LogoPath\"=\"D:\\\\Bilder\\\\\xc4pfel\"");
    EXPECT_EQ(contents(), expected) << "every other byte stays as it was";

    // A text the code page cannot hold is refused, not written in another
    // encoding.
    const Status refused = registry.setString(LM, settingsKey, QStringLiteral("LogoPath"),
                                              QStringLiteral("C:\\\u65e5\u672c"));
    // These characters do not exist in Windows-1252, so the change fails before the file is
    // touched, and the value from the previous change stays.
    EXPECT_EQ(refused.error(), FileError::BadFileName);
    EXPECT_EQ(contents(), expected);
}

TEST_F(RegistryFile, AUtf8FileWithAByteOrderMarkKeepsIt)
{
    write("\xEF\xBB\xBFREGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"\xc3\xa9t\xc3\xa9\"\n\n");
    EXPECT_EQ(text(QStringLiteral("A"), QStringLiteral("a")), QStringLiteral("\u00e9t\u00e9"));
    // The character U+65E5 was refused for the Windows-1252 file above; here the file is UTF-8 and
    // can hold it as e6 97 a5.
    ASSERT_TRUE(
        registry.setString(LM, QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("\u65e5")));
    // The mark appears once, at the start, and the new value goes after the last value of its key,
    // ahead of the blank line that closes the block.
    EXPECT_EQ(contents(), QByteArray("\xEF\xBB\xBFREGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n"
                                     "\"a\"=\"\xc3\xa9t\xc3\xa9\"\n\"b\"=\"\xe6\x97\xa5\"\n\n"));
}

namespace {

// Each writer sets its own value to 0, 1, 2, ... in turn; at the end every
// value must be the last one its writer wrote, and the file must parse.
void hammer(const QString& file, const QString& name, int rounds)
{
    // Each call has its own Registry on the shared path, so writers meet at the file and not
    // through one common object.
    const Registry registry(file);
    // A failed ASSERT ends this writer's loop and not the test. Its last value then stays below
    // rounds - 1, which the caller's final check also catches.
    for (int round = 0; round < rounds; ++round) {
        ASSERT_TRUE(registry.setString(LM, settingsKey, name, QString::number(round)));
    }
}

} // namespace

TEST_F(RegistryFile, ConcurrentWritersNeverLoseOrCorrupt)
{
    // The writers only set values, and that fails without the key, so it has to exist before the
    // first of them starts.
    ASSERT_TRUE(registry.createKey(LM, settingsKey));
    constexpr int rounds = 60;
    // Two processes write at the same time through their own locks. They
    // are started first: a process forked while a thread holds the lock
    // would hold it too.
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // A test failure recorded in the child would stay in the child's memory, so success
        // travels back in the exit status. Leaving through _exit also skips the destructors, among
        // them the one of the temporary folder that the parent still uses.
        if (child == 0) {
            const Registry own(path());
            bool ok = true;
            for (int round = 0; round < rounds; ++round) {
                // After the first failure the remaining rounds are skipped, and the child reports
                // 1.
                ok = ok && own.setString(LM, settingsKey, QStringLiteral("process%1").arg(writer),
                                         QString::number(round))
                               .ok();
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    std::vector<std::thread> threads;
    for (int writer = 0; writer < 4; ++writer) {
        threads.emplace_back(hammer, path(), QStringLiteral("thread%1").arg(writer), rounds);
    }
    // A reader sees a whole file at every moment.
    for (int look = 0; look < 100; ++look) {
        // The key was there before the writers started and no writer removes it, so a missing key
        // or a parse error here means the reader met a half-written file.
        const auto seen = registry.keyExists(LM, settingsKey);
        ASSERT_TRUE(seen) << seen.message().toStdString();
        EXPECT_TRUE(seen.value()) << contents().toStdString();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by a signal has no exit status to trust, so a normal exit is required as
        // well as the code 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // With 60 rounds the last number is 59. A writer that saved from an outdated copy would bring
    // back another writer's earlier number, and that would remain if the other had already
    // finished.
    for (int writer = 0; writer < 4; ++writer) {
        EXPECT_EQ(text(settingsKey, QStringLiteral("thread%1").arg(writer)),
                  QString::number(rounds - 1));
    }
    for (int writer = 0; writer < 2; ++writer) {
        EXPECT_EQ(text(settingsKey, QStringLiteral("process%1").arg(writer)),
                  QString::number(rounds - 1));
    }
}

TEST_F(RegistryFile, AWriterKilledWhileSavingLeavesAWholeFile)
{
    ASSERT_TRUE(registry.createKey(LM, settingsKey));
    // This value is not touched by the children, so after a kill it tells whether the rest of the
    // file survived.
    ASSERT_TRUE(registry.setString(LM, settingsKey, QStringLiteral("Kept"), QStringLiteral("old")));
    // The wait before the kill grows from 2 ms to 15.5 ms over the ten attempts, so that the
    // signal lands at different points of a save.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const Registry own(path());
            // The loop has no end of its own; the parent's SIGKILL stops it, and no cleanup code
            // of the child gets to run.
            for (int round = 0;; ++round) {
                own.setString(LM, settingsKey, QStringLiteral("Counter"), QString::number(round));
            }
        }
        ::usleep(useconds_t(2000 + attempt * 1500));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const auto kept = registry.value(LM, settingsKey, QStringLiteral("Kept"));
        ASSERT_TRUE(kept) << kept.message().toStdString();
        EXPECT_EQ(kept->text, QStringLiteral("old"));
    }
    // The next change clears what the killed writers left behind.
    ASSERT_TRUE(registry.setString(LM, settingsKey, QStringLiteral("Kept"), QStringLiteral("new")));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("registry.reg")}));
    EXPECT_EQ(text(settingsKey, QStringLiteral("Kept")), QStringLiteral("new"));
}

TEST_F(RegistryFile, AHundredThousandKeysLoadAndAnswerCorrectly)
{
    constexpr int keys = 100000;
    QByteArray file = "REGEDIT4\r\n";
    for (int key = 0; key < keys; ++key) {
        // Dividing by 1000 spreads the keys over Vendor0 to Vendor99 with 1000 parts each. The %2
        // in the text stands twice and both are filled by the same argument, so key 49999 gives
        // Part49999 with "part 49999".
        file += QStringLiteral("\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor%1\\Part%2]\r\n"
                               "\"Name\"=\"part %2\"\r\n\"Count\"=dword:%3\r\n")
                    .arg(key / 1000)
                    .arg(key)
                    .arg(key, 8, 16, QLatin1Char('0'))
                    .toUtf8();
    }
    // A key written twice is one key; its later value wins.
    file += "\r\n[hkey_local_machine\\software\\VENDOR7\\part7000]\r\n\"name\"=\"again\"\r\n";
    write(file);

    for (const int key : {0, 1, 49999, 99999}) {
        const QString path = QStringLiteral("SOFTWARE\\Vendor%1\\Part%2").arg(key / 1000).arg(key);
        EXPECT_EQ(text(path, QStringLiteral("NAME")), QStringLiteral("part %1").arg(key));
        const auto count = registry.value(LM, path, QStringLiteral("Count"));
        ASSERT_TRUE(count) << key;
        EXPECT_EQ(count->number, quint32(key));
    }
    EXPECT_EQ(text(QStringLiteral("SOFTWARE\\Vendor7\\Part7000"), QStringLiteral("Name")),
              QStringLiteral("again"));
    // Keys with only subkeys written out exist; others do not.
    EXPECT_TRUE(registry.keyExists(LM, QStringLiteral("SOFTWARE\\Vendor42")).value());
    EXPECT_FALSE(registry.keyExists(LM, QStringLiteral("SOFTWARE\\Vendor100")).value());

    ASSERT_TRUE(registry.setString(LM, QStringLiteral("SOFTWARE\\Vendor99\\Part99999"),
                                   QStringLiteral("Name"), QStringLiteral("changed")));
    // A new parse of the written file (under another name, so nothing kept
    // from this one is used) holds every key and the change.
    const QString copy = temp.path() + QStringLiteral("/copy.reg");
    ASSERT_TRUE(QFile::copy(path(), copy));
    const Registry fresh(copy);
    EXPECT_EQ(
        fresh.value(LM, QStringLiteral("SOFTWARE\\Vendor99\\Part99999"), QStringLiteral("name"))
            ->text,
        QStringLiteral("changed"));
    EXPECT_EQ(
        fresh.value(LM, QStringLiteral("SOFTWARE\\Vendor0\\Part1"), QStringLiteral("Name"))->text,
        QStringLiteral("part 1"));
    // The file was built with 100,001 headers, one of them the repeat of Part7000. After the save
    // the count equals the number of distinct keys written out, so the repeated block is no longer
    // separate.
    EXPECT_EQ(contents().count("\r\n["), keys);
}

TEST_F(RegistryFile, AFileChangedBehindTheKeptParseIsReadAgain)
{
    // Both texts have the same length and differ in four letters of data, so the size of the file
    // cannot reveal the change.
    const QByteArray first = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"V\"=\"aaaa\"\r\n";
    const QByteArray second = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"V\"=\"bbbb\"\r\n";
    write(first);
    EXPECT_EQ(text(QStringLiteral("K"), QStringLiteral("V")), QStringLiteral("aaaa"));
    // The same size, the same inode, within the same tick of the clock.
    write(second);
    EXPECT_EQ(text(QStringLiteral("K"), QStringLiteral("V")), QStringLiteral("bbbb"));
    // A change made on top of it keeps what the file held.
    write(first);
    // The parse kept at this point is that of the second text. Building the change on it would
    // write "bbbb" back to the file, which the next check would find.
    ASSERT_TRUE(
        registry.setString(LM, QStringLiteral("K"), QStringLiteral("W"), QStringLiteral("x")));
    EXPECT_EQ(text(QStringLiteral("K"), QStringLiteral("V")), QStringLiteral("aaaa"));
    // A FIFO in the file's place is refused, not waited on.
    QFile::remove(path());
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so code that
    // simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    EXPECT_FALSE(registry.value(LM, QStringLiteral("K"), QStringLiteral("V")));
    EXPECT_FALSE(
        registry.setString(LM, QStringLiteral("K"), QStringLiteral("V"), QStringLiteral("y")));
}

TEST_F(RegistryFile, AGroupOfChangesIsOneReplacementOrNone)
{
    ASSERT_TRUE(registry.createKey(LM, settingsKey));
    // The inode number tells a file that was replaced from one left in place or rewritten in
    // place. A failed stat gives 0.
    const auto inode = [&] {
        struct stat info {};
        return ::stat(QFile::encodeName(path()).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const auto before = inode();
    ASSERT_TRUE(registry.edit([&](RegistryEdit& edit) {
        for (int value = 0; value < 16; ++value)
            EXPECT_TRUE(edit.setString(LM, settingsKey, QStringLiteral("v%1").arg(value),
                                       QString::number(value)));
        // Reads see the group's own changes; a failing change is its own.
        EXPECT_EQ(edit.value(LM, settingsKey, QStringLiteral("V3"))->text, QStringLiteral("3"));
        // A change that fails inside the group reports its own error but does not undo the others;
        // the status returned at the end decides about the group.
        EXPECT_EQ(edit.setString(LM, QStringLiteral("Missing"), QStringLiteral("v"), {}).error(),
                  FileError::FileNotFound);
        return Status::success();
    }));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(text(settingsKey, QStringLiteral("v15")), QStringLiteral("15"));

    // A group that fails writes nothing, and one that changes nothing
    // leaves the file in place.
    const QByteArray kept = contents();
    const auto after = inode();
    // The change of v0 succeeds inside the group, yet the failure returned afterwards discards it.
    // The caller gets the message of that failure unchanged.
    EXPECT_EQ(registry
                  .edit([&](RegistryEdit& edit) {
                      (void)edit.setString(LM, settingsKey, QStringLiteral("v0"),
                                           QStringLiteral("x"));
                      return Status::failure(FileError::Other, QStringLiteral("given up"));
                  })
                  .message(),
              QStringLiteral("given up"));
    // Neither call alters anything: the value to remove does not exist, and that error is ignored,
    // while creating a key that is already there succeeds. The group as a whole therefore succeeds
    // without a save.
    EXPECT_TRUE(registry.edit([&](RegistryEdit& edit) {
        (void)edit.removeValue(LM, settingsKey, QStringLiteral("none"));
        return edit.createKey(LM, settingsKey);
    }));
    EXPECT_EQ(contents(), kept);
    EXPECT_EQ(inode(), after);
}

TEST_F(RegistryFile, PathsAndNamesMatchInAnyCaseWhateverTheirCharacters)
{
    // Each case: the file, the key and the name asked for, and the text
    // expected. Paths and names are compared without regard to case, as
    // ASCII bytes when they are ASCII and as decoded text otherwise.
    struct Case {
        const char* name;
        QByteArray text;
        QString key;
        // This is the name of the value to look up; the data it should hold is in expected.
        QString value;
        QString expected;
    };
    const QByteArray head = "REGEDIT4\r\n\r\n";
    // The same letter is c3 84 in the UTF-8 file and a single c4 in the Windows-1252 one, and both
    // must match its small form. Some literals are split after a byte escape because a following
    // letter such as e would be read as another hex digit. In the last case a doubled and a single
    // backslash spell the same name.
    const QList<Case> cases = {
        {"UTF-8 path in other case",
         head + "[HKEY_LOCAL_MACHINE\\\xc3\x84rger\\Stra\xc3\x9f"
                "e]\r\n\"a\"=\"1\"\r\n",
         QStringLiteral("\u00e4RGER\\STRA\u00dfE"), QStringLiteral("A"), QStringLiteral("1")},
        {"Windows-1252 path in other case",
         head + "[HKEY_LOCAL_MACHINE\\\xc4rger]\r\n\"a\"=\"2\"\r\n", QStringLiteral("\u00e4rger"),
         QStringLiteral("a"), QStringLiteral("2")},
        {"UTF-8 name in other case",
         head + "[HKEY_LOCAL_MACHINE\\A]\r\n\"\xc3\xa9t\xc3\xa9\"=\"3\"\r\n", QStringLiteral("a"),
         QStringLiteral("\u00c9T\u00c9"), QStringLiteral("3")},
        {"escaped name", head + "[HKEY_LOCAL_MACHINE\\A]\r\n\"say \\\"hi\\\" \\\\ now\"=\"4\"\r\n",
         QStringLiteral("A"), QStringLiteral("SAY \"HI\" \\ NOW"), QStringLiteral("4")},
        {"a backslash that escapes nothing", head + "[HKEY_LOCAL_MACHINE\\A]\r\n\"a\\b\"=\"5\"\r\n",
         QStringLiteral("A"), QStringLiteral("a\\B"), QStringLiteral("5")},
        {"white space around the line and the equals sign",
         head + "[HKEY_LOCAL_MACHINE\\A]\r\n \t\"a\" \t= \"6\"\t \r\n", QStringLiteral("A"),
         QStringLiteral("a"), QStringLiteral("6")},
        {"no-break spaces of Windows-1252 around the line",
         head + "\xa0[HKEY_LOCAL_MACHINE\\\xc4]\xa0\r\n\xa0\"a\"=\"7\"\xa0\r\n",
         QStringLiteral("\u00c4"), QStringLiteral("a"), QStringLiteral("7")},
        {"no-break spaces of UTF-8 around the line",
         head + "\xc2\xa0[HKEY_LOCAL_MACHINE\\A]\xc2\xa0\r\n\xc2\xa0\"\xc3\xa9\"=\"8\"\xc2\xa0\r\n",
         QStringLiteral("A"), QStringLiteral("\u00e9"), QStringLiteral("8")},
        {"one key in two blocks of different case",
         head + "[HKEY_LOCAL_MACHINE\\Soft\\Key]\r\n\"a\"=\"x\"\r\n\r\n"
                "[hkey_local_machine\\SOFT\\key]\r\n\"b\"=\"9\"\r\n",
         QStringLiteral("soft\\KEY"), QStringLiteral("B"), QStringLiteral("9")},
        {"a name written twice keeps its last data",
         head + "[HKEY_LOCAL_MACHINE\\A]\r\n\"Name\"=\"old\"\r\n\"b\"=\"-\"\r\n\"NAME\"=\"10\"\r\n",
         QStringLiteral("A"), QStringLiteral("name"), QStringLiteral("10")},
        {"a name written twice, escaped once",
         head + "[HKEY_LOCAL_MACHINE\\A]\r\n\"a\\\\b\"=\"old\"\r\n\"A\\B\"=\"11\"\r\n",
         QStringLiteral("A"), QStringLiteral("a\\b"), QStringLiteral("11")},
    };
    for (const Case& c : cases) {
        write(c.text);
        EXPECT_EQ(text(c.key, c.value), c.expected) << c.name;
    }
}

TEST_F(RegistryFile, AKeyOfManyValuesFindsEachAndKeepsTheirOrder)
{
    QByteArray file = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Many]\n";
    // Names run from Value0 to Value39 with their own number as data, so a lookup that lands on a
    // neighbour gives a wrong number.
    for (int at = 0; at < 40; ++at) {
        file += "\"Value" + QByteArray::number(at) +
                "\"=dword:" + QByteArray::number(at, 16).rightJustified(8, '0') + "\n";
    }
    // A later spelling of a name already read replaces its data in place.
    file += "\"VALUE7\"=dword:00000063\n";
    write(file);
    for (int at = 0; at < 40; ++at) {
        const auto value =
            registry.value(LM, QStringLiteral("many"), QStringLiteral("value%1").arg(at));
        ASSERT_TRUE(value) << at;
        // For 7 the later line wins with 0x63, which is 99 and so cannot be mistaken for the data
        // of another value.
        EXPECT_EQ(value->number, at == 7 ? 0x63u : quint32(at)) << at;
    }
    // The three changes cover a value altered in place, one taken from the front and one added at
    // the end.
    ASSERT_TRUE(registry.setDword(LM, QStringLiteral("Many"), QStringLiteral("value39"), 1));
    ASSERT_TRUE(registry.removeValue(LM, QStringLiteral("Many"), QStringLiteral("Value0")));
    ASSERT_TRUE(registry.setDword(LM, QStringLiteral("Many"), QStringLiteral("New"), 2));
    const QByteArray after = contents();
    EXPECT_FALSE(after.contains("\"Value0\"="));
    // A name repeated in the file takes over the earlier one's place, before Value8, together with
    // its later spelling. A change through setDword differs: Value39 below keeps the spelling of
    // the file although it was set as value39.
    EXPECT_TRUE(after.contains("\"VALUE7\"=dword:00000063\n\"Value8\"=")) << after.toStdString();
    EXPECT_TRUE(after.contains("\"Value39\"=dword:00000001\n\"New\"=dword:00000002\n"))
        << after.toStdString();
    // With Value0 gone, the values behind it stand one place further forward, and a lookup must
    // still find the right one.
    EXPECT_EQ(registry.value(LM, QStringLiteral("Many"), QStringLiteral("value38"))->number, 38u);
}
