// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/browser/LogoBrowserDialog.h"

#include "core/Translated.h"

#include "core/FileServices.h"
#include "core/PathHelpers.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "library/LogoLayout.h"
#include "library/Maintenance.h"
#include "library/SetListModel.h"
#include "platform/Attributes.h"
#include "platform/Machine.h"
#include "ui/common/BusyPointer.h"
#include "ui/common/Colours.h"
#include "ui/common/Icons.h"
#include "ui/common/MenuKeys.h"
#include "ui/common/PictureBox.h"
#include "ui/dialogs/BootPreviewDialog.h"
#include "ui/dialogs/PictureActionRunner.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QUrl>

#include <algorithm>

namespace vistamond::ui {

namespace {

// The picture shown under the pointer while a picture is dragged: a small
// framed landscape, standing for "a picture".
QPixmap dragPixmap()
{
    QPixmap pixmap(32, 32);
    // A new QPixmap starts with undefined contents, so it is cleared to transparent before
    // painting; whatever the shapes leave uncovered then stays see-through under the pointer.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    painter.setBrush(QColor(250, 250, 235));
    // The frame runs from 3.5 to 28.5 across and from 5.5 to 26.5 down, so even with its 1.5 wide
    // pen it stays inside the 32 by 32 pixmap.
    painter.drawRect(QRectF(3.5, 5.5, 25, 21));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 170, 230));
    painter.drawRect(QRectF(6, 8, 20, 10));
    painter.setBrush(QColor(60, 140, 60));
    // Drawn after the sky, which ends at y 18, so the peaks at y 15 and 16 overlap it. The outline
    // spans x 6 to 26, the same width as the sky.
    const QPointF hills[] = {{6, 24}, {13, 15}, {18, 20}, {22, 16}, {26, 24}};
    painter.drawPolygon(hills, 5);
    painter.setBrush(QColor(250, 210, 40));
    painter.drawEllipse(QPointF(22, 11), 2.5, 2.5);
    return pixmap;
}

} // namespace

// The initialiser list keeps the library's own prompter before the body replaces it. The body then
// needs its order: the model first, the controls next, then the sizes and connections that use
// both, and a first render() to show the model's starting state.
LogoBrowserDialog::LogoBrowserDialog(library::LogoLibrary& library, core::Prompter& prompter,
                                     PictureActions& actions, HelpViewer* help, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint),
      m_context{library, library.program(), prompter}, m_ownerPrompter(library.prompter()),
      m_actions(actions)
{
    setObjectName(QStringLiteral("SelPictureForm"));
    library.setPrompter(prompter);
    m_model =
        std::make_unique<compose::ComposeModel>(library, static_cast<compose::ComposeView&>(*this));
    buildControls();
    // The model needs the drawing areas' sizes, so this has to follow buildControls(). The first
    // slot box stands for all three.
    m_model->setBoxSizes(compose::BoxSizes{m_pictureBox->drawingArea().size(),
                                           m_slotBoxes[0]->drawingArea().size()});
    connectControls();
    m_model->files().setIconProvider(&imageListIcon);
    assignHelp(help);
    useNormalPointer();
    render();
}

LogoBrowserDialog::~LogoBrowserDialog()
{
    // The library is the main window's and goes on being used after the browser, so it gets back
    // the prompter it had before the constructor ran.
    m_context.library.setPrompter(m_ownerPrompter);
    // Qt keeps override cursors as a stack, and restoreOverrideCursor() takes off the top entry. A
    // busy pointer that is still held is therefore released before the constructor's entry is
    // popped.
    m_busy.reset();
    // The normal pointer the constructor pushed.
    QGuiApplication::restoreOverrideCursor();
}

void LogoBrowserDialog::connectControls()
{
    // This closes the loop of the window: a control calls the model, the model reports a change,
    // and render() copies the whole state back. Handlers that only call the model therefore need
    // not touch the controls themselves.
    connect(m_model.get(), &compose::ComposeModel::changed, this, &LogoBrowserDialog::render);

    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex().
    // selectDrive() can therefore move the combo box without listing the drive; code that wants
    // the listing calls onDriveChanged() itself.
    connect(m_driveCombo, &QComboBox::activated, this, &LogoBrowserDialog::onDriveChanged);
    connect(m_fileView, &QListView::pressed, this, &LogoBrowserDialog::onFilePressed);
    // Going into a folder refills the view, so it runs once the view has
    // finished with the double-click that asked for it; the same holds for
    // the end of a rename, which rereads the folder while the editor closes.
    connect(m_fileView, &QListView::doubleClicked, this, &LogoBrowserDialog::onFileDoubleClicked,
            Qt::QueuedConnection);
    connect(&m_model->files(), &compose::PictureFolderModel::renamed, this,
            &LogoBrowserDialog::onFileRenamed, Qt::QueuedConnection);
    connect(&m_model->files(), &compose::PictureFolderModel::renameFailed, this,
            &LogoBrowserDialog::onFileRenameFailed, Qt::QueuedConnection);
    // Both objects are watched because key events go to the view while mouse events go to its
    // viewport. eventFilter() tells them apart by the watched pointer.
    m_fileView->installEventFilter(this);
    m_fileView->viewport()->installEventFilter(this);
    m_pictureBox->installEventFilter(this);
    connect(m_pictureBox, &PictureBox::mouseReleased, this,
            [this](Qt::MouseButton button) { onPictureReleased(button); });
    // From the keyboard: the current item is previewed, as a click previews
    // it; the Menu key and Shift+F10 open the Manage menu at it.
    connect(m_fileView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onFilePressed(current); });
    // Queued so that the view has taken in the reset before onFolderFilled() scrolls it.
    connect(&m_model->files(), &QAbstractItemModel::modelReset, this,
            &LogoBrowserDialog::onFolderFilled, Qt::QueuedConnection);
    openMenuFromKeys(m_fileView, [this](QPoint at) { m_manageMenu->popup(at); });
    // The preview and the slots answer Enter and the menu keys as they
    // answer the left and the right click.
    connect(m_pictureBox, &PictureBox::activated, this,
            [this] { onPictureReleased(Qt::LeftButton); });
    connect(m_pictureBox, &PictureBox::menuRequested, this,
            [this](QPoint at) { onPictureReleased(Qt::RightButton, at); });

    // A change of choice toggles two radio buttons, one off and one on; testing "on" passes only
    // the new choice to the model. The m_rendering test keeps render()'s own setChecked() calls
    // from coming back as choices by the user.
    connect(m_completeSetOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_rendering) {
            m_model->chooseCompleteSet();
        }
    });
    connect(m_startupOnlyOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_rendering) {
            m_model->chooseStartupOnly();
        }
    });
    connect(m_defaultScreensOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_rendering) {
            m_model->chooseDefaultScreens();
        }
    });

    // The signal also fires when render() refills the list or sets the text, hence the guard; only
    // text changed outside render() reaches the model as a typed name.
    connect(m_setNameCombo, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_rendering) {
            m_model->setTypedName(text);
        }
    });
    m_setNameCombo->lineEdit()->installEventFilter(this);
    // No m_rendering guard is needed here, because setCurrentIndex() in render() does not emit
    // activated.
    connect(m_setNameCombo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) {
            m_model->loadSet(m_setNameCombo->itemText(index));
        }
    });

    // Each lambda captures i by value, so every connection keeps its own slot number, 0 to 2,
    // after the loop has ended.
    for (int i = 0; i < 3; ++i) {
        connect(m_addButtons[i], &QPushButton::clicked, this,
                [this, i] { m_model->placePreview(i); });
        connect(m_clearButtons[i], &QPushButton::clicked, this,
                [this, i] { m_model->clearSlot(i); });
        connect(m_slotBoxes[i], &PictureBox::mouseReleased, this,
                [this, i](Qt::MouseButton button) { onSlotReleased(i, button); });
        m_slotBoxes[i]->installEventFilter(this);
        connect(m_slotBoxes[i], &PictureBox::activated, this,
                [this, i] { onSlotReleased(i, Qt::LeftButton); });
        connect(m_slotBoxes[i], &PictureBox::menuRequested, this,
                [this, i](QPoint at) { onSlotReleased(i, Qt::RightButton, at); });
        connect(m_setLogoActions[i], &QAction::triggered, this,
                [this, i] { onSetLogoTriggered(i); });
    }
    // Unlike the radio buttons, both directions count here: switching the box off is a choice of
    // the still picture, so "on" selects the value instead of filtering the signal.
    connect(m_animatedBarCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_rendering) {
            m_model->chooseStartupMotion(on ? pictures::LogoMotion::AnimatedBar
                                            : pictures::LogoMotion::Still);
        }
    });
    // Like the picture actions, the preview opens once the pop-up has closed.
    connect(m_bootPreviewAction, &QAction::triggered, this,
            &LogoBrowserDialog::onBootPreviewTriggered, Qt::QueuedConnection);
    connect(m_actionButton, &QPushButton::clicked, this, &LogoBrowserDialog::onActionClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &LogoBrowserDialog::onCloseClicked);

    connect(m_saveActions[0], &QAction::triggered, this,
            [this] { m_model->save(compose::SaveCommand::CreateNewSet); });
    connect(m_saveActions[1], &QAction::triggered, this,
            [this] { m_model->save(compose::SaveCommand::UpdateSet); });
    connect(m_deleteSetAction, &QAction::triggered, this, [this] { m_model->deleteLoadedSet(); });
    connect(m_clearAllAction, &QAction::triggered, this, [this] { m_model->clearAllSlots(); });

    connect(m_manageMenu, &QMenu::aboutToShow, this, &LogoBrowserDialog::onManageMenuAboutToShow);
    connect(m_renameAction, &QAction::triggered, this, &LogoBrowserDialog::onRenameTriggered);
    connect(m_deleteAction, &QAction::triggered, this, &LogoBrowserDialog::onDeleteTriggered);
    connect(m_refreshAction, &QAction::triggered, this, &LogoBrowserDialog::onRefreshTriggered);

    // The menu only shows its keys; in the file view they act as well, under
    // the same rules the menu applies when it opens.
    auto key = [this](Qt::Key key, QAction* action) {
        auto* shortcut = new QShortcut(QKeySequence(key), m_fileView);
        // With this context the key acts only while the file view itself has the focus. During a
        // rename the focus is in the editor, a child widget, so Delete edits the name there and
        // does not remove the file.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            // The enabled states may date from the last time the menu opened, with another row
            // current. They are worked out afresh before isEnabled() is asked.
            onManageMenuAboutToShow();
            if (action->isEnabled()) {
                action->trigger();
            }
        });
    };
    key(Qt::Key_F2, m_renameAction);
    key(Qt::Key_Delete, m_deleteAction);
    key(Qt::Key_F5, m_refreshAction);
}

// Pushes one entry on Qt's stack of override cursors, which the destructor pops. The two calls
// have to stay paired, or the application is left with the wrong pointer after the browser closes.
void LogoBrowserDialog::useNormalPointer()
{
    // The launcher shows the busy pointer until the browser closes; the
    // browser itself is used with the normal one.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

// Copies the model's state to the controls, never the other way. The setters emit the same signals
// as the user's actions, so m_rendering stays true from the first to the last of them, and an
// early return added in between would leave the handlers switched off.
void LogoBrowserDialog::render()
{
    m_rendering = true;
    const compose::ComposeModel& m = *m_model;

    m_pictureBox->canvas().setPicture(m.previewPicture());
    m_pictureBox->setTag(m.previewTag());
    m_imageInfoLabel->setText(core::translated("ComposeModel", m.imageInfoCaption()));
    setReadableTextColour(m_imageInfoLabel, m.imageInfoColour());

    m_completeSetOption->setChecked(m.mode() == compose::ComposeMode::CompleteSet);
    m_startupOnlyOption->setChecked(m.mode() == compose::ComposeMode::StartupOnly);
    m_defaultScreensOption->setChecked(m.mode() == compose::ComposeMode::DefaultScreens);

    QStringList items;
    for (int i = 0; i < m_setNameCombo->count(); ++i) {
        items.append(m_setNameCombo->itemText(i));
    }
    // The list is rebuilt only when the names differ, because clear() also drops the current row
    // and the text in the edit field, which would disturb someone typing a name.
    if (items != m.nameList()) {
        m_setNameCombo->clear();
        m_setNameCombo->addItems(m.nameList());
    }
    // A negative chosen row leaves the combo box's row as it is. Selecting a row writes that row's
    // text into the edit field, so this step comes before the name itself is set.
    if (m.chosenRow() >= 0 && m_setNameCombo->currentIndex() != m.chosenRow()) {
        m_setNameCombo->setCurrentIndex(m.chosenRow());
    }
    // Writing the text moves the cursor to its end. Skipping the call when the text already
    // matches lets the user go on typing in the middle of a name while the model reports changes.
    if (m_setNameCombo->currentText() != m.name()) {
        m_setNameCombo->setEditText(m.name());
    }
    m_setNameCombo->setEnabled(m.nameEnabled());

    // A slot that the mode does not show hides its box and both buttons, and its label from
    // m_missingLabels appears instead. The picture and tag are set even for a hidden slot, so they
    // are current when it is shown again.
    for (int i = 0; i < 3; ++i) {
        const bool shown = m.slotShown(i);
        m_slotBoxes[i]->canvas().setPicture(m.slot(i).picture);
        m_slotBoxes[i]->setTag(m.slot(i).file);
        m_slotBoxes[i]->setVisible(shown);
        m_addButtons[i]->setVisible(shown);
        m_clearButtons[i]->setVisible(shown);
        m_addButtons[i]->setEnabled(m.addEnabled());
        m_missingLabels[i]->setVisible(!shown);
    }
    // A conversion may have failed and kept the motion the slot had, so the
    // box shows the model's choice, not the click.
    m_animatedBarCheck->setChecked(m.startupMotion() == pictures::LogoMotion::AnimatedBar);
    m_animatedBarCheck->setVisible(m.startupMotionShown());
    m_actionButton->setText(core::translated("ComposeModel", m.actButtonCaption()));
    m_saveActions[0]->setEnabled(m.commandEnabled(compose::ActionCommand::CreateNewSet));
    m_saveActions[1]->setEnabled(m.commandEnabled(compose::ActionCommand::UpdateSet));
    m_deleteSetAction->setEnabled(m.commandEnabled(compose::ActionCommand::DeleteSet));
    m_clearAllAction->setEnabled(m.commandEnabled(compose::ActionCommand::ClearAll));
    m_rendering = false;
}

// m_busy holds at most one BusyPointer, so requests do not nest: after Busy, Busy and then any
// other value, one object has been made and it is released by that single last call.
void LogoBrowserDialog::setPointer(compose::Pointer pointer)
{
    if (pointer == compose::Pointer::Busy) {
        if (!m_busy) {
            m_busy = std::make_unique<BusyPointer>();
        }
    } else {
        m_busy.reset();
    }
}

bool LogoBrowserDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        activate();
    }
    return QDialog::event(event);
}

void LogoBrowserDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The queued call and a WindowActivate event can both lead to activate(). Whichever comes
    // first does the set-up, and m_activated turns the other into a call without effect.
    if (!m_activated) {
        // Activation is reported only once the window is on the screen;
        // the set-up runs from the event loop so that its messages, if
        // any, appear over the shown window.
        QMetaObject::invokeMethod(this, &LogoBrowserDialog::activate, Qt::QueuedConnection);
    }
}

void LogoBrowserDialog::activate()
{
    // The mark is tested first and used up by one activation. After a picture action the returning
    // activation clears it here; the next one passes on to the m_activated test.
    if (m_skipActivate) {
        m_skipActivate = false;
        return;
    }
    // Qt reports an activation on every return to the window (from a
    // message box or another program as well), where the window's set-up
    // ran only when it first became active: it runs once.
    if (m_activated) {
        return;
    }
    // Set before the work starts, not after it: a message box shown during the set-up runs its own
    // event loop, and the activation that follows its closing would otherwise enter the set-up a
    // second time.
    m_activated = true;

    // The start folder is tried only when the main window's selection was loaded. If either step
    // returns false, the program folder is shown instead, and left(2) cuts its path to the drive,
    // "C:" from "C:\Logos".
    if (!m_model->loadMainWindowSelection() || !showStartFolder()) {
        m_model->showProgramFolder();
        selectDrive(m_model->files().currentFolder().left(2));
        m_pathLabel->setText(m_context.program.settings.searchLogoPath);
    }
}

// Selects the drive, lists its root, then lists the folder itself. A false result, for a folder
// without a listed drive letter or one that cannot be read, makes activate() fall back to the
// program folder.
bool LogoBrowserDialog::showStartFolder()
{
    const QString folder = m_model->startFolder();
    if (!selectDrive(folder.left(2))) {
        return false;
    }
    // selectDrive() only moves the combo box, so the drive has to be listed explicitly.
    onDriveChanged();
    compose::PictureFolderModel& files = m_model->files();
    if (!files.fill(folder).ok()) {
        return false;
    }
    // The folder becomes the current one, with its trailing backslash, only after it was listed
    // successfully.
    files.setCurrentFolder(core::withTrailingBackslash(folder));
    m_pathLabel->setText(folder);
    return true;
}

// The folder is remembered even when the closing is then cancelled. The library is touched only
// once the decision to close has been made.
bool LogoBrowserDialog::shouldStayOpen()
{
    m_model->rememberFolder();
    const compose::CloseOutcome outcome = m_model->closeCheck();
    if (outcome.decision == compose::CloseDecision::StayOpen) {
        return true;
    }
    // The rebuild comes before the selection, so that the name is looked up in the new list and
    // the selection is not made in a list about to be replaced.
    if (outcome.rebuildSetList) {
        m_context.library.reload();
    }
    if (!outcome.selectSet.isEmpty()) {
        m_context.library.selectByName(outcome.selectSet);
    }
    return false;
}

// QDialog leads Escape, the title bar's close button and close() through reject() to done(), so
// this one override sees them all. Returning without calling the base class leaves the window
// open.
void LogoBrowserDialog::done(int result)
{
    if (shouldStayOpen()) {
        return;
    }
    QDialog::done(result);
}

void LogoBrowserDialog::mousePressEvent(QMouseEvent* event)
{
    // Only a click on the window's own background; labels pass their
    // clicks on to the window but have clicks of their own.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
        // A click on the background lists the root of the chosen drive
        // again.
        onDriveChanged();
    }
    QDialog::mousePressEvent(event);
}

QString LogoBrowserDialog::driveText() const
{
    return m_driveCombo->currentText();
}

// Expects exactly a letter and a colon, which is why callers pass left(2): "c:" matches an entry
// that starts with "C:", whereas "c:\" would match none. An empty string or a path without a drive
// letter is turned down before the list is searched.
bool LogoBrowserDialog::selectDrive(const QString& drive)
{
    if (drive.size() < 2 || drive.at(1) != QLatin1Char(':')) {
        return false;
    }
    for (int i = 0; i < m_driveCombo->count(); ++i) {
        if (m_driveCombo->itemText(i).left(2).compare(drive, Qt::CaseInsensitive) == 0) {
            m_driveCombo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Lists the root of the drive in the combo box. If that fails, the user is told and the program
// folder's drive is tried, by a nested call after the combo box has been moved to it.
void LogoBrowserDialog::onDriveChanged()
{
    compose::PictureFolderModel& files = m_model->files();
    const QString drive = driveText().left(2);
    files.setCurrentFolder(drive + QLatin1Char('\\'));
    if (files.fill(drive).ok()) {
        m_pathLabel->setText(files.currentFolder().left(2));
        return;
    }
    m_context.prompter.tell(
        tr("Drive %1 isn't accessible! Check it and retry.").arg(driveText().toUpper()),
        core::programTitle, core::MessageIcon::Critical);
    const QString programDrive = m_context.program.programFolder.left(2);
    // When the program folder's own drive is the one that failed, listing it
    // again would only fail again.
    if (programDrive.compare(drive, Qt::CaseInsensitive) != 0 && selectDrive(programDrive)) {
        // The nesting ends after one level. If D: fails and the program is on C:, the second call
        // works on C:; should that fail too, the comparison above finds the same drive and does
        // not call again.
        onDriveChanged();
    }
    files.setCurrentFolder(programDrive + QLatin1Char('\\'));
}

// The view has no current index when its folder is empty or was just refilled, so callers must be
// ready for an empty result.
std::optional<int> LogoBrowserDialog::currentRow() const
{
    const QModelIndex index = m_fileView->currentIndex();
    if (!index.isValid()) {
        return std::nullopt;
    }
    return index.row();
}

// Reached from both pressed and currentChanged: a press on the item that is already current
// changes nothing for the selection model, so only pressed reports it. The index is invalid when
// the current item is lost, as in a model reset, and the preview is then left alone.
void LogoBrowserDialog::onFilePressed(const QModelIndex& index)
{
    if (index.isValid()) {
        m_model->previewEntry(index.row());
    }
}

// An empty result means either that nothing is current or that a folder was entered. Both callers
// stop in either case, so they do not tell the two apart.
std::optional<int> LogoBrowserDialog::openCurrentEntry()
{
    const std::optional<int> row = currentRow();
    if (!row) {
        return std::nullopt;
    }
    compose::PictureFolderModel& files = m_model->files();
    if (files.open(*row) == compose::Opened::Folder) {
        m_pathLabel->setText(files.folderCaption(compose::CaptionForm::Shortened));
        return std::nullopt;
    }
    return row;
}

void LogoBrowserDialog::onFileDoubleClicked()
{
    if (!openCurrentEntry()) {
        return;
    }
    // The first press of the double-click has already previewed the entry through onFilePressed().
    // The action therefore takes its path from the preview box's tag, and an empty box starts
    // nothing.
    if (!m_pictureBox->isEmpty()) {
        runPictureAction(m_pictureBox->tag(), Qt::LeftButton);
    }
}

void LogoBrowserDialog::onFileEntered()
{
    const std::optional<int> row = openCurrentEntry();
    if (!row) {
        return;
    }
    // placePreview() is given only a slot number and places whatever is previewed, so the entry
    // has to be previewed before a slot is looked for.
    m_model->previewEntry(*row);
    if (!m_model->imageUsable() || !m_model->addEnabled()) {
        QApplication::beep();
        return;
    }
    // Takes the lowest slot that is both shown and empty. With slot 0 filled, slot 1 hidden and
    // slot 2 empty, the picture goes into slot 2.
    for (int i = 0; i < compose::ComposeModel::slotCount; ++i) {
        if (m_model->slotShown(i) && m_model->slot(i).picture.isNull()) {
            m_model->placePreview(i);
            return;
        }
    }
    // Every slot holds a picture already: which one to replace is the
    // user's choice (the Manage menu's "Set as", or a slot's Add).
    QApplication::beep();
}

void LogoBrowserDialog::onFolderFilled()
{
    const QString folder = m_model->files().currentFolder();
    // A reset that leaves the folder the same, as after a refresh, keeps the scroll position;
    // otherwise the scrolling that onFileRenamed() does to the renamed entry would be undone by
    // this queued call.
    if (folder.compare(m_filledFolder, Qt::CaseInsensitive) != 0) {
        m_filledFolder = folder;
        m_fileView->scrollToTop();
    }
}

void LogoBrowserDialog::goUpOneFolder()
{
    compose::PictureFolderModel& files = m_model->files();
    if (files.goUp()) {
        m_pathLabel->setText(files.folderCaption(compose::CaptionForm::Whole));
    }
}

// Runs before the menu opens and before each of its shortcut keys acts, so both follow the same
// rules. Qt keeps the current item and the selection apart, so a row can be current without being
// selected; the model is told both.
void LogoBrowserDialog::onManageMenuAboutToShow()
{
    const std::optional<int> row = currentRow();
    const bool selected =
        row && m_fileView->selectionModel()->isSelected(m_fileView->currentIndex());
    const compose::ManageMenuState state = m_model->manageMenuState(row, selected);
    m_renameAction->setEnabled(state.rename);
    m_deleteAction->setEnabled(state.remove);
    m_refreshAction->setEnabled(state.refresh);
    for (QAction* action : m_setLogoActions) {
        action->setEnabled(state.setAs);
    }
}

void LogoBrowserDialog::onRenameTriggered()
{
    const QModelIndex index = m_fileView->currentIndex();
    // The tests run from left to right, so confirmHostChange() is reached only for a valid entry
    // other than the parent folder's. edit() merely opens the editor; the outcome arrives later as
    // renamed or renameFailed.
    if (index.isValid() && !m_model->files().isParentEntry(index.row()) &&
        m_model->confirmHostChange(index.row(), false)) {
        m_fileView->edit(index);
    }
}

void LogoBrowserDialog::onFileRenamed(const QString& newName)
{
    compose::PictureFolderModel& files = m_model->files();
    files.refresh();
    // Rereading the folder can move the entry to another row, so it is found again by its new
    // name. A negative row means the name is not in the list, and the selection is then left as it
    // is.
    const int row = files.rowOf(newName);
    if (row >= 0) {
        const QModelIndex index = files.index(row);
        m_fileView->setCurrentIndex(index);
        m_fileView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        m_fileView->scrollTo(index);
    }
}

void LogoBrowserDialog::onFileRenameFailed()
{
    m_context.prompter.warn(tr("Cannot rename file or folder. The file/folder "
                               "already exists or has an invalid name"));
}

void LogoBrowserDialog::onDeleteTriggered()
{
    if (const std::optional<int> row = currentRow()) {
        m_model->recycleEntry(*row);
    }
}

void LogoBrowserDialog::onRefreshTriggered()
{
    m_model->files().refresh();
}

void LogoBrowserDialog::onSetLogoTriggered(int index)
{
    m_model->placePreview(index);
}

void LogoBrowserDialog::runPictureAction(const QString& path, Qt::MouseButton button,
                                         std::optional<QPoint> menuAt)
{
    m_skipActivate = true;
    // The path is handed over through this shared field, not as an argument. It is set before the
    // pop-up opens because onBootPreviewTriggered() reads it after the pop-up has closed.
    m_context.program.currentPicturePath = path;
    if (button == Qt::RightButton) {
        m_actions.showOpenWith(this, {m_bootPreviewAction}, menuAt);
    } else if (button == Qt::LeftButton) {
        m_actions.runDefaultAction(this);
    }
}

void LogoBrowserDialog::onPictureReleased(Qt::MouseButton button, std::optional<QPoint> menuAt)
{
    if (!m_pictureBox->isEmpty()) {
        // Clears a title left by an earlier click on a slot, which would otherwise caption the
        // boot preview of this picture.
        m_bootPreviewTitle.clear();
        runPictureAction(m_pictureBox->tag(), button, menuAt);
    }
}

void LogoBrowserDialog::onSlotReleased(int index, Qt::MouseButton button,
                                       std::optional<QPoint> menuAt)
{
    if (!m_slotBoxes[index]->isEmpty()) {
        // The cast relies on the slot boxes standing in the same order as the values of LogoSlot.
        m_bootPreviewTitle = library::slotFileName(static_cast<library::LogoSlot>(index));
        runPictureAction(m_slotBoxes[index]->tag(), button, menuAt);
    }
}

void LogoBrowserDialog::onBootPreviewTriggered()
{
    // The preview hands the activation back, as the picture actions' windows do.
    m_skipActivate = true;
    showBootPreview(m_context.program.machine, m_context.program.currentPicturePath, this,
                    m_bootPreviewTitle);
}

void LogoBrowserDialog::onSlotDropped(int index)
{
    m_model->placePreview(index);
}

// setMimeData() gives the data to the drag object, and Qt deletes that object once the drag is
// over, so nothing is freed here. exec() returns only when the picture was dropped or the drag was
// cancelled.
void LogoBrowserDialog::startDrag(QWidget* source)
{
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    // The receiving slot checks only that this format is present and then places the model's
    // current preview; it does not read the path back from the data.
    data->setData(QString::fromLatin1(previewDragMimeType), m_model->previewPath().toUtf8());
    drag->setMimeData(data);
    drag->setPixmap(dragPixmap());
    drag->setHotSpot(QPoint(16, 16));
    drag->exec(Qt::CopyAction);
}

std::optional<QString> LogoBrowserDialog::droppedPicture(const QMimeData& data) const
{
    // One picture at a time, as the list drags them: the first file of the
    // list, when it lies on a drive of the machine (a file elsewhere could
    // not be read as the pictures of the list are).
    const QList<QUrl> urls = data.urls();
    // The empty list is ruled out first, since front() may not be called on one.
    if (urls.isEmpty() || !urls.front().isLocalFile()) {
        return std::nullopt;
    }
    const std::optional<QString> drivePath =
        m_context.program.machine.drivePath(urls.front().toLocalFile());
    if (!drivePath || !compose::isPictureName(*drivePath)) {
        return std::nullopt;
    }
    return drivePath;
}

// Handles, in this order, drags and drops on the slots and the preview, Enter in the name box,
// keys in the file view, and the mouse work that starts a drag. Returning true ends the event
// here; everything else goes on to QDialog and then to the watched widget.
bool LogoBrowserDialog::eventFilter(QObject* watched, QEvent* event)
{
    const auto slot = std::find(m_slotBoxes.begin(), m_slotBoxes.end(), watched);
    const bool dropTarget = slot != m_slotBoxes.end() || watched == m_pictureBox;
    if (dropTarget && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // The browser's own drag counts only over a slot. Over the preview it is no file either,
        // since it carries no URLs, so it is not accepted there.
        const bool fromList = slot != m_slotBoxes.end() &&
                              drag->mimeData()->hasFormat(QString::fromLatin1(previewDragMimeType));
        if (fromList || droppedPicture(*drag->mimeData())) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (dropTarget && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // An index of -1 stands for the preview box: a file dropped there is previewed but not
        // placed in a slot.
        const int index = slot != m_slotBoxes.end() ? int(slot - m_slotBoxes.begin()) : -1;
        if (index >= 0 && drop->mimeData()->hasFormat(QString::fromLatin1(previewDragMimeType))) {
            drop->acceptProposedAction();
            onSlotDropped(index);
            return true;
        }
        if (const std::optional<QString> picture = droppedPicture(*drop->mimeData())) {
            drop->acceptProposedAction();
            // A file from a file manager is previewed first, as a click in
            // the list previews it, and then placed as the preview is.
            if (m_model->previewDroppedFile(*picture) && index >= 0) {
                onSlotDropped(index);
            }
            return true;
        }
    }
    // The rest concerns the name box, the file view and the preview, so events of the slots leave
    // here.
    if (slot != m_slotBoxes.end()) {
        return QDialog::eventFilter(watched, event);
    }

    // Enter in the name box would load the set of that name, putting its
    // pictures over the composition; the name box takes the key as text
    // entry only.
    if (watched == m_setNameCombo->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return true;
        }
    }

    if (watched == m_fileView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace) {
            goUpOneFolder();
            return true;
        }
        // The Enter key of the numeric keypad arrives with KeypadModifier set. Masking that out
        // lets it count as plain, while Ctrl+Enter or Shift+Enter is still passed on.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Refilling the view runs once the key has been handled, as for
            // the double-click.
            QMetaObject::invokeMethod(this, &LogoBrowserDialog::onFileEntered,
                                      Qt::QueuedConnection);
            return true;
        }
    }

    const bool dragSource = watched == m_pictureBox || watched == m_fileView->viewport();
    if (dragSource) {
        // The cast is made before the event type is known, so the pointer may be used only inside
        // the mouse cases below; for other events it does not point to a mouse event.
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                m_pressPosition = mouse->position().toPoint();
            }
            break;
        case QEvent::MouseMove:
            // A drag starts once the pointer has moved far enough from the press, counted as
            // horizontal plus vertical distance. With a threshold of 10, going from (10, 10) to
            // (14, 17) gives 4 + 7 = 11 and starts it.
            if ((mouse->buttons() & Qt::LeftButton) && m_pressPosition && m_model->imageUsable() &&
                (mouse->position().toPoint() - *m_pressPosition).manhattanLength() >=
                    QApplication::startDragDistance()) {
                // Forgotten before the drag begins, because the drag takes over the mouse until it
                // ends; a later move without a new press then cannot start another one.
                m_pressPosition.reset();
                startDrag(static_cast<QWidget*>(watched));
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            m_pressPosition.reset();
            // The menu opens on release, when the press has already made the entry under the
            // pointer current. A right click on the preview is not handled here but arrives
            // through PictureBox's mouseReleased signal.
            if (watched == m_fileView->viewport() && mouse->button() == Qt::RightButton) {
                m_manageMenu->popup(mouse->globalPosition().toPoint());
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LogoBrowserDialog::onActionClicked()
{
    // In this mode the button saves at once; in the others it opens the Action menu.
    if (m_model->mode() == compose::ComposeMode::DefaultScreens) {
        m_model->saveDefaultScreens();
        return;
    }
    // At the pointer when the button was clicked; pressed from the keyboard,
    // below the button.
    QPoint at = QCursor::pos();
    if (!m_actionButton->rect().contains(m_actionButton->mapFromGlobal(at))) {
        at = m_actionButton->mapToGlobal(m_actionButton->rect().bottomLeft());
    }
    m_actionMenu->popup(at);
}

void LogoBrowserDialog::onCloseClicked()
{
    // Ends up in done(), where shouldStayOpen() can still keep the window open.
    close();
}

} // namespace vistamond::ui
