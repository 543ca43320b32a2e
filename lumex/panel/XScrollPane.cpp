/*
 * Surrounds a scrollable child with two scroll bars, arranged in two rows: the child with the
 * vertical bar, then the horizontal bar with a small corner piece. The child supplies the ranges
 * through getRows and getColumns, and the bars hold the position. When a bar moves, the child is
 * asked to repaint. Pane and child point to each other, and the pane clears the child's pointer
 * when it is destroyed.
 */
#include <orv/lumex/panel/XScrollPane.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XAtomic.h>
#include <orv/lumex/panel/BasicScrollChild.h>

#include <orv/lumex/XLabel.h>

#include <QScrollBar>

namespace orv {

namespace {

XAtomic<bool> g_debug(false);

XPanel* makeRow(const char* name)
{
    auto* row = new XPanel(false);
    row->setName(QString::fromLatin1(name));
    row->setObjectName(QString::fromLatin1(name));
    row->setMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setBackground(Qt::lightGray);
    return row;
}

} // namespace

bool XScrollPane::isDebug()
{
    return g_debug;
}

void XScrollPane::setDebug(bool on)
{
    g_debug = on;
}

XScrollPane::XScrollPane(BasicScrollChild* child) : XPanel(true)
{
    if (!child)
        ORV_FATAL_NULL("sChild == NULL");
    if (isDebug())
        logDebug("XScrollPane::XScrollPane, sChild: '$'", child->toString());
    setBackground(Qt::blue);
    setupScrollChild(child);
}

// Runs before the base class deletes child widgets, so a child still inside the pane no longer
// refers to it during its own destruction.
XScrollPane::~XScrollPane()
{
    if (scrollChild)
        scrollChild->scrollPane = nullptr;
}

void XScrollPane::setupScrollChild(BasicScrollChild* child)
{
    setMargins(0, 0, 0, 0);
    setSpacing(0);
    row1 = makeRow("pan1_of_XScrollPane");
    row2 = makeRow("pan2_of_XScrollPane");
    add(row1, true);
    add(row2, false);

    row1->add(child, true);
    barV = new QScrollBar(Qt::Vertical);
    barV->setObjectName(QStringLiteral("scrollBarV_of_pan1"));
    // This range is provisional; updateScrollDimension replaces it at the end of the setup.
    barV->setRange(0, 1000);
    barV->setValue(0);
    row1->add(barV, false);

    barH = new QScrollBar(Qt::Horizontal);
    barH->setRange(0, 1000);
    barH->setValue(0);
    row2->add(barH, true);
    corner = new XLabel;
    corner->setMinimumWidth(15);
    corner->setMaximumWidth(15);
    row2->add(corner, false);

    scrollChild = child;
    // Must be set before updateScrollDimension below, because a child may need its pane to answer
    // getRows, as XScrollImage does.
    child->scrollPane = this;
    for (QScrollBar* bar : {barV, barH}) {
        // With child as the context object, Qt drops these connections when the child is
        // destroyed.
        connect(bar, &QScrollBar::sliderMoved, child, [child](int) { child->update(); });
        connect(bar, &QScrollBar::valueChanged, child, [child](int) { child->update(); });
    }
    updateScrollDimension();
}

void XScrollPane::updateScrollDimension()
{
    if (!scrollChild)
        return;
    // Qt lowers the minimum along with a maximum set below it, so the minimum is put back to 0 on
    // each call. For 500 rows the vertical bar then runs from 0 to 499.
    barV->setMinimum(0);
    barH->setMinimum(0);
    barV->setMaximum(scrollChild->getRows() - 1);
    barH->setMaximum(scrollChild->getColumns() - 1);
}

int XScrollPane::getPosH() const
{
    return barH->value();
}

int XScrollPane::getPosV() const
{
    return barV->value();
}

void XScrollPane::scrollToPosV(int v)
{
    if (v >= barV->minimum() && v <= barV->maximum()) {
        barV->setValue(v);
        scrollChild->updateWidget2D();
    } else if (isDebug()) {
        logDebug("XScrollPane::scrollToPosV - index: [$] out of bounds [$ - $]", v, barV->minimum(), barV->maximum());
    }
}

void XScrollPane::scrollToPosH(int h)
{
    if (h >= barH->minimum() && h <= barH->maximum()) {
        barH->setValue(h);
        scrollChild->updateWidget2D();
    } else if (isDebug()) {
        logWarning("XScrollPane::scrollToPosH - index: [$] out of bounds [$ - $]", h, barH->minimum(), barH->maximum());
    }
}

void XScrollPane::scrollToPos(int h, int v)
{
    // Both axes are checked before either bar moves, so a position outside one range leaves both
    // unchanged.
    if (v < barV->minimum() || v > barV->maximum() || h < barH->minimum() || h > barH->maximum())
        return;
    barV->setValue(v);
    barH->setValue(h);
    scrollChild->updateWidget2D();
}

// With a maximum of 499 and 40 lines per client area, the half page position is 479 and the full
// page position 461. Any value without its own case goes to the maximum.
void XScrollPane::scrollToPos(SCROLL_POS pos)
{
    const int m = barV->maximum();
    const int l = int(scrollChild->getLinesPerClientRect());
    int v = m;
    switch (pos) {
    case SCROLL_TOP:
        v = 0;
        break;
    case SCROLL_BOTTOM_HALF_PAGE:
        v = m - l / 2;
        break;
    case SCROLL_BOTTOM_PAGE:
        v = m - l + 2;
        break;
    default:
        v = m;
        break;
    }
    // On short content the subtraction can fall below 0: a maximum of 10 with 40 lines gives -28,
    // which becomes 0.
    v = qBound(0, v, qMax(0, m));
    barV->setValue(v);
    scrollChild->updateWidget2D();
}

void XScrollPane::scrollRelative(int n)
{
    // QScrollBar limits the value to its range, so n may be negative or overshoot.
    barV->setValue(barV->value() + n);
    scrollChild->updateWidget2D();
}

int XScrollPane::scroll_page_step_v(int) const
{
    return barV->pageStep();
}

void XScrollPane::set_scroll_page_step_v(int step)
{
    barV->setPageStep(step);
}

void XScrollPane::showScrollBarVertical(bool on)
{
    logDebug("XScrollPane::showScrollBarVertical, flag:$", on ? "true" : "false");
    barV->setVisible(on);
}

void XScrollPane::showScrollBarHorizontal(bool on)
{
    barH->setVisible(on);
    // The corner only fills the space beside the horizontal bar, so it is shown and hidden with
    // it.
    corner->setVisible(on);
}

// Qt reports a widget as invisible while a parent is hidden, so this is false before the window is
// shown, even for a bar that is switched on.
bool XScrollPane::isScrollBarVerticalVisible() const
{
    return barV->isVisible();
}

bool XScrollPane::isScrollBarHorizontalVisible() const
{
    return barH->isVisible();
}

} // namespace orv
