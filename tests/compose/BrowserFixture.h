// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the logo browser's tests share: a machine with a logo folder, the
// program state and the main window's set list around it, a prompter that
// answers from a script and records what it was asked, and real logo files.

#include "core/Program.h"
#include "core/Prompter.h"
#include "library/LogoLibrary.h"
#include "library/SetListModel.h"
#include "platform/Trash.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace vistamond::test {

// The browser's questions beyond a test's script are answered No.
using ScriptedPrompter = vistamond::testing::ScriptedPrompter;

// A 320 x 400, 8-bit logo file of one colour; the shade tells files apart.
QByteArray logoBytes(int shade);

// The shade of a logo file written by logoBytes, or -1 for anything else.
int logoShade(const QByteArray& bytes);

// The path of a picture of the shared corpus, or empty when it is absent.
QString corpusPicture(const QString& relativePath);

class BrowserFixture : public ::testing::Test {
protected:
    static inline const QString logoPath = QStringLiteral("C:\\Logos\\");

    BrowserFixture();
    ~BrowserFixture() override;

    // Makes a set folder holding logos for the given member file names.
    void makeSet(const QString& name, const QStringList& members, int shade = 10);
    // The shade of the logo at a drive path, -1 when it is not one of ours.
    int shadeAt(const QString& drivePath) const;
    bool exists(const QString& drivePath) const { return machine.exists(drivePath); }
    // The names of the set list's items after a rebuild from disk.
    void fillSetList(const QStringList& names, const QString& selected = {});

    TestMachine machine;
    core::Program program;
    ScriptedPrompter prompter{ScriptedPrompter::AfterScript::No};
    QTemporaryDir trashDir;
    platform::Trash trash;
    // The main window's library, whose set list the browser reads.
    library::LogoLibrary context;
    library::SetListModel& list;
};

} // namespace vistamond::test
