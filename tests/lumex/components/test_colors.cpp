// The colour picker's geometry and mouse picks; the colour label's click rules.
#include <gtest/gtest.h>

#include <orv/lumex/XColorLabel.h>
#include <orv/lumex/XColorPicker.h>

#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <vector>

using orv::XColorPicker;

namespace {

// A shown 200 by 200 picker whose reported colours are collected in order. The listener is
// attached only after the start colour is set, so colors is empty when a test begins and colors[0]
// is that test's first change.
struct PickerFixture : public ::testing::Test
{
    void SetUp() override
    {
        picker.resize(200, 200);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        picker.setColor(QColor::fromHsvF(0.5, 0.5, 0.8));
        picker.listenerColor += [this](QColor c) { colors.push_back(c); };
    }

    XColorPicker picker;
    std::vector<QColor> colors;
};

} // namespace

TEST_F(PickerFixture, GeometryOfA200Picker)
{
    // The wheel takes a 180 pixel square and keeps 5 pixels free on each side, which leaves 170.
    // Its centre is therefore at 5 + 85 = 90, the point the mouse test presses. The slider begins
    // where that square ends and covers x from 180 to 193.
    EXPECT_EQ(picker.wheelSize(), 180);
    EXPECT_EQ(picker.sliderWidth(), 14);
    EXPECT_EQ(picker.sliderRegion().boundingRect(), QRect(180, 5, 14, 170));
    EXPECT_EQ(picker.wheelRegion().boundingRect(), QRect(5, 5, 170, 170));
}

TEST_F(PickerFixture, PressesPickHueSaturationAndValue)
{
    // the centre: no saturation, the value kept
    QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(90, 90));
    QTest::mouseRelease(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(90, 90));
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors[0].hsvSaturation(), 0);
    EXPECT_NEAR(colors[0].valueF(), 0.8, 0.01);

    // 105 degrees counter-clockwise from the x axis, near the rim: red
    const double a = 105.0 * M_PI / 180.0;
    // Screen y grows downwards, so the sine is subtracted. The point comes to (69, 12), about 80
    // of the wheel's 85 pixel radius from the centre, hence the high saturation expected below.
    const QPoint rim(static_cast<int>(90 + 80 * std::cos(a)), static_cast<int>(90 - 80 * std::sin(a)));
    QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, rim);
    QTest::mouseRelease(&picker, Qt::LeftButton, Qt::NoModifier, rim);
    ASSERT_EQ(colors.size(), 2u);
    // Hue is a circle: 359 and 1 both lie next to red. Two degrees allow for the rounding to whole
    // pixels.
    EXPECT_TRUE(colors[1].hsvHue() <= 2 || colors[1].hsvHue() >= 358) << colors[1].hsvHue();
    EXPECT_GT(colors[1].hsvSaturationF(), 0.85);

    // the slider: top is value 1, bottom value 0
    QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(185, 5));
    // The press alone reports a colour; the button stays down for the drags that follow.
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_DOUBLE_EQ(colors[2].valueF(), 1.0);
    // a drag below the slider changes nothing, a drag on it follows the value
    QMouseEvent below(QEvent::MouseMove, QPointF(185, 190), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // A move has no button of its own, so the event names none and lists the left one as held. At
    // y = 190 it lies below the slider's range and is ignored.
    QCoreApplication::sendEvent(&picker, &below);
    EXPECT_EQ(colors.size(), 3u);
    // 175 is the slider's top 5 plus its height 170, one past its last row 174; it still counts
    // and gives exactly 0.
    QMouseEvent bottom(QEvent::MouseMove, QPointF(185, 175), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&picker, &bottom);
    ASSERT_EQ(colors.size(), 4u);
    EXPECT_DOUBLE_EQ(colors[3].valueF(), 0.0);
    QTest::mouseRelease(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(185, 175));

    // outside both areas: nothing
    QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(197, 197));
    // The point (197, 197) is right of the slider and below both areas.
    EXPECT_EQ(colors.size(), 4u);
}

TEST_F(PickerFixture, SetColorFiresOnce)
{
    picker.setColor(Qt::green);
    // Comparing the whole list checks the colour and that there was just one call.
    EXPECT_EQ(colors, std::vector<QColor>{QColor(Qt::green)});
    EXPECT_EQ(picker.color(), QColor(Qt::green));
}

namespace {

// Clicks the label with the modifiers; a colour dialog that opens is answered from a timer.
bool clickLabel(orv::XColorLabel& label, Qt::KeyboardModifiers mods, bool accept, const QColor& pick)
{
    bool opened = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        // Gives null while no colour dialog is up, and the next tick looks again.
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = true;
        timer.stop();
        // Set even when the dialog is then rejected, so a cancelled dialog has a changed colour to
        // discard.
        dialog->setCurrentColor(pick);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    timer.start();
    // When a dialog opens, this call blocks in the dialog's event loop, where the timer above
    // answers it.
    QTest::mouseClick(&label, Qt::LeftButton, mods, QPoint(5, 5));
    timer.stop();
    return opened;
}

} // namespace

TEST(ColorLabel, ClickRulesAndDialogResult)
{
    QWidget parent;
    orv::XColorLabel label;
    // The label is declared after its parent and so destroyed first, which takes it out of the
    // parent's children; in the other order the parent would delete an object on the stack.
    label.setParent(&parent);
    label.setCol(Qt::blue);
    std::vector<QColor> fired;
    label.listenerColor += [&fired](QColor c) { fired.push_back(c); };
    EXPECT_EQ(label.minimumWidth(), 24);
    EXPECT_EQ(label.maximumWidth(), 24);

    // By default a click with Shift or Control opens no dialog, and a cancelled dialog changes and
    // reports nothing.
    EXPECT_FALSE(clickLabel(label, Qt::ShiftModifier, true, Qt::red));
    EXPECT_FALSE(clickLabel(label, Qt::ControlModifier, true, Qt::red));
    EXPECT_TRUE(clickLabel(label, Qt::NoModifier, false, Qt::red));
    EXPECT_EQ(label.color(), QColor(Qt::blue));
    EXPECT_TRUE(fired.empty());

    EXPECT_TRUE(clickLabel(label, Qt::NoModifier, true, Qt::red));
    EXPECT_EQ(label.color(), QColor(Qt::red));
    EXPECT_EQ(fired, std::vector<QColor>{QColor(Qt::red)});
    // The label shows its colour through its style sheet, so the new one must appear there too.
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("#ff0000")));

    // Turns the Control rule round: the plain click is now ignored and the one with Control opens
    // the dialog.
    label.set_control_key_need(true);
    EXPECT_FALSE(clickLabel(label, Qt::NoModifier, true, Qt::green));
    EXPECT_TRUE(clickLabel(label, Qt::ControlModifier, true, Qt::green));
    EXPECT_EQ(label.color(), QColor(Qt::green));
}
