// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>

class QItemSelectionModel;
class QListView;
class QStackedLayout;
class QTreeView;
class QAbstractItemView;

namespace vistamond::library {
class LogoLibrary;
}

namespace vistamond::ui {

// Draws each set with the small icon of the image list that its icon key
// names. Every item is given the same size, that of the widest name, so
// that a view with uniform item sizes lays out tens of thousands of sets
// without measuring each; the widest name is found again only after the
// names change (invalidate()).
class ImageListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Forgets the measured size; true when there was one.
    bool invalidate();

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    mutable QSize m_size;
    mutable QFont m_font;
    // The names painted since the size was measured, each checked once.
    mutable QSet<QString> m_checked;
};

enum class ListViewMode { List, Report };

// The set list on the screen: one list in two modes, list (names in columns)
// and report (one column headed "Logoset name"), with the same items and the
// same selection in both: the library's selection model. Its mouse
// events are reported as the window's handlers need them (its keys are the
// window's tool shortcuts); editing a
// name starts only when the window asks; folders dropped on it arrive as
// host paths.
class SetListView : public QWidget {
    Q_OBJECT
public:
    explicit SetListView(library::LogoLibrary& library, QWidget* parent = nullptr);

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
    void mousePressed(Qt::MouseButton button, QPoint position);
    void mouseReleased(Qt::MouseButton button, QPoint position);
    void doubleClicked();
    // The local files and folders of a drop that carried a URL list, as host
    // paths in the drop's order.
    void filesDropped(const QStringList& hostPaths);
    void editStarted(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    library::LogoLibrary& m_library;
    QItemSelectionModel* m_selection;
    QListView* m_listView;
    QTreeView* m_reportView;
    QStackedLayout* m_stack;
    ListViewMode m_mode = ListViewMode::List;
    bool m_editing = false;
};

} // namespace vistamond::ui
