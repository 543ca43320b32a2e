// The sliders: range checks, silent setters, the reversed value and the floating-point mapping.
#include <gtest/gtest.h>

#include <orv/lumex/XSlider.h>
#include <orv/lumex/XSliderDouble.h>

#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

using orv::XSlider;
using orv::XSliderDouble;

TEST(Slider, SettersCheckTheRangeAndRestoreTheListenerState)
{
    XSlider slider(Qt::Vertical);
    slider.set_args(Qt::Vertical, 0, 100, 10);
    std::vector<int> values;
    slider.listenerValueChanged += [&values](int v) { values.push_back(v); };

    // Values outside 0 to 100 are ignored, not clamped as a plain QSlider would do, so the value
    // stays 10 and no listener runs.
    slider.setValue(101, true);
    slider.setValue(-1, true);
    EXPECT_EQ(slider.value(), 10);
    // The reversed value counts down from the maximum: 20 gives 100 - 20 = 80, and 30 below gives
    // 70.
    slider.set_value_revers(20, false);
    EXPECT_EQ(slider.value(), 80);
    EXPECT_TRUE(values.empty());
    slider.set_value_revers(30, true);
    EXPECT_EQ(slider.value(), 70);
    EXPECT_EQ(values, std::vector<int>{70});

    // a list its owner disabled stays disabled after a silent set
    slider.listenerValueChanged.enable(false);
    slider.setValue(50, false);
    EXPECT_FALSE(slider.listenerValueChanged.isEnabled());
    // Asking for a signal does not override the owner's switch: the value moves to 40, but the
    // recorded list still holds just the 70.
    slider.setValue(40, true);
    EXPECT_FALSE(slider.listenerValueChanged.isEnabled());
    EXPECT_EQ(slider.value(), 40);
    EXPECT_EQ(values.size(), 1u);
}

TEST(Slider, UserDragFiresPressedValuesReleased)
{
    XSlider slider(Qt::Horizontal);
    slider.set_args(Qt::Horizontal, 0, 10, 0);
    slider.resize(200, 30);
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    std::vector<QString> events;
    slider.listenerPressed += [&events]() { events.push_back("pressed"); };
    slider.listenerValueChanged += [&events](int v) { events.push_back(QString::number(v)); };
    slider.listenerReleased += [&events]() { events.push_back("released"); };
    // Setting the slider down, moving it and letting go makes Qt emit the same signals as a drag
    // with the mouse.
    slider.setSliderDown(true);
    slider.setSliderPosition(3);
    slider.setSliderDown(false);
    EXPECT_EQ(events, (std::vector<QString>{"pressed", "3", "released"}));
}

TEST(Slider, SecondSetupConnectsAgain)
{
    XSlider slider;
    int calls = 0;
    slider.listenerValueChanged += [&calls](int) { ++calls; };
    // The slider is already connected to its own lists, so this call adds a second connection and
    // one change of value reaches the listener twice. Call it again only where doubled calls are
    // wanted.
    slider.setupListener(&slider);
    slider.setValue(5, true);
    EXPECT_EQ(calls, 2);
}

TEST(SliderDouble, MappingTable)
{
    struct Case
    {
        double min, max, x;
        int position;
        double readBack;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Positions run from 0 to 99999, whose ends stand for min and max. Reading back need not
    // return the input: 0.5 in 0..1 lands on 49999 and reads as 0.49999, and 99.9995 in 0..100
    // lands on the top position and reads as 100.
    const Case cases[] = {
        {0.0, 100.0, 100.0, 99999, 100.0}, {0.0, 100.0, 50.0, 50000, 50.0}, {0.0, 100.0, 0.0, 0, 0.0},
        {0.0, 1.0, 0.5, 49999, 0.49999},   {-10.0, 10.0, 0.0, 50000, 0.0},  {0.0, 100.0, 99.9995, 99999, 100.0},
        {0.0, 100.0, nan, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " x=" << c.x);
        XSliderDouble slider;
        // Starting at the minimum gives the NaN row its meaning: the value is refused and the
        // position stays 0.
        slider.set_values(c.min, c.max, c.min, false);
        slider.set_current(c.x, false);
        EXPECT_EQ(slider.value(), c.position);
        EXPECT_NEAR(slider.val_current(), c.readBack, 1e-9);
    }
}

TEST(SliderDouble, SetValuesFiresOnceOnRequest)
{
    XSliderDouble slider;
    std::vector<double> values;
    slider.listenerValue += [&values](double v) { values.push_back(v); };

    // A range with min equal to max is rejected as a whole, so the defaults of 0 and 100 remain
    // and nothing fires.
    slider.set_values(10, 10, 10, true);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(slider.get_min(), 0.0);
    EXPECT_EQ(slider.get_max(), 100.0);

    // Range and value change together, but the listener gets a single call with the final value.
    slider.set_values(0, 100, 50, true);
    EXPECT_EQ(slider.value(), 50000);
    EXPECT_EQ(values, std::vector<double>{50.0});

    // out of range: nothing changes
    slider.set_current(100.5, true);
    EXPECT_EQ(slider.value(), 50000);
    EXPECT_EQ(values.size(), 1u);

    // a user change of the position reports the floating-point value
    slider.setValue(99999);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1], 100.0);
}
