/*
 * Stacks widgets in one area, either one at a time through a plain QStackedLayout or all visible
 * together through specialStackLayout. In the overlay case the layout item holds a widget's
 * alignment and a dynamic property on the widget holds its offset; layoutPass combines both into
 * the final geometry. The pass runs on each setGeometry and again after the panel changes an
 * alignment or offset, so the change shows at once. The layout's signals for a changed current
 * index and a removed widget are passed on to the panel's listeners.
 */
#include <orv/lumex/XPanelStacked.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/XLabel.h>

#include <QVariant>
#include <QWidget>

namespace orv {

namespace {

const char* const OFFSET_PROPERTY = "daOffset";

} // namespace

// ---- specialStackLayout ----

specialStackLayout::specialStackLayout()
{
    setStackingMode(QStackedLayout::StackAll);
}

specialStackLayout::~specialStackLayout() = default;

// Calls QLayout's version to record the rectangle that layoutPass reads through geometry().
// QStackedLayout's own version would stretch the stacked widgets over the whole rectangle.
void specialStackLayout::setGeometry(const QRect& rect)
{
    // children added through the panel's own operations are placed by the next pass too
    QLayout::setGeometry(rect);
    layoutPass();
}

void specialStackLayout::layoutPass()
{
    // a layout invalidated since its last pass has no geometry: the owning widget's rectangle
    QRect area = geometry();
    if (!area.isValid() && parentWidget())
        area = parentWidget()->rect();
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (!item)
            ORV_FATAL_NULL(QStringLiteral("item == NULL"));
        QWidget* w = item->widget();
        if (!w)
            ORV_FATAL_NULL(QStringLiteral("widget == NULL"));

        // A widget with WA_LayoutOnEntireRect ignores the contents margins; the others are placed
        // inside them.
        const QRect r = w->testAttribute(Qt::WA_LayoutOnEntireRect) ? area : area.marginsRemoved(contentsMargins());
        const QSize s = w->sizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
        QRect g(r.topLeft(), s);
        const QVariant v = w->property(OFFSET_PROPERTY);
        const QPoint offset = v.isValid() ? v.toPoint() : QPoint();
        const int dx = offset.x();
        const int dy = offset.y();

        const QSizePolicy policy = w->sizePolicy();
        // Takes all the width left beside the offset if the policy expands or the preferred width
        // does not fit. In 200 pixels with dx 20, a left-aligned widget asking for 300 gets 180
        // and ends at the right edge after the shift.
        if ((policy.expandingDirections() & Qt::Horizontal) || r.width() - dx < g.width())
            g.setWidth(r.width() - dx);
        if ((policy.expandingDirections() & Qt::Vertical) || r.height() - dy < g.height())
            g.setHeight(r.height() - dy);

        const Qt::Alignment a = item->alignment();
        // Alignment places the widget first and the offset is added afterwards. A centred widget
        // 100 wide in 200 pixels starts at 50, and with dx 20 at 70. For right alignment a
        // negative dx moves it inwards: -20 leaves 20 pixels free at the right.
        if (g.width() - dx < r.width()) {
            if (a & Qt::AlignRight)
                g.moveRight(r.right());
            else if (a & Qt::AlignHCenter)
                g.moveLeft(r.x() + (r.width() - g.width()) / 2);
            else
                g.moveLeft(r.left());
        }
        if (g.height() - dy < r.height()) {
            if (a & Qt::AlignBottom)
                g.moveBottom(r.bottom());
            else if (a & Qt::AlignVCenter)
                g.moveTop(r.y() + (r.height() - g.height()) / 2);
            else
                g.moveTop(r.top());
        }
        if (dx != 0 || dy != 0)
            g.translate(dx, dy);

        w->setGeometry(g);
        // Widgets are raised in item order, so among those with this attribute a later item lies
        // above an earlier one.
        if (w->testAttribute(Qt::WA_AlwaysStackOnTop))
            w->raise();
    }
}

// ---- XPanelStacked ----

XPanelStacked::XPanelStacked(bool overlay)
{
    QStackedLayout* layout = overlay ? new specialStackLayout() : new QStackedLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    QObject::connect(layout, &QStackedLayout::currentChanged, this,
                     [this](int index) { listenerCurrentChanged.fire(index); });
    QObject::connect(layout, &QStackedLayout::widgetRemoved, this,
                     [this](int index) { listenerWidgetRemoved.fire(index); });
    installLayout(layout);
}

XPanelStacked::~XPanelStacked()
{
    // the layout dies with the frame; its signals must not reach the lists destroyed here
    if (lay)
        QObject::disconnect(lay, nullptr, this, nullptr);
}

QString XPanelStacked::toString()
{
    return QStringLiteral("XPanelStacked");
}

QStackedLayout* XPanelStacked::stacked() const
{
    return qobject_cast<QStackedLayout*>(lay);
}

// Logs an error for an empty stack. isCurrentWidget asks the layout directly, so there an empty
// stack just gives false.
QWidget* XPanelStacked::currentWidget() const
{
    QStackedLayout* s = stacked();
    if (!s) {
        logError("XPanelStacked::currentWidget, NO QStackedLayout");
        return nullptr;
    }
    QWidget* w = s->currentWidget();
    if (!w)
        logError("XPanelStacked::currentWidget, no widget ???");
    return w;
}

bool XPanelStacked::isCurrentWidget(const QWidget* w) const
{
    if (!w) {
        logError("XPanelStacked::isCurrentWidget, widget == nullptr");
        return false;
    }
    QStackedLayout* s = stacked();
    return s && s->currentWidget() == w;
}

void XPanelStacked::setCurrentIndex(int index)
{
    QStackedLayout* s = stacked();
    if (!s) {
        logError("XPanelStacked::setCurrentIndex, NO QStackedLayout, index:$", index);
        return;
    }
    s->setCurrentIndex(index);
}

void XPanelStacked::setCurrentWidget(QWidget* w)
{
    QStackedLayout* s = stacked();
    if (!s) {
        logError("XPanelStacked::setCurrentWidget, NO QStackedLayout");
        return;
    }
    s->setCurrentWidget(w);
}

// Without a stacked layout the result is -1, the same value QStackedLayout returns when it is
// empty.
int XPanelStacked::currentIndex() const
{
    QStackedLayout* s = stacked();
    return s ? s->currentIndex() : -1;
}

// Requires a panel built with overlay true, since only then is the layout a specialStackLayout.
// The caller passes its own line, so an error report points to the calling method.
specialStackLayout* XPanelStacked::overlay(QWidget* w, int line) const
{
    if (!w)
        nullPointerHandling(__FILE__, line, QStringLiteral("widget == NULL"));
    auto* o = dynamic_cast<specialStackLayout*>(lay);
    if (!o)
        nullPointerHandling(__FILE__, line, QStringLiteral("overlay == NULL"));
    return o;
}

void XPanelStacked::addWidget(QWidget* w, Qt::Alignment a, const QPoint& offset)
{
    specialStackLayout* o = overlay(w, __LINE__);
    w->setAttribute(Qt::WA_AlwaysStackOnTop);
    if (o->addWidget(w) < 0)
        return;
    // The alignment belongs to the layout item, so it can be set only after w has been added.
    o->setAlignment(w, a);
    w->setProperty(OFFSET_PROPERTY, offset);
    o->layoutPass();
}

void XPanelStacked::set_alignment(QWidget* w, Qt::Alignment a)
{
    specialStackLayout* o = overlay(w, __LINE__);
    o->setAlignment(w, a);
    o->layoutPass();
}

// The offset stays on the widget itself, but a later addWidget overwrites it with its own
// argument.
void XPanelStacked::set_offset(QWidget* w, const QPoint& offset)
{
    specialStackLayout* o = overlay(w, __LINE__);
    w->setProperty(OFFSET_PROPERTY, offset);
    o->layoutPass();
}

// ---- XPanelStackedGlas ----

XPanelStackedGlas::XPanelStackedGlas() : XPanelStacked(true) {}

XPanelStackedGlas::~XPanelStackedGlas() = default;

XLabel* XPanelStackedGlas::create_glass_label()
{
    auto* label = new XLabel(QString(), QString());
    addWidget(label, Qt::AlignLeft | Qt::AlignTop, QPoint(0, 0));
    setGrowable(label);
    // The pass inside addWidget ran before setGrowable, so another one is needed for the geometry
    // to reflect that call.
    overlay(label, __LINE__)->layoutPass();
    return label;
}

} // namespace orv
