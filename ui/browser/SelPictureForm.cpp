// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/browser/SelPictureForm.h"

#include "core/FileServices.h"
#include "core/PathHelpers.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "library/Maintenance.h"
#include "library/SetList.h"
#include "library/SetListing.h"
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

// Lets the user walk through drives and folders, preview a picture and place it in the slots of a
// logo set. The form itself looks after the folder side: currentFolder_ and the list that FillList
// fills. The composition lives in ComposeModel: clicks, typing and drops call the model, its
// changed signal calls render, and render copies the model's state back to the controls. Set-up
// has two stages, the constructor for the controls and then Form_Activate, once, for the set and
// the folder. Closing passes through done, which asks Form_Unload first.
const QString dotDot = QStringLiteral("..");
const QString folderIcon = QStringLiteral("closed");
const QString logoIcon = QStringLiteral("sys");
const QString pictureIcon = QStringLiteral("im");
// The length ShortenPath is given for the path line when a double-click changes the folder.
constexpr qint16 curPathMaximum = 30;

// Looks at the last four characters only, without regard to case: sun.bmp gives .BMP and passes,
// while sun.jpeg gives JPEG, without a dot, and is left out of the list.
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
        return core::AddBackslash(path);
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

// The label hands out its palette read-only, so a copy is changed and set back. WindowText is the
// role a label draws its text in.
void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// The context is the caller's except for the prompter, so library calls made from here ask their
// questions through the browser's own. The order of the steps matters: the box sizes can be read
// only once the controls exist, connecting needs both model and controls, and the closing render
// shows the model's first state without waiting for a changed signal.
SelPictureForm::SelPictureForm(const library::LibraryContext& mainContext, core::Prompter& prompter,
                               PictureActions& actions, HelpViewer* help, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint),
      context_{mainContext.program, mainContext.list, mainContext.window, prompter,
               mainContext.trash},
      actions_(actions)
{
    setObjectName(QStringLiteral("SelPictureForm"));
    model_ = std::make_unique<ComposeModel>(context_, static_cast<ComposeView&>(*this));
    buildControls();
    // One size serves the three slots, taken from the first slot's box.
    model_->setBoxSizes(
        BoxSizes{CurView->drawingArea().size(), ImgPreview[0]->drawingArea().size()});
    connectControls();
    assignHelp(help);
    Form_Load();
    render();
}

// Override cursors form a stack and restoreOverrideCursor takes off the top one. The busy pointer
// is therefore let go first, and then the arrow that Form_Load pushed.
SelPictureForm::~SelPictureForm()
{
    busy_.reset();
    if (normalPointerPushed_) {
        QGuiApplication::restoreOverrideCursor();
    }
}

// Ties user actions to the model and the model's changed signal to render. Signals that also fire
// when a program sets the control, such as toggled and editTextChanged, are checked against
// rendering_; activated and clicked by the user need no such check.
void SelPictureForm::connectControls()
{
    connect(model_.get(), &ComposeModel::changed, this, &SelPictureForm::render);

    // The activated signal comes from a choice by the user, not from setCurrentIndex, so
    // selectDrive can move the box without a listing being started behind its caller's back.
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    // Acting on the press, not the release, means the picture has gone to the model before a drag
    // from the same item can begin.
    connect(LogoList, &QListWidget::itemPressed, this, &SelPictureForm::LogoList_ItemClick);
    // Going into a folder refills the view, so it runs once the view has
    // finished with the double-click that asked for it; the same holds for
    // the end of an edit, which rereads the folder.
    connect(
        LogoList, &QListWidget::itemDoubleClicked, this, [this] { LogoList_DblClick(); },
        Qt::QueuedConnection);
    // This signal also comes for changes of flags or icon data, so only a change during an edit
    // counts. The flag is cleared at once to take one change per edit, and the text is copied
    // because the item may be gone when the queued call runs.
    connect(LogoList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (editing_) {
            editing_ = false;
            const QString newText = item->text();
            QMetaObject::invokeMethod(
                this, [this, newText] { LogoList_AfterLabelEdit(newText); }, Qt::QueuedConnection);
        }
    });
    // The editor closes after it has handed over its text, so a real change has been seen by now.
    // A cancelled edit or an unchanged name brings no itemChanged, and this is where such an edit
    // ends. Clearing editing_ first keeps the change of flags from passing for a new name.
    connect(LogoList->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        editing_ = false;
        if (QListWidgetItem* item = LogoList->currentItem()) {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
    });
    // Keys arrive at the list itself but mouse events at its viewport, so both are watched.
    LogoList->installEventFilter(this);
    LogoList->viewport()->installEventFilter(this);
    CurView->installEventFilter(this);
    connect(CurView, &PictureBox::mouseReleased, this,
            [this](Qt::MouseButton button) { CurView_MouseUp(button); });

    // Choosing one option also switches another off; only the one going on reaches the model, so a
    // click is one change of mode.
    connect(OptCompSet, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !rendering_) {
            model_->OptCompSet_Click();
        }
    });
    connect(OptOnlyStart, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !rendering_) {
            model_->OptOnlyStart_Click();
        }
    });
    connect(OptDefShut, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !rendering_) {
            model_->OptDefShut_Click();
        }
    });

    connect(NameLogoSet, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!rendering_) {
            model_->NameLogoSet_Change(text);
        }
    });
    NameLogoSet->lineEdit()->installEventFilter(this);
    connect(NameLogoSet, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) {
            model_->NameLogoSet_Click(NameLogoSet->itemText(index));
        }
    });

    for (int i = 0; i < 3; ++i) {
        connect(AddButton[i], &QPushButton::clicked, this,
                [this, i] { model_->AddButton_Click(i); });
        connect(DeleteButton[i], &QPushButton::clicked, this,
                [this, i] { model_->DeleteButton_Click(i); });
        connect(ImgPreview[i], &PictureBox::mouseReleased, this,
                [this, i](Qt::MouseButton button) { ImgPreview_MouseUp(i, button); });
        ImgPreview[i]->installEventFilter(this);
        connect(ItmSetLogo[i], &QAction::triggered, this, [this, i] { ItmSetLogo_Click(i); });
    }
    connect(ActButton, &QPushButton::clicked, this, &SelPictureForm::ActButton_Click);
    connect(CloseButton, &QPushButton::clicked, this, &SelPictureForm::CloseButton_Click);

    connect(OkButton[0], &QAction::triggered, this,
            [this] { model_->OkButton_Click(SaveCommand::CreateNewSet); });
    connect(OkButton[1], &QAction::triggered, this,
            [this] { model_->OkButton_Click(SaveCommand::UpdateSet); });
    connect(EliminaSetBtn, &QAction::triggered, this, [this] { model_->EliminaSetBtn_Click(); });
    connect(ClearAllButton, &QAction::triggered, this, [this] { model_->ClearAllButton_Click(); });

    // The enabled states are worked out just before the menu opens, from the item that is current
    // then.
    connect(mnuManage_, &QMenu::aboutToShow, this, &SelPictureForm::MnuManage_Click);
    connect(ItmRename, &QAction::triggered, this, &SelPictureForm::ItmRename_Click);
    connect(ItmDelete, &QAction::triggered, this, &SelPictureForm::ItmDelete_Click);
    connect(itmRefresh, &QAction::triggered, this, &SelPictureForm::itmRefresh_Click);

    // The menu only shows its keys; in the file view they act as well, under
    // the same rules the menu applies when it opens.
    auto key = [this](Qt::Key key, QAction* action) {
        auto* shortcut = new QShortcut(QKeySequence(key), LogoList);
        // The key acts only while the list itself has the focus. Delete pressed in the name box,
        // or in the editor of a rename, still deletes a character there.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            // The menu may not have been opened since the current item changed, so the action's
            // state is brought up to date before it is tested.
            MnuManage_Click();
            if (action->isEnabled()) {
                action->trigger();
            }
        });
    };
    key(Qt::Key_F2, ItmRename);
    key(Qt::Key_Delete, ItmDelete);
    key(Qt::Key_F5, itmRefresh);
}

void SelPictureForm::Form_Load()
{
    // The launcher shows the busy pointer until the browser closes; the
    // browser itself is used with the normal one.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // Tells the destructor that there is an arrow to take off again.
    normalPointerPushed_ = true;
}

// Writes the model's state into the controls, after a changed signal and once at the end of
// construction. It reads nothing back from them except to see whether a write is needed.
void SelPictureForm::render()
{
    // While this is set, the option and name handlers stay quiet; otherwise setChecked or
    // setEditText below would reach the model as if the user had acted. A return before the flag
    // is cleared would leave those controls without effect.
    rendering_ = true;
    const ComposeModel& m = *model_;

    CurView->box().setPicture(m.previewPicture());
    CurView->setTag(m.previewTag());
    ImageInfo->setText(m.imageInfoCaption());
    setTextColour(ImageInfo, m.imageInfoColour());

    OptCompSet->setChecked(m.mode() == ComposeMode::CompleteSet);
    OptOnlyStart->setChecked(m.mode() == ComposeMode::StartupOnly);
    OptDefShut->setChecked(m.mode() == ComposeMode::DefaultScreens);

    QStringList items;
    for (int i = 0; i < NameLogoSet->count(); ++i) {
        items.append(NameLogoSet->itemText(i));
    }
    // The list is refilled only when it differs. Refilling also disturbs the box's row and text,
    // which is why both are set after it.
    if (items != m.nameList()) {
        NameLogoSet->clear();
        NameLogoSet->addItems(m.nameList());
    }
    // Choosing a row puts that row's text into the edit field, so the row comes before the name:
    // the name in the model has the last word.
    if (m.chosenRow() >= 0 && NameLogoSet->currentIndex() != m.chosenRow()) {
        NameLogoSet->setCurrentIndex(m.chosenRow());
    }
    // Setting a text moves the cursor to its end. When the user types in the middle of a name the
    // texts already agree, and leaving the field alone keeps the cursor in place.
    if (NameLogoSet->currentText() != m.name()) {
        NameLogoSet->setEditText(m.name());
    }
    NameLogoSet->setEnabled(m.nameEnabled());

    // A slot's box with its two buttons and the label explaining its absence take turns in being
    // visible. The Add buttons share one enabled state, since they all place the same previewed
    // picture.
    for (int i = 0; i < 3; ++i) {
        const bool shown = m.slotShown(i);
        ImgPreview[i]->box().setPicture(m.slot(i).picture);
        ImgPreview[i]->setTag(m.slot(i).file);
        ImgPreview[i]->setVisible(shown);
        AddButton[i]->setVisible(shown);
        DeleteButton[i]->setVisible(shown);
        AddButton[i]->setEnabled(m.addEnabled());
        LblNotAval[i]->setVisible(!shown);
    }
    ActButton->setText(m.actButtonCaption());
    OkButton[0]->setEnabled(m.commandEnabled(ActionCommand::CreateNewSet));
    OkButton[1]->setEnabled(m.commandEnabled(ActionCommand::UpdateSet));
    EliminaSetBtn->setEnabled(m.commandEnabled(ActionCommand::DeleteSet));
    ClearAllButton->setEnabled(m.commandEnabled(ActionCommand::ClearAll));
    rendering_ = false;
}

// Repeated Busy calls keep the one BusyPointer and are not counted, so a single call with another
// value ends it however many came before.
void SelPictureForm::setPointer(Pointer pointer)
{
    if (pointer == Pointer::Busy) {
        if (!busy_) {
            busy_ = std::make_unique<BusyPointer>();
        }
    } else {
        busy_.reset();
    }
}

bool SelPictureForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        Form_Activate();
    }
    return QDialog::event(event);
}

void SelPictureForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        // Activation is reported only once the window is on the screen;
        // the set-up runs from the event loop so that its messages, if
        // any, appear over the shown window.
        QMetaObject::invokeMethod(this, &SelPictureForm::Form_Activate, Qt::QueuedConnection);
    }
}

// Reached from event on a window activation and from the queued call in showEvent; whichever comes
// first does the set-up and the other finds activated_ set.
void SelPictureForm::Form_Activate()
{
    // Set before a picture action is run; the next activation uses it up and does nothing else.
    if (SkipActivate) {
        SkipActivate = false;
        return;
    }
    // Qt reports an activation on every return to the window (from a
    // message box or another program as well), where the window's set-up
    // ran only when it first became active: it runs once.
    if (activated_) {
        return;
    }
    // Set before the work starts, because Drive1_Change may show a message box, and the activation
    // on return from it would begin the set-up again.
    activated_ = true;

    core::Settings& settings = context_.program.settings;
    // The first step that fails ends the lambda with false and leads to the program folder below.
    // That happens when no set is selected, the drive is not in the box or the folder can't be
    // listed.
    const bool ok = [&] {
        QStringList names;
        for (const library::SetItem& item : context_.list.items()) {
            names.append(item.text);
        }
        model_->setNameList(names);
        const std::optional<int> selected = context_.list.selectedRow();
        if (!selected) {
            return false;
        }
        model_->NameLogoSet_Click(context_.list.text(*selected));
        // Judged by the name the model holds after loading the set, in either case: sun.sls and
        // SUN.SLS both switch to the startup screen alone.
        if (model_->name().toUpper().endsWith(QStringLiteral(".SLS"))) {
            model_->setMode(ComposeMode::StartupOnly, ChangeBy::Program);
        }
        if (!core::FileExists(context_.program, core::AddBackslash(settings.SearchLogoPath),
                              core::foldersMask)) {
            settings.SearchLogoPath = context_.program.programFolder;
        }
        // For C:\LOGOS this selects C:. A path such as \\SERVER\LOGOS yields two backslashes,
        // which selectDrive turns down.
        if (!selectDrive(settings.SearchLogoPath.left(2))) {
            return false;
        }
        // Lists the root of the drive first, with its message if the drive can't be read. It
        // leaves currentFolder_ and the path line at a root, so both are set again once the wanted
        // folder has been listed.
        Drive1_Change();
        if (!FillList(settings.SearchLogoPath).ok()) {
            return false;
        }
        currentFolder_ = core::AddBackslash(settings.SearchLogoPath);
        CurPath->setText(settings.SearchLogoPath);
        return true;
    }();
    if (!ok) {
        // The results are not tested here: if this folder can't be listed either, the view stays
        // empty, as FillList clears it before reading.
        settings.SearchLogoPath = context_.program.programFolder;
        selectDrive(settings.SearchLogoPath.left(2));
        FillList(settings.SearchLogoPath);
        currentFolder_ = settings.SearchLogoPath;
        CurPath->setText(settings.SearchLogoPath);
    }
}

// Returns true to keep the window open. The folder is remembered before the model is asked, so it
// is stored whatever the answer. The set list is rebuilt before a set is selected in it, so that
// the selection is made among the new rows.
bool SelPictureForm::Form_Unload()
{
    context_.program.settings.SearchLogoPath = currentFolder_;
    const CloseOutcome outcome = model_->closeCheck();
    if (outcome.decision == CloseDecision::StayOpen) {
        return true;
    }
    if (outcome.rebuildSetList) {
        library::LeggiDatiDisco(context_);
    }
    if (!outcome.selectSet.isEmpty()) {
        library::SelItem(context_, outcome.selectSet);
    }
    return false;
}

// Escape, the title bar's close button and CloseButton all end up here in QDialog, which makes it
// the one place to hold the window open: without the call to the base class it stays on the
// screen.
void SelPictureForm::done(int result)
{
    if (Form_Unload()) {
        return;
    }
    QDialog::done(result);
}

void SelPictureForm::mousePressEvent(QMouseEvent* event)
{
    // Only a click on the window's own background; labels pass their
    // clicks on to the window but have clicks of their own.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
        Form_Click();
    }
    QDialog::mousePressEvent(event);
}

// A click on the background reads the chosen drive again, which also takes the view back to the
// drive's root.
void SelPictureForm::Form_Click()
{
    Drive1_Change();
}

QString SelPictureForm::driveText() const
{
    return Drive1->currentText();
}

bool SelPictureForm::selectDrive(const QString& drive)
{
    if (drive.size() < 2 || drive.at(1) != QLatin1Char(':')) {
        return false;
    }
    for (int i = 0; i < Drive1->count(); ++i) {
        if (Drive1->itemText(i).left(2).compare(drive, Qt::CaseInsensitive) == 0) {
            Drive1->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void SelPictureForm::Drive1_Change()
{
    const QString drive = driveText().left(2);
    currentFolder_ = drive + QLatin1Char('\\');
    if (FillList(drive).ok()) {
        CurPath->setText(currentFolder_.left(2));
        return;
    }
    context_.prompter.tell(
        QStringLiteral("Drive %1 isn't accessible! Check it and retry.").arg(driveText().toUpper()),
        core::programTitle, core::MessageIcon::Critical);
    const QString programDrive = context_.program.programFolder.left(2);
    // When the program folder's own drive is the one that failed, listing it
    // again would only fail again.
    if (programDrive.compare(drive, Qt::CaseInsensitive) != 0 && selectDrive(programDrive)) {
        Drive1_Change();
    }
    currentFolder_ = programDrive + QLatin1Char('\\');
}

// Fills the view with the folders and pictures of a path, with or without a closing backslash. It
// changes neither currentFolder_ nor the path line, which are the caller's to set. The old items
// are deleted first, so a pointer to one must not be used afterwards, and a failed listing leaves
// the view empty.
platform::Status SelPictureForm::FillList(const QString& path)
{
    LogoList->clear();
    const QString folder = core::AddBackslash(path);
    const auto listing = core::listEntries(context_.program, folder, core::foldersMask);
    if (!listing.ok()) {
        return listing.status();
    }
    // Two lists keep folders above pictures, each sorted by itself. Files with other extensions
    // are dropped.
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
        // Giving the list as parent appends the item and makes the list its owner. The icon's key
        // is kept with the item under iconKeyRole.
        auto* item = new QListWidgetItem(imageListIcon(key), text, LogoList);
        item->setData(iconKeyRole, key);
        // Items are editable by default; the flag is taken away here and given back by
        // ItmRename_Click for a single edit.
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

// Reads the folder shown again after a change on disk. The items are new afterwards, so the
// selection is lost unless the caller restores it.
void SelPictureForm::AggiornaDir()
{
    FillList(currentFolder_);
}

// Hands a pressed file to the model for checking and preview. Folders fail the test for plain
// files, so pressing one leaves the preview as it was.
void SelPictureForm::LogoList_ItemClick(QListWidgetItem* item)
{
    if (!item) {
        return;
    }
    const QString path = core::AddBackslash(currentFolder_) + item->text();
    if (item->text() != dotDot && core::FileExists(context_.program, path, core::plainFilesMask)) {
        model_->CheckImage(path, item->text());
    }
}

// The folder must end with a backslash, since renaming and deleting put the item's name straight
// after it. The caption comes separately because a caller may want it shortened.
void SelPictureForm::showFolder(const QString& folder, const QString& caption)
{
    currentFolder_ = folder;
    CurPath->setText(caption);
    FillList(currentFolder_);
}

void SelPictureForm::LogoList_DblClick()
{
    QListWidgetItem* item = LogoList->currentItem();
    if (!item) {
        return;
    }
    if (item->text() == dotDot) {
        const QString parent = parentFolder(currentFolder_);
        showFolder(parent, core::ShortenPath(parent.chopped(1), curPathMaximum));
        return;
    }
    const QString path = core::AddBackslash(currentFolder_) + item->text();
    if (core::FileExists(context_.program, path + QLatin1Char('\\'), core::foldersMask)) {
        const QString folder = path + QLatin1Char('\\');
        showFolder(folder, core::ShortenPath(folder.chopped(1), curPathMaximum));
        return;
    }
    // What is not a folder is taken as the picture in the preview box: the press that began the
    // double-click has already sent the file to the model. The action therefore works on the box's
    // path, not on the item's name.
    if (!CurView->isEmpty()) {
        SkipActivate = true;
        context_.program.currentPicturePath = CurView->tag();
        actions_.runDefaultAction(this);
    }
}

void SelPictureForm::LogoList_KeyPress(int keyAscii)
{
    if (keyAscii != 8 || currentFolder_.size() <= 3) {
        return;
    }
    const QString parent = parentFolder(currentFolder_);
    showFolder(parent, parent.chopped(1));
}

// Sets what the Manage commands may do with the current item: nothing but Refresh without one,
// Rename and Delete for a selected folder, and for a selected file the logo commands too if the
// model finds the picture usable. The shortcut keys rely on it as much as the menu.
void SelPictureForm::MnuManage_Click()
{
    QListWidgetItem* item = LogoList->currentItem();
    const bool imageUsable = model_->ImageUsable();
    auto setAs = [this](bool enabled) {
        for (QAction* action : ItmSetLogo) {
            action->setEnabled(enabled);
        }
    };
    itmRefresh->setEnabled(true);
    if (!item || LogoList->count() == 0) {
        ItmRename->setEnabled(false);
        ItmDelete->setEnabled(false);
        setAs(false);
        return;
    }
    const QString path = core::AddBackslash(currentFolder_) + item->text() + QLatin1Char('\\');
    if (core::FileExists(context_.program, path, core::foldersMask)) {
        setAs(false);
        // ".." stands for the folder above: renaming or trashing it would
        // act on the parent of the folder shown. Every other folder can be
        // renamed and deleted while it is marked selected, so that a folder
        // does not inherit the state the menu had for the previous item.
        const bool manageable = item->text() != dotDot && item->isSelected();
        ItmRename->setEnabled(manageable);
        ItmDelete->setEnabled(manageable);
        return;
    }
    if (!item->isSelected()) {
        ItmRename->setEnabled(false);
        ItmDelete->setEnabled(false);
        setAs(false);
        return;
    }
    ItmRename->setEnabled(true);
    ItmDelete->setEnabled(true);
    setAs(imageUsable);
}

void SelPictureForm::ItmRename_Click()
{
    QListWidgetItem* item = LogoList->currentItem();
    if (!item || item->text() == dotDot) {
        return;
    }
    LogoList_BeforeLabelEdit();
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Set after the flags, whose change is itself reported as itemChanged. In the other order the
    // handler would take that report for the finished edit, with the old name as the new one.
    editing_ = true;
    LogoList->editItem(item);
}

void SelPictureForm::LogoList_BeforeLabelEdit()
{
    if (QListWidgetItem* item = LogoList->currentItem()) {
        OldItemText = item->text();
    }
}

// Runs from the event loop after the edit, when the item already shows the new text. OldItemText,
// kept before the edit began, gives both the source path and the text to return to.
void SelPictureForm::LogoList_AfterLabelEdit(const QString& newText)
{
    // A new name is one name in the folder shown; a separator in it would
    // move the file elsewhere instead of renaming it.
    const bool oneName = !newText.isEmpty() && !newText.contains(QLatin1Char('\\')) &&
                         !newText.contains(QLatin1Char('/')) && newText != dotDot &&
                         newText != QStringLiteral(".");
    // A name that fails the checks ends the condition here and is not tried on the disk.
    if (!oneName ||
        !core::renameEntry(context_.program, currentFolder_ + OldItemText, currentFolder_ + newText)
             .ok()) {
        context_.prompter.warn(QStringLiteral("Cannot rename file or folder. The file/folder "
                                              "already exists or has an invalid name"));
        if (QListWidgetItem* item = LogoList->currentItem()) {
            // Keeps the restored text and flags from being reported as another change of the item.
            const QSignalBlocker blocker(LogoList);
            item->setText(OldItemText);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
        return;
    }
    AggiornaDir();
    // The reread list holds new items, perhaps in another place: ZEBRA.BMP renamed to APPLE.BMP
    // moves up. The item is therefore looked up by its name; one renamed to APPLE.TXT is no longer
    // listed and nothing is selected.
    for (int i = 0; i < LogoList->count(); ++i) {
        QListWidgetItem* found = LogoList->item(i);
        if (found->text() == newText) {
            LogoList->setCurrentItem(found);
            found->setSelected(true);
            LogoList->scrollToItem(found);
            break;
        }
    }
}

void SelPictureForm::ItmDelete_Click()
{
    QListWidgetItem* item = LogoList->currentItem();
    if (!item || item->text() == dotDot) {
        return;
    }
    library::RecycleFiles(context_.program.machine, context_.trash, context_.prompter,
                          {currentFolder_ + item->text()});
    // Done whatever became of the request, so the view shows what is on the disk now.
    AggiornaDir();
}

void SelPictureForm::itmRefresh_Click()
{
    AggiornaDir();
}

void SelPictureForm::ItmSetLogo_Click(int index)
{
    // The same road as the Add button of that slot, so the index runs from 0 to 2 and the picture
    // is the one the model has in preview.
    model_->AddButton_Click(index);
}

// The path is stored before the action is called, since the action has no path argument and works
// on the program's current picture. Buttons other than left and right store the path but start
// nothing.
void SelPictureForm::runPictureAction(const QString& path, Qt::MouseButton button)
{
    SkipActivate = true;
    context_.program.currentPicturePath = path;
    if (button == Qt::RightButton) {
        actions_.showOpenWith(this);
    } else if (button == Qt::LeftButton) {
        actions_.runDefaultAction(this);
    }
}

void SelPictureForm::CurView_MouseUp(Qt::MouseButton button)
{
    // An empty box has no file behind it. Otherwise its tag, set by render, is the path to act on.
    if (!CurView->isEmpty()) {
        runPictureAction(CurView->tag(), button);
    }
}

void SelPictureForm::ImgPreview_MouseUp(int index, Qt::MouseButton button)
{
    if (!ImgPreview[index]->isEmpty()) {
        runPictureAction(ImgPreview[index]->tag(), button);
    }
}

// The dropped data is not read: its type has shown that the drag began here, and the picture
// placed is the model's current one, as with Add.
void SelPictureForm::ImgPreview_DragDrop(int index)
{
    model_->AddButton_Click(index);
}

void SelPictureForm::startDrag(QWidget* source)
{
    // QDrag has to be on the heap, as Qt deletes it after the drag, and it takes over the data
    // object in turn.
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(previewDragMimeType), model_->PreviewPath().toUtf8());
    drag->setMimeData(data);
    drag->setPixmap(dragPixmap());
    // The middle of the 32 by 32 pixmap lies under the pointer.
    drag->setHotSpot(QPoint(16, 16));
    drag->exec(Qt::CopyAction);
}

bool SelPictureForm::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched != ImgPreview[i]) {
            continue;
        }
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both types. Both
            // have to be accepted, or no drop is delivered to the box.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->mimeData()->hasFormat(QString::fromLatin1(previewDragMimeType))) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData()->hasFormat(QString::fromLatin1(previewDragMimeType))) {
                drop->acceptProposedAction();
                ImgPreview_DragDrop(i);
                return true;
            }
        }
        // The cases below concern other widgets, so a slot's remaining events leave here.
        return QDialog::eventFilter(watched, event);
    }

    // Enter in the name box would load the set of that name, putting its
    // pictures over the composition; the name box takes the key as text
    // entry only.
    if (watched == NameLogoSet->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return true;
        }
    }

    if (watched == LogoList && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
            // 8 is the character code LogoList_KeyPress expects for Backspace. The event ends
            // here, so the list does not handle the key as well.
            LogoList_KeyPress(8);
            return true;
        }
    }

    const bool dragSource = watched == CurView || watched == LogoList->viewport();
    if (dragSource) {
        // Valid only inside the mouse cases below; events of other types pass through here too and
        // must not be read through this pointer.
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                pressPosition_ = mouse->position().toPoint();
            }
            break;
        case QEvent::MouseMove:
            // A drag needs a left press seen here, a usable picture and enough travel. With a
            // start distance of 10, moving from (10,10) to (14,17) counts 4 + 7 = 11 and starts
            // it; (14,14) counts 8 and does not.
            if ((mouse->buttons() & Qt::LeftButton) && pressPosition_ && model_->ImageUsable() &&
                (mouse->position().toPoint() - *pressPosition_).manhattanLength() >=
                    QApplication::startDragDistance()) {
                // Cleared before the drag, which can swallow the release, so that later moves
                // don't start a second drag from the same press.
                pressPosition_.reset();
                startDrag(static_cast<QWidget*>(watched));
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            pressPosition_.reset();
            if (watched == LogoList->viewport() && mouse->button() == Qt::RightButton) {
                // Opening the menu on release leaves the press to the list, which has made the
                // item under the pointer current by then.
                mnuManage_->popup(mouse->globalPosition().toPoint());
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// With the default screens there is only one thing to do, so the button does it at once. In the
// other modes it opens the menu whose entries render has enabled or disabled.
void SelPictureForm::ActButton_Click()
{
    if (model_->mode() == ComposeMode::DefaultScreens) {
        model_->saveDefaultScreens();
        return;
    }
    mnuAction_->popup(QCursor::pos());
}

void SelPictureForm::CloseButton_Click()
{
    close();
}

} // namespace vistamond::ui
