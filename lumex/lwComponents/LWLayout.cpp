/*
 * Arranges the visible children of a panel in one row or column. preferred() measures them, and
 * place() assigns their rectangles, hands out the extra space and descends into nested panels.
 * Both depend on owner, which Panel::setLayout() sets.
 */
#include <orv/lumex/lwComponents/LWLayout.h>

#include <orv/lumex/lwComponents/LWPanel.h>

namespace orv {
namespace LW {

Layout::~Layout() = default;

void Layout::place(QSize extra, bool horizontal)
{
    if (!owner)
        return;
    // Positions are relative to the owner's own corner, which is why Panel::draw() translates
    // before drawing a nested panel's children.
    QPoint pos(owner->insetLeft, owner->insetTop);
    for (Component* c : owner->children()) {
        if (!c->is_visible())
            continue;
        QSize sz = c->prefSize();
        if (c->is_can_grow_width())
            sz.rwidth() += extra.width();
        if (c->is_can_grow_height())
            sz.rheight() += extra.height();
        c->setRect(QRect(pos, sz));
        if (c->isPanel()) {
            auto* panel = static_cast<Panel*>(c);
            panel->do_layout(extra);
            QRect r = c->getRect();
            const int growW = panel->count_can_grow_width();
            const int growH = panel->count_can_grow_height();
            // Widens the nested panel by one share for each growing component inside it: 2 of them
            // with an extra width of 10 add 20.
            if (growW > 0)
                r.setWidth(r.width() + growW * extra.width());
            if (growH > 0)
                r.setHeight(r.height() + growH * extra.height());
            c->setRect(r);
        }
        if (horizontal)
            pos.rx() += sz.width() + int(distance);
        else
            pos.ry() += sz.height() + int(distance);
    }
}

QSize Layout::preferred(bool horizontal) const
{
    if (!owner)
        return QSize();
    const auto& items = owner->children();
    int along = 0;
    int across = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Component* c = items[i];
        if (!c->is_visible())
            continue;
        const QSize sz = c->prefSize();
        // Sizes add up along the direction, while across it the largest child counts. Two visible
        // children 30 and 50 wide with distance 5 and side insets of 6 need 30 + 5 + 50 + 12 = 97
        // in a row.
        along += horizontal ? sz.width() : sz.height();
        across = qMax(across, horizontal ? sz.height() : sz.width());
        if (i + 1 < items.size())
            along += int(distance);
    }
    if (horizontal)
        return QSize(owner->insetLeft + along + owner->insetRight, across + owner->insetTop + owner->insetBottom);
    return QSize(across + owner->insetLeft + owner->insetRight, owner->insetTop + along + owner->insetBottom);
}

} // namespace LW
} // namespace orv
