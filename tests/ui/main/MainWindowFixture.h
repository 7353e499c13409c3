// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test machine with a logo folder of real logo pictures, the run-wide
// program state and the main window on it, for the window tests.

#include "core/Program.h"
#include "core/Settings.h"
#include "core/SettingsRegistry.h"
#include "core/StartUp.h"
#include "library/SetListModel.h"
#include "platform/Shell.h"
#include "platform/Trash.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrint.h"
#include "tests/support/RecordingStarter.h"
#include "tests/support/TestMachine.h"
#include "ui/common/Colours.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SetListView.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace vistamond::test {

// The colour a label shows for its designed one: the same where it reads on
// the label's background, else made readable (ui/common/Colours.h).
inline QColor shownColour(const QWidget* label, const QColor& designed)
{
    return ui::readableOn(designed, label->palette().color(label->backgroundRole()));
}

// A logo file: 320 x 400 pixels, 8 bits per pixel, filled with one colour
// of its palette so that a preview shows which file it is.
inline QByteArray logoBytes(QRgb colour)
{
    QImage image(320, 400, QImage::Format_Indexed8);
    image.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        image.setColor(i, qRgb(i, i, i));
    image.setColor(1, colour);
    image.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class MainWindowTest : public testing::Test {
protected:
    // The logo folder is the program folder, as on a first start.
    static inline const QString logoPath = QStringLiteral("C:\\Program Files\\Vistamond\\");

    void SetUp() override
    {
        ASSERT_TRUE(machine.ok()) << machine.message().toStdString();
        ASSERT_TRUE(trashFolder.isValid());
        program = std::make_unique<core::Program>(machine.machine());
        core::establishFolders(*program);
        trash = std::make_unique<platform::Trash>(trashFolder.filePath(QStringLiteral("Trash")));
    }
    void TearDown() override { window.reset(); }

    // Stores a setting as a later start would find it.
    void store(const QString& name, const QString& value)
    {
        core::createRegistryKey(*program, core::RegRoot::LocalMachine, core::settingsKeyPath);
        core::writeRegistryValue(*program, core::RegRoot::LocalMachine, core::settingsKeyPath, name,
                                 value, core::RegType::String);
    }
    QString stored(const QString& name)
    {
        return core::readRegistryValue(*program, core::RegRoot::LocalMachine, core::settingsKeyPath,
                                       name);
    }

    // A set folder in the logo folder with real pictures for the members.
    void makeSet(const QString& name, bool withWait = true, bool withShutdown = true)
    {
        const QString folder = logoPath + name + QStringLiteral("\\");
        ASSERT_TRUE(
            machine.writeFile(folder + QStringLiteral("LOGO.SYS"), logoBytes(qRgb(200, 0, 0))));
        if (withWait) {
            ASSERT_TRUE(machine.writeFile(folder + QStringLiteral("LOGOW.SYS"),
                                          logoBytes(qRgb(0, 200, 0))));
        }
        if (withShutdown) {
            ASSERT_TRUE(machine.writeFile(folder + QStringLiteral("LOGOS.SYS"),
                                          logoBytes(qRgb(0, 0, 200))));
        }
    }
    void makeSystemLogos()
    {
        for (const char* path :
             {"C:\\LOGO.SYS", "C:\\WINDOWS\\LOGOW.SYS", "C:\\WINDOWS\\LOGOS.SYS"})
            ASSERT_TRUE(machine.writeFile(QString::fromLatin1(path), logoBytes(qRgb(9, 9, 9))));
    }

    // Whether the main window opens the program's own logo browser and
    // Preferences dialog, or only counts their openings.
    enum class Windows { Counted, Real };

    // Loads and shows the main window, as the start does; the end of the
    // program is recorded instead of ending the test.
    ui::MainWindow& open(Windows windows = Windows::Counted)
    {
        window = std::make_unique<ui::MainWindow>(*program, starter, *trash);
        window->setEndProgram([this] { ++ends; });
        if (windows == Windows::Counted) {
            window->setLogoBrowser([this](QWidget*) { ++browserOpenings; });
            window->setPreferencesDialog([this](QWidget*) { ++preferencesOpenings; });
        }
        window->initialize();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    // Ends the run through the window's close box and forgets the window.
    void closeWindow()
    {
        window->close();
        window.reset();
    }

    QAbstractItemView* view() const { return window->setListView()->currentView(); }
    QStringList listTexts() const
    {
        QStringList texts;
        for (const library::SetItem& item : window->setList().items())
            texts << item.text;
        return texts;
    }
    std::optional<QString> selectedText() const { return window->library().selectedName(); }
    // Where the row's item lies, in the viewport of the list's current view.
    QPoint itemCentre(int row) const
    {
        return view()->visualRect(view()->model()->index(row, 0)).center();
    }
    // A point of the current view's viewport with no item under it.
    QPoint emptySpot() const
    {
        const QRect area = view()->viewport()->rect();
        return QPoint(area.right() - 4, area.bottom() - 4);
    }
    void clickAt(QPoint position, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view()->viewport(), button, {}, position);
        QApplication::processEvents();
    }
    void clickItem(int row, Qt::MouseButton button = Qt::LeftButton)
    {
        clickAt(itemCentre(row), button);
    }
    void doubleClickAt(QPoint position)
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, position);
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, position);
        QApplication::processEvents();
    }
    bool enabled(const char* toolName) const
    {
        return window->tool(QString::fromLatin1(toolName))->isEnabled();
    }
    bool pressed(const char* toolName) const
    {
        return window->tool(QString::fromLatin1(toolName))->isChecked();
    }
    bool setCommandsEnabled() const
    {
        return enabled("ToolRename") && enabled("ToolDelete") && enabled("ToolSetDefault");
    }
    bool setCommandsDisabled() const
    {
        return !enabled("ToolRename") && !enabled("ToolDelete") && !enabled("ToolSetDefault");
    }
    // A key pressed and released in the set list. Keys reach the active
    // window only, and the window's keys are its tools' shortcuts, so the
    // window is made active first (a message box that closed may have left
    // no window active).
    void key(Qt::Key key)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(view(), key);
        QApplication::processEvents();
    }
    bool exists(const QString& drivePath) const { return machine.exists(drivePath); }

    TestMachine machine;
    QTemporaryDir trashFolder;
    std::unique_ptr<core::Program> program;
    std::unique_ptr<platform::Trash> trash;
    RecordingStarter starter;
    std::unique_ptr<ui::MainWindow> window;
    int ends = 0;
    int browserOpenings = 0;
    int preferencesOpenings = 0;
};

} // namespace vistamond::test
