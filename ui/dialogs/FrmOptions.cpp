// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/FrmOptions.h"

#include "core/PathHelpers.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "install/MainState.h"
#include "platform/Machine.h"
#include "ui/common/Controls.h"
#include "ui/common/FormLayout.h"
#include "ui/common/MessageBoxPrompter.h"
#include "ui/common/Pickers.h"
#include "ui/dialogs/HelpViewer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QWhatsThis>

namespace vistamond::ui {

namespace {

// Lets the user edit the program's preferences on four pages and writes them back when OK is
// pressed. The constructor builds and connects the controls and attaches the help topics; the
// stored values are loaded on the first showEvent, through Form_Activate. From then on the
// controls hold the edits, while startUpChoice collects the start-up choice. BtnOK_Click carries
// the controls' values to the settings, the shared state and the owner window. The filling flag
// marks the loading phase, in which changes to the text fields come from the code and not from the
// user.
const QString programFilter = QStringLiteral("Applications (*.exe)|*.exe");
const QString programPickerTitle = QStringLiteral("Where is your favourite graphic program?");
const QString folderPickerTitle = QStringLiteral("Choose the folder you want to add");

// The settings keep their switches as the numbers 1 and 0. This is the way back from the "== 1"
// tests in Form_Activate.
qint16 checkValue(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

// Returns the same pointer with its own type, so a control can be created, named and stored in one
// expression.
template <typename W> W* named(W* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

// Makes the object name of a control that belongs to a numbered group: "OptOpen" and 2 give
// "OptOpen_2".
QString indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

} // namespace

// The label can be reached with the Tab key, which keyPressEvent needs, but a mouse click does not
// move the focus to it.
ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

// Reacts to the press and not to the release, with either the left or the right button. The event
// is accepted before the signal, since a slot such as DriveHost_Click stays in its menu until that
// closes.
void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter are taken here, or they would go up to the dialog and press its default
    // button, OK.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

// Only builds the dialog and attaches the help. The controls stay without the stored values until
// the first showEvent.
FrmOptions::FrmOptions(PreferencesContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint),
      context(context)
{
    setObjectName(QStringLiteral("FrmOptions"));
    setWindowTitle(QStringLiteral("Preferences"));
    buildControls();
    Form_Load();
}

FrmOptions::~FrmOptions() = default;

// Creates and places all controls, applies the layout once and connects the signals last. Because
// of that order, adding tabs or list items here does not call the handlers, which could otherwise
// meet controls that do not exist yet.
void FrmOptions::buildControls()
{
    layout = std::make_unique<FormLayout>(this);
    using Sizing = FormLayout::Sizing;

    TabStrip1 = named(new QTabWidget(this), QStringLiteral("TabStrip1"));
    // The tab pages stay empty. DefineVisible pairs tab and frame by their position, so the number
    // and order of the tabs must match the frames in Myframe.
    for (const char* tab : {"General", "Confirmations", "Images", "StartUp settings"})
        TabStrip1->addTab(new QWidget(TabStrip1), QString::fromLatin1(tab));
    layout->place(TabStrip1, 120, 120, 4455, 2535, Sizing::Free);
    // The tab strip only chooses the page; the pages lie on the window
    // above it, so the tab keys move through the tabs alone.
    for (int page = 0; page < 4; ++page) {
        auto* frame = named(new QWidget(this), indexed("Myframe", page));
        layout->place(frame, 240, 480, page == 0 || page == 3 ? 4305 : 4185, 2055, Sizing::Free);
        Myframe.push_back(frame);
    }

    // Page 0, "General".
    QWidget* general = Myframe[0];
    ChkShowSplash = named(new QCheckBox(QStringLiteral("Show splash screen at startup"), general),
                          QStringLiteral("ChkShowSplash"));
    layout->place(ChkShowSplash, 0, 80, 2535, 255);
    ActiveStart = named(new QCheckBox(QStringLiteral("Show startup logo"), general),
                        QStringLiteral("ActiveStart"));
    layout->place(ActiveStart, 0, 365, 1695, 255);
    ChkSyncronize =
        named(new QCheckBox(QStringLiteral("Synchronize logos (delay wait and shutdown logo copy)"),
                            general),
              QStringLiteral("ChkSyncronize"));
    layout->place(ChkSyncronize, 0, 600, 4215, 375);
    Label5 = named(new QLabel(QStringLiteral("Put the startup logo in:"), general),
                   QStringLiteral("Label5"));
    layout->place(Label5, 0, 990, 1695, 255);
    DriveHost = named(new ClickLabel(general), QStringLiteral("DriveHost"));
    // A label does not paint its own background by default, so the white set below would not show
    // without this.
    DriveHost->setAutoFillBackground(true);
    QPalette white = DriveHost->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    DriveHost->setPalette(white);
    DriveHost->setFrameShape(QFrame::Box);
    DriveHost->setAlignment(Qt::AlignCenter);
    DriveHost->setCursor(Qt::PointingHandCursor);
    layout->place(DriveHost, 1680, 980, 285, 255, Sizing::Free);
    Label1 = named(new QLabel(QStringLiteral("Logo &folder:"), general), QStringLiteral("Label1"));
    layout->place(Label1, 0, 1320, 975, 255);
    TxtLogoPath = named(new QLineEdit(general), QStringLiteral("TxtLogoPath"));
    // The buddy makes the "&" in the caption work: Alt+F moves the focus to the folder field.
    Label1->setBuddy(TxtLogoPath);
    layout->place(TxtLogoPath, 960, 1290, 2775, 285, Sizing::Free);
    btnBrwFolder =
        named(new QPushButton(QStringLiteral(".&.."), general), QStringLiteral("btnBrwFolder"));
    layout->place(btnBrwFolder, 3840, 1320, 375, 255, Sizing::Free);
    Label2 = named(new QLabel(QStringLiteral("Double click on logo set:"), general),
                   QStringLiteral("Label2"));
    layout->place(Label2, 0, 1725, 1755, 195);
    DblAction = named(new QComboBox(general), QStringLiteral("DblAction"));
    // The position of an item is the value stored in ActionOnDoubleClick, so the two must keep
    // their order: 0 sets the default, 1 opens the browser.
    DblAction->addItem(QStringLiteral("Sets the logo set as default"));
    DblAction->addItem(QStringLiteral("Opens the logo browser!"));
    layout->place(DblAction, 1920, 1680, 2295, 315, Sizing::Free);

    // Page 1, "Confirmations".
    QWidget* confirmations = Myframe[1];
    ChkDeleteRecycle =
        named(new QCheckBox(QStringLiteral("Delete logosets in the Recycle Bin"), confirmations),
              QStringLiteral("ChkDeleteRecycle"));
    layout->place(ChkDeleteRecycle, 0, 120, 2775, 375);
    ChkDelConfirm =
        named(new QCheckBox(QStringLiteral("Confirm logo sets deletion"), confirmations),
              QStringLiteral("ChkDelConfirm"));
    layout->place(ChkDelConfirm, 0, 420, 2535, 375);
    ChkConfirmChange = named(
        new QCheckBox(QStringLiteral("Confirm logo type (single/multi) change"), confirmations),
        QStringLiteral("ChkConfirmChange"));
    layout->place(ChkConfirmChange, 0, 720, 3255, 375);

    // Page 2, "Images".
    Frame1 = named(new QGroupBox(QStringLiteral("When I click on image"), Myframe[2]),
                   QStringLiteral("Frame1"));
    layout->place(Frame1, 0, 0, 3975, 1575, Sizing::Free);
    // The rectangles only carry x, y, width and height in the layout's design units; they are not
    // pixels.
    const struct {
        const char* text;
        QRect design;
    } options[] = {
        {"&Show it in its actual size", QRect(120, 240, 2055, 255)},
        {"Open &Paint", QRect(120, 490, 1215, 255)},
        {"Op&en program:", QRect(120, 740, 1455, 255)},
    };
    // The index of each button is the number stored in DefaultAction, so a new choice belongs at
    // the end. Qt makes radio buttons with the same parent exclude each other, so this group in
    // Frame1 stays separate from the start-up group on page 3.
    for (int index = 0; index < 3; ++index) {
        auto* option = named(new QRadioButton(QString::fromLatin1(options[index].text), Frame1),
                             indexed("OptOpen", index));
        const QRect& d = options[index].design;
        layout->place(option, d.x(), d.y(), d.width(), d.height());
        OptOpen.push_back(option);
    }
    CustomName = named(new QLineEdit(Frame1), QStringLiteral("CustomName"));
    layout->place(CustomName, 1560, 720, 2295, 285, Sizing::Free);
    CustProg = named(new QLineEdit(Frame1), QStringLiteral("CustProg"));
    layout->place(CustProg, 400, 1095, 3015, 285, Sizing::Free);
    BtnBrowse = named(new QPushButton(QStringLiteral("..."), Frame1), QStringLiteral("BtnBrowse"));
    layout->place(BtnBrowse, 3480, 1120, 375, 255, Sizing::Free);

    // Page 3, "StartUp settings".
    QWidget* startUp = Myframe[3];
    Label3 = named(new QLabel(QStringLiteral("Every time Windows is started run:"), startUp),
                   QStringLiteral("Label3"));
    layout->place(Label3, 0, 120, 2535, 255);
    const struct {
        const char* text;
        QRect design;
    } actions[] = {
        {"Logo &sequential change (Boot Stepper)", QRect(0, 500, 3615, 195)},
        {"Logo &random change (Boot Shuffler)", QRect(0, 760, 3495, 195)},
        {"&Nothing", QRect(0, 1020, 2295, 195)},
    };
    for (int index = 0; index < 3; ++index) {
        auto* option = named(new QRadioButton(QString::fromLatin1(actions[index].text), startUp),
                             indexed("StartUpAction", index));
        // Each button carries the tag of the same position in install::startUpActionTags, so the
        // texts above must follow the order of that array.
        option->setProperty("tag", install::startUpActionTags[size_t(index)]);
        const QRect& d = actions[index].design;
        layout->place(option, d.x(), d.y(), d.width(), d.height());
        StartUpAction.push_back(option);
    }

    BtnOK = named(new QPushButton(QStringLiteral("&OK"), this), QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnOK->setAutoDefault(true);
    layout->place(BtnOK, 2280, 2760, 1095, 375);
    BtnCancel =
        named(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("BtnCancel"));
    layout->place(BtnCancel, 3480, 2760, 1095, 375);

    // The drive menu: item 0 is there from the start and hidden on
    // activation; the fixed drives are added after it.
    MnuDrive = named(new QMenu(QStringLiteral("StartUpLogoIn"), this), QStringLiteral("MnuDrive"));
    QAction* first = MnuDrive->addAction(QStringLiteral("A"));
    first->setObjectName(indexed("ItmDriveList", 0));
    // Item 0 gets its handler like the others, so that position in ItmDriveList and number in the
    // handler agree from the start.
    connect(first, &QAction::triggered, this, [this] { ItmDriveList_Click(0); });
    ItmDriveList.push_back(first);

    layout->apply(4635, 3225);
    // The frames overlap the tab strip's area and are its siblings, so they must lie above it to
    // be seen and clicked.
    for (QWidget* frame : Myframe)
        frame->raise();

    // Where the desktop draws no question mark in the title bar, Shift+F1
    // starts "What's This?" the same way.
    auto* whatsThis = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), this);
    connect(whatsThis, &QShortcut::activated, this, [] { QWhatsThis::enterWhatsThisMode(); });

    connect(TabStrip1, &QTabWidget::currentChanged, this, [this] { TabStrip1_Click(); });
    connect(DriveHost, &ClickLabel::clicked, this, &FrmOptions::DriveHost_Click);
    connect(CustomName, &QLineEdit::textChanged, this, &FrmOptions::CustomName_Change);
    connect(CustProg, &QLineEdit::textChanged, this, &FrmOptions::CustProg_Change);
    onGotFocus(CustomName, [this] { CustomName_GotFocus(); });
    onGotFocus(CustProg, [this] { CustProg_GotFocus(); });
    onGotFocus(TxtLogoPath, [this] { TxtLogoPath_GotFocus(); });
    connect(BtnBrowse, &QPushButton::clicked, this, &FrmOptions::BtnBrowse_Click);
    connect(btnBrwFolder, &QPushButton::clicked, this, &FrmOptions::btnBrwFolder_Click);
    for (int index = 0; index < 3; ++index) {
        // Changing the choice fires toggled twice, once for the button that goes off and once for
        // the one that goes on. Only the second counts, so going from option 0 to option 2 makes
        // one call, with 2.
        connect(StartUpAction[index], &QRadioButton::toggled, this, [this, index](bool on) {
            if (on)
                StartUpAction_Click(index);
        });
    }
    // Runs for both switching on and switching off, and also when Form_Activate changes the box.
    connect(ActiveStart, &QCheckBox::toggled, this, &FrmOptions::ActiveStart_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FrmOptions::BtnCancel_Click);
    connect(BtnOK, &QPushButton::clicked, this, &FrmOptions::BtnOK_Click);
}

// Gives the controls their help numbers. It reads the control pointers, so it has to run after
// buildControls, and without a help object it leaves the controls as they are.
void FrmOptions::Form_Load()
{
    if (!context.help)
        return;
    // Controls that belong together share a topic: the folder field and its button both use 36,
    // and the program path and its button both use 44.
    const QList<std::pair<QWidget*, int>> topics = {
        {ChkShowSplash, 33},    {ActiveStart, 32},      {ChkSyncronize, 34}, {DriveHost, 35},
        {TxtLogoPath, 36},      {btnBrwFolder, 36},     {DblAction, 37},     {ChkDeleteRecycle, 38},
        {ChkDelConfirm, 39},    {ChkConfirmChange, 40}, {OptOpen[0], 41},    {OptOpen[1], 42},
        {OptOpen[2], 43},       {CustomName, 43},       {CustProg, 44},      {BtnBrowse, 44},
        {StartUpAction[0], 54}, {StartUpAction[1], 55},
    };
    for (const auto& [control, number] : topics)
        setHelpContext(control, number, *context.help);
}

void FrmOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The values are loaded once per dialog. A second run would overwrite the user's edits and add
    // the drives to the menu again.
    if (!activated) {
        activated = true;
        Form_Activate();
    }
}

// Copies the settings into the controls. It is the counterpart of BtnOK_Click, so a setting added
// to one needs its line in the other.
void FrmOptions::Form_Activate()
{
    const core::Settings& settings = context.program.settings;
    // Filling the name and path fields sends textChanged, and their handlers select OptOpen[2].
    // Without this flag, a stored DefaultAction of 0 would be checked first and then replaced by 2
    // as soon as a custom name was loaded.
    filling = true;
    // A stored value other than 0 opens the logo browser, which is what the
    // second item says.
    shownDoubleClickIndex = settings.ActionOnDoubleClick == 0 ? 0 : 1;
    DblAction->setCurrentIndex(shownDoubleClickIndex);
    // Only the letter is shown: "C:\" becomes "C", and BtnOK_Click puts the colon and backslash
    // back.
    DriveHost->setText(settings.StartUpDrive.left(1));
    ActiveStart->setChecked(context.state.bootLogoSwitch == 1);
    // A stored number outside the list, such as 5, leaves all three buttons off instead of reading
    // past the end.
    if (settings.DefaultAction >= 0 && settings.DefaultAction < OptOpen.size())
        OptOpen[settings.DefaultAction]->setChecked(true);
    CustomName->setText(settings.CustomProgName);
    CustProg->setText(settings.CustomProgPath);
    GetDiskInfo();
    // Only the value 1 shows as checked. Another value shows as cleared, and OK then stores it as
    // 0.
    ChkDeleteRecycle->setChecked(settings.DeleteInTheRecycleBin == 1);
    ChkDelConfirm->setChecked(settings.ConfirmLogosetDelete == 1);
    ChkConfirmChange->setChecked(settings.ConfirmLogoTypeChange == 1);
    ChkShowSplash->setChecked(settings.ShowSplashScreen == 1);
    // This has to come before the button is checked: checking it fires toggled, so
    // StartUpAction_Click runs with startUpChoice while the dialog is still being filled.
    install::initialStartUpAction(context.program, startUpChoice);
    if (startUpChoice.selectedOption && *startUpChoice.selectedOption >= 0 &&
        *startUpChoice.selectedOption < StartUpAction.size())
        StartUpAction[*startUpChoice.selectedOption]->setChecked(true);
    TxtLogoPath->setText(settings.LogoPath);
    ChkSyncronize->setChecked(settings.SynchronizeLogos == 1);
    DefineVisible();
    // Cleared last, so that from here on a change in the text fields counts as the user's.
    filling = false;
}

// Shows the frame of the current tab and hides the others. The third tab has index 2, so selected
// is 3 and frame 2 stays visible.
void FrmOptions::DefineVisible()
{
    const int selected = TabStrip1->currentIndex() + 1;
    for (int page = 0; page < TabStrip1->count() && page < Myframe.size(); ++page)
        Myframe[page]->setVisible(page == selected - 1);
}

// Adds one menu item for each fixed drive and leaves the other drive types out. It only appends,
// so it relies on being called once.
void FrmOptions::GetDiskInfo()
{
    int count = 0;
    for (const platform::Drive& drive : context.program.machine.drives()) {
        if (drive.type != platform::DriveType::Fixed)
            continue;
        // Counting starts at 1 because item 0 is already in the list. With fixed drives C and D, C
        // becomes item 1 and D item 2, which are also their places in ItmDriveList.
        ++count;
        QAction* item = MnuDrive->addAction(QString(drive.letter.toUpper()));
        item->setObjectName(indexed("ItmDriveList", count));
        connect(item, &QAction::triggered, this, [this, count] { ItmDriveList_Click(count); });
        ItmDriveList.push_back(item);
    }
    // Item 0 is hidden and not removed, or the numbers captured by the other items would no longer
    // fit the list.
    ItmDriveList[0]->setVisible(false);
}

void FrmOptions::TabStrip1_Click()
{
    DefineVisible();
}

void FrmOptions::DriveHost_Click()
{
    // The menu opens at the pointer; opened from the keyboard, below the label.
    QPoint at = QCursor::pos();
    if (!DriveHost->rect().contains(DriveHost->mapFromGlobal(at)))
        at = DriveHost->mapToGlobal(DriveHost->rect().bottomLeft());
    // Waits until the menu closes. A chosen item reaches ItmDriveList_Click through its own
    // triggered signal, so the result is not needed here.
    MnuDrive->exec(at);
}

void FrmOptions::ItmDriveList_Click(int Index)
{
    // Changes only the label. The drive is written to the settings from this text when OK is
    // pressed.
    if (Index >= 0 && Index < ItmDriveList.size())
        DriveHost->setText(ItmDriveList[Index]->text());
}

void FrmOptions::CustomName_Change()
{
    // Typing a name means the user wants the custom program, so "Open program" is selected as
    // well.
    if (!filling)
        OptOpen[2]->setChecked(true);
}

void FrmOptions::CustProg_Change()
{
    // The path works like the name: an edit by the user selects the custom program, while loading
    // the stored path does not.
    if (!filling)
        OptOpen[2]->setChecked(true);
}

void FrmOptions::CustomName_GotFocus()
{
    SelectAllText(CustomName);
}

void FrmOptions::CustProg_GotFocus()
{
    SelectAllText(CustProg);
}

void FrmOptions::TxtLogoPath_GotFocus()
{
    SelectAllText(TxtLogoPath);
}

// Cuts off an extension of exactly three characters, so "PBRUSH.EXE" becomes "PBRUSH" while
// "notes.html" stays whole.
QString FrmOptions::programNameFromTitle(const QString& fileTitle)
{
    // In "PBRUSH.EXE", 10 characters long, the dot is expected at position 6. For ".exe" the
    // position is 0 and for shorter titles it is negative; both fail the test below, so the title
    // is returned unchanged and at() is never given a negative position.
    const qsizetype dot = fileTitle.size() - 4;
    if (dot > 0 && fileTitle.at(dot) == QLatin1Char('.') &&
        !fileTitle.mid(dot + 1).contains(QLatin1Char('.')))
        return fileTitle.left(dot);
    return fileTitle;
}

void FrmOptions::BtnBrowse_Click()
{
    const OpenDialogChoice choice =
        ShowOpenDialog(this, context.program.machine, programFilter, programPickerTitle, QString());
    // With no path chosen, both fields and the selected option stay as they were.
    if (choice.path.isEmpty())
        return;
    // Both calls send textChanged outside the filling phase, so picking a program also selects
    // "Open program".
    CustProg->setText(choice.path);
    CustomName->setText(programNameFromTitle(choice.fileTitle));
}

void FrmOptions::btnBrwFolder_Click()
{
    const QString folder = BrowseForFolder(this, folderPickerTitle, context.program.machine);
    if (!folder.isEmpty())
        TxtLogoPath->setText(folder);
}

void FrmOptions::StartUpAction_Click(int Index)
{
    // Only records the choice in startUpChoice. The shortcut itself is updated when OK is pressed.
    install::StartUpAction_Click(startUpChoice, Index);
}

void FrmOptions::ActiveStart_Click()
{
    install::ActiveStart_Click(context.state);
}

void FrmOptions::BtnCancel_Click()
{
    // The settings are assigned in BtnOK_Click alone, so there are no old values to put back here.
    reject();
}

void FrmOptions::BtnOK_Click()
{
    core::Settings& settings = context.program.settings;
    // The shortcut update reports its own failure, over this dialog, and the
    // rest still runs.
    if (startUpChoice.changed) {
        // The prompter may be of another kind. The cast then gives null, and the update runs
        // without changing an owner.
        auto* boxes = dynamic_cast<MessageBoxPrompter*>(&context.prompter);
        // A QPointer turns null if the previous owner is destroyed while a message is open, so no
        // dangling pointer is handed back afterwards.
        QPointer<QWidget> previousOwner = boxes ? boxes->owner() : nullptr;
        if (boxes)
            boxes->setOwner(this);
        install::updateStartUpShortcut(context.program, context.prompter, startUpChoice);
        if (boxes)
            boxes->setOwner(previousOwner);
    }
    settings.CustomProgName = CustomName->text();
    settings.CustomProgPath = CustProg->text();
    // An empty name would leave the owner's caption blank, so the standard caption takes its
    // place. The setting itself stays empty.
    context.owner.setCustomProgramCaption(
        settings.CustomProgName.isEmpty() ? core::customProgramCaption : settings.CustomProgName);
    // If no button is checked, which happens when the stored number was out of range, the loop
    // ends without a match and DefaultAction keeps its value.
    for (int index = 0; index < OptOpen.size(); ++index) {
        if (OptOpen[index]->isChecked()) {
            settings.DefaultAction = qint16(index);
            break;
        }
    }
    settings.DeleteInTheRecycleBin = checkValue(ChkDeleteRecycle);
    settings.ConfirmLogosetDelete = checkValue(ChkDelConfirm);
    settings.ConfirmLogoTypeChange = checkValue(ChkConfirmChange);
    // A stored value such as 5 is shown as item 1. Writing only on a real change keeps the 5 when
    // the user did not touch the list.
    if (DblAction->currentIndex() != shownDoubleClickIndex)
        settings.ActionOnDoubleClick = qint16(DblAction->currentIndex());
    settings.ShowSplashScreen = checkValue(ChkShowSplash);
    settings.SynchronizeLogos = checkValue(ChkSyncronize);
    // The label holds the bare letter, so "D" is stored as "D:\".
    settings.StartUpDrive = DriveHost->text() + QStringLiteral(":\\");
    context.state.bootLogoSwitch = checkValue(ActiveStart);
    // The list is rebuilt only when the folder text has changed. The new path is stored first, so
    // it is already in the settings when rebuildSetList runs.
    if (TxtLogoPath->text() != settings.LogoPath) {
        settings.LogoPath = core::AddBackslash(TxtLogoPath->text());
        context.owner.rebuildSetList();
    }
    // Comes last, so that everything has been written by the time the dialog reports that it was
    // accepted.
    accept();
}

void showPreferences(QWidget* parent, PreferencesContext context)
{
    FrmOptions dialog(context, parent);
    // Blocks until the dialog is closed. The result is not needed, as BtnOK_Click has already
    // stored the changes by then.
    dialog.exec();
}

} // namespace vistamond::ui
