// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Machine.h"

#include <QAbstractItemModel>
#include <QString>

#include <memory>
#include <vector>

namespace vistamond::ui {

// The folder tree of the machine as the pickers show it: the drives at the
// top (the host's own folders appear under the drive that maps them, Z: on
// an ordinary machine), each with its folders below, read when a branch is
// first opened. Hidden and system folders are not shown, as in the listing.
class MachineFolderModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // The role under which an item gives its drive path.
    static constexpr int DrivePathRole = Qt::UserRole + 1;

    explicit MachineFolderModel(const platform::Machine& machine, QObject* parent = nullptr);
    ~MachineFolderModel() override;

    // The drive path an item stands for: "C:\" for a drive, a folder path
    // without a trailing "\" below it. Empty for an invalid index.
    QString drivePath(const QModelIndex& index) const;

    // The item of a drive path, reading the folders on the way; names are
    // matched without regard to case, the exact spelling preferred. An
    // invalid index when the drive or a folder of the path is not there.
    QModelIndex indexOfPath(const QString& drivePath);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node;

    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(Node* node) const;

    const platform::Machine& m_machine;
    std::vector<std::unique_ptr<Node>> m_drives;
};

} // namespace vistamond::ui
