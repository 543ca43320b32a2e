/*
 * Runs one typed test over two drawn widgets, each wrapped in a subclass that stores the size its
 * resize hook receives, and checks that listeners added through the base reference hear of the
 * resize too.
 */
#include <gtest/gtest.h>

#include "common/ProcessUntil.h"

#include <orv/lumex/XAnimWidget.h>
#include <orv/lumex/XColorPicker.h>

#include <QSizeF>

// Both drawn widgets are 2-D widgets: the resize hook of the base reaches their subclasses.
template <typename Base>
class ResizeProbe : public Base
{
public:
    void on_resize(QSizeF size) override { last = size; }
    QSizeF last;
};

template <typename T>
class DrawnWidgetBase : public ::testing::Test
{};

using DrawnWidgets = ::testing::Types<orv::XAnimWidget, orv::XColorPicker>;
TYPED_TEST_SUITE(DrawnWidgetBase, DrawnWidgets);

TYPED_TEST(DrawnWidgetBase, ResizeHookAndListenersOfThe2DWidget)
{
    ResizeProbe<TypeParam> w;
    orv::XWidget2D& base = w;
    int sizes = 0;
    base.listenerSize += [&sizes](const QSize&) { ++sizes; };
    w.resize(240, 160);
    w.show();
    // Qt holds back the resize event of a hidden widget until it is shown.
    ASSERT_TRUE(orvtest::processUntil([&w] { return w.last == QSizeF(240, 160); }));
    EXPECT_GT(sizes, 0);
    EXPECT_TRUE(w.hasMouseTracking());
    EXPECT_TRUE(w.acceptDrops());
}
