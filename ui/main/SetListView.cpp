// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/SetListView.h"

#include "library/LogoLibrary.h"
#include "library/SetListModel.h"
#include "ui/common/Icons.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace vistamond::ui {

// Shows the library's sets in two interchangeable views, a wrapping list and a tree, over one
// model and one selection model, so a change of mode carries no state across. Each view has its
// own delegate, which adds the icon and keeps one size for all items: sizeHint() measures it,
// paint() widens it and invalidate() drops it when the model changes. The widget filters the
// events of both views but acts on those that reach the viewport of the view shown, turning them
// into signals. Whether the list handles an event before or after its signal differs by event, so
// the order inside eventFilter() matters.
void ImageListDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QIcon icon = imageListIcon(index.data(library::SetListModel::IconKeyRole).toString());
    // A null icon leaves the option as the base class filled it.
    if (!icon.isNull()) {
        option->icon = icon;
        option->features |= QStyleOptionViewItem::HasDecoration;
        // The size the view asks for wins; the icon's own size, at most 16 by 16, serves only an
        // option that carries none.
        option->decorationSize = option->decorationSize.isValid() ? option->decorationSize
                                                                  : icon.actualSize(QSize(16, 16));
    }
}

// Gives every item one size, measured on the first call and again after invalidate() or a change
// of font. Character counts over all rows pick the candidates, font metrics pick the widest of
// them, and the base class turns that one into a full item size.
QSize ImageListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if (m_size.isValid() && m_font == option.font) {
        return m_size;
    }
    const QAbstractItemModel* model = index.model();
    if (!model) {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    // Shaping every name of a large library to find the widest would take
    // longer than the rest of the window's start. The names with the most
    // characters are measured by the view's font; a shorter name that is
    // still wider (of wide letters) grows the size when it is painted, so
    // no name is ever cut short.
    constexpr qsizetype measured = 64;
    const int rows = model->rowCount(index.parent());
    std::vector<std::pair<qsizetype, int>> lengths;
    lengths.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        const QModelIndex at = model->index(row, index.column(), index.parent());
        lengths.emplace_back(at.data(Qt::DisplayRole).toString().size(), row);
    }
    // With 1000 rows this points 64 past the start; with 10 rows it equals end(), so all 10 names
    // are measured.
    const auto longest = lengths.begin() + std::min<qsizetype>(measured, qsizetype(lengths.size()));
    // Only the split matters: the longest names land before the iterator in no particular order,
    // which is cheaper than a full sort.
    std::nth_element(lengths.begin(), longest, lengths.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const QFontMetrics metrics(option.font);
    QModelIndex widest = index;
    // Starting below zero lets even an empty name, 0 wide, replace the index passed in; that index
    // is kept only when there are no rows.
    int widestWidth = -1;
    for (auto it = lengths.begin(); it != longest; ++it) {
        const QModelIndex at = model->index(it->second, index.column(), index.parent());
        const int width = metrics.horizontalAdvance(at.data(Qt::DisplayRole).toString());
        if (width > widestWidth) {
            widestWidth = width;
            widest = at;
        }
    }
    m_size = QStyledItemDelegate::sizeHint(option, widest);
    m_font = option.font;
    // These names were checked against the previous size, so they must be compared again.
    m_checked.clear();
    return m_size;
}

// Draws the item after comparing its name with the shared size, once for each distinct name. If
// m_size is 120 wide and a name needs 150, m_size becomes 150 and a new layout is requested; names
// needing 150 or less then change nothing. The height is left as measured.
void ImageListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    if (m_size.isValid() && m_font == option.font) {
        const QString name = index.data(Qt::DisplayRole).toString();
        if (!m_checked.contains(name)) {
            m_checked.insert(name);
            const QSize own = QStyledItemDelegate::sizeHint(option, index);
            if (own.width() > m_size.width()) {
                // Wider than every name measured: every item takes its size,
                // laid out again once this paint is over.
                m_size.setWidth(own.width());
                // Queued, since a layout made inside paint() would move items while the view is
                // still drawing them. m_size is already wider when the signal goes out, so
                // sizeHint() returns it without measuring again.
                QMetaObject::invokeMethod(
                    const_cast<ImageListDelegate*>(this),
                    [this, index] {
                        Q_EMIT const_cast<ImageListDelegate*>(this)->sizeHintChanged(index);
                    },
                    Qt::QueuedConnection);
            }
        }
    }
    QStyledItemDelegate::paint(painter, option, index);
}

// The result tells the dataChanged handler whether a layout may rest on the dropped size; if
// nothing had been measured, it skips the new layout.
bool ImageListDelegate::invalidate()
{
    const bool had = m_size.isValid();
    m_size = QSize();
    m_checked.clear();
    return had;
}

// Holds the library by reference and its selection model by plain pointer, so both must outlive
// this widget. The views, their delegates and the stack are owned through their Qt parents.
SetListView::SetListView(library::LogoLibrary& library, QWidget* parent)
    : QWidget(parent), m_library(library), m_selection(library.selectionModel())
{

    m_listView = new QListView(this);
    m_listView->setObjectName(QStringLiteral("MyListListMode"));
    m_listView->setAccessibleName(tr("Logo sets"));
    m_listView->setViewMode(QListView::ListMode);
    m_listView->setFlow(QListView::TopToBottom);
    m_listView->setWrapping(true);
    m_listView->setResizeMode(QListView::Adjust);
    // Every item has the size of the widest name (see ImageListDelegate):
    // the view asks the delegate once, not once an item.
    m_listView->setUniformItemSizes(true);

    m_reportView = new QTreeView(this);
    m_reportView->setObjectName(QStringLiteral("MyListReportMode"));
    m_reportView->setAccessibleName(tr("Logo sets"));
    m_reportView->setRootIsDecorated(false);
    m_reportView->setItemsExpandable(false);
    m_reportView->setUniformRowHeights(true);
    m_reportView->setAllColumnsShowFocus(true);
    m_reportView->header()->setStretchLastSection(false);
    m_reportView->header()->setSectionsMovable(false);

    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_listView),
                                    static_cast<QAbstractItemView*>(m_reportView)}) {
        view->setModel(&m_library.model());
        // Must come after setModel(), which gives the view a fresh selection model and would
        // replace the shared one.
        view->setSelectionModel(m_selection);
        // One delegate for each view, because the cached size and font come from that view's own
        // options.
        auto* delegate = new ImageListDelegate(view);
        view->setItemDelegate(delegate);
        // A reset, an insertion or a removal lays the view out again by
        // itself; a changed name (a rename) does not, and may be the new
        // widest one.
        const library::SetListModel* model = &m_library.model();
        connect(model, &QAbstractItemModel::modelReset, delegate,
                [delegate] { delegate->invalidate(); });
        connect(model, &QAbstractItemModel::rowsInserted, delegate,
                [delegate] { delegate->invalidate(); });
        connect(model, &QAbstractItemModel::rowsRemoved, delegate,
                [delegate] { delegate->invalidate(); });
        connect(model, &QAbstractItemModel::dataChanged, view, [delegate, view] {
            if (delegate->invalidate()) {
                view->doItemsLayout();
            }
        });
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setIconSize(QSize(16, 16));
        // Editing starts only from the Rename command.
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        view->setDragDropMode(QAbstractItemView::DropOnly);
        view->installEventFilter(this);
        // Mouse and drag events of an item view arrive at its viewport, so this is the filter that
        // eventFilter() acts on.
        view->viewport()->installEventFilter(this);
        // The delegate emits this when an edit is committed and when it is cancelled, so both
        // endings clear the flag.
        connect(view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                [this] { m_editing = false; });
    }
    setAcceptDrops(true);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_listView);
    m_stack->addWidget(m_reportView);
    setFocusProxy(m_listView);

    // The item an operation selects is brought into view, in the mode shown.
    connect(m_selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    currentView()->scrollTo(current);
                }
            });
}

// Shows the other view and carries over what the views do not share: keyboard focus and scroll
// position. The selection needs no copying.
void SetListView::setMode(ListViewMode mode)
{
    // Must be read before m_mode changes, because currentView() answers from m_mode.
    const bool hadFocus = currentView()->hasFocus();
    m_mode = mode;
    m_stack->setCurrentWidget(currentView());
    setFocusProxy(currentView());
    if (const QModelIndex current = m_selection->currentIndex(); current.isValid()) {
        currentView()->scrollTo(current);
    }
    if (hadFocus) {
        currentView()->setFocus();
    }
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

// Takes a position in this widget's coordinates, the same ones the mouse signals carry. indexAt()
// expects viewport coordinates, which in report mode start below the header, hence the mapping.
// Empty space gives no row.
std::optional<int> SetListView::rowAt(QPoint position) const
{
    QAbstractItemView* view = currentView();
    const QModelIndex index = view->indexAt(view->viewport()->mapFrom(this, position));
    if (!index.isValid()) {
        return std::nullopt;
    }
    return index.row();
}

// Opens the editor in the view shown; a row outside the model is ignored without a signal.
void SetListView::editRow(int row)
{
    const QModelIndex index = m_library.model().index(row, 0);
    if (!index.isValid()) {
        return;
    }
    QAbstractItemView* view = currentView();
    view->scrollTo(index);
    view->setFocus();
    // Listeners hear of the edit before the editor exists and while isEditing() does not yet
    // report it.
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

// Returning true keeps an event from the view; falling through to the base class lets the view
// handle it afterwards. Events of the views themselves, or of the hidden view's viewport, pass
// through untouched.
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
            if (!view->indexAt(mouse->position().toPoint()).isValid()) {
                // clearSelection() leaves the current index alone, whereas clear() would drop it
                // too.
                m_selection->clearSelection();
            }
            // Sent before the list has handled the press, so a receiver still sees the selection
            // from before it, apart from the clearing above.
            Q_EMIT mousePressed(mouse->button(), position);
            if (event->type() == QEvent::MouseButtonDblClick) {
                // Qt gives the second press as this event; the list's own
                // handling of it still runs, then the double-click follows.
                view->viewport()->removeEventFilter(this);
                // The filter is off while the event is sent again; otherwise it would come
                // straight back here and recurse. The order is mousePressed, the list's handling,
                // then doubleClicked.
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
            // The list has had the release already; passing it on would deliver it twice.
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (onViewport) {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves
            // both.
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            // Stops the view's own drag handling, which would judge the drag by what the model
            // accepts.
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
                // URLs that are not local files are skipped, so a drop of web links alone still
                // emits filesDropped, with an empty list.
                if (url.isLocalFile()) {
                    paths << url.toLocalFile();
                }
            }
            // Reports a copy whatever the source proposed, so that it does not treat the files as
            // moved away.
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
