// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Pickers.h"

#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"
#include "platform/Machine.h"
#include "ui/common/MachineFolderModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace vistamond::ui {

namespace {

// Runs two dialogs over a machine's drives and folders, one choosing a folder and one an existing
// file, and reads the filter text of the second. In the file dialog, a change of the tree's
// current item sets currentFolder and refills the file list; another filter entry or a typed
// wildcard refills it too. The Open button and an activated list item both end in openTypedName,
// which alone sets the chosen path and accepts the dialog. The free functions at the end of each
// part keep the picker on the stack and return its choice by value, empty after a cancel.
const auto dialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The parent owns the tree, but setModel does not hand over the model, which needs an owner of its
// own. Setting the model also creates the selection model, so callers can connect to it as soon as
// this returns.
QTreeView* makeFolderTree(MachineFolderModel* model, QWidget* parent)
{
    auto* tree = new QTreeView(parent);
    tree->setObjectName(QStringLiteral("FolderTree"));
    tree->setModel(model);
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    return tree;
}

// Opens every branch above the item and makes it the selected one.
void revealInTree(QTreeView* tree, const QModelIndex& index)
{
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) {
        tree->expand(above);
    }
    // When the item was not current yet, this emits currentChanged, which enables OK in the folder
    // picker and fills the list in the file picker.
    tree->setCurrentIndex(index);
    tree->scrollTo(index);
}

// "C:\" is a root: three characters ending in ":\". "C:" and "C:\A" are not.
bool isRoot(const QString& drivePath)
{
    return drivePath.size() == 3 && drivePath.endsWith(QLatin1String(":\\"));
}

// A drive root already ends in a backslash, so "C:\" and "A" give "C:\A", while "C:\Temp" and "A"
// give "C:\Temp\A".
QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('\\')) ? folder + name : folder + QLatin1Char('\\') + name;
}

// Without a backslash lastIndexOf gives -1, so the cut starts at 0 and the whole text is returned.
QString fileTitleOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace

FolderPicker::FolderPicker(const platform::Machine& machine, const QString& title, QWidget* owner)
    : QDialog(owner, dialogFlags)
{
    setObjectName(QStringLiteral("FolderPicker"));
    setWindowTitle(tr("Browse for Folder"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(title, this);
    caption->setObjectName(QStringLiteral("Title"));
    caption->setWordWrap(true);
    layout->addWidget(caption);

    model = new MachineFolderModel(machine, this);
    tree = makeFolderTree(model, this);
    layout->addWidget(tree, 1);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // OK stays off until the tree has a valid current item, so that pressing it cannot return an
    // empty choice.
    ok->setEnabled(false);
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, ok](const QModelIndex& current) { ok->setEnabled(current.isValid()); });
    connect(tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double-click opens a branch; one without folders is the choice.
        if (model->canFetchMore(index)) {
            // Fetched before hasChildren is asked, so that the answer does not rest on a branch
            // that has not been read yet.
            model->fetchMore(index);
        }
        if (!model->hasChildren(index)) {
            accept();
        }
    });
    resize(320, 380);
}

bool FolderPicker::selectFolder(const QString& drivePath)
{
    const QModelIndex index = model->indexOfPath(drivePath);
    if (!index.isValid()) {
        return false;
    }
    revealInTree(tree, index);
    return true;
}

QString FolderPicker::chosenFolder() const
{
    return model->drivePath(tree->currentIndex());
}

QString browseForFolder(QWidget* owner, const QString& title, const platform::Machine& machine)
{
    FolderPicker picker(machine, title, owner);
    if (picker.exec() != QDialog::Accepted) {
        return {};
    }
    return picker.chosenFolder();
}

// The text is brought to end in "|", so a split of complete pairs has an odd number of parts.
// "A|*.a;*.b" becomes "A", "*.a;*.b" and "", and the loop runs once. In "A|*.a|B" there are four
// parts; at i = 2 the test 3 < 3 fails and "B" is dropped. An empty filter gives an empty list.
QList<OpenFilter> parseOpenFilter(const QString& filter)
{
    QString text = filter;
    if (!text.endsWith(QLatin1Char('|'))) {
        text += QLatin1Char('|');
    }
    const QStringList parts = text.split(QLatin1Char('|'));
    QList<OpenFilter> result;
    // The last part is the empty text after the final "|".
    for (qsizetype i = 0; i + 1 < parts.size() - 1; i += 2) {
        OpenFilter entry;
        entry.description = parts[i];
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            // SkipEmptyParts drops empty pieces but not blank ones, as in "*.a; ;*.b"; those are
            // empty only after trimming.
            if (!trimmed.isEmpty()) {
                entry.patterns.push_back(trimmed);
            }
        }
        result.push_back(entry);
    }
    return result;
}

// One matching pattern is enough, and an entry without patterns offers nothing.
bool filterOffers(const OpenFilter& filter, const QString& name, bool hostExecutable)
{
    for (const QString& pattern : filter.patterns) {
        if (platform::matchesWildcard(pattern, name)) {
            return true;
        }
        // The pattern as a whole is compared, so "*.EXE" also offers an executable named "tool",
        // but "t*.exe" does not.
        if (hostExecutable && pattern.compare(QLatin1String("*.exe"), Qt::CaseInsensitive) == 0 &&
            !name.contains(QLatin1Char('.'))) {
            return true;
        }
    }
    return false;
}

// The machine is kept by reference and must outlive the dialog. The signals are connected after
// the filter list is filled, since adding its first entry changes the current index, and before
// the first setFolder, so that the tree's selection is already followed.
OpenFilePicker::OpenFilePicker(const platform::Machine& machine, const QString& filter,
                               const QString& title, const QString& initialFolder, QWidget* owner)
    : QDialog(owner, dialogFlags), machine(machine), entries(parseOpenFilter(filter))
{
    setObjectName(QStringLiteral("OpenFilePicker"));
    setWindowTitle(title.isEmpty() ? tr("Open") : title);

    model = new MachineFolderModel(machine, this);
    auto* splitter = new QSplitter(this);
    tree = makeFolderTree(model, splitter);
    files = new QListWidget(splitter);
    files->setObjectName(QStringLiteral("FileList"));
    // fillFiles sorts the names itself, and the list keeps the order in which they are added.
    files->setSortingEnabled(false);
    // The indexes follow the order of creation: the tree is 0 and the file list 1, and they share
    // extra width 2 to 3.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);

    auto* nameLabel = new QLabel(tr("File &name:"), this);
    fileName = new QLineEdit(this);
    fileName->setObjectName(QStringLiteral("FileName"));
    nameLabel->setBuddy(fileName);
    auto* typeLabel = new QLabel(tr("Files of &type:"), this);
    filters = new QComboBox(this);
    filters->setObjectName(QStringLiteral("FileType"));
    typeLabel->setBuddy(filters);
    // Added in the order of entries, because fillFiles uses the list's current index to look up
    // the entry.
    for (const OpenFilter& entry : entries) {
        filters->addItem(entry.description);
    }

    auto* open = new QPushButton(tr("&Open"), this);
    open->setObjectName(tr("Open"));
    open->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(tr("Cancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(splitter, 0, 0, 1, 3);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(fileName, 1, 1);
    grid->addWidget(open, 1, 2);
    grid->addWidget(typeLabel, 2, 0);
    grid->addWidget(filters, 2, 1);
    grid->addWidget(cancel, 2, 2);
    grid->setRowStretch(0, 1);

    connect(open, &QPushButton::clicked, this, &OpenFilePicker::openTypedName);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { folderActivated(current); });
    // A click on the item that is already current emits no currentItemChanged, so this connection
    // puts its name back after the user has typed something else.
    connect(files, &QListWidget::itemClicked, this, &OpenFilePicker::fileClicked);
    connect(files, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { fileClicked(item); });
    connect(files, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The name goes into the box first, because openTypedName reads its choice from there.
        fileClicked(item);
        openTypedName();
    });
    connect(filters, &QComboBox::currentIndexChanged, this, [this] {
        // Must be cleared before the refill, since fillFiles prefers a typed pattern to the chosen
        // entry.
        typedPattern.clear();
        fillFiles();
    });

    // The initial folder is tried first, then the fixed drives in turn until one opens, and last
    // the first drive of whatever type.
    bool opened = !initialFolder.isEmpty() && setFolder(initialFolder);
    for (const platform::Drive& drive : machine.drives()) {
        if (opened) {
            break;
        }
        if (drive.type == platform::DriveType::Fixed) {
            opened = setFolder(QString(drive.letter) + QStringLiteral(":\\"));
        }
    }
    if (!opened && !machine.drives().isEmpty()) {
        setFolder(QString(machine.drives().first().letter) + QStringLiteral(":\\"));
    }
    resize(560, 380);
    fileName->setFocus();
}

// A folder that is not found leaves the shown one as it was.
bool OpenFilePicker::setFolder(const QString& drivePath)
{
    const QModelIndex index = model->indexOfPath(drivePath);
    if (!index.isValid()) {
        return false;
    }
    revealInTree(tree, index);
    // Selecting an item that is already current emits no change.
    folderActivated(index);
    return true;
}

void OpenFilePicker::folderActivated(const QModelIndex& index)
{
    const QString path = model->drivePath(index);
    // When setFolder moves the tree, this runs twice, from the signal and from the direct call;
    // the second run stops here, so the list is filled once. Choosing the shown folder again also
    // keeps a typed pattern.
    if (path.isEmpty() || path == currentFolder) {
        return;
    }
    currentFolder = path;
    typedPattern.clear();
    fillFiles();
}

// The list is emptied before anything can fail, so a folder that cannot be listed shows no files
// rather than those of the folder before.
void OpenFilePicker::fillFiles()
{
    files->clear();
    if (currentFolder.isEmpty()) {
        return;
    }
    const auto listed = platform::list(machine, joinPath(currentFolder, QStringLiteral("*.*")), 0);
    if (!listed) {
        return;
    }
    OpenFilter active;
    // A typed pattern comes first, then the chosen filter entry, and "*.*" when the filter list
    // has no entry.
    if (!typedPattern.isEmpty()) {
        active.patterns = {typedPattern};
    } else if (filters->currentIndex() >= 0) {
        active = entries[filters->currentIndex()];
    } else {
        active.patterns = {QStringLiteral("*.*")};
    }

    // Only a name without an extension needs asking whether it can be run.
    QStringList names;
    for (const platform::ListEntry& entry : *listed) {
        const bool executable =
            !entry.name.contains(QLatin1Char('.')) &&
            platform::isExecutable(machine, joinPath(currentFolder, entry.name));
        if (filterOffers(active, entry.name, executable)) {
            names.push_back(entry.name);
        }
    }
    // Ignoring case puts "a.txt" before "B.txt"; a plain comparison would put capitals first.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString& name : names) {
        // Passing the list as parent appends the item and gives the list its ownership.
        new QListWidgetItem(icon, name, files);
    }
}

QStringList OpenFilePicker::offeredFiles() const
{
    QStringList names;
    for (int row = 0; row < files->count(); ++row) {
        names.push_back(files->item(row)->text());
    }
    return names;
}

// A null item, which currentItemChanged gives when no item is current, leaves the typed name
// alone.
void OpenFilePicker::fileClicked(QListWidgetItem* item)
{
    if (item) {
        fileName->setText(item->text());
    }
}

void OpenFilePicker::openTypedName()
{
    const QString typed = fileName->text().trimmed();
    if (typed.isEmpty()) {
        return;
    }
    // A wildcard is tested before any path is built: "*.txt" narrows the list of the current
    // folder and the dialog stays open.
    if (typed.contains(QLatin1Char('*')) || typed.contains(QLatin1Char('?'))) {
        typedPattern = typed;
        fillFiles();
        return;
    }
    QString path;
    // With "C:\Temp" shown, "D:\a.txt" is taken as it stands, "\a.txt" becomes "C:\a.txt" on the
    // current drive, and "a.txt" becomes "C:\Temp\a.txt".
    if (typed.size() >= 2 && typed.at(1) == QLatin1Char(':')) {
        path = typed;
    } else if (typed.startsWith(QLatin1Char('\\'))) {
        path = currentFolder.left(2) + typed;
    } else {
        path = joinPath(currentFolder, typed);
    }

    const auto info = platform::entryInfo(machine, path);
    if (info && info->isFolder) {
        fileName->clear();
        // currentFolder holds no trailing backslash except for a root, so "C:\Temp\" is cut to
        // "C:\Temp" while "C:\" stays whole.
        setFolder(isRoot(path) || !path.endsWith(QLatin1Char('\\')) ? path : path.chopped(1));
        return;
    }
    if (!info) {
        QMessageBox::warning(
            this, windowTitle(),
            tr("%1\nFile not found.\nPlease verify the correct file name was given.").arg(typed));
        return;
    }
    // Set just before accepting, so chosenPath stays empty when the dialog is cancelled.
    chosen = path;
    accept();
}

OpenDialogChoice showOpenDialog(QWidget* owner, const platform::Machine& machine,
                                const QString& filter, const QString& title,
                                const QString& initialFolder)
{
    OpenFilePicker picker(machine, filter, title, initialFolder, owner);
    if (picker.exec() != QDialog::Accepted) {
        return {};
    }
    return {picker.chosenPath(), fileTitleOf(picker.chosenPath())};
}

} // namespace vistamond::ui
