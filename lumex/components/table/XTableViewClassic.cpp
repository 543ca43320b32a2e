/*
 * Sets up a Qt table view and passes its signals on to listeners as rows, indexes or header
 * columns. set_args fixes the look and connects the view's own signals, while setModel moves the
 * selection connection along with each new model. setHeaderLabelsExt swaps in the XHeaderView that
 * header() and setSortColum work on, so it has to run before them.
 */
#include <orv/lumex/table/XTableViewClassic.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XPrint.h>
#include <orv/lumex/KernelGUI.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSizePolicy>
#include <QStandardItemModel>

namespace orv {

XTableViewClassic::XTableViewClassic() = default;

XTableViewClassic::~XTableViewClassic() = default;

// Call it once per view: the signal connections are made afresh on each call, so a second call
// would make the listeners fire twice per event. Returns this so calls can be chained.
XTableViewClassic* XTableViewClassic::set_args(bool rowSelection, XGrowable growable)
{
    if (growable == GROWABLE) {
        QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        sp.setHorizontalStretch(1);
        sp.setVerticalStretch(1);
        setSizePolicy(sp);
    }
    // Without rowSelection the view keeps Qt's default selection of single cells.
    if (rowSelection) {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }
    if (KernelGUI::isOrvStyleDark()) {
        setStyleSheet(QStringLiteral("QTableView::item {color:white; background-color:black; }\n"
                                     "    QTableView::item:selected{color:white; background-color:#0d435e;}\n"
                                     "    QTableView::item:hover {color:white; background-color:#005986; }"));
    } else {
        setStyleSheet(xprintF("QTableView::item:hover {color:$; background-color:$; }", QColor(Qt::black).name(),
                              QColor("#D3F1FC").name()));
    }
    QHeaderView* vh = verticalHeader();
    if (!vh)
        ORV_FATAL_NULL("vh == NULL");
    // The vertical header governs row heights even while hidden, so the height is set through it.
    vh->setDefaultSectionSize(int(heightRow));
    vh->hide();
    // Qt emits entered without a pressed button only when mouse tracking is on.
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position is not used: the row comes from the current index, and without a current
    // index nothing fires.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        if (currentIndex().isValid())
            listenerContextMenu.fire(currentIndex().row());
    });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { listenerDoubleClicked.fire(index); });
    connect(this, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
        listenerEntered.fire(index);
        listenerEnteredRow.fire(index.row());
    });
    return this;
}

void XTableViewClassic::setModel(QAbstractItemModel* model)
{
    // Qt gives the view a new selection model here, so the base call must come before
    // connectSelectionModel, which would otherwise find the old one.
    XTableView::setModel(model);
    if (!connectedSelection)
        logDebug("XTableViewClassic::setModel *******************");
    connectSelectionModel();
}

void XTableViewClassic::connectSelectionModel()
{
    QItemSelectionModel* sel = selectionModel();
    if (!sel)
        ORV_FATAL_NULL("selModel == NULL");
    // Connecting the same selection model again would report each selection twice.
    if (sel == connectedSelection)
        return;
    if (connectedSelection)
        disconnect(connectedSelection, nullptr, this, nullptr);
    connectedSelection = sel;
    connect(sel, &QItemSelectionModel::selectionChanged, this,
            [this, sel](const QItemSelection& selected, const QItemSelection&) {
                // A change that only deselects is ignored: moving from row 1 to row 3 fires 3,
                // clearing the selection fires nothing.
                if (selected.indexes().isEmpty())
                    return;
                // selectedRows lists rows whose columns are all selected, so two selected rows or
                // one cell of a wider row fire nothing.
                const QModelIndexList rows = sel->selectedRows(0);
                if (rows.size() == 1 && rows.first().isValid())
                    listenerSelectedRow.fire(rows.first().row());
            });
}

void XTableViewClassic::setHeaderLabelsExt(const std::vector<XHeaderView::Label>& labels)
{
    auto* sm = qobject_cast<QStandardItemModel*>(model());
    if (sm) {
        QStringList texts;
        for (const auto& l : labels)
            texts << l.text;
        sm->setHorizontalHeaderLabels(texts);
    } else {
        logDebug("XTableViewClassic::setHeaderLabelsExt, model not set or not derived from QStandardItemModel");
    }
    auto* h = new XHeaderView(this);
    h->setHeaderLabelsExt(labels);
    // Qt deletes the view's previous header here, so a pointer taken from header() earlier must
    // not be used afterwards.
    setHorizontalHeader(h);
    h->listenerSortClicked += [this](int column) { listenerHeaderClicked.fire(column); };
}

XHeaderView* XTableViewClassic::header()
{
    if (auto* h = dynamic_cast<XHeaderView*>(horizontalHeader()))
        return h;
    logError("XTableViewClassic::header, empty header !");
    logError(" XTableViewClassic::header, empty header !");
    logError("  XTableViewClassic::header, empty header !");
    // Callers get a usable object in place of null. It belongs to no view, so what is set on it
    // does not show, and it is shared by the views that lack an XHeaderView.
    static XHeaderView* standBy = new XHeaderView(nullptr);
    return standBy;
}

const XHeaderView* XTableViewClassic::header() const
{
    if (auto* h = dynamic_cast<const XHeaderView*>(horizontalHeader()))
        return h;
    logError("XTableViewClassic::header, empty header !");
    static XHeaderView* standBy = new XHeaderView(nullptr);
    return standBy;
}

void XTableViewClassic::setSortColum(int column, XHeaderView::SORT::Sorting sorting)
{
    XHeaderView* h = header();
    h->activeColumn().column = column;
    h->activeColumn().sorting = sorting;
    h->setSorting(sorting);
    // Repainting comes last so that the header shows the new column and direction. The model's
    // rows are not touched here.
    h->forceRepaint();
}

bool XTableViewClassic::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Refusing this trigger leaves the double click to listenerDoubleClicked, which still fires;
    // other triggers open the editor as usual.
    if (trigger == QAbstractItemView::DoubleClicked)
        return false;
    return XTableView::edit(index, trigger, event);
}

} // namespace orv
