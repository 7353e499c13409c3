// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A test machine with a logo folder, the run-wide program state, a set list,
// a recording main window, a scripted prompter and a Trash of its own, for
// the tests of the logo library, installing and the end sequence.

#include "core/Program.h"
#include "core/SettingsWindow.h"
#include "install/InstallContext.h"
#include "install/MainState.h"
#include "install/MainWindowPort.h"
#include "library/LibraryContext.h"
#include "library/LogoLayout.h"
#include "library/SetListModel.h"
#include "pictures/PictureBox.h"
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

// Keeps what the operations asked of the window, as lines such as
// "showPreviews Summer" (with the selected item's text at that moment),
// "emptyPreviews", "tools Disabled" and "focus".
class RecordingMainWindow : public install::MainWindowPort {
public:
    explicit RecordingMainWindow(const library::SetListModel& list);

    void showPreviews() override;
    void emptyPreviews() override;
    void setPointer(library::Pointer pointer) override;
    void focusSetList() override;
    pictures::PictureBox* previewBox(library::LogoSlot slot) override;
    void setCurrentSettingTools(install::ToolState state) override;

    QStringList events;
    int busyDepth = 0;
    bool toolsEnabled = true;
    std::array<std::unique_ptr<pictures::PictureBox>, 3> boxes;

private:
    const library::SetListModel& m_list;
};

class LogoFixture {
public:
    // The logo folder of every fixture.
    static inline const QString logoPath = QStringLiteral("C:\\Logos\\");

    LogoFixture();

    bool ok() const { return machine.ok(); }

    library::LibraryContext library();
    install::InstallContext install();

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
    library::SetListModel list;
    RecordingMainWindow window;
    ScriptedPrompter prompter;
    QTemporaryDir trashFolder;
    platform::Trash trash;
    install::MainState state;
    core::RecordingSettingsWindow settingsWindow;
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
