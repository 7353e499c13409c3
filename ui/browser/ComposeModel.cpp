// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/browser/ComposeModel.h"

#include "ui/browser/ComposeServices.h"

#include "core/Program.h"
#include "core/Prompter.h"
#include "library/LibraryContext.h"
#include "library/LogoLayout.h"

#include <algorithm>

namespace vistamond::ui {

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
        : kind_(kind), prompter_(prompter), name_(name)
    {
    }

    // True when the run goes on after the step.
    bool step(FileFailure failure)
    {
        if (ended_) {
            return false;
        }
        switch (failure) {
        case FileFailure::None:
            return true;
        case FileFailure::AccessOrExists:
            return endWithMessage();
        case FileFailure::BadName:
            if (kind_ == Kind::DefaultScreens) {
                return endWithMessage();
            }
            return true;
        case FileFailure::Missing:
            return true;
        case FileFailure::Other:
            ended_ = true;
            return false;
        }
        return true;
    }

    // The set folder itself could not be made or renamed because its name is
    // not valid: nothing of the set could be written, so the run ends with
    // the message instead of going on as if the set had been saved.
    bool folderStep(FileFailure failure)
    {
        if (failure == FileFailure::BadName) {
            return endWithMessage();
        }
        return step(failure);
    }

    bool endWithMessage()
    {
        ended_ = true;
        showBadDirectoryMessage(prompter_, name_);
        return false;
    }

    bool ended() const { return ended_; }

private:
    Kind kind_;
    core::Prompter& prompter_;
    QString name_;
    bool ended_ = false;
};

void showBadDirectoryMessage(core::Prompter& prompter, const QString& name)
{
    prompter.warn(
        QStringLiteral("A directory named %1 already exist or bad directory name!").arg(name),
        QStringLiteral("Cannot create directory"));
}

ComposeModel::ComposeModel(library::LibraryContext& library, ComposeView& view, BoxSizes sizes,
                           QObject* parent)
    : QObject(parent), library_(library), program_(library.program), prompter_(library.prompter),
      view_(view), sizes_(sizes)
{
}

bool ComposeModel::slotShown(int index) const
{
    switch (mode_) {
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
        return createEnabled_;
    case ActionCommand::UpdateSet:
        return updateEnabled_;
    case ActionCommand::DeleteSet:
        return deleteSetEnabled_;
    case ActionCommand::ClearAll:
        return true;
    }
    return false;
}

QString ComposeModel::actButtonCaption() const
{
    return mode_ == ComposeMode::DefaultScreens ? saveSettingCaption : actionCaption;
}

QString ComposeModel::logoFolder() const
{
    return program_.settings.LogoPath;
}

QString ComposeModel::setFolder(const QString& setName) const
{
    return logoFolder() + setName + QLatin1Char('\\');
}

void ComposeModel::setNameList(const QStringList& names)
{
    nameList_.clear();
    chosenRow_ = -1;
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
        nameList_.begin(), nameList_.end(), setName,
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const int row = int(at - nameList_.begin());
    nameList_.insert(row, setName);
    if (chosenRow_ >= row) {
        ++chosenRow_;
    }
}

void ComposeModel::removeFromNameList(const QString& setName)
{
    const int row = int(nameList_.indexOf(setName));
    if (row < 0) {
        return;
    }
    nameList_.removeAt(row);
    if (chosenRow_ == row) {
        chosenRow_ = -1;
    } else if (chosenRow_ > row) {
        --chosenRow_;
    }
}

void ComposeModel::CheckImage(const QString& path, const QString& fileName)
{
    pictureClass_ = vistamond::ui::PictureClass::NoPicture;
    imageUsable_ = false;
    previewPath_ = path;
    const QString ext = fileName.right(4).toUpper();
    const bool readyType = ext == QStringLiteral(".BMP") || ext == QStringLiteral(".SYS");

    const DrawnPicture drawn = drawPicture(program_, path, sizes_.preview);
    previewPicture_ = drawn.picture;
    if (drawn.picture.isNull()) {
        imageInfoCaption_ = noLogoSelected;
        imageInfoColour_ = red;
        DisableImage();
        return;
    }
    previewTag_ = path;
    if (drawn.width == 320 && drawn.height == 400 && drawn.bits == 8 && readyType) {
        pictureClass_ = vistamond::ui::PictureClass::ReadyLogo;
        imageInfoColour_ = darkGreen;
    } else {
        pictureClass_ = vistamond::ui::PictureClass::NeedsConversion;
        imageInfoColour_ = yellow;
    }
    EnableImage();
    imageInfoCaption_ = QStringLiteral("%1 x %2 x %3")
                            .arg(drawn.width)
                            .arg(drawn.height)
                            .arg(colourCount(drawn.bits));
    Q_EMIT changed();
}

void ComposeModel::EnableImage()
{
    imageUsable_ = true;
    addEnabled_ = true;
    Q_EMIT changed();
}

void ComposeModel::DisableImage()
{
    imageUsable_ = false;
    addEnabled_ = false;
    Q_EMIT changed();
}

void ComposeModel::drawSlot(int index, const QString& path)
{
    slots_[index].picture = drawPicture(program_, path, sizes_.slot).picture;
}

void ComposeModel::AddButton_Click(int index)
{
    if (index < 0 || index >= slotCount || !imageUsable_) {
        return;
    }
    slotsChanged_ = true;
    CheckBtnStatus();
    drawSlot(index, previewPath_);
    slots_[index].file = previewPath_;
    if (pictureClass_ == vistamond::ui::PictureClass::NeedsConversion) {
        view_.setPointer(Pointer::Busy);
        const QString tmp = makeTempFile(program_);
        if (!tmp.isEmpty()) {
            tempFiles_.append(tmp);
            convertPicture(program_, previewPath_, tmp);
        }
        // The temporary file exists before the conversion runs, so only its
        // content tells whether the conversion wrote a logo. A slot that
        // pointed at an empty file would later write it into the set as a
        // member, so a failed conversion leaves the slot empty instead.
        if (!tmp.isEmpty() && isLogoFile(program_, tmp)) {
            slots_[index].file = tmp;
        } else {
            emptySlot(index);
        }
        view_.setPointer(Pointer::Normal);
    }
    Q_EMIT changed();
}

void ComposeModel::emptySlot(int index)
{
    slots_[index].picture = QImage();
    slots_[index].file.clear();
}

void ComposeModel::DeleteButton_Click(int index)
{
    if (index < 0 || index >= slotCount) {
        return;
    }
    if (!slots_[index].picture.isNull()) {
        slotsChanged_ = true;
    }
    CheckBtnStatus();
    emptySlot(index);
    Q_EMIT changed();
}

void ComposeModel::ClearAllButton_Click()
{
    for (int i = 0; i < slotCount; ++i) {
        emptySlot(i);
    }
    Q_EMIT changed();
}

void ComposeModel::NameLogoSet_Click(const QString& setName)
{
    view_.setPointer(Pointer::Busy);
    name_ = setName;
    chosenRow_ = int(nameList_.indexOf(setName));
    loadedSetName_ = setName;
    setMode(library::IsSingleLogoSet(setName) ? ComposeMode::StartupOnly : ComposeMode::CompleteSet,
            ChangeBy::Program);
    // All three members are read whatever the kind: a single-logo set's own
    // folder may still hold a wait or shut-down screen from its past.
    for (int i = 0; i < slotCount; ++i) {
        const QString member = setFolder(setName) + memberName(i);
        drawSlot(i, member);
        slots_[i].file = member;
    }
    deleteSetEnabled_ = true;
    createEnabled_ = false;
    updateEnabled_ = false;
    view_.setPointer(Pointer::Normal);
    slotsChanged_ = false;
    nameChanged_ = false;
    Q_EMIT changed();
}

void ComposeModel::NameLogoSet_Change(const QString& text)
{
    name_ = text;
    chosenRow_ = -1;
    if (!text.isEmpty()) {
        nameChanged_ = true;
        CheckBtnStatus();
    } else {
        createEnabled_ = false;
        updateEnabled_ = false;
        deleteSetEnabled_ = false;
    }
    Q_EMIT changed();
}

// The program's own change of the name box text runs the change handler,
// as every change of the text does.
void ComposeModel::setNameText(const QString& text)
{
    if (text != name_) {
        NameLogoSet_Change(text);
    }
}

void ComposeModel::setMode(ComposeMode mode, ChangeBy by)
{
    mode_ = mode;
    switch (mode) {
    case ComposeMode::CompleteSet:
        if (endsWithSls(name_)) {
            setNameText(name_.left(name_.size() - 4));
        }
        break;
    case ComposeMode::StartupOnly:
        break;
    case ComposeMode::DefaultScreens: {
        const QString wait = logoFolder() + defaultWaitName;
        const QString shutdown = logoFolder() + defaultShutdownName;
        drawSlot(1, wait);
        slots_[1].file = wait;
        drawSlot(2, shutdown);
        slots_[2].file = shutdown;
        Q_EMIT changed();
        return;
    }
    }
    if (by == ChangeBy::User) {
        slotsChanged_ = true;
        CheckBtnStatus();
    }
    Q_EMIT changed();
}

void ComposeModel::CheckBtnStatus()
{
    if (slotsChanged_ || nameChanged_) {
        deleteSetEnabled_ = false;
    }
    if (loadedSetName_.isEmpty()) {
        createEnabled_ = !name_.isEmpty();
    } else if (slotsChanged_ && !nameChanged_) {
        updateEnabled_ = true;
        createEnabled_ = false;
    } else {
        createEnabled_ = true;
        updateEnabled_ = true;
    }
    Q_EMIT changed();
}

bool ComposeModel::refuseBadName(const QString& setName)
{
    if (library::isSetName(setName)) {
        return false;
    }
    showBadDirectoryMessage(prompter_, setName);
    return true;
}

void ComposeModel::copyMember(SaveRun& run, const QString& source, const QString& destination)
{
    // An empty slot file and a slot file that is the member itself copy
    // nothing: the member then stays as it is.
    if (source.isEmpty() || source.compare(destination, Qt::CaseInsensitive) == 0) {
        return;
    }
    run.step(copyFileFailure(program_, source, destination));
}

void ComposeModel::OkButton_Click(SaveCommand command)
{
    diskChanged_ = true;
    if (mode_ == ComposeMode::StartupOnly && !endsWithSls(name_)) {
        setNameText(name_ + QStringLiteral(".sls"));
    }
    if (refuseBadName(name_)) {
        Q_EMIT changed();
        return;
    }
    // The folder drops the name's trailing dots and blanks; the list, the
    // loaded set and the name box take the name it gets, so that they still
    // match the folder at the next load and in the main window's list.
    const QString setName = library::folderNameAsKept(name_);
    SaveRun run(SaveRun::Kind::CreateOrUpdate, prompter_, name_);
    const QString folder = setFolder(setName);

    if (command == SaveCommand::CreateNewSet) {
        if (!run.folderStep(createFolderFailure(program_, logoFolder() + setName))) {
            Q_EMIT changed();
            return;
        }
        for (int i = 0; i < slotCount && !run.ended(); ++i) {
            if (i > 0 && mode_ == ComposeMode::StartupOnly) {
                break;
            }
            const QString& file = slots_[i].file;
            if (!file.isEmpty() && plainFileExists(program_, file)) {
                run.step(copyFileFailure(program_, file, folder + memberName(i)));
            }
        }
        if (run.ended()) {
            Q_EMIT changed();
            return;
        }
        addToNameList(setName);
        deleteSetEnabled_ = true;
        setNameText(setName);
        endOfSave();
        return;
    }

    const QString old = loadedSetName_;
    // Without a loaded set there is no folder to update; renaming "" would
    // address the logo folder itself.
    if (old.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    if (setName != old) {
        if (!run.folderStep(moveFailure(program_, logoFolder() + old, logoFolder() + setName))) {
            Q_EMIT changed();
            return;
        }
        removeFromNameList(old);
        addToNameList(setName);
        loadedSetName_ = setName;
    }
    auto writeSlot = [&](int i) {
        if (run.ended()) {
            return;
        }
        const QString member = folder + memberName(i);
        if (slots_[i].file.isEmpty()) {
            run.step(deleteFailure(program_, member));
        }
        if (!run.ended()) {
            copyMember(run, slots_[i].file, member);
        }
    };
    writeSlot(0);
    if (mode_ == ComposeMode::CompleteSet) {
        for (int i = 1; i < slotCount; ++i) {
            if (!run.ended() && slots_[i].file.isEmpty()) {
                run.step(deleteFailure(program_, folder + memberName(i)));
            }
        }
        for (int i = 1; i < slotCount; ++i) {
            if (!run.ended()) {
                copyMember(run, slots_[i].file, folder + memberName(i));
            }
        }
    }
    if (mode_ == ComposeMode::StartupOnly) {
        // A single-logo set uses the logo folder's own wait and shut-down
        // screens; copies left in its folder would only mislead.
        run.step(deleteFailure(program_, folder + defaultWaitName));
        run.step(deleteFailure(program_, folder + defaultShutdownName));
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
    createEnabled_ = false;
    updateEnabled_ = false;
    if (!name_.isEmpty()) {
        deleteSetEnabled_ = true;
    }
    slotsChanged_ = false;
    nameChanged_ = false;
    view_.AggiornaDir();
    Q_EMIT changed();
}

void ComposeModel::saveDefaultScreens()
{
    diskChanged_ = true;
    SaveRun run(SaveRun::Kind::DefaultScreens, prompter_, name_);
    const std::array<QString, 2> destinations{logoFolder() + defaultWaitName,
                                              logoFolder() + defaultShutdownName};
    for (int i = 1; i < slotCount && !run.ended(); ++i) {
        if (slots_[i].file.isEmpty()) {
            run.step(deleteFailure(program_, destinations[i - 1]));
        }
    }
    for (int i = 1; i < slotCount && !run.ended(); ++i) {
        copyMember(run, slots_[i].file, destinations[i - 1]);
    }
    if (run.ended()) {
        Q_EMIT changed();
        return;
    }
    endOfSave();
}

void ComposeModel::EliminaSetBtn_Click()
{
    // An empty name would hand the logo folder itself to the deletion.
    if (name_.isEmpty() || refuseBadName(name_)) {
        return;
    }
    // "Summer " deletes the folder "Summer": that is the name the default
    // set and the list entry carry.
    const QString setName = library::folderNameAsKept(name_);
    if (!eliminateSet(library_, logoFolder() + setName, setName)) {
        return;
    }
    diskChanged_ = true;
    loadedSetName_.clear();
    deleteSetEnabled_ = false;
    if (chosenRow_ >= 0 && chosenRow_ < nameList_.size()) {
        nameList_.removeAt(chosenRow_);
        chosenRow_ = -1;
    } else {
        removeFromNameList(setName);
    }
    // Removing the entry that the box shows leaves the box empty, as does a
    // typed name; either way the box no longer names a set.
    setNameText(QString());
    ClearAllButton_Click();
    view_.AggiornaDir();
    Q_EMIT changed();
}

CloseOutcome ComposeModel::closeCheck()
{
    CloseOutcome outcome;
    if (name_.isEmpty() && !diskChanged_) {
        return outcome;
    }
    bool answeredYes = false;
    if (createEnabled_ || updateEnabled_) {
        const core::Answer answer = prompter_.ask(
            QStringLiteral("You haven't saved the last changes. Would you like to discard them?"),
            core::programTitle, core::DefaultButton::No);
        if (answer == core::Answer::No) {
            outcome.decision = CloseDecision::StayOpen;
            return outcome;
        }
        answeredYes = true;
    }
    if (diskChanged_) {
        for (const QString& file : std::as_const(tempFiles_)) {
            deleteFailure(program_, file);
        }
        tempFiles_.clear();
        outcome.rebuildSetList = true;
    }
    if (!name_.isEmpty() && !answeredYes) {
        outcome.selectSet = library::folderNameAsKept(name_);
    }
    Q_EMIT changed();
    return outcome;
}

} // namespace vistamond::ui
