// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/Principale.h"

#include "core/Locations.h"
#include "core/Program.h"
#include "core/SettingsStore.h"
#include "install/InstallContext.h"
#include "install/Installing.h"
#include "install/StartUpActions.h"
#include "library/LibraryContext.h"
#include "library/SetListing.h"
#include "platform/Machine.h"
#include "platform/Shell.h"
#include "ui/browser/SelPictureForm.h"
#include "ui/common/BusyPointer.h"
#include "ui/common/FormLayout.h"
#include "ui/common/Icons.h"
#include "ui/common/PictureBox.h"
#include "ui/dialogs/About.h"
#include "ui/dialogs/FrmAboutReg.h"
#include "ui/dialogs/HelpViewer.h"
#include "ui/dialogs/PictureActionRunner.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

namespace vistamond::ui {

namespace {

// The name is the key that ties a tool together: it becomes the action's object name, its key in
// tools_, the argument to toolIcon and the string that ActiveBar1_Click compares. A renamed tool
// must be changed in all of these places and in the band tables below.
struct ToolSpec {
    const char* name;
    const char* caption;
    const char* toolTip; // null: the tool has none
    bool toggle;
};

// Every tool of the menu and tool bar. A tool on several bands is one
// action, so its enabled and pressed states are the same everywhere.
constexpr ToolSpec toolSpecs[] = {
    {"ToolRename", "&Rename", "Rename selected logo set", false},
    {"ToolDelete", "D&elete", "Delete selected logo set", false},
    {"ToolSetDefault", "Set as default", "Set as default", false},
    {"ToolBrowser", "Logo &browser...", "Logo browser", false},
    {"ToolExplore", "&Explore", "Opens the folder in Explorer", false},
    {"ToolRefresh", "&Refresh", "Refreshed the logo sets list", false},
    {"ToolListView", "View as &list", nullptr, true},
    {"ToolReportView", "View as &report", nullptr, true},
    {"ToolShowCurrent", "Show current &logo setting", "Show current logo setting", true},
    {"ToolRandom", "Rando&m Change", "Random change", false},
    {"ToolPrefer", "&Preferences...", nullptr, false},
    {"ToolContents", "Contents", "Contents", false},
    {"ToolTutorial", "Tutorial", nullptr, false},
    {"ToolBug", "&Bug report", nullptr, false},
    {"ToolAbout", "About...", "About...", false},
    {"MnuExit", "E&xit", nullptr, false},
};

// The names in this and the next three tables must also stand in toolSpecs, because they are
// looked up in tools_ and an unknown name gives a null action.
const char* const logoBandTools[] = {"ToolRename",  "ToolDelete",  "ToolSetDefault",
                                     "ToolBrowser", "ToolExplore", "ToolRefresh"};
const char* const optionsBandTools[] = {"ToolListView", "ToolReportView", "ToolShowCurrent",
                                        "ToolRandom", "ToolPrefer"};
const char* const helpBandTools[] = {"ToolContents", "ToolTutorial", "ToolBug", "ToolAbout"};
const char* const barMainTools[] = {"ToolRename",  "ToolDelete",   "ToolSetDefault",
                                    "ToolBrowser", "ToolRefresh",  "ToolShowCurrent",
                                    "ToolRandom",  "ToolContents", "ToolAbout"};

// The virtual key codes the handlers test.
constexpr int keyF1 = 112;
constexpr int keyF2 = 113;
constexpr int keyF5 = 116;
constexpr int keyDelete = 46;

// Translates a Qt key into the codes above, so Qt::Key_F5 becomes 116. Any other key gives 0,
// which equals none of the constants, so the callers ignore it.
int windowsKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_F1:
        return keyF1;
    case Qt::Key_F2:
        return keyF2;
    case Qt::Key_F5:
        return keyF5;
    case Qt::Key_Delete:
        return keyDelete;
    default:
        return 0;
    }
}

// Only the text role of the label's own palette is replaced; its other colours stay as they were.
void setLabelColour(QLabel* label, const library::TextColour& colour)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(colour.red, colour.green, colour.blue));
    label->setPalette(colours);
}

} // namespace

// Follows the order of toolSpecs. The three menu titles (MnuLogo, MnuOptions, MnuHelp) are not
// included, although tool() finds them too, because buildTools adds them separately.
QStringList toolNames()
{
    QStringList names;
    for (const ToolSpec& spec : toolSpecs)
        names << QString::fromLatin1(spec.name);
    return names;
}

// The order of the body matters. The help viewer and the action runner come before the openers
// that use them, the tools and controls before showLabels, and the application-wide event filter
// last, when the window it serves is complete. The program, starter and trash are kept as
// references, so they must outlive the window.
Principale::Principale(core::Program& program, platform::ProgramStarter& starter,
                       const platform::Trash& trash, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      program_(program), starter_(starter), trash_(trash), prompter_(this)
{
    setObjectName(QStringLiteral("Principale"));
    setWindowTitle(QStringLiteral("Vistamond"));
    setWindowIcon(programIcon());

    HelpFile helpFile;
    helpFile.path = program_.helpFile;
    helpFile.machine = &program_.machine;
    helpViewer_ = std::make_unique<HelpViewer>(helpFile);
    pictureActionRunner_ = new PictureActionRunner(program_, starter_, prompter_, this);
    endProgram_ = [] { QCoreApplication::exit(0); };
    // The browser lives on the stack and exec() returns only when it is closed, which Timer1_Timer
    // relies on to give the normal pointer back. The library context is made at each opening, not
    // when the opener is set.
    setLogoBrowser([this](QWidget* owner) {
        SelPictureForm browser(libraryContext(), prompter_, *this, helpViewer_.get(), owner);
        browser.SkipActivate = false;
        browser.exec();
    });
    // Needs pictureActionRunner_ to exist already, since the setter hands the opener on to it.
    setPreferencesDialog([this](QWidget* owner) {
        FrmOptions dialog(PreferencesContext{program_, state_, prompter_, *this, helpViewer_.get()},
                          owner);
        dialog.exec();
    });

    buildTools();
    buildControls();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A single shot after 10 ms: the browser is opened from the event loop, after the click that
    // asked for it has been fully handled.
    Timer1->setInterval(10);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Principale::Timer1_Timer);

    connect(&list_, &library::SetList::labelsChanged, this, &Principale::showLabels);
    connect(&list_, &library::SetList::labelEditRequested, this,
            [this](int row, const QString& newText) {
                // The rename may ask a question; it waits until the editor has
                // closed, so the box does not take the focus from an open
                // editor (which would end the edit a second time).
                QMetaObject::invokeMethod(
                    this, [this, row, newText] { startPendingRename(row, newText); },
                    Qt::QueuedConnection);
            });
    // Connecting does not replay earlier signals, so the labels are filled once by hand from the
    // list's starting state.
    showLabels();
    qApp->installEventFilter(this);
}

Principale::~Principale()
{
    qApp->removeEventFilter(this);
    // The destructor's body runs before the base class deletes the child widgets, so the layout
    // goes while the widgets it placed still exist.
    delete layout_;
}

// Creates every action first, then hangs the same actions on the menus and the tool bar. The bands
// find their actions through tools_, so the loop over toolSpecs has to be finished before the
// first band is built.
void Principale::buildTools()
{
    for (const ToolSpec& spec : toolSpecs) {
        const QString name = QString::fromLatin1(spec.name);
        auto* action = new QAction(QString::fromLatin1(spec.caption), this);
        action->setObjectName(name);
        action->setToolTip(spec.toolTip ? QString::fromLatin1(spec.toolTip) : QString());
        action->setCheckable(spec.toggle);
        action->setIcon(toolIcon(name));
        action->setIconVisibleInMenu(false);
        // Qt presses and releases a toggle before it reports the click; the
        // commands decide a toggle's state themselves, so it is set back to
        // what it was when clicked.
        connect(action, &QAction::triggered, this, [this, action] {
            // For example, when ToolShowCurrent is off, Qt turns it on, this line turns it off
            // again, and ActiveBar1_Click turns it on for good. setChecked does not emit
            // triggered, so the handler does not call itself.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            ActiveBar1_Click(action->objectName());
        });
        tools_.insert(name, action);
    }

    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MainMenu->setContextMenuPolicy(Qt::PreventContextMenu);
    // The tool list is taken as a reference to an array, which keeps its length, so bands of
    // different sizes share this one helper. The menu belongs to the menu bar.
    auto band = [this](const QString& name, const QString& caption, const auto& toolList) {
        QMenu* menu = MainMenu->addMenu(caption);
        menu->setObjectName(name);
        for (const char* toolName : toolList)
            menu->addAction(tools_.value(QString::fromLatin1(toolName)));
        return menu;
    };
    LogoBand = band(QStringLiteral("LogoBand"), QStringLiteral("&Logo"), logoBandTools);
    OptionsBand = band(QStringLiteral("OptionsBand"), QStringLiteral("&Options"), optionsBandTools);
    HelpBand = band(QStringLiteral("HelpBand"), QStringLiteral("&Help"), helpBandTools);
    LogoBand->menuAction()->setObjectName(QStringLiteral("MnuLogo"));
    OptionsBand->menuAction()->setObjectName(QStringLiteral("MnuOptions"));
    HelpBand->menuAction()->setObjectName(QStringLiteral("MnuHelp"));
    // The menu titles go into tools_ as well, so that tool("MnuLogo") can enable or disable a
    // whole menu, as setCurrentSettingTools does. They are not connected to ActiveBar1_Click.
    tools_.insert(QStringLiteral("MnuLogo"), LogoBand->menuAction());
    tools_.insert(QStringLiteral("MnuOptions"), OptionsBand->menuAction());
    tools_.insert(QStringLiteral("MnuHelp"), HelpBand->menuAction());
    // Exit is a command directly on the menu bar, without a menu of its own. It is added after the
    // three bands and therefore stands last.
    MainMenu->addAction(tools_.value(QStringLiteral("MnuExit")));

    BarMain = new QToolBar(QStringLiteral("BarMain"), this);
    BarMain->setObjectName(QStringLiteral("BarMain"));
    BarMain->setMovable(false);
    BarMain->setFloatable(false);
    BarMain->setIconSize(QSize(16, 16));
    BarMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    BarMain->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const char* toolName : barMainTools)
        BarMain->addAction(tools_.value(QString::fromLatin1(toolName)));
    addToolBar(Qt::TopToolBarArea, BarMain);
}

// Creates the controls, places them in the design's units, measures them with their longest texts
// and then fixes the window's size. The handlers are connected here, but the captions under the
// previews stay empty until Form_Load.
void Principale::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    layout_ = new FormLayout(client);

    NumLogo = new QLabel(client);
    NumLogo->setObjectName(QStringLiteral("NumLogo"));
    DefaultLogo = new QLabel(client);
    DefaultLogo->setObjectName(QStringLiteral("DefaultLogo"));
    DefaultLogo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LogoType = new QLabel(client);
    LogoType->setObjectName(QStringLiteral("LogoType"));
    LogoType->setAlignment(Qt::AlignRight | Qt::AlignTop);
    NumLogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    MyList = new SetListView(list_, client);
    MyList->setObjectName(QStringLiteral("MyList"));
    connect(MyList, &SetListView::itemClicked, this, &Principale::MyList_ItemClick);
    connect(MyList, &SetListView::mousePressed, this, &Principale::MyList_MouseDown);
    connect(MyList, &SetListView::mouseReleased, this, &Principale::MyList_MouseUp);
    connect(MyList, &SetListView::doubleClicked, this, &Principale::MyList_DblClick);
    connect(MyList, &SetListView::keyReleased, this, &Principale::MyList_KeyUp);
    connect(MyList, &SetListView::filesDropped, this, &Principale::MyList_OLEDragDrop);

    // One entry for each preview column. The second picture and its caption both start at 1800,
    // while the first picture starts at 30 and its caption at 15.
    const int imagLeft[3] = {30, 1800, 3600};
    const int imagWidth[3] = {1680, 1695, 1695};
    const int desLeft[3] = {15, 1800, 3600};
    for (int i = 0; i < 3; ++i) {
        Imag[i] = new PictureBox(client);
        Imag[i]->setObjectName(QStringLiteral("Imag%1").arg(i));
        // The index is captured by value, so each box reports its own number to the shared
        // handler; the mouse position is not used.
        connect(Imag[i], &PictureBox::mouseReleased, this,
                [this, i](Qt::MouseButton button, Qt::MouseButtons held, QPoint) {
                    Imag_MouseUp(i, button, held);
                });
        des[i] = new QLabel(client);
        des[i]->setObjectName(QStringLiteral("des%1").arg(i));
        des[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The rows follow one another: the list ends at 360 + 2895 = 3255, the pictures run from
        // 3360 to 3360 + 1335 = 4695, and the captions start at 4800. Changing one height means
        // checking the next top.
        layout_->place(Imag[i], imagLeft[i], 3360, imagWidth[i], 1335, FormLayout::Sizing::Free);
        layout_->place(des[i], desLeft[i], 4800, 1575, 375);
    }
    layout_->place(NumLogo, 0, 120, 1215, 255);
    layout_->place(DefaultLogo, 2040, 120, 1215, 240, FormLayout::Sizing::ToText);
    layout_->place(LogoType, 4560, 120, 675, 195, FormLayout::Sizing::ToText);
    layout_->place(MyList, 0, 360, 5325, 2895, FormLayout::Sizing::Free);

    // The layout is worked out for the longest texts these labels take, so
    // the window keeps one size whatever the library holds.
    NumLogo->setText(QStringLiteral(" 9999 logo sets"));
    des[0]->setText(QStringLiteral("LOGO.SYS\nStartup screen"));
    des[1]->setText(QStringLiteral("LOGOW.SYS\nWait screen"));
    des[2]->setText(QStringLiteral("LOGOS.SYS\nShutdown screen"));
    layout_->apply(5340, 5985);
    // Comes after apply(), once the boxes have been given their places and sizes.
    for (PictureBox* box : Imag)
        box->syncDrawingSize();
    // The sample texts have served their purpose. showLabels puts the real count in NumLogo, and
    // Form_Load sets the three captions again.
    NumLogo->clear();
    for (QLabel* label : des)
        label->clear();
    // This is the main window's own Qt layout, not layout_. The constraint holds the window at its
    // size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// An unknown name gives null. The callers in this class use the result without a check, so they
// must pass names that buildTools has registered.
QAction* Principale::tool(const QString& name) const
{
    return tools_.value(name);
}

QMenu* Principale::createPopupMenu()
{
    // The bars offer no customisation menu.
    return nullptr;
}

void Principale::showLabels()
{
    const auto show = [this](QLabel* label, const library::Label& model) {
        label->setText(model.caption);
        setLabelColour(label, model.colour);
        label->setToolTip(model.toolTip);
        label->setVisible(model.visible);
        // Comes after setText, because the fit depends on the text just set.
        layout_->fitToText(label);
    };
    show(NumLogo, list_.NumLogo());
    show(DefaultLogo, list_.DefaultLogo());
    show(LogoType, list_.LogoType());
}

// Bundles the window's parts for one library operation. The commands build it when they run and do
// not keep it.
library::LibraryContext Principale::libraryContext()
{
    return library::LibraryContext{program_, list_, *this, prompter_, trash_};
}

// The counterpart of libraryContext for installation operations; it also carries the main state
// and passes the window a second time, in the last place.
install::InstallContext Principale::installContext()
{
    return install::InstallContext{program_, list_, *this, prompter_, trash_, state_, *this};
}

void Principale::setPreferencesDialog(WindowOpener opener)
{
    // The opener is copied here before it is moved into the runner; after the move it could no
    // longer be relied on. Both then open the same dialog, from the menu or from a picture action.
    openPreferences_ = opener;
    pictureActionRunner_->setPreferencesOpener(std::move(opener));
}

// The constructor does not call this; the window's user must. The settings are loaded before the
// sets are read from disk, so program_ already holds them when LeggiDatiDisco runs.
void Principale::Form_Load()
{
    program_.startupFolder = core::GetStartupFolder(program_);
    des[0]->setText(QStringLiteral("LOGO.SYS\nStartup screen"));
    des[1]->setText(QStringLiteral("LOGOW.SYS\nWait screen"));
    des[2]->setText(QStringLiteral("LOGOS.SYS\nShutdown screen"));
    // The path of MSDOS.SYS is formed and the boot-logo switch read from it
    // in one step; the column comes in between only on the screen.
    MyList->setColumnWidth(MyList->width() - layout_->x(600));
    install::loadBootLogoSwitch(program_, state_);
    core::LoadSettings(program_, *this);
    library::LibraryContext context = libraryContext();
    library::LeggiDatiDisco(context);
}

// Closing cannot be refused: the end sequence runs and the event is accepted whatever happens in
// it.
void Principale::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void Principale::Form_Unload()
{
    if (ended_)
        return;
    // Set before CloseAll, so a second call, even one arriving while the end sequence is running,
    // returns at once and the sequence runs a single time.
    ended_ = true;
    install::InstallContext context = installContext();
    install::CloseAll(context);
    // Ending the process comes last, after CloseAll. An empty function is allowed and leaves the
    // process running.
    if (endProgram_)
        endProgram_();
}

void Principale::ActiveBar1_Click(const QString& toolName)
{
    if (toolName == QLatin1String("ToolRename")) {
        ItmRename_Click();
    } else if (toolName == QLatin1String("ToolDelete")) {
        ItmDelete_Click();
    } else if (toolName == QLatin1String("ToolSetDefault")) {
        ItmSetDefault_Click();
    } else if (toolName == QLatin1String("ToolBrowser")) {
        ItmLogoManager_Click();
    } else if (toolName == QLatin1String("ToolExplore")) {
        ItmExplore_Click();
    } else if (toolName == QLatin1String("ToolRefresh")) {
        itmRefresh_Click();
    } else if (toolName == QLatin1String("ToolListView")) {
        // No flip is needed for the two view tools: setCurrentView sets both marks from the mode,
        // so clicking the view already in use leaves it pressed.
        setCurrentView(ListViewMode::List);
    } else if (toolName == QLatin1String("ToolReportView")) {
        setCurrentView(ListViewMode::Report);
    } else if (toolName == QLatin1String("ToolShowCurrent")) {
        QAction* showCurrent = tool(QStringLiteral("ToolShowCurrent"));
        // The click handler in buildTools has undone Qt's own toggle, so the real change happens
        // here. It must precede ItmViewDefOrActual_Click, which reads the new state from the
        // button.
        showCurrent->setChecked(!showCurrent->isChecked());
        ItmViewDefOrActual_Click();
    } else if (toolName == QLatin1String("ToolRandom")) {
        ItmRandomSpin_Click();
    } else if (toolName == QLatin1String("ToolPrefer")) {
        ItmPref_Click();
    } else if (toolName == QLatin1String("ToolContents")) {
        ItmContents_Click();
    } else if (toolName == QLatin1String("ToolTutorial")) {
        ItmTutorial_Click();
    } else if (toolName == QLatin1String("ToolBug")) {
        ItmBugReport_Click();
    } else if (toolName == QLatin1String("ToolAbout")) {
        ItmAbout_Click();
    } else if (toolName == QLatin1String("MnuExit")) {
        ItmExit_Click();
    }
}

// Starts the first half of a rename. An empty result means no edit may start; otherwise edit_
// remembers it until the list reports the new text and startPendingRename finishes the job.
void Principale::ItmRename_Click()
{
    edit_ = library::MyList_BeforeLabelEdit(list_);
    if (edit_)
        MyList->editRow(edit_->row);
}

void Principale::startPendingRename(int row, const QString& newText)
{
    // Drops a request that matches no pending edit, such as a repeated one or one for another row.
    if (!edit_ || edit_->row != row)
        return;
    const library::LabelEdit edit = *edit_;
    // The pending edit is cleared before the rename runs, because a question box would let other
    // queued calls in. If two requests for row 3 are queued, the first uses up edit_ and the
    // second stops at the check above.
    edit_.reset();
    library::LibraryContext context = libraryContext();
    library::MyList_AfterLabelEdit(context, edit, newText);
}

void Principale::ItmDelete_Click()
{
    library::LibraryContext context = libraryContext();
    library::ItmDelete_Click(context);
}

void Principale::ItmSetDefault_Click()
{
    install::InstallContext context = installContext();
    install::ItmSetDefault_Click(context);
}

// Only starts the timer. Starting it again within the 10 ms restarts it, so two quick requests
// open one browser.
void Principale::ItmLogoManager_Click()
{
    Timer1->start();
}

void Principale::Timer1_Timer()
{
    // The browser's loading reads folders and pictures: the busy pointer is
    // shown until the browser is up, and the normal one once it closes.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (openBrowser_)
        openBrowser_(this);
    QGuiApplication::restoreOverrideCursor();
    // A single-shot timer is already idle here unless it was started again while the browser was
    // up; such a pending start is cancelled.
    Timer1->stop();
}

void Principale::ItmExplore_Click()
{
    QString folder = program_.settings.LogoPath;
    const std::optional<int> row = list_.selectedRow();
    // The set's name is appended only when a row is selected and the delete tool is enabled;
    // otherwise the library folder itself is opened. No separator is added, so LogoPath has to end
    // in one: "C:\LOGOS\" and "Clouds" give "C:\LOGOS\Clouds".
    if (tool(QStringLiteral("ToolDelete"))->isEnabled() && row)
        folder += list_.text(*row);
    (void)platform::openFolder(program_.machine, starter_, folder);
}

void Principale::itmRefresh_Click()
{
    library::LibraryContext context = libraryContext();
    library::LeggiDatiDisco(context);
}

// Takes its direction from the button and does not change it, so a caller must set ToolShowCurrent
// first.
void Principale::ItmViewDefOrActual_Click()
{
    install::InstallContext context = installContext();
    const bool pressed = tool(QStringLiteral("ToolShowCurrent"))->isChecked();
    install::ItmViewDefOrActual_Click(context, pressed ? install::Toggle::Pressed
                                                       : install::Toggle::Released);
}

void Principale::ItmRandomSpin_Click()
{
    install::InstallContext context = installContext();
    install::LogoRandomChange(context);
}

void Principale::ItmPref_Click()
{
    if (openPreferences_)
        openPreferences_(this);
}

void Principale::ItmContents_Click()
{
    helpViewer_->showContents(this);
}

void Principale::ItmTutorial_Click()
{
    helpViewer_->showTopic(this, 30);
}

void Principale::ItmBugReport_Click()
{
    OpenDocument(starter_, bugReportAddress());
}

void Principale::ItmAbout_Click()
{
    FrmAboutReg box(starter_, this);
    box.exec();
}

// Goes through closeEvent, so Exit and the title bar's close button run the same end sequence.
void Principale::ItmExit_Click()
{
    close();
}

// The one place where view_ changes. It keeps the field, the list and the two view tools in step,
// with exactly one of the tools pressed.
void Principale::setCurrentView(ListViewMode mode)
{
    view_ = mode;
    MyList->setMode(mode);
    tool(QStringLiteral("ToolListView"))->setChecked(mode == ListViewMode::List);
    tool(QStringLiteral("ToolReportView"))->setChecked(mode == ListViewMode::Report);
}

// 0 is the list and any other number the report, so 7 is accepted and currentView then answers 1.
void Principale::ItmViewType_Click(qint16 index)
{
    setCurrentView(index == 0 ? ListViewMode::List : ListViewMode::Report);
}

qint16 Principale::currentView() const
{
    return view_ == ListViewMode::List ? 0 : 1;
}

void Principale::setCustomProgramCaption(const QString& caption)
{
    pictureActionRunner_->setCustomProgramCaption(caption);
}

void Principale::rebuildSetList()
{
    itmRefresh_Click();
}

void Principale::runDefaultAction(QWidget* window)
{
    pictureActionRunner_->runDefaultAction(window);
}

void Principale::showOpenWith(QWidget* window)
{
    pictureActionRunner_->popup(window);
}

// These enabled states are also read elsewhere: MyList_KeyUp checks them before acting on a key,
// and ItmExplore_Click uses the delete tool's state to choose the folder.
void Principale::applySetCommandRule()
{
    const bool enabled = list_.setCommandsEnabled();
    for (const char* name : {"ToolRename", "ToolDelete", "ToolSetDefault"})
        tool(QString::fromLatin1(name))->setEnabled(enabled);
}

void Principale::MyList_ItemClick(int row)
{
    (void)row;
    // The row is not passed on; the drawing reaches the set list through the install context.
    ShowListaLogo();
}

void Principale::MyList_MouseDown(Qt::MouseButton button, QPoint position)
{
    (void)button;
    // The double-click signal carries no position, so MyList_DblClick uses this one.
    lastMouseDown_ = position;
}

void Principale::MyList_MouseUp(Qt::MouseButton button, QPoint position)
{
    // Runs before the menu pops up, so its commands already show the right state for the row just
    // clicked.
    applySetCommandRule();
    if (button == Qt::RightButton)
        LogoBand->popup(MyList->mapToGlobal(position));
}

void Principale::MyList_DblClick()
{
    // A double click on the empty part of the list does nothing.
    if (!MyList->rowAt(lastMouseDown_))
        return;
    if (program_.settings.ActionOnDoubleClick == 0)
        ItmSetDefault_Click();
    else
        ItmLogoManager_Click();
}

// Delete and F2 call the commands directly, which bypasses the block Qt puts on a disabled action,
// so the tool's state is checked here. F5 works at any time. F1 is left to Form_KeyUp.
void Principale::MyList_KeyUp(int keyCode)
{
    switch (windowsKeyCode(keyCode)) {
    case keyDelete:
        if (tool(QStringLiteral("ToolDelete"))->isEnabled())
            ItmDelete_Click();
        break;
    case keyF2:
        if (tool(QStringLiteral("ToolRename"))->isEnabled())
            ItmRename_Click();
        break;
    case keyF5:
        itmRefresh_Click();
        break;
    default:
        break;
    }
}

void Principale::MyList_OLEDragDrop(const QStringList& hostPaths)
{
    QStringList drivePaths;
    for (const QString& hostPath : hostPaths) {
        // A path that the machine cannot express as a drive path is left out without a message;
        // the rest keep their order.
        if (const std::optional<QString> drivePath = program_.machine.drivePath(hostPath))
            drivePaths << *drivePath;
    }
    library::LibraryContext context = libraryContext();
    library::MyList_OLEDragDrop(context, drivePaths);
}

void Principale::Imag_MouseUp(int Index, Qt::MouseButton Button, Qt::MouseButtons stillHeld)
{
    // The range is tested first, so the array is never read with a bad index.
    if (Index < 0 || Index > 2 || Imag[Index]->isEmpty())
        return;
    // The path is stored even if another button is still down, but the action waits for the last
    // release. With both buttons held, letting go of the left one only stores the path; letting go
    // of the right one then opens the menu.
    program_.currentPicturePath = Imag[Index]->tag();
    if (stillHeld != Qt::NoButton)
        return;
    if (Button == Qt::RightButton)
        pictureActionRunner_->popup(this);
    else if (Button == Qt::LeftButton)
        pictureActionRunner_->runDefaultAction(this);
}

void Principale::Form_KeyUp(int keyCode)
{
    if (windowsKeyCode(keyCode) == keyF1)
        ItmContents_Click();
}

bool Principale::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees the keys of its controls before they do; a key
    // travels up from the focus widget, so it is taken at the focus widget
    // alone.
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The filter sits on the application and also sees objects that are not widgets; for those
        // the cast gives null.
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        // The window test leaves out dialogs, which are windows of their own, and auto-repeat is
        // skipped so that holding F1 does not ask for help again and again. With no focus widget,
        // the main window itself is accepted.
        if (widget && !key->isAutoRepeat() && widget->window() == this &&
            (widget == focus || (!focus && widget == this)))
            Form_KeyUp(key->key());
    }
    // The key is not used up here, so the control with the focus still receives it.
    return QMainWindow::eventFilter(watched, event);
}

void Principale::ShowListaLogo()
{
    // The three guards need names: an unnamed temporary would be destroyed at the end of its own
    // line, before drawSetPreviews runs.
    PaintingHeldBack first(Imag[0]);
    PaintingHeldBack second(Imag[1]);
    PaintingHeldBack third(Imag[2]);
    install::InstallContext context = installContext();
    install::drawSetPreviews(context);
}

void Principale::emptyPreviews()
{
    install::emptyPreviewBoxes(*this);
}

// Qt keeps override cursors on a stack, so each Busy needs one matching call with another value.
// While Timer1_Timer has its own entry there, such a pair leaves the busy pointer showing.
void Principale::setPointer(library::Pointer pointer)
{
    if (pointer == library::Pointer::Busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void Principale::focusSetList()
{
    MyList->focusList();
}

// The slot's number is used directly as the index into Imag, so the slot values must be 0 to 2 in
// the order of the boxes. The window keeps ownership of the box returned.
pictures::PictureBox* Principale::previewBox(library::LogoSlot slot)
{
    return &Imag[static_cast<int>(slot)]->box();
}

void Principale::setCurrentSettingTools(install::ToolState state)
{
    const bool enabled = state == install::ToolState::Enabled;
    // Disabling the menu's title closes off the whole Logo menu but leaves the state of the single
    // tools alone, so their tool bar buttons are not affected. ToolRandom is in the Options menu
    // and is therefore set separately.
    tool(QStringLiteral("MnuLogo"))->setEnabled(enabled);
    tool(QStringLiteral("ToolRandom"))->setEnabled(enabled);
}

} // namespace vistamond::ui
