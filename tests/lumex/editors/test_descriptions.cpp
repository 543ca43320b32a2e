/*
 * Checks how a description tree becomes a panel of editors and how values pass through them and
 * back to XML. One table lists the supported types with sample values; the fixture tests build a
 * panel from it and rely on editors and table rows having the same order. Further tests use small
 * hand-written descriptions to cover refused elements, optional attributes, bounds and the point
 * where parseAll stops. The last ones build a description in code through XTypeInfo and check the
 * clamping done by BaseEnum.
 */
#include <gtest/gtest.h>

#include "common/LogCapture.h"

#include <orv/XNevicTypes.h>
#include <orv/lumex/editors/EditorDescription.h>
#include <orv/lumex/editors/XPanelTypeEditors.h>
#include <orv/lumex/editors/XTypeInfo.h>
#include <orv/lumex/helpers/BaseEnum.h>

#include <orv/lumex/XComboBox.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace orv;

namespace {

// type name, reported type, a value text and how the editor writes it back to XML
struct TypeRow
{
    // The name as written in a description's type attribute; it also forms the editor's name, as
    // in "e_int" for int.
    const char* type;
    // What getType returns, which can differ from the description's name: "short" reports "int16",
    // and "combo" reports "int32" because its value is the item index.
    const char* reported;
    const char* value;
    const char* xml;
};

const TypeRow kAllTypes[] = {
    {"bool", "bool", "True", "true"},
    {"short", "int16", "-5", "-5"},
    {"ushort", "uint16", "65535", "65535"},
    {"int", "int32", "42", "42"},
    {"uint", "uint32", "7", "7"},
    {"long", "int64", "-9000000000", "-9000000000"},
    {"ulong", "uint64", "9000000000", "9000000000"},
    {"float", "float", "0.5", "0.5"},
    {"double", "double", "1234567", "1.23457e+06"},
    {"string", "QString", "hello", "hello"},
    {"string64", "String64", "aGFsbG8=", "aGFsbG8="},
    {"String64", "String64", "eA==", "eA=="},
    {"QString", "QString", "text", "text"},
    {"Vector2", "Vector2", "1,2", "1,2"},
    {"Vector3", "Vector3", "1,2,3", "1,2,3"},
    {"Vector4", "Vector4", "1,2,3,4", "1,2,3,4"},
    {"QRect", "QRect", "10,20,30,40", "10,20,30,40"},
    {"QRectF", "QRectF", "0.5,1,2,3", "0.5,1,2,3"},
    {"QPoint", "QPoint", "3,4", "3,4"},
    {"QPointF", "QPointF", "0.1,2", "0.1,2"},
    {"QMargins", "QMargins", "1,2,3,4", "1,2,3,4"},
    {"QTimeZone", "QTimeZone", "Europe/Berlin", "Europe/Berlin"},
    {"QSize", "QSize", "5,6", "5,6"},
    {"QSizeF", "QSizeF", "1234567,0.5", "1.23457e+06,0.5"},
    {"QColor", "QColor", "red", "#ff0000"},
    {"QFont", "QFont", "Arial,10,true,false", "Arial,10,true,false"},
    {"arrayInt", "GuiArray<int>", "1,2,,3", "1,2,3"},
    {"arrayUInt", "GuiArray<unsigned int>", "4294967295", "4294967295"},
    {"arrayLong", "GuiArray<long long>", "-1,2", "-1,2"},
    {"arrayULong", "GuiArray<unsigned long long>", "18446744073709551615", "18446744073709551615"},
    {"arrayFloat", "GuiArray<float>", "1.5,2", "1.500000,2.000000"},
    {"arrayDouble", "GuiArray<double>", "0.25", "0.250000"},
    {"stringEnum", "StringEnum", "1,low,high", "1,low,high"},
    {"combo", "int32", "2", "2"},
    {"userDefined", "userDefined", "anything", ""},
};

// A description with every type of the format, each element named by its type.
std::unique_ptr<XNode> allTypesDescription()
{
    QString xml = QStringLiteral("<Desc addDist=\"10\">");
    for (const TypeRow& r : kAllTypes) {
        // Only the combo row receives a second attribute, which lists its items; for the other
        // rows %2 is replaced by nothing.
        xml += QStringLiteral("<Attr name=\"e_%1\" type=\"%1\"%2/>")
                   .arg(QString::fromLatin1(r.type), QString::fromLatin1(r.type) == QLatin1String("combo")
                                                         ? QStringLiteral(" combo=\"a, b  c\"")
                                                         : QString());
        // A separator and an element that is not an Attr are placed in the middle of the list.
        // Neither may produce an editor, or all later editors would shift against the table rows.
        if (QString::fromLatin1(r.type) == QLatin1String("QString"))
            xml += QStringLiteral("<Separator/><Other name=\"skipped\" type=\"int\"/>");
    }
    xml += QStringLiteral("</Desc>");
    const XNevicTypeCreator creator;
    return std::unique_ptr<XNode>(XNode::parseString(xml, &creator));
}

std::unique_ptr<XNode> allTypesValues()
{
    std::unique_ptr<XNode> values(XNode::createRoot(QStringLiteral("Values"), QString()));
    // The attribute names match the element names of the description, which is how the panel finds
    // the value for each editor.
    for (const TypeRow& r : kAllTypes)
        values->setString(QStringLiteral("e_") + QString::fromLatin1(r.type), QString::fromLatin1(r.value));
    return values;
}

TEST(DescriptionFixture, EveryTypeMakesItsEditorAndReadsItsValue)
{
    const auto description = allTypesDescription();
    ASSERT_NE(description, nullptr);
    const auto values = allTypesValues();
    XPanelTypeEditors panel(true);
    int userCallbacks = 0;
    // Runs once for each user-defined element, and the table has a single one.
    panel.function_user_defined = [&](EditorUserDefined*, const Attr*) { ++userCallbacks; };
    panel.fromXML(description.get(), values.get());

    const auto editors = panel.getEditors();
    // A hard stop, because the loop below indexes the table with the editor's position.
    ASSERT_EQ(editors.size(), std::size(kAllTypes));
    EXPECT_EQ(userCallbacks, 1);
    EXPECT_TRUE(panel.isFlagAutoLabel());
    // Parses the text in the fields back into values before the XML is compared, so the loop
    // checks the full round trip from string to widget and back.
    ASSERT_TRUE(panel.parseAll());
    for (std::size_t i = 0; i < editors.size(); ++i) {
        const TypeRow& r = kAllTypes[i];
        SCOPED_TRACE(r.type);
        EXPECT_EQ(editors[i]->objectName(), QStringLiteral("e_") + QString::fromLatin1(r.type));
        EXPECT_EQ(editors[i]->getType(), QString::fromLatin1(r.reported));
        EXPECT_EQ(editors[i]->valueCurrentAsXMLString(), QString::fromLatin1(r.xml));
        EXPECT_TRUE(EditorDescription().hasType(QString::fromLatin1(r.type)));
        // auto labels: "name (type)", right-aligned, one common width
        auto* label = qobject_cast<QLabel*>(editors[i]->widgetAt(0));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("e_%1 (%1)").arg(QString::fromLatin1(r.type)));
        EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_EQ(label->minimumWidth(), qobject_cast<QLabel*>(editors[0]->widgetAt(0))->minimumWidth());
    }
    // The size equals the number of table rows, so a type added to the format without a row here
    // makes the test fail.
    EXPECT_EQ(EditorDescription().types.size(), 35);
    EXPECT_FALSE(panel.hasEditorByName(QStringLiteral("skipped")));
    // Names are matched case-sensitively, and an unknown name gives null.
    EXPECT_EQ(panel.getEditorByName(QStringLiteral("E_int")), nullptr);
}

// Return in every line editor of the fixture: the typed text is accepted and told as text.
TEST(DescriptionFixture, ReturnInEveryLineEditor)
{
    const auto description = allTypesDescription();
    XPanelTypeEditors panel(true);
    // Without a values node the editors start from their defaults, so the text compared below can
    // only come from what is typed.
    panel.fromXML(description.get(), nullptr);
    const auto editors = panel.getEditors();
    ASSERT_EQ(editors.size(), std::size(kAllTypes));
    int lineEditors = 0;
    for (std::size_t i = 0; i < editors.size(); ++i) {
        // Null for editors that have no single text line, such as the check box of the bool type.
        QLineEdit* line = editors[i]->getLineEditor();
        if (!line)
            continue;
        ++lineEditors;
        const TypeRow& r = kAllTypes[i];
        SCOPED_TRACE(r.type);
        std::vector<QString> told;
        editors[i]->listenerAcceptedString.add([&](const QString& s) { told.push_back(s); });
        line->setText(QString::fromLatin1(r.value));
        QTest::keyClick(line, Qt::Key_Return);
        // One notification for both steps together: replacing the text and pressing Return do not
        // each report.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(editors[i]->valueCurrentAsXMLString(), QString::fromLatin1(r.xml));
    }
    // Guards against the loop passing by skipping editors: 26 of the 35 types have a line editor,
    // and the other 9 return null.
    EXPECT_EQ(lineEditors, 26);
}

TEST(DescriptionFixture, UpdateContentsSetsOnlyNamedEditors)
{
    const auto description = allTypesDescription();
    XPanelTypeEditors panel(true);
    panel.fromXML(description.get(), nullptr);
    std::unique_ptr<XNode> values(XNode::createRoot(QStringLiteral("V"), QString()));
    values->setString(QStringLiteral("e_int"), QStringLiteral("17"));
    values->setString(QStringLiteral("e_short"), QString()); // empty: the default
    // No editor has this name, so the entry is passed over.
    values->setString(QStringLiteral("unknown"), QStringLiteral("1"));
    // Moves the editor away from its default first; otherwise the reset from 9 to 0 caused by the
    // empty string could not be seen.
    panel.getEditorByName(QStringLiteral("e_short"))->setStringCurrent(QStringLiteral("9"));
    panel.updateContents(description.get(), values.get());
    EXPECT_EQ(panel.getEditorByName(QStringLiteral("e_int"))->valueCurrentAsString(), QStringLiteral("17"));
    EXPECT_EQ(panel.getEditorByName(QStringLiteral("e_short"))->valueCurrentAsString(), QStringLiteral("0"));

    LogCapture log;
    // Either argument may be null: the call logs which one is missing instead of crashing.
    panel.updateContents(description.get(), nullptr);
    panel.updateContents(nullptr, values.get());
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("XPanelTypeEditors::updateContents, nodeSelected == nullptr")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("XPanelTypeEditors::updateContents, nDescription == nullptr")), nullptr);
}

// Builds a panel from one description element given as XML text.
std::unique_ptr<XNode> parseDesc(const QString& inner, const QString& rootAttributes = QString())
{
    // Wraps the given elements in a Desc root and puts rootAttributes into its start tag, so
    // autoLabel="false" gives <Desc autoLabel="false">. The caller owns the result.
    const XNevicTypeCreator creator;
    return std::unique_ptr<XNode>(XNode::parseString(
        QStringLiteral("<Desc ") + rootAttributes + QStringLiteral(">") + inner + QStringLiteral("</Desc>"), &creator));
}

TEST(EditorFactory, RefusalsLeaveThePanelUnchanged)
{
    struct Case
    {
        const char* xml;
        // The log level expected for the message: here 4 for a missing type or a duplicate name, 8
        // for an unsupported type.
        unsigned int level;
        const char* message;
    };
    // The second and third rows show that type names are case-sensitive: "bool" and "int" exist,
    // "Bool" and "Int" do not.
    const Case cases[] = {
        {"<Attr name=\"a\"/>", 4, "EditorDescription::createEditor - 'type' not set"},
        {"<Attr name=\"a\" type=\"Bool\"/>", 8, "EditorDescription::createEditor - type 'Bool' is not supported"},
        {"<Attr name=\"a\" type=\"Int\"/>", 8, "EditorDescription::createEditor - type 'Int' is not supported"},
        {"<Attr name=\"a\" type=\"int\"/><Attr name=\"a\" type=\"double\"/>", 4,
         "EditorDescription::createEditor - name 'a' already exist"},
    };
    // Opened before the loop and read once after it, so it gathers the messages of all cases.
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const auto desc = parseDesc(QString::fromLatin1(c.xml));
        ASSERT_NE(desc, nullptr);
        XPanelTypeEditors panel(true);
        panel.fromXML(desc.get(), nullptr);
        // The duplicate case may keep its first editor, but the second element of the same name
        // must not add another.
        EXPECT_LE(panel.getEditors().size(), 1u);
    }
    const auto lines = log.lines();
    for (const Case& c : cases) {
        const auto* line = log.find(lines, QString::fromLatin1(c.message));
        ASSERT_NE(line, nullptr) << c.message;
        EXPECT_EQ(line->level, c.level);
    }
    // two empty names both get editors
    const auto twoEmpty = parseDesc(QStringLiteral("<Attr type=\"int\"/><Attr type=\"int\"/>"));
    XPanelTypeEditors panel(true);
    panel.fromXML(twoEmpty.get(), nullptr);
    // The duplicate check does not apply to empty names, so unnamed fields can stand side by side.
    // They cannot be told apart by name, though.
    EXPECT_EQ(panel.getEditors().size(), 2u);
}

TEST(EditorFactory, DescriptionAttributesShapeTheEditor)
{
    const auto desc =
        parseDesc(QStringLiteral("<Attr name=\"u\" type=\"unsigned int\" default=\"4\"/>"
                                 "<Attr name=\"tip\" type=\"int\" toolTip=\"one|two\" label=\"Tip\" readOnly=\"True\"/>"
                                 "<Attr name=\"rw\" type=\"int\" readOnly=\"on\"/>"
                                 "<Attr name=\"f\" type=\"float\" get_min=\"0\" get_max=\"1\" default=\"5\"/>"
                                 "<Attr name=\"s\" type=\"QString\" get_min=\"2\" get_max=\"x\"/>"
                                 "<Attr name=\"c\" type=\"combo\" combo=\"red, green  blue\"/>"),
                  QStringLiteral("autoLabel=\"false\""));
    XPanelTypeEditors panel(true);
    panel.fromXML(desc.get(), nullptr);
    ASSERT_EQ(panel.getEditors().size(), 6u);
    // "unsigned int" is accepted in a description and yields a uint32 editor, as checked below,
    // but it is an alias and not one of the listed types.
    EXPECT_FALSE(EditorDescription().hasType(QStringLiteral("unsigned int")));
    EXPECT_FALSE(EditorDescription().hasType(QStringLiteral("int ")));
    AbstractEditor* u = panel.getEditorByName(QStringLiteral("u"));
    EXPECT_EQ(u->getType(), QStringLiteral("uint32"));
    EXPECT_EQ(u->valueCurrentAsString(), QStringLiteral("4"));

    AbstractEditor* tip = panel.getEditorByName(QStringLiteral("tip"));
    // A vertical bar in the toolTip attribute becomes a line break.
    EXPECT_EQ(tip->getLineEditor()->toolTip(), QStringLiteral("one\ntwo"));
    EXPECT_TRUE(tip->getLineEditor()->isReadOnly());
    // An explicit label attribute is shown even though autoLabel is off; that switch only governs
    // the generated "name (type)" labels.
    EXPECT_EQ(qobject_cast<QLabel*>(tip->widgetAt(0))->text(), QStringLiteral("Tip"));
    // "True" switches readOnly on, whereas "on" is not understood as true and leaves the field
    // editable.
    EXPECT_FALSE(panel.getEditorByName(QStringLiteral("rw"))->getLineEditor()->isReadOnly());

    // the default outside the bounds stays set; the next parse refuses it
    AbstractEditor* f = panel.getEditorByName(QStringLiteral("f"));
    EXPECT_EQ(f->valueCurrentAsString(), QStringLiteral("5"));
    f->getLineEditor()->setText(QStringLiteral("1.5"));
    LogCapture log;
    // With bounds 0 and 1, the text 1.5 is a valid float but is refused for its range. The limits
    // are inclusive, so 1 passes afterwards.
    EXPECT_FALSE(f->parseField());
    f->getLineEditor()->setText(QStringLiteral("1"));
    EXPECT_TRUE(f->parseField());
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("TypeEditor::parse, parsed ok, object:1.500000, but out of range => "
                                             "get_min:0.000000, get_max:1.000000")),
              nullptr);

    AbstractEditor* s = panel.getEditorByName(QStringLiteral("s"));
    // For strings the bounds apply to the length: "a" has 1 character and the minimum is 2. The
    // maximum "x" is not a number and sets no limit, so 500 characters pass.
    s->getLineEditor()->setText(QStringLiteral("a"));
    EXPECT_FALSE(s->parseField());
    s->getLineEditor()->setText(QString(500, QLatin1Char('x')));
    EXPECT_TRUE(s->parseField());

    auto* c = dynamic_cast<EditorCombo*>(panel.getEditorByName(QStringLiteral("c")));
    ASSERT_NE(c, nullptr);
    // The comma with its space and the double space each count as one break, so no empty items
    // arise.
    EXPECT_EQ(c->comboBox()->count(), 3);
    EXPECT_EQ(c->comboBox()->currentIndex(), 0);
    EXPECT_EQ(c->widgetAt(0), static_cast<QWidget*>(c->comboBox())); // no label without autoLabel
}

TEST(PanelTypeEditors, ParseAllStopsAtTheFirstRefusal)
{
    const auto desc = parseDesc(QStringLiteral("<Attr name=\"a\" type=\"int\"/><Attr name=\"b\" type=\"int\"/>"
                                               "<Attr name=\"c\" type=\"int\"/><Attr name=\"d\" type=\"int\"/>"));
    XPanelTypeEditors panel(true);
    panel.fromXML(desc.get(), nullptr);
    const auto editors = panel.getEditors();
    ASSERT_EQ(editors.size(), 4u);
    // Fields a and b still hold valid text, so c, at index 2, is the first to fail.
    editors[2]->getLineEditor()->setText(QStringLiteral("abc"));
    editors[3]->getLineEditor()->setText(QStringLiteral("9"));
    LogCapture log;
    EXPECT_FALSE(panel.parseAll());
    // Parsing runs in description order and ends at c, so the 9 typed into d stays in the field
    // and its value is still 0. Fields ahead of the refused one have already been parsed by then.
    EXPECT_EQ(editors[3]->valueCurrentAsString(), QStringLiteral("0")); // not parsed
    const auto lines = log.lines();
    const auto* line = log.find(lines, QStringLiteral("'c': PARSE PROBLEM, field:2"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->space, 4u);
    // the refused field flickers red, the others keep their look
    EXPECT_TRUE(editors[2]->styleSheet().contains(QStringLiteral("background-color:#ff0000")));
    EXPECT_FALSE(editors[1]->styleSheet().contains(QStringLiteral("#ff0000")));
}

TEST(PanelTypeEditors, TypeInfoBuildsSeparatorsAndUserDefinedElements)
{
    XTypeInfo info;
    // The fallback passed is false, so true can only come from an attribute the object already
    // carries.
    EXPECT_TRUE(info.getBool(QStringLiteral("autoLabel"), false));
    // Added before the other elements, which makes it widget 0 of the panel checked at the end.
    info.createSeparator();
    QLineEdit widget;
    Attr* withWidget = info.createUserDefined(&widget, QStringLiteral("w"), QStringLiteral("W"), QStringLiteral("a|b"));
    // Without a widget there is nothing to set the tip on, so the attribute keeps the raw "x|y";
    // with one, the tip goes onto the widget with the bar turned into a line break.
    Attr* without = info.createUserDefined(nullptr, QStringLiteral("n"), QString(), QStringLiteral("x|y"));
    ASSERT_NE(withWidget, nullptr);
    ASSERT_NE(without, nullptr);
    // This key marks an element that brings its own widget; the element created with null does not
    // carry it.
    EXPECT_TRUE(withWidget->hasKey(QStringLiteral("_pointer_x_")));
    EXPECT_FALSE(without->hasKey(QStringLiteral("_pointer_x_")));
    EXPECT_EQ(without->getString(QStringLiteral("toolTip")), QStringLiteral("x|y"));
    EXPECT_EQ(widget.toolTip(), QStringLiteral("a\nb"));

    XPanelTypeEditors panel(true);
    QString seenDefault;
    panel.function_user_defined = [&](EditorUserDefined* e, const Attr*) {
        // The panel calls this hook before it hands over the value, so a setter installed here
        // still receives "value" for the element w.
        e->function_set_string = [&](QString s) { seenDefault = s; };
    };
    std::unique_ptr<XNode> values(XNode::createRoot(QStringLiteral("V"), QString()));
    values->setString(QStringLiteral("w"), QStringLiteral("value"));
    // XTypeInfo is itself a description node and can stand in for a parsed one.
    panel.fromXML(&info, values.get());
    EXPECT_EQ(panel.getEditors().size(), 2u);
    EXPECT_EQ(seenDefault, QStringLiteral("value"));
    // the separator: a green horizontal line of thickness 1
    auto* line = qobject_cast<QFrame*>(panel.widgetAt(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->maximumHeight(), 1);
    EXPECT_EQ(line->palette().color(QPalette::Window), QColor(QStringLiteral("green")));
}

struct Level : BaseEnum
{
    // Starts below the minimum of 2, so the clamp on reading is visible.
    int value = 0;
    QString enumType() const override { return QStringLiteral("Level"); }
    int enumValue() const override { return value; }
    int enumMin() override { return 2; }
    int enumMax() override { return 4; }
    // Matches the inclusive range from 2 to 4.
    int enumCount() override { return 3; }
    void setEnumValue(int v) override { value = v; }
    QString enumString(int v) override { return QStringLiteral("L%1").arg(v); }
};

TEST(PanelTypeEditors, BaseEnumClampsAndNames)
{
    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("R"), QString()));
    Level level;
    level.fromXNode(root.get()); // missing child: 0, raised to the minimum
    EXPECT_EQ(level.value, 2);
    root->query(QStringLiteral("Level"))->setInt(QStringLiteral("value"), 99);
    level.fromXNode(root.get());
    // 99 is above the range and is lowered to the maximum of 4.
    EXPECT_EQ(level.value, 4);
    level.value = 3;
    level.toXNode(root.get());
    // The value is stored in a child named by enumType, under the attribute "value", which is also
    // where fromXNode reads it.
    EXPECT_EQ(root->query(QStringLiteral("Level"))->getInt(QStringLiteral("value")), 3);
    QStringList names;
    level.iterateStrings([&](QString s) { names << s; });
    // The iteration includes both ends, so 2 to 4 gives three names in ascending order.
    EXPECT_EQ(names, (QStringList{"L2", "L3", "L4"}));
}

} // namespace
