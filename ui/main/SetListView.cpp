// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/SetListView.h"

#include "library/SetList.h"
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
            QIdentityProxyModel::data(index, library::SetList::IconKeyRole).toString();
        return imageListIcon(key);
    }
    return QIdentityProxyModel::data(index, role);
}

SetListView::SetListView(library::SetList& list, QWidget* parent) : QWidget(parent), list_(list)
{
    proxy_ = new ImageListProxy(this);
    proxy_->setSourceModel(&list_);
    selection_ = new QItemSelectionModel(proxy_, this);

    listView_ = new QListView(this);
    listView_->setObjectName(QStringLiteral("MyListListMode"));
    listView_->setViewMode(QListView::ListMode);
    listView_->setFlow(QListView::TopToBottom);
    listView_->setWrapping(true);
    listView_->setResizeMode(QListView::Adjust);

    reportView_ = new QTreeView(this);
    reportView_->setObjectName(QStringLiteral("MyListReportMode"));
    reportView_->setRootIsDecorated(false);
    reportView_->setItemsExpandable(false);
    reportView_->setUniformRowHeights(true);
    reportView_->setAllColumnsShowFocus(true);
    reportView_->header()->setStretchLastSection(false);
    reportView_->header()->setSectionsMovable(false);

    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(listView_),
                                    static_cast<QAbstractItemView*>(reportView_)}) {
        view->setModel(proxy_);
        view->setSelectionModel(selection_);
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
                [this] { editing_ = false; });
        connect(view, &QAbstractItemView::clicked, this,
                [this](const QModelIndex& index) { Q_EMIT itemClicked(index.row()); });
    }
    setAcceptDrops(true);

    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(listView_);
    stack_->addWidget(reportView_);
    setFocusProxy(listView_);

    connect(selection_, &QItemSelectionModel::currentChanged, this,
            &SetListView::reportViewSelection);
    connect(selection_, &QItemSelectionModel::selectionChanged, this,
            &SetListView::reportViewSelection);
    connect(&list_, &library::SetList::selectionChanged, this, &SetListView::followModelSelection);
    connect(&list_, &library::SetList::modelReset, this, &SetListView::followModelSelection);
    connect(&list_, &library::SetList::rowsInserted, this, &SetListView::followModelSelection);
    connect(&list_, &library::SetList::scrollToRequested, this,
            [this](int row) { currentView()->scrollTo(proxy_->index(row, 0)); });
}

void SetListView::setMode(ListViewMode mode)
{
    const bool hadFocus = currentView()->hasFocus();
    mode_ = mode;
    stack_->setCurrentWidget(currentView());
    setFocusProxy(currentView());
    if (const QModelIndex current = selection_->currentIndex(); current.isValid())
        currentView()->scrollTo(current);
    if (hadFocus)
        currentView()->setFocus();
}

QAbstractItemView* SetListView::currentView() const
{
    return mode_ == ListViewMode::List ? static_cast<QAbstractItemView*>(listView_)
                                       : static_cast<QAbstractItemView*>(reportView_);
}

void SetListView::setColumnWidth(int width)
{
    reportView_->setColumnWidth(0, width);
}

int SetListView::columnWidth() const
{
    return reportView_->columnWidth(0);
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
    const QModelIndex index = proxy_->index(row, 0);
    if (!index.isValid())
        return;
    QAbstractItemView* view = currentView();
    view->scrollTo(index);
    view->setFocus();
    Q_EMIT editStarted(row);
    editing_ = true;
    view->edit(index);
}

bool SetListView::isEditing() const
{
    return editing_;
}

void SetListView::focusList()
{
    currentView()->setFocus();
}

void SetListView::reportViewSelection()
{
    if (syncing_)
        return;
    const QModelIndex current = selection_->currentIndex();
    std::optional<int> row;
    if (current.isValid())
        row = current.row();
    const bool marked = current.isValid() && selection_->isSelected(current);
    syncing_ = true;
    list_.setSelection(row, marked ? library::Mark::Selected : library::Mark::NotSelected);
    syncing_ = false;
}

void SetListView::followModelSelection()
{
    if (syncing_)
        return;
    syncing_ = true;
    const std::optional<int> row = list_.selectedRow();
    if (!row) {
        selection_->clear();
    } else {
        const QModelIndex index = proxy_->index(*row, 0);
        const QItemSelectionModel::SelectionFlags flags = list_.isSelectedMarked()
                                                              ? QItemSelectionModel::ClearAndSelect
                                                              : QItemSelectionModel::Clear;
        selection_->setCurrentIndex(index, flags | QItemSelectionModel::Current);
    }
    syncing_ = false;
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
                selection_->clearSelection();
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
            const std::optional<int> before = list_.selectedRow();
            const bool markedBefore = list_.isSelectedMarked();
            view->removeEventFilter(this);
            QCoreApplication::sendEvent(view, event);
            view->installEventFilter(this);
            // The delivery above already passed a key the list left to its
            // parents; accepting it here keeps it from going round again.
            event->accept();
            const std::optional<int> after = list_.selectedRow();
            if (after && list_.isSelectedMarked() && (after != before || !markedBefore))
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
