// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/MachineFolderModel.h"

#include "platform/Attributes.h"
#include "platform/Listing.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <algorithm>

namespace vistamond::ui {

// Shows the drives and folders of a machine as a tree of one column, read one folder at a time.
// The constructor makes a node for each drive; fetchMore() lists a folder once and adds its
// children, and index(), rowCount() and data() then answer from the nodes in memory. Each model
// index carries a bare pointer to its node, so nodes stay in place as long as the model lives, and
// a node's row must equal its position among its siblings. Drives have no parent node, which
// stands for the invisible root. indexOfPath() uses fetchMore() to reach branches not yet opened.
struct MachineFolderModel::Node {
    Node* parent = nullptr;
    int row = 0;
    QString name;
    QString path;
    bool isDrive = false;
    platform::DriveType driveType = platform::DriveType::Fixed;
    bool fetched = false;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

// Only a drive's path ends in a backslash, so "C:\" and "A" give "C:\A", and "C:\A" and "B" give
// "C:\A\B". fetchMore() builds its search pattern the same way.
QString childPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('\\')) ? folder + name : folder + QLatin1Char('\\') + name;
}

QIcon driveIcon(platform::DriveType type)
{
    QStyle* style = QApplication::style();
    switch (type) {
    case platform::DriveType::Removable:
        return style->standardIcon(QStyle::SP_DriveFDIcon);
    case platform::DriveType::Cdrom:
        return style->standardIcon(QStyle::SP_DriveCDIcon);
    case platform::DriveType::Remote:
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    // There is no default case, so that a compiler can warn when a drive type is added without an
    // icon.
    case platform::DriveType::Fixed:
    case platform::DriveType::Ramdisk:
        break;
    }
    return style->standardIcon(QStyle::SP_DriveHDIcon);
}

} // namespace

// Keeps a reference to the machine, which must outlive the model because folders are listed from
// it later. The drives are read only here.
MachineFolderModel::MachineFolderModel(const platform::Machine& machine, QObject* parent)
    : QAbstractItemModel(parent), m_machine(machine)
{
    for (const platform::Drive& drive : machine.drives()) {
        auto node = std::make_unique<Node>();
        node->row = int(m_drives.size());
        node->name = QString(drive.letter) + QLatin1Char(':');
        node->path = node->name + QLatin1Char('\\');
        node->isDrive = true;
        node->driveType = drive.type;
        m_drives.push_back(std::move(node));
    }
}

// Defined where Node is complete, as destroying the unique_ptr members requires.
MachineFolderModel::~MachineFolderModel() = default;

MachineFolderModel::Node* MachineFolderModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex MachineFolderModel::indexOfNode(Node* node) const
{
    return node ? createIndex(node->row, 0, node) : QModelIndex();
}

QString MachineFolderModel::drivePath(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    return node ? node->path : QString();
}

QModelIndex MachineFolderModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0) {
        return {};
    }
    const auto& siblings = parent.isValid() ? nodeOf(parent)->children : m_drives;
    if (row >= int(siblings.size())) {
        return {};
    }
    // The index points to the node itself and not to its slot in the vector, so it stays valid
    // when the vector grows.
    return createIndex(row, 0, siblings[size_t(row)].get());
}

QModelIndex MachineFolderModel::parent(const QModelIndex& child) const
{
    const Node* node = nodeOf(child);
    return node ? indexOfNode(node->parent) : QModelIndex();
}

int MachineFolderModel::rowCount(const QModelIndex& parent) const
{
    // In Qt's tree models only column 0 has children.
    if (parent.column() > 0) {
        return 0;
    }
    return int(parent.isValid() ? nodeOf(parent)->children.size() : m_drives.size());
}

int MachineFolderModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant MachineFolderModel::data(const QModelIndex& index, int role) const
{
    const Node* node = nodeOf(index);
    if (!node) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return node->name;
    case Qt::DecorationRole:
        return node->isDrive ? driveIcon(node->driveType)
                             : QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    case DrivePathRole:
        return node->path;
    default:
        return {};
    }
}

bool MachineFolderModel::hasChildren(const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    if (!node) {
        return !m_drives.empty();
    }
    // A branch that was never opened may hold folders; it shows its mark
    // until opening it shows that it holds none.
    return !node->fetched || !node->children.empty();
}

// False for the root, as the drives are there from the start.
bool MachineFolderModel::canFetchMore(const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    return node && !node->fetched;
}

void MachineFolderModel::fetchMore(const QModelIndex& parent)
{
    Node* node = nodeOf(parent);
    if (!node || node->fetched) {
        return;
    }
    // Set before the listing, so a folder is read at most once, even when the listing fails or a
    // view calls back during the signals below.
    node->fetched = true;
    const auto entries = platform::list(m_machine, childPath(node->path, QStringLiteral("*.*")),
                                        platform::Attribute::Directory);
    QStringList names;
    if (entries) {
        for (const platform::ListEntry& entry : *entries) {
            // Entries that aren't folders are dropped. "." and ".." would lead back to the folder
            // itself and its parent and make the tree endless.
            if ((entry.attributes & platform::Attribute::Directory) == 0 ||
                entry.name == QLatin1String(".") || entry.name == QLatin1String("..")) {
                continue;
            }
            names.push_back(entry.name);
        }
    }
    // Names that differ only in case compare as equal at first; the exact comparison then settles
    // their order, "Music" before "music".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    if (names.isEmpty()) {
        // The branch mark goes away now that the branch is known to be empty.
        Q_EMIT dataChanged(parent, parent);
        return;
    }
    // Views must be told before the nodes change, and the last row is included: three names are
    // rows 0 to 2. An empty list has returned above, since it has no valid range.
    beginInsertRows(parent, 0, int(names.size()) - 1);
    for (const QString& name : names) {
        auto child = std::make_unique<Node>();
        child->parent = node;
        child->row = int(node->children.size());
        child->name = name;
        child->path = childPath(node->path, name);
        node->children.push_back(std::move(child));
    }
    endInsertRows();
}

QModelIndex MachineFolderModel::indexOfPath(const QString& drivePath)
{
    const auto parts = platform::splitDrivePath(drivePath);
    if (!parts) {
        return {};
    }
    Node* current = nullptr;
    for (const auto& drive : m_drives) {
        if (drive->name.at(0) == parts->letter) {
            current = drive.get();
        }
    }
    if (!current) {
        return {};
    }
    for (const QString& component : parts->components) {
        if (component.isEmpty()) {
            continue;
        }
        // Does nothing for a folder that has been read before.
        fetchMore(indexOfNode(current));
        Node* match = nullptr;
        // The first match without regard to case is only remembered, and an exact one ends the
        // search. With "Docs" and "docs" present, "docs" finds the second and "DOCS" the first.
        for (const auto& child : current->children) {
            if (child->name == component) {
                match = child.get();
                break;
            }
            if (!match && child->name.compare(component, Qt::CaseInsensitive) == 0) {
                match = child.get();
            }
        }
        if (!match) {
            return {};
        }
        current = match;
    }
    // A path without components ends here with the drive itself.
    return indexOfNode(current);
}

} // namespace vistamond::ui
