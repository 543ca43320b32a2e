/*
 * Checks how vectors and colours are stored as number lists in the attributes of an XNode, and how
 * XTouchParameter loads and saves itself there. Plain getters parse the text or return the
 * caller's default and leave the node alone, while the get-or-set forms and fromNode also write
 * defaults into it. Reading parameters can therefore change the node.
 */
#include "common/LogCapture.h"

#include <orv/XNode.h>
#include <orv/lumex/ExtNode.h>
#include <orv/lumex/event/XTouchParameter.h>

#include <gtest/gtest.h>

#include <memory>

using orv::Color4;
using orv::ExtNode;
using orv::Vector2;
using orv::Vector3;
using orv::XNode;

namespace {

// The unique_ptr takes over the node that parseString returns.
std::unique_ptr<XNode> node(const char* xml = "<Cfg/>")
{
    return std::unique_ptr<XNode>(XNode::parseString(QString::fromUtf8(xml)));
}

} // namespace

TEST(ExtNode, ReadsFloatListsFillingAndTruncating)
{
    // Commas, spaces and a tab all separate numbers here.
    const auto n = node(R"(<Cfg v3="1, 2" v2="4	5 6" col="1,0.5,0,1" bad="x,0.25,,"/>)");
    ASSERT_TRUE(n);
    const Vector3 v3 = ExtNode::getVector3(n.get(), "v3", Vector3(9, 9, 9));
    EXPECT_EQ(v3.x, 1.0f);
    EXPECT_EQ(v3.y, 2.0f);
    // A number missing from the list becomes 0, not the 9 of the default, which applies only when
    // the whole attribute is absent.
    EXPECT_EQ(v3.z, 0.0f);
    const Vector2 v2 = ExtNode::getVector2(n.get(), "v2", Vector2(9, 9));
    EXPECT_EQ(v2.x, 4.0f);
    EXPECT_EQ(v2.y, 5.0f);

    const Color4 c = ExtNode::getColor4(n.get(), "col", Color4::red);
    EXPECT_EQ(c.getGreen(), 0.5f);
    EXPECT_EQ(c.getAlpha(), 1.0f);
    // Unreadable and empty parts count as 0, so alpha ends at 0, not opaque. 0.25 * 255 = 63.75 is
    // rounded to 64.
    const QColor q = ExtNode::getQColor(n.get(), "bad", QColor(Qt::red));
    EXPECT_EQ(q.red(), 0);
    EXPECT_EQ(q.green(), 64);
    EXPECT_EQ(q.alpha(), 0);

    const Vector2 missing = ExtNode::getVector2(n.get(), "none", Vector2(7, 8));
    EXPECT_EQ(missing.x, 7.0f);
    EXPECT_FALSE(n->hasAttribute("none"));
}

TEST(ExtNode, RoundTripsAndGetSetWritesOnlyWhenMissing)
{
    const auto n = node();
    ASSERT_TRUE(n);
    ExtNode::setQColor(n.get(), "red", QColor(Qt::red));
    // The default differs from the stored colour, so falling back to it would be noticed.
    EXPECT_EQ(ExtNode::getQColor(n.get(), "red", QColor(Qt::blue)), QColor(Qt::red));
    EXPECT_EQ(n->getString("red"), "1,0,0,1");

    ExtNode::setVector3(n.get(), "pos", Vector3(0.5f, -2.0f, 1e-3f));
    const Vector3 pos = ExtNode::getVector3(n.get(), "pos", Vector3());
    EXPECT_EQ(pos.y, -2.0f);
    // The exact comparison requires the text to keep enough digits of the float.
    EXPECT_EQ(pos.z, 1e-3f);
    ExtNode::setVector2(n.get(), "size", Vector2(3, 4));
    EXPECT_EQ(ExtNode::getVector2(n.get(), "size", Vector2()).y, 4.0f);

    // a missing colour: plain read leaves the node alone, get-or-set writes the default
    EXPECT_EQ(ExtNode::getQColor(n.get(), "bg", QColor(Qt::green)), QColor(Qt::green));
    EXPECT_FALSE(n->hasAttribute("bg"));
    EXPECT_EQ(ExtNode::getSetQColor(n.get(), "bg", QColor(Qt::green)), QColor(Qt::green));
    // Black is the default now, so green can come only from the node.
    EXPECT_EQ(ExtNode::getQColor(n.get(), "bg", QColor(Qt::black)), QColor(Qt::green));

    LogCapture log;
    ExtNode::setColor4(n.get(), "fg", Color4::orange);
    const QString before = n->getString("fg");
    EXPECT_TRUE(ExtNode::getSetColor4(n.get(), "fg", Color4::blue) == Color4::orange);
    EXPECT_EQ(n->getString("fg"), before);
    EXPECT_TRUE(ExtNode::getSetColor4(n.get(), "line", Color4::blue) == Color4::blue);
    EXPECT_TRUE(ExtNode::getColor4(n.get(), "line", Color4::red) == Color4::blue);
    const auto lines = log.lines();
    EXPECT_FALSE(log.anyContains(lines, "no attribute 'fg'"));
    EXPECT_TRUE(log.find(lines, "ExtNode::getSetColor4, no attribute 'line'"));
}

TEST(ExtNodeDeath, NullNodeEndsTheProgram)
{
    EXPECT_EXIT(ExtNode::setVector2(nullptr, "k", Vector2()), ::testing::ExitedWithCode(1), "");
}

TEST(XTouchParameterNode, MissingOrBadAttributesTakeAndWriteDefaults)
{
    // Covers three states: a good timeout, an unreadable degreeTolerance and an absent minLenLine.
    const auto n = node(R"(<Touch timeout="750" degreeTolerance="abc"/>)");
    ASSERT_TRUE(n);
    orv::XTouchParameter p;
    p.fromNode(n.get());
    EXPECT_EQ(p.timeout, 750u);
    EXPECT_EQ(p.minLenLine, 100u);
    EXPECT_EQ(p.degreeTolerance, 10u);
    EXPECT_EQ(n->getString("minLenLine"), "100");
    EXPECT_EQ(n->getString("degreeTolerance"), "10");
    EXPECT_EQ(n->getString("timeout"), "750");

    // 40 differs from the default 100, so it has to come through the node.
    p.minLenLine = 40;
    const auto out = node();
    p.toNode(out.get());
    orv::XTouchParameter back;
    back.fromNode(out.get());
    EXPECT_EQ(back.minLenLine, 40u);
    EXPECT_EQ(back.timeout, 750u);
}
