/*
 * Exercises XTypeDialog from the outside: an XML description decides which editors the dialog
 * builds, a values node fills them, and contentsToNode or the Ok and Accept buttons carry the
 * edited text back to a node. The tests fetch an editor by name, type into its line editor and
 * then look at the node's attributes, the captured log or the dialog's visibility. The shared
 * description mixes an int, a string and a user-defined field, so a parse refusal can be told
 * apart from a missing attribute.
 */
#include <gtest/gtest.h>

#include "DialogTesting.h"
#include "common/LogCaptureScope.h"

#include <orv/XNevicTypes.h>
#include <orv/XNode.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/dialogs/XTypeDialog.h>
#include <orv/lumex/editors/XPanelTypeEditors.h>

#include <QColor>
#include <QLineEdit>
#include <QPalette>

#include <map>
#include <memory>

using namespace orv;

namespace {

// The caller owns the parsed tree. The tests declare it ahead of the dialog, which gets a raw
// pointer to it, so the tree is destroyed after the dialog.
std::unique_ptr<XNode> description()
{
    const XNevicTypeCreator creator;
    return std::unique_ptr<XNode>(XNode::parseString(
        QStringLiteral("<Desc><Attr name=\"count\" type=\"int\"/><Attr name=\"label\" type=\"QString\"/>"
                       "<Attr name=\"own\" type=\"userDefined\"/></Desc>"),
        &creator));
}

// Comparing the whole map also catches attributes that should not have been added.
std::map<QString, QString> attributesOf(const XNode& node)
{
    return node.getAttributes();
}

} // namespace

TEST(XTypeDialog, ContentsToNodeTable)
{
    const auto desc = description();
    ASSERT_NE(desc, nullptr);
    const struct
    {
        const char* name;
        const char* countText; // typed into the int editor, null: left as read
        bool create;
        std::map<QString, QString> expected;
    } cases[] = {
        {"create adds the missing attributes", nullptr, true, {{"count", "5"}, {"label", ""}, {"own", ""}}},
        {"without create only existing ones", nullptr, false, {{"count", "5"}}},
        {"a typed number", "17", false, {{"count", "17"}}},
        {"text that does not parse is skipped, the rest written",
         "abc",
         true,
         {{"count", "0"}, {"label", ""}, {"own", ""}}},
        {"nothing that parses and exists", "abc", false, {{"count", "0"}}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<XNode> values(XNode::createRoot(QStringLiteral("Values"), QString()));
        values->setString(QStringLiteral("count"), QStringLiteral("5"));
        XTypeDialog dia(desc.get(), values.get(), true, true);
        if (c.countText) {
            QLineEdit* edit = dia.getPanelEditors()->getEditorByName(QStringLiteral("count"))->getLineEditor();
            ASSERT_NE(edit, nullptr) << c.name;
            edit->setText(QString::fromLatin1(c.countText));
        }
        std::unique_ptr<XNode> target(XNode::createRoot(QStringLiteral("Target"), QString()));
        // The target starts at 0 while the values node holds 5, so the result tells where count
        // came from: 5 was read, 17 was typed, and 0 means the field was skipped because "abc" is
        // no int.
        target->setString(QStringLiteral("count"), QStringLiteral("0"));
        dia.contentsToNode(target.get(), c.create);
        EXPECT_EQ(attributesOf(*target), c.expected) << c.name;
    }
}

TEST(XTypeDialog, SkippedFieldsAreWarnedAbout)
{
    const auto desc = description();
    std::unique_ptr<XNode> values(XNode::createRoot(QStringLiteral("Values"), QString()));
    values->setString(QStringLiteral("count"), QStringLiteral("5"));
    XTypeDialog dia(desc.get(), values.get(), false, false);
    dia.getPanelEditors()->getEditorByName(QStringLiteral("count"))->getLineEditor()->setText(QStringLiteral("abc"));
    // The target is empty and create is false, so label and own have nowhere to go and count fails
    // to parse.
    std::unique_ptr<XNode> target(XNode::createRoot(QStringLiteral("Target"), QString()));
    LogCaptureScope log;
    dia.contentsToNode(target.get(), false);
    EXPECT_TRUE(target->getAttributes().empty());
    EXPECT_TRUE(log.has(QStringLiteral("'count': PARSE PROBLEM")));
    EXPECT_TRUE(log.has(QStringLiteral("XTypeDialog::contentsToNode, field 'label' does not exist within:")));
    EXPECT_TRUE(log.has(QStringLiteral("XTypeDialog::contentsToNode, field 'own' does not exist within:")));
    // A field that does not parse is reported once as a parse problem, not a second time as
    // missing, although the target lacks count too.
    EXPECT_FALSE(log.has(QStringLiteral("field 'count' does not exist")));
    // the refused editor flashes red for a second
    AbstractEditor* count = dia.getPanelEditors()->getEditorByName(QStringLiteral("count"));
    EXPECT_EQ(count->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_TRUE(orvtest::processUntil([count] { return count->palette().color(QPalette::Window) != QColor(Qt::red); }));
}

TEST(XTypeDialog, OkClosesOnlyWhenEverythingParsesAndAcceptStaysOpen)
{
    const auto desc = description();
    std::unique_ptr<XNode> values(XNode::createRoot(QStringLiteral("Values"), QString()));
    values->setString(QStringLiteral("count"), QStringLiteral("5"));
    XTypeDialog dia(desc.get(), values.get(), true, true);
    ASSERT_NE(dia.getAccept(), nullptr);
    ASSERT_NE(dia.getCancel(), nullptr);
    dia.show();
    QLineEdit* edit = dia.getPanelEditors()->getEditorByName(QStringLiteral("count"))->getLineEditor();
    edit->setText(QStringLiteral("x1"));
    EXPECT_FALSE(dia.checkParse());
    dia.getOk()->click();
    EXPECT_TRUE(dia.isVisible());
    dia.getAccept()->click(); // nothing written while a field does not parse
    // The values node starts without label, so its absence shows that the refused Accept wrote
    // none of the fields, not just that count was left out.
    EXPECT_FALSE(values->hasAttribute(QStringLiteral("label")));

    edit->setText(QStringLiteral("42"));
    dia.getAccept()->click();
    EXPECT_TRUE(dia.isVisible());
    EXPECT_EQ(values->getString(QStringLiteral("count")), QStringLiteral("42"));
    EXPECT_TRUE(values->hasAttribute(QStringLiteral("label")));
    dia.getOk()->click();
    EXPECT_FALSE(dia.isVisible());
    EXPECT_EQ(dia.result(), QDialog::Accepted);
}

TEST(XTypeDialog, ButtonsFollowTheFlagsAndUserDefinedLookup)
{
    const auto desc = description();
    std::unique_ptr<XNode> values(XNode::createRoot(QStringLiteral("Values"), QString()));
    XTypeDialog dia(desc.get(), values.get(), false, false);
    EXPECT_NE(dia.getOk(), nullptr);
    EXPECT_EQ(dia.getAccept(), nullptr);
    EXPECT_EQ(dia.getCancel(), nullptr);
    // Exactly one button exists as a child, so the other two are not merely hidden.
    EXPECT_EQ(dia.findChildren<XButton*>().size(), 1);
    // Null covers both a name without an editor and an editor of another type, here the int field.
    EXPECT_EQ(dia.getUserDefinedEditor(QStringLiteral("count")), nullptr);
    EXPECT_EQ(dia.getUserDefinedEditor(QStringLiteral("missing")), nullptr);
    EXPECT_NE(dia.getUserDefinedEditor(QStringLiteral("own")), nullptr);
    // The values node is empty, yet all fields get an editor: the description alone decides that.
    EXPECT_EQ(dia.getPanelEditors()->getEditors().size(), 3u);
}
