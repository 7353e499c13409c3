// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/Installer.h"

#include "core/FileServices.h"
#include "core/Locations.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "core/SettingsRegistry.h"
#include "core/SettingsWindow.h"
#include "core/Translated.h"
#include "install/Installing.h"
#include "install/MainState.h"
#include "install/SiblingTools.h"
#include "library/LogoLibrary.h"
#include "library/SetListModel.h"
#include "library/SetListing.h"
#include "pictures/LogoFormat.h"
#include "pictures/PictureCanvas.h"
#include "pictures/PictureOperations.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/Machine.h"
#include "platform/MachineLock.h"

#include <QCoreApplication>

namespace vistamond::install {

using library::LogoSlot;

namespace {

// One system file an install writes or removes, with the attributes it had
// before, so that a failed install can put them back.
struct Replacement {
    LogoSlot slot = LogoSlot::Startup;
    QString source;
    QString destination;
    bool sourcePresent = false;
    bool existed = false;
    quint32 oldAttributes = 0;
};

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Puts back the attributes of the system files after a failed install
// (changeFiles() has put back their contents).
void restoreAttributes(core::Program& program, const QList<Replacement>& plan)
{
    for (const Replacement& step : plan) {
        if (step.existed) {
            (void)platform::setAttributes(program.machine, step.destination, step.oldAttributes);
        }
    }
}

// The machine's lock, or nothing after the warning that says why. While
// another copy of the program changes the machine the busy pointer stays
// up; after the lock's patience the operation gives up.
std::optional<platform::MachineLock> lockMachine(library::LogoLibrary& library, const QString& what)
{
    platform::Result<platform::MachineLock> lock =
        platform::MachineLock::acquire(library.program().machine);
    if (!lock) {
        library.prompter().warn(what + QStringLiteral(": ") + lock.message());
        return std::nullopt;
    }
    return std::move(lock).value();
}

void paintPreview(core::Program& program, pictures::PictureCanvas& box, const QString& path)
{
    qint32 width = pictures::logoWidth;
    qint32 height = pictures::logoHeight;
    qint16 bits = pictures::logoBits;
    pictures::drawPreview(program.machine, path, box, width, height, bits);
}

} // namespace

Installer::Installer(library::LogoLibrary& library, core::SettingsWindow& settingsWindow,
                     QObject* parent)
    : QObject(parent), m_library(library), m_settingsWindow(settingsWindow)
{
}

pictures::PictureCanvas* Installer::box(LogoSlot slot) const
{
    return m_boxes.at(static_cast<int>(slot));
}

InstallOutcome Installer::installSelected()
{
    const auto row = m_library.selectedRow();
    if (!row) {
        return InstallOutcome::NothingToDo;
    }
    library::BusyScope busy(m_library);
    core::Program& program = m_library.program();
    core::Prompter& prompter = m_library.prompter();
    const QString name = m_library.model().text(*row);
    const QString& logoPath = program.settings.logoPath;

    // The set installed is saved as the default set: a name the registry
    // cannot hold would leave the default naming no set.
    if (!core::registryCanHold(program, name)) {
        prompter.warn(QCoreApplication::translate(
                          "Install", "The logo set %1 was not installed: its name cannot be kept "
                                     "in this machine's registry, which is written in the Windows "
                                     "code page. Rename the set first.")
                          .arg(quoted(name)));
        return InstallOutcome::NotInstalled;
    }
    const auto lock = lockMachine(
        m_library, QCoreApplication::translate("Install", "The logo set %1 was not installed")
                       .arg(quoted(name)));
    if (!lock) {
        return InstallOutcome::NotInstalled;
    }

    const platform::Result<platform::EntryInfo> folder =
        platform::entryInfo(program.machine, logoPath + name);
    if (!folder || !folder->isFolder) {
        prompter.warn(QCoreApplication::translate(
                          "Install", "The logo set %1 is no longer in the logo folder %2, so it "
                                     "was not installed. It is taken off the list.")
                          .arg(quoted(name), logoPath));
        m_library.dropRow(*row);
        return InstallOutcome::NotInstalled;
    }

    // Without Latecopy on the system, all three files are copied now.
    const bool synchronized =
        program.settings.synchronizeLogos && deferredCopyAvailability(program).available;
    QList<Replacement> plan;
    for (LogoSlot slot : library::allLogoSlots) {
        if (synchronized && slot != LogoSlot::Startup) {
            continue;
        }
        Replacement step;
        step.slot = slot;
        step.source = library::slotFilePath(logoPath, name, slot);
        step.destination = systemLogoPath(program, slot);
        // A source that is the system file itself (a set folder that is the
        // Windows folder) is already in place.
        if (platform::sameEntry(program.machine, step.source, step.destination)) {
            continue;
        }
        const MemberCheck checked = checkSetPicture(program, step.source);
        if (!checked.problem.isEmpty()) {
            prompter.warn(
                QCoreApplication::translate("Install", "The logo set %1 was not installed: %2.")
                    .arg(quoted(name), checked.problem));
            return InstallOutcome::NotInstalled;
        }
        step.sourcePresent = checked.present;
        if (const auto attributes = platform::attributes(program.machine, step.destination)) {
            step.existed = true;
            step.oldAttributes = *attributes;
        }
        plan.append(step);
    }

    // The copies first, each renamed over its system file; only then are
    // the files the set lacks removed; all of it as one change, which puts
    // every file back when a step fails.
    QList<platform::FileChange> changes;
    QStringList replaced;
    for (const Replacement& step : plan) {
        if (step.sourcePresent) {
            changes.append({step.destination, step.source});
        }
        if (step.sourcePresent || step.existed) {
            replaced.append(step.destination);
        }
    }
    for (const Replacement& step : plan) {
        if (!step.sourcePresent && step.existed) {
            changes.append({step.destination, QString()});
        }
    }
    clearSystemLogoAttributes(program, replaced);
    if (const platform::Status changed = platform::changeFiles(program.machine, changes);
        !changed) {
        restoreAttributes(program, plan);
        prompter.warn(QCoreApplication::translate(
                          "Install", "The logo set %1 was not installed: %2. The system logo "
                                     "files were left as they were.")
                          .arg(quoted(name), changed.message()));
        return InstallOutcome::NotInstalled;
    }
    m_state.pendingCopy = synchronized;
    program.assignDefaultSet(name);
    m_library.model().setDefaultSetCaption(name);
    return InstallOutcome::Installed;
}

void Installer::toggleCurrentSettingView(Toggle tool)
{
    library::BusyScope busy(m_library);
    library::SetListModel& list = m_library.model();
    core::Program& program = m_library.program();
    CurrentSettingView& view = m_state.currentView;
    if (tool == Toggle::Pressed) {
        library::Label defaultLogo = list.defaultSetLabel();
        defaultLogo.toolTip = core::translated("Library", library::currentSettingToolTip);
        list.setDefaultSetLabel(defaultLogo);
        Q_EMIT currentSettingToolsChanged(ToolState::Disabled);
        library::Label logoType = list.kindLabel();
        logoType.visible = false;
        list.setKindLabel(logoType);

        view.savedCaption = list.defaultSetLabel().caption;
        view.savedDefaultName = program.defaultSetName();
        // The item the keyboard is on is the one the view comes back to,
        // highlighted or not.
        const auto row = m_library.currentRow();
        view.savedSetName = row ? list.text(*row) : QString();

        // The system files are painted whether they exist or not: a missing
        // one shows an empty box whose tag still names it.
        for (LogoSlot slot : library::allLogoSlots) {
            if (pictures::PictureCanvas* preview = box(slot)) {
                const QString path = systemLogoPath(program, slot);
                paintPreview(program, *preview, path);
                preview->setTag(path);
            }
        }
        defaultLogo.caption = core::translated("Install", currentSettingCaption);
        defaultLogo.colour = library::green;
        list.setDefaultSetLabel(defaultLogo);
        view.on = true;
        return;
    }

    library::Label defaultLogo = list.defaultSetLabel();
    defaultLogo.toolTip = core::translated("Library", library::defaultSetToolTip);
    list.setDefaultSetLabel(defaultLogo);
    Q_EMIT currentSettingToolsChanged(ToolState::Enabled);
    defaultLogo.colour = library::blue;
    // The caption of the view's start, unless a set command changed the
    // default set meanwhile: the label then names the default set it now is.
    const QString& defaultName = program.defaultSetName();
    defaultLogo.caption = defaultName == view.savedDefaultName ? view.savedCaption : defaultName;
    list.setDefaultSetLabel(defaultLogo);
    m_library.selectByName(view.savedSetName);
    Q_EMIT setListFocusRequested();
    library::Label logoType = list.kindLabel();
    logoType.visible = true;
    list.setKindLabel(logoType);
    view = CurrentSettingView{};
}

void Installer::drawSetPreviews()
{
    library::BusyScope busy(m_library);
    const auto name = m_library.selectedName();
    if (!name) {
        emptyPreviews();
        return;
    }
    core::Program& program = m_library.program();
    for (LogoSlot slot : library::allLogoSlots) {
        pictures::PictureCanvas* preview = box(slot);
        if (!preview) {
            continue;
        }
        const QString path = library::slotFilePath(program.settings.logoPath, *name, slot);
        if (core::fileExists(program, path, core::plainFilesMask)) {
            paintPreview(program, *preview, path);
        } else {
            preview->clearPicture();
        }
        preview->setTag(path);
    }
    m_library.model().setKindCaption(library::kindCaption(*name));
}

void Installer::emptyPreviews()
{
    for (LogoSlot slot : library::allLogoSlots) {
        if (pictures::PictureCanvas* preview = box(slot)) {
            preview->clearPicture();
            preview->setTag(QString());
        }
    }
}

InstallOutcome Installer::installRandom()
{
    const int n = m_library.model().count();
    if (n <= 1) {
        return InstallOutcome::NothingToDo;
    }
    // The choice and the install under one hold of the lock: the list the
    // choice is made from is the one installed from.
    library::BusyScope busy(m_library);
    const auto lock = lockMachine(
        m_library, QCoreApplication::translate("Install", "The random change was not made"));
    if (!lock) {
        return InstallOutcome::NotInstalled;
    }
    const auto row = m_library.currentRow();
    const std::optional<int> current = row ? std::optional<int>(*row + 1) : std::nullopt;
    RandomSource source = RandomSource::fromTimeOfDay();
    const int r = drawOtherItem(source, n, current);
    m_library.selectByName(m_library.model().text(r - 1));
    return installSelected();
}

} // namespace vistamond::install