// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/Installing.h"

#include "core/FileServices.h"
#include "core/Program.h"
#include "install/MainState.h"
#include "install/MainWindowPort.h"
#include "library/SetList.h"
#include "library/SetListing.h"
#include "pictures/LogoFormat.h"
#include "pictures/PictureBox.h"
#include "pictures/PictureOperations.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/Machine.h"

#include <QTime>

#include <cstring>

namespace vistamond::install {

using library::LogoSlot;

namespace {

// The system logo files are deleted before their copies, so a set without a
// picture leaves the system file absent; each copy goes through a temporary
// file, so it is whole or not there at all. A source that is itself the
// system file (a set folder that is the Windows folder) is left alone.
void deleteSystemFile(core::Program& program, const QString& source, const QString& destination)
{
    if (!platform::sameEntry(program.machine, source, destination)) {
        core::deleteFiles(program, destination);
    }
}

void copySystemFile(core::Program& program, const QString& source, const QString& destination)
{
    if (!platform::sameEntry(program.machine, source, destination)) {
        core::copyFile(program, source, destination);
    }
}

void paintPreview(core::Program& program, pictures::PictureBox& box, const QString& path)
{
    qint32 width = pictures::logoWidth;
    qint32 height = pictures::logoHeight;
    qint16 bits = pictures::logoBits;
    pictures::DrawPreview(program.machine, path, box, width, height, bits);
}

} // namespace

QString systemLogoPath(const core::Program& program, LogoSlot slot)
{
    if (slot == LogoSlot::Startup) {
        const QString& drive = program.settings.StartUpDrive;
        const QString letter = drive.isEmpty() ? program.windowsFolder.left(1) : drive.left(1);
        return letter + QStringLiteral(":\\") + library::slotFileName(slot);
    }
    return program.windowsFolder + library::slotFileName(slot);
}

void ToggleReadOnlyAttrib(core::Program& program)
{
    for (LogoSlot slot : library::allLogoSlots) {
        core::setAttributes(program, systemLogoPath(program, slot), platform::Attribute::Normal);
    }
}

void ItmSetDefault_Click(InstallContext& context)
{
    const auto row = context.list.selectedRow();
    if (!row) {
        return;
    }
    library::BusyPointer busy(context.window);
    core::Program& program = context.program;
    const QString name = context.list.text(*row);
    const QString& logoPath = program.settings.LogoPath;

    ToggleReadOnlyAttrib(program);
    const QString startup = systemLogoPath(program, LogoSlot::Startup);
    const QString startupSource = library::SlotFilePath(logoPath, name, LogoSlot::Startup);
    deleteSystemFile(program, startupSource, startup);
    copySystemFile(program, startupSource, startup);
    if (program.settings.SynchronizeLogos != 1) {
        const QString wait = systemLogoPath(program, LogoSlot::Wait);
        const QString shutdown = systemLogoPath(program, LogoSlot::Shutdown);
        const QString waitSource = library::SlotFilePath(logoPath, name, LogoSlot::Wait);
        const QString shutdownSource = library::SlotFilePath(logoPath, name, LogoSlot::Shutdown);
        deleteSystemFile(program, waitSource, wait);
        deleteSystemFile(program, shutdownSource, shutdown);
        copySystemFile(program, waitSource, wait);
        copySystemFile(program, shutdownSource, shutdown);
        context.state.pendingCopy = false;
    } else {
        context.state.pendingCopy = true;
    }
    program.defaultSetName() = name;
    context.list.setDefaultLogoCaption(name);
}

void ItmViewDefOrActual_Click(InstallContext& context, Toggle tool)
{
    library::BusyPointer busy(context.window);
    library::SetList& list = context.list;
    CurrentSettingView& view = context.state.currentView;
    if (tool == Toggle::Pressed) {
        library::Label defaultLogo = list.DefaultLogo();
        defaultLogo.toolTip = library::currentSettingToolTip;
        list.setDefaultLogo(defaultLogo);
        context.window.setCurrentSettingTools(ToolState::Disabled);
        library::Label logoType = list.LogoType();
        logoType.visible = false;
        list.setLogoType(logoType);

        view.savedCaption = list.DefaultLogo().caption;
        view.savedDefaultName = context.program.defaultSetName();
        const auto row = list.selectedRow();
        view.savedSetName = row ? list.text(*row) : QString();

        // The system files are painted whether they exist or not: a missing
        // one shows an empty box whose tag still names it.
        for (LogoSlot slot : library::allLogoSlots) {
            if (pictures::PictureBox* box = context.window.previewBox(slot)) {
                const QString path = systemLogoPath(context.program, slot);
                paintPreview(context.program, *box, path);
                box->setTag(path);
            }
        }
        defaultLogo.caption = currentSettingCaption;
        defaultLogo.colour = library::green;
        list.setDefaultLogo(defaultLogo);
        view.on = true;
        return;
    }

    library::Label defaultLogo = list.DefaultLogo();
    defaultLogo.toolTip = library::defaultSetToolTip;
    list.setDefaultLogo(defaultLogo);
    context.window.setCurrentSettingTools(ToolState::Enabled);
    defaultLogo.colour = library::blue;
    // The caption of the view's start, unless a set command changed the
    // default set meanwhile: the label then names the default set it now is.
    const QString& defaultName = context.program.defaultSetName();
    defaultLogo.caption = defaultName == view.savedDefaultName ? view.savedCaption : defaultName;
    list.setDefaultLogo(defaultLogo);
    library::LibraryContext library = context.library();
    library::SelItem(library, view.savedSetName);
    context.window.focusSetList();
    library::Label logoType = list.LogoType();
    logoType.visible = true;
    list.setLogoType(logoType);
    view = CurrentSettingView{};
}

void drawSetPreviews(InstallContext& context)
{
    library::BusyPointer busy(context.window);
    const auto row = context.list.selectedRow();
    if (!row) {
        emptyPreviewBoxes(context.window);
        return;
    }
    const QString name = context.list.text(*row);
    core::Program& program = context.program;
    for (LogoSlot slot : library::allLogoSlots) {
        pictures::PictureBox* box = context.window.previewBox(slot);
        if (!box) {
            continue;
        }
        const QString path = library::SlotFilePath(program.settings.LogoPath, name, slot);
        if (core::FileExists(program, path, core::plainFilesMask)) {
            paintPreview(program, *box, path);
        } else {
            box->clearPicture();
        }
        box->setTag(path);
    }
    context.list.setLogoTypeCaption(library::kindCaption(name));
}

void emptyPreviewBoxes(MainWindowPort& window)
{
    for (LogoSlot slot : library::allLogoSlots) {
        if (pictures::PictureBox* box = window.previewBox(slot)) {
            box->clearPicture();
            box->setTag(QString());
        }
    }
}

RandomSource::RandomSource(double seed)
{
    // Every bit of the seed counts, so two calls a fraction of a second
    // apart start from different states.
    quint64 bits = 0;
    static_assert(sizeof(bits) == sizeof(seed));
    std::memcpy(&bits, &seed, sizeof(bits));
    std::seed_seq sequence{quint32(bits), quint32(bits >> 32)};
    m_engine.seed(sequence);
}

RandomSource RandomSource::fromTimeOfDay()
{
    return RandomSource(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
}

double RandomSource::next()
{
    return m_uniform(m_engine);
}

int drawOtherItem(RandomSource& source, int n, std::optional<int> excluded)
{
    for (;;) {
        const int r = std::min(int(source.next() * n), n - 1) + 1;
        if (!excluded || r != *excluded) {
            return r;
        }
    }
}

void LogoRandomChange(InstallContext& context)
{
    const int n = context.list.count();
    if (n <= 1) {
        return;
    }
    const auto row = context.list.selectedRow();
    const std::optional<int> current = row ? std::optional<int>(*row + 1) : std::nullopt;
    RandomSource source = RandomSource::fromTimeOfDay();
    const int r = drawOtherItem(source, n, current);
    library::LibraryContext library = context.library();
    library::SelItem(library, context.list.text(r - 1));
    ItmSetDefault_Click(context);
}

} // namespace vistamond::install
