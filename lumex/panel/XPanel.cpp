/*
 * Wraps a QFrame and its layout into a panel that manages its children by index, pointer or name.
 * The member lay is the layout that the child methods work on, and it must be the one installed
 * with setLayout(), which is why constructors and replaceLayout() set both. Changes to the
 * children end with listenerChanged, once per call. Events pass the panel's listeners before Qt
 * handles them, and painting adds a debug frame when the shared static flag is on.
 */
#include <orv/lumex/XPanel.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/FlowLayout.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPainter.h>
#include <orv/lumex/XTools.h>

#include <QBoxLayout>
#include <QLayoutItem>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace orv {

// Marks margins as not given; set_args() compares with it and then keeps the layout's defaults.
const QMargins XPanel::QMARGINS_INVALID(-1, -1, -1, -1);
unsigned int XPanel::widthFrameDebug = 2;
QColor XPanel::colFrameDebug(Qt::black);
QColor XPanel::colFlickerDebug(Qt::red);
// Shared by the panels and flipped by the debug action; paintEvent() reads it, so a change shows
// with the next repaint.
XAtomic<bool> XPanel::atomicFlagDrawDebugRect(false);

namespace {

QBoxLayout* makeBoxLayout(Qt::Orientation o)
{
    if (o == Qt::Vertical)
        return new QVBoxLayout();
    return new QHBoxLayout();
}

} // namespace

// Callers use the checked pointer right after this call, so they rely on nullPointerHandling() not
// coming back.
void XPanel::fatal(const char* file, int line, const char* text)
{
    nullPointerHandling(file, line, QString::fromUtf8(text));
}

// A panel made this way has no layout. One must be set before children are added, otherwise
// add_widget() ends in fatal().
XPanel::XPanel() : XEventPropagation<XPanel>(this)
{
    if (XTools::isDebug())
        logDebug("XPanel::XPanel, Layout: nullptr");
}

XPanel::XPanel(QLayout* layout) : XEventPropagation<XPanel>(this), lay(layout)
{
    if (lay) {
        if (XTools::isDebug())
            logDebug("XPanel::XPanel, Layout:$", XTools::toString(lay));
        setLayout(lay);
    } else if (XTools::isDebug()) {
        logDebug("XPanel::XPanel");
    }
}

XPanel::XPanel(Qt::Orientation o) : XEventPropagation<XPanel>(this), lay(makeBoxLayout(o))
{
    if (XTools::isDebug())
        logDebug("XPanel::XPanel, Layout:$", XTools::toString(lay));
    setLayout(lay);
}

// True stacks the children from top to bottom. Note the contrast to SplitLayout, where vertical
// describes the bar and puts the components side by side.
XPanel::XPanel(bool vertical) : XPanel(vertical ? Qt::Vertical : Qt::Horizontal) {}

XPanel::~XPanel()
{
    if (XTools::isDebug())
        logAtLevel(LOG_DEST, 0, "XPanel::~XPanel");
}

// ---- children ----

QWidget* XPanel::add_widget(QWidget* w)
{
    if (!w)
        fatal(__FILE__, __LINE__, "widget == NULL");
    if (!lay)
        fatal(__FILE__, __LINE__, "lay == NULL");
    // Adding a widget twice is refused, but the caller still gets it back; listenerChanged does
    // not fire then.
    if (containsWidget(w)) {
        logError("XPanel::add_widget, w already in container");
        return w;
    }
    lay->addWidget(w);
    w->setParent(this);
    listenerChanged.fire();
    return w;
}

QWidget* XPanel::insertAt(QWidget* w, unsigned int index)
{
    if (!w) {
        logError("XPanel::insertAt, widget == nullptr");
        return nullptr;
    }
    if (!lay)
        fatal(__FILE__, __LINE__, "lay == NULL");
    if (containsWidget(w)) {
        logDebug("AbstractPanel::insertLabel, w already in container");
        return w;
    }
    // Only box layouts know positions; in other layouts the widget goes to the end. An index of
    // 4294967295 turns into -1 in the cast, which Qt takes as append.
    if (auto* box = qobject_cast<QBoxLayout*>(lay))
        box->insertWidget(static_cast<int>(index), w, 0, Qt::Alignment());
    else
        lay->addWidget(w);
    w->setParent(this);
    listenerChanged.fire();
    return w;
}

void XPanel::removeAt(int index, bool deleteWidget)
{
    if (!lay)
        fatal(__FILE__, __LINE__, "lay == NULL");
    logDebug("XPanel::removeAt:$, elements:$", index, lay->count());
    // Null here means an index out of range or an item without a widget, such as a spacer. Neither
    // is removed.
    QWidget* w = widgetAt(index);
    if (!w) {
        logWarning("XPanel::removeAt:$, w == nullptr", index);
        return;
    }
    // Qt takes the widget out of the layout but leaves its parent alone. Without deletion it stays
    // a child of this panel until the caller moves it.
    lay->removeWidget(w);
    if (deleteWidget)
        delete w;
    listenerChanged.fire();
}

// An empty layout leads to index -1, which widgetAt() logs and rejects, so nothing is removed.
void XPanel::removeLast(bool deleteWidget)
{
    removeAt(countChildren() - 1, deleteWidget);
}

void XPanel::removeAll(bool deleteWidget)
{
    if (!lay)
        fatal(__FILE__, __LINE__, "lay == NULL");
    // Collected first because removing shifts the indices: in a, b, c, taking out index 0 moves b
    // there, and a loop going on with index 1 would miss it. Spacers and nested layouts are not
    // collected and stay.
    std::vector<QWidget*> widgets;
    for (int i = 0; i < lay->count(); ++i) {
        if (QWidget* w = lay->itemAt(i)->widget())
            widgets.push_back(w);
    }
    for (QWidget* w : widgets) {
        lay->removeWidget(w);
        if (deleteWidget)
            delete w;
    }
    listenerChanged.fire();
}

void XPanel::removeSpacerLast()
{
    auto* box = qobject_cast<QBoxLayout*>(lay);
    if (!box || box->count() == 0)
        return;
    // The item has to be taken out to be deleted; if it turns out not to be a spacer, it goes back
    // to the end, where it was.
    QLayoutItem* item = box->takeAt(box->count() - 1);
    if (item->spacerItem())
        delete item;
    else
        box->addItem(item);
}

QWidget* XPanel::replace(QWidget* w1, QWidget* w2, bool growable)
{
    if (!w1)
        fatal(__FILE__, __LINE__, "w1 == NULL");
    if (!w2)
        fatal(__FILE__, __LINE__, "w2 == NULL");
    if (!lay)
        fatal(__FILE__, __LINE__, "lay == NULL");
    // Qt returns the old layout item, which the caller must delete, or null when w1 was not found;
    // deleting null does nothing. The search also covers nested layouts.
    delete lay->replaceWidget(w1, w2, Qt::FindChildrenRecursively);
    if (growable)
        setGrowable(w2);
    w2->setParent(this);
    // the caller owns w1 from now on
    w1->setParent(nullptr);
    listenerChanged.fire();
    return w2;
}

// Swaps two widgets by removing both and inserting them crosswise. For a, b, c, d with indices 1
// and 3, removal leaves a, c; d goes in at 1 for a, d, c, then b at 3 for a, d, c, b. Index order
// does not matter to the caller, and bad or equal indices change nothing.
void XPanel::exchangeIndices(int index1, int index2)
{
    if (!lay)
        fatal(__FILE__, __LINE__, "lay == NULL");
    logDebug("XPanel::exchangeIndices");
    const int count = lay->count();
    if (index1 == index2) {
        logWarning("XPanel::exchangeIndices, index1 == index2");
        return;
    }
    if (index1 < 0 || index1 >= count) {
        logError("XPanel::exchangeIndices, index1:$ out of range 0-$", index1, count);
        return;
    }
    if (index2 < 0 || index2 >= count) {
        logError("XPanel::exchangeIndices, index2:$ out of range 0-$", index2, count);
        return;
    }
    auto* box = qobject_cast<QBoxLayout*>(lay);
    const int lo = std::min(index1, index2);
    const int hi = std::max(index1, index2);
    QWidget* wLo = lay->itemAt(lo)->widget();
    QWidget* wHi = lay->itemAt(hi)->widget();
    if (!box || !wLo || !wHi) {
        logWarning("XPanel::exchangeIndices, only widgets of box layouts are exchanged");
        return;
    }
    box->removeWidget(wHi);
    box->removeWidget(wLo);
    // The lower position must be filled first; only then does the higher index fit the list again.
    // Both widgets come back with the default stretch of 0.
    box->insertWidget(lo, wHi);
    box->insertWidget(hi, wLo);
    listenerChanged.fire();
}

void XPanel::exchangeIndicesLast2()
{
    const int count = countChildren();
    if (count < 2) {
        logWarning("XPanel::exchangeIndicesLast2, countChildren() < 2");
        return;
    }
    exchangeIndices(count - 2, count - 1);
}

// Counts layout items, so spacers are included and the number can be higher than that of the
// widgets.
int XPanel::countChildren() const
{
    return lay ? lay->count() : 0;
}

// A null result does not always mean a bad index: a spacer or nested layout at that place gives
// null too, without a log entry.
QWidget* XPanel::widgetAt(int index) const
{
    if (!lay) {
        logError("XPanel::widgetAt - lay == nullptr!");
        return nullptr;
    }
    if (index < 0 || index >= lay->count()) {
        logError("XPanel::widgetAt - index:$ out of range 0-$", index, lay->count());
        return nullptr;
    }
    return lay->itemAt(index)->widget();
}

QWidget* XPanel::widgetLast() const
{
    return widgetAt(countChildren() - 1);
}

int XPanel::indexOfWidget(QWidget* w) const
{
    return lay ? lay->indexOf(w) : -1;
}

// Looks only at this panel's own layout items; a widget inside a sub panel is not found.
bool XPanel::containsWidget(const QWidget* w) const
{
    if (!lay || !w)
        return false;
    for (int i = 0; i < lay->count(); ++i) {
        if (lay->itemAt(i)->widget() == w)
            return true;
    }
    return false;
}

bool XPanel::containsName(const QString& name) const
{
    if (!lay)
        return false;
    for (int i = 0; i < lay->count(); ++i) {
        const QWidget* w = lay->itemAt(i)->widget();
        if (w && w->objectName() == name)
            return true;
    }
    return false;
}

// Searches the Qt child tree rather than the layout, so unlike containsName() it also finds
// children that were never added to the layout.
bool XPanel::hasChild(const QString& name, bool recursive) const
{
    return findChild<QWidget*>(name, recursive ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly) != nullptr;
}

std::vector<XPanel*> XPanel::subPanels() const
{
    std::vector<XPanel*> panels;
    for (int i = 0; i < countChildren(); ++i) {
        // An item without a widget gives null, and the cast of null is null, so spacers drop out
        // here.
        if (auto* p = dynamic_cast<XPanel*>(lay->itemAt(i)->widget()))
            panels.push_back(p);
    }
    return panels;
}

// Checks the direct parent only; a plain widget in between gives null even if a panel sits above
// it.
XPanel* XPanel::parentPanel() const
{
    return dynamic_cast<XPanel*>(parentWidget());
}

XMainPanel* XPanel::getContentPanel()
{
    // Starts with the panel itself, so a main panel returns itself. The climb passes through
    // parents that are not panels.
    for (QWidget* w = this; w; w = w->parentWidget()) {
        if (auto* main = dynamic_cast<XMainPanel*>(w))
            return main;
    }
    return nullptr;
}

const XMainPanel* XPanel::getContentPanel() const
{
    return const_cast<XPanel*>(this)->getContentPanel();
}

// Works from the inside out: sub panels adjust their size first, so this panel measures their new
// sizes. A panel without children returns early and keeps its size.
void XPanel::re_Layout(bool recursive)
{
    const int count = countChildren();
    if (count == 0)
        return;
    for (int i = 0; i < count; ++i) {
        if (!recursive)
            break;
        if (auto* p = dynamic_cast<XPanel*>(lay->itemAt(i)->widget()))
            p->re_Layout(true);
    }
    updateGeometry();
    adjustSize();
}

bool XPanel::updateInGuiThread()
{
    update();
    return true;
}

// ---- layout and look ----

void XPanel::replaceLayout(QLayout* layout)
{
    // The old layout has to go first, because Qt refuses a second layout on the same widget.
    // Widgets from a Qt box layout stay children of the panel, but they are not carried over: the
    // new layout starts with what its maker put in.
    delete lay;
    lay = layout;
    setLayout(lay);
}

void XPanel::installLayout(QLayout* layout)
{
    replaceLayout(layout);
}

// Builds a fresh box layout, with the margins and spacing set before it is installed.
// QMARGINS_INVALID and a negative spacing each mean that the default stays; a spacing of 0 is a
// real value.
void XPanel::set_args(Qt::Orientation o, XGrowable g, const QMargins& m, int spacing)
{
    QBoxLayout* box = makeBoxLayout(o);
    if (m != QMARGINS_INVALID) {
        logDebug("XPanel::set_args, margins:$", XTools::marginAsString(m));
        box->setContentsMargins(m);
    }
    if (spacing >= 0) {
        logDebug("XPanel::set_args, spacing:$", spacing);
        box->setSpacing(spacing);
    }
    if (g == GROWABLE)
        setGrowable();
    replaceLayout(box);
}

void XPanel::set_horizontal_layout()
{
    replaceLayout(new QHBoxLayout());
}

void XPanel::set_vertical_layout()
{
    replaceLayout(new QVBoxLayout());
}

void XPanel::set_flow_layout()
{
    replaceLayout(new FlowLayout(-1, -1, -1));
}

void XPanel::set_orientation(Qt::Orientation o)
{
    if (o == Qt::Vertical)
        set_vertical_layout();
    else
        set_horizontal_layout();
}

// Tests the class of the layout, so a panel with a flow layout or none is neither horizontal nor
// vertical.
bool XPanel::isHorizontal() const
{
    return qobject_cast<QHBoxLayout*>(lay) != nullptr;
}

bool XPanel::isVertical() const
{
    return qobject_cast<QVBoxLayout*>(lay) != nullptr;
}

XPanel* XPanel::setMargins(const QMargins& m)
{
    if (lay)
        lay->setContentsMargins(m);
    return this;
}

XPanel* XPanel::setMargins(int left, int top, int right, int bottom)
{
    return setMargins(QMargins(left, top, right, bottom));
}

XPanel* XPanel::setSpacing(int spacing)
{
    if (lay)
        lay->setSpacing(spacing);
    return this;
}

XPanel* XPanel::setGrowable()
{
    setGrowable(this);
    return this;
}

// isGrowable() recognises exactly these policies and stretch factors, so both methods must be
// changed together.
void XPanel::setGrowable(QWidget* w)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    w->setSizePolicy(policy);
}

bool XPanel::isGrowable(const QWidget* w)
{
    const QSizePolicy p = w->sizePolicy();
    return p.horizontalPolicy() == QSizePolicy::Expanding && p.verticalPolicy() == QSizePolicy::MinimumExpanding
           && p.horizontalStretch() == 1 && p.verticalStretch() == 1;
}

// Adds up the size hints of the widgets, starting from 10x40. Hints of 100x20 and 150x30 with
// margins of 5 and a spacing of 6 give a width of 5 + 5 + 150 = 160 and a height of 40 + 36 + 46 =
// 122. The vertical margins and the spacing count once per widget. Without a vertical box layout
// the result is 10x10.
QSize XPanel::sizeOfVerticalContents() const
{
    const QLayout* l = layout();
    if (!l) {
        logWarning("XPanel::sizeOfVerticalContents - lay == nullptr");
        return QSize(10, 10);
    }
    if (!qobject_cast<const QVBoxLayout*>(l)) {
        logWarning("XPanel::sizeOfVerticalContents - layOut must be *QVBoxLayout");
        return QSize(10, 10);
    }
    int width = 10;
    int height = 40;
    const QMargins m = l->contentsMargins();
    const int spacing = l->spacing();
    for (int i = 0; i < l->count(); ++i) {
        const QWidget* w = l->itemAt(i)->widget();
        if (!w)
            continue;
        const QSize h = w->sizeHint();
        width = std::max(width, m.left() + m.right() + h.width());
        height += h.height() + m.top() + m.bottom() + spacing;
    }
    return QSize(width, height);
}

void XPanel::adaptMinimumMaximumSize()
{
    const QLayout* l = layout();
    if (!l) {
        logWarning("XPanel::adaptMinimumMaximumSize - lay == nullptr");
        return;
    }
    if (!qobject_cast<const QVBoxLayout*>(l)) {
        logWarning("XPanel::adaptMinimumMaximumSize - layOut must be *QVBoxLayout");
        return;
    }
    const QSize s = sizeOfVerticalContents();
    // Equal limits fix the panel's size. This is a snapshot, so it has to be called again after
    // the children change.
    setMinimumSize(s);
    setMaximumSize(s);
}

void XPanel::setName(const QString& name)
{
    setObjectName(name);
}

QString XPanel::name() const
{
    return objectName();
}

bool XPanel::hasName() const
{
    return !objectName().isEmpty();
}

bool XPanel::isObjectName(const QString& name) const
{
    return objectName() == name;
}

QColor XPanel::background() const
{
    return XTools::backgroundColor(this);
}

XPanel* XPanel::setBackground(const QColor& c)
{
    XTools::setBackgroundColor(this, c);
    return this;
}

void XPanel::set_transparent()
{
    setStyleSheet(QStringLiteral("QFrame: {background-color:transparent;}"));
}

void XPanel::setSunken()
{
    if (!KernelGUI::isOrvStyleDark())
        XTools::setSunken(this);
}

QColor XPanel::normalBackground()
{
    return QColor(KernelGUI::isOrvStyleDark() ? QStringLiteral("#2d3339") : QStringLiteral("#efefef"));
}

void XPanel::flash_alert(unsigned int ms)
{
    XTools::flash_widget(this, col_flash, normalBackground(), ms);
}

void XPanel::flickerBackround(const QColor& c, unsigned long long ms)
{
    // The panel returns to the standard colour of the style, not to the background it had before.
    const QColor normal = normalBackground();
    setBackground(c);
    // bound to the panel: dropped when the panel is gone before the timer fires
    QTimer::singleShot(static_cast<int>(std::min<unsigned long long>(ms, INT_MAX)), this,
                       [this, normal] { setBackground(normal); });
}

QRect XPanel::rectGlobal() const
{
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

bool XPanel::containsPointGlobal(const QPoint& global) const
{
    return rectGlobal().contains(global);
}

// ---- events ----

bool XPanel::event(QEvent* e)
{
    // A true result ends the handling here, and QFrame does not see the event; for a paint event
    // this would also skip paintEvent().
    if (propagateEvent(e))
        return true;
    return QFrame::event(e);
}

void XPanel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    // The frame is drawn after the base class has painted, so it lies on top of the panel's own
    // background.
    if (!atomicFlagDrawDebugRect)
        return;
    XPainter p(this);
    p.drawXRect(QRectF(0, 0, width() - 2, height() - 2), widthFrameDebug, colFrameDebug, Qt::SolidLine);
}

} // namespace orv
