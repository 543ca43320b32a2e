// A program's view of the GUI library: only its public headers, only its exported symbols.
#include <orv/XNevicTypes.h>
#include <orv/XNode.h>
#include <orv/lumex/BasicGLView.h>
#include <orv/lumex/Color4.h>
#include <orv/lumex/XListBox.h>
#include <orv/lumex/XSerialPort.h>
#include <orv/lumex/editors/ConcreteEditors.h>
#include <orv/lumex/editors/TypeEditor.h>
#include <orv/lumex/editors/XPanelTypeEditors.h>

#include <gtest/gtest.h>

#include <QColor>

#include <memory>

using namespace orv;

TEST(PublicLumex, EditorsFromADescription)
{
    // Declared before the description, so it is destroyed after the tree that was parsed with it.
    const XNevicTypeCreator creator;
    std::unique_ptr<XNode> description(XNode::parseString(
        QStringLiteral("<Desc><Attr name=\"count\" type=\"int\"/><Attr name=\"on\" type=\"bool\"/></Desc>"), &creator));
    ASSERT_NE(description, nullptr);
    std::unique_ptr<XNode> values(XNode::createRoot(QStringLiteral("Values"), QString()));
    // The keys repeat the name attributes of the description; the checks below expect each editor
    // to show the value stored under its own name.
    values->setString(QStringLiteral("count"), QStringLiteral("5"));
    values->setString(QStringLiteral("on"), QStringLiteral("true"));

    XPanelTypeEditors panel(true);
    panel.fromXML(description.get(), values.get());
    // One editor is expected for each of the two Attr elements.
    ASSERT_EQ(panel.getEditors().size(), 2u);
    ASSERT_TRUE(panel.parseAll());
    EXPECT_EQ(panel.getEditorByName(QStringLiteral("count"))->valueCurrentAsXMLString(), QStringLiteral("5"));
    EXPECT_EQ(panel.getEditorByName(QStringLiteral("on"))->valueCurrentAsXMLString(), QStringLiteral("true"));

    // the template editor is made in this program from the library's parts
    TypeEditor<int>* typed = panel.createTypeEditor(3, QMargins(1, 1, 1, 1));
    // The limit is given as text, like the user's input. With a maximum of 10, the text 11 must be
    // refused by parseField, while 9 is accepted and becomes the current value.
    typed->setStringMax(QStringLiteral("10"));
    typed->getLineEditor()->setText(QStringLiteral("11"));
    EXPECT_FALSE(typed->parseField());
    typed->getLineEditor()->setText(QStringLiteral("9"));
    EXPECT_TRUE(typed->parseField());
    EXPECT_EQ(typed->valueCurrent(), 9);

    EditorBool flag;
    flag.setValueCurrent(true);
    EXPECT_EQ(flag.valueCurrentAsString(), QStringLiteral("true"));
}

TEST(PublicLumex, WidgetsColoursAndPort)
{
    // Colour channels go from 0 to 255 in QColor and from 0 to 1 in Color4, so a red of 255 must
    // give 1.0.
    EXPECT_FLOAT_EQ(Color4::from_QColor(QColor(255, 0, 0)).getRed(), 1.0f);
    // fromRGB takes no alpha, so the colour is expected to be fully opaque.
    EXPECT_EQ(getAlpha(fromRGB(1, 2, 3)), 0xFFu);

    XListBox list;
    list.createListItem(QStringLiteral("one"), QString(), true);
    EXPECT_EQ(list.all_Items().size(), 1);

    BasicGLView view;
    // The view is never shown here, so its version string is expected to be still empty.
    EXPECT_TRUE(view.strGLVersion.isEmpty());

    XSerialPort port;
    // A path that does not exist lets the test run on a machine without a serial port; the failure
    // has to come back as false.
    EXPECT_FALSE(port.openSerial(QStringLiteral("/nonexistent/orv-port"), 9600));
}
