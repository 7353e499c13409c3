// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/PreferencesDialog.h"

#include "core/PathHelpers.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/SettingsWindow.h"
#include "install/MainState.h"
#include "install/SiblingTools.h"
#include "platform/Machine.h"
#include "ui/common/Controls.h"
#include "ui/common/FormLayout.h"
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

// Shows the program's settings on four pages and writes them back when OK is pressed. The
// constructor builds and connects the controls, the first showing copies the settings into them,
// and onOkClicked copies them back; until then a choice of drive, folder or program lives in the
// controls alone. The Windows start choice is kept apart in m_startUpChoice, which is filled on
// showing, updated by the option buttons and turned into a shortcut on OK. The m_filling flag
// keeps the first filling of the text boxes from being taken for typing. These texts are only
// marked for translation here and go through tr() when used.
const char* const programFilter =
    QT_TRANSLATE_NOOP("PreferencesDialog", "Applications (*.exe)|*.exe");
const char* const programPickerTitle =
    QT_TRANSLATE_NOOP("PreferencesDialog", "Where is your favourite graphic program?");
const char* const folderPickerTitle =
    QT_TRANSLATE_NOOP("PreferencesDialog", "Choose the folder you want to add");

// Gives the number form in which bootLogoSwitch is kept; activate() ticks the box again for
// exactly 1.
qint16 checkValue(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

// Returns the control with its own type, so that making it, naming it and storing it fit in one
// expression.
template <typename W> W* named(W* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

// Builds the object names of numbered controls: "Myframe" and 2 give "Myframe_2".
QString indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

} // namespace

// A plain QLabel takes no keyboard focus; with TabFocus the label can be reached by the Tab key,
// and keyPressEvent then stands in for the click.
ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

// The signal comes on the press, not the release, and for the right button as well as the left,
// since the label opens a menu. Other buttons keep QLabel's handling.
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
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // Accepting the key stops it here. Passed on to the dialog, Return or Enter would press
        // the default button OK instead of opening the menu.
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

// The context is stored first, since initialize() reads the help from it, and buildControls() runs
// before initialize(), which attaches help topics to the finished controls. The settings are read
// later, in activate().
PreferencesDialog::PreferencesDialog(PreferencesContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint),
      m_context(context)
{
    setObjectName(QStringLiteral("FrmOptions"));
    setWindowTitle(tr("Preferences"));
    buildControls();
    initialize();
}

PreferencesDialog::~PreferencesDialog() = default;

// Makes the controls and records a design position for each in m_layout, relative to its parent: a
// control at 0, 80 on a page lies at the page's left edge, not the window's. Most signals are
// connected at the end, when the controls they refer to exist. Filling the controls in activate()
// therefore already raises these signals.
void PreferencesDialog::buildControls()
{
    m_layout = std::make_unique<FormLayout>(this);
    using Sizing = FormLayout::Sizing;

    m_tabs = named(new QTabWidget(this), QStringLiteral("TabStrip1"));
    m_tabs->setAccessibleName(tr("Preference pages"));
    for (const char* tab : {QT_TRANSLATE_NOOP("PreferencesDialog", "General"),
                            QT_TRANSLATE_NOOP("PreferencesDialog", "Confirmations"),
                            QT_TRANSLATE_NOOP("PreferencesDialog", "Images"),
                            QT_TRANSLATE_NOOP("PreferencesDialog", "StartUp settings")}) {
        // The tabs hold empty widgets, because QTabWidget needs one for each tab. Their number and
        // order must match m_pages, since showSelectedPage() pairs the two by index.
        m_tabs->addTab(new QWidget(m_tabs), tr(tab));
    }
    m_layout->place(m_tabs, 120, 120, 4455, 2535, Sizing::Free);
    // The tab strip only chooses the page; the pages lie on the window
    // above it, so the tab keys move through the tabs alone.
    for (int page = 0; page < 4; ++page) {
        auto* frame = named(new QWidget(this), indexed("Myframe", page));
        // Pages 0 and 3 are wider because each holds something 4215 wide, the synchronize box and
        // the note on missing tools; that fits in 4305 but not in 4185.
        m_layout->place(frame, 240, 480, page == 0 || page == 3 ? 4305 : 4185, 2055, Sizing::Free);
        m_pages.push_back(frame);
    }

    // Page 0, "General".
    QWidget* general = m_pages[0];
    m_showSplashBox = named(new QCheckBox(tr("Show splash screen at startup"), general),
                            QStringLiteral("ChkShowSplash"));
    m_layout->place(m_showSplashBox, 0, 80, 2535, 255);
    m_startUpLogoBox =
        named(new QCheckBox(tr("Show startup logo"), general), QStringLiteral("ActiveStart"));
    m_layout->place(m_startUpLogoBox, 0, 365, 1695, 255);
    m_synchronizeBox =
        named(new QCheckBox(tr("Synchronize logos (delay wait and shutdown logo copy)"), general),
              QStringLiteral("ChkSyncronize"));
    m_layout->place(m_synchronizeBox, 0, 600, 4215, 375);
    m_startUpDriveLabel =
        named(new QLabel(tr("Put the startup logo in:"), general), QStringLiteral("Label5"));
    m_layout->place(m_startUpDriveLabel, 0, 990, 1695, 255);
    m_driveLabel = named(new ClickLabel(general), QStringLiteral("DriveHost"));
    // A label does not paint its own background by default, so the white set in the palette below
    // would not show without this.
    m_driveLabel->setAutoFillBackground(true);
    QPalette white = m_driveLabel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_driveLabel->setPalette(white);
    m_driveLabel->setFrameShape(QFrame::Box);
    m_driveLabel->setAlignment(Qt::AlignCenter);
    m_driveLabel->setCursor(Qt::PointingHandCursor);
    m_layout->place(m_driveLabel, 1680, 980, 285, 255, Sizing::Free);
    m_logoFolderLabel = named(new QLabel(tr("Logo &folder:"), general), QStringLiteral("Label1"));
    m_layout->place(m_logoFolderLabel, 0, 1320, 975, 255);
    m_logoFolderEdit = named(new QLineEdit(general), QStringLiteral("TxtLogoPath"));
    // A label's "&" works only through a buddy: its shortcut key moves the focus to the folder
    // box.
    m_logoFolderLabel->setBuddy(m_logoFolderEdit);
    m_layout->place(m_logoFolderEdit, 960, 1290, 2775, 285, Sizing::Free);
    m_browseFolderButton =
        named(new QPushButton(QStringLiteral(".&.."), general), QStringLiteral("btnBrwFolder"));
    m_layout->place(m_browseFolderButton, 3840, 1320, 375, 255, Sizing::Free);
    m_doubleClickLabel =
        named(new QLabel(tr("Double click on logo set:"), general), QStringLiteral("Label2"));
    m_layout->place(m_doubleClickLabel, 0, 1725, 1755, 195);
    m_doubleClickCombo = named(new QComboBox(general), QStringLiteral("DblAction"));
    // The order of the two items matters: index 0 stands for DoubleClickAction::Install when the
    // list is filled, and onOkClicked() casts the index back to that enumeration.
    m_doubleClickCombo->addItem(tr("Sets the logo set as default"));
    m_doubleClickCombo->addItem(tr("Opens the logo browser!"));
    m_layout->place(m_doubleClickCombo, 1920, 1680, 2295, 315, Sizing::Free);

    // Page 1, "Confirmations".
    QWidget* confirmations = m_pages[1];
    m_recycleBox = named(new QCheckBox(tr("Delete logosets in the Recycle Bin"), confirmations),
                         QStringLiteral("ChkDeleteRecycle"));
    m_layout->place(m_recycleBox, 0, 120, 2775, 375);
    m_confirmDeleteBox = named(new QCheckBox(tr("Confirm logo sets deletion"), confirmations),
                               QStringLiteral("ChkDelConfirm"));
    m_layout->place(m_confirmDeleteBox, 0, 420, 2535, 375);
    m_confirmKindChangeBox =
        named(new QCheckBox(tr("Confirm logo type (single/multi) change"), confirmations),
              QStringLiteral("ChkConfirmChange"));
    m_layout->place(m_confirmKindChangeBox, 0, 720, 3255, 375);

    // Page 2, "Images".
    m_clickGroup =
        named(new QGroupBox(tr("When I click on image"), m_pages[2]), QStringLiteral("Frame1"));
    m_layout->place(m_clickGroup, 0, 0, 3975, 1575, Sizing::Free);
    const struct {
        const char* text;
        QRect design;
    } options[] = {
        {QT_TRANSLATE_NOOP("PreferencesDialog", "&Show it in its actual size"),
         QRect(120, 240, 2055, 255)},
        {QT_TRANSLATE_NOOP("PreferencesDialog", "Open &Paint"), QRect(120, 490, 1215, 255)},
        {QT_TRANSLATE_NOOP("PreferencesDialog", "Op&en program:"), QRect(120, 740, 1455, 255)},
    };
    // The position of an option is the PictureAction value it stands for: activate() ticks the
    // option by that number and onOkClicked() casts it back. A new option has to keep both lists
    // in step.
    for (int index = 0; index < 3; ++index) {
        auto* option = named(new QRadioButton(tr(options[index].text), m_clickGroup),
                             indexed("OptOpen", index));
        const QRect& d = options[index].design;
        m_layout->place(option, d.x(), d.y(), d.width(), d.height());
        m_clickOptions.push_back(option);
    }
    m_customNameEdit = named(new QLineEdit(m_clickGroup), QStringLiteral("CustomName"));
    m_layout->place(m_customNameEdit, 1560, 720, 2295, 285, Sizing::Free);
    m_customProgramEdit = named(new QLineEdit(m_clickGroup), QStringLiteral("CustProg"));
    m_layout->place(m_customProgramEdit, 400, 1095, 3015, 285, Sizing::Free);
    m_browseProgramButton =
        named(new QPushButton(QStringLiteral("..."), m_clickGroup), QStringLiteral("BtnBrowse"));
    m_layout->place(m_browseProgramButton, 3480, 1120, 375, 255, Sizing::Free);

    // Page 3, "StartUp settings".
    QWidget* startUp = m_pages[3];
    m_startUpRunLabel = named(new QLabel(tr("Every time Windows is started run:"), startUp),
                              QStringLiteral("Label3"));
    m_layout->place(m_startUpRunLabel, 0, 120, 2535, 255);
    const struct {
        const char* text;
        QRect design;
    } actions[] = {
        {QT_TRANSLATE_NOOP("PreferencesDialog", "Logo &sequential change (Boot Stepper)"),
         QRect(0, 500, 3615, 195)},
        {QT_TRANSLATE_NOOP("PreferencesDialog", "Logo &random change (Boot Shuffler)"),
         QRect(0, 760, 3495, 195)},
        {QT_TRANSLATE_NOOP("PreferencesDialog", "&Nothing"), QRect(0, 1020, 2295, 195)},
    };
    for (int index = 0; index < 3; ++index) {
        auto* option = named(new QRadioButton(tr(actions[index].text), startUp),
                             indexed("StartUpAction", index));
        // The tags are taken by position, so the rows of actions[] must stand in the same order as
        // install::startUpActionTags. The same index is later passed to chooseStartUpAction().
        option->setProperty("tag", install::startUpActionTags[size_t(index)]);
        const QRect& d = actions[index].design;
        m_layout->place(option, d.x(), d.y(), d.width(), d.height());
        m_startUpActionOptions.push_back(option);
    }
    m_startUpUnavailableLabel = named(new QLabel(startUp), QStringLiteral("LblStartUpUnavailable"));
    m_startUpUnavailableLabel->setWordWrap(true);
    m_startUpUnavailableLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Starts hidden; showToolAvailability() shows it when there is a reason to give.
    m_startUpUnavailableLabel->hide();
    m_layout->place(m_startUpUnavailableLabel, 0, 1280, 4215, 775, Sizing::Free);

    m_okButton = named(new QPushButton(tr("&OK"), this), QStringLiteral("BtnOK"));
    m_okButton->setDefault(true);
    m_okButton->setAutoDefault(true);
    m_layout->place(m_okButton, 2280, 2760, 1095, 375);
    m_cancelButton = named(new QPushButton(tr("&Cancel"), this), QStringLiteral("BtnCancel"));
    m_layout->place(m_cancelButton, 3480, 2760, 1095, 375);

    // The drive menu: item 0 is there from the start and hidden on
    // activation; the fixed drives are added after it.
    m_driveMenu =
        named(new QMenu(QStringLiteral("StartUpLogoIn"), this), QStringLiteral("MnuDrive"));
    QAction* first = m_driveMenu->addAction(QStringLiteral("A"));
    first->setObjectName(indexed("ItmDriveList", 0));
    connect(first, &QAction::triggered, this, [this] { onDriveTriggered(0); });
    // This entry fills position 0, so the drives that fillDriveMenu() adds start at 1 and an
    // item's number equals its place in m_driveActions.
    m_driveActions.push_back(first);

    // Applied once the controls have been placed, with the design size of the whole window; a
    // control placed after this call would miss it.
    m_layout->apply(4635, 3225);
    for (QWidget* frame : m_pages) {
        // The pages are siblings of the tab widget and lie over its area, so they must be in front
        // of it to be seen and clicked.
        frame->raise();
    }

    // Where the desktop draws no question mark in the title bar, Shift+F1
    // starts "What's This?" the same way.
    auto* whatsThis = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), this);
    connect(whatsThis, &QShortcut::activated, this, [] { QWhatsThis::enterWhatsThisMode(); });

    connect(m_tabs, &QTabWidget::currentChanged, this, &PreferencesDialog::onTabChanged);
    connect(m_driveLabel, &ClickLabel::clicked, this, &PreferencesDialog::onDriveLabelClicked);
    // Typing a custom program's name or path chooses the custom program.
    for (QLineEdit* edit : {m_customNameEdit, m_customProgramEdit}) {
        // textChanged also fires when the program sets the text. That is wanted after browsing for
        // a program, which thereby selects the third option, but not while activate() fills the
        // boxes; m_filling tells the two apart.
        connect(edit, &QLineEdit::textChanged, this, &PreferencesDialog::onCustomProgramEdited);
    }
    onGotFocus(m_customNameEdit, [this] { onCustomNameFocused(); });
    onGotFocus(m_customProgramEdit, [this] { onCustomProgramFocused(); });
    onGotFocus(m_logoFolderEdit, [this] { onLogoFolderFocused(); });
    connect(m_browseProgramButton, &QPushButton::clicked, this,
            &PreferencesDialog::onBrowseProgramClicked);
    connect(m_browseFolderButton, &QPushButton::clicked, this,
            &PreferencesDialog::onBrowseFolderClicked);
    for (int index = 0; index < 3; ++index) {
        connect(m_startUpActionOptions[index], &QRadioButton::toggled, this,
                [this, index](bool on) {
                    // When the choice moves, toggled fires twice, for the option switched off and
                    // for the one switched on; just the second counts as a choice.
                    if (on) {
                        onStartUpActionClicked(index);
                    }
                });
    }
    connect(m_startUpLogoBox, &QCheckBox::toggled, this, &PreferencesDialog::onStartUpLogoToggled);
    connect(m_cancelButton, &QPushButton::clicked, this, &PreferencesDialog::onCancelClicked);
    connect(m_okButton, &QPushButton::clicked, this, &PreferencesDialog::onOkClicked);
}

// Attaches the help topics, and does nothing when the context brings no help. A box and its browse
// button share a topic, as the folder box and its button do with 36. The "Nothing" option and the
// OK and Cancel buttons have none.
void PreferencesDialog::initialize()
{
    if (!m_context.help) {
        return;
    }
    const QList<std::pair<QWidget*, int>> topics = {
        {m_showSplashBox, 33},           {m_startUpLogoBox, 32},
        {m_synchronizeBox, 34},          {m_driveLabel, 35},
        {m_logoFolderEdit, 36},          {m_browseFolderButton, 36},
        {m_doubleClickCombo, 37},        {m_recycleBox, 38},
        {m_confirmDeleteBox, 39},        {m_confirmKindChangeBox, 40},
        {m_clickOptions[0], 41},         {m_clickOptions[1], 42},
        {m_clickOptions[2], 43},         {m_customNameEdit, 43},
        {m_customProgramEdit, 44},       {m_browseProgramButton, 44},
        {m_startUpActionOptions[0], 54}, {m_startUpActionOptions[1], 55},
    };
    for (const auto& [control, number] : topics) {
        setHelpContext(control, number, *m_context.help);
    }
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive more than one show event. Filling it again would throw away changes not
    // yet confirmed and add the drives to the menu a second time.
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

// Copies the stored settings into the controls. Numbers read from the settings are checked against
// the options before use, so a value out of range leaves the group without a selection.
void PreferencesDialog::activate()
{
    const core::Settings& settings = m_context.program.settings;
    // Holds back onCustomProgramEdited() until the end of this method. Without it, setting the
    // custom name and path below would move the selection to the third option, whatever
    // defaultAction says.
    m_filling = true;
    // A stored value other than 0 opens the logo browser, which is what the
    // second item says.
    m_shownDoubleClickIndex =
        settings.actionOnDoubleClick == core::DoubleClickAction::Install ? 0 : 1;
    m_doubleClickCombo->setCurrentIndex(m_shownDoubleClickIndex);
    // The label shows the letter alone: "C:\" becomes "C", and onOkClicked() puts the ":\" back.
    m_driveLabel->setText(settings.startUpDrive.left(1));
    m_startUpLogoBox->setChecked(m_context.state.bootLogoSwitch == 1);
    if (const int action = int(settings.defaultAction);
        action >= 0 && action < m_clickOptions.size()) {
        m_clickOptions[action]->setChecked(true);
    }
    m_customNameEdit->setText(settings.customProgramName);
    m_customProgramEdit->setText(settings.customProgramPath);
    fillDriveMenu();
    m_recycleBox->setChecked(settings.deleteInTheRecycleBin);
    m_confirmDeleteBox->setChecked(settings.confirmSetDelete);
    m_confirmKindChangeBox->setChecked(settings.confirmKindChange);
    m_showSplashBox->setChecked(settings.showSplashScreen);
    // Fills m_startUpChoice with the state found now. selectedOption may be unset, in which case
    // no option is ticked.
    install::initialStartUpAction(m_context.program, m_startUpChoice);
    if (m_startUpChoice.selectedOption && *m_startUpChoice.selectedOption >= 0 &&
        *m_startUpChoice.selectedOption < m_startUpActionOptions.size()) {
        m_startUpActionOptions[*m_startUpChoice.selectedOption]->setChecked(true);
    }
    m_logoFolderEdit->setText(settings.logoPath);
    m_synchronizeBox->setChecked(settings.synchronizeLogos);
    // Runs after the options and the synchronize box are ticked; it changes whether they are
    // enabled and leaves their ticks alone.
    showToolAvailability();
    showSelectedPage();
    m_filling = false;
}

void PreferencesDialog::showToolAvailability()
{
    // The choices that hand work to the sibling tools at the next Windows
    // start are offered only where those tools are on the disk; the reason
    // stands beside them.
    QStringList reasons;
    // Options 0 and 1 depend on a tool. Option 2, "Nothing", needs none and stays enabled, so it
    // can still be chosen when both tools are missing.
    for (int option = 0; option < 2; ++option) {
        const install::ToolAvailability tool =
            install::startUpActionAvailability(m_context.program, option);
        QRadioButton* button = m_startUpActionOptions[option];
        button->setEnabled(tool.available);
        button->setToolTip(tool.reason);
        if (!tool.available) {
            reasons << tool.reason;
        }
    }
    // Both tools are usually missing for the same reason; the label says it
    // once, and each option's tip names its own.
    if (reasons.size() == 2 && QString(reasons[1])
                                       .replace(QStringLiteral("Boot Shuffler"),
                                                QStringLiteral("Boot Stepper")) == reasons[0]) {
        // Reached when the two reasons are alike once the second names the Boot Stepper in place
        // of the Boot Shuffler. The first is kept; reasons that differ in any other way both stay,
        // one to a line.
        reasons.removeLast();
    }
    m_startUpUnavailableLabel->setText(reasons.join(u'\n'));
    m_startUpUnavailableLabel->setToolTip(reasons.join(u'\n'));
    m_startUpUnavailableLabel->setVisible(!reasons.isEmpty());

    const install::ToolAvailability copy = install::deferredCopyAvailability(m_context.program);
    // A disabled box keeps its tick, so onOkClicked() writes the stored setting back unchanged
    // when the copy is not available.
    m_synchronizeBox->setEnabled(copy.available);
    m_synchronizeBox->setToolTip(copy.reason);
}

// Shows the page with the number of the current tab and hides the others. The loop stops at the
// shorter of the two lists, so a tab without a page does no harm.
void PreferencesDialog::showSelectedPage()
{
    const int selected = m_tabs->currentIndex();
    for (int page = 0; page < m_tabs->count() && page < m_pages.size(); ++page) {
        m_pages[page]->setVisible(page == selected);
    }
}

// Adds the fixed drives after the entry at position 0. With C fixed, D removable and E fixed, C
// becomes item 1 and E item 2: count goes up for the drives that are added, not for those skipped.
// Each call adds them anew, so it must run once per dialog.
void PreferencesDialog::fillDriveMenu()
{
    int count = 0;
    for (const platform::Drive& drive : m_context.program.machine.drives()) {
        if (drive.type != platform::DriveType::Fixed) {
            continue;
        }
        ++count;
        QAction* item = m_driveMenu->addAction(QString(drive.letter.toUpper()));
        item->setObjectName(indexed("ItmDriveList", count));
        // count is captured by value, so each item keeps its own number while the loop goes on
        // counting.
        connect(item, &QAction::triggered, this, [this, count] { onDriveTriggered(count); });
        m_driveActions.push_back(item);
    }
    // The first entry is hidden, not removed, because removing it would shift the numbers the
    // other items have captured.
    m_driveActions[0]->setVisible(false);
}

void PreferencesDialog::onTabChanged()
{
    showSelectedPage();
}

void PreferencesDialog::onDriveLabelClicked()
{
    // The menu opens at the pointer; opened from the keyboard, below the label.
    QPoint at = QCursor::pos();
    // After a mouse click the pointer lies within the label. If it is elsewhere, the key was used,
    // and the pointer's place would have nothing to do with the label.
    if (!m_driveLabel->rect().contains(m_driveLabel->mapFromGlobal(at))) {
        at = m_driveLabel->mapToGlobal(m_driveLabel->rect().bottomLeft());
    }
    m_driveMenu->exec(at);
}

// Puts the chosen letter on the label, which holds the choice until OK; the setting itself is not
// touched here.
void PreferencesDialog::onDriveTriggered(int index)
{
    if (index >= 0 && index < m_driveActions.size()) {
        m_driveLabel->setText(m_driveActions[index]->text());
    }
}

void PreferencesDialog::onCustomProgramEdited()
{
    if (!m_filling) {
        m_clickOptions[2]->setChecked(true);
    }
}

void PreferencesDialog::onCustomNameFocused()
{
    selectAllOnFocus(m_customNameEdit);
}

void PreferencesDialog::onCustomProgramFocused()
{
    selectAllOnFocus(m_customProgramEdit);
}

void PreferencesDialog::onLogoFolderFocused()
{
    selectAllOnFocus(m_logoFolderEdit);
}

// Drops an extension of exactly three characters, found by its dot four places from the end.
// "Paint.exe" has 9 characters, so the dot is looked for at 5 and "Paint" remains. ".exe" gives
// position 0 and stays whole, as no name would be left. "a.b.c" has a dot at 1 but another after
// it, and "page.html" has no dot at 5, so both stay whole. Titles shorter than four characters
// fail the first test before at() is reached.
QString PreferencesDialog::programNameFromTitle(const QString& fileTitle)
{
    const qsizetype dot = fileTitle.size() - 4;
    if (dot > 0 && fileTitle.at(dot) == QLatin1Char('.') &&
        !fileTitle.mid(dot + 1).contains(QLatin1Char('.'))) {
        return fileTitle.left(dot);
    }
    return fileTitle;
}

void PreferencesDialog::onBrowseProgramClicked()
{
    const OpenDialogChoice choice = showOpenDialog(
        this, m_context.program.machine, tr(programFilter), tr(programPickerTitle), QString());
    // An empty path means nothing was chosen, and both boxes keep what they had.
    if (choice.path.isEmpty()) {
        return;
    }
    // Setting the text fires textChanged, so choosing a program here also selects the "Open
    // program" option. The name box is overwritten too, even if a name had been typed.
    m_customProgramEdit->setText(choice.path);
    m_customNameEdit->setText(programNameFromTitle(choice.fileTitle));
}

void PreferencesDialog::onBrowseFolderClicked()
{
    const QString folder = browseForFolder(this, tr(folderPickerTitle), m_context.program.machine);
    if (!folder.isEmpty()) {
        // The folder goes in as it was returned; the trailing backslash is seen to when OK stores
        // it.
        m_logoFolderEdit->setText(folder);
    }
}

// Records the choice in m_startUpChoice and leaves the shortcut alone until onOkClicked() finds
// the choice changed.
void PreferencesDialog::onStartUpActionClicked(int index)
{
    install::chooseStartUpAction(m_startUpChoice, index);
}

void PreferencesDialog::onStartUpLogoToggled()
{
    install::noteStartUpLogoToggled(m_context.state);
}

void PreferencesDialog::onCancelClicked()
{
    reject();
}

// Writes the controls back to the settings and the state, then closes the dialog. It has no early
// return, so a shortcut that could not be updated does not keep the other settings from being
// stored.
void PreferencesDialog::onOkClicked()
{
    core::Settings& settings = m_context.program.settings;
    // The shortcut update reports its own failure, over this dialog, and the
    // rest still runs.
    if (m_startUpChoice.changed) {
        // Makes messages from the update appear over this dialog, and ends with the block, before
        // the settings are copied.
        core::Prompter::ParentWindowScope overThisDialog(m_context.prompter, this);
        install::updateStartUpShortcut(m_context.program, m_context.prompter, m_startUpChoice);
    }
    settings.customProgramName = m_customNameEdit->text();
    settings.customProgramPath = m_customProgramEdit->text();
    // Passes the new name on at once, so that the picture pop-up shows it without a restart; an
    // empty name brings back the standard caption.
    m_context.caption.setCustomProgramCaption(settings.customProgramName.isEmpty()
                                                  ? core::customProgramCaption
                                                  : settings.customProgramName);
    // If no option is ticked, as after a stored number out of range, the loop ends without a match
    // and defaultAction keeps its value.
    for (int index = 0; index < m_clickOptions.size(); ++index) {
        if (m_clickOptions[index]->isChecked()) {
            settings.defaultAction = core::PictureAction(index);
            break;
        }
    }
    settings.deleteInTheRecycleBin = m_recycleBox->isChecked();
    settings.confirmSetDelete = m_confirmDeleteBox->isChecked();
    settings.confirmKindChange = m_confirmKindChangeBox->isChecked();
    // The list can show just two values, so a stored 5 appears as index 1. Left alone, the index
    // still equals m_shownDoubleClickIndex and the 5 survives; picking the first item stores 0.
    if (m_doubleClickCombo->currentIndex() != m_shownDoubleClickIndex) {
        settings.actionOnDoubleClick = core::DoubleClickAction(m_doubleClickCombo->currentIndex());
    }
    settings.showSplashScreen = m_showSplashBox->isChecked();
    settings.synchronizeLogos = m_synchronizeBox->isChecked();
    settings.startUpDrive = m_driveLabel->text() + QStringLiteral(":\\");
    m_context.state.bootLogoSwitch = checkValue(m_startUpLogoBox);
    // Rebuilding the list of sets is kept for a changed folder. The text is compared as typed,
    // before the backslash is added, so "C:\LOGOS" over a stored "C:\LOGOS\" counts as a change.
    if (m_logoFolderEdit->text() != settings.logoPath) {
        settings.logoPath = core::withTrailingBackslash(m_logoFolderEdit->text());
        // Comes after the new path is stored, so that the list is rebuilt with logoPath already
        // naming the new folder.
        m_context.owner.rebuildSetList();
    }
    accept();
}

// Blocks until the dialog is closed, so the caller finds the settings already updated on return.
// The dialog works on the caller's own objects through the context, and these must live until
// then.
void showPreferences(QWidget* parent, PreferencesContext context)
{
    PreferencesDialog dialog(context, parent);
    dialog.exec();
}

} // namespace vistamond::ui
