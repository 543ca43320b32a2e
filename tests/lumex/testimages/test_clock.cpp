#include <gtest/gtest.h>

#include <orv/lumex/ClockMaker.h>
#include <orv/lumex/XPainter.h>

#include <QDateTime>

using namespace orv;

namespace {

QDateTime at(int h, int m, int s, int ms)
{
    return QDateTime(QDate(2026, 1, 1), QTime(h, m, s, ms));
}

bool near(QRgb p, int r, int g, int b, int tolerance = 4)
{
    return std::abs(qRed(p) - r) <= tolerance && std::abs(qGreen(p) - g) <= tolerance
           && std::abs(qBlue(p) - b) <= tolerance;
}

::testing::AssertionResult pixelIs(const QImage& img, int x, int y, int r, int g, int b)
{
    const QRgb p = img.pixel(x, y);
    if (near(p, r, g, b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << qRed(p) << "," << qGreen(p) << ","
                                         << qBlue(p) << ", expected " << r << "," << g << "," << b;
}

// A 300 x 300 clock: R = 100, centre (150, 150).
class Clock : public ::testing::Test
{
protected:
    ConfigClockMaker config;
    ClockMaker clock{config, 300, 300};
};

} // namespace

TEST_F(Clock, HandsPointByTheTime)
{
    const QImage noon = clock.imageAt(at(12, 0, 0, 0));
    ASSERT_EQ(noon.size(), QSize(300, 300));
    EXPECT_EQ(noon.format(), QImage::Format_ARGB32);
    const QImage three = clock.imageAt(at(3, 0, 0, 0));
    const QImage quarter = clock.imageAt(at(12, 15, 0, 0));

    // straight up at noon: the hands cover the line above the centre, nothing lies to the right
    EXPECT_TRUE(pixelIs(noon, 175, 150, 255, 255, 255));
    EXPECT_TRUE(pixelIs(noon, 215, 150, 255, 255, 255));
    EXPECT_LT(qRed(noon.pixel(150, 120)) + qGreen(noon.pixel(150, 120)), 100);
    // the hour hand points right at 3:00 (dark blue, width 3)
    EXPECT_TRUE(pixelIs(three, 175, 150, 0, 0, 128));
    EXPECT_TRUE(pixelIs(three, 215, 150, 255, 255, 255)); // it is half the radius long
    // the minute hand points right at a quarter past
    EXPECT_TRUE(pixelIs(quarter, 215, 150, 0, 0, 128));
    // below the centre only the short tails: white at half the radius
    EXPECT_TRUE(pixelIs(noon, 150, 200, 255, 255, 255));
}

TEST_F(Clock, DialTicksInfoBoxAndFrame)
{
    config.flagShowInfo = false;
    const QImage plain = clock.imageAt(at(12, 0, 0, 0));
    // hour mark at 9 o'clock spans R-20 .. R left of the centre, a minute mark only R-10 .. R
    // a one-pixel line on y = 150 shares its ink between rows 149 and 150
    auto ink = [&plain](int x) { return 510 - qRed(plain.pixel(x, 149)) - qRed(plain.pixel(x, 150)); };
    EXPECT_GT(ink(65), 200);
    EXPECT_GT(ink(55), 200);
    EXPECT_EQ(ink(45), 0);
    // the minute mark one step after 12 starts only at R - 10: white at R - 15
    EXPECT_TRUE(pixelIs(plain, 158, 66, 255, 255, 255));
    EXPECT_TRUE(pixelIs(plain, 240, 14, 255, 255, 255));
    EXPECT_TRUE(pixelIs(plain, 0, 150, 255, 255, 255));

    config.flagShowInfo = true;
    const QImage info = clock.imageAt(at(12, 0, 0, 0));
    // black of alpha 188 over white
    EXPECT_TRUE(pixelIs(info, 240, 14, 67, 67, 67));
    EXPECT_GT(qBlue(info.pixel(0, 150)), qRed(info.pixel(0, 150)) + 60);
}

TEST_F(Clock, MillisecondBarGrowsWithTheSecond)
{
    const int barY = 260; // top at cy + R + 0.09 R = 259, 3 pixels high
    EXPECT_TRUE(pixelIs(clock.imageAt(at(12, 0, 0, 500)), 60, barY, 255, 255, 255)); // switched off
    config.flagShowMillis = true;
    const QImage empty = clock.imageAt(at(12, 0, 0, 0));
    const QImage half = clock.imageAt(at(12, 0, 0, 500));
    const QImage full = clock.imageAt(at(12, 0, 0, 999));
    // (7, 64, 137) at alpha 100 over white
    EXPECT_TRUE(pixelIs(empty, 52, barY, 255, 255, 255));
    EXPECT_TRUE(pixelIs(half, 60, barY, 158, 180, 209));
    EXPECT_TRUE(pixelIs(half, 145, barY, 158, 180, 209));
    EXPECT_TRUE(pixelIs(half, 155, barY, 255, 255, 255));
    EXPECT_TRUE(pixelIs(full, 245, barY, 158, 180, 209));
}

TEST_F(Clock, SineWaveOnlyWhenAttached)
{
    config.flagShowInfo = false;
    clock.flagSinWave = true;
    const QImage none = clock.imageAt(at(12, 0, 0, 0));
    EXPECT_TRUE(pixelIs(none, 10, 150, 255, 255, 255));
    SinWave wave;
    wave.colBackground = QColor(Qt::green);
    clock.setSinWave(&wave);
    const QImage withWave = clock.imageAt(at(12, 0, 0, 0));
    EXPECT_TRUE(pixelIs(withWave, 5, 5, 0, 255, 0));
    // the first dot at (10, h/2), yellow inside
    EXPECT_TRUE(pixelIs(withWave, 10, 148, 255, 255, 0));
    ClockMaker copy(clock);
    EXPECT_EQ(copy.sinWave(), &wave);
    EXPECT_EQ(copy.size(), QSize(300, 300));
}

TEST(SinWaveTest, IncrementWrapsAfterAFullTurn)
{
    SinWave wave;
    wave.phase = 6.0f;
    wave.increment(1.0f);
    EXPECT_EQ(wave.phase.load(), 0.0f);
    wave.increment(0.5f);
    EXPECT_FLOAT_EQ(wave.phase.load(), 0.5f);
}

TEST(SinWaveTest, TransparentBackgroundLeavesTheImage)
{
    QImage img(200, 100, QImage::Format_ARGB32);
    img.fill(Qt::cyan);
    SinWave wave;
    wave.colBackground = QColor(Qt::transparent);
    {
        XPainter painter(&img);
        wave.paintWave(painter, QRectF(0, 0, 200, 100));
    }
    EXPECT_TRUE(pixelIs(img, 3, 3, 0, 255, 255));
}
