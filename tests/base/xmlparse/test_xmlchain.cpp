#include <orv/MD5.h>
#include <orv/XNode.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "common/LogCaptureScope.h"

using namespace orv;

namespace {

// A document of count top-level elements; the last one holds a child and a text.
QByteArray siblingDocument(int count)
{
    QByteArray doc = QByteArray("<e/>").repeated(count - 1);
    doc += "<last k=\"v\"><c>t</c></last>";
    return doc;
}

// The node deepest down the chain of last children, found without recursion.
const XNode* deepest(const XNode* n)
{
    while (n->hasChildren())
        n = n->children().back();
    return n;
}

// Standard output goes nowhere while it lives.
class MuteStdout
{
public:
    MuteStdout()
    {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    ~MuteStdout()
    {
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }

private:
    int m_saved = -1;
};

// 1,000,000 top-level elements: each hangs under the one before, so the tree is as deep as the
// document is long. Every walk of the node model follows that chain without recursion (they
// overflowed the stack at a few hundred thousand), and the tree writes and reads back whole.
TEST(XmlSiblingChain, MillionTopLevelElementsThroughEveryWalk)
{
    const int count = 1000000;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chain.xml"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray doc = siblingDocument(count);
        ASSERT_EQ(f.write(doc), doc.size());
    }
    std::unique_ptr<XNode> root(XNode::parseFile(path));
    ASSERT_TRUE(root);
    const unsigned int nodes = count + 1; // the child of the last element
    EXPECT_EQ(root->sizeRecursive(true), nodes);
    EXPECT_EQ(root->sizeRecursive(false), nodes - 1);

    unsigned int visited = 0;
    unsigned int deepestLevel = 0;
    root->iterateTree([&](XNode*, unsigned int depth) {
        ++visited;
        deepestLevel = std::max(deepestLevel, depth);
        return true;
    });
    EXPECT_EQ(visited, nodes - 1);
    EXPECT_EQ(deepestLevel, static_cast<unsigned int>(count - 1));

    const XNode* bottom = deepest(root.get());
    ASSERT_EQ(bottom->getType(), QStringLiteral("c"));
    EXPECT_EQ(bottom->getDepth(), static_cast<unsigned int>(count));
    EXPECT_TRUE(root->containsNodeRecursive(bottom));
    std::unique_ptr<XNode> copy(root->deepCopy());
    EXPECT_FALSE(root->containsNodeRecursive(deepest(copy.get())));
    EXPECT_TRUE(copy->isEqualTree(*root));
    EXPECT_EQ(copy->getMD5(true).toString(), root->getMD5(true).toString());
    EXPECT_TRUE(deepest(copy.get())->parent()->isTopLevelSibling());
    // the comparison and the digest reach the bottom of the chain
    const_cast<XNode*>(deepest(copy.get()))->setText(QStringLiteral("u"));
    EXPECT_FALSE(copy->isEqualTree(*root));
    EXPECT_NE(copy->getMD5(true).toString(), root->getMD5(true).toString());
    copy.reset();

    EXPECT_FALSE(root->checkDuplicateNames());
    EXPECT_TRUE(root->initializeContents());
    root->remove_all_pointer();

    const QString saved = dir.filePath(QStringLiteral("saved.xml"));
    ASSERT_TRUE(root->saveNodeToXml(saved, QStringLiteral("chain")));
    std::unique_ptr<XNode> back(XNode::parseFile(saved));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualTree(*root));
}

// The dumps follow a chain of 100,000 top-level elements (one line each, so not a million)
// without recursion.
TEST(XmlSiblingChain, DumpsOfALongChain)
{
    std::unique_ptr<XNode> root(XNode::parseQByteArray(siblingDocument(100000)));
    ASSERT_TRUE(root);
    {
        LogCaptureScope log;
        root->showContents(0, 0x20u, XRecord::kvAsString);
        EXPECT_TRUE(log.has(QStringLiteral("<last> [1] {k: 'v'}")));
    }
    MuteStdout mute;
    root->show_pure_console(0);
}

// The dumps show a top-level element after the one it hangs under, at the same indent; real
// children stay four further in.
TEST(XmlSiblingChain, DumpsShowTopLevelElementsAtOneLevel)
{
    std::unique_ptr<XNode> root(XNode::parseString(QStringLiteral("<a><b/></a><c><d/></c><e/>")));
    ASSERT_TRUE(root);
    LogCaptureScope log;
    root->showContents(2, 0x20u, XRecord::kvAsString);
    std::vector<std::pair<unsigned int, QString>> got;
    for (const auto& line : log.all())
        if (line.text.startsWith(QLatin1Char('<')))
            got.emplace_back(line.space, line.text);
    const std::vector<std::pair<unsigned int, QString>> want{{2, QStringLiteral("<a> [2]")},
                                                             {6, QStringLiteral("<b> [0]")},
                                                             {2, QStringLiteral("<c> [2]")},
                                                             {6, QStringLiteral("<d> [0]")},
                                                             {2, QStringLiteral("<e> [0]")}};
    EXPECT_EQ(got, want);
}

// Duplicate names are still found below every element of the chain, and a false from a real
// child's initialisation still ends the walk.
TEST(XmlSiblingChain, ChecksReachEveryElementOfTheChain)
{
    QString doc = QString(QStringLiteral("<e/>")).repeated(300000);
    doc += QStringLiteral("<f><x name=\"n\"/><x name=\"n\"/></f>");
    std::unique_ptr<XNode> root(XNode::parseString(doc));
    ASSERT_TRUE(root);
    LogCaptureScope log;
    EXPECT_TRUE(root->checkDuplicateNames());
    EXPECT_TRUE(log.has(QStringLiteral("'x@n' already exists")));
}

} // namespace
