// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/SetListModel.h"

#include <QCoreApplication>

namespace vistamond::library {

// Holds the logo sets as a flat list of rows and announces changes through the model signals that
// attached views follow. Label changes emit one shared signal, which does not say which label
// changed. Text typed in a view is not stored by setData: it goes out as a request, and a row's
// text changes when a caller uses setItem or setItems.
SetListModel::SetListModel(QObject* parent) : QAbstractListModel(parent) {}

std::optional<int> SetListModel::findText(const QString& text) const
{
    for (int row = 0; row < count(); ++row) {
        if (m_items.at(row).text == text) {
            return row;
        }
    }
    return std::nullopt;
}

void SetListModel::setItems(QList<SetItem> items)
{
    // A reset invalidates every index and drops the views' selection, so LogoLibrary::showListing
    // selects the default set again afterwards.
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void SetListModel::clear()
{
    setItems({});
}

int SetListModel::append(const SetItem& item)
{
    // Taken before the list grows: with 3 items the new one gets row 3.
    const int row = count();
    beginInsertRows({}, row, row);
    m_items.append(item);
    endInsertRows();
    return row;
}

void SetListModel::setItem(int row, const SetItem& item)
{
    // The row must already exist, from 0 to count() - 1.
    m_items[row] = item;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}

void SetListModel::remove(int row)
{
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

void SetListModel::setCountLabel(const Label& label)
{
    m_countLabel = label;
    Q_EMIT labelsChanged();
}

void SetListModel::setDefaultSetLabel(const Label& label)
{
    m_defaultSetLabel = label;
    Q_EMIT labelsChanged();
}

void SetListModel::setKindLabel(const Label& label)
{
    m_kindLabel = label;
    Q_EMIT labelsChanged();
}

void SetListModel::setDefaultSetCaption(const QString& caption)
{
    // Working on a copy keeps the colour, tool tip and visibility.
    Label label = m_defaultSetLabel;
    label.caption = caption;
    setDefaultSetLabel(label);
}

void SetListModel::setKindCaption(const QString& caption)
{
    Label label = m_kindLabel;
    label.caption = caption;
    setKindLabel(label);
}

int SetListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a set, which has no rows below it.
    return parent.isValid() ? 0 : count();
}

QVariant SetListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    const SetItem& item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return item.text;
    case IconKeyRole:
        return item.iconKey;
    default:
        return {};
    }
}

QVariant SetListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return QCoreApplication::translate("Library", "Logoset name");
    }
    return {};
}

Qt::ItemFlags SetListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        // The invalid index is the list itself, so drops land on the list and not on a set.
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

bool SetListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= count()) {
        return false;
    }
    // The result is false even though the request went out, because nothing was stored here.
    Q_EMIT labelEditRequested(index.row(), value.toString());
    return false;
}

} // namespace vistamond::library
