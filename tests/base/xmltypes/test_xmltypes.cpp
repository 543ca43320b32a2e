/*
 * Parses a small XML description of node types and tests what can be asked of it: child rules,
 * attribute rules, schemes and value types. The text goes through XNode::parseString, usually with
 * an XNevicTypeCreator, and the tests then reach the type list through getXNevicTypes and single
 * types through getScheme. The parsed document has to outlive the pointers and schemes taken from
 * it, so the tests keep it in a unique_ptr to the end. Failures are checked twice, by the return
 * value and by the text found in the log capture, which therefore starts before the calls under
 * test.
 */
#include <orv/XNevicTypes.h>
#include <orv/XNode.h>

#include <gtest/gtest.h>

#include <memory>

#include "common/LogCaptureScope.h"

using namespace orv;

namespace {

// The types differ on purpose. Root has both children and attributes, Folder adds an unknown Note
// element and an attribute without a type, Filter has an attribute only, and Bare has neither. The
// tests below count these elements and compare their values, so a change here must be carried over
// to the expected sizes and texts.
const char* const DESCRIPTION = R"(<Config>
  <XNevicTypes>
    <Root icon="icons/root.png" iconBig="icons/root_big.png">
      <Child type="Folder" countMin="0" countMax="*"/>
      <Child type="Filter" countMax="1"/>
      <Attr name="title" type="string" default="Untitled" label="Title" toolTip="the title"/>
      <Attr name="size" type="int" default="10" get_min="0" get_max="100" readOnly="true"/>
    </Root>
    <Folder>
      <Child type="Folder" countMax="n"/>
      <Attr name="path" default=""/>
      <Attr name="custom" type="userDefined" enabled="false"/>
      <Note/>
    </Folder>
    <Filter>
      <Attr name="pattern" type="regex" default="*.txt" combo="*.txt,*.log"/>
    </Filter>
    <Bare/>
  </XNevicTypes>
</Config>)";

// The caller owns the tree that parseString returns. The creator is a local that ends with this
// call, so it serves for the parse itself; without it the elements become plain XNode objects and
// no type list is found.
std::unique_ptr<XNode> parseDescription(const QString& text, bool withFactory = true)
{
    const XNevicTypeCreator creator;
    return std::unique_ptr<XNode>(XNode::parseString(text, withFactory ? &creator : nullptr));
}

TEST(XNevicTypes, ParsedWithTheFactory)
{
    LogCaptureScope log;
    auto doc = parseDescription(QString::fromUtf8(DESCRIPTION));
    ASSERT_TRUE(doc);
    XNevicTypes* types = doc->getXNevicTypes();
    ASSERT_TRUE(types);
    // Asking from a node deeper in the document gives the same object as asking from the document
    // node.
    EXPECT_EQ(doc->query(QStringLiteral("XNevicTypes/Folder"))->getXNevicTypes(), types);
    EXPECT_EQ(types->toString(), QStringLiteral("XNevicTypes [4]{Root,Folder,Filter,Bare}"));
    EXPECT_TRUE(types->hasChildType(QStringLiteral("Filter")));
    // Child is an element name inside the types, not a type directly under XNevicTypes.
    EXPECT_FALSE(types->hasChildType(QStringLiteral("Child")));
    EXPECT_EQ(types->getTheRootNode()->getType(), QStringLiteral("Root"));
    EXPECT_TRUE(types->checkDescription());
    EXPECT_TRUE(types->checkTypeRelation(QStringLiteral("Root"), QStringLiteral("Filter")));
    // The relation has a direction: Root lists Filter as a child, but Filter has no Child entry at
    // all.
    EXPECT_FALSE(types->checkTypeRelation(QStringLiteral("Filter"), QStringLiteral("Root")));
    EXPECT_FALSE(types->checkTypeRelation(QStringLiteral("Unknown"), QStringLiteral("Root")));

    const Scheme root = types->getScheme(QStringLiteral("Root"));
    ASSERT_TRUE(root.isValid());
    EXPECT_EQ(root.pathIconSmall(), QStringLiteral("icons/root.png"));
    EXPECT_EQ(root.pathIconBig(), QStringLiteral("icons/root_big.png"));
    ASSERT_EQ(root.children().size(), 2u);
    ASSERT_EQ(root.attrs().size(), 2u);
    // The star turns into the largest 32-bit unsigned value, 4294967295, which stands for no upper
    // limit.
    EXPECT_EQ(root.children()[0]->toString(), QStringLiteral("theType 'Folder', countMin:0, countMax:4294967295"));
    EXPECT_EQ(root.children()[1]->countMax(), 1u);
    const Attr* size = root.attrs()[1];
    EXPECT_EQ(size->getName(), QStringLiteral("size"));
    // getType gives the element name Attr; the value of the attribute called "type", here "int",
    // is something else.
    EXPECT_EQ(size->getType(), QStringLiteral("Attr"));
    EXPECT_EQ(size->getParentType(), QStringLiteral("Root"));
    EXPECT_EQ(size->getMin(), QStringLiteral("0"));
    EXPECT_EQ(size->getMax(), QStringLiteral("100"));
    EXPECT_TRUE(size->isReadOnly());
    // The size entry has no "enabled" attribute, so a missing one counts as enabled. For readOnly
    // it is the other way round, as the path entry of Folder shows further down.
    EXPECT_TRUE(size->isEnabled());
    EXPECT_FALSE(size->hasCombo());

    const Scheme folder = types->getScheme(QStringLiteral("Folder"));
    ASSERT_EQ(folder.attrs().size(), 2u); // the Note element is passed over
    EXPECT_TRUE(folder.attrs()[1]->isUserDefined());
    EXPECT_FALSE(folder.attrs()[1]->isEnabled());
    EXPECT_FALSE(folder.attrs()[0]->isReadOnly());

    // defaults overwrite what a node has, also with an empty default
    XNode n;
    n.setString(QStringLiteral("path"), QStringLiteral("/old"));
    folder.defaultiesToNode(&n);
    // The fallback "x" would come back if the key were absent. An empty result shows that the key
    // is there and that "/old" has been replaced.
    EXPECT_EQ(n.getString(QStringLiteral("path"), QStringLiteral("x")), QString());
    EXPECT_EQ(n.getString(QStringLiteral("custom"), QStringLiteral("x")), QString());

    EXPECT_FALSE(types->getScheme(QStringLiteral("Unknown")).isValid());
    const Scheme bare = types->getScheme(QStringLiteral("Bare"));
    // Bare is found, so the scheme has an owner, yet it has neither children nor attributes and so
    // counts as invalid. Unknown fails earlier, for want of an owner, and the two cases log
    // different lines.
    EXPECT_TRUE(bare.owner());
    EXPECT_FALSE(bare.isValid());

    // value types: a missing "type" counts as "string"
    EXPECT_TRUE(types->checkTypes(QSet<QString>{QStringLiteral("string"), QStringLiteral("int"),
                                                QStringLiteral("userDefined"), QStringLiteral("regex")}));
    // With "string" left out, the title attribute and the untyped path attribute have no match.
    EXPECT_FALSE(types->checkTypes(
        QSet<QString>{QStringLiteral("int"), QStringLiteral("userDefined"), QStringLiteral("regex")}));
    // The overload with a predicate asks the function about a type name instead of looking it up
    // in a set.
    EXPECT_FALSE(types->checkTypes([](const QString& t) { return t != QLatin1String("regex"); }));

    EXPECT_TRUE(log.has(QStringLiteral("Scheme::isValid, nOwner == nullptre")));
    EXPECT_TRUE(log.has(QStringLiteral("Scheme::isValid,  no <Child> and no <Attr> ?")));
    EXPECT_TRUE(log.has(QStringLiteral("XNevicTypes::checkTypes, unknown type 'string'")));
}

TEST(XNevicTypes, CountTable)
{
    struct Case
    {
        const char* value; // null: absent
        unsigned int count;
    };
    // The same text is set for both limits, so one expected count serves both. Text that is no
    // number gives 0, as does an absent value, and "-1" gives 0 instead of wrapping round to
    // 4294967295.
    const Case cases[] = {{"*", 4294967295u}, {"n", 4294967295u}, {"3", 3u}, {"abc", 0u}, {nullptr, 0u}, {"-1", 0u}};
    for (const Case& c : cases) {
        Child child;
        if (c.value) {
            child.setString(QStringLiteral("countMax"), QString::fromUtf8(c.value));
            child.setString(QStringLiteral("countMin"), QString::fromUtf8(c.value));
        }
        EXPECT_EQ(child.countMax(), c.count) << (c.value ? c.value : "absent");
        EXPECT_EQ(child.countMin(), c.count) << (c.value ? c.value : "absent");
    }
}

TEST(XNevicTypes, BrokenDescriptions)
{
    LogCaptureScope log;
    struct Case
    {
        const char* doc;
        bool valid;
    };
    // A child rule must name a type that exists in the same description. "Missing" and an absent
    // type break this, a type that names itself is fine, and a description without types has
    // nothing to break.
    const Case cases[] = {
        {"<XNevicTypes><A><Child type=\"Missing\"/></A></XNevicTypes>", false},
        {"<XNevicTypes><A><Child/></A></XNevicTypes>", false},
        {"<XNevicTypes><A><Child type=\"A\"/></A></XNevicTypes>", true},
        {"<XNevicTypes/>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        auto doc = parseDescription(QString::fromUtf8(c.doc));
        ASSERT_TRUE(doc);
        XNevicTypes* types = doc->getXNevicTypes();
        ASSERT_TRUE(types);
        EXPECT_EQ(types->checkDescription(), c.valid);
    }
    // an empty description has no root type
    auto empty = parseDescription(QStringLiteral("<XNevicTypes/>"));
    EXPECT_EQ(empty->getXNevicTypes()->getTheRootNode(), nullptr);
    EXPECT_TRUE(log.has(QStringLiteral("Child type <Missing> not found within <XNevicTypes>...</XNevicTypes>")));
}

TEST(XNevicTypes, WithoutTheFactory)
{
    LogCaptureScope log;
    auto plain = parseDescription(QString::fromUtf8(DESCRIPTION), false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getXNevicTypes(), nullptr);
    Scheme scheme;
    // fromNode succeeds on a plain node, but the lists stay empty because the Child and Attr
    // elements were not built as their own classes.
    EXPECT_TRUE(scheme.fromNode(plain->query(QStringLiteral("XNevicTypes/Root"))));
    EXPECT_TRUE(scheme.children().empty());
    EXPECT_TRUE(scheme.attrs().empty());
    // Here XNevicTypes is itself the root element, a separate way to reach the list, and it needs
    // the factory just the same.
    auto rootPlain = parseDescription(QStringLiteral("<XNevicTypes><A/></XNevicTypes>"), false);
    EXPECT_EQ(rootPlain->getXNevicTypes(), nullptr);
    std::unique_ptr<XNode> none(XNode::parseString(QStringLiteral("<a/>")));
    EXPECT_EQ(none->getXNevicTypes(), nullptr);
    EXPECT_TRUE(log.has(QStringLiteral("Did you forget to add a proper 'XmlNodeCreator' instance ?")));
    EXPECT_TRUE(log.has(QStringLiteral("XNode::getXNevicTypes, we do not have <XNevicTypes> tag under root node !")));
}

TEST(XNevicTypes, SchemeMoves)
{
    auto doc = parseDescription(QString::fromUtf8(DESCRIPTION));
    Scheme a = doc->getXNevicTypes()->getScheme(QStringLiteral("Root"));
    // The move must empty the source, so that the child entries are not held by two schemes.
    Scheme b(std::move(a));
    EXPECT_EQ(b.children().size(), 2u);
    EXPECT_TRUE(a.children().empty());
    // A copy refers to the same owner node as its source, and b stays usable afterwards.
    Scheme c = b;
    EXPECT_EQ(c.attrs().size(), 2u);
    EXPECT_EQ(c.owner(), b.owner());
}

} // namespace
