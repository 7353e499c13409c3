// SPDX-License-Identifier: GPL-3.0-or-later
// The logo browser's controls: where each lies, what it reads and which
// "What's This?" topic answers on it. What the controls do is in
// SelPictureForm.cpp.
#include "ui/browser/SelPictureForm.h"

#include "core/Program.h"
#include "platform/Machine.h"
#include "ui/common/PictureBox.h"
#include "ui/common/Twips.h"
#include "ui/dialogs/HelpViewer.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QWhatsThis>

#include <array>

namespace vistamond::ui {

namespace {

// Creates the dialog's child widgets and menus at fixed places in twips, then ties the widgets to
// help topics. buildControls fills the member pointers and has to run before assignHelp, which
// passes those pointers on. One index, 0 to 2, means the same slot throughout: in these tables, in
// the button, preview and label arrays and in the "Set as" menu items. No signal is connected
// here; the controls only get their look, place, names and starting state.
const std::array<QString, 3> slotToolTips{
    QStringLiteral("LOGO.SYS: startup screen"),
    QStringLiteral("LOGOW.SYS: wait screen"),
    QStringLiteral("LOGOS.SYS: shutdown screen"),
};

// The slots are 1440 twips apart and 1335 wide, which leaves gaps of 105. The last one ends at
// 3000 + 1335 = 4335, level with the right edge of the file view (120 + 4215), so a change to one
// of these numbers has to keep that sum.
const std::array<int, 3> slotLefts{120, 1560, 3000};

} // namespace

// Reads the drives from context_, so the context has to be set before this runs, and it is meant
// for one run per dialog, since each run creates a new set of widgets. Qt's parent and child
// ownership deletes what is created here, so the member pointers need no delete of their own.
void SelPictureForm::buildControls()
{
    setWindowTitle(QStringLiteral("Logo browser"));
    // The size is fixed because no layout manager is used: the controls would stay where they are
    // if the window grew. The right column ends at 4440 + 2775 = 7215, which leaves a margin of
    // 105.
    setFixedSize(twips(7320), twips(5145));
    // The positions are laid out for the classic 8.25-point dialog font,
    // which is narrower than today's desktop fonts at that size.
    QFont dialogFont = font();
    dialogFont.setPointSizeF(8.25);
    dialogFont.setStretch(QFont::SemiCondensed);
    setFont(dialogFont);

    Label1 = new QLabel(QStringLiteral("Select log&os:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(120, 150, 975, 255));

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twipsRect(1080, 120, 3255, 315));
    for (const platform::Drive& drive : context_.program.machine.drives()) {
        // A drive with letter D reads "d:", and a remote one with host root /srv/pics reads "d:
        // [/srv/pics]". Code that wants the drive from the entry's text therefore has to allow for
        // the bracketed part. With no drives the box stays empty.
        QString text = QString(drive.letter.toLower()) + QLatin1Char(':');
        if (drive.type == platform::DriveType::Remote) {
            text += QStringLiteral(" [%1]").arg(drive.hostRoot);
        }
        Drive1->addItem(text);
    }
    // The & in "log&os" works as a shortcut only with a buddy: it moves the focus to Drive1, as a
    // label can't take it usefully itself.
    Label1->setBuddy(Drive1);

    CurPath = new QLabel(this);
    CurPath->setObjectName(QStringLiteral("CurPath"));
    CurPath->setGeometry(twipsRect(135, 480, 4200, 255));

    LogoList = new QListWidget(this);
    LogoList->setObjectName(QStringLiteral("LogoList"));
    LogoList->setGeometry(twipsRect(120, 720, 4215, 2175));
    LogoList->setViewMode(QListView::ListMode);
    LogoList->setIconSize(QSize(16, 16));
    LogoList->setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key, F2 included, opens the name editor by itself; a rename has to be started
    // from code. That leaves F2 to the Rename item of the menu below.
    LogoList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LogoList->setDragEnabled(false);

    CurView = new PictureBox(this);
    CurView->setObjectName(QStringLiteral("CurView"));
    CurView->setGeometry(twipsRect(4440, 120, 2775, 2415));

    ImageInfo = new QLabel(this);
    ImageInfo->setObjectName(QStringLiteral("ImageInfo"));
    // The size line may be longer than its place in the layout (a photo's
    // colour count has eight digits); it may use the width of the preview.
    ImageInfo->setGeometry(twipsRect(4440, 2565, 2775, 255));
    // The line is red, dark green or yellow by what the picture is; on the
    // dialog's light face the yellow one can hardly be read, so it lies on a
    // black strip under the preview, against which all three stand out.
    ImageInfo->setAutoFillBackground(true);
    // A palette is changed on a copy and set back; editing the copy alone would leave the label as
    // it was.
    QPalette infoPalette = ImageInfo->palette();
    infoPalette.setColor(QPalette::Window, Qt::black);
    ImageInfo->setPalette(infoPalette);
    ImageInfo->setIndent(4);

    Frame1 = new QGroupBox(QStringLiteral("Choose type of logo set"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(4440, 2880, 2775, 1095));
    // The three choices are children of Frame1, so their positions count from its corner and not
    // from the dialog's. Sharing that parent also makes them exclusive: checking one clears the
    // others. None is checked here.
    OptOnlyStart = new QRadioButton(QStringLiteral("&Startup screen only"), Frame1);
    OptOnlyStart->setObjectName(QStringLiteral("OptOnlyStart"));
    OptOnlyStart->setGeometry(twipsRect(120, 290, 2640, 255));
    OptCompSet = new QRadioButton(QStringLiteral("Co&mplete set"), Frame1);
    OptCompSet->setObjectName(QStringLiteral("OptCompSet"));
    OptCompSet->setGeometry(twipsRect(120, 540, 2640, 255));
    OptDefShut = new QRadioButton(QStringLiteral("De&fault wait/shutdown screens"), Frame1);
    OptDefShut->setObjectName(QStringLiteral("OptDefShut"));
    OptDefShut->setGeometry(twipsRect(120, 780, 2640, 255));

    Label3 = new QLabel(QStringLiteral("&Name of the logo set:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twipsRect(4440, 4035, 2775, 255));

    NameLogoSet = new QComboBox(this);
    NameLogoSet->setObjectName(QStringLiteral("NameLogoSet"));
    NameLogoSet->setGeometry(twipsRect(4440, 4275, 2775, 315));
    // Making the box editable creates its line edit together with a default completer, so this has
    // to come before setCompleter, which acts on that line edit.
    NameLogoSet->setEditable(true);
    // Pressing Enter must not add the typed name to the list, which would then show a set that
    // doesn't exist.
    NameLogoSet->setInsertPolicy(QComboBox::NoInsert);
    // The name is what the user types, letter by letter; completing it from
    // the list would put the name of another set into the box.
    NameLogoSet->setCompleter(nullptr);
    Label3->setBuddy(NameLogoSet);

    // Each place lies within its slot's preview, which spans 3480 to 4575 from top to bottom. The
    // second is inset by 120 on both sides: 1560 + 120 = 1680, and 1335 - 240 = 1095. Moving a
    // slot means moving its entry here too.
    const std::array<QRect, 3> notAvailable{twipsRect(120, 3720, 1320, 855),
                                            twipsRect(1680, 3840, 1095, 495),
                                            twipsRect(3120, 3840, 1095, 495)};
    for (int i = 0; i < 3; ++i) {
        AddButton[i] = new QPushButton(QStringLiteral("Add"), this);
        AddButton[i]->setObjectName(QStringLiteral("AddButton%1").arg(i));
        AddButton[i]->setGeometry(twipsRect(slotLefts[i], 3000, 1335, 375));
        AddButton[i]->setEnabled(false);

        ImgPreview[i] = new PictureBox(this);
        ImgPreview[i]->setObjectName(QStringLiteral("ImgPreview%1").arg(i));
        ImgPreview[i]->setGeometry(twipsRect(slotLefts[i], 3480, 1335, 1095));
        ImgPreview[i]->setToolTip(slotToolTips[i]);
        // Qt delivers drag and drop events only to widgets that accept drops; without this a
        // dragged preview could not be put into a slot.
        ImgPreview[i]->setAcceptDrops(true);

        // Created after the preview of the same slot, so it is stacked above it and its text shows
        // over the picture box. It stays hidden until other code shows it.
        LblNotAval[i] = new QLabel(i == 0 ? QStringLiteral("Default wait/shutdown screens")
                                          : QStringLiteral("Only startup logo"),
                                   this);
        LblNotAval[i]->setObjectName(QStringLiteral("LblNotAval%1").arg(i));
        LblNotAval[i]->setGeometry(notAvailable[i]);
        LblNotAval[i]->setWordWrap(true);
        LblNotAval[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QPalette blue = LblNotAval[i]->palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
        LblNotAval[i]->setPalette(blue);
        LblNotAval[i]->hide();

        DeleteButton[i] = new QPushButton(QStringLiteral("Delete"), this);
        DeleteButton[i]->setObjectName(QStringLiteral("DeleteButton%1").arg(i));
        DeleteButton[i]->setGeometry(twipsRect(slotLefts[i], 4680, 1335, 375));
    }

    ActButton = new QPushButton(actionCaption, this);
    ActButton->setObjectName(QStringLiteral("ActButton"));
    ActButton->setGeometry(twipsRect(4440, 4680, 1335, 375));
    CloseButton = new QPushButton(QStringLiteral("Finis&h"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setGeometry(twipsRect(5880, 4680, 1335, 375));
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter would then press
    // one of them, for example while a set name is being typed. It is switched off for all eight
    // buttons, and a button added later needs the same.
    CloseButton->setAutoDefault(false);
    ActButton->setAutoDefault(false);
    for (QPushButton* button : AddButton) {
        button->setAutoDefault(false);
    }
    for (QPushButton* button : DeleteButton) {
        button->setAutoDefault(false);
    }

    mnuAction_ = new QMenu(QStringLiteral("Action"), this);
    mnuAction_->setObjectName(QStringLiteral("mnuAction"));
    OkButton[0] = mnuAction_->addAction(QStringLiteral("Create n&ew set"));
    OkButton[0]->setObjectName(QStringLiteral("OkButton0"));
    OkButton[1] = mnuAction_->addAction(QStringLiteral("Up&date set"));
    OkButton[1]->setObjectName(QStringLiteral("OkButton1"));
    EliminaSetBtn = mnuAction_->addAction(QStringLiteral("D&elete set"));
    EliminaSetBtn->setObjectName(QStringLiteral("EliminaSetBtn"));
    ClearAllButton = mnuAction_->addAction(QStringLiteral("Delete &all images"));
    ClearAllButton->setObjectName(QStringLiteral("ClearAllButton"));

    mnuManage_ = new QMenu(QStringLiteral("&Manage"), this);
    mnuManage_->setObjectName(QStringLiteral("MnuManage"));
    ItmRename = mnuManage_->addAction(QStringLiteral("&Rename"));
    ItmRename->setObjectName(QStringLiteral("ItmRename"));
    ItmRename->setShortcut(QKeySequence(Qt::Key_F2));
    ItmDelete = mnuManage_->addAction(QStringLiteral("&Delete"));
    ItmDelete->setObjectName(QStringLiteral("ItmDelete"));
    ItmDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    itmRefresh = mnuManage_->addAction(QStringLiteral("&Refresh"));
    itmRefresh->setObjectName(QStringLiteral("itmRefresh"));
    itmRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    mnuManage_->addSeparator();
    // The order has to match slotToolTips, since the position of an item is also the index of the
    // slot it stands for.
    const std::array<QString, 3> setAs{QStringLiteral("Set as &LOGO.SYS"),
                                       QStringLiteral("Set as LOGO&W.SYS"),
                                       QStringLiteral("Set as LOGO&S.SYS")};
    for (int i = 0; i < 3; ++i) {
        ItmSetLogo[i] = mnuManage_->addAction(setAs[i]);
        ItmSetLogo[i]->setObjectName(QStringLiteral("ItmSetLogo%1").arg(i));
    }

    // Outside the title bar's question mark, which not every desktop shows,
    // Shift+F1 enters "What's This?" mode.
    QAction* whatsThis = QWhatsThis::createAction(this);
    whatsThis->setShortcutContext(Qt::WindowShortcut);
    // The action is in no menu, so its shortcut works only because it is added to the dialog
    // itself.
    addAction(whatsThis);
}

// Without a viewer the controls simply get no topic. Related controls share a number: the three
// slots use the same topics, and the three radio buttons all lead to ComposeMode.
void SelPictureForm::assignHelp(HelpViewer* help)
{
    if (!help) {
        return;
    }
    help->assignContext(NameLogoSet, BrowserHelp::NameLogoSet);
    for (int i = 0; i < 3; ++i) {
        help->assignContext(ImgPreview[i], BrowserHelp::ImgPreview);
        help->assignContext(AddButton[i], BrowserHelp::AddButton);
        help->assignContext(DeleteButton[i], BrowserHelp::DeleteButton);
    }
    help->assignContext(CurView, BrowserHelp::CurView);
    // The size line describes the picture in CurView, so it answers with the same topic; Drive1
    // likewise shares the topic of the file view.
    help->assignContext(ImageInfo, BrowserHelp::CurView);
    help->assignContext(LogoList, BrowserHelp::LogoList);
    help->assignContext(Drive1, BrowserHelp::LogoList);
    help->assignContext(OptOnlyStart, BrowserHelp::ComposeMode);
    help->assignContext(OptCompSet, BrowserHelp::ComposeMode);
    help->assignContext(OptDefShut, BrowserHelp::ComposeMode);
    help->assignContext(ActButton, BrowserHelp::ActButton);
}

} // namespace vistamond::ui
