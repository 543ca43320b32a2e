/*
 * Lays out two components with a bar between them, held as three items in the order first, bar,
 * second. Both setGeometry() and heightForWidth() lead to doLayout(), which asks compute() for the
 * rectangles and hands them to the items. The share of the first component comes from m_percent,
 * the bar's size from m_thickness and the direction from flagVert. The layout owns its items and,
 * through clear(), deletes their widgets as well.
 */
#include <orv/lumex/SplitLayout.h>

#include <orv/Log.h>
#include <orv/lumex/XTools.h>

#include <QWidget>

#include <algorithm>

namespace orv {

SplitLayout::SplitLayout(bool vertical) : flagVert(vertical)
{
    // doLayout() does not read the spacing; the gap between the components is the bar alone.
    setSpacing(-1);
    // the pass uses the whole parent; margins would only skew heightForWidth
    setContentsMargins(0, 0, 0, 0);
}

SplitLayout::~SplitLayout()
{
    clear();
}

void SplitLayout::addItem(QLayoutItem* item)
{
    items.append(item);
}

QLayoutItem* SplitLayout::itemAt(int index) const
{
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}

QLayoutItem* SplitLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    return items.takeAt(index);
}

int SplitLayout::count() const
{
    return items.size();
}

// Takes the largest width and the largest height among the items, not their sum: items of 100x50
// and 80x70 give 100x70 plus the margins.
QSize SplitLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize SplitLayout::sizeHint() const
{
    return minimumSize();
}

Qt::Orientations SplitLayout::expandingDirections() const
{
    return Qt::Orientations();
}

// The rectangle is only stored by the base class; doLayout() measures the parent widget instead.
void SplitLayout::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    doLayout();
}

// Returning true is what makes Qt call heightForWidth(), the second way into doLayout().
bool SplitLayout::hasHeightForWidth() const
{
    return true;
}

// Used for its side effect: it places the items at once and returns -1, so no height is derived
// from the width.
int SplitLayout::heightForWidth(int) const
{
    doLayout();
    return -1;
}

// Vertical means a vertical bar, with the components side by side. An area 406 wide with a bar of
// 6 leaves an extent of 400; at 25 percent the first gets 0-99, the bar starts at 100 and the
// second starts at 106 with 300 pixels. The cast cuts off fractions and the second component takes
// what is left.
SplitLayout::Rects SplitLayout::compute(const QSize& area, float percent, int thickness, bool vertical)
{
    // An area smaller than the bar gives an extent of 0, which also keeps the clamp below valid;
    // both components then have no size in the split direction.
    const int extent = std::max(0, (vertical ? area.width() : area.height()) - thickness);
    int p = static_cast<int>(percent * 0.01f * static_cast<float>(extent));
    p = std::clamp(p, 0, extent);
    const int rest = extent - p;
    Rects r;
    if (vertical) {
        const int h = area.height();
        r.first = QRect(0, 0, p, h);
        r.bar = QRect(p, 0, thickness, h);
        r.second = QRect(p + thickness, 0, rest, h);
    } else {
        const int w = area.width();
        r.first = QRect(0, 0, w, p);
        r.bar = QRect(0, p, w, thickness);
        r.second = QRect(0, p + thickness, w, rest);
    }
    return r;
}

void SplitLayout::doLayout() const
{
    if (XTools::isDebug())
        logDebug("this->:$, SplitLayout::do_layout, flagVert:$, itemList.size():$",
                 QString::asprintf("0x%08llx", static_cast<unsigned long long>(reinterpret_cast<quintptr>(this))),
                 flagVert ? "true" : "false", items.size());
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QRect area = parent->rect();
    // A single item fills the whole parent, without a bar.
    if (items.size() == 1) {
        items.at(0)->setGeometry(area);
        return;
    }
    // With two items, as while the layout is being filled, the split is not defined and the
    // geometries stay as they are.
    if (items.size() != 3)
        return;
    const Rects r = compute(area.size(), m_percent, m_thickness, flagVert);
    items.at(0)->setGeometry(r.first);
    items.at(1)->setGeometry(r.bar);
    items.at(2)->setGeometry(r.second);
}

QWidget* SplitLayout::widget1() const
{
    return items.isEmpty() ? nullptr : items.at(0)->widget();
}

QWidget* SplitLayout::widget2() const
{
    return items.size() == 3 ? items.at(2)->widget() : nullptr;
}

// Exchanges the outer items and leaves the bar in the middle. No geometry changes here; the new
// order shows with the next pass.
void SplitLayout::swap()
{
    if (items.size() == 3)
        items.swapItemsAt(0, 2);
}

bool SplitLayout::replace(QWidget* wOld, QWidget* wNew)
{
    if (!wOld || !wNew)
        return false;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i)->widget() != wOld)
            continue;
        // Makes the new widget a child of the layout's parent before an item refers to it. Only
        // the old item is deleted below; wOld itself stays alive and remains the caller's concern.
        addChildWidget(wNew);
        delete items.at(i);
        items[i] = new QWidgetItem(wNew);
        invalidate();
        return true;
    }
    return false;
}

void SplitLayout::clear()
{
    while (!items.isEmpty()) {
        // The item must leave the list before its widget is deleted, because Qt removes a dying
        // child from its parent's layout and would otherwise find and delete the same item.
        QLayoutItem* item = items.takeFirst();
        delete item->widget();
        delete item;
    }
}

} // namespace orv
