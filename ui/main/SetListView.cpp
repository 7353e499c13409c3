// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/SetListView.h"

#include "library/SetListModel.h"
#include "ui/common/Icons.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QTreeView>
#include <QUrl>

namespace vistamond::ui {

QVariant ImageListProxy::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DecorationRole) {
        const QString key =
            QIdentityProxyModel::data(index, library::SetListModel::IconKeyRole).toString();
        return imageListIcon(key);
    }
    return QIdentityProxyModel::data(index, role);
}

SetListView::SetListView(library::SetListModel& list, QWidget* parent)
    : QWidget(parent), m_list(list)
{
    m_proxy = new ImageListProxy(this);
    m_proxy->setSourceModel(&m_list);
    m_selection = new QItemSelectionModel(m_proxy, this);

    m_listView = new QListView(this);
    m_listView->setObjectName(QStringLiteral("MyListListMode"));
    m_listView->setViewMode(QListView::ListMode);
    m_listView->setFlow(QListView::TopToBottom);
    m_listView->setWrapping(true);
    m_listView->setResizeMode(QListView::Adjust);

    m_reportView = new QTreeView(this);
    m_reportView->setObjectName(QStringLiteral("MyListReportMode"));
    m_reportView->setRootIsDecorated(false);
    m_reportView->setItemsExpandable(false);
    m_reportView->setUniformRowHeights(true);
    m_reportView->setAllColumnsShowFocus(true);
    m_reportView->header()->setStretchLastSection(false);
    m_reportView->header()->setSectionsMovable(false);

    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_listView),
                                    static_cast<QAbstractItemView*>(m_reportView)}) {
        view->setModel(m_proxy);
        view->setSelectionModel(m_selection);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setIconSize(QSize(16, 16));
        // Editing starts only from the Rename command.
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        view->setDragDropMode(QAbstractItemView::DropOnly);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                [this] { m_editing = false; });
        connect(view, &QAbstractItemView::clicked, this,
                [this](const QModelIndex& index) { Q_EMIT itemClicked(index.row()); });
    }
    setAcceptDrops(true);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_listView);
    m_stack->addWidget(m_reportView);
    setFocusProxy(m_listView);

    connect(m_selection, &QItemSelectionModel::currentChanged, this,
            &SetListView::reportViewSelection);
    connect(m_selection, &QItemSelectionModel::selectionChanged, this,
            &SetListView::reportViewSelection);
    connect(&m_list, &library::SetListModel::selectionChanged, this,
            &SetListView::followModelSelection);
    connect(&m_list, &library::SetListModel::modelReset, this, &SetListView::followModelSelection);
    connect(&m_list, &library::SetListModel::rowsInserted, this,
            &SetListView::followModelSelection);
    connect(&m_list, &library::SetListModel::scrollToRequested, this,
            [this](int row) { currentView()->scrollTo(m_proxy->index(row, 0)); });
}

void SetListView::setMode(ListViewMode mode)
{
    const bool hadFocus = currentView()->hasFocus();
    m_mode = mode;
    m_stack->setCurrentWidget(currentView());
    setFocusProxy(currentView());
    if (const QModelIndex current = m_selection->currentIndex(); current.isValid())
        currentView()->scrollTo(current);
    if (hadFocus)
        currentView()->setFocus();
}

QAbstractItemView* SetListView::currentView() const
{
    return m_mode == ListViewMode::List ? static_cast<QAbstractItemView*>(m_listView)
                                        : static_cast<QAbstractItemView*>(m_reportView);
}

void SetListView::setColumnWidth(int width)
{
    m_reportView->setColumnWidth(0, width);
}

int SetListView::columnWidth() const
{
    return m_reportView->columnWidth(0);
}

std::optional<int> SetListView::rowAt(QPoint position) const
{
    QAbstractItemView* view = currentView();
    const QModelIndex index = view->indexAt(view->viewport()->mapFrom(this, position));
    if (!index.isValid())
        return std::nullopt;
    return index.row();
}

void SetListView::editRow(int row)
{
    const QModelIndex index = m_proxy->index(row, 0);
    if (!index.isValid())
        return;
    QAbstractItemView* view = currentView();
    view->scrollTo(index);
    view->setFocus();
    Q_EMIT editStarted(row);
    m_editing = true;
    view->edit(index);
}

bool SetListView::isEditing() const
{
    return m_editing;
}

void SetListView::focusList()
{
    currentView()->setFocus();
}

void SetListView::reportViewSelection()
{
    if (m_syncing)
        return;
    const QModelIndex current = m_selection->currentIndex();
    std::optional<int> row;
    if (current.isValid())
        row = current.row();
    const bool marked = current.isValid() && m_selection->isSelected(current);
    m_syncing = true;
    m_list.setSelection(row, marked ? library::Mark::Selected : library::Mark::NotSelected);
    m_syncing = false;
}

void SetListView::followModelSelection()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const std::optional<int> row = m_list.selectedRow();
    if (!row) {
        m_selection->clear();
    } else {
        const QModelIndex index = m_proxy->index(*row, 0);
        const QItemSelectionModel::SelectionFlags flags = m_list.isSelectedMarked()
                                                              ? QItemSelectionModel::ClearAndSelect
                                                              : QItemSelectionModel::Clear;
        m_selection->setCurrentIndex(index, flags | QItemSelectionModel::Current);
    }
    m_syncing = false;
}

bool SetListView::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* view = currentView();
    const bool onViewport = watched == view->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (onViewport) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint position = view->viewport()->mapTo(this, mouse->position().toPoint());
            // A press on empty space takes the mark off the selected item, as
            // the set commands expect; the item stays the selected one.
            if (!view->indexAt(mouse->position().toPoint()).isValid())
                m_selection->clearSelection();
            Q_EMIT mousePressed(mouse->button(), position);
            if (event->type() == QEvent::MouseButtonDblClick) {
                // Qt gives the second press as this event; the list's own
                // handling of it still runs, then the double-click follows.
                view->viewport()->removeEventFilter(this);
                QCoreApplication::sendEvent(view->viewport(), event);
                view->viewport()->installEventFilter(this);
                Q_EMIT doubleClicked();
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        if (onViewport) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint position = view->viewport()->mapTo(this, mouse->position().toPoint());
            // The list handles the release first (its click selects), so the
            // window sees the selection the release left.
            view->viewport()->removeEventFilter(this);
            QCoreApplication::sendEvent(view->viewport(), event);
            view->viewport()->installEventFilter(this);
            Q_EMIT mouseReleased(mouse->button(), position);
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (watched == view && !isEditing()) {
            // A key that moves the selection to another item (arrows, Home,
            // End, Page keys, typing a name) reports that item as clicked,
            // as a mouse click on it would; the list handles the key first.
            const std::optional<int> before = m_list.selectedRow();
            const bool markedBefore = m_list.isSelectedMarked();
            view->removeEventFilter(this);
            QCoreApplication::sendEvent(view, event);
            view->installEventFilter(this);
            // The delivery above already passed a key the list left to its
            // parents; accepting it here keeps it from going round again.
            event->accept();
            const std::optional<int> after = m_list.selectedRow();
            if (after && m_list.isSelectedMarked() && (after != before || !markedBefore))
                Q_EMIT itemClicked(*after);
            return true;
        }
        break;
    case QEvent::KeyRelease:
        if (watched == view) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat() && !isEditing())
                Q_EMIT keyReleased(key->key());
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (onViewport) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        break;
    case QEvent::Drop:
        if (onViewport) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasUrls()) {
                drop->ignore();
                return true;
            }
            QStringList paths;
            for (const QUrl& url : drop->mimeData()->urls()) {
                if (url.isLocalFile())
                    paths << url.toLocalFile();
            }
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            Q_EMIT filesDropped(paths);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vistamond::ui
