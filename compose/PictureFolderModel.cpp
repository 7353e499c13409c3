// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/PictureFolderModel.h"

#include "core/FileServices.h"
#include "core/PathHelpers.h"
#include "core/Program.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"

#include <algorithm>

namespace vistamond::compose {

// Backs a list view of one folder's subfolders and pictures, and carries out on disk the renames
// and moves between folders that the user makes in it. fill turns a disk listing into sorted rows
// and swaps them in as one model reset, while enter first sets the current folder and then fills
// from it. Rows hold bare names, and every path is made by joining a name to the current folder,
// so the rows must come from that folder before an entry is renamed, opened or checked on disk.
bool isPictureName(const QString& path)
{
    const QString ext = path.right(4).toUpper();
    return ext == QStringLiteral(".SYS") || ext == QStringLiteral(".BMP") ||
           ext == QStringLiteral(".GIF") || ext == QStringLiteral(".JPG");
}

namespace {

const QString dotDot = QStringLiteral("..");
constexpr qint16 captionMaximum = 30;

// The folder above a folder path that ends with "\", itself ending with "\".
QString parentFolder(const QString& folder)
{
    QString path = folder;
    if (path.endsWith(QLatin1Char('\\'))) {
        path.chop(1);
    }
    // "C:\PICS\OLD\" has lost its last backslash by now, so the last one left is at index 7 and
    // the result is "C:\PICS\".
    const qsizetype at = path.lastIndexOf(QLatin1Char('\\'));
    // A drive root ends here: "C:\" was cut to "C:", which holds no backslash, so the root comes
    // back as its own parent.
    if (at < 0) {
        return core::withTrailingBackslash(path);
    }
    return path.left(at + 1);
}

// Ascending without regard to case; names that compare equal keep the order
// in which the listing gave them.
void sortNames(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

QString iconKey(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Folder:
        return QStringLiteral("closed");
    case EntryKind::Logo:
        return QStringLiteral("sys");
    case EntryKind::Picture:
        return QStringLiteral("im");
    }
    return {};
}

// A new name is one name in the folder shown; a separator in it would move
// the entry elsewhere instead of renaming it.
bool isOneName(const QString& text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char('\\')) &&
           !text.contains(QLatin1Char('/')) && text != dotDot && text != QStringLiteral(".");
}

} // namespace

PictureFolderModel::PictureFolderModel(core::Program& program, QObject* parent)
    : QAbstractListModel(parent), m_program(program)
{
}

void PictureFolderModel::setIconProvider(IconProvider provider)
{
    m_icons = std::move(provider);
    // With no rows the last index would be row -1, which is no valid range to report to a view.
    if (!m_entries.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_entries.size()) - 1), {Qt::DecorationRole});
    }
}

int PictureFolderModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which would be one of the rows, has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PictureFolderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return {};
    }
    const Entry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return entry.name;
    case Qt::DecorationRole:
        // Until a provider is set the role gives an invalid variant, which a view takes as no
        // icon.
        return m_icons ? QVariant(m_icons(iconKey(entry.kind))) : QVariant();
    case IconKeyRole:
        return iconKey(entry.kind);
    default:
        return {};
    }
}

Qt::ItemFlags PictureFolderModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    // ".." stands for the folder above: renaming it would rename the parent
    // of the folder shown.
    if (index.isValid() && !isParentEntry(index.row())) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool PictureFolderModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || isParentEntry(index.row())) {
        return false;
    }
    const QString newName = value.toString();
    Entry& entry = m_entries[index.row()];
    // An editor closed without a change counts as success, with no disk access and no signal.
    if (newName == entry.name) {
        return true;
    }
    const QString folder = core::withTrailingBackslash(m_currentFolder);
    // The name is checked first, and the short circuit keeps a refused name from ever reaching the
    // move on disk.
    if (!isOneName(newName) ||
        !platform::moveEntry(m_program.machine, folder + entry.name, folder + newName).ok()) {
        Q_EMIT renameFailed();
        return false;
    }
    // Only the name changes here. The row keeps its place and its kind, so "a.bmp" renamed to
    // "z.sys" is sorted and marked as a logo only after the next fill.
    entry.name = newName;
    Q_EMIT dataChanged(index, index);
    Q_EMIT renamed(newName);
    return true;
}

platform::Status PictureFolderModel::fill(const QString& path)
{
    const QString folder = core::withTrailingBackslash(path);
    const auto listing = platform::list(m_program.machine, folder, platform::Attribute::Directory);
    // The rows are gathered apart from m_entries. A failed listing leaves this list empty, and the
    // reset below then clears the view.
    QList<Entry> entries;
    if (listing.ok()) {
        QStringList folders;
        QStringList pictures;
        bool hasParent = false;
        for (const platform::ListEntry& item : listing.value()) {
            if (item.name == QStringLiteral(".")) {
                continue;
            }
            if (item.attributes & platform::Attribute::Directory) {
                if (item.name == dotDot) {
                    hasParent = true;
                } else {
                    folders.append(item.name);
                }
            } else if (isPictureName(folder + item.name)) {
                pictures.append(item.name);
            }
        }
        sortNames(folders);
        sortNames(pictures);
        // ".." leads the folders, whatever characters other names begin with.
        if (hasParent) {
            entries.append({dotDot, EntryKind::Folder});
        }
        for (const QString& name : std::as_const(folders)) {
            entries.append({name, EntryKind::Folder});
        }
        for (const QString& name : std::as_const(pictures)) {
            // Names in this list have already passed isPictureName, so the ending .SYS alone tells
            // a logo from the other pictures.
            const bool logo = name.toUpper().endsWith(QStringLiteral(".SYS"));
            entries.append({name, logo ? EntryKind::Logo : EntryKind::Picture});
        }
    }
    // The reset makes views drop their indexes and selection, so a caller that wants a row kept
    // must find it again by name, as with rowOf.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    return listing.ok() ? platform::Status::success() : listing.status();
}

void PictureFolderModel::refresh()
{
    fill(m_currentFolder);
}

QString PictureFolderModel::name(int row) const
{
    // A row out of range gives an empty name, so isParentEntry is false for -1 and entryPath then
    // gives the folder itself.
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).name : QString();
}

EntryKind PictureFolderModel::kind(int row) const
{
    // Picture is also the answer for a row out of range, so it does not prove that the row exists.
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).kind : EntryKind::Picture;
}

bool PictureFolderModel::isParentEntry(int row) const
{
    return name(row) == dotDot;
}

QString PictureFolderModel::entryPath(int row) const
{
    return core::withTrailingBackslash(m_currentFolder) + name(row);
}

bool PictureFolderModel::isFolderOnDisk(int row) const
{
    // The trailing backslash makes fileExists ask for a folder's own entries: a plain file of that
    // name gives false, and a hidden folder still counts.
    return core::fileExists(m_program, entryPath(row) + QLatin1Char('\\'), core::foldersMask);
}

bool PictureFolderModel::isPlainFileOnDisk(int row) const
{
    // Without the backslash and with the plain mask, a folder gives false, and so does a hidden or
    // system file.
    return core::fileExists(m_program, entryPath(row), core::plainFilesMask);
}

int PictureFolderModel::rowOf(const QString& text) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).name == text) {
            return row;
        }
    }
    return -1;
}

void PictureFolderModel::enter(const QString& folder)
{
    m_currentFolder = folder;
    fill(m_currentFolder);
}

Opened PictureFolderModel::open(int row)
{
    // This comes before the disk check because ".." has to shorten the current path; entered as a
    // folder it would append "..\" to it.
    if (isParentEntry(row)) {
        enter(parentFolder(m_currentFolder));
        return Opened::Folder;
    }
    if (isFolderOnDisk(row)) {
        enter(entryPath(row) + QLatin1Char('\\'));
        return Opened::Folder;
    }
    // Whatever is not a folder on disk now ends here, even an entry deleted since the listing, so
    // File does not promise that the file exists.
    return Opened::File;
}

bool PictureFolderModel::goUp()
{
    // A drive root such as "C:\" has three characters; an empty path stops here too.
    if (m_currentFolder.size() <= 3) {
        return false;
    }
    enter(parentFolder(m_currentFolder));
    return true;
}

QString PictureFolderModel::folderCaption(CaptionForm form) const
{
    const QString whole =
        m_currentFolder.endsWith(QLatin1Char('\\')) ? m_currentFolder.chopped(1) : m_currentFolder;
    // A path of 40 characters is searched for a backslash from index 15 on, so at most 25
    // characters follow the first three and the dots: 31 in all, one over the maximum.
    return form == CaptionForm::Shortened ? core::shortenPath(whole, captionMaximum) : whole;
}

} // namespace vistamond::compose
