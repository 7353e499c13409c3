// SPDX-License-Identifier: GPL-3.0-or-later
// The logo browser's controls: where each lies, what it reads and which
// "What's This?" topic answers on it. What the controls do is in
// LogoBrowserDialog.cpp.
#include "ui/browser/LogoBrowserDialog.h"

#include "core/Translated.h"

#include "core/Program.h"
#include "platform/Machine.h"
#include "ui/common/Colours.h"
#include "ui/common/PictureBox.h"
#include "ui/common/Twips.h"
#include "ui/dialogs/BootPreviewDialog.h"
#include "ui/dialogs/HelpViewer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QWhatsThis>

#include <array>

namespace vistamond::ui {

namespace {

// The slots' buttons, for a screen reader: each says which screen it is for.
const std::array<const char*, 3> addNames{
    QT_TRANSLATE_NOOP("LogoBrowserDialog", "Add start-up screen"),
    QT_TRANSLATE_NOOP("LogoBrowserDialog", "Add wait screen"),
    QT_TRANSLATE_NOOP("LogoBrowserDialog", "Add shut-down screen"),
};
const std::array<const char*, 3> deleteNames{
    QT_TRANSLATE_NOOP("LogoBrowserDialog", "Delete start-up screen"),
    QT_TRANSLATE_NOOP("LogoBrowserDialog", "Delete wait screen"),
    QT_TRANSLATE_NOOP("LogoBrowserDialog", "Delete shut-down screen"),
};

const std::array<const char*, 3> slotToolTips{
    QT_TRANSLATE_NOOP("LogoBrowserDialog", "LOGO.SYS: startup screen"),
    QT_TRANSLATE_NOOP("LogoBrowserDialog", "LOGOW.SYS: wait screen"),
    QT_TRANSLATE_NOOP("LogoBrowserDialog", "LOGOS.SYS: shutdown screen"),
};

const std::array<int, 3> slotLefts{120, 1560, 3000};

} // namespace

void LogoBrowserDialog::buildControls()
{
    setWindowTitle(tr("Logo browser"));
    // One row more than the classic window, under the start-up slot, for
    // the choice of its moving bar.
    setFixedSize(twips(7320), twips(5475));
    // The positions are laid out for the classic 8.25-point dialog font,
    // which is narrower than today's desktop fonts at that size.
    QFont dialogFont = font();
    dialogFont.setPointSizeF(8.25);
    dialogFont.setStretch(QFont::SemiCondensed);
    setFont(dialogFont);

    m_selectLabel = new QLabel(tr("Select log&os:"), this);
    m_selectLabel->setObjectName(QStringLiteral("Label1"));
    m_selectLabel->setGeometry(twipsRect(120, 150, 975, 255));

    m_driveCombo = new QComboBox(this);
    m_driveCombo->setObjectName(QStringLiteral("Drive1"));
    m_driveCombo->setGeometry(twipsRect(1080, 120, 3255, 315));
    for (const platform::Drive& drive : m_context.program.machine.drives()) {
        QString text = QString(drive.letter.toLower()) + QLatin1Char(':');
        if (drive.type == platform::DriveType::Remote) {
            text += QStringLiteral(" [%1]").arg(drive.hostRoot);
        }
        m_driveCombo->addItem(text);
    }
    m_selectLabel->setBuddy(m_driveCombo);

    m_pathLabel = new QLabel(this);
    m_pathLabel->setObjectName(QStringLiteral("CurPath"));
    m_pathLabel->setGeometry(twipsRect(135, 480, 4200, 255));

    m_fileView = new QListView(this);
    m_fileView->setObjectName(QStringLiteral("LogoList"));
    m_fileView->setAccessibleName(tr("Pictures and folders"));
    m_fileView->setGeometry(twipsRect(120, 720, 4215, 2175));
    m_fileView->setViewMode(QListView::ListMode);
    m_fileView->setIconSize(QSize(16, 16));
    m_fileView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the Rename command starts an edit.
    m_fileView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fileView->setDragEnabled(false);
    m_fileView->setModel(&m_model->files());

    m_pictureBox = new PictureBox(this);
    m_pictureBox->setObjectName(QStringLiteral("CurView"));
    m_pictureBox->setAccessibleName(tr("Preview of the selected picture"));
    m_pictureBox->setAcceptDrops(true);
    m_pictureBox->setGeometry(twipsRect(4440, 120, 2775, 2415));

    m_imageInfoLabel = new QLabel(this);
    m_imageInfoLabel->setObjectName(QStringLiteral("ImageInfo"));
    // The size line may be longer than its place in the layout (a photo's
    // colour count has eight digits); it may use the width of the preview.
    m_imageInfoLabel->setGeometry(twipsRect(4440, 2565, 2775, 255));
    // The line is red, dark green or yellow by what the picture is; on the
    // dialog's light face the yellow one can hardly be read, so it lies on a
    // black strip under the preview. The dark green is too dark for black:
    // the line's colour is lightened there until it reads (Colours.h).
    m_imageInfoLabel->setAutoFillBackground(true);
    QPalette infoPalette = m_imageInfoLabel->palette();
    infoPalette.setColor(QPalette::Window, Qt::black);
    m_imageInfoLabel->setPalette(infoPalette);
    m_imageInfoLabel->setIndent(4);

    m_kindGroup = new QGroupBox(tr("Choose type of logo set"), this);
    m_kindGroup->setObjectName(QStringLiteral("Frame1"));
    m_kindGroup->setGeometry(twipsRect(4440, 2880, 2775, 1095));
    m_startupOnlyOption = new QRadioButton(tr("&Startup screen only"), m_kindGroup);
    m_startupOnlyOption->setObjectName(QStringLiteral("OptOnlyStart"));
    m_startupOnlyOption->setGeometry(twipsRect(120, 290, 2640, 255));
    m_completeSetOption = new QRadioButton(tr("Co&mplete set"), m_kindGroup);
    m_completeSetOption->setObjectName(QStringLiteral("OptCompSet"));
    m_completeSetOption->setGeometry(twipsRect(120, 540, 2640, 255));
    m_defaultScreensOption = new QRadioButton(tr("De&fault wait/shutdown screens"), m_kindGroup);
    m_defaultScreensOption->setObjectName(QStringLiteral("OptDefShut"));
    m_defaultScreensOption->setGeometry(twipsRect(120, 780, 2640, 255));

    m_setNameLabel = new QLabel(tr("&Name of the logo set:"), this);
    m_setNameLabel->setObjectName(QStringLiteral("Label3"));
    m_setNameLabel->setGeometry(twipsRect(4440, 4035, 2775, 255));

    m_setNameCombo = new QComboBox(this);
    m_setNameCombo->setObjectName(QStringLiteral("NameLogoSet"));
    m_setNameCombo->setGeometry(twipsRect(4440, 4275, 2775, 315));
    m_setNameCombo->setEditable(true);
    // The text field inside speaks for itself too, under the label's words.
    m_setNameCombo->lineEdit()->setAccessibleName(tr("Name of the logo set"));
    m_setNameCombo->setInsertPolicy(QComboBox::NoInsert);
    // The name is what the user types, letter by letter; completing it from
    // the list would put the name of another set into the box.
    m_setNameCombo->setCompleter(nullptr);
    m_setNameLabel->setBuddy(m_setNameCombo);

    const std::array<QRect, 3> notAvailable{twipsRect(120, 3720, 1320, 855),
                                            twipsRect(1680, 3840, 1095, 495),
                                            twipsRect(3120, 3840, 1095, 495)};
    for (int i = 0; i < 3; ++i) {
        m_addButtons[i] = new QPushButton(tr("&Add"), this);
        m_addButtons[i]->setObjectName(QStringLiteral("AddButton%1").arg(i));
        m_addButtons[i]->setAccessibleName(tr(addNames[i]));
        m_addButtons[i]->setGeometry(twipsRect(slotLefts[i], 3000, 1335, 375));
        m_addButtons[i]->setEnabled(false);

        m_slotBoxes[i] = new PictureBox(this);
        m_slotBoxes[i]->setObjectName(QStringLiteral("ImgPreview%1").arg(i));
        m_slotBoxes[i]->setGeometry(twipsRect(slotLefts[i], 3480, 1335, 1095));
        m_slotBoxes[i]->setToolTip(tr(slotToolTips[i]));
        m_slotBoxes[i]->setAccessibleName(tr(slotToolTips[i]));
        m_slotBoxes[i]->setAcceptDrops(true);

        m_missingLabels[i] = new QLabel(
            i == 0 ? tr("Default wait/shutdown screens") : tr("Only startup logo"), this);
        m_missingLabels[i]->setObjectName(QStringLiteral("LblNotAval%1").arg(i));
        m_missingLabels[i]->setGeometry(notAvailable[i]);
        m_missingLabels[i]->setWordWrap(true);
        m_missingLabels[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setReadableTextColour(m_missingLabels[i], QColor(0, 0, 255));
        m_missingLabels[i]->hide();

        m_clearButtons[i] = new QPushButton(tr("&Delete"), this);
        m_clearButtons[i]->setObjectName(QStringLiteral("DeleteButton%1").arg(i));
        m_clearButtons[i]->setAccessibleName(tr(deleteNames[i]));
        m_clearButtons[i]->setGeometry(twipsRect(slotLefts[i], 4680, 1335, 375));
    }

    m_animatedBarCheck = new QCheckBox(tr("Animated &bar"), this);
    m_animatedBarCheck->setObjectName(QStringLiteral("ChkAnimatedBar"));
    m_animatedBarCheck->setGeometry(twipsRect(120, 5130, 2775, 255));
    m_animatedBarCheck->setToolTip(
        tr("LOGO.SYS: a moving bar across the bottom of the startup screen"));

    m_actionButton =
        new QPushButton(core::translated("ComposeModel", compose::actionCaption), this);
    m_actionButton->setObjectName(QStringLiteral("ActButton"));
    m_actionButton->setGeometry(twipsRect(4440, 4680, 1335, 375));
    m_closeButton = new QPushButton(tr("Finis&h"), this);
    m_closeButton->setObjectName(QStringLiteral("CloseButton"));
    m_closeButton->setGeometry(twipsRect(5880, 4680, 1335, 375));
    m_closeButton->setAutoDefault(false);
    m_actionButton->setAutoDefault(false);
    for (QPushButton* button : m_addButtons) {
        button->setAutoDefault(false);
    }
    for (QPushButton* button : m_clearButtons) {
        button->setAutoDefault(false);
    }

    // Tab walks the left column from top to bottom (the drive, the file list,
    // the Add buttons, the slots, the Delete buttons under them, the animated
    // bar), then the right one from the preview down.
    m_pictureBox->setKeyboardActions(true);
    for (PictureBox* box : m_slotBoxes) {
        box->setKeyboardActions(true);
    }
    QList<QWidget*> tabOrder{m_driveCombo, m_fileView};
    for (QPushButton* button : m_addButtons) {
        tabOrder << button;
    }
    for (PictureBox* box : m_slotBoxes) {
        tabOrder << box;
    }
    for (QPushButton* button : m_clearButtons) {
        tabOrder << button;
    }
    tabOrder << m_animatedBarCheck << m_pictureBox;
    tabOrder << m_startupOnlyOption << m_completeSetOption << m_defaultScreensOption
             << m_setNameCombo << m_actionButton << m_closeButton;
    for (qsizetype i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    m_actionMenu = new QMenu(tr("Action"), this);
    m_actionMenu->setObjectName(QStringLiteral("mnuAction"));
    m_saveActions[0] = m_actionMenu->addAction(tr("Create n&ew set"));
    m_saveActions[0]->setObjectName(QStringLiteral("OkButton0"));
    m_saveActions[1] = m_actionMenu->addAction(tr("Up&date set"));
    m_saveActions[1]->setObjectName(QStringLiteral("OkButton1"));
    m_deleteSetAction = m_actionMenu->addAction(tr("De&lete set"));
    m_deleteSetAction->setObjectName(QStringLiteral("EliminaSetBtn"));
    m_clearAllAction = m_actionMenu->addAction(tr("Delete &all images"));
    m_clearAllAction->setObjectName(QStringLiteral("ClearAllButton"));

    m_manageMenu = new QMenu(tr("&Manage"), this);
    m_manageMenu->setObjectName(QStringLiteral("MnuManage"));
    m_renameAction = m_manageMenu->addAction(tr("&Rename"));
    m_renameAction->setObjectName(QStringLiteral("ItmRename"));
    m_renameAction->setShortcut(QKeySequence(Qt::Key_F2));
    m_deleteAction = m_manageMenu->addAction(tr("&Delete"));
    m_deleteAction->setObjectName(QStringLiteral("ItmDelete"));
    m_deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    m_refreshAction = m_manageMenu->addAction(tr("Re&fresh"));
    m_refreshAction->setObjectName(QStringLiteral("itmRefresh"));
    m_refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    m_manageMenu->addSeparator();
    const std::array<QString, 3> setAs{tr("Set as &LOGO.SYS"), tr("Set as LOGO&W.SYS"),
                                       tr("Set as LOGO&S.SYS")};
    for (int i = 0; i < 3; ++i) {
        m_setLogoActions[i] = m_manageMenu->addAction(setAs[i]);
        m_setLogoActions[i]->setObjectName(QStringLiteral("ItmSetLogo%1").arg(i));
    }

    m_bootPreviewAction = new QAction(bootPreviewCaption(), this);
    m_bootPreviewAction->setObjectName(QStringLiteral("ItmBootPreview"));

    // Outside the title bar's question mark, which not every desktop shows,
    // Shift+F1 enters "What's This?" mode.
    QAction* whatsThis = QWhatsThis::createAction(this);
    whatsThis->setShortcutContext(Qt::WindowShortcut);
    addAction(whatsThis);
}

void LogoBrowserDialog::assignHelp(HelpViewer* help)
{
    if (!help) {
        return;
    }
    help->assignContext(m_setNameCombo, BrowserHelpTopic::setName);
    for (int i = 0; i < 3; ++i) {
        help->assignContext(m_slotBoxes[i], BrowserHelpTopic::slotBoxes);
        help->assignContext(m_addButtons[i], BrowserHelpTopic::addButtons);
        help->assignContext(m_clearButtons[i], BrowserHelpTopic::clearButtons);
    }
    help->assignContext(m_animatedBarCheck, BrowserHelpTopic::slotBoxes);
    help->assignContext(m_pictureBox, BrowserHelpTopic::preview);
    help->assignContext(m_imageInfoLabel, BrowserHelpTopic::preview);
    help->assignContext(m_fileView, BrowserHelpTopic::fileView);
    help->assignContext(m_driveCombo, BrowserHelpTopic::fileView);
    help->assignContext(m_startupOnlyOption, BrowserHelpTopic::composeMode);
    help->assignContext(m_completeSetOption, BrowserHelpTopic::composeMode);
    help->assignContext(m_defaultScreensOption, BrowserHelpTopic::composeMode);
    help->assignContext(m_actionButton, BrowserHelpTopic::actionButton);
}

} // namespace vistamond::ui
