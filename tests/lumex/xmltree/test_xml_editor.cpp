/*
 * Drives an XmlEditor against a small type description and checks the document, the undo history
 * and the log afterwards. The fixture parses the description, hands it to the editor and then
 * shows a fixed document. Tests change that document through the attribute editors and onOK, or by
 * calling the editor's commands directly. They read the result from the live tree, so the editor
 * and the tests share the same nodes.
 */
#include <gtest/gtest.h>

#include "common/LogCapture.h"

#include <orv/XNevicTypes.h>
#include <orv/lumex/editors/XPanelTypeEditors.h>
#include <orv/lumex/xmlComponent/XMLTreeConfig.h>
#include <orv/lumex/xmlComponent/XmlEditor.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

using namespace orv;

namespace {

// Root takes any number of Items, an Item at most one. That limit decides the drop and menu tests,
// and the minimum of 0 on size is what makes -4 a refused value.
const char* const kConfig =
    "<XTreeConfig><XNevicTypes>"
    "<Root><Attr name=\"title\" type=\"QString\"/><Child type=\"Item\" countMax=\"*\"/></Root>"
    "<Item><Attr name=\"name\" type=\"QString\"/><Attr name=\"size\" type=\"int\" get_min=\"0\"/>"
    "<Attr name=\"text\" type=\"string64\"/><Child type=\"Item\" countMax=\"1\"/></Item>"
    "</XNevicTypes></XTreeConfig>";

// Item@a in a path picks the Item whose name is a. Here a already holds its one child, while a1
// and b have room for one.
const char* const kDocument = "<Root title=\"t\"><Item name=\"a\" size=\"1\"><Item name=\"a1\" size=\"2\"/></Item>"
                              "<Item name=\"b\" size=\"3\"/></Root>";

class Editor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const XNevicTypeCreator creator;
        cfgDoc.reset(XNode::parseString(QString::fromLatin1(kConfig), &creator));
        ASSERT_NE(cfgDoc, nullptr);
        ASSERT_TRUE(cfg.fromXML(cfgDoc.get()));
        editor = std::make_unique<XmlEditor>();
        editor->ini(&cfg);
        editor->resize(800, 400);
        editor->show();
        doc = XNode::parseString(QString::fromLatin1(kDocument));
        editor->setXmlNode(doc, QString());
        editor->treeComponent()->expand(doc, true);
    }
    void TearDown() override
    {
        // The tree is fetched while the editor still exists and deleted after it, so the editor
        // does not outlive the nodes it shows.
        XNode* shown = editor->rootNode();
        editor.reset();
        delete shown;
    }
    XNode* root() { return editor->rootNode(); }
    XNode* find(const char* path) { return root()->query(QString::fromLatin1(path)); }
    void selectOnly(XNode* n)
    {
        editor->treeComponent()->expand(n, true);
        editor->treeComponent()->selectAll(false, false);
        editor->treeComponent()->select(n, true, true);
    }
    // types a value into the attribute editor of the selected element and presses OK
    void edit(XNode* n, const char* key, const QString& value)
    {
        selectOnly(n);
        AbstractEditor* e = editor->panelTypeEditors()->getEditorByName(QString::fromLatin1(key));
        // A fatal assertion in a helper ends the helper, not the test that called it; the key in
        // the message tells which edit failed.
        ASSERT_NE(e, nullptr) << key;
        // A line edit gets the raw text, as if typed, so the value is parsed when onOK runs.
        if (e->getLineEditor())
            e->getLineEditor()->setText(value);
        else
            e->setStringCurrent(value);
        editor->onOK();
    }

    std::unique_ptr<XNode> cfgDoc;
    XMLTreeConfig cfg;
    std::unique_ptr<XmlEditor> editor;
    XNode* doc = nullptr;
};

TEST_F(Editor, ThreeEditsAndThreeUndosGiveAnEqualTree)
{
    // A deep copy, because the edits act on the very tree that root() returns.
    std::unique_ptr<XNode> original(root()->deepCopy());
    int emptied = 0;
    editor->listenerUndoEmpty.add([&] { ++emptied; });
    edit(find("Item@a"), "size", QStringLiteral("42"));
    edit(find("Item@b"), "name", QStringLiteral("renamed"));
    editor->duplicateNode(find("Item@a"));
    EXPECT_EQ(editor->countUndoItems(), 3);
    EXPECT_TRUE(editor->isDirty());
    EXPECT_EQ(find("Item@a")->getString(QStringLiteral("size")), QStringLiteral("42"));
    EXPECT_NE(find("Item@renamed"), nullptr);
    EXPECT_EQ(root()->size(), 3u);
    // Undo runs backwards: the copy goes, renamed becomes b again, and size returns from 42 to 1.
    for (int i = 0; i < 3; ++i)
        editor->onUndo();
    EXPECT_FALSE(editor->isDirty());
    EXPECT_EQ(emptied, 1);
    EXPECT_TRUE(root()->isEqualTree(*original));
    // undo re-selects the element that was selected before the first edit
    EXPECT_EQ(editor->getSelectedNode(), find("Item@a"));

    // Capturing starts here, so the message must come from this fourth undo, which finds an empty
    // history.
    LogCapture log;
    editor->onUndo();
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("UNDO - nothing to do")), nullptr);
}

TEST_F(Editor, AParseProblemFlashesAndTheOtherValuesAreWritten)
{
    selectOnly(find("Item@b"));
    XPanelTypeEditors* panel = editor->panelTypeEditors();
    // -4 is below the minimum of 0 and is refused, while text is filled in for the same onOK; one
    // bad value must not hold back the other.
    panel->getEditorByName(QStringLiteral("size"))->getLineEditor()->setText(QStringLiteral("-4"));
    panel->getEditorByName(QStringLiteral("text"))->setStringCurrent(QStringLiteral("aGFsbG8="));
    LogCapture log;
    editor->onOK();
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("XmlEditor::onConfirmation, 'size': PARSE PROBLEM")), nullptr);
    EXPECT_EQ(find("Item@b")->getString(QStringLiteral("size")), QStringLiteral("3"));
    // the Base64 value stays Base64 in the document
    EXPECT_EQ(find("Item@b")->getString(QStringLiteral("text")), QStringLiteral("aGFsbG8="));
}

TEST_F(Editor, SaveAndReparseKeepSpecialCharacters)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doc.xml"));
    edit(find("Item@a"), "name", QStringLiteral("a_1"));
    // Set on the node itself, not through edit(). Ampersand, less-than sign and quote need care in
    // an XML attribute, so the comparison below covers both writing and reading.
    root()->setString(QStringLiteral("title"), QStringLiteral("x &<\" y"));
    ASSERT_TRUE(editor->isDirty());
    ASSERT_TRUE(editor->saveToFile(file));
    EXPECT_FALSE(editor->isDirty());
    EXPECT_EQ(editor->fileNameCurrent(), file);
    std::unique_ptr<XNode> again(XNode::parseFile(file));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isEqualTree(*root()));
    EXPECT_EQ(again->getString(QStringLiteral("title")), QStringLiteral("x &<\" y"));
}

TEST_F(Editor, AFailedSaveKeepsTheHistoryAndSaysSo)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    edit(find("Item@a"), "size", QStringLiteral("5"));
    // Stays empty unless the listener runs, so the comparison with target also proves that it was
    // called.
    QString failed;
    editor->listenerSaveFailed.add([&](const QString& f) { failed = f; });
    const QString target = dir.filePath(QStringLiteral("file/doc.xml")); // a file stands where the folder should be
    EXPECT_FALSE(editor->saveToFile(target));
    EXPECT_EQ(failed, target);
    EXPECT_TRUE(editor->isDirty());
}

TEST_F(Editor, AFailedLoadKeepsTheDocument)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.xml"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Root><Item>");
    f.close();
    edit(find("Item@a"), "size", QStringLiteral("5"));
    EXPECT_FALSE(editor->loadFile(bad));
    // Compares pointers: the very same tree must still be shown, not an equal copy.
    EXPECT_EQ(root(), doc);
    EXPECT_TRUE(editor->isDirty());
}

TEST_F(Editor, DropsFollowTheDescriptionAndNeverIntoADescendant)
{
    XNode* a = find("Item@a");
    XNode* a1 = find("Item@a/Item@a1");
    XNode* b = find("Item@b");
    selectOnly(a);
    LogCapture log;
    editor->dragDrop(a, a1); // onto its own child
    editor->dragDrop(a, a);
    EXPECT_EQ(a1->parent(), a);
    EXPECT_EQ(a->parent(), root());
    // Either drop would make a its own ancestor; a refused drop must leave no trace in the
    // history.
    EXPECT_FALSE(editor->isDirty());
    editor->dragDrop(root(), b); // Item allows no Root child
    EXPECT_TRUE(root()->isRoot());
    selectOnly(b);
    // Root's first child is a and its first child is a1, which has no child yet, so b fits within
    // the limit of one.
    editor->dragDrop(b, root()->nodeAt(0)->nodeAt(0)); // b onto a1: allowed
    EXPECT_EQ(b->parent(), a1);
    EXPECT_EQ(editor->countUndoItems(), 1);
    const auto lines = log.lines();
    EXPECT_TRUE(log.anyContains(lines, QStringLiteral("cannot move into itself")));
}

TEST_F(Editor, ContextMenuOffersWhatTheDescriptionAllows)
{
    selectOnly(root());
    std::unique_ptr<QMenu> menu(editor->buildContextMenu());
    ASSERT_NE(menu, nullptr);
    const auto actions = menu->actions();
    // Searches the first menu by exact text; null when no entry has it. It works on the list taken
    // above, so the second menu below is searched by its own loop.
    auto byText = [&](const QString& t) -> QAction* {
        for (QAction* a : actions)
            if (a->text() == t)
                return a;
        return nullptr;
    };
    ASSERT_NE(byText(QStringLiteral("remove")), nullptr);
    EXPECT_FALSE(byText(QStringLiteral("remove"))->isEnabled());
    EXPECT_FALSE(byText(QStringLiteral("duplicate"))->isEnabled());
    EXPECT_TRUE(byText(QStringLiteral("add"))->isEnabled());

    // a already has its one Item child: nothing to add; first of two siblings: no top/up
    selectOnly(find("Item@a"));
    menu.reset(editor->buildContextMenu());
    QMenu* add = nullptr;
    QMenu* move = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text() == QLatin1String("add"))
            add = a->menu();
        if (a->text() == QLatin1String("move"))
            move = a->menu();
    }
    ASSERT_NE(add, nullptr);
    ASSERT_NE(move, nullptr);
    EXPECT_FALSE(add->isEnabled());
    const auto moves = move->actions();
    ASSERT_EQ(moves.size(), 4);
    EXPECT_FALSE(moves[0]->isEnabled());
    EXPECT_FALSE(moves[1]->isEnabled());
    EXPECT_TRUE(moves[2]->isEnabled());
    // With two Items, the order a, b becomes b, a, so a is then at index 1.
    moves[3]->trigger(); // bottom, at once
    EXPECT_EQ(root()->nodeAt(1)->getName(), QStringLiteral("a"));
    EXPECT_EQ(editor->countUndoItems(), 1);
}

} // namespace
