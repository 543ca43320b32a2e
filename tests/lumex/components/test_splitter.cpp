/*
 * Checks how a splitter keeps, restores and exposes its panes, and that a floating dock keeps its
 * bounds. The fixture supplies a shown splitter and a root node; the state test writes the pane
 * sizes into that node, passes them through XML text and loads them into a second splitter. The
 * walk tests collect pairs of widget and depth through a callback whose result decides whether the
 * walk goes on. Tests that need neither a window nor a node build their own splitter.
 */
#include "common/LogCaptureScope.h"
// The splitter: state through a configuration node, child lookups and the walk; the dock's bounds.
#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/XDockWidget.h>
#include <orv/lumex/XSplitter.h>

#include <QLabel>
#include <QTest>

#include <memory>
#include <vector>

using orv::XNode;
using orv::XSplitter;

namespace {

// A shown splitter with two labels, 400 pixels wide.
struct SplitterFixture : public ::testing::Test
{
    // The labels become children of the splitter, which deletes them with itself; a and b are
    // plain pointers for comparison.
    SplitterFixture() : splitter(true), root(XNode::createRoot(QStringLiteral("Window"), QStringLiteral("main")))
    {
        splitter.add_widget(a = new QLabel(QStringLiteral("A")));
        splitter.add_widget(b = new QLabel(QStringLiteral("B")));
        splitter.resize(400, 100);
        splitter.show();
    }

    XSplitter splitter;
    QLabel* a;
    QLabel* b;
    std::unique_ptr<XNode> root;
};

} // namespace

TEST_F(SplitterFixture, StateRoundTripThroughANode)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    std::vector<std::pair<int, int>> moves;
    splitter.listenerSplitterMoved += [&moves](int pos, int index) { moves.emplace_back(pos, index); };
    // The position reads -1 until the divider has been moved.
    EXPECT_EQ(splitter.deviderPos(), -1);
    // Index 1 is the handle between the two panes, since Qt counts a hidden handle 0 before the
    // first.
    splitter.moveDevider(100, 1);
    EXPECT_EQ(splitter.deviderPos(), 100);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{100, 1}}));
    const QList<int> saved = splitter.sizes();

    splitter.stateToNode(root.get(), QStringLiteral("splitter"));
    // Writing twice under one name must update the same child node, so the root still has one
    // child.
    splitter.stateToNode(root.get(), QStringLiteral("splitter"));
    EXPECT_EQ(root->countChildren(), 1u);
    const XNode* n = root->query(QStringLiteral("XSplitter@splitter"));
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->getString(QStringLiteral("splitState")).isEmpty());

    // through the written XML text, as a saved configuration would go
    std::unique_ptr<XNode> reread(XNode::parseString(XNode::saveNodeToString(*root)));
    ASSERT_NE(reread, nullptr);

    XSplitter other(true);
    other.add_widget(new QLabel(QStringLiteral("A")));
    other.add_widget(new QLabel(QStringLiteral("B")));
    other.resize(400, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // The new splitter has to differ from the saved sizes first, or the equality after loading
    // would prove nothing.
    ASSERT_NE(other.sizes(), saved);
    // A name without a node changes nothing, and neither does the null node further down.
    other.nodeToState(reread.get(), QStringLiteral("unknown"));
    EXPECT_NE(other.sizes(), saved);
    other.nodeToState(reread.get(), QStringLiteral("splitter"));
    EXPECT_EQ(other.sizes(), saved);
    other.nodeToState(nullptr, QStringLiteral("splitter"));
    EXPECT_EQ(other.sizes(), saved);
}

TEST_F(SplitterFixture, BrokenStateLeavesTheSplitterAlone)
{
    // The node exists under the right type and name, so loading gets as far as the unreadable text
    // and must then keep the current sizes.
    XNode* n = root->getCreateNode(QStringLiteral("XSplitter"), QStringLiteral("splitter"));
    n->setString(QStringLiteral("splitState"), QStringLiteral("@@not base64, 999, -3"));
    const QList<int> before = splitter.sizes();
    splitter.nodeToState(root.get(), QStringLiteral("splitter"));
    EXPECT_EQ(splitter.sizes(), before);
}

TEST_F(SplitterFixture, ChildLookupsAndReplace)
{
    EXPECT_EQ(splitter.widget_first(), a);
    EXPECT_EQ(splitter.widget_second(), b);
    EXPECT_EQ(splitter.widget_the_other(a), b);
    EXPECT_EQ(splitter.widget_the_other(b), a);
    EXPECT_EQ(splitter.toString(), QStringLiteral("XSplitter, 2 widgets"));

    auto* c = new QLabel(QStringLiteral("C"));
    EXPECT_TRUE(splitter.replace(b, c));
    EXPECT_EQ(splitter.widget_second(), c);
    // Once replaced, b is no longer shown by the splitter and the test deletes it itself; c holds
    // its place as second pane.
    delete b;
    QLabel stranger;
    EXPECT_FALSE(splitter.replace(&stranger, new QLabel));
    EXPECT_EQ(splitter.count(), 2);

    // Without a parent the new splitter belongs to the caller, and false makes it vertical.
    std::unique_ptr<XSplitter> created(XSplitter::createSplitter(false));
    EXPECT_EQ(created->parent(), nullptr);
    EXPECT_EQ(created->orientation(), Qt::Vertical);
    EXPECT_TRUE(created->isEmpty());
    EXPECT_EQ(splitter.count(), 2);
}

// A widget that is no child has no other one: the mistake is logged and the running program goes on
// (the split tool then leaves the splitter as it is).
TEST(Splitter, AThirdWidgetHasNoOtherAndTheProgramGoesOn)
{
    XSplitter s(true);
    auto* a = new QLabel;
    auto* b = new QLabel;
    s.add_widget(a);
    s.add_widget(b);
    QLabel third;
    // The capture must exist before the call, as it is what shows that the mistake was logged.
    LogCaptureScope log;
    EXPECT_EQ(s.widget_the_other(&third), nullptr);
    EXPECT_TRUE(log.has(QStringLiteral("XSplitter::widget_the_other, WRONG PLACE HERE")));
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(s.widget_the_other(a), b);
}

TEST(SplitterWalk, VisitsChildrenAndNestedSplittersUpToTheDepth)
{
    XSplitter top(true);
    auto* l1 = new QLabel(QStringLiteral("1"));
    top.add_widget(l1);
    auto* inner = XSplitter::createSplitter(false);
    top.add_widget(inner);
    auto* l2 = new QLabel(QStringLiteral("2"));
    inner->add_widget(l2);

    std::vector<std::pair<QWidget*, unsigned int>> seen;
    auto record = [&seen](QWidget* w, unsigned int d) {
        // False lets the walk continue.
        seen.emplace_back(w, d);
        return false;
    };
    // The last argument is an exclusive depth limit. With 5 the label inside the nested splitter
    // is reached at depth 1; with 1 just the direct children at depth 0 are visited; starting at 3
    // with limit 3 visits nothing.
    top.walkWidgetHierarchy(0, record, 5);
    EXPECT_EQ(seen, (std::vector<std::pair<QWidget*, unsigned int>>{{l1, 0}, {inner, 0}, {l2, 1}}));

    seen.clear();
    top.walkWidgetHierarchy(0, record, 1);
    EXPECT_EQ(seen, (std::vector<std::pair<QWidget*, unsigned int>>{{l1, 0}, {inner, 0}}));

    seen.clear();
    top.walkWidgetHierarchy(3, record, 3);
    EXPECT_TRUE(seen.empty());

    // true stops the walk at this level
    seen.clear();
    top.walkWidgetHierarchy(
        0,
        [&seen](QWidget* w, unsigned int d) {
            seen.emplace_back(w, d);
            return true;
        },
        5);
    // The first callback ended the walk, so neither the nested splitter nor its label was visited.
    EXPECT_EQ(seen.size(), 1u);
}

TEST(DockWidget, FloatingBoundsRoundTrip)
{
    orv::XDockWidget dock(QStringLiteral("Dock"), nullptr);
    // A floating dock is a window of its own, so no main window layout decides its bounds.
    dock.setFloating(true);
    dock.setBounds(10, 20, 300, 200);
    EXPECT_EQ(dock.getBounds(), QRect(10, 20, 300, 200));
}
