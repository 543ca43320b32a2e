/*
 * Places widgets in the cells of a QGridLayout and, in single mode, treats adding a second one as
 * a fatal error. The methods for a lone widget look it up in cell (0, 0), which is also where
 * replaceWidgetOne puts the newcomer. Adding, removing and replacing fire listenerChanged once the
 * layout has been changed.
 */
#include <orv/lumex/XPanelGrid.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <QGridLayout>

namespace orv {

namespace {

void fatalNull(int line, const char* text)
{
    nullPointerHandling(__FILE__, line, QString::fromUtf8(text));
}

} // namespace

XPanelGrid::XPanelGrid(bool single) : XPanel(new QGridLayout()), singleWidget(single) {}

XPanelGrid::~XPanelGrid() = default;

QWidget* XPanelGrid::addWidget(QWidget* w, int row, int column, bool growable)
{
    auto* grid = qobject_cast<QGridLayout*>(lay);
    if (!grid)
        fatalNull(__LINE__, "gridLayout == NULL");
    if (!w)
        fatalNull(__LINE__, "widget == NULL");
    if (singleWidget && grid->count() > 0)
        ORV_FATAL_EXPRESSION();
    // An empty alignment lets the widget fill its cell, while AlignCenter keeps it at its
    // preferred size in the middle.
    grid->addWidget(w, row, column, growable ? Qt::Alignment() : Qt::AlignCenter);
    if (growable)
        setGrowable(w);
    listenerChanged.fire();
    return w;
}

QWidget* XPanelGrid::widgetOne() const
{
    auto* grid = qobject_cast<QGridLayout*>(lay);
    if (!grid)
        fatalNull(__LINE__, "gridLayout == NULL");
    QLayoutItem* item = grid->itemAtPosition(0, 0);
    if (!item)
        fatalNull(__LINE__, "item == NULL");
    return item->widget();
}

bool XPanelGrid::hasOneWidget() const
{
    const int count = countChildren();
    if (count > 1)
        logError("XPanelGrid::hasOneWidget, countChildren:$", count);
    return count == 1;
}

bool XPanelGrid::isEmpty() const
{
    const int count = countChildren();
    if (count > 1)
        logError("XPanelGrid::hasOneWidget, countChildren:$", count);
    return count == 0;
}

// Deleting the item frees only the layout's entry. The widget lives on with its parent unchanged,
// so the caller has to reparent or delete it.
QWidget* XPanelGrid::removeWidgetOne()
{
    QWidget* old = widgetOne();
    if (!old)
        fatalNull(__LINE__, "wOld == NULL");
    QLayoutItem* item = lay->takeAt(0);
    if (!item)
        fatalNull(__LINE__, "item == NULL");
    delete item;
    listenerChanged.fire();
    return old;
}

QWidget* XPanelGrid::replaceWidgetOne(QWidget* w)
{
    if (!w)
        fatalNull(__LINE__, "widget == NULL");
    QWidget* old = widgetOne();
    if (!old)
        fatalNull(__LINE__, "wOld == NULL");
    QLayoutItem* item = lay->takeAt(0);
    if (!item)
        fatalNull(__LINE__, "item == NULL");
    // takeAt(0) gives the item added first and widgetOne the one in cell (0, 0); with several
    // widgets these can differ.
    if (item->widget() != old)
        logError("XPanelGrid::replaceWidgetOne, item->widget() != wOld");
    delete item;
    // The old item must be gone by now, or addWidget would count it and raise the single mode
    // error.
    addWidget(w, 0, 0, true);
    return old;
}

QString XPanelGrid::toString()
{
    return QStringLiteral("XPanelGrid");
}

} // namespace orv
