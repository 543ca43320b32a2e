/*
 * Tests the flat list of visible lines that ModelXMLFlatNodes keeps for a node tree, then the file
 * parsing and colour lookup of XNodeGui. The fixture parses one small document and appends its
 * root, so a test starts from a single collapsed line and opens or closes from there. Most tests
 * read the result back through lines(), which turns order and collapsed state into one comparable
 * list. Where messages matter, a LogCapture is created before the calls that should write them.
 */
#include <gtest/gtest.h>

#include "common/LogCapture.h"

#include <orv/lumex/xmlComponent/ModelXMLFlatNodes.h>
#include <orv/lumex/xmlComponent/XNodeGui.h>

#include <QTemporaryDir>

#include <memory>

using namespace orv;

namespace {

// r { a { a1 { a11 } a2 } b c }
class FlatModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.reset(XNode::parseString(QStringLiteral("<r><a><a1><a11/></a1><a2/></a><b/><c/></r>")));
        ASSERT_NE(doc, nullptr);
        model.append(doc.get());
    }
    // Paths start below the root: "a/a1", not "r/a/a1".
    XNode* q(const char* path) { return doc->query(QString::fromLatin1(path)); }
    // The sign shows the collapsed bit, not whether there are children: a leaf such as c reads
    // "c+" until it has been expanded.
    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i < model.count(); ++i)
            out << model.getAt(i)->node->getType() + (model.getAt(i)->isCollapsed() ? "+" : "-");
        return out;
    }
    // Declared before the model and so destroyed after it: the model's lines point at nodes this
    // document owns.
    std::unique_ptr<XNode> doc;
    ModelXMLFlatNodes model;
};

TEST_F(FlatModel, ExpandInsertsDirectChildrenCollapsed)
{
    model.expand(model.getAt(0));
    EXPECT_EQ(lines(), (QStringList{"r-", "a+", "b+", "c+"}));
    // in the middle: right after the line, before the one that followed
    model.expand(model.getAt(1));
    EXPECT_EQ(lines(), (QStringList{"r-", "a-", "a1+", "a2+", "b+", "c+"}));
    // expanding an open line changes nothing; a leaf only loses its collapsed bit
    model.expand(model.getAt(1));
    model.expand(model.getAt(5));
    EXPECT_EQ(lines(), (QStringList{"r-", "a-", "a1+", "a2+", "b+", "c-"}));
}

TEST_F(FlatModel, CollapseRemovesDeeperLinesAndReopensShallow)
{
    // Expanding by node also opens every ancestor, here r, a and a1, starting from the single line
    // "r+".
    model.expand(q("a/a1/a11"));
    EXPECT_EQ(lines(), (QStringList{"r-", "a-", "a1-", "a11-", "a2+", "b+", "c+"}));
    model.collapseAt(1);
    EXPECT_EQ(lines(), (QStringList{"r-", "a+", "b+", "c+"}));
    model.expand(model.getAt(1));
    EXPECT_EQ(lines(), (QStringList{"r-", "a-", "a1+", "a2+", "b+", "c+"}));
}

TEST_F(FlatModel, PathOfAForeignRootChangesNothing)
{
    std::unique_ptr<XNode> other(XNode::parseString(QStringLiteral("<r><a/></r>")));
    // This tree has the same type names as the fixture's, so the call stays without effect only if
    // lines are matched by node object, not by name.
    model.expand(other->query(QStringLiteral("a")));
    EXPECT_EQ(lines(), (QStringList{"r+"}));
    LogCapture log;
    model.expand(static_cast<XNode*>(nullptr));
    const auto logLines = log.lines();
    EXPECT_NE(log.find(logLines, QStringLiteral("ModelFlatNodes::expand, nExpand == null")), nullptr);
}

TEST_F(FlatModel, IndexQueriesAndTheirMessages)
{
    model.expand(model.getAt(0));
    ModelXMLFlatNodes other;
    other.append(doc.get());
    LogCapture log;
    EXPECT_EQ(model.indexOfNode(q("a/a1")), -1);
    EXPECT_EQ(model.indexOfNode(q("b")), 2);
    // Both models show the same root node, but each has its own line object, and indexOf compares
    // lines.
    EXPECT_EQ(model.indexOf(other.getAt(0)), -1);
    EXPECT_EQ(model.getAt(-1), nullptr);
    EXPECT_EQ(model.getAt(model.count()), nullptr);
    EXPECT_EQ(model.dadi(q("c")), model.getAt(3));
    const auto logLines = log.lines();
    EXPECT_NE(log.find(logLines, QStringLiteral("ModelFlatNodes::indexOf, index == -1")), nullptr);
    EXPECT_NE(log.find(logLines, QStringLiteral("ModelFlatNodes::getAt, index problem:-1")), nullptr);
    EXPECT_NE(log.find(logLines, QStringLiteral("ModelFlatNodes::getAt, index problem:4")), nullptr);
    EXPECT_EQ(log.find(logLines, QStringLiteral("ModelFlatNodes::indexOf, index == 1")), nullptr);
    // indexOfNode writes nothing
    int modelLines = 0;
    for (const auto& l : logLines)
        modelLines += l.text.startsWith(QStringLiteral("ModelFlatNodes::")) ? 1 : 0;
    EXPECT_EQ(modelLines, 3);
}

TEST_F(FlatModel, SelectionBits)
{
    model.expand(model.getAt(0));
    model.setSelected(q("b"), true);
    model.setSelected(q("a/a1"), true); // not visible: nothing
    EXPECT_TRUE(model.getAt(2)->isSelected());
    // Selecting adds its bit and leaves the collapsed bit alone.
    EXPECT_EQ(model.getAt(2)->state.flags(), unsigned(FLAT_NODE_COLLAPSED | FLAT_NODE_SELECTED));
    model.selectAll(true);
    for (int i = 0; i < model.count(); ++i)
        EXPECT_TRUE(model.getAt(i)->isSelected());
    model.selectAll(false);
    EXPECT_FALSE(model.getAt(2)->isSelected());
}

TEST(XNodeGuiTest, ParsedElementsAreGuiNodesWithColours)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gui.xml"));
    std::unique_ptr<XNode> src(
        XNode::parseString(QStringLiteral("<Window col=\"#ff0000\"><Button/><any-name/></Window>")));
    ASSERT_TRUE(src->saveNodeToXml(file, QString()));
    std::unique_ptr<XNodeGui> gui(XNodeGui::parseFile(file, nullptr));
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->getType(), QStringLiteral("Window"));
    const auto children = gui->guiNodes();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[1]->getType(), QStringLiteral("any-name"));
    EXPECT_EQ(gui->color(QStringLiteral("col"), Qt::blue), QColor(Qt::red));
    EXPECT_FALSE(gui->color(QStringLiteral("missing"), QColor()).isValid());
    // A file that does not exist gives null.
    EXPECT_EQ(XNodeGui::parseFile(dir.filePath(QStringLiteral("none.xml")), nullptr), nullptr);
    EXPECT_EQ(CreatorXNodeGui().toString(), QStringLiteral("CreatorXNodeGui"));
}

} // namespace
