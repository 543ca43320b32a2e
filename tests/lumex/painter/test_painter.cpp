/*
 * Checks the rectangle helpers of QRECT with fixed numbers, and the drawing calls of XPainter by
 * painting on a small white image and reading single pixels back. Each painter test follows the
 * same path: make the canvas, attach a painter, draw, end the painter and only then look at
 * pixels. The expected positions come from simple sums of centre, radius and corner, so moving a
 * shape means moving its probe points too.
 */
#include <orv/lumex/QRECT.h>
#include <orv/lumex/XPainter.h>

#include <gtest/gtest.h>

#include <QImage>

using orv::QRECT;
using orv::XPainter;

TEST(QRECT, BoundsOfPoints)
{
    // Width and height are largest minus smallest coordinate: x runs from 1 to 4 and gives 3, y
    // from 2 to 9 gives 7. QRect counts its right edge as x + width - 1, so the point (4, 2) is
    // not inside this rectangle.
    EXPECT_EQ(QRECT::calcBounds({{1, 5}, {4, 2}, {3, 9}}), QRect(1, 2, 3, 7));
    EXPECT_EQ(QRECT::calcBounds({{-4, -6}}), QRect(-4, -6, 0, 0));
    EXPECT_EQ(QRECT::calcBounds({{-10, 3}, {10, -3}}), QRect(-10, -3, 20, 6));
    // A single point also gives a 0 by 0 rectangle, so isNull() does not tell one point from an
    // empty list.
    EXPECT_TRUE(QRECT::calcBounds({}).isNull());
}

TEST(QRECT, CopiesWithOnePropertyChanged)
{
    const QRect r(10, 20, 30, 40);
    EXPECT_EQ(QRECT::setPos(r, QPoint(1, 2)), QRect(1, 2, 30, 40));
    EXPECT_EQ(QRECT::setPos(r, 3, 4), QRect(3, 4, 30, 40));
    EXPECT_EQ(QRECT::setSize(r, QSize(5, 6)), QRect(10, 20, 5, 6));
    EXPECT_EQ(QRECT::setSize(r, 7, 8), QRect(10, 20, 7, 8));
    EXPECT_EQ(r, QRect(10, 20, 30, 40));

    const QRectF f(10, 10, 20, 5);
    EXPECT_EQ(QRECT::setX(f, 0), QRectF(0, 10, 20, 5));
    EXPECT_EQ(QRECT::setY(f, -3), QRectF(10, -3, 20, 5));
    // Setting an edge moves the rectangle and keeps its size: 100 - 20 puts x at 80, and below 30
    // - 10 puts y at 20.
    EXPECT_EQ(QRECT::setRight(f, 100), QRectF(80, 10, 20, 5));
    EXPECT_EQ(QRECT::setBottom(QRectF(0, 0, 10, 10), 30), QRectF(0, 20, 10, 10));
    EXPECT_EQ(QRECT::setPos(f, QPointF(1.5, 2.5)), QRectF(1.5, 2.5, 20, 5));
    EXPECT_EQ(QRECT::setPos(f, 4.0, 5.0), QRectF(4, 5, 20, 5));
    EXPECT_EQ(QRECT::setSize(f, QSizeF(1, 2)), QRectF(10, 10, 1, 2));
    EXPECT_EQ(QRECT::setSize(f, 3.0, 4.0), QRectF(10, 10, 3, 4));
}

namespace {

QImage canvas()
{
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(XPainter, DrawingFunctionsLeaveThePainterStateAlone)
{
    QImage image = canvas();
    XPainter p(&image);
    const QPen pen(QColor(Qt::green), 1.0);
    p.setPen(pen);
    // Green and yellow are used by none of the drawing calls below, so a colour left behind by one
    // of them would show.
    p.setBrush(QColor(Qt::yellow));

    p.drawXLine(5, 5, 55, 5, 3.0, Qt::red, Qt::DashLine);
    EXPECT_EQ(p.pen(), pen);
    p.drawXRect(QRectF(10, 15, 20, 20), 1.0, Qt::blue, Qt::SolidLine);
    p.fillCircle(QPointF(45, 45), 8, Qt::black, 2.0, Qt::magenta);
    EXPECT_EQ(p.pen(), pen);
    EXPECT_EQ(p.brush().color(), QColor(Qt::yellow));
    p.setAntiAlias(true);
    EXPECT_TRUE(p.testRenderHint(QPainter::Antialiasing));
    p.setAntiAlias(false);
    EXPECT_FALSE(p.testRenderHint(QPainter::Antialiasing));
    // The painter must end before the image is read, as painting may still be in progress until
    // then.
    p.end();

    // the first dash of the line starts at its beginning
    EXPECT_EQ(image.pixelColor(6, 5), QColor(Qt::red));
    // the rectangle's outline, its inside untouched (no brush in the drawn rectangle)
    EXPECT_EQ(image.pixelColor(10, 25), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(20, 25), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(45, 45), QColor(Qt::magenta));
    // The outline runs through the centre's y minus the radius, 45 - 8 = 37.
    EXPECT_EQ(image.pixelColor(45, 37), QColor(Qt::black));
}

TEST(XPainter, CircleOutlineTakesTheCurrentBrush)
{
    QImage image = canvas();
    XPainter p(&image);
    p.setBrush(QColor(Qt::cyan));
    p.drawCircle(QPointF(30, 30), 10, Qt::red);
    p.end();
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::cyan));
    EXPECT_EQ(image.pixelColor(30, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

TEST(XPainter, StringIsDrawnAboveItsBaseLine)
{
    QImage image = canvas();
    XPainter p(&image);
    p.setPen(Qt::black);
    // The letter W has no part below the base line, so the rows under y = 40 must stay light.
    p.drawString(5, 40, "WWW");
    p.end();
    int darkAbove = 0;
    int darkBelow = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (image.pixelColor(x, y).lightness() < 128)
                (y <= 40 ? darkAbove : darkBelow)++;
        }
    }
    EXPECT_GT(darkAbove, 10);
    EXPECT_EQ(darkBelow, 0);
}
