// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A test machine with a logo folder, the run-wide program state, a set list,
// a recording main window, a scripted prompter and a Trash of its own, for
// the tests of the logo library, installing and the end sequence.

#include "core/Program.h"
#include "core/SettingsWindow.h"
#include "install/Installer.h"
#include "install/MainState.h"
#include "library/LogoLayout.h"
#include "library/LogoLibrary.h"
#include "library/SetListModel.h"
#include "pictures/PictureCanvas.h"
#include "platform/Trash.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <memory>

namespace vistamond::testing {

// Keeps what the library and the installer signalled to the window, as
// lines such as "showPreviews Summer" (with the selected set's name at that
// moment), "emptyPreviews", "busy", "normal", "tools Disabled" and "focus",
// and gives the installer three preview boxes.
class RecordingMainWindow {
public:
    RecordingMainWindow(library::LogoLibrary& library, install::Installer& installer);

    QStringList events;
    int busyDepth = 0;
    bool toolsEnabled = true;
    std::array<std::unique_ptr<pictures::PictureCanvas>, 3> boxes;
};

class LogoFixture {
public:
    // The logo folder of every fixture.
    static inline const QString logoPath = QStringLiteral("C:\\Logos\\");

    LogoFixture();

    bool ok() const { return machine.ok(); }

    library::LogoLibrary& library() { return m_library; }
    install::Installer& install() { return m_installer; }

    // A logo file whose pixels name the set and the slot, so a test can tell
    // where a copied file came from.
    static QByteArray memberBytes(const QString& setName, library::LogoSlot slot);

    // Makes a set folder holding the given members.
    void makeSet(const QString& name, std::initializer_list<library::LogoSlot> members = {
                                          library::LogoSlot::Startup, library::LogoSlot::Wait,
                                          library::LogoSlot::Shutdown});
    // The default wait and shut-down screens of the logo folder.
    void makeDefaultScreens();

    // The content of a file of the machine, or an empty array when missing.
    QByteArray read(const QString& drivePath) const;
    QStringList listTexts() const;

    test::TestMachine machine;
    core::Program program;
    ScriptedPrompter prompter;
    QTemporaryDir trashFolder;
    platform::Trash trash;
    core::RecordingSettingsWindow settingsWindow;

private:
    library::LogoLibrary m_library;
    install::Installer m_installer;

public:
    library::SetListModel& list;
    install::MainState& state;
    RecordingMainWindow window;
};

// The base of the tests that run on a LogoFixture: each is skipped, saying
// why, when the test machine could not be made. A fixture that adds to
// SetUp calls this one first and returns when the test is skipped.
class LogoTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Reads the logo folder into the set list, as the main window does.
    void list();

    LogoFixture f;
};

} // namespace vistamond::testing
