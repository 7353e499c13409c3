// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIdentityProxyModel>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <optional>

class QItemSelectionModel;
class QListView;
class QStackedLayout;
class QTreeView;
class QAbstractItemView;

namespace vistamond::library {
class SetListModel;
}

namespace vistamond::ui {

// Shows the small icon of each set from the image list, by the item's icon
// key.
class ImageListProxy : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

enum class ListViewMode { List, Report };

// The set list on the screen: one list in two modes, list (names in columns)
// and report (one column headed "Logoset name"), with the same items and the
// same selection in both. The selection is the set list model's own: the
// view reports the user's changes to it and follows the model's. Its mouse
// and key events are reported as the window's handlers need them; editing a
// name starts only when the window asks; folders dropped on it arrive as
// host paths.
class SetListView : public QWidget {
    Q_OBJECT
public:
    SetListView(library::SetListModel& list, QWidget* parent = nullptr);

    void setMode(ListViewMode mode);
    ListViewMode mode() const { return m_mode; }

    // The report mode's one column.
    void setColumnWidth(int width);
    int columnWidth() const;

    // The view of the current mode, and both.
    QAbstractItemView* currentView() const;
    QListView* listView() const { return m_listView; }
    QTreeView* reportView() const { return m_reportView; }

    // The row of the item at a position of this widget, if any.
    std::optional<int> rowAt(QPoint position) const;

    // Starts the in-place edit of a row's text.
    void editRow(int row);
    bool isEditing() const;

    void focusList();

Q_SIGNALS:
    // An item clicked, or the item a key moved the selection to.
    void itemClicked(int row);
    void mousePressed(Qt::MouseButton button, QPoint position);
    void mouseReleased(Qt::MouseButton button, QPoint position);
    void doubleClicked();
    void keyReleased(int key);
    // The local files and folders of a drop that carried a URL list, as host
    // paths in the drop's order.
    void filesDropped(const QStringList& hostPaths);
    void editStarted(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followModelSelection();
    void reportViewSelection();

    library::SetListModel& m_list;
    ImageListProxy* m_proxy;
    QItemSelectionModel* m_selection;
    QListView* m_listView;
    QTreeView* m_reportView;
    QStackedLayout* m_stack;
    ListViewMode m_mode = ListViewMode::List;
    bool m_syncing = false;
    bool m_editing = false;
};

} // namespace vistamond::ui
