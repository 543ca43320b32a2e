#include <orv/lumex/XTreeView.h>

#include "TreeViewRoom_p.h"

#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <QColor>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace orv {

XTreeView::XTreeView(QAbstractItemModel* model)
{
    setUniformRowHeights(true);
    if (model)
        setModel(model);
    if (header())
        header()->hide();
    setMouseTracking(true);

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { listenerClicked.fire(i); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { listenerDoubleClicked.fire(i); });
    connect(this, &QAbstractItemView::entered, this, [this](const QModelIndex& i) { listenerEntered.fire(i); });
    connect(this, &QAbstractItemView::pressed, this, [this](const QModelIndex& i) {
        // a listener may run a drag or a dialog that frees the view with its window
        const QPointer<XTreeView> self(this);
        listenerPressed.fireWhile([&self] { return !self.isNull(); }, i);
        if (self)
            pressedIndex = i;
    });
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& i) { listenerActivated.fire(i); });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) { listenerExpanded.fire(i); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) { listenerCollapsed.fire(i); });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex&) {
        if (firstExpansionSeen)
            return;
        firstExpansionSeen = true;
        // bound to the view: dropped when the view is gone first
        QTimer::singleShot(200, this, [this] { listenerFirstExpanded.fire(); });
    });
}

XTreeView::~XTreeView() = default;

void XTreeView::expandRoot()
{
    logDebug("XTreeView::expandRoot");
    const QModelIndex root = rootIndex();
    if (root.isValid())
        expand(root);
    else
        logDebug("XTreeView::expandRoot, index not valid");
}

void XTreeView::collapse_all_except_root()
{
    collapseAll();
    expandRoot();
}

QModelIndex XTreeView::currentSelection() const
{
    return selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
}

QModelIndex XTreeView::indexAt(int row, int column) const
{
    return model() ? model()->index(row, column, QModelIndex()) : QModelIndex();
}

void XTreeView::showHeader(bool show)
{
    if (header())
        header()->setVisible(show);
}

void XTreeView::setHeaderFields(std::initializer_list<int> sections, bool hidden, const char* what)
{
    QHeaderView* h = header();
    if (!h)
        ORV_FATAL_NULL(QStringLiteral("header() == NULL"));
    const int count = h->count();
    if (static_cast<int>(sections.size()) >= count) {
        logError(what, static_cast<int>(sections.size()), count);
        return;
    }
    for (int s : sections)
        h->setSectionHidden(s, hidden);
}

void XTreeView::hideHeaderFields(std::initializer_list<int> sections)
{
    setHeaderFields(sections, true, "XTreeView::hideHeaderFields, index $, we have $ items");
}

void XTreeView::showHeaderFields(std::initializer_list<int> sections)
{
    setHeaderFields(sections, false, "XTreeView::showHeaderFields, index $, we have $ items");
    if (static_cast<int>(sections.size()) < header()->count())
        header()->resizeSection(0, 200);
}

void XTreeView::setBackground(const QColor& c)
{
    const QString name = c.name();
    setStyleSheet(replace_variables(QStringLiteral(".QTreeView { background: $(BG); }"),
                                    [name](const QString& key) { return key == QLatin1String("BG") ? name : key; }));
}

namespace {

// Grown in a layout, a list of a million rows took most of it (copied, then its new memory mapped
// page by page). It is grown ahead while a piece of rows to come still fits, a while after the
// layout (a 0 ms timer would run in the same pass of the event loop), and eightfold: the copies are
// made while the list is small (memory not yet written is not the process's).
constexpr int GROWN_AHEAD_FROM = 1 << 16;
constexpr int GROWN_AFTER_MS = 50;
constexpr qint64 GROWN_BY = 8;
constexpr qint64 MOST_ROWS = 1 << 28; // the view counts a row's children in 28 bits

bool growsSoon(const QTreeView* view)
{
    const int rows = TreeViewRoom::rows(view);
    return rows >= GROWN_AHEAD_FROM && TreeViewRoom::room(view) < rows + rows / 2;
}

} // namespace

void XTreeView::doItemsLayout()
{
    QTreeView::doItemsLayout();
    if (growthPending || !growsSoon(this))
        return;
    growthPending = true;
    QTimer::singleShot(GROWN_AFTER_MS, this, [this] { growRowsAhead(); });
}

void XTreeView::growRowsAhead()
{
    growthPending = false;
    if (growsSoon(this))
        TreeViewRoom::make(this, static_cast<int>(std::min(GROWN_BY * TreeViewRoom::rows(this), MOST_ROWS)));
}

bool XTreeView::event(QEvent* e)
{
    if ((e->type() == QEvent::Enter || e->type() == QEvent::Leave) && listenerMouseInside.isEnabled())
        listenerMouseInside.fire(e->type() == QEvent::Enter);
    return QTreeView::event(e);
}

void XTreeView::mouseReleaseEvent(QMouseEvent* e)
{
    QTreeView::mouseReleaseEvent(e);
    if (e->button() == Qt::MiddleButton)
        mouseDoubleClickEvent(e);
    else if (e->button() == Qt::RightButton && listenerContextMenu.isEnabled())
        listenerContextMenu.fire(pressedIndex);
}

} // namespace orv
