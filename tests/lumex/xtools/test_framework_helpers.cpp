// The utilities that work on the framework's own windows and widgets.
#include "common/ConfigDirTest.h"
#include "common/LogCaptureScope.h"

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/XTools.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>

#include <memory>

using namespace orv;

TEST(FrameworkHelpers, LongestLabelWidth)
{
    // With no text to measure the result is 10, both for an empty list and for a null string. The
    // checks below therefore ask for more than 10.
    EXPECT_EQ(XTools::getLongestXLabel({}), 10u);
    EXPECT_EQ(XTools::getLongestXLabel({QString()}), 10u);
    const unsigned int shortText = XTools::getLongestXLabel({QStringLiteral("abcdefgh")});
    // The second text is the first one doubled, so it is wider in any font and no pixel numbers
    // are needed.
    const unsigned int both =
        XTools::getLongestXLabel({QStringLiteral("abcdefgh"), QStringLiteral("abcdefghabcdefgh")});
    EXPECT_GT(shortText, 10u);
    EXPECT_GT(both, shortText);
}

TEST(FrameworkHelpers, CentringAFrameworkWindowGoesThroughItsBounds)
{
    // Declared before the window and so destroyed after it: the window keeps a node of this tree
    // until its end.
    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("Tiska"), QStringLiteral("t")));
    XNode* node = root->getCreateNode(QStringLiteral("Window"), QStringLiteral("c"));
    node->setString(QStringLiteral("bounds"), QStringLiteral("5,6,300,200"));
    XMainWindow window;
    window.setNodeWin(node);
    XTools::centerOnScreen(&window, QSize(400, 300));
    // the stored bounds win
    EXPECT_EQ(window.getBounds(), QRect(5, 6, 300, 200));

    XMainWindow fresh;
    XTools::centerOnScreen(&fresh, QSize(400, 300));
    const QPoint c = QGuiApplication::primaryScreen()->availableGeometry().center();
    // This window has no node, so the requested size is used, shifted by half of it: a centre of
    // (960,540) gives a corner at (760,390).
    EXPECT_EQ(fresh.getBounds(), QRect(c.x() - 200, c.y() - 150, 400, 300));
}

TEST(FrameworkHelpers, EditableComboWithFrameworkLineEditFlashesItsColour)
{
    QComboBox combo;
    combo.setEditable(true);
    // Needs no delete: setLineEdit makes the combo box its owner.
    auto* edit = new XLineEdit;
    edit->set_col_flash(QColor(Qt::blue));
    combo.setLineEdit(edit);
    XTools::flash_combobox_editable(&combo, 600);
    // Read straight after the call, with no event loop run in between that could end the flash.
    // Qt::blue is written as #0000ff.
    EXPECT_EQ(edit->styleSheet(), QStringLiteral(".QLineEdit{background-color:#0000ff;}"));
}

TEST(FrameworkHelpers, WidgetInfoNamesFrameworkWidgets)
{
    XButton button(QStringLiteral("OK"), QString());
    EXPECT_EQ(XTools::widgetInfo(&button), QStringLiteral("XButton, 'OK'"));
    // Unlike the button, the label is told by its class name alone; its text l does not appear.
    XLabel label(QStringLiteral("l"));
    EXPECT_EQ(XTools::widgetInfo(&label), QStringLiteral("XEventPropagation<XLabel>"));
}

TEST(FrameworkHelpers, ButtonsOfAPanelGetTheFixedLook)
{
    XPanel panel(false);
    auto* button = panel.add(new XButton(QStringLiteral("b"), QString()), false);
    auto* combo = panel.add(new XComboBox, false);
    auto* plainCombo = panel.add(new QComboBox, false);
    auto* nested = panel.add(new XPanel(true), false);
    auto* inner = nested->add(new XButton(QStringLiteral("i"), QString()), false);
    auto* innerCombo = nested->add(new XComboBox, false);
    // The second argument decides whether nested panels are styled too. Black is passed for all
    // four colours, yet the hover colours expected below are green and orange, so the look does
    // not come from these arguments.
    XTools::setXButtonsStyle(&panel, false, Qt::black, Qt::black, Qt::black, Qt::black);
    EXPECT_TRUE(button->styleSheet().contains(QStringLiteral(":hover:!pressed{background-color:#00ff00}")));
    EXPECT_TRUE(button->styleSheet().contains(QStringLiteral(":hover:checked{background-color:#fd6a02}")));
    EXPECT_TRUE(button->styleSheet().startsWith(QStringLiteral("QPushButton {}")));
    EXPECT_TRUE(combo->styleSheet().startsWith(QStringLiteral("QComboBox {}")));
    EXPECT_TRUE(plainCombo->styleSheet().isEmpty()); // not a framework combo box
    EXPECT_TRUE(inner->styleSheet().isEmpty());
    EXPECT_TRUE(innerCombo->styleSheet().isEmpty());
    // The same panel again, now with nested panels included: the two inner widgets, still unstyled
    // above, get their style.
    XTools::setXButtonsStyle(&panel, true, Qt::black, Qt::black, Qt::black, Qt::black);
    EXPECT_TRUE(inner->styleSheet().startsWith(QStringLiteral("QPushButton {}")));
    EXPECT_TRUE(innerCombo->styleSheet().startsWith(QStringLiteral("QComboBox {}")));
}

TEST(FrameworkHelpers, SimulatedLeftClickClicksAButton)
{
    XButton button(QStringLiteral("c"), QString());
    // The button is in no layout, so it gets a size that surely contains the point (10,10) clicked
    // below.
    button.resize(80, 30);
    int clicks = 0;
    button += [&] { ++clicks; };
    XTools::simulateMouseClickLeft(&button, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
}
