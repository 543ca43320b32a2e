/*
 * Covers the panels that splitters and docks create for their callers. Each factory must hand back
 * the panel it has just placed in its container, with a layout running in the direction its name
 * gives, which a helper reads from the box layout. The walk test then shows that panels count as
 * containers too, so widgets nested inside them are found.
 */
#include <gtest/gtest.h>
#include <orv/lumex/AbstractWidgetContainer.h>
#include <orv/lumex/XDockWidget.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XSplitter.h>

#include <QBoxLayout>
#include <QLabel>

#include <utility>
#include <vector>

using namespace orv;

namespace {

Qt::Orientation orientationOf(XPanel* panel)
{
    auto* box = qobject_cast<QBoxLayout*>(panel->layout());
    // Without a box layout the result is 0, which equals neither orientation, so a comparison
    // fails instead of passing by accident.
    if (!box)
        return Qt::Orientation(0);
    return box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft ? Qt::Horizontal
                                                                                                      : Qt::Vertical;
}

} // namespace

TEST(SplitterPanels, FactoriesAppendPanelsOfTheirOrientation)
{
    XSplitter splitter(true);
    splitter.add_widget(new QLabel(QStringLiteral("first")));
    XPanel* horizontal = splitter.createPanelHorizontal();
    XPanel* vertical = splitter.createPanelVertical();
    // The label holds index 0, so the panels follow at 1 and 2 in the order of creation.
    ASSERT_EQ(splitter.count(), 3);
    EXPECT_EQ(splitter.widget(1), horizontal);
    EXPECT_EQ(splitter.widget(2), vertical);
    EXPECT_EQ(orientationOf(horizontal), Qt::Horizontal);
    EXPECT_EQ(orientationOf(vertical), Qt::Vertical);
    EXPECT_EQ(splitter.toString(), QStringLiteral("XSplitter, 3 widgets"));
}

TEST(SplitterPanels, WalkThroughTheContainerInterfaceDescendsIntoPanels)
{
    XSplitter splitter(false);
    XPanel* panel = splitter.createPanelVertical();
    auto* inPanel = new QLabel(QStringLiteral("in panel"));
    panel->add_widget(inPanel);
    auto* inner = XSplitter::createSplitter(true);
    panel->add_widget(inner);
    auto* deep = new QLabel(QStringLiteral("deep"));
    inner->add_widget(deep);

    std::vector<std::pair<QWidget*, unsigned int>> seen;
    auto record = [&seen](QWidget* w, unsigned int d) {
        seen.emplace_back(w, d);
        return false;
    };
    // Calling through the interface checks that the override of the splitter is the one that runs.
    AbstractWidgetContainer& container = splitter;
    container.walkWidgetHierarchy(0, record, 10);
    using Seen = std::vector<std::pair<QWidget*, unsigned int>>;
    // A panel adds a level just as a splitter does: its contents are at depth 1 and the label in
    // the inner splitter at 2. The limit of 2 below therefore drops that label alone.
    EXPECT_EQ(seen, (Seen{{panel, 0}, {inPanel, 1}, {inner, 1}, {deep, 2}}));

    seen.clear();
    container.walkWidgetHierarchy(0, record, 2);
    EXPECT_EQ(seen, (Seen{{panel, 0}, {inPanel, 1}, {inner, 1}}));
}

TEST(DockPanels, FactoriesMakeThePanelTheDocksWidget)
{
    XDockWidget dock(QStringLiteral("Dock"), nullptr);
    XPanel* horizontal = dock.createPanelHorizontal();
    EXPECT_EQ(dock.widget(), horizontal);
    EXPECT_EQ(orientationOf(horizontal), Qt::Horizontal);
    // The second panel takes over as the dock's widget; the first pointer is not used after this.
    XPanel* vertical = dock.createPanelVertical();
    EXPECT_EQ(dock.widget(), vertical);
    EXPECT_EQ(orientationOf(vertical), Qt::Vertical);
}
