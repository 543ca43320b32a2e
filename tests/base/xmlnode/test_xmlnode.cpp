/*
 * Checks the in-memory node tree: adding, moving and finding nodes, walking, hashing, dumping and
 * copying them, and resolving resource paths. Most tests grow a tree from createRoot through child
 * or take the ready-made Config, then compare node pointers to prove which node was reached. A
 * parent owns its children, so a unique_ptr holds just the root or a node that is outside a tree,
 * and it must be released once a tree has accepted that node. Refused operations report through
 * false or null and, in several tests, a captured log line.
 */
#include <orv/MD5.h>
#include <orv/XNode.h>

#include <gtest/gtest.h>

#include <memory>

#include "common/LogCaptureScope.h"

using namespace orv;

namespace {

// createNode gives null when it refuses a node. The failure is recorded but does not stop the
// test, so null can reach the caller.
XNode* child(XNode* parent, const QString& type, const QString& name = QString())
{
    XNode* n = parent->createNode(type, name);
    EXPECT_TRUE(n);
    return n;
}


// A configuration tree: /Orvane@Tiska { App { Logger, Logger@second, XSplitter@left, XSplitter@main { Item } }, Logger }
struct Config
{
    // Must stay the first member: members are initialised in declaration order, and the pointers
    // below are created inside this tree. They are borrowed and are deleted with whichever tree
    // holds them.
    std::unique_ptr<XNode> root{XNode::createRoot(QStringLiteral("Orvane"), QStringLiteral("Tiska"))};
    XNode* app = child(root.get(), QStringLiteral("App"));
    XNode* logger = child(app, QStringLiteral("Logger"));
    XNode* logger2 = child(app, QStringLiteral("Logger"), QStringLiteral("second"));
    XNode* left = child(app, QStringLiteral("XSplitter"), QStringLiteral("left"));
    XNode* main = child(app, QStringLiteral("XSplitter"), QStringLiteral("main"));
    XNode* item = child(main, QStringLiteral("Item"));
    // Has the same type as the Logger below App, so a query that starts at the wrong level finds
    // the wrong pointer.
    XNode* rootLogger = child(root.get(), QStringLiteral("Logger"));
};

TEST(XNodeModel, NewNode)
{
    XNode n;
    EXPECT_EQ(n.getType(), QStringLiteral("XNode"));
    EXPECT_EQ(n.parent(), nullptr);
    EXPECT_EQ(n.getDepth(), 0u);
    EXPECT_EQ(n.size(), 0u);
    EXPECT_EQ(n.root(), &n);
    // A node without a parent has an empty position, and resolving an empty position gives the
    // start node back.
    QStack<int> pos;
    n.getNodePosition(pos);
    EXPECT_TRUE(pos.isEmpty());
    EXPECT_EQ(n.nodeFromStackPos(pos), &n);
}

TEST(XNodeModel, AddRules)
{
    LogCaptureScope log;
    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("R"), QString()));
    // Held as a raw pointer because root takes ownership as soon as addNode succeeds.
    XNode* a = XNode::createRoot(QStringLiteral("Item"), QStringLiteral("a"));
    EXPECT_TRUE(root->addNode(a));
    // A refused node still belongs to the caller, so this one stays in its unique_ptr.
    std::unique_ptr<XNode> dup(XNode::createRoot(QStringLiteral("Item"), QStringLiteral("a")));
    EXPECT_FALSE(root->addNode(dup.get()));
    // Uniqueness covers type and name together, and unnamed nodes may repeat. That leaves four
    // children: Item@a, Other@a and two unnamed Items.
    EXPECT_TRUE(root->addNode(XNode::createRoot(QStringLiteral("Other"), QStringLiteral("a"))));
    EXPECT_TRUE(root->addNode(XNode::createRoot(QStringLiteral("Item"), QString())));
    EXPECT_TRUE(root->addNode(XNode::createRoot(QStringLiteral("Item"), QString())));
    EXPECT_EQ(root->size(), 4u);

    // a node with a parent is refused, also with checkInside false, and by another parent
    EXPECT_FALSE(root->addNode(a, true));
    EXPECT_FALSE(root->addNode(a, false));
    std::unique_ptr<XNode> other(XNode::createRoot(QStringLiteral("O"), QString()));
    EXPECT_FALSE(other->addNode(a, false));
    EXPECT_EQ(root->size(), 4u);
    // a root cannot go below its own descendant
    EXPECT_FALSE(a->addNode(root.get(), false));

    // moved: remove without delete, then add elsewhere
    EXPECT_TRUE(root->removeNode(a, false));
    // Between the removal and the next addNode nothing owns this node.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(other->addNode(a));
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_TRUE(log.has(QStringLiteral("XNode::addNode, nodes name must be unique, name is 'a'")));
}

TEST(XNodeModel, PositionalChanges)
{
    LogCaptureScope log;
    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("R"), QString()));
    std::unique_ptr<XNode> n(XNode::createRoot(QStringLiteral("N"), QString()));
    EXPECT_FALSE(root->insertNodeAt(n.get(), 0)); // no children: refused
    XNode* c0 = child(root.get(), QStringLiteral("C"), QStringLiteral("0"));
    XNode* c1 = child(root.get(), QStringLiteral("C"), QStringLiteral("1"));
    XNode* c2 = child(root.get(), QStringLiteral("C"), QStringLiteral("2"));
    // With three children the valid indexes are 0 to 2, so insertion cannot be used to append.
    EXPECT_FALSE(root->insertNodeAt(n.get(), 3));
    EXPECT_FALSE(root->removeAt(5, true));
    EXPECT_EQ(root->nodeAt(3), nullptr);

    // Moving up from the first place changes nothing and gives null. A step down returns the
    // sibling that changed places, while moves to the top or bottom return null even though they
    // succeed.
    EXPECT_EQ(root->moveWithinStack(c0, STACK_UP), nullptr);
    EXPECT_EQ(root->moveWithinStack(c0, STACK_DOWN), c1);
    EXPECT_EQ(root->nodeAt(0), c1);
    EXPECT_EQ(root->moveWithinStack(c2, STACK_TOP), nullptr);
    EXPECT_EQ(root->nodeAt(0), c2);
    EXPECT_EQ(root->moveWithinStack(c2, STACK_BOTTOM), nullptr);
    EXPECT_EQ(root->nodeAt(2), c2);
    // The order before this is 1, 0, 2 and afterwards 2, 0, 1.
    EXPECT_TRUE(root->swap(c1, c2));
    EXPECT_EQ(root->nodeAt(0), c2);

    EXPECT_TRUE(root->insertNodeAt(n.get(), 1));
    // Released only after the insertion succeeded; releasing earlier would leak the node on a
    // refusal.
    XNode* inserted = n.release();
    EXPECT_EQ(inserted->parent(), root.get());
    std::unique_ptr<XNode> replacement(XNode::createRoot(QStringLiteral("Z"), QString()));
    ASSERT_TRUE(root->setNodeAt(replacement.get(), 1));
    replacement.release();
    // setNodeAt does not delete the node it displaces but detaches it, so the caller has to take
    // it over.
    std::unique_ptr<XNode> handedBack(inserted);
    EXPECT_EQ(handedBack->parent(), nullptr);
    EXPECT_EQ(root->nodeAfter(c2, false)->getType(), QStringLiteral("Z"));
    // With true, siblings of another type are skipped: the order is now C@2, Z, C@0, C@1, so the
    // next C after C@2 is C@0.
    EXPECT_EQ(root->nodeAfter(c2, true), c0);
    EXPECT_EQ(root->nodeBefore(c0, true), c2);
    // The two messages print different upper bounds for three children: removeAt names the last
    // index, 2, and nodeAt names the size, 3.
    EXPECT_TRUE(log.has(QStringLiteral("XNode::removeAt, index:5 out of range 0-2")));
    EXPECT_TRUE(log.has(QStringLiteral("XNode::nodeAt, 3 out of range 0-3")));
}

TEST(XNodeModel, PositionsAndIdentifiers)
{
    LogCaptureScope log;
    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("R"), QString()));
    child(root.get(), QStringLiteral("A"));
    XNode* c1 = child(root.get(), QStringLiteral("B"));
    child(c1, QStringLiteral("x"));
    child(c1, QStringLiteral("y"));
    XNode* grand = child(c1, QStringLiteral("z"));
    QStack<int> pos;
    // The node's own index is pushed first and its ancestors' after it. Here z is child 2 of B and
    // B is child 1 of R, so 2 lies at the bottom and 1 on top.
    grand->getNodePosition(pos);
    ASSERT_EQ(pos.size(), 2);
    EXPECT_EQ(pos.top(), 1);
    EXPECT_EQ(pos.first(), 2);
    // Resolving pops one index per level from the top, so the stack is used up and cannot serve a
    // second lookup.
    EXPECT_EQ(root->nodeFromStackPos(pos), grand);
    EXPECT_TRUE(pos.isEmpty());
    QStack<int> bad;
    bad.push(7);
    EXPECT_EQ(root->nodeFromStackPos(bad), nullptr);
    // True includes the start node: R, A, B, x, y and z.
    EXPECT_EQ(root->sizeRecursive(true), 6u);

    EXPECT_TRUE(c1->nodeAt(0)->setID(7));
    // An identifier has to be unique among siblings only, which is why root may take 7 as well.
    // The refused node gets none, so one identified child remains.
    EXPECT_FALSE(c1->nodeAt(1)->setID(7));
    EXPECT_TRUE(root->setID(7));
    EXPECT_EQ(c1->nodeFromID(7), c1->nodeAt(0));
    EXPECT_EQ(c1->nodesFromIDs().size(), 1u);
    EXPECT_TRUE(log.has(QStringLiteral("XNode::setID, id:7 already present !")));
}

TEST(XNodeModel, TextAndTypeName)
{
    LogCaptureScope log;
    XNode n;
    n.setText(QStringLiteral("a\r\n    b"));
    // The stored text is normalised for the comparison, dropping the carriage return and the line
    // indent. Blanks inside a line count, as the next text shows.
    EXPECT_TRUE(n.isText(QStringLiteral("a\nb")));
    n.setText(QStringLiteral("a  b"));
    EXPECT_FALSE(n.isText(QStringLiteral("a b")));
    EXPECT_FALSE(n.isText(QString()));
    n.setType(QStringLiteral("Child"));
    n.setName(QStringLiteral("x"));
    EXPECT_TRUE(n.isTypeName(QStringLiteral("Child@x")));
    // An empty name after the @ does not mean "unnamed"; the text is rejected as malformed and
    // logged.
    EXPECT_FALSE(n.isTypeName(QStringLiteral("Child@")));
    EXPECT_TRUE(log.has(QStringLiteral("XNode::isTypeName, toks.size() != 2")));
}

TEST(XNodeModel, CreateAndFind)
{
    Config c;
    // An existing match is returned, and only without one is a node made, directly below the node
    // asked: App's Logger does not satisfy the call on left.
    EXPECT_EQ(c.app->getCreateNode(QStringLiteral("Logger"), QString()), c.logger);
    EXPECT_EQ(c.left->getCreateNode(QStringLiteral("Logger"), QString())->parent(), c.left);
    EXPECT_EQ(c.app->createNode(QString(), QString()), nullptr);
    EXPECT_EQ(c.app->createNode(QStringLiteral("Logger"), QStringLiteral("second")), nullptr);
    const unsigned int before = c.app->size();
    // Unlike getCreateNode, this adds another unnamed Logger beside the existing one, which makes
    // three with the named one.
    EXPECT_TRUE(c.app->createNode(QStringLiteral("Logger"), QString()));
    EXPECT_EQ(c.app->size(), before + 1);
    EXPECT_EQ(c.app->getCountTypedChildren(QStringLiteral("Logger")), 3u);
    // Item has no name, so the search climbs to its parent and finds main; the default "-" is not
    // needed.
    EXPECT_EQ(c.item->getStringBottomUp(QStringLiteral("name"), QStringLiteral("-")), QStringLiteral("main"));
    EXPECT_TRUE(c.root->containsNodeRecursive(c.item));
}

TEST(XNodeQuery, Table)
{
    LogCaptureScope log;
    Config c;
    struct Case
    {
        XNode* from;
        const char* path;
        XNode* expected;
    };
    // Relative paths search children, not ancestors, so left finds no Logger. An absolute path of
    // several parts skips its first part without comparing it, hence /Anything/Logger works, while
    // a single part may name the root or a child of it. Doubled and trailing slashes are ignored.
    // Climbing above the root and malformed parts give null.
    const Case cases[] = {
        {c.app, "", c.app},
        {c.item, "/", c.root.get()},
        {c.app, "Logger", c.logger},
        {c.left, "Logger", nullptr},
        {c.app, "XSplitter@main", c.main},
        {c.app, "XSplitter@main//Item/", c.item},
        {c.item, "/Orvane/Logger", c.rootLogger},
        {c.item, "/Anything/Logger", c.rootLogger},
        {c.root.get(), "/Orvane", c.root.get()},
        {c.app, "/App", c.app},
        {c.item, "/Orvane", c.root.get()},
        {c.left, "../Logger", c.logger},
        {c.app, "Item@", nullptr},
        {c.app, "a@b@c", nullptr},
        {c.root.get(), "..", nullptr},
        {c.root.get(), "../../App", nullptr},
        {c.item, "../../../../..", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(k.from->query(QString::fromUtf8(k.path)), k.expected);
    }
    // The @ part is written only for nodes that have a name.
    EXPECT_EQ(c.item->getQuery(), QStringLiteral("/Orvane@Tiska/App/XSplitter@main/Item"));
    for (XNode* n : {c.item, c.logger2, c.left, c.main})
        EXPECT_EQ(c.rootLogger->query(n->getQuery()), n);
    // an earlier unnamed sibling of the same type answers the path of a later one
    XNode* laterLogger = child(c.root.get(), QStringLiteral("Logger"));
    EXPECT_EQ(c.root->query(laterLogger->getQuery()), c.rootLogger);
    EXPECT_TRUE(log.has(QStringLiteral("query_by_oneToken - wrong token 'a@b@c'")));
}

TEST(XNodeWalk, IteratorAndWalk)
{
    LogCaptureScope log;
    Config c;
    QStringList seen;
    for (XNodeIterator it(c.app, 0), end(c.app, static_cast<int>(c.app->size())); it != end; ++it)
        seen << (*it)->getType();
    EXPECT_EQ(seen.join(QLatin1Char(',')), QStringLiteral("Logger,Logger,XSplitter,XSplitter"));
    // The end position may be dereferenced and yields null.
    EXPECT_EQ(*XNodeIterator(c.app, 4), nullptr);

    QStringList all;
    // Parents come before their children, the start node is not visited, and its direct children
    // have depth 0.
    c.root->iterateTree([&](XNode* n, unsigned int depth) {
        all << n->getType() + QString::number(depth);
        return true;
    });
    EXPECT_EQ(all.join(QLatin1Char(',')), QStringLiteral("App0,Logger1,Logger1,XSplitter1,XSplitter1,Item2,Logger0"));
    int visits = 0;
    c.root->iterateTree([&](XNode*, unsigned int) {
        ++visits;
        // False ends the whole walk, not just the branch: after App neither its children nor the
        // root's Logger are visited.
        return false;
    });
    EXPECT_EQ(visits, 1);
}

TEST(XNodeWalk, DigestAndDuplicates)
{
    LogCaptureScope log;
    Config a;
    Config b;
    // The digest does not cover the node type, so the renamed App leaves both trees with equal
    // digests.
    b.app->setType(QStringLiteral("Other"));
    EXPECT_EQ(a.root->getMD5(true), b.root->getMD5(true));
    // With false the digest leaves out the children, so adding New does not change it.
    const MD5 own = a.app->getMD5(false);
    child(a.app, QStringLiteral("New"));
    EXPECT_EQ(a.app->getMD5(false), own);
    a.item->setString(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_NE(a.root->getMD5(true), b.root->getMD5(true));

    EXPECT_FALSE(a.root->checkDuplicateNames());
    // Parsed from text because the parser lets duplicate siblings through, whereas createNode
    // would refuse the second Item@a.
    std::unique_ptr<XNode> dup(
        XNode::parseString(QStringLiteral("<r><p><Item name=\"a\"/><Item name=\"a\"/></p></r>")));
    ASSERT_TRUE(dup);
    EXPECT_TRUE(dup->checkDuplicateNames());
    // The same type and name under different parents is no duplicate.
    std::unique_ptr<XNode> apart(
        XNode::parseString(QStringLiteral("<r><p><Item name=\"a\"/></p><q><Item name=\"a\"/></q></r>")));
    EXPECT_FALSE(apart->checkDuplicateNames());
}

TEST(XNodeWalk, LabelsAndDump)
{
    XNode n;
    n.setType(QStringLiteral("Child"));
    EXPECT_EQ(n.toStringForQTreeView(), QStringLiteral("Child"));
    n.setString(QStringLiteral("countMax"), QStringLiteral("1"));
    // An attribute called type is separate from the node type, so the label still starts with
    // Child.
    n.setString(QStringLiteral("type"), QStringLiteral("Attr"));
    n.setText(QStringLiteral(" x "));
    EXPECT_EQ(n.toStringForQTreeView(), QStringLiteral("Child, countMax='1', type='Attr', {x}"));
    XNodeInfoCollectorStandard collector;
    collector.setNode(&n);
    collector.collectXNodeContents();
    EXPECT_EQ(collector.toString(), n.toStringForQTreeView());

    LogCaptureScope log;
    std::unique_ptr<XNode> logger(XNode::createRoot(QStringLiteral("Logger"), QString()));
    logger->setInt(QStringLiteral("BitMask"), 8190);
    logger->setBool(QStringLiteral("enabled"), true);
    // The dump shows this value decoded, as readable text.
    logger->setBase64String(QStringLiteral("base64"), QStringLiteral("secret text"));
    child(logger.get(), QStringLiteral("Sub"));
    logger->showContents(0, 0x10, AbstractXRecord::kvAsString);
    EXPECT_TRUE(log.has(QStringLiteral("<Logger> [1] {BitMask: '8190', base64: 'secret text', enabled: 'true'}")));
    EXPECT_TRUE(log.has(QStringLiteral("<Sub> [0]")));
}

TEST(XNodeCopy, DeepCopyAndMoves)
{
    LogCaptureScope log;
    Config c;
    c.item->setText(QStringLiteral("t"));
    std::unique_ptr<XNode> copy(c.root->deepCopy());
    EXPECT_TRUE(copy->isEqualTree(*c.root));

    std::unique_ptr<XNode> dest(XNode::createRoot(QStringLiteral("D"), QString()));
    child(dest.get(), QStringLiteral("Logger"), QStringLiteral("second")); // refuses the named Logger
    // Nodes are moved one by one, not copied. Of App's four children three move, and dest already
    // has a Logger@second, so App keeps its own and stays its parent. The old pointers remain
    // valid.
    XNode::moveChildren(dest.get(), c.app);
    EXPECT_EQ(dest->size(), 4u);
    ASSERT_EQ(c.app->size(), 1u);
    EXPECT_EQ(c.app->nodeAt(0), c.logger2);
    EXPECT_EQ(c.logger2->parent(), c.app);

    // The name is an attribute, so it moves too and the source is left without any.
    XNode::moveAttributes(dest.get(), c.root.get());
    EXPECT_EQ(dest->getName(), QStringLiteral("Tiska"));
    EXPECT_FALSE(c.root->hasAttributes());
}

TEST(XNodeResource, PathsAndNames)
{
    LogCaptureScope log;
    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("R"), QString()));
    XNode* c = child(root.get(), QStringLiteral("C"));
    // The file set through the child is kept at the root; the child's own getFile stays empty, but
    // its directory lookups use the root's file.
    c->setFile(QStringLiteral("/data/docs/a.xml"));
    EXPECT_EQ(root->getFile(), QStringLiteral("/data/docs/a.xml"));
    EXPECT_TRUE(c->getFile().isEmpty());
    EXPECT_EQ(c->getDir().path(), QStringLiteral("/data/docs"));
    // Only paths below the document's directory are shortened; others stay absolute.
    EXPECT_EQ(c->buildResourcePath(QStringLiteral("/data/docs/sub/name")), QStringLiteral("sub/name"));
    EXPECT_EQ(c->buildResourcePath(QStringLiteral("/other/name")), QStringLiteral("/other/name"));
    EXPECT_EQ(c->absolutePath(QStringLiteral("icons/x.png")), QStringLiteral("/data/docs/icons/x.png"));
    c->setString(QStringLiteral("icon"), QStringLiteral("icons/x.png"));
    EXPECT_EQ(c->pathResource(QStringLiteral("icon"), QString()), QStringLiteral("/data/docs/icons/x.png"));
    // The same attribute gives the default once a non-empty one is passed.
    EXPECT_EQ(c->pathResource(QStringLiteral("icon"), QStringLiteral("def")), QStringLiteral("def"));
    // False refuses to store a path outside the document's directory; true stores it relative,
    // climbing with "..".
    c->setPathResource(QStringLiteral("file"), QStringLiteral("/data/other/f"), false);
    EXPECT_FALSE(c->hasAttribute(QStringLiteral("file")));
    c->setPathResource(QStringLiteral("file"), QStringLiteral("/data/other/f"), true);
    EXPECT_EQ(c->getString(QStringLiteral("file")), QStringLiteral("../other/f"));

    EXPECT_EQ(root->createUniqueName(QStringLiteral("Item")), QStringLiteral("Item"));
    child(root.get(), QStringLiteral("X"), QStringLiteral("Item"));
    child(root.get(), QStringLiteral("Y"), QStringLiteral("Item0"));
    // A free name is returned as it is, otherwise numbers are tried from 0. Item and Item0 are
    // taken, though by nodes of different types, so Item1 results.
    EXPECT_EQ(root->createUniqueName(QStringLiteral("Item")), QStringLiteral("Item1"));
}

} // namespace
