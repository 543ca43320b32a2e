/*
 * Lays out items from left to right and starts a new line when the next one does not fit.
 * doLayout() does the work for both uses: heightForWidth() runs it as a dry run to learn the
 * height, and setGeometry() runs it to place the items. Spacing comes from the constructor, or
 * from the parent or style when the given value is negative.
 */
#include <orv/lumex/FlowLayout.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace orv {

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing) : hSpace(hSpacing), vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // takeAt() returns nullptr once the list is empty, which ends the loop. A QLayout subclass has
    // to delete its remaining items itself.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items.append(item);
}

int FlowLayout::count() const
{
    return items.size();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // Qt walks a layout by raising the index until it gets nullptr, so an index out of range must
    // not assert.
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // The height of 0 is harmless, because doLayout() wraps by width alone.
    return doLayout(QRect(0, 0, width, 0), true);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int FlowLayout::horizontalSpacing() const
{
    return hSpace >= 0 ? hSpace : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return vSpace >= 0 ? vSpace : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::smartSpacing(QStyle::PixelMetric pm) const
{
    QObject* p = parent();
    // Without a parent there is no spacing to inherit; -1 tells itemSpacing() to ask the style for
    // each item.
    if (!p)
        return -1;
    if (p->isWidgetType()) {
        auto* pw = static_cast<QWidget*>(p);
        return pw->style()->pixelMetric(pm, nullptr, pw);
    }
    // The parent of a layout is either a widget or another layout, so this cast follows from the
    // check above.
    return static_cast<QLayout*>(p)->spacing();
}

int FlowLayout::itemSpacing(const QLayoutItem* item, int spacing, Qt::Orientation o) const
{
    if (spacing != -1)
        return spacing;
    // a spacer item has no widget: the style of the owning widget (or the application) decides
    const QWidget* w = const_cast<QLayoutItem*>(item)->widget();
    const QStyle* style = w ? w->style() : (parentWidget() ? parentWidget()->style() : QApplication::style());
    if (!style)
        return 0;
    return style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, o);
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    const QMargins m = contentsMargins();
    const QRect e = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = e.x();
    int y = e.y();
    int lineHeight = 0;

    for (QLayoutItem* item : items) {
        const int gx = itemSpacing(item, horizontalSpacing(), Qt::Horizontal);
        const int gy = itemSpacing(item, verticalSpacing(), Qt::Vertical);
        const QSize s = item->sizeHint();
        int nextX = x + s.width() + gx;
        // nextX - gx is the item's right edge without the trailing gap. In 100 pixels, items 40
        // wide with a gap of 10 end at 40, 90 and 140, so the third wraps. Requiring lineHeight >
        // 0 keeps an item that is wider than the whole line from leaving an empty line before it.
        if (nextX - gx > e.right() && lineHeight > 0) {
            x = e.x();
            y = y + lineHeight + gy;
            nextX = x + s.width() + gx;
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), s));
        x = nextX;
        lineHeight = std::max(lineHeight, s.height());
    }
    // y already includes the top margin. Two lines of 20 with a gap of 10 and margins of 5 give 35
    // + 20 + 5 = 60.
    return y + lineHeight - rect.y() + m.bottom();
}

} // namespace orv
