#include <orv/XNode.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "common/LogCaptureScope.h"

using namespace orv;

namespace {

// Elements of a tree, counted without recursion.
std::size_t countNodes(const XNode* root)
{
    std::size_t n = 0;
    std::vector<const XNode*> todo{root};
    while (!todo.empty()) {
        const XNode* node = todo.back();
        todo.pop_back();
        ++n;
        todo.insert(todo.end(), node->children().begin(), node->children().end());
    }
    return n;
}

struct CountCase
{
    const char* doc;
    std::size_t elements;
};

// Well-formed documents give as many elements as libxml2 counts in them.
TEST(XmlWellFormed, ElementCounts)
{
    const CountCase cases[] = {
        {"<a><![CDATA[<x>]]></a>", 1},
        {"<a><b c=\"x > y\"/></a>", 2},
        {"<a><b c=\"x > y\">t</b><b/></a>", 3},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE mime-info [\n  <!ELEMENT mime-info (mime-type)+>\n"
         "  <!ATTLIST mime-info xmlns CDATA #FIXED \"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <!ELEMENT glob EMPTY>\n  <!ENTITY lt-sign \"<b/>\">\n]>\n"
         "<mime-info><mime-type type=\"a/b\"><glob pattern=\"*.b\"/></mime-type></mime-info>",
         3},
        {"<xsl:stylesheet><xsl:if test=\"$n > 0\"><xsl:value-of select=\"a\"/></xsl:if></xsl:stylesheet>", 3},
        {"<a><!-- <b/> -> <c/> --><d/></a>", 2},
        {"<a><?php if ($x > 1) { echo '<b/>'; } ?></a>", 1},
        {"<_a><b.c/></_a>", 2},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.doc);
        std::unique_ptr<XNode> root(XNode::parseString(QString::fromUtf8(c.doc)));
        ASSERT_TRUE(root);
        EXPECT_EQ(countNodes(root.get()), c.elements);
    }
    std::unique_ptr<XNode> cdata(XNode::parseString(QStringLiteral("<a><![CDATA[<x> & y]]></a>")));
    ASSERT_TRUE(cdata);
    EXPECT_EQ(cdata->getText(), QStringLiteral("<x> & y"));
    std::unique_ptr<XNode> attr(XNode::parseString(QStringLiteral("<a><b c=\"x > y\"/></a>")));
    ASSERT_TRUE(attr && attr->nodeAt(0));
    EXPECT_EQ(attr->nodeAt(0)->getString(QStringLiteral("c"), QString()), QStringLiteral("x > y"));

    // a NUL byte does not end the input
    LogCaptureScope log;
    std::unique_ptr<XNode> nul(XNode::parseQByteArray(QByteArray("<a><b/>\0<c/></a>", 16)));
    ASSERT_TRUE(nul);
    EXPECT_EQ(countNodes(nul.get()), 3u);
}

// 200,000 top-level siblings: each hangs under the one before, added in constant time (the
// former walk to the root made this hours long), written back one after the other at the top
// level, read back to the same chain, and deleted without recursion.
TEST(XmlWellFormed, TopLevelSiblingChain)
{
    const int count = 200000;
    QString doc;
    doc.reserve(count * 8);
    for (int i = 0; i < count; ++i)
        doc += QStringLiteral("<e i=\"%1\"/>").arg(i % 10);
    std::unique_ptr<XNode> root(XNode::parseString(doc));
    ASSERT_TRUE(root);
    int length = 1;
    const XNode* n = root.get();
    for (; n->hasChildren(); n = n->nodeAt(0)) {
        ASSERT_EQ(n->size(), 1u);
        ASSERT_TRUE(n->nodeAt(0)->isTopLevelSibling());
        ++length;
    }
    EXPECT_EQ(length, count);
    EXPECT_FALSE(root->isTopLevelSibling());

    const QString written = XNode::saveNodeToString(*root);
    EXPECT_TRUE(written.startsWith(QStringLiteral("<e i=\"0\" />\n<e i=\"1\" />\n")));
    EXPECT_FALSE(written.contains(QLatin1String(" <"))); // nothing indented
    EXPECT_EQ(written.count(QLatin1Char('\n')), count);

    std::unique_ptr<XNode> again(XNode::parseString(written));
    ASSERT_TRUE(again);
    EXPECT_EQ(countNodes(again.get()), static_cast<std::size_t>(count));
    EXPECT_EQ(XNode::saveNodeToString(*again), written);
}

// A document of 1,500 top-level elements saves to about its own size and reads back the same.
TEST(XmlWellFormed, RoundTripOfManyTopLevelElements)
{
    QString doc = QStringLiteral("<?xml version=\"1.0\"?>\n");
    for (int i = 0; i < 1500; ++i)
        doc += QStringLiteral("<item n=\"%1\">text %1<sub k=\"v\"/></item>\n").arg(i);
    std::unique_ptr<XNode> root(XNode::parseString(doc));
    ASSERT_TRUE(root);
    EXPECT_EQ(countNodes(root.get()), 3000u);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("many.xml"));
    ASSERT_TRUE(root->saveNodeToXml(path, QString()));
    EXPECT_LT(QFileInfo(path).size(), 2 * doc.size());

    std::unique_ptr<XNode> back(XNode::parseFile(path));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualTree(*root));
    EXPECT_EQ(XNode::saveNodeToString(*back), XNode::saveNodeToString(*root));
    const XNode* last = back.get();
    while (last->hasChildren())
        last = last->children().back();
    EXPECT_EQ(last->getType(), QStringLiteral("sub"));
    EXPECT_EQ(last->parent()->getString(QStringLiteral("n"), QString()), QStringLiteral("1499"));
}

// 999 nested levels with many children at the bottom: the written text stays within a small
// multiple of the document (the uncapped indent made it hundreds of times larger) and reads back.
TEST(XmlWellFormed, WriterIndentIsBounded)
{
    const int levels = 999;
    const int children = 10000;
    QString doc;
    for (int i = 0; i < levels; ++i)
        doc += QStringLiteral("<d>");
    for (int i = 0; i < children; ++i)
        doc += QStringLiteral("<c/>");
    for (int i = 0; i < levels; ++i)
        doc += QStringLiteral("</d>");
    std::unique_ptr<XNode> root(XNode::parseString(doc));
    ASSERT_TRUE(root);
    const QString written = XNode::saveNodeToString(*root);
    EXPECT_LT(written.size(), 12 * doc.size());
    std::unique_ptr<XNode> back(XNode::parseString(written));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualTree(*root));

    // shallow documents are written as before
    std::unique_ptr<XNode> small(XNode::parseString(QStringLiteral("<a><b><c/></b></a>")));
    ASSERT_TRUE(small);
    EXPECT_EQ(XNode::saveNodeToString(*small), QStringLiteral("<a>\n    <b>\n        <c/>\n    </b>\n</a>\n"));
}

// A tree nested deeper than the reader takes is not saved: every saved file reads back.
TEST(XmlWellFormed, SaveRefusesWhatCannotBeRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int levels : {XNode::MAX_DEPTH, XNode::MAX_DEPTH + 1}) {
        SCOPED_TRACE(levels);
        std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("d"), QString()));
        XNode* n = root.get();
        for (int i = 1; i < levels; ++i)
            n = n->createNode(QStringLiteral("d"), QString());
        const QString path = dir.filePath(QStringLiteral("deep%1.xml").arg(levels));
        LogCaptureScope log;
        const bool saved = root->saveNodeToXml(path, QString());
        EXPECT_EQ(saved, levels <= XNode::MAX_DEPTH);
        EXPECT_EQ(QFile::exists(path), saved);
        if (saved) {
            std::unique_ptr<XNode> back(XNode::parseFile(path));
            ASSERT_TRUE(back);
            EXPECT_TRUE(back->isEqualTree(*root));
        } else {
            EXPECT_TRUE(log.has(QStringLiteral("nested deeper than 1000 levels")));
        }
    }
}

// A file too large for one text is refused with a message; decoding it whole aborted the process.
TEST(XmlWellFormed, FileTooLargeIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("huge.xml"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.write("<a>") == 3);
        ASSERT_TRUE(f.resize(qint64(1536) * 1024 * 1024)); // sparse: takes no disk space
    }
    LogCaptureScope log;
    std::unique_ptr<XNode> root(XNode::parseFile(path));
    EXPECT_FALSE(root);
    EXPECT_TRUE(log.has(QStringLiteral("is too large")));
}

} // namespace
