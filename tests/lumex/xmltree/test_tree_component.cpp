/*
 * Tests the tree widget together with its configuration and line renderer, mostly by sending it
 * real Qt mouse and wheel events. The configuration tests come first and need no widget: they read
 * a document, damage it and read it again. The Tree fixture then puts a widget into a small scroll
 * pane with the root open, and its tests compare the selection, the row count and the reported
 * events with the line under the mouse. Positions follow from a line height of 18 pixels and a top
 * border of 0. The last tests cover a very deep chain of nodes and the text form of a selection.
 */
#include <gtest/gtest.h>

#include "common/LogCapture.h"

#include <orv/XNevicTypes.h>
#include <orv/lumex/XPainter.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/panel/XScrollPane.h>
#include <orv/lumex/xmlComponent/XMLTreeComponent.h>
#include <orv/lumex/xmlComponent/XMLTreeConfig.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace orv;

namespace {

TEST(TreeConfig, DefaultDocumentAndRepairs)
{
    std::unique_ptr<XNode> doc(XMLTreeConfig::createDefaultConfig());
    XMLTreeConfig cfg;
    // False only tells that the types are absent: the dimensions and colours are read all the
    // same, as the checks below show.
    EXPECT_FALSE(cfg.fromXML(doc.get())); // no "XNevicTypes"
    EXPECT_EQ(cfg.borderLeft, 0);
    EXPECT_EQ(cfg.borderTop, 0);
    EXPECT_EQ(cfg.xOffsetIcon, 20);
    EXPECT_EQ(cfg.xOffsetText, 20);
    EXPECT_EQ(cfg.yOffsetIcon, 2);
    EXPECT_EQ(cfg.bgSelect.name(), QColor(Qt::green).lighter(150).name());
    EXPECT_EQ(cfg.bgMouseOver, QColor(222, 222, 222));

    XNode* line = doc->query(QStringLiteral("Dimensions/Line"));
    // One value that is not a number and one that is absent: both are replaced, and the
    // replacement is written back into the document. The fallbacks (14 and 20) differ from what
    // the default document holds (20 and 0), so the checks can tell a repair from a value left
    // over from the first read.
    line->setString(QStringLiteral("xOffsetIcon"), QStringLiteral("abc"));
    XNode* vp = doc->query(QStringLiteral("Dimensions/ViewPort"));
    vp->removeAttrib(QStringLiteral("borderTop"));
    cfg.fromXML(doc.get());
    EXPECT_EQ(cfg.xOffsetIcon, 14);
    EXPECT_EQ(line->getString(QStringLiteral("xOffsetIcon")), QStringLiteral("14"));
    EXPECT_EQ(cfg.borderTop, 20);
    EXPECT_EQ(vp->getString(QStringLiteral("borderTop")), QStringLiteral("20"));
}

TEST(TreeConfig, TypesIconsAndTheEditorTypeCheck)
{
    const XNevicTypeCreator creator;
    std::unique_ptr<XNode> doc(XNode::parseString(
        QStringLiteral(
            "<XTreeConfig><XNevicTypes>"
            "<Root icon=\"missing.png\"><Attr name=\"a\" type=\"int\"/><Child type=\"Item\"/></Root>"
            "<Item><Attr name=\"b\" type=\"regex\"/></Item>"
            "</XNevicTypes><MainIcons><Item icon=\":/res/icons/default/plus1.svg\"/></MainIcons></XTreeConfig>"),
        &creator));
    ASSERT_NE(doc, nullptr);
    XMLTreeConfig cfg;
    ASSERT_TRUE(cfg.fromXML(doc.get()));
    ASSERT_NE(cfg.orvTypesXML, nullptr);
    // The relation has a direction: Root lists Item as a Child, while Item lists no children.
    EXPECT_TRUE(cfg.checkTypeRelation(QStringLiteral("Root"), QStringLiteral("Item")));
    EXPECT_FALSE(cfg.checkTypeRelation(QStringLiteral("Item"), QStringLiteral("Root")));
    LogCapture log;
    EXPECT_FALSE(cfg.checkStandardTypes()); // "regex" is no editor type
    const QIcon fallback = cfg.iconDefault;
    // The default passed in is a null icon, so an icon that is not null must come from the
    // configuration.
    EXPECT_FALSE(cfg.iconByType(QStringLiteral("Item"), QIcon()).isNull()); // MainIcons decides
    cfg.iconByType(QStringLiteral("Root"), fallback);
    cfg.iconByType(QStringLiteral("Root"), fallback); // cached: no second message
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("XTreeConfig::checkStandardTypes, Type 'regex' not found")), nullptr);
    int missing = 0;
    for (const auto& l : lines)
        missing += l.text.startsWith(QStringLiteral("XTreeConfig::iconByType, problems with icon:")) ? 1 : 0;
    EXPECT_EQ(missing, 1);
}

// r { i0 .. i19 { leaf } } in a 300 x 100 pane with the default configuration (borders 0).
class Tree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString xml = QStringLiteral("<r>");
        for (int i = 0; i < 20; ++i)
            xml += QStringLiteral("<Item name=\"i%1\"><leaf/></Item>").arg(i);
        xml += QStringLiteral("</r>");
        doc.reset(XNode::parseString(xml));
        tree = new XMLTreeComponent;
        pane = std::make_unique<XScrollPane>(tree);
        std::unique_ptr<XNode> cfg(XMLTreeConfig::createDefaultConfig());
        tree->configFromXML(cfg.get());
        pane->resize(300, 100);
        pane->show();
        tree->showXMLNode(doc.get());
        tree->expand(doc.get(), true);
        tree->listenerSelection.add([this](const XNodeSelectionEvent& ev) { reported.push_back(ev.selection); });
    }
    XNode* item(int i) { return doc->nodeAt(static_cast<unsigned int>(i)); }
    // the middle of line index (the view not scrolled)
    QPoint lineCenter(int index) const { return QPoint(50, tree->get_line_height() * index + 9); }
    // Delivers one single event, so that a test can check the state between press, move and
    // release. For a move, button is NoButton while buttons still names the one held down.
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, pos, tree->mapToGlobal(pos), button, buttons, mods);
        QApplication::sendEvent(tree, &e);
    }

    // Declared before the pane and so destroyed after it: the tree works with pointers into this
    // document.
    std::unique_ptr<XNode> doc;
    XMLTreeComponent* tree = nullptr;
    std::unique_ptr<XScrollPane> pane;
    // One entry for each selection event, so its size counts the events and back() is the latest
    // selection.
    std::vector<std::vector<XNode*>> reported;
};

TEST_F(Tree, ClickHitsTheLineUnderTheMouseWhenScrolled)
{
    ASSERT_EQ(tree->get_line_height(), 18);
    ASSERT_EQ(tree->getRows(), 21);
    pane->scrollBarV()->setValue(5);
    QTest::mouseClick(tree, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    EXPECT_EQ(tree->getSelectedNode(), tree->getModel().getAt(7)->node);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.back(), std::vector<XNode*>{item(6)});
}

TEST_F(Tree, ClickBelowTheLastLineDeselectsAndReportsEmpty)
{
    // The pane must be taller than the 21 lines (378 pixels), so that the second click at y = 540
    // lands inside the tree but below its last line.
    pane->resize(300, 800);
    QTest::mouseClick(tree, Qt::LeftButton, Qt::NoModifier, lineCenter(1));
    QTest::mouseClick(tree, Qt::LeftButton, Qt::NoModifier, QPoint(50, 18 * 30));
    EXPECT_TRUE(tree->getSelection().empty());
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_TRUE(reported.back().empty());
}

TEST_F(Tree, ControlClickTogglesAndControlShiftCopiesThePath)
{
    QTest::mouseClick(tree, Qt::LeftButton, Qt::NoModifier, lineCenter(1));
    QTest::mouseClick(tree, Qt::LeftButton, Qt::ControlModifier, lineCenter(2));
    EXPECT_EQ(tree->getSelection(), (std::vector<XNode*>{item(0), item(1)}));
    QTest::mouseClick(tree, Qt::LeftButton, Qt::ControlModifier, lineCenter(1));
    EXPECT_EQ(tree->getSelection(), (std::vector<XNode*>{item(1)}));
    QTest::mouseClick(tree, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, lineCenter(3));
    EXPECT_EQ(tree->getSelection(), (std::vector<XNode*>{item(1)}));
    EXPECT_EQ(QApplication::clipboard()->text(), item(2)->getQuery());
}

TEST_F(Tree, DoubleClickOpensClosesAndControlReports)
{
    QTest::mouseDClick(tree, Qt::LeftButton, Qt::NoModifier, lineCenter(1));
    EXPECT_EQ(tree->getRows(), 22);
    EXPECT_EQ(tree->getModel().getAt(2)->node->getType(), QStringLiteral("leaf"));
    QTest::mouseDClick(tree, Qt::LeftButton, Qt::NoModifier, lineCenter(1));
    EXPECT_EQ(tree->getRows(), 21);

    std::vector<XNode*> doubleClicked;
    tree->listenerDoubleClickSelection.add([&](const XNodeSelectionEvent& ev) { doubleClicked = ev.selection; });
    QTest::mouseDClick(tree, Qt::LeftButton, Qt::ControlModifier, lineCenter(4));
    EXPECT_EQ(doubleClicked, std::vector<XNode*>{item(3)});
    // The listener is given the clicked node although nothing stays selected in the tree.
    EXPECT_EQ(tree->getSelectedNode(), nullptr);
}

TEST_F(Tree, DropCallsTheCallbackOnlyOnAnotherLine)
{
    std::vector<std::pair<XNode*, XNode*>> drops;
    tree->setDragDropCallback([&](XNode* target, XNode* dragged) { drops.emplace_back(target, dragged); });
    // Press and release on the same line are a plain click, which must not count as a drop.
    send(QEvent::MouseButtonPress, lineCenter(1), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, lineCenter(1), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(drops.empty());
    send(QEvent::MouseButtonPress, lineCenter(1), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, lineCenter(3), Qt::NoButton, Qt::LeftButton);
    // The mark sits on the line under the mouse during the drag; the release has to clear it, as
    // checked at the end.
    EXPECT_TRUE(tree->getModel().getAt(3)->isDragOver());
    send(QEvent::MouseButtonRelease, lineCenter(3), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].first, item(2));
    EXPECT_EQ(drops[0].second, item(0));
    EXPECT_FALSE(tree->getModel().getAt(3)->isDragOver());
}

TEST_F(Tree, PressAboveTheFirstLineSelectsNothing)
{
    std::unique_ptr<XNode> cfg(XMLTreeConfig::createDefaultConfig());
    cfg->query(QStringLiteral("Dimensions/ViewPort"))->setInt(QStringLiteral("borderTop"), 40);
    tree->configFromXML(cfg.get());
    QTest::mouseClick(tree, Qt::LeftButton, Qt::NoModifier, QPoint(50, 5));
    EXPECT_TRUE(tree->getSelection().empty());
}

TEST_F(Tree, MoveNodeKeepsOnlyThePathToTheParentOpen)
{
    // Opens a sixth item to 22 rows first, so that the 21 rows after the move prove its leaf line
    // was closed again.
    tree->expand(item(5), true);
    tree->moveNode(item(5), STACK_TOP);
    EXPECT_EQ(doc->nodeAt(0)->getName(), QStringLiteral("i5"));
    EXPECT_EQ(tree->getRows(), 21);
    EXPECT_EQ(tree->getSelectedNode(), doc->nodeAt(0));
}

TEST_F(Tree, WheelWithControlChangesTheFontWithinItsBounds)
{
    // 65 is the upper bound and 5 the lower one: a wheel step outwards from either leaves the size
    // unchanged. The last step, from 5 to 6, shows that the handler does react and moves by one.
    tree->setFont(XTools::getMonoFont(65));
    QWheelEvent up(QPointF(10, 10), QPointF(tree->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tree, &up);
    EXPECT_EQ(XTools::fontSize(tree, 0), 65);
    tree->setFont(XTools::getMonoFont(5));
    QWheelEvent down(QPointF(10, 10), QPointF(tree->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tree, &down);
    EXPECT_EQ(XTools::fontSize(tree, 0), 5);
    QApplication::sendEvent(tree, &up);
    EXPECT_EQ(XTools::fontSize(tree, 0), 6);
}

TEST_F(Tree, RendererPlacesSignAndIconByDepth)
{
    std::vector<QPoint> icons;
    // Stands in for the drawing of icons and records where each one would go.
    tree->setIconRenderer(
        [&](XPainter&, FLAT_NODE_STATE, const XNode*, const QIcon&, const QPoint& p) { icons.push_back(p); });
    tree->expand(item(0)->nodeAt(0), true);
    QImage image(300, 200, QImage::Format_ARGB32);
    XPainter painter(&image);
    const QRect client(0, 0, 300, 200);
    tree->getXRendererLine()->drawLine(painter, client, QRect(0, 0, 300, 18), QPoint(), LINE_POS_FIRST, 0);
    tree->getXRendererLine()->drawLine(painter, client, QRect(0, 36, 300, 18), QPoint(), LINE_POS_OTHER, 2);
    ASSERT_EQ(icons.size(), 2u);
    // depth 0 and depth 2: 40 pixels apart; a sign of 10 x 10 four pixels below the line top
    EXPECT_EQ(icons[1].x() - icons[0].x(), 40);
    EXPECT_EQ(icons[0].y(), 4);
    EXPECT_EQ(icons[1].y(), 40);
}

// 300,000 top-level elements hang one under the other: the tree finds the deepest, opens the
// whole chain down to it, selects and shows it, and closes it again, without recursion (the
// search overflowed the stack) and in linear time (opening searched every line for every level).
// Not a million: every open line is an object of its own, twice over here, which takes seconds.
TEST(TreeSiblingChain, OpensShowsAndClosesThreeHundredThousandLevels)
{
    const int count = 300000;
    std::unique_ptr<XNode> doc(XNode::parseQByteArray(QByteArray("<e/>").repeated(count)));
    ASSERT_TRUE(doc);
    // Walks down in a loop, since recursion over 300,000 levels could exhaust the stack.
    XNode* bottom = doc.get();
    while (bottom->hasChildren())
        bottom = bottom->children().back();
    auto* tree = new XMLTreeComponent;
    XScrollPane pane(tree);
    std::unique_ptr<XNode> cfg(XMLTreeConfig::createDefaultConfig());
    tree->configFromXML(cfg.get());
    pane.resize(300, 200);
    pane.show();
    tree->showXMLNode(doc.get());
    tree->expand(doc.get(), true);
    // Each element holds just the next one, so opening the root adds a single line.
    EXPECT_EQ(tree->getRows(), 2);
    EXPECT_TRUE(tree->containsNodeRecursive(bottom));
    EXPECT_TRUE(tree->hasNode(bottom));

    tree->saveSelectedNode(bottom);
    tree->restoreSelectedNode(); // opens every level down to the bottom and selects it
    EXPECT_EQ(tree->getRows(), count);
    EXPECT_EQ(tree->getSelectedNode(), bottom);
    EXPECT_EQ(tree->getModel().indexOfNode(bottom), count - 1);
    tree->scrollTo(bottom);
    EXPECT_FALSE(pane.grab().isNull());

    tree->collapseRoot();
    EXPECT_EQ(tree->getRows(), 1);
    // Opening the parent of the deepest node opens all levels above it too, so the bottom line
    // shows and every element has a row.
    tree->expand(bottom->parent(), true);
    EXPECT_EQ(tree->getRows(), count);
    // This is the second element: its own line stays below the root, and everything deeper goes.
    tree->expand(doc->nodeAt(0), false); // closes all but the first two lines
    EXPECT_EQ(tree->getRows(), 2);
    // Takes the document out of the tree while both still exist.
    tree->showXMLNode(nullptr);
}

TEST(TreeSelection, TextOfASelectionEvent)
{
    std::unique_ptr<XNode> doc(XNode::parseString(QStringLiteral("<r><Item name=\"first\"/><Item/></r>")));
    const XNodeSelectionEvent ev(nullptr, nullptr, {doc->nodeAt(0), doc->nodeAt(1)});
    // A node with a name is written as type@name, one without as its type alone. The two null
    // arguments show that the text needs only the selection.
    EXPECT_EQ(xNodeSelectionAsString(ev), QStringLiteral("Selection 2 Nodes {Item@first, Item}"));
}

} // namespace
