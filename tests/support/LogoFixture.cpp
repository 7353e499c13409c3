// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/LogoFixture.h"

#include "core/StartUp.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace vistamond::testing {

// Builds a self-contained logo test bed: a test machine with a logo folder, and a library and an
// installer whose signals a recording window turns into text lines. Signals are appended to one
// events list as they arrive, so a test can check their order across both senders. Sets and
// default screens are written through the machine as labelled bitmaps, LogoTest::list() then has
// the library reload, and read() fetches files back for comparison.
RecordingMainWindow::RecordingMainWindow(library::LogoLibrary& library,
                                         install::Installer& installer)
{
    for (auto& box : boxes) {
        // The preview boxes of the main window are 112 x 89 pixels.
        box = std::make_unique<pictures::PictureCanvas>(QSize(112, 89));
    }
    // The installer gets raw pointers; the boxes array keeps ownership, so its canvases must not
    // be replaced afterwards.
    installer.setPreviewBoxes({boxes[0].get(), boxes[1].get(), boxes[2].get()});
    // The lambdas capture this, so the window must stay at the address where it was built.
    QObject::connect(&library, &library::LogoLibrary::previewsChanged, [this, &library] {
        events.append(QStringLiteral("showPreviews ") + library.selectedName().value_or(QString()));
    });
    QObject::connect(&library, &library::LogoLibrary::previewsCleared,
                     [this] { events.append(QStringLiteral("emptyPreviews")); });
    QObject::connect(&library, &library::LogoLibrary::busyChanged, [this](bool busy) {
        // Counts nesting: busy, busy, normal leaves 1, and only balanced signals bring it back to
        // 0.
        busyDepth += busy ? 1 : -1;
        events.append(busy ? QStringLiteral("busy") : QStringLiteral("normal"));
    });
    QObject::connect(&installer, &install::Installer::currentSettingToolsChanged,
                     [this](install::ToolState state) {
                         toolsEnabled = state == install::ToolState::Enabled;
                         events.append(toolsEnabled ? QStringLiteral("tools Enabled")
                                                    : QStringLiteral("tools Disabled"));
                     });
    QObject::connect(&installer, &install::Installer::setListFocusRequested,
                     [this] { events.append(QStringLiteral("focus")); });
}

// Members are built in the header's declaration order: list and state refer into the library and
// the installer, and window connects to both, so all three must stay declared after them.
LogoFixture::LogoFixture()
    : program(machine.machine()), trash(trashFolder.path() + QStringLiteral("/Trash")),
      m_library(program, prompter, trash), m_installer(m_library, settingsWindow),
      list(m_library.model()), state(m_installer.state()), window(m_library, m_installer)
{
    if (!machine.ok()) {
        return;
    }
    core::establishFolders(program);
    machine.makeFolder(logoPath);
    core::Settings& settings = program.settings;
    settings.logoPath = logoPath;
    settings.startUpDrive = QStringLiteral("C:\\");
    settings.defaultLogoSet = core::unknownDefaultSet;
    settings.confirmSetDelete = true;
    settings.confirmKindChange = true;
    settings.deleteInTheRecycleBin = false;
    state.bootConfigPath = QStringLiteral("C:\\msdos.sys");
}

QByteArray LogoFixture::memberBytes(const QString& setName, library::LogoSlot slot)
{
    // A whole logo file (an installer checks what it copies), whose first
    // pixels spell the set and the slot.
    const int pixelOffset = 14 + 40 + 256 * 4;
    // One byte per pixel; 320 is a multiple of 4, so rows need no padding. The file is 1078 +
    // 128000 = 129078 bytes.
    const int pixels = 320 * 400;
    // The zero fill also supplies the header fields not set below, such as compression, where 0
    // means uncompressed.
    QByteArray bytes(pixelOffset + pixels, '\0');
    char* data = bytes.data();
    const auto put32 = [data](int offset, quint32 value) {
        qToLittleEndian<quint32>(value, data + offset);
    };
    data[0] = 'B';
    data[1] = 'M';
    put32(2, quint32(bytes.size()));
    put32(10, pixelOffset);
    put32(14, 40);
    put32(18, 320);
    put32(22, 400);
    qToLittleEndian<quint16>(1, data + 26);
    qToLittleEndian<quint16>(8, data + 28);
    put32(34, pixels);
    // A grey ramp of four-byte entries whose last byte stays 0; entry 255 starts at 1074 and ends
    // just before the pixels at 1078.
    for (int i = 0; i < 256; ++i) {
        data[54 + i * 4] = data[55 + i * 4] = data[56 + i * 4] = char(i);
    }
    const QByteArray label = (setName + QLatin1Char('/') + library::slotFileName(slot)).toUtf8();
    // The copy is unchecked, so the label must fit in the pixel area.
    std::copy(label.begin(), label.end(), data + pixelOffset);
    return bytes;
}

void LogoFixture::makeSet(const QString& name, std::initializer_list<library::LogoSlot> members)
{
    // logoPath ends in a backslash, so the name follows directly: Summer gives C:\Logos\Summer.
    machine.makeFolder(logoPath + name);
    for (library::LogoSlot slot : members) {
        machine.writeFile(logoPath + name + QLatin1Char('\\') + library::slotFileName(slot),
                          memberBytes(name, slot));
    }
}

void LogoFixture::makeDefaultScreens()
{
    for (library::LogoSlot slot : {library::LogoSlot::Wait, library::LogoSlot::Shutdown}) {
        machine.writeFile(logoPath + library::slotFileName(slot),
                          memberBytes(QStringLiteral("default"), slot));
    }
}

QByteArray LogoFixture::read(const QString& drivePath) const
{
    // A file that cannot be opened and an empty one give the same result.
    QFile file(machine.host(drivePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList LogoFixture::listTexts() const
{
    QStringList texts;
    for (const library::SetItem& item : list.items()) {
        texts.append(item.text);
    }
    return texts;
}

void LogoTest::SetUp()
{
    // The fixture is already constructed here, so its outcome can be tested before any test body
    // runs.
    if (!f.ok()) {
        GTEST_SKIP() << "no test machine: " << f.machine.message().toStdString();
    }
}

void LogoTest::list()
{
    f.library().reload();
}

} // namespace vistamond::testing
