// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Beneath.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace vistamond::platform::host::test {
namespace {

// Where in root/WINDOWS/SYSTEM/LOGO/LOGOW.SYS a link to a folder (or
// file) outside stands; 0 for none.
struct LinkPlace {
    const char* label;
    int level; // 1: WINDOWS, ..., 4: LOGOW.SYS
};

// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// LinkPlace. Without it a failing case would show the struct as raw bytes.
void PrintTo(const LinkPlace& place, std::ostream* out)
{
    *out << place.label;
}

// Level n of a LinkPlace means the first n of these names, so the order here has to match the
// levels in places. The last name is the file, the others are folders.
const QStringList components{QStringLiteral("WINDOWS"), QStringLiteral("SYSTEM"),
                             QStringLiteral("LOGO"), QStringLiteral("LOGOW.SYS")};

const LinkPlace places[] = {
    {"no link", 0},         {"the first folder", 1}, {"a folder in the middle", 2},
    {"the last folder", 3}, {"the file itself", 4},
};

// Runs with a pair of a link place and a bool that chooses the walk. SetUp builds two equal trees,
// then swaps one entry of the inner tree for a link to its twin outside.
class BeneathTest : public ::testing::TestWithParam<std::tuple<LinkPlace, bool>> {
protected:
    void SetUp() override
    {
        // The setting is not held by the fixture, so it outlives the test. TearDown sets it back
        // to false, or later tests in the same process would run with the walk still on.
        setBeneathWalkForTests(std::get<1>(GetParam()));
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.filePath(QStringLiteral("drive_c"));
        m_outside = m_dir.filePath(QStringLiteral("outside"));
        const int level = std::get<0>(GetParam()).level;
        // The tree below the link's place is made in the outside folder too,
        // so that following the link would find every name.
        for (const QString& base : {m_root, m_outside}) {
            QString folder = base;
            for (qsizetype i = 0; i < components.size() - 1; ++i) {
                folder += QLatin1Char('/') + components[i];
                ASSERT_TRUE(QDir().mkpath(folder));
            }
            // After the loop, folder is three levels deep, so the file stands at level 4. The two
            // files differ in content, which shows later whether the outside one was touched.
            QFile file(folder + QLatin1Char('/') + components.last());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(base == m_root ? "inside" : "outside");
        }
        // The real entry has to go first, since symlink fails on a name that exists. With level 2,
        // root/WINDOWS/SYSTEM becomes a link to outside/WINDOWS/SYSTEM, and LOGO/LOGOW.SYS could
        // still be reached through it.
        if (level > 0) {
            const QString inside = path(m_root, level);
            const QString target = path(m_outside, level);
            if (level == 4) {
                ASSERT_TRUE(QFile::remove(inside));
            } else {
                ASSERT_TRUE(QDir(inside).removeRecursively());
            }
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                                QFile::encodeName(inside).constData()),
                      0);
        }
    }
    void TearDown() override { setBeneathWalkForTests(false); }

    // path(base, 2) gives base/WINDOWS/SYSTEM and a count of 0 gives base itself. The count must
    // not exceed the four components.
    static QString path(const QString& base, int count)
    {
        QString result = base;
        for (int i = 0; i < count; ++i) {
            result += QLatin1Char('/') + components[i];
        }
        return result;
    }

    QTemporaryDir m_dir;
    QString m_root;
    QString m_outside;
};

TEST_P(BeneathTest, RefusesALinkAtEveryLevel)
{
    const int level = std::get<0>(GetParam()).level;
    // O_TRUNC makes a followed link visible: the outside file would be emptied, and the read at
    // the end would no longer find its text.
    const Result<int> opened = openBeneath(m_root, components.join(u'/'), O_WRONLY | O_TRUNC);
    const Status checked = checkNoLinksBeneath(m_root, path(m_root, 4));
    if (level == 0) {
        ASSERT_TRUE(opened) << opened.message().toStdString();
        ::close(opened.value());
        EXPECT_TRUE(checked);
        return;
    }
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), FileError::PathFileAccess);
    // The message has to start with the path of the link itself, not of the file asked for. The
    // path is cut at the first space, so the temporary folder's path must not contain one.
    EXPECT_EQ(opened.message().section(u' ', 0, 0), path(m_root, level));
    EXPECT_TRUE(opened.message().contains(QLatin1String("is a symbolic link")));
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.message().section(u' ', 0, 0), path(m_root, level));
    // Nothing behind the link was truncated.
    QFile outside(path(m_outside, 4));
    ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
    EXPECT_EQ(outside.readAll(), QByteArray("outside"));
}

INSTANTIATE_TEST_SUITE_P(Places, BeneathTest,
                         ::testing::Combine(::testing::ValuesIn(places), ::testing::Bool()),
                         [](const auto& info) {
                             // Test names may not contain spaces, so the level stands in for the
                             // label, as in level2_walk.
                             return QStringLiteral("level%1_%2")
                                 .arg(std::get<0>(info.param).level)
                                 .arg(std::get<1>(info.param) ? QStringLiteral("walk")
                                                              : QStringLiteral("openat2"))
                                 .toStdString();
                         });

TEST(Beneath, AllowsALinkLastWhenAskedAndAPathNotMadeYet)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/A")));
    ASSERT_EQ(::symlink("/", QFile::encodeName(root + QStringLiteral("/A/link")).constData()), 0);
    // With the last argument true, a link is accepted as the final component. The next check shows
    // that the same link is still refused when the path goes on beyond it.
    EXPECT_TRUE(checkNoLinksBeneath(root, root + QStringLiteral("/A/link"), true));
    EXPECT_FALSE(checkNoLinksBeneath(root, root + QStringLiteral("/A/link/x"), true));
    EXPECT_TRUE(checkNoLinksBeneath(root, root + QStringLiteral("/A/new/deeper")));
    EXPECT_FALSE(checkNoLinksBeneath(root, dir.path() + QStringLiteral("/../elsewhere")));
    // From A, the first step up returns to the root and the second would leave it.
    EXPECT_EQ(openBeneath(root, QStringLiteral("A/../.."), O_RDONLY).error(),
              FileError::BadFileName);
}

} // namespace
} // namespace vistamond::platform::host::test
