/*
 * Shows two components with a Splitter bar between them. The layout holds them in the order
 * component, bar, component, so its item count tells the state: 0 is empty, 1 a lone component, 3
 * a complete panel, and 2 a bar left with one component, which checkSplitterLogic reduces to 1.
 * split() puts a new panel in the place of an existing widget, and removeComponent() reverses this
 * by giving the panel's place to the component that stays. The splitter field has to follow the
 * bar, so removeAll and checkSplitterLogic reset it.
 */
#include <orv/lumex/XPanelOldSplit.h>

#include "panel/SplitMouse_p.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/SplitLayout.h>
#include <orv/lumex/Splitter.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XTools.h>

#include <QPointer>

#include <algorithm>

namespace orv {

namespace {

void fatalNull(int line, const char* text)
{
    nullPointerHandling(__FILE__, line, QString::fromUtf8(text));
}

void updateParentGeometry(QWidget* w)
{
    if (!w)
        return;
    w->updateGeometry();
    if (QLayout* l = w->layout())
        l->activate();
}

} // namespace

XPanelOldSplit::XPanelOldSplit(bool vertical) : XPanel(new SplitLayout(vertical))
{
    // The constructor itself handed a SplitLayout to the base class, so the static cast needs no
    // check.
    layoutSplit = static_cast<SplitLayout*>(lay);
    const bool dark = KernelGUI::isOrvStyleDark();
    colSplitter = dark ? QColor(QStringLiteral("yellow")) : QColor(QStringLiteral("#d3d1cf"));
    colHighlight = dark ? QColor(QStringLiteral("blue")) : QColor(QStringLiteral("gray"));
    setBackground(normalBackground());
    setAutoFillBackground(true);
    setGrowable();
    listenerSplitEvent.enable(true);
}

XPanelOldSplit::~XPanelOldSplit() = default;

// All checks come before the new panel is created, so a nullptr result means that the widget tree
// is unchanged.
XPanelOldSplit* XPanelOldSplit::split(QWidget* current, QWidget* newComponent, bool vertical)
{
    if (!current) {
        logWarning("XPanelSplit::split, componentCurrent == nullptr !");
        return nullptr;
    }
    if (!newComponent) {
        logWarning("XPanelSplit::split, componentNew == nullptr !");
        return nullptr;
    }
    QWidget* parent = current->parentWidget();
    if (!parent) {
        logWarning("XPanelSplit::split, componentCurrent has no parent !");
        return nullptr;
    }
    QLayout* parentLayout = parent->layout();
    if (!parentLayout || parentLayout->indexOf(current) < 0) {
        logWarning("XPanelSplit::split, componentCurrent is not in its parent's layout !");
        return nullptr;
    }
    auto* panel = new XPanelOldSplit(vertical);
    // The slot is found through current, so this has to happen before setWidgets takes current
    // into the new panel's own layout.
    XTools::widgetReplace(parentLayout, current, panel);
    panel->setWidgets(current, newComponent, 50.0f);
    updateParentGeometry(parent);
    return panel;
}

// Returns the component that stays, now standing where the split panel stood. A nullptr does not
// always mean failure: a component in another kind of XPanel is removed by that panel and gives
// nullptr too, as does a remaining component destroyed while the events run. When a component is
// removed with deleteComponent false, it ends up without a parent and belongs to the caller.
QWidget* XPanelOldSplit::removeComponent(QWidget* component, bool deleteComponent)
{
    if (!component)
        fatalNull(__LINE__, "component == NULL");
    QWidget* parent = component->parentWidget();
    if (!parent) {
        logWarning("XPanelSplit::removeComponent - parent == nullptr");
        return nullptr;
    }
    auto* panel = dynamic_cast<XPanelOldSplit*>(parent);
    if (!panel) {
        if (auto* parentPanel = dynamic_cast<XPanel*>(parent)) {
            parentPanel->remove(component, deleteComponent);
            if (!deleteComponent)
                component->setParent(nullptr);
            parentPanel->re_Layout(true);
        }
        return nullptr;
    }
    QWidget* grandParent = panel->parentWidget();
    if (!grandParent)
        return nullptr;
    // Only a complete panel of three items has an opposite. This check and the next one come
    // before the first change, so both leave the panel as it was.
    QWidget* opposite = panel->layoutSplit->count() == 3 ? panel->getWidgetOpposite(component) : nullptr;
    if (!opposite || opposite == component) {
        logError("XPanelSplit::removeComponent - opposite not found");
        return nullptr;
    }
    QLayout* grandLayout = grandParent->layout();
    if (!grandLayout || grandLayout->indexOf(panel) < 0) {
        logError("XPanelSplit::removeComponent - split panel not in its parent's layout");
        return nullptr;
    }
    // the opposite leaves the split panel before it is deleted
    panel->layoutSplit->removeWidget(opposite);
    XTools::widgetReplace(grandLayout, panel, opposite);
    // Deleting the panel deletes its child widgets as well. A component to be kept must therefore
    // leave the layout and lose its parent first; with deleteComponent true, the panel's deletion
    // disposes of it.
    if (!deleteComponent) {
        panel->layoutSplit->removeWidget(component);
        component->setParent(nullptr);
    }
    delete panel;
    updateParentGeometry(grandParent);
    // the events run may close the window, and the component with it
    const QPointer<QWidget> kept(opposite);
    XTools::syncEvents();
    return kept.data();
}

bool XPanelOldSplit::isPanelSplit(const QWidget* w)
{
    return dynamic_cast<const XPanelOldSplit*>(w) != nullptr;
}

void XPanelOldSplit::setWidgets(QWidget* w1, QWidget* w2, float percent)
{
    if (w1 == this) {
        logError("XPanelSplit::setWidgets, qw1 == this");
        return;
    }
    if (w2 == this) {
        logError("XPanelSplit::setWidgets, qw2 == this");
        return;
    }
    if (!layoutSplit)
        fatalNull(__LINE__, "layoutSplit == NULL");
    if (!w1 || !w2) {
        logError("XPanelSplit::setWidgets, widget == nullptr");
        return;
    }
    // A second fill would put another bar and more components behind the first three items. To
    // exchange a component in a filled panel, use replaceWidget or widgetReplace.
    if (layoutSplit->count() != 0) {
        logError("XPanelSplit::setWidgets, the panel holds $ items already", layoutSplit->count());
        return;
    }
    layoutSplit->addWidget(w1);
    splitter = new Splitter(this);
    layoutSplit->addWidget(splitter);
    layoutSplit->addWidget(w2);
    layoutSplit->setPercent(percent);
    listenerChanged.fire();
}

void XPanelOldSplit::setWidget1(QWidget* w)
{
    if (layoutSplit->count() > 0) {
        logDebug("XPanelSplit::setWidget1 - more than 0 widgets");
        return;
    }
    if (!w || w == this)
        return;
    layoutSplit->addWidget(w);
    listenerChanged.fire();
}

// Works only with exactly one item in the layout. That is the state after setWidget1, and also
// after checkSplitterLogic has removed a leftover bar, so a reduced panel can be completed again
// with a new bar.
void XPanelOldSplit::setWidget2(QWidget* w)
{
    if (layoutSplit->count() == 0) {
        logDebug("XPanelSplit::setWidget2 - 0 widgets!");
        return;
    }
    if (layoutSplit->count() != 1) {
        logDebug("XPanelSplit::setWidget2 - $ items, only one component may stand alone", layoutSplit->count());
        return;
    }
    if (!w || w == this)
        return;
    splitter = new Splitter(this);
    layoutSplit->addWidget(splitter);
    layoutSplit->addWidget(w);
    listenerChanged.fire();
}

QWidget* XPanelOldSplit::getWidget1()
{
    return layoutSplit->widget1();
}

const QWidget* XPanelOldSplit::getWidget1() const
{
    return layoutSplit->widget1();
}

QWidget* XPanelOldSplit::getWidget2()
{
    return layoutSplit->widget2();
}

const QWidget* XPanelOldSplit::getWidget2() const
{
    return layoutSplit->widget2();
}

bool XPanelOldSplit::isWidget1(const QWidget* w) const
{
    return w && layoutSplit->widget1() == w;
}

bool XPanelOldSplit::isWidget2(const QWidget* w) const
{
    return w && layoutSplit->widget2() == w;
}

// Whatever is not the first component gets the first one as its answer, so w should be one of the
// panel's two components.
QWidget* XPanelOldSplit::getWidgetOpposite(const QWidget* w)
{
    if (!w)
        fatalNull(__LINE__, "qw == NULL");
    return isWidget1(w) ? layoutSplit->widget2() : layoutSplit->widget1();
}

const QWidget* XPanelOldSplit::getWidgetOpposite(const QWidget* w) const
{
    return const_cast<XPanelOldSplit*>(this)->getWidgetOpposite(w);
}

int XPanelOldSplit::countComponents() const
{
    return layoutSplit->count();
}

float XPanelOldSplit::getPercentDevider() const
{
    return layoutSplit->percent();
}

void XPanelOldSplit::setPercentDevider(float percent)
{
    // std::clamp requires a lower bound that does not exceed the upper one, which the inner max
    // ensures. With percentMin 20 and percentMax 10, the upper bound becomes 20 and the result is
    // 20.
    layoutSplit->setPercent(std::clamp(percent, percentMin, std::max(percentMin, percentMax)));
    // The widget's size has not changed, so no resize would bring the new share into effect;
    // passing the current rectangle runs the layout directly.
    layoutSplit->setGeometry(rect());
}

int XPanelOldSplit::getDimDevider() const
{
    return layoutSplit->thickness();
}

bool XPanelOldSplit::isFlagVert() const
{
    return layoutSplit->isFlagVert();
}

void XPanelOldSplit::setFlagVert(bool vertical)
{
    layoutSplit->setFlagVert(vertical);
    layoutSplit->setGeometry(rect());
}

void XPanelOldSplit::swapWidgets()
{
    layoutSplit->swap();
    layoutSplit->setGeometry(rect());
}

// Takes the new widget first, whereas widgetReplace takes the old one first. Both parameters are
// QWidget pointers, so the compiler does not notice swapped arguments.
bool XPanelOldSplit::replaceWidget(QWidget* wNew, QWidget* wOld)
{
    return XTools::widgetReplace(layoutSplit, wOld, wNew);
}

bool XPanelOldSplit::widgetReplace(QWidget* wOld, QWidget* wNew)
{
    return XTools::widgetReplace(layoutSplit, wOld, wNew);
}

int XPanelOldSplit::widgetsFromLayout(std::vector<QWidget*>& out)
{
    return XTools::widgetsFromLayout(layoutSplit, out);
}

void XPanelOldSplit::removeAll()
{
    layoutSplit->clear();
    splitter = nullptr;
    listenerChanged.fire();
}

// Meant for the moment after one component has left a complete panel. With 0, 1 or 3 items it
// changes nothing.
void XPanelOldSplit::checkSplitterLogic()
{
    logDebug("XPanelSplit::checkSplitterLogic");
    const int count = layoutSplit->count();
    if (count != 2) {
        logDebug("XPanelSplit::checkSplitterLogic - $ compos", count);
        return;
    }
    logDebug("XPanelSplit::checkSplitterLogic -2 compos");
    if (!splitter) {
        logError("XPanelSplit::checkSplitterLogic - splitter == nullptr");
        return;
    }
    // the component is the item that is not the bar; it stays, alone
    QWidget* remaining = nullptr;
    // Either component may have left, so the bar can be item 0 or item 1. It is recognised by its
    // pointer, not by its position.
    for (int i = 0; i < count; ++i) {
        QWidget* w = layoutSplit->itemAt(i)->widget();
        if (w && w != splitter)
            remaining = w;
    }
    if (!remaining) {
        logWarning("XPanelSplit::checkSplitterLogic - w1 == nullptr");
        logWarning("XPanelSplit::checkSplitterLogic - w2 == nullptr");
        return;
    }
    Splitter* bar = splitter;
    // Cleared before the delete, so the field does not point to a dying bar while the deletion is
    // under way. Qt takes a deleted widget out of its layout, which leaves the single item that
    // setWidget2 expects.
    splitter = nullptr;
    delete bar;
    layoutSplit->setGeometry(rect());
    listenerChanged.fire();
}

XMenu* XPanelOldSplit::createContextMenu()
{
    auto* menu = new XMenu();
    menu->addAction(new ActionSwap(this, menu));
    menu->addSeparator();
    menu->addAction(new ActionOrientation(this, menu));
    return menu;
}

QString XPanelOldSplit::toString()
{
    return QStringLiteral("XPanelSplit");
}

} // namespace orv
