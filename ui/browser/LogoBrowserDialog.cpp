// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/browser/LogoBrowserDialog.h"

#include "core/FileServices.h"
#include "core/PathHelpers.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "library/Maintenance.h"
#include "library/SetListModel.h"
#include "platform/Attributes.h"
#include "platform/Machine.h"
#include "ui/browser/PictureActions.h"
#include "ui/common/BusyPointer.h"
#include "ui/common/Icons.h"
#include "ui/common/PictureBox.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include <algorithm>

namespace vistamond::ui {

namespace {

const QString dotDot = QStringLiteral("..");
const QString folderIcon = QStringLiteral("closed");
const QString logoIcon = QStringLiteral("sys");
const QString pictureIcon = QStringLiteral("im");
constexpr qint16 curPathMaximum = 30;

bool isPictureName(const QString& path)
{
    const QString ext = path.right(4).toUpper();
    return ext == QStringLiteral(".SYS") || ext == QStringLiteral(".BMP") ||
           ext == QStringLiteral(".GIF") || ext == QStringLiteral(".JPG");
}

// The folder above a folder path that ends with "\", itself ending with "\".
QString parentFolder(const QString& folder)
{
    QString path = folder;
    if (path.endsWith(QLatin1Char('\\'))) {
        path.chop(1);
    }
    const qsizetype at = path.lastIndexOf(QLatin1Char('\\'));
    if (at < 0) {
        return core::withTrailingBackslash(path);
    }
    return path.left(at + 1);
}

// A sorted list box: ascending without regard to case; names that compare
// equal keep the order in which they came.
void sortNames(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

// The picture shown under the pointer while a picture is dragged: a small
// framed landscape, standing for "a picture".
QPixmap dragPixmap()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    painter.setBrush(QColor(250, 250, 235));
    painter.drawRect(QRectF(3.5, 5.5, 25, 21));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 170, 230));
    painter.drawRect(QRectF(6, 8, 20, 10));
    painter.setBrush(QColor(60, 140, 60));
    const QPointF hills[] = {{6, 24}, {13, 15}, {18, 20}, {22, 16}, {26, 24}};
    painter.drawPolygon(hills, 5);
    painter.setBrush(QColor(250, 210, 40));
    painter.drawEllipse(QPointF(22, 11), 2.5, 2.5);
    return pixmap;
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

LogoBrowserDialog::LogoBrowserDialog(library::LogoLibrary& library, core::Prompter& prompter,
                                     PictureActions& actions, HelpViewer* help, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint),
      m_context{library, library.program(), library.model(), prompter, library.trash()},
      m_ownerPrompter(library.prompter()), m_actions(actions)
{
    setObjectName(QStringLiteral("SelPictureForm"));
    library.setPrompter(prompter);
    m_model = std::make_unique<ComposeModel>(library, static_cast<ComposeView&>(*this));
    buildControls();
    m_model->setBoxSizes(
        BoxSizes{m_pictureBox->drawingArea().size(), m_slotBoxes[0]->drawingArea().size()});
    connectControls();
    assignHelp(help);
    initialize();
    render();
}

LogoBrowserDialog::~LogoBrowserDialog()
{
    m_context.library.setPrompter(m_ownerPrompter);
    m_busy.reset();
    if (m_normalPointerPushed) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void LogoBrowserDialog::connectControls()
{
    connect(m_model.get(), &ComposeModel::changed, this, &LogoBrowserDialog::render);

    connect(m_driveCombo, &QComboBox::activated, this, [this] { onDriveChanged(); });
    connect(m_fileList, &QListWidget::itemPressed, this, &LogoBrowserDialog::onFileClicked);
    // Going into a folder refills the view, so it runs once the view has
    // finished with the double-click that asked for it; the same holds for
    // the end of an edit, which rereads the folder.
    connect(
        m_fileList, &QListWidget::itemDoubleClicked, this, [this] { onFileDoubleClicked(); },
        Qt::QueuedConnection);
    connect(m_fileList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_editing) {
            m_editing = false;
            const QString newText = item->text();
            QMetaObject::invokeMethod(
                this, [this, newText] { finishFileRename(newText); }, Qt::QueuedConnection);
        }
    });
    connect(m_fileList->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        m_editing = false;
        if (QListWidgetItem* item = m_fileList->currentItem()) {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
    });
    m_fileList->installEventFilter(this);
    m_fileList->viewport()->installEventFilter(this);
    m_pictureBox->installEventFilter(this);
    connect(m_pictureBox, &PictureBox::mouseReleased, this,
            [this](Qt::MouseButton button) { onPictureReleased(button); });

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

    connect(m_setNameCombo, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_rendering) {
            m_model->setTypedName(text);
        }
    });
    m_setNameCombo->lineEdit()->installEventFilter(this);
    connect(m_setNameCombo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) {
            m_model->loadSet(m_setNameCombo->itemText(index));
        }
    });

    for (int i = 0; i < 3; ++i) {
        connect(m_addButtons[i], &QPushButton::clicked, this,
                [this, i] { m_model->placePreview(i); });
        connect(m_clearButtons[i], &QPushButton::clicked, this,
                [this, i] { m_model->clearSlot(i); });
        connect(m_slotBoxes[i], &PictureBox::mouseReleased, this,
                [this, i](Qt::MouseButton button) { onSlotReleased(i, button); });
        m_slotBoxes[i]->installEventFilter(this);
        connect(m_setLogoActions[i], &QAction::triggered, this,
                [this, i] { onSetLogoTriggered(i); });
    }
    connect(m_actionButton, &QPushButton::clicked, this, &LogoBrowserDialog::onActionClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &LogoBrowserDialog::onCloseClicked);

    connect(m_saveActions[0], &QAction::triggered, this,
            [this] { m_model->save(SaveCommand::CreateNewSet); });
    connect(m_saveActions[1], &QAction::triggered, this,
            [this] { m_model->save(SaveCommand::UpdateSet); });
    connect(m_deleteSetAction, &QAction::triggered, this, [this] { m_model->deleteLoadedSet(); });
    connect(m_clearAllAction, &QAction::triggered, this, [this] { m_model->clearAllSlots(); });

    connect(m_manageMenu, &QMenu::aboutToShow, this, &LogoBrowserDialog::onManageMenuAboutToShow);
    connect(m_renameAction, &QAction::triggered, this, &LogoBrowserDialog::onRenameTriggered);
    connect(m_deleteAction, &QAction::triggered, this, &LogoBrowserDialog::onDeleteTriggered);
    connect(m_refreshAction, &QAction::triggered, this, &LogoBrowserDialog::onRefreshTriggered);

    // The menu only shows its keys; in the file view they act as well, under
    // the same rules the menu applies when it opens.
    auto key = [this](Qt::Key key, QAction* action) {
        auto* shortcut = new QShortcut(QKeySequence(key), m_fileList);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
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

void LogoBrowserDialog::initialize()
{
    // The launcher shows the busy pointer until the browser closes; the
    // browser itself is used with the normal one.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    m_normalPointerPushed = true;
}

void LogoBrowserDialog::render()
{
    m_rendering = true;
    const ComposeModel& m = *m_model;

    m_pictureBox->box().setPicture(m.previewPicture());
    m_pictureBox->setTag(m.previewTag());
    m_imageInfoLabel->setText(m.imageInfoCaption());
    setTextColour(m_imageInfoLabel, m.imageInfoColour());

    m_completeSetOption->setChecked(m.mode() == ComposeMode::CompleteSet);
    m_startupOnlyOption->setChecked(m.mode() == ComposeMode::StartupOnly);
    m_defaultScreensOption->setChecked(m.mode() == ComposeMode::DefaultScreens);

    QStringList items;
    for (int i = 0; i < m_setNameCombo->count(); ++i) {
        items.append(m_setNameCombo->itemText(i));
    }
    if (items != m.nameList()) {
        m_setNameCombo->clear();
        m_setNameCombo->addItems(m.nameList());
    }
    if (m.chosenRow() >= 0 && m_setNameCombo->currentIndex() != m.chosenRow()) {
        m_setNameCombo->setCurrentIndex(m.chosenRow());
    }
    if (m_setNameCombo->currentText() != m.name()) {
        m_setNameCombo->setEditText(m.name());
    }
    m_setNameCombo->setEnabled(m.nameEnabled());

    for (int i = 0; i < 3; ++i) {
        const bool shown = m.slotShown(i);
        m_slotBoxes[i]->box().setPicture(m.slot(i).picture);
        m_slotBoxes[i]->setTag(m.slot(i).file);
        m_slotBoxes[i]->setVisible(shown);
        m_addButtons[i]->setVisible(shown);
        m_clearButtons[i]->setVisible(shown);
        m_addButtons[i]->setEnabled(m.addEnabled());
        m_missingLabels[i]->setVisible(!shown);
    }
    m_actionButton->setText(m.actButtonCaption());
    m_saveActions[0]->setEnabled(m.commandEnabled(ActionCommand::CreateNewSet));
    m_saveActions[1]->setEnabled(m.commandEnabled(ActionCommand::UpdateSet));
    m_deleteSetAction->setEnabled(m.commandEnabled(ActionCommand::DeleteSet));
    m_clearAllAction->setEnabled(m.commandEnabled(ActionCommand::ClearAll));
    m_rendering = false;
}

void LogoBrowserDialog::setPointer(Pointer pointer)
{
    if (pointer == Pointer::Busy) {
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
    if (!m_activated) {
        // Activation is reported only once the window is on the screen;
        // the set-up runs from the event loop so that its messages, if
        // any, appear over the shown window.
        QMetaObject::invokeMethod(this, &LogoBrowserDialog::activate, Qt::QueuedConnection);
    }
}

void LogoBrowserDialog::activate()
{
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
    m_activated = true;

    core::Settings& settings = m_context.program.settings;
    const bool ok = [&] {
        QStringList names;
        for (const library::SetItem& item : m_context.list.items()) {
            names.append(item.text);
        }
        m_model->setNameList(names);
        const std::optional<QString> selected = m_context.library.selectedName();
        if (!selected) {
            return false;
        }
        m_model->loadSet(*selected);
        if (m_model->name().toUpper().endsWith(QStringLiteral(".SLS"))) {
            m_model->setMode(ComposeMode::StartupOnly, ChangeBy::Program);
        }
        if (!core::fileExists(m_context.program,
                              core::withTrailingBackslash(settings.searchLogoPath),
                              core::foldersMask)) {
            settings.searchLogoPath = m_context.program.programFolder;
        }
        if (!selectDrive(settings.searchLogoPath.left(2))) {
            return false;
        }
        onDriveChanged();
        if (!fillFileList(settings.searchLogoPath).ok()) {
            return false;
        }
        m_currentFolder = core::withTrailingBackslash(settings.searchLogoPath);
        m_pathLabel->setText(settings.searchLogoPath);
        return true;
    }();
    if (!ok) {
        settings.searchLogoPath = m_context.program.programFolder;
        selectDrive(settings.searchLogoPath.left(2));
        fillFileList(settings.searchLogoPath);
        m_currentFolder = settings.searchLogoPath;
        m_pathLabel->setText(settings.searchLogoPath);
    }
}

bool LogoBrowserDialog::shouldStayOpen()
{
    m_context.program.settings.searchLogoPath = m_currentFolder;
    const CloseOutcome outcome = m_model->closeCheck();
    if (outcome.decision == CloseDecision::StayOpen) {
        return true;
    }
    if (outcome.rebuildSetList) {
        m_context.library.reload();
    }
    if (!outcome.selectSet.isEmpty()) {
        m_context.library.selectByName(outcome.selectSet);
    }
    return false;
}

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
        onBackgroundClicked();
    }
    QDialog::mousePressEvent(event);
}

void LogoBrowserDialog::onBackgroundClicked()
{
    onDriveChanged();
}

QString LogoBrowserDialog::driveText() const
{
    return m_driveCombo->currentText();
}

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

void LogoBrowserDialog::onDriveChanged()
{
    const QString drive = driveText().left(2);
    m_currentFolder = drive + QLatin1Char('\\');
    if (fillFileList(drive).ok()) {
        m_pathLabel->setText(m_currentFolder.left(2));
        return;
    }
    m_context.prompter.tell(
        QStringLiteral("Drive %1 isn't accessible! Check it and retry.").arg(driveText().toUpper()),
        core::programTitle, core::MessageIcon::Critical);
    const QString programDrive = m_context.program.programFolder.left(2);
    // When the program folder's own drive is the one that failed, listing it
    // again would only fail again.
    if (programDrive.compare(drive, Qt::CaseInsensitive) != 0 && selectDrive(programDrive)) {
        onDriveChanged();
    }
    m_currentFolder = programDrive + QLatin1Char('\\');
}

platform::Status LogoBrowserDialog::fillFileList(const QString& path)
{
    m_fileList->clear();
    const QString folder = core::withTrailingBackslash(path);
    const auto listing = core::listEntries(m_context.program, folder, core::foldersMask);
    if (!listing.ok()) {
        return listing.status();
    }
    QStringList folders;
    QStringList pictures;
    bool hasParent = false;
    for (const platform::ListEntry& entry : listing.value()) {
        if (entry.name == QStringLiteral(".")) {
            continue;
        }
        if (entry.attributes & platform::Attribute::Directory) {
            if (entry.name == dotDot) {
                hasParent = true;
            } else {
                folders.append(entry.name);
            }
        } else if (isPictureName(folder + entry.name)) {
            pictures.append(entry.name);
        }
    }
    sortNames(folders);
    sortNames(pictures);
    // ".." leads the folders, whatever characters other names begin with.
    if (hasParent) {
        folders.prepend(dotDot);
    }
    auto addItem = [this](const QString& text, const QString& key) {
        auto* item = new QListWidgetItem(imageListIcon(key), text, m_fileList);
        item->setData(iconKeyRole, key);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    };
    for (const QString& name : std::as_const(folders)) {
        addItem(name, folderIcon);
    }
    for (const QString& name : std::as_const(pictures)) {
        addItem(name, name.toUpper().endsWith(QStringLiteral(".SYS")) ? logoIcon : pictureIcon);
    }
    return platform::Status::success();
}

void LogoBrowserDialog::refreshFileView()
{
    fillFileList(m_currentFolder);
}

void LogoBrowserDialog::onFileClicked(QListWidgetItem* item)
{
    if (!item) {
        return;
    }
    const QString path = core::withTrailingBackslash(m_currentFolder) + item->text();
    if (item->text() != dotDot && core::fileExists(m_context.program, path, core::plainFilesMask)) {
        m_model->checkPicture(path, item->text());
    }
}

void LogoBrowserDialog::showFolder(const QString& folder, const QString& caption)
{
    m_currentFolder = folder;
    m_pathLabel->setText(caption);
    fillFileList(m_currentFolder);
}

void LogoBrowserDialog::onFileDoubleClicked()
{
    QListWidgetItem* item = m_fileList->currentItem();
    if (!item) {
        return;
    }
    if (item->text() == dotDot) {
        const QString parent = parentFolder(m_currentFolder);
        showFolder(parent, core::shortenPath(parent.chopped(1), curPathMaximum));
        return;
    }
    const QString path = core::withTrailingBackslash(m_currentFolder) + item->text();
    if (core::fileExists(m_context.program, path + QLatin1Char('\\'), core::foldersMask)) {
        const QString folder = path + QLatin1Char('\\');
        showFolder(folder, core::shortenPath(folder.chopped(1), curPathMaximum));
        return;
    }
    if (!m_pictureBox->isEmpty()) {
        m_skipActivate = true;
        m_context.program.currentPicturePath = m_pictureBox->tag();
        m_actions.runDefaultAction(this);
    }
}

void LogoBrowserDialog::onFileListKeyPressed(int keyAscii)
{
    if (keyAscii != 8 || m_currentFolder.size() <= 3) {
        return;
    }
    const QString parent = parentFolder(m_currentFolder);
    showFolder(parent, parent.chopped(1));
}

void LogoBrowserDialog::onManageMenuAboutToShow()
{
    QListWidgetItem* item = m_fileList->currentItem();
    const bool imageUsable = m_model->imageUsable();
    auto setAs = [this](bool enabled) {
        for (QAction* action : m_setLogoActions) {
            action->setEnabled(enabled);
        }
    };
    m_refreshAction->setEnabled(true);
    if (!item || m_fileList->count() == 0) {
        m_renameAction->setEnabled(false);
        m_deleteAction->setEnabled(false);
        setAs(false);
        return;
    }
    const QString path =
        core::withTrailingBackslash(m_currentFolder) + item->text() + QLatin1Char('\\');
    if (core::fileExists(m_context.program, path, core::foldersMask)) {
        setAs(false);
        // ".." stands for the folder above: renaming or trashing it would
        // act on the parent of the folder shown. Every other folder can be
        // renamed and deleted while it is marked selected, so that a folder
        // does not inherit the state the menu had for the previous item.
        const bool manageable = item->text() != dotDot && item->isSelected();
        m_renameAction->setEnabled(manageable);
        m_deleteAction->setEnabled(manageable);
        return;
    }
    if (!item->isSelected()) {
        m_renameAction->setEnabled(false);
        m_deleteAction->setEnabled(false);
        setAs(false);
        return;
    }
    m_renameAction->setEnabled(true);
    m_deleteAction->setEnabled(true);
    setAs(imageUsable);
}

void LogoBrowserDialog::onRenameTriggered()
{
    QListWidgetItem* item = m_fileList->currentItem();
    if (!item || item->text() == dotDot) {
        return;
    }
    beginFileRename();
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_editing = true;
    m_fileList->editItem(item);
}

void LogoBrowserDialog::beginFileRename()
{
    if (QListWidgetItem* item = m_fileList->currentItem()) {
        m_oldItemText = item->text();
    }
}

void LogoBrowserDialog::finishFileRename(const QString& newText)
{
    // A new name is one name in the folder shown; a separator in it would
    // move the file elsewhere instead of renaming it.
    const bool oneName = !newText.isEmpty() && !newText.contains(QLatin1Char('\\')) &&
                         !newText.contains(QLatin1Char('/')) && newText != dotDot &&
                         newText != QStringLiteral(".");
    if (!oneName || !core::renameEntry(m_context.program, m_currentFolder + m_oldItemText,
                                       m_currentFolder + newText)
                         .ok()) {
        m_context.prompter.warn(QStringLiteral("Cannot rename file or folder. The file/folder "
                                               "already exists or has an invalid name"));
        if (QListWidgetItem* item = m_fileList->currentItem()) {
            const QSignalBlocker blocker(m_fileList);
            item->setText(m_oldItemText);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
        return;
    }
    refreshFileView();
    for (int i = 0; i < m_fileList->count(); ++i) {
        QListWidgetItem* found = m_fileList->item(i);
        if (found->text() == newText) {
            m_fileList->setCurrentItem(found);
            found->setSelected(true);
            m_fileList->scrollToItem(found);
            break;
        }
    }
}

void LogoBrowserDialog::onDeleteTriggered()
{
    QListWidgetItem* item = m_fileList->currentItem();
    if (!item || item->text() == dotDot) {
        return;
    }
    library::recycleFiles(m_context.program.machine, m_context.trash, m_context.prompter,
                          {m_currentFolder + item->text()});
    refreshFileView();
}

void LogoBrowserDialog::onRefreshTriggered()
{
    refreshFileView();
}

void LogoBrowserDialog::onSetLogoTriggered(int index)
{
    m_model->placePreview(index);
}

void LogoBrowserDialog::runPictureAction(const QString& path, Qt::MouseButton button)
{
    m_skipActivate = true;
    m_context.program.currentPicturePath = path;
    if (button == Qt::RightButton) {
        m_actions.showOpenWith(this);
    } else if (button == Qt::LeftButton) {
        m_actions.runDefaultAction(this);
    }
}

void LogoBrowserDialog::onPictureReleased(Qt::MouseButton button)
{
    if (!m_pictureBox->isEmpty()) {
        runPictureAction(m_pictureBox->tag(), button);
    }
}

void LogoBrowserDialog::onSlotReleased(int index, Qt::MouseButton button)
{
    if (!m_slotBoxes[index]->isEmpty()) {
        runPictureAction(m_slotBoxes[index]->tag(), button);
    }
}

void LogoBrowserDialog::onSlotDropped(int index)
{
    m_model->placePreview(index);
}

void LogoBrowserDialog::startDrag(QWidget* source)
{
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(previewDragMimeType), m_model->previewPath().toUtf8());
    drag->setMimeData(data);
    drag->setPixmap(dragPixmap());
    drag->setHotSpot(QPoint(16, 16));
    drag->exec(Qt::CopyAction);
}

bool LogoBrowserDialog::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched != m_slotBoxes[i]) {
            continue;
        }
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->mimeData()->hasFormat(QString::fromLatin1(previewDragMimeType))) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData()->hasFormat(QString::fromLatin1(previewDragMimeType))) {
                drop->acceptProposedAction();
                onSlotDropped(i);
                return true;
            }
        }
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

    if (watched == m_fileList && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
            onFileListKeyPressed(8);
            return true;
        }
    }

    const bool dragSource = watched == m_pictureBox || watched == m_fileList->viewport();
    if (dragSource) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                m_pressPosition = mouse->position().toPoint();
            }
            break;
        case QEvent::MouseMove:
            if ((mouse->buttons() & Qt::LeftButton) && m_pressPosition && m_model->imageUsable() &&
                (mouse->position().toPoint() - *m_pressPosition).manhattanLength() >=
                    QApplication::startDragDistance()) {
                m_pressPosition.reset();
                startDrag(static_cast<QWidget*>(watched));
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            m_pressPosition.reset();
            if (watched == m_fileList->viewport() && mouse->button() == Qt::RightButton) {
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
    if (m_model->mode() == ComposeMode::DefaultScreens) {
        m_model->saveDefaultScreens();
        return;
    }
    m_actionMenu->popup(QCursor::pos());
}

void LogoBrowserDialog::onCloseClicked()
{
    close();
}

} // namespace vistamond::ui
