#include <orv/XNode.h>

#include <gtest/gtest.h>

#include <QString>

#include <vector>

using orv::XNode;

// The text form node texts are compared in: no carriage returns, no white space at the start of
// a line that follows a line feed.
TEST(XNodeNormalizeText, DropsCarriageReturnsAndLineIndents)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"plain", "plain"},
        {"  lead and trail  ", "  lead and trail  "},
        {"a\r\n    b", "a\nb"},
        {"a \r\n    b\n\n   c  ", "a \nb\nc  "},
        {"a\n\t \tb", "a\nb"},
        {"a\r\rb", "ab"},
        {"a\n\n\nb", "a\nb"},
        {"a\n \n b", "a\nb"},
        {"end\n", "end\n"},
        {"\n  x", "\nx"},
        {"mid  dle\nx  y", "mid  dle\nx  y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XNode::normalizeText(QString::fromLatin1(c.in)).toStdString(), c.out) << c.in;
}

TEST(XNodeNormalizeText, MultiLineTextsCompareNormalized)
{
    XNode n;
    n.setText(QStringLiteral("first\r\n      second\n   third"));
    EXPECT_TRUE(n.isText(XNode::normalizeText(n.getText())));
    EXPECT_TRUE(n.isText(QStringLiteral("first\nsecond\nthird")));
    EXPECT_FALSE(n.isText(QStringLiteral("first\n      second\n   third")));
}
