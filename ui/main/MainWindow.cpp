// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/MainWindow.h"

#include "core/Locations.h"
#include "core/Program.h"
#include "core/SettingsStore.h"
#include "core/Translated.h"
#include "install/Installing.h"
#include "install/StartUpActions.h"
#include "platform/AttachedMachines.h"
#include "platform/Machine.h"
#include "platform/MachineChoices.h"
#include "platform/Notices.h"
#include "platform/Shell.h"
#include "ui/browser/LogoBrowserDialog.h"
#include "ui/common/BusyPointer.h"
#include "ui/common/Colours.h"
#include "ui/common/FormLayout.h"
#include "ui/common/Icons.h"
#include "ui/common/MenuKeys.h"
#include "ui/common/PictureBox.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/BootPreviewDialog.h"
#include "ui/dialogs/ExternalLinks.h"
#include "ui/dialogs/HelpViewer.h"
#include "ui/dialogs/MachineChooserDialog.h"
#include "ui/dialogs/PictureActionRunner.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace vistamond::ui {

namespace {

void setLabelColour(QLabel* label, const library::TextColour& colour)
{
    setReadableTextColour(label, QColor(colour.red, colour.green, colour.blue));
}

} // namespace

using Tool = MainWindow::Tool;

// Every tool of the menu and tool bar, one row a tool in the order of Tool,
// each with the slot its action runs. A tool on several bands is one
// action, so its enabled and pressed states are the same everywhere. A
// disabled tool's key does nothing, as its click does.
struct MainWindowTools {
    struct Row {
        Tool tool;
        // The action's object name.
        const char* name;
        const char* caption;
        const char* toolTip; // null: the tool has none
        bool toggle;
        // The key that runs the tool while the window has the focus, shown
        // beside its caption in the menus: the desktop's own for the
        // command where Qt knows one, else key; neither for none.
        QKeySequence::StandardKey standardKey;
        int key;
        void (MainWindow::*command)();
    };

    static constexpr QKeySequence::StandardKey noStandardKey = QKeySequence::UnknownKey;

    static constexpr Row rows[] = {
        {Tool::Rename, "ToolRename", QT_TRANSLATE_NOOP("MainWindow", "&Rename"),
         QT_TRANSLATE_NOOP("MainWindow", "Rename selected logo set"), false, noStandardKey,
         Qt::Key_F2, &MainWindow::onRenameTriggered},
        {Tool::Delete, "ToolDelete", QT_TRANSLATE_NOOP("MainWindow", "&Delete"),
         QT_TRANSLATE_NOOP("MainWindow", "Delete selected logo set"), false, QKeySequence::Delete,
         0, &MainWindow::onDeleteTriggered},
        {Tool::SetDefault, "ToolSetDefault", QT_TRANSLATE_NOOP("MainWindow", "Set as de&fault"),
         QT_TRANSLATE_NOOP("MainWindow", "Set as default"), false, noStandardKey, 0,
         &MainWindow::onSetDefaultTriggered},
        {Tool::Browser, "ToolBrowser", QT_TRANSLATE_NOOP("MainWindow", "Logo &browser..."),
         QT_TRANSLATE_NOOP("MainWindow", "Logo browser"), false, noStandardKey, 0,
         &MainWindow::onLogoManagerTriggered},
        {Tool::Explore, "ToolExplore", QT_TRANSLATE_NOOP("MainWindow", "&Explore"),
         QT_TRANSLATE_NOOP("MainWindow", "Opens the folder in Explorer"), false, noStandardKey, 0,
         &MainWindow::onExploreTriggered},
        {Tool::Refresh, "ToolRefresh", QT_TRANSLATE_NOOP("MainWindow", "Refres&h"),
         QT_TRANSLATE_NOOP("MainWindow", "Refreshed the logo sets list"), false,
         QKeySequence::Refresh, 0, &MainWindow::onRefreshTriggered},
        {Tool::ListView, "ToolListView", QT_TRANSLATE_NOOP("MainWindow", "View as &list"), nullptr,
         true, noStandardKey, 0, &MainWindow::onListViewTriggered},
        {Tool::ReportView, "ToolReportView", QT_TRANSLATE_NOOP("MainWindow", "View as &report"),
         nullptr, true, noStandardKey, 0, &MainWindow::onReportViewTriggered},
        {Tool::ShowCurrent, "ToolShowCurrent",
         QT_TRANSLATE_NOOP("MainWindow", "Show &current logo setting"),
         QT_TRANSLATE_NOOP("MainWindow", "Show current logo setting"), true, noStandardKey, 0,
         &MainWindow::onCurrentSettingToggled},
        {Tool::Random, "ToolRandom", QT_TRANSLATE_NOOP("MainWindow", "Random C&hange"),
         QT_TRANSLATE_NOOP("MainWindow", "Random change"), false, noStandardKey, 0,
         &MainWindow::onRandomTriggered},
        {Tool::Preferences, "ToolPrefer", QT_TRANSLATE_NOOP("MainWindow", "&Preferences..."),
         nullptr, false, noStandardKey, 0, &MainWindow::onPreferencesTriggered},
        {Tool::Machine, "ToolMachine", QT_TRANSLATE_NOOP("MainWindow", "Choose &machine..."),
         QT_TRANSLATE_NOOP("MainWindow", "Choose the Windows system to work on"), false,
         noStandardKey, 0, &MainWindow::onMachineTriggered},
        {Tool::StartWindows, "ToolStartWindows", QT_TRANSLATE_NOOP("MainWindow", "Start &Windows"),
         QT_TRANSLATE_NOOP("MainWindow",
                           "Start the system in its emulator, to see the logos at its start"),
         false, noStandardKey, 0, &MainWindow::onStartWindowsTriggered},
        {Tool::Contents, "ToolContents", QT_TRANSLATE_NOOP("MainWindow", "&Contents"),
         QT_TRANSLATE_NOOP("MainWindow", "Contents"), false, QKeySequence::HelpContents, 0,
         &MainWindow::onContentsTriggered},
        {Tool::Tutorial, "ToolTutorial", QT_TRANSLATE_NOOP("MainWindow", "&Tutorial"), nullptr,
         false, noStandardKey, 0, &MainWindow::onTutorialTriggered},
        {Tool::BugReport, "ToolBug", QT_TRANSLATE_NOOP("MainWindow", "&Bug report"), nullptr, false,
         noStandardKey, 0, &MainWindow::onBugReportTriggered},
        {Tool::About, "ToolAbout", QT_TRANSLATE_NOOP("MainWindow", "&About..."),
         QT_TRANSLATE_NOOP("MainWindow", "About..."), false, noStandardKey, 0,
         &MainWindow::onAboutTriggered},
        {Tool::Exit, "MnuExit", QT_TRANSLATE_NOOP("MainWindow", "E&xit"), nullptr, false,
         noStandardKey, 0, &MainWindow::onExitTriggered},
    };

    // Each tool has its row, at its own place, so a tool is found by its
    // value.
    static constexpr bool inToolOrder()
    {
        if (std::size(rows) != size_t(MainWindow::toolCount)) {
            return false;
        }
        for (size_t i = 0; i < std::size(rows); ++i) {
            if (rows[i].tool != Tool(i)) {
                return false;
            }
        }
        return true;
    }

    static constexpr Tool logoBand[] = {Tool::Rename,  Tool::Delete,  Tool::SetDefault,
                                        Tool::Browser, Tool::Explore, Tool::Refresh};
    static constexpr Tool optionsBand[] = {Tool::ListView,    Tool::ReportView,  Tool::ShowCurrent,
                                           Tool::Random,      Tool::Preferences, Tool::Machine,
                                           Tool::StartWindows};
    static constexpr Tool helpBand[] = {Tool::Contents, Tool::Tutorial, Tool::BugReport,
                                        Tool::About};
    static constexpr Tool toolBar[] = {Tool::Rename,  Tool::Delete,   Tool::SetDefault,
                                       Tool::Browser, Tool::Refresh,  Tool::ShowCurrent,
                                       Tool::Random,  Tool::Contents, Tool::About};
};

static_assert(MainWindowTools::inToolOrder(), "one row for each tool, in the order of Tool");

QStringList toolNames()
{
    QStringList names;
    for (const MainWindowTools::Row& row : MainWindowTools::rows) {
        names << QString::fromLatin1(row.name);
    }
    return names;
}

MainWindow::MainWindow(core::Program& program, platform::ProgramStarter& starter,
                       const platform::Trash& trash, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      m_program(program), m_starter(starter), m_trash(trash), m_prompter(this),
      m_library(program, m_prompter, trash), m_installer(m_library, *this)
{
    setObjectName(QStringLiteral("Principale"));
    // The demo machine's window is plain "Vistamond"; an attached machine's
    // names the system it shows.
    const QString machineCaption = platform::machineCaption(m_program.machine);
    setWindowTitle(machineCaption.isEmpty() ? QStringLiteral("Vistamond")
                                            : QStringLiteral("Vistamond - ") + machineCaption);
    setWindowIcon(programIcon());
    // What a drive tells once a run (a file system that keeps no
    // attributes) is shown once the command that met it has finished.
    platform::setNoticeSink([this](const QString& text) {
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                m_prompter.tell(text, QStringLiteral("Vistamond"), core::MessageIcon::Information);
            },
            Qt::QueuedConnection);
    });

    HelpFile helpFile;
    helpFile.path = m_program.helpFile;
    helpFile.machine = &m_program.machine;
    m_helpViewer = std::make_unique<HelpViewer>(helpFile);
    m_pictureActionRunner = new PictureActionRunner(m_program, m_starter, m_prompter, this);
    m_endProgram = [] { QCoreApplication::exit(0); };
    setLogoBrowser([this](QWidget* owner) {
        LogoBrowserDialog browser(m_library, m_prompter, *m_pictureActionRunner, m_helpViewer.get(),
                                  owner);
        // What the browser's commands ask is asked over the browser.
        core::Prompter::ParentWindowScope overBrowser(m_prompter, &browser);
        browser.exec();
    });
    setPreferencesDialog([this](QWidget* owner) {
        PreferencesDialog dialog(PreferencesContext{m_program, m_installer.state(), m_prompter,
                                                    *this, *m_pictureActionRunner,
                                                    m_helpViewer.get()},
                                 owner);
        core::Prompter::ParentWindowScope overDialog(m_prompter, &dialog);
        dialog.exec();
    });

    setMachineChooser([this](QWidget* owner) {
        MachineChooserDialog chooser(m_program.machine.folder(), m_prompter, owner);
        core::Prompter::ParentWindowScope overChooser(m_prompter, &chooser);
        if (chooser.exec() != QDialog::Accepted) {
            return;
        }
        if (const std::optional<QString> chosen = chooser.chosenMachine();
            chosen && m_switchMachine) {
            m_switchMachine(*chosen);
        }
    });

    buildTools();
    buildControls();

    m_browserTimer = new QTimer(this);
    m_browserTimer->setObjectName(QStringLiteral("Timer1"));
    m_browserTimer->setInterval(10);
    m_browserTimer->setSingleShot(true);
    connect(m_browserTimer, &QTimer::timeout, this, &MainWindow::onBrowserTimerTimeout);

    library::SetListModel& list = m_library.model();
    connect(&list, &library::SetListModel::labelsChanged, this, &MainWindow::showLabels);
    connect(&m_library, &library::LogoLibrary::previewsChanged, this, &MainWindow::showPreviews);
    connect(&m_library, &library::LogoLibrary::previewsCleared, &m_installer,
            &install::Installer::emptyPreviews);
    connect(&m_library, &library::LogoLibrary::busyChanged, this, &MainWindow::setBusy);
    connect(&m_installer, &install::Installer::currentSettingToolsChanged, this,
            &MainWindow::setCurrentSettingTools);
    connect(&m_installer, &install::Installer::setListFocusRequested, this,
            [this] { m_setListView->focusList(); });
    connect(&list, &library::SetListModel::labelEditRequested, this,
            [this](int row, const QString& newText) {
                // The rename may ask a question; it waits until the editor has
                // closed, so the box does not take the focus from an open
                // editor (which would end the edit a second time).
                QMetaObject::invokeMethod(
                    this, [this, row, newText] { startPendingRename(row, newText); },
                    Qt::QueuedConnection);
            });
    showLabels();
}

MainWindow::~MainWindow()
{
    platform::setNoticeSink({});
    // The set list's views show the library's model and selection, which go
    // with this window's members, before the child widgets would.
    delete m_setListView;
}

void MainWindow::buildTools()
{
    for (const MainWindowTools::Row& row : MainWindowTools::rows) {
        const QString name = QString::fromLatin1(row.name);
        auto* action = new QAction(tr(row.caption), this);
        action->setObjectName(name);
        action->setToolTip(row.toolTip ? tr(row.toolTip) : QString());
        action->setCheckable(row.toggle);
        action->setIcon(toolIcon(name));
        action->setIconVisibleInMenu(false);
        if (row.standardKey != MainWindowTools::noStandardKey) {
            action->setShortcuts(row.standardKey);
        } else if (row.key != 0) {
            action->setShortcut(QKeySequence(row.key));
        }
        // A toggle's new state is Qt's when the command runs: Show current
        // logo setting reads it, the two views set both marks themselves.
        connect(action, &QAction::triggered, this, row.command);
        addAction(action);
        m_tools[size_t(row.tool)] = action;
    }

    m_menuBar = menuBar();
    m_menuBar->setAccessibleName(tr("Menu bar"));
    m_menuBar->setObjectName(QStringLiteral("MainMenu"));
    m_menuBar->setContextMenuPolicy(Qt::PreventContextMenu);
    auto band = [this](const QString& name, const QString& caption, const auto& toolList) {
        QMenu* menu = m_menuBar->addMenu(caption);
        menu->setObjectName(name);
        for (Tool which : toolList) {
            menu->addAction(tool(which));
        }
        return menu;
    };
    m_logoMenu = band(QStringLiteral("LogoBand"), tr("&Logo"), MainWindowTools::logoBand);
    m_optionsMenu =
        band(QStringLiteral("OptionsBand"), tr("&Options"), MainWindowTools::optionsBand);
    m_helpMenu = band(QStringLiteral("HelpBand"), tr("&Help"), MainWindowTools::helpBand);
    m_logoMenu->menuAction()->setObjectName(QStringLiteral("MnuLogo"));
    m_optionsMenu->menuAction()->setObjectName(QStringLiteral("MnuOptions"));
    m_helpMenu->menuAction()->setObjectName(QStringLiteral("MnuHelp"));
    m_menuBar->addAction(tool(Tool::Exit));

    m_toolBar = new QToolBar(tr("Tool bar"), this);
    m_toolBar->setObjectName(QStringLiteral("BarMain"));
    m_toolBar->setAccessibleName(tr("Tool bar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (Tool which : MainWindowTools::toolBar) {
        m_toolBar->addAction(tool(which));
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void MainWindow::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    m_layout = std::make_unique<FormLayout>(client);

    m_countLabel = new QLabel(client);
    m_countLabel->setObjectName(QStringLiteral("NumLogo"));
    m_defaultSetLabel = new QLabel(client);
    m_defaultSetLabel->setObjectName(QStringLiteral("DefaultLogo"));
    m_defaultSetLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_kindLabel = new QLabel(client);
    m_kindLabel->setObjectName(QStringLiteral("LogoType"));
    m_kindLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_countLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_setListView = new SetListView(m_library, client);
    m_setListView->setObjectName(QStringLiteral("MyList"));
    connect(m_setListView, &SetListView::mousePressed, this, &MainWindow::onSetListPressed);
    connect(m_setListView, &SetListView::mouseReleased, this, &MainWindow::onSetListReleased);
    // The Menu key and Shift+F10 open the right click's pop-up at the
    // current set, in either view.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_setListView->listView()),
                                    static_cast<QAbstractItemView*>(m_setListView->reportView())}) {
        openMenuFromKeys(view, [this](QPoint at) { m_logoMenu->popup(at); });
    }
    connect(m_setListView, &SetListView::doubleClicked, this, &MainWindow::onSetListDoubleClicked);
    connect(m_setListView, &SetListView::filesDropped, this, &MainWindow::onFilesDropped);

    // A screen reader names each preview after the screen it shows.
    const QString previewNames[3] = {tr("Startup screen"), tr("Wait screen"),
                                     tr("Shutdown screen")};
    // Beside the picture actions in the previews' pop-up: the picture as the
    // PC shows it. It opens once the pop-up has closed, as they do.
    m_bootPreviewAction = new QAction(bootPreviewCaption(), this);
    m_bootPreviewAction->setObjectName(QStringLiteral("ItmBootPreview"));
    connect(
        m_bootPreviewAction, &QAction::triggered, this,
        [this] { showBootPreview(m_program.machine, m_program.currentPicturePath, this); },
        Qt::QueuedConnection);

    const int imagLeft[3] = {30, 1800, 3600};
    const int imagWidth[3] = {1680, 1695, 1695};
    const int desLeft[3] = {15, 1800, 3600};
    for (int i = 0; i < 3; ++i) {
        m_previews[i] = new PictureBox(client);
        m_previews[i]->setObjectName(QStringLiteral("Imag%1").arg(i));
        m_previews[i]->setAccessibleName(previewNames[i]);
        connect(m_previews[i], &PictureBox::mouseReleased, this,
                [this, i](Qt::MouseButton button, Qt::MouseButtons held, QPoint) {
                    onPreviewReleased(i, button, held);
                });
        // From the keyboard Enter does what the left click does and the Menu
        // key what the right click does.
        m_previews[i]->setKeyboardActions(true);
        connect(m_previews[i], &PictureBox::activated, this,
                [this, i] { onPreviewReleased(i, Qt::LeftButton, Qt::NoButton); });
        connect(m_previews[i], &PictureBox::menuRequested, this,
                [this, i](QPoint at) { onPreviewMenuRequested(i, at); });
        m_previewTags[i] = new QLabel(client);
        m_previewTags[i]->setObjectName(QStringLiteral("des%1").arg(i));
        m_previewTags[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_layout->place(m_previews[i], imagLeft[i], 3360, imagWidth[i], 1335,
                        FormLayout::Sizing::Free);
        m_layout->place(m_previewTags[i], desLeft[i], 4800, 1575, 375);
    }
    m_layout->place(m_countLabel, 0, 120, 1215, 255);
    m_layout->place(m_defaultSetLabel, 2040, 120, 1215, 240, FormLayout::Sizing::ToText);
    m_layout->place(m_kindLabel, 4560, 120, 675, 195, FormLayout::Sizing::ToText);
    m_layout->place(m_setListView, 0, 360, 5325, 2895, FormLayout::Sizing::Free);

    // The layout is worked out for the longest texts these labels take, so
    // the window keeps one size whatever the library holds.
    m_countLabel->setText(tr(" 9999 logo sets"));
    m_previewTags[0]->setText(tr("LOGO.SYS\nStartup screen"));
    m_previewTags[1]->setText(tr("LOGOW.SYS\nWait screen"));
    m_previewTags[2]->setText(tr("LOGOS.SYS\nShutdown screen"));
    m_layout->apply(5340, 5985);
    // The design's height is that of everything under the title bar, the menu
    // and the tool bar included; the client area is what is left of it (but
    // never less than its lowest control needs).
    const int bars = m_menuBar->sizeHint().height() + m_toolBar->sizeHint().height();
    client->setFixedHeight(std::max(m_layout->y(5985) - bars, m_layout->y(4800 + 375)));
    for (PictureBox* box : m_previews) {
        box->syncDrawingSize();
    }
    m_installer.setPreviewBoxes(
        {&m_previews[0]->canvas(), &m_previews[1]->canvas(), &m_previews[2]->canvas()});
    m_countLabel->clear();
    for (QLabel* label : m_previewTags) {
        label->clear();
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QAction* MainWindow::tool(const QString& name) const
{
    for (QAction* action : m_tools) {
        if (action->objectName() == name) {
            return action;
        }
    }
    for (QMenu* menu : {m_logoMenu, m_optionsMenu, m_helpMenu}) {
        if (menu->menuAction()->objectName() == name) {
            return menu->menuAction();
        }
    }
    return nullptr;
}

QMenu* MainWindow::createPopupMenu()
{
    // The bars offer no customisation menu.
    return nullptr;
}

void MainWindow::showLabels()
{
    const auto show = [this](QLabel* label, const library::Label& model) {
        label->setText(model.caption);
        setLabelColour(label, model.colour);
        label->setToolTip(core::translated("Library", model.toolTip));
        label->setVisible(model.visible);
        m_layout->fitToText(label);
    };
    const library::SetListModel& list = m_library.model();
    show(m_countLabel, list.countLabel());
    // The design fits " 9999 logo sets"; a larger library's count takes
    // more room to the right, which is free, and is never cut short.
    if (const int needed = m_countLabel->sizeHint().width(); needed > m_countLabel->width()) {
        m_countLabel->resize(needed, m_countLabel->height());
    }
    // A set's name is shown as it is; only the stand-in for none is a text.
    library::Label defaultSet = list.defaultSetLabel();
    if (defaultSet.caption == core::unknownDefaultSet) {
        defaultSet.caption = core::translated("Settings", defaultSet.caption);
    }
    show(m_defaultSetLabel, defaultSet);
    library::Label kind = list.kindLabel();
    kind.caption = core::translated("Library", kind.caption);
    show(m_kindLabel, kind);
}

// The opener is kept twice, for the Preferences command and for the picture action runner. It is
// copied first and moved second, since it may not be used after the move.
void MainWindow::setPreferencesDialog(WindowOpener opener)
{
    m_openPreferences = opener;
    m_pictureActionRunner->setPreferencesOpener(std::move(opener));
}

// Loads what the window shows. The settings are read before the library is reloaded, because the
// logo folder is one of them, and the reload's signals then fill the labels and previews.
void MainWindow::initialize()
{
    m_program.startupFolder = core::startupFolder(m_program);
    m_previewTags[0]->setText(tr("LOGO.SYS\nStartup screen"));
    m_previewTags[1]->setText(tr("LOGOW.SYS\nWait screen"));
    m_previewTags[2]->setText(tr("LOGOS.SYS\nShutdown screen"));
    // The path of MSDOS.SYS is formed and the boot-logo switch read from it
    // in one step; the column comes in between only on the screen.
    m_setListView->setColumnWidth(m_setListView->width() - m_layout->x(600));
    install::loadBootLogoSwitch(m_program, m_installer.state());
    core::loadSettings(m_program, *this);
    m_library.reload();
}

// The close is always accepted; nothing here can keep the window open once the end sequence has
// run.
void MainWindow::closeEvent(QCloseEvent* event)
{
    endSession();
    event->accept();
}

void MainWindow::endSession()
{
    if (m_ended) {
        return;
    }
    finishForSwitch();
    if (m_endProgram) {
        m_endProgram();
    }
}

void MainWindow::finishForSwitch()
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_installer.finishSession();
}

void MainWindow::onRenameTriggered()
{
    // F2 in the name's editor belongs to the editor.
    if (m_setListView->isEditing()) {
        return;
    }
    m_edit = m_library.beginRename();
    if (m_edit) {
        m_setListView->editRow(m_edit->row);
    }
}

void MainWindow::startPendingRename(int row, const QString& newText)
{
    if (!m_edit || m_edit->row != row) {
        return;
    }
    const library::LabelEdit edit = *m_edit;
    m_edit.reset();
    m_library.finishRename(edit, newText);
}

void MainWindow::onDeleteTriggered()
{
    m_library.deleteSelected();
}

void MainWindow::onSetDefaultTriggered()
{
    m_installer.installSelected();
}

void MainWindow::onLogoManagerTriggered()
{
    m_browserTimer->start();
}

void MainWindow::onBrowserTimerTimeout()
{
    // The browser's loading reads folders and pictures: the busy pointer is
    // shown until the browser is up, and the normal one once it closes.
    {
        BusyPointer busy;
        if (m_openBrowser) {
            m_openBrowser(this);
        }
    }
    m_browserTimer->stop();
}

void MainWindow::onExploreTriggered()
{
    QString folder = m_program.settings.logoPath;
    const std::optional<QString> name = m_library.selectedName();
    if (tool(Tool::Delete)->isEnabled() && name) {
        folder += *name;
    }
    (void)platform::openFolder(m_program.machine, m_starter, folder);
}

void MainWindow::onRefreshTriggered()
{
    // F5 in the name's editor belongs to the editor, which a reload would
    // close under it.
    if (m_setListView->isEditing()) {
        return;
    }
    m_library.reload();
}

void MainWindow::onCurrentSettingToggled()
{
    const bool pressed = tool(Tool::ShowCurrent)->isChecked();
    m_installer.toggleCurrentSettingView(pressed ? install::Toggle::Pressed
                                                 : install::Toggle::Released);
}

void MainWindow::onRandomTriggered()
{
    m_installer.installRandom();
}

void MainWindow::onPreferencesTriggered()
{
    if (m_openPreferences) {
        m_openPreferences(this);
    }
}

void MainWindow::onMachineTriggered()
{
    if (m_openMachineChooser) {
        m_openMachineChooser(this);
    }
}

void MainWindow::onStartWindowsTriggered()
{
    // What this session changed is written first, as at its end, so the
    // system starts with it; then the disk is let go of and the emulator
    // takes it.
    m_installer.finishSession();
    const platform::Result<qint64> started = platform::startEmulator(m_program.machine);
    if (!started) {
        m_prompter.warn(tr("Windows could not be started: %1").arg(started.message()));
    }
}

void MainWindow::onContentsTriggered()
{
    m_helpViewer->showContents(this);
}

void MainWindow::onTutorialTriggered()
{
    m_helpViewer->showTopic(this, 30);
}

void MainWindow::onBugReportTriggered()
{
    openDocument(m_starter, bugReportAddress());
}

void MainWindow::onAboutTriggered()
{
    AboutDialog box(m_starter, this);
    box.exec();
}

// Goes through closeEvent, so Exit and the close box share one end sequence.
void MainWindow::onExitTriggered()
{
    close();
}

void MainWindow::onListViewTriggered()
{
    setCurrentView(ListViewMode::List);
}

void MainWindow::onReportViewTriggered()
{
    setCurrentView(ListViewMode::Report);
}

void MainWindow::setCurrentView(ListViewMode mode)
{
    m_view = mode;
    m_setListView->setMode(mode);
    tool(Tool::ListView)->setChecked(mode == ListViewMode::List);
    tool(Tool::ReportView)->setChecked(mode == ListViewMode::Report);
}

// Takes the view as a number: 0 is the list and any other value, such as 2 or -1, the report.
// currentView gives back only 0 or 1, so an odd value does not survive the round trip.
void MainWindow::applyViewMode(qint16 index)
{
    setCurrentView(index == 0 ? ListViewMode::List : ListViewMode::Report);
}

qint16 MainWindow::currentView() const
{
    return m_view == ListViewMode::List ? 0 : 1;
}

core::PictureActionCaption& MainWindow::pictureActionCaption()
{
    return *m_pictureActionRunner;
}

// Shares the Refresh command and so its exception: while a set's name is being edited, nothing is
// reloaded.
void MainWindow::rebuildSetList()
{
    onRefreshTriggered();
}

void MainWindow::applySetCommandRule()
{
    const bool enabled = m_library.setCommandsEnabled();
    for (Tool which : {Tool::Rename, Tool::Delete, Tool::SetDefault}) {
        tool(which)->setEnabled(enabled);
    }
}

// Starts a click. If the press changes the selection, showPreviews sets the flag again before the
// release, and onSetListReleased then knows that the pictures are fresh. The position is kept for
// the double click, whose signal carries none.
void MainWindow::onSetListPressed(Qt::MouseButton button, QPoint position)
{
    (void)button;
    m_lastMouseDown = position;
    m_previewsDrawnSincePress = false;
}

void MainWindow::onSetListReleased(Qt::MouseButton button, QPoint position)
{
    // A click on a set shows it, even the set already selected: its pictures
    // may have changed on disk since. A click that selected it has drawn
    // them already.
    if (button == Qt::LeftButton && !m_previewsDrawnSincePress) {
        const std::optional<int> row = m_setListView->rowAt(position);
        if (row && row == m_library.selectedRow()) {
            showPreviews();
        }
    }
    applySetCommandRule();
    if (button == Qt::RightButton) {
        m_logoMenu->popup(m_setListView->mapToGlobal(position));
    }
}

void MainWindow::onSetListDoubleClicked()
{
    if (!m_setListView->rowAt(m_lastMouseDown)) {
        return;
    }
    if (m_program.settings.actionOnDoubleClick == core::DoubleClickAction::Install) {
        onSetDefaultTriggered();
    } else {
        onLogoManagerTriggered();
    }
}

void MainWindow::onFilesDropped(const QStringList& hostPaths)
{
    QStringList drivePaths;
    for (const QString& hostPath : hostPaths) {
        if (const std::optional<QString> drivePath = m_program.machine.drivePath(hostPath)) {
            drivePaths << *drivePath;
        }
    }
    m_library.importFolders(drivePaths);
}

bool MainWindow::choosePreviewPicture(int index)
{
    if (index < 0 || index > 2 || m_previews[index]->isEmpty()) {
        return false;
    }
    m_program.currentPicturePath = m_previews[index]->tag();
    return true;
}

void MainWindow::onPreviewReleased(int index, Qt::MouseButton button, Qt::MouseButtons stillHeld)
{
    if (!choosePreviewPicture(index)) {
        return;
    }
    if (stillHeld != Qt::NoButton) {
        return;
    }
    if (button == Qt::RightButton) {
        m_pictureActionRunner->showOpenWith(this, {m_bootPreviewAction});
    } else if (button == Qt::LeftButton) {
        m_pictureActionRunner->runDefaultAction(this);
    }
}

void MainWindow::onPreviewMenuRequested(int index, QPoint globalPosition)
{
    if (!choosePreviewPicture(index)) {
        return;
    }
    // The right click's pop-up, with the same window commands, at the box.
    m_pictureActionRunner->showOpenWith(this, {m_bootPreviewAction}, globalPosition);
}

namespace {

// Posted when the window is shown, below the priority of the window's first
// paint, so that it arrives once that paint is done.
const QEvent::Type previewsReleased = QEvent::Type(QEvent::registerEventType());

} // namespace

void MainWindow::holdPreviewsUntilShown()
{
    m_previewsHeld = true;
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_previewsHeld) {
        QCoreApplication::postEvent(this, new QEvent(previewsReleased), Qt::LowEventPriority - 1);
    }
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == previewsReleased) {
        m_previewsHeld = false;
        if (m_previewsWanted) {
            m_previewsWanted = false;
            showPreviews();
        }
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::showPreviews()
{
    if (m_previewsHeld) {
        m_previewsWanted = true;
        return;
    }
    PaintingHeldBack first(m_previews[0]);
    PaintingHeldBack second(m_previews[1]);
    PaintingHeldBack third(m_previews[2]);
    m_installer.drawSetPreviews();
    m_previewsDrawnSincePress = true;
}

void MainWindow::setBusy(bool busy)
{
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

void MainWindow::setCurrentSettingTools(install::ToolState state)
{
    const bool enabled = state == install::ToolState::Enabled;
    m_logoMenu->menuAction()->setEnabled(enabled);
    tool(Tool::Random)->setEnabled(enabled);
}

} // namespace vistamond::ui
