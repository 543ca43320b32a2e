/*
 * Tests XTree::moveTree, which takes the entries out of a given tree and puts them under a key of
 * another one. The source object stays with the caller and ends up empty, while the returned
 * pointer refers to the tree now held by the target. Around this the tests check the parent
 * pointers, the replacement of an earlier value, the trip through the binary form, the refusal to
 * move a tree into itself, and the debug line. The debug switch is a static flag of XTree, so a
 * small guard class sets it and puts the old value back.
 */
#include "common/LogCapture.h"
#include "common/TreeFixture.h"

#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Switches the tree debug lines on for a scope.
class TreeDebug
{
public:
    // The old value is read before the new one is set. Restoring it, and not simply false, lets
    // guards be nested and leaves later tests unaffected.
    explicit TreeDebug(bool on) : m_old(XTree::flagDebug) { XTree::flagDebug = on; }
    ~TreeDebug() { XTree::flagDebug = m_old; }

private:
    bool m_old;
};

} // namespace

TEST(XTreeMoveTree, MovesTheEntriesUnderTheKeyAndSetsParents)
{
    XTree bike;
    bike.setValue(QStringLiteral("bicylce"), QStringLiteral("Peugeot"));
    bike.setValue(QStringLiteral("frame_size"), qint32(56));
    XTree wheel;
    wheel.setValue(QStringLiteral("size"), qint32(28));
    // The wheel is stored before the move, so the test covers a second level whose parent must
    // follow as well.
    bike.set(QStringLiteral("wheel"), std::move(wheel));

    XTree root;
    root.setString(QStringLiteral("wetter"), QStringLiteral("gut"));
    // The source is passed as a plain reference, without std::move, although it is emptied by the
    // call.
    XTree* held = root.moveTree(QStringLiteral("bike"), bike);

    ASSERT_NE(held, nullptr);
    // The held tree is a new object. Pointers to bike itself do not lead into root afterwards.
    EXPECT_NE(held, &bike);
    EXPECT_TRUE(bike.isEmpty());
    EXPECT_EQ(root.getTree(QStringLiteral("bike")), held);
    const XVal& value = root.getVal(QStringLiteral("bike"));
    EXPECT_EQ(value.getType(), QStringLiteral("XTree"));
    EXPECT_TRUE(value.isTree());
    EXPECT_EQ(held->parent(), &root);
    EXPECT_EQ(held->get(QStringLiteral("bicylce"), QString()), QStringLiteral("Peugeot"));
    EXPECT_EQ(held->get(QStringLiteral("frame_size"), qint32(0)), 56);
    XTree* heldWheel = held->getTree(QStringLiteral("wheel"));
    ASSERT_NE(heldWheel, nullptr);
    EXPECT_EQ(heldWheel->parent(), held);
    // Comparing addresses and not values shows that the path and the direct lookup reach the same
    // stored int.
    EXPECT_EQ(root.pointerFromPath<qint32>(QStringLiteral("/bike/wheel/size")),
              heldWheel->getPointer<qint32>(QStringLiteral("size")));
    // Two entries: wetter and bike. What lies inside bike is not counted.
    EXPECT_EQ(root.countEntries(), 2u);
}

TEST(XTreeMoveTree, ReplacesTheValueUnderTheKey)
{
    Counted::destroyed = 0;
    XTree root;
    XTree old;
    old.set(QStringLiteral("t"), Counted());
    const int afterSet = Counted::destroyed; // the moved-from temporary
    root.moveTree(QStringLiteral("k"), old);
    // Moving the tree hands its entries over without destroying or copying a Counted value, so the
    // counter stands still.
    EXPECT_EQ(Counted::destroyed, afterSet);

    XTree fresh;
    fresh.setString(QStringLiteral("new"), QStringLiteral("yes"));
    XTree* held = root.moveTree(QStringLiteral("k"), fresh);
    ASSERT_NE(held, nullptr);
    // the earlier tree and its value are gone, the new one is held
    EXPECT_EQ(Counted::destroyed, afterSet + 1);
    EXPECT_EQ(root.countEntries(), 1u);
    EXPECT_EQ(root.getTree(QStringLiteral("k")), held);
    EXPECT_EQ(held->get(QStringLiteral("new"), QString()), QStringLiteral("yes"));
    EXPECT_FALSE(held->containsKey(QStringLiteral("t")));

    // a simple value under the key gives way as well
    root.setString(QStringLiteral("s"), QStringLiteral("text"));
    XTree other;
    // The source is empty here, and still the text gives way to an empty tree.
    EXPECT_NE(root.moveTree(QStringLiteral("s"), other), nullptr);
    EXPECT_TRUE(root.getVal(QStringLiteral("s")).isTree());
}

TEST(XTreeMoveTree, EmptyTreeAndRoundTrip)
{
    XTree root;
    XTree empty;
    XTree* held = root.moveTree(QStringLiteral("none"), empty);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->isEmpty());
    // An empty tree gets a place and a parent too; it is not treated as nothing to move.
    EXPECT_EQ(held->parent(), &root);

    // a moved-in tree travels through the binary form like one stored with set
    XTree sub;
    sub.setValue(QStringLiteral("color"), QStringLiteral("white"));
    sub.set_XByteArray(QStringLiteral("bytes"), fixtureBytes(100));
    root.moveTree(QStringLiteral("sub"), sub);
    const XTypeSupporter& basic = XTypeSupporter::basicTypes();
    // The whole root is written, including the empty tree under "none", which must come back as an
    // empty tree and not vanish.
    XMem mem = root.createMem(basic);
    bool ok = false;
    XTree read = XTree::load(mem, basic, &ok);
    ASSERT_TRUE(ok);
    // Equal digests cover the content as a whole; the lookups after it pin down the entries by
    // name.
    EXPECT_EQ(read.calc_MD5Sum(basic), root.calc_MD5Sum(basic));
    XTree* readSub = read.getTree(QStringLiteral("sub"));
    ASSERT_NE(readSub, nullptr);
    EXPECT_EQ(readSub->get(QStringLiteral("color"), QString()), QStringLiteral("white"));
    ASSERT_NE(read.getTree(QStringLiteral("none")), nullptr);
    EXPECT_TRUE(read.getTree(QStringLiteral("none"))->isEmpty());
}

TEST(XTreeMoveTree, ATreeIsNotMovedIntoItself)
{
    XTree root;
    root.setString(QStringLiteral("a"), QStringLiteral("1"));
    XTree inner;
    inner.setString(QStringLiteral("b"), QStringLiteral("2"));
    XTree* child = root.moveTree(QStringLiteral("child"), inner);
    ASSERT_NE(child, nullptr);

    LogCapture capture;
    // Source and target are the same object. Storing it would empty the tree into a child of its
    // own.
    EXPECT_EQ(root.moveTree(QStringLiteral("self"), root), nullptr);
    // The longer loop: root is the parent of child, so moving it under child would leave both held
    // by each other and by nothing else. The check must therefore look at the ancestors of the
    // target too.
    EXPECT_EQ(child->moveTree(QStringLiteral("up"), root), nullptr);
    // The refusal comes before anything is touched, so both trees keep their entries: a and child
    // in root, b in child.
    EXPECT_EQ(root.countEntries(), 2u);
    EXPECT_EQ(child->countEntries(), 1u);
    EXPECT_EQ(root.getTree(QStringLiteral("child")), child);
    EXPECT_TRUE(
        capture.anyContains(capture.lines(), QStringLiteral("XTree::moveTree, a tree cannot be moved into itself")));
}

TEST(XTreeMoveTree, DebugLineOnlyWithTheTreeSwitch)
{
    XTree root;
    {
        // The guard and the capture both have to exist before moveTree runs, as the line is
        // written during the call.
        TreeDebug debug(true);
        LogCapture capture;
        XTree t;
        root.moveTree(QStringLiteral("on"), t);
        EXPECT_NE(capture.find(capture.lines(), QStringLiteral("XTree::moveTree, type: <XTree>")), nullptr);
    }
    {
        // The flag is set to false explicitly, because it might have been on before the test.
        TreeDebug debug(false);
        LogCapture capture;
        XTree t;
        root.moveTree(QStringLiteral("off"), t);
        // The search text is shorter than above, so another message from moveTree would be noticed
        // as well.
        EXPECT_FALSE(capture.anyContains(capture.lines(), QStringLiteral("XTree::moveTree")));
    }
}
