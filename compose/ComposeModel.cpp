// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/ComposeModel.h"

#include "compose/ComposeServices.h"

#include "core/FileServices.h"
#include "core/PathHelpers.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "library/LogoLayout.h"
#include "library/LogoLibrary.h"
#include "library/Maintenance.h"
#include "library/SetListModel.h"
#include "platform/Machine.h"

#include <QCoreApplication>

#include <algorithm>
#include <unistd.h>

namespace vistamond::compose {

namespace {

const QString slsSuffix = QStringLiteral(".SLS");
const QString defaultWaitName = QStringLiteral("LOGOW.SYS");
const QString defaultShutdownName = QStringLiteral("LOGOS.SYS");

const QColor red{255, 0, 0};
const QColor darkGreen{0, 128, 0};
const QColor yellow{255, 255, 0};

QString memberName(int index)
{
    return library::slotFileName(static_cast<library::LogoSlot>(index));
}

bool endsWithSls(const QString& text)
{
    return text.right(4).toUpper() == slsSuffix;
}

// "2 raised to bits" for the size line; a depth beyond 63 bits cannot come
// from a picture header, but is shown as written rather than overflowing.
QString colourCount(int bits)
{
    if (bits < 0 || bits > 63) {
        return QStringLiteral("2^%1").arg(bits);
    }
    return QString::number(quint64(1) << bits);
}

} // namespace

// One run of a create, update or default-screens save: it decides, for each
// step that fails, whether the run shows the message and ends, skips the
// step, or ends without a message, by the kind of failure.
class ComposeModel::SaveRun {
public:
    enum class Kind { CreateOrUpdate, DefaultScreens };

    SaveRun(Kind kind, core::Prompter& prompter, const QString& name)
        : m_kind(kind), m_prompter(prompter), m_name(name)
    {
    }

    // True when the run goes on after the step.
    bool step(const FileStep& outcome)
    {
        if (m_ended) {
            return false;
        }
        switch (outcome.failure) {
        case FileFailure::None:
            return true;
        case FileFailure::AccessOrExists:
            return endWithMessage();
        case FileFailure::BadName:
            if (m_kind == Kind::DefaultScreens) {
                return endWithMessage();
            }
            return true;
        case FileFailure::Missing:
            return true;
        case FileFailure::Other:
            // The set is not what the user composed: say so, rather than
            // end as if the save had gone through.
            m_ended = true;
            showSaveStoppedMessage(m_prompter, outcome.cause);
            return false;
        }
        return true;
    }

    // The set folder itself could not be made or renamed because its name is
    // not valid: nothing of the set could be written, so the run ends with
    // the message instead of going on as if the set had been saved.
    bool folderStep(const FileStep& outcome)
    {
        if (outcome.failure == FileFailure::BadName) {
            return endWithMessage();
        }
        return step(outcome);
    }

    bool endWithMessage()
    {
        m_ended = true;
        showBadDirectoryMessage(m_prompter, m_name);
        return false;
    }

    bool ended() const { return m_ended; }

private:
    Kind m_kind;
    core::Prompter& m_prompter;
    QString m_name;
    bool m_ended = false;
};

void showBadDirectoryMessage(core::Prompter& prompter, const QString& name)
{
    prompter.warn(QCoreApplication::translate(
                      "ComposeModel", "A directory named %1 already exist or bad directory name!")
                      .arg(name),
                  QCoreApplication::translate("ComposeModel", "Cannot create directory"));
}

void showSaveStoppedMessage(core::Prompter& prompter, const QString& cause)
{
    prompter.warn(QCoreApplication::translate(
                      "ComposeModel",
                      "The save was stopped because a file could not be written:\n%1\n\n"
                      "The changes are not saved.")
                      .arg(cause),
                  QCoreApplication::translate("ComposeModel", "Cannot save"));
}

ComposeModel::ComposeModel(library::LogoLibrary& library, ComposeView& view, BoxSizes sizes,
                           QObject* parent)
    : QObject(parent), m_library(library), m_program(library.program()),
      m_prompter(library.prompter()), m_view(view), m_sizes(sizes), m_files(library.program())
{
}

bool ComposeModel::loadMainWindowSelection()
{
    QStringList names;
    for (const library::SetItem& item : m_library.model().items()) {
        names.append(item.text);
    }
    setNameList(names);
    const std::optional<QString> selected = m_library.selectedName();
    if (!selected) {
        return false;
    }
    loadSet(*selected);
    if (endsWithSls(m_name)) {
        setMode(ComposeMode::StartupOnly, ChangeBy::Program);
    }
    return true;
}

QString ComposeModel::startFolder()
{
    QString& searchLogoPath = m_program.settings.searchLogoPath;
    if (!core::fileExists(m_program, core::withTrailingBackslash(searchLogoPath),
                          core::foldersMask)) {
        searchLogoPath = m_program.programFolder;
    }
    return searchLogoPath;
}

void ComposeModel::showProgramFolder()
{
    m_program.settings.searchLogoPath = m_program.programFolder;
    m_files.fill(m_program.programFolder);
    m_files.setCurrentFolder(m_program.programFolder);
}

void ComposeModel::rememberFolder()
{
    m_program.settings.searchLogoPath = m_files.currentFolder();
}

void ComposeModel::previewEntry(int row)
{
    if (row < 0 || row >= m_files.rowCount() || m_files.isParentEntry(row)) {
        return;
    }
    if (m_files.isPlainFileOnDisk(row)) {
        checkPicture(m_files.entryPath(row), m_files.name(row));
    }
}

namespace {

std::optional<bool> runsAsRootForTests;

} // namespace

QString hostChangeQuestion(const platform::Machine& machine, const QString& drivePath,
                           bool isFolder, bool deleting, bool asRoot)
{
    const auto parts = platform::splitDrivePath(drivePath);
    const auto drive = parts ? machine.drive(parts->letter) : std::nullopt;
    const bool hostRoot = drive && !drive->onImage() && drive->hostRoot == QLatin1String("/");
    if (!(hostRoot && isFolder) && !asRoot) {
        return {};
    }
    const auto host = machine.hostPath(drivePath);
    const QString shown = host ? host.value() : drivePath;
    const QString question =
        hostRoot ? (deleting ? QCoreApplication::translate(
                                   "Compose", "%1 is a folder of this computer itself, not of the "
                                              "Windows machine. Delete it?")
                             : QCoreApplication::translate(
                                   "Compose", "%1 is a folder of this computer itself, not of the "
                                              "Windows machine. Rename it?"))
                 : (deleting ? QCoreApplication::translate(
                                   "Compose", "Vistamond runs as the administrator (root), so "
                                              "nothing keeps it from changing %1. Delete it?")
                             : QCoreApplication::translate(
                                   "Compose", "Vistamond runs as the administrator (root), so "
                                              "nothing keeps it from changing %1. Rename it?"));
    return question.arg(shown);
}

void ComposeModel::setRunsAsRootForTests(std::optional<bool> asRoot)
{
    runsAsRootForTests = asRoot;
}

bool ComposeModel::confirmHostChange(int row, bool deleting)
{
    if (row < 0 || row >= m_files.rowCount()) {
        return false;
    }
    const bool asRoot = runsAsRootForTests.value_or(::geteuid() == 0);
    const QString question = hostChangeQuestion(m_program.machine, m_files.entryPath(row),
                                                m_files.isFolderOnDisk(row), deleting, asRoot);
    return question.isEmpty() || m_prompter.ask(question, core::programTitle,
                                                core::DefaultButton::No) == core::Answer::Yes;
}

bool ComposeModel::previewDroppedFile(const QString& drivePath)
{
    if (!isPictureName(drivePath)) {
        return false;
    }
    checkPicture(drivePath, drivePath.mid(drivePath.lastIndexOf(QLatin1Char('\\')) + 1));
    return m_imageUsable;
}

void ComposeModel::recycleEntry(int row)
{
    if (row < 0 || row >= m_files.rowCount() || m_files.isParentEntry(row)) {
        return;
    }
    if (!confirmHostChange(row, true)) {
        return;
    }
    library::recycleFiles(m_program.machine, m_library.trash(), m_prompter,
                          {m_files.entryPath(row)});
    m_files.refresh();
}

ManageMenuState ComposeModel::manageMenuState(std::optional<int> currentRow, bool rowSelected) const
{
    ManageMenuState state;
    if (!currentRow || *currentRow < 0 || *currentRow >= m_files.rowCount()) {
        return state;
    }
    const int row = *currentRow;
    if (m_files.isFolderOnDisk(row)) {
        // ".." stands for the folder above: renaming or trashing it would
        // act on the parent of the folder shown. Every other folder can be
        // renamed and deleted while it is marked selected, so that a folder
        // does not inherit the state the menu had for the previous item.
        const bool manageable = !m_files.isParentEntry(row) && rowSelected;
        state.rename = manageable;
        state.remove = manageable;
        return state;
    }
    if (!rowSelected) {
        return state;
    }
    state.rename = true;
    state.remove = true;
    state.setAs = m_imageUsable;
    return state;
}

bool ComposeModel::slotShown(int index) const
{
    switch (m_mode) {
    case ComposeMode::CompleteSet:
        return true;
    case ComposeMode::StartupOnly:
        return index == 0;
    case ComposeMode::DefaultScreens:
        return index != 0;
    }
    return true;
}

bool ComposeModel::commandEnabled(ActionCommand command) const
{
    switch (command) {
    case ActionCommand::CreateNewSet:
        return m_createEnabled;
    case ActionCommand::UpdateSet:
        return m_updateEnabled;
    case ActionCommand::DeleteSet:
        return m_deleteSetEnabled;
    case ActionCommand::ClearAll:
        return true;
    }
    return false;
}

QString ComposeModel::actButtonCaption() const
{
    return m_mode == ComposeMode::DefaultScreens ? saveSettingCaption : actionCaption;
}

QString ComposeModel::logoFolder() const
{
    return m_program.settings.logoPath;
}

QString ComposeModel::setFolder(const QString& setName) const
{
    return logoFolder() + setName + QLatin1Char('\\');
}

void ComposeModel::setNameList(const QStringList& names)
{
    m_nameList.clear();
    m_chosenRow = -1;
    for (const QString& setName : names) {
        addToNameList(setName);
    }
    Q_EMIT changed();
}

void ComposeModel::addToNameList(const QString& setName)
{
    // A sorted list box inserts a new entry before the first entry that
    // sorts after it, so equal names keep the order they were added in.
    const auto at = std::upper_bound(
        m_nameList.begin(), m_nameList.end(), setName,
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const int row = int(at - m_nameList.begin());
    m_nameList.insert(row, setName);
    if (m_chosenRow >= row) {
        ++m_chosenRow;
    }
}

void ComposeModel::removeFromNameList(const QString& setName)
{
    const int row = int(m_nameList.indexOf(setName));
    if (row < 0) {
        return;
    }
    m_nameList.removeAt(row);
    if (m_chosenRow == row) {
        m_chosenRow = -1;
    } else if (m_chosenRow > row) {
        --m_chosenRow;
    }
}

void ComposeModel::checkPicture(const QString& path, const QString& fileName)
{
    m_pictureClass = vistamond::compose::PictureClass::NoPicture;
    m_imageUsable = false;
    m_previewPath = path;
    const QString ext = fileName.right(4).toUpper();
    const bool readyType = ext == QStringLiteral(".BMP") || ext == QStringLiteral(".SYS");

    const DrawnPicture drawn = drawPicture(m_program, path, m_sizes.preview);
    m_previewPicture = drawn.picture;
    if (drawn.picture.isEmpty()) {
        m_imageInfoCaption = noLogoSelected;
        m_imageInfoColour = red;
        disablePicture();
        return;
    }
    m_previewTag = path;
    if (drawn.width == 320 && drawn.height == 400 && drawn.bits == 8 && readyType) {
        m_pictureClass = vistamond::compose::PictureClass::ReadyLogo;
        m_imageInfoColour = darkGreen;
    } else {
        m_pictureClass = vistamond::compose::PictureClass::NeedsConversion;
        m_imageInfoColour = yellow;
    }
    enablePicture();
    m_imageInfoCaption = QStringLiteral("%1 x %2 x %3")
                             .arg(drawn.width)
                             .arg(drawn.height)
                             .arg(colourCount(drawn.bits));
    Q_EMIT changed();
}

void ComposeModel::enablePicture()
{
    m_imageUsable = true;
    m_addEnabled = true;
    Q_EMIT changed();
}

void ComposeModel::disablePicture()
{
    m_imageUsable = false;
    m_addEnabled = false;
    Q_EMIT changed();
}

void ComposeModel::drawSlot(int index, const QString& path)
{
    m_slots[index].picture = drawPicture(m_program, path, m_sizes.slot).picture;
}

pictures::LogoMotion ComposeModel::motionFor(int index) const
{
    // Only the start-up screen can move: Windows rotates the palette of
    // LOGO.SYS alone.
    return index == 0 ? m_startupMotion : pictures::LogoMotion::Still;
}

QString ComposeModel::slotFileFromSource(int index)
{
    const Slot& slot = m_slots[index];
    const pictures::LogoMotion motion = motionFor(index);
    if (slot.sourceIsLogo) {
        // A logo file is written byte for byte unless the start-up slot
        // asks for a motion the file does not have.
        if (index != 0 || isAnimatedLogo(m_program, slot.source) ==
                              (motion == pictures::LogoMotion::AnimatedBar)) {
            return slot.source;
        }
    }
    m_view.setPointer(Pointer::Busy);
    const QString tmp = makeTempFile(m_program);
    QString file;
    if (!tmp.isEmpty()) {
        m_tempFiles.append(tmp);
        convertPicture(m_program, slot.source, tmp, motion);
        // The temporary file exists before the conversion runs, so only its
        // content tells whether the conversion wrote a logo.
        if (isLogoFile(m_program, tmp)) {
            file = tmp;
        }
    }
    m_view.setPointer(Pointer::Normal);
    return file;
}

void ComposeModel::placePreview(int index)
{
    if (index < 0 || index >= slotCount || !m_imageUsable) {
        return;
    }
    m_slotsChanged = true;
    updateButtons();
    drawSlot(index, m_previewPath);
    Slot& slot = m_slots[index];
    slot.file = m_previewPath;
    slot.source = m_previewPath;
    slot.sourceIsLogo = m_pictureClass == vistamond::compose::PictureClass::ReadyLogo;
    // A start-up screen that already moves keeps its own animation as it
    // is; the choice beside the slot follows it.
    if (index == 0 && slot.sourceIsLogo && isAnimatedLogo(m_program, m_previewPath)) {
        m_startupMotion = pictures::LogoMotion::AnimatedBar;
    }
    // A slot that pointed at an empty or half-made file would later write
    // it into the set as a member, so a failed conversion leaves the slot
    // empty instead. The slot keeps showing the unconverted picture.
    const QString file = slotFileFromSource(index);
    if (file.isEmpty()) {
        emptySlot(index);
    } else {
        slot.file = file;
    }
    Q_EMIT changed();
}

void ComposeModel::chooseStartupMotion(pictures::LogoMotion motion)
{
    if (motion == m_startupMotion) {
        return;
    }
    const pictures::LogoMotion before = m_startupMotion;
    m_startupMotion = motion;
    Slot& slot = m_slots[0];
    if (!slot.picture.isEmpty() && !slot.source.isEmpty()) {
        const QString file = slotFileFromSource(0);
        if (file.isEmpty()) {
            // What the slot writes and what the choice says stay together.
            m_startupMotion = before;
        } else if (file != slot.file) {
            slot.file = file;
            m_slotsChanged = true;
            updateButtons();
        }
    }
    Q_EMIT changed();
}

void ComposeModel::emptySlot(int index)
{
    m_slots[index] = Slot();
}

void ComposeModel::clearSlot(int index)
{
    if (index < 0 || index >= slotCount) {
        return;
    }
    if (!m_slots[index].picture.isEmpty()) {
        m_slotsChanged = true;
    }
    updateButtons();
    emptySlot(index);
    Q_EMIT changed();
}

void ComposeModel::clearAllSlots()
{
    for (int i = 0; i < slotCount; ++i) {
        emptySlot(i);
    }
    Q_EMIT changed();
}

void ComposeModel::loadSet(const QString& setName)
{
    m_view.setPointer(Pointer::Busy);
    m_name = setName;
    m_chosenRow = int(m_nameList.indexOf(setName));
    m_loadedSetName = setName;
    setMode(library::isSingleLogoSet(setName) ? ComposeMode::StartupOnly : ComposeMode::CompleteSet,
            ChangeBy::Program);
    // All three members are read whatever the kind: a single-logo set's own
    // folder may still hold a wait or shut-down screen from its past.
    for (int i = 0; i < slotCount; ++i) {
        const QString member = setFolder(setName) + memberName(i);
        drawSlot(i, member);
        m_slots[i].file = member;
        m_slots[i].source = member;
        m_slots[i].sourceIsLogo = isLogoFile(m_program, member);
    }
    m_startupMotion = isAnimatedLogo(m_program, m_slots[0].file) ? pictures::LogoMotion::AnimatedBar
                                                                 : pictures::LogoMotion::Still;
    m_deleteSetEnabled = true;
    m_createEnabled = false;
    m_updateEnabled = false;
    m_view.setPointer(Pointer::Normal);
    m_slotsChanged = false;
    m_nameChanged = false;
    Q_EMIT changed();
}

void ComposeModel::setTypedName(const QString& text)
{
    m_name = text;
    m_chosenRow = -1;
    if (!text.isEmpty()) {
        m_nameChanged = true;
        updateButtons();
    } else {
        m_createEnabled = false;
        m_updateEnabled = false;
        m_deleteSetEnabled = false;
    }
    Q_EMIT changed();
}

// The program's own change of the name box text runs the change handler,
// as every change of the text does.
void ComposeModel::setNameText(const QString& text)
{
    if (text != m_name) {
        setTypedName(text);
    }
}

void ComposeModel::setMode(ComposeMode mode, ChangeBy by)
{
    m_mode = mode;
    switch (mode) {
    case ComposeMode::CompleteSet:
        if (endsWithSls(m_name)) {
            setNameText(m_name.left(m_name.size() - 4));
        }
        break;
    case ComposeMode::StartupOnly:
        break;
    case ComposeMode::DefaultScreens: {
        const QString wait = logoFolder() + defaultWaitName;
        const QString shutdown = logoFolder() + defaultShutdownName;
        drawSlot(1, wait);
        m_slots[1].file = wait;
        m_slots[1].source = wait;
        m_slots[1].sourceIsLogo = isLogoFile(m_program, wait);
        drawSlot(2, shutdown);
        m_slots[2].file = shutdown;
        m_slots[2].source = shutdown;
        m_slots[2].sourceIsLogo = isLogoFile(m_program, shutdown);
        Q_EMIT changed();
        return;
    }
    }
    if (by == ChangeBy::User) {
        m_slotsChanged = true;
        updateButtons();
    }
    Q_EMIT changed();
}

void ComposeModel::updateButtons()
{
    if (m_slotsChanged || m_nameChanged) {
        m_deleteSetEnabled = false;
    }
    if (m_loadedSetName.isEmpty()) {
        m_createEnabled = !m_name.isEmpty();
    } else if (m_slotsChanged && !m_nameChanged) {
        m_updateEnabled = true;
        m_createEnabled = false;
    } else {
        m_createEnabled = true;
        m_updateEnabled = true;
    }
    Q_EMIT changed();
}

bool ComposeModel::refuseBadName(const QString& setName)
{
    if (library::isSetName(setName)) {
        return false;
    }
    showBadDirectoryMessage(m_prompter, setName);
    return true;
}

void ComposeModel::copyMember(SaveRun& run, const QString& source, const QString& destination)
{
    // An empty slot file and a slot file that is the member itself copy
    // nothing: the member then stays as it is.
    if (source.isEmpty() || source.compare(destination, Qt::CaseInsensitive) == 0) {
        return;
    }
    run.step(copyFileFailure(m_program, source, destination));
}

void ComposeModel::save(SaveCommand command)
{
    m_diskChanged = true;
    if (m_mode == ComposeMode::StartupOnly && !endsWithSls(m_name)) {
        setNameText(m_name + QStringLiteral(".sls"));
    }
    if (refuseBadName(m_name)) {
        Q_EMIT changed();
        return;
    }
    // The folder drops the name's trailing dots and blanks; the list, the
    // loaded set and the name box take the name it gets, so that they still
    // match the folder at the next load and in the main window's list.
    const QString setName = library::folderNameAsKept(m_name);
    SaveRun run(SaveRun::Kind::CreateOrUpdate, m_prompter, m_name);
    const QString folder = setFolder(setName);

    if (command == SaveCommand::CreateNewSet) {
        if (!run.folderStep(createFolderFailure(m_program, logoFolder() + setName))) {
            Q_EMIT changed();
            return;
        }
        for (int i = 0; i < slotCount && !run.ended(); ++i) {
            if (i > 0 && m_mode == ComposeMode::StartupOnly) {
                break;
            }
            const QString& file = m_slots[i].file;
            if (!file.isEmpty() && plainFileExists(m_program, file)) {
                run.step(copyFileFailure(m_program, file, folder + memberName(i)));
            }
        }
        if (run.ended()) {
            Q_EMIT changed();
            return;
        }
        addToNameList(setName);
        m_deleteSetEnabled = true;
        setNameText(setName);
        endOfSave();
        return;
    }

    const QString old = m_loadedSetName;
    // Without a loaded set there is no folder to update; renaming "" would
    // address the logo folder itself.
    if (old.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    if (setName != old) {
        if (!run.folderStep(moveFailure(m_program, logoFolder() + old, logoFolder() + setName))) {
            Q_EMIT changed();
            return;
        }
        removeFromNameList(old);
        addToNameList(setName);
        m_loadedSetName = setName;
    }
    auto writeSlot = [&](int i) {
        if (run.ended()) {
            return;
        }
        const QString member = folder + memberName(i);
        if (m_slots[i].file.isEmpty()) {
            run.step(deleteFailure(m_program, member));
        }
        if (!run.ended()) {
            copyMember(run, m_slots[i].file, member);
        }
    };
    writeSlot(0);
    if (m_mode == ComposeMode::CompleteSet) {
        for (int i = 1; i < slotCount; ++i) {
            if (!run.ended() && m_slots[i].file.isEmpty()) {
                run.step(deleteFailure(m_program, folder + memberName(i)));
            }
        }
        for (int i = 1; i < slotCount; ++i) {
            if (!run.ended()) {
                copyMember(run, m_slots[i].file, folder + memberName(i));
            }
        }
    }
    if (m_mode == ComposeMode::StartupOnly) {
        // A single-logo set uses the logo folder's own wait and shut-down
        // screens; copies left in its folder would only mislead.
        run.step(deleteFailure(m_program, folder + defaultWaitName));
        run.step(deleteFailure(m_program, folder + defaultShutdownName));
    }
    if (run.ended()) {
        Q_EMIT changed();
        return;
    }
    setNameText(setName);
    endOfSave();
}

void ComposeModel::endOfSave()
{
    m_createEnabled = false;
    m_updateEnabled = false;
    if (!m_name.isEmpty()) {
        m_deleteSetEnabled = true;
    }
    m_slotsChanged = false;
    m_nameChanged = false;
    m_files.refresh();
    Q_EMIT changed();
}

void ComposeModel::saveDefaultScreens()
{
    m_diskChanged = true;
    SaveRun run(SaveRun::Kind::DefaultScreens, m_prompter, m_name);
    const std::array<QString, 2> destinations{logoFolder() + defaultWaitName,
                                              logoFolder() + defaultShutdownName};
    for (int i = 1; i < slotCount && !run.ended(); ++i) {
        if (m_slots[i].file.isEmpty()) {
            run.step(deleteFailure(m_program, destinations[i - 1]));
        }
    }
    for (int i = 1; i < slotCount && !run.ended(); ++i) {
        copyMember(run, m_slots[i].file, destinations[i - 1]);
    }
    if (run.ended()) {
        Q_EMIT changed();
        return;
    }
    endOfSave();
}

void ComposeModel::deleteLoadedSet()
{
    // An empty name would hand the logo folder itself to the deletion.
    if (m_name.isEmpty() || refuseBadName(m_name)) {
        return;
    }
    // "Summer " deletes the folder "Summer": that is the name the default
    // set and the list entry carry.
    const QString setName = library::folderNameAsKept(m_name);
    if (!eliminateSet(m_library, logoFolder() + setName, setName)) {
        return;
    }
    m_diskChanged = true;
    m_loadedSetName.clear();
    m_deleteSetEnabled = false;
    if (m_chosenRow >= 0 && m_chosenRow < m_nameList.size()) {
        m_nameList.removeAt(m_chosenRow);
        m_chosenRow = -1;
    } else {
        removeFromNameList(setName);
    }
    // Removing the entry that the box shows leaves the box empty, as does a
    // typed name; either way the box no longer names a set.
    setNameText(QString());
    clearAllSlots();
    m_files.refresh();
    Q_EMIT changed();
}

CloseOutcome ComposeModel::closeCheck()
{
    CloseOutcome outcome;
    if (m_name.isEmpty() && !m_diskChanged) {
        return outcome;
    }
    bool answeredYes = false;
    if (m_createEnabled || m_updateEnabled) {
        const core::Answer answer = m_prompter.ask(
            QCoreApplication::translate(
                "ComposeModel",
                "You haven't saved the last changes. Would you like to discard them?"),
            core::programTitle, core::DefaultButton::No);
        if (answer == core::Answer::No) {
            outcome.decision = CloseDecision::StayOpen;
            return outcome;
        }
        answeredYes = true;
    }
    if (m_diskChanged) {
        for (const QString& file : std::as_const(m_tempFiles)) {
            deleteFailure(m_program, file);
        }
        m_tempFiles.clear();
        outcome.rebuildSetList = true;
    }
    if (!m_name.isEmpty() && !answeredYes) {
        outcome.selectSet = library::folderNameAsKept(m_name);
    }
    Q_EMIT changed();
    return outcome;
}

} // namespace vistamond::compose
