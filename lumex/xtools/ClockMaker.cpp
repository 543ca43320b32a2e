/*
 * Draws an analogue clock face into a QImage for a given moment. Size, background picture and sine
 * wave are set on the ClockMaker, while the dial radius and the optional extras come from a
 * ConfigClockMaker that it only points to. nextImage passes the current time to imageAt, which
 * paints in layers from the background up to the info box. Painting does not advance the wave; a
 * caller animates it by calling increment between frames.
 */
#include <orv/lumex/ClockMaker.h>

#include <orv/GMath.h>
#include <orv/Log.h>
#include <orv/lumex/XPainter.h>

#include <cmath>

namespace orv {

namespace {

constexpr double kDegree = 0.017453292519943;
constexpr double kHalfTurn = 3.14159265358979323846;

// Angle 0 points down, because y grows downwards on screen, and half a turn points up. Growing
// angles run anticlockwise, which is why the callers negate theirs.
QPointF polar(double cx, double cy, double angle, double distance)
{
    return QPointF(cx + distance * std::sin(angle), cy + distance * std::cos(angle));
}

} // namespace

ConfigClockMaker::ConfigClockMaker()
{
    logDebug("ConfigClockMaker::ConfigClockMaker");
}

ConfigClockMaker::~ConfigClockMaker()
{
    logDebug("ConfigClockMaker::~ConfigClockMaker");
}

SinWave::SinWave() : period(GMath::TWO_PI) {}

void SinWave::increment(float delta)
{
    float next = phase.load() + delta;
    // Starts again at 0 and drops the excess: a phase of 6.2 with a delta of 0.2 becomes 0, not
    // 0.12.
    if (next > GMath::TWO_PI)
        next = 0.0f;
    phase.store(next);
}

// Plots one period as a row of circles a hundredth of a period apart. The period must be above 0,
// since the loop advances by a fraction of it.
void SinWave::paintWave(XPainter& painter, QRectF rect)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    rect.setWidth(rect.width() - 1);
    rect.setHeight(rect.height() - 1);
    const float w = static_cast<float>(rect.width());
    const float h = static_cast<float>(rect.height());
    if (colBackground != QColor(Qt::transparent))
        painter.fillRect(rect, colBackground);
    const int wi = static_cast<int>(w);
    const int hi = static_cast<int>(h);
    painter.drawLine(10, hi / 2, wi - 20, hi / 2);
    painter.drawLine(10, 10, 10, hi - 20);
    painter.drawLine(wi - 20, 10, wi - 20, hi - 20);
    const float angleStep = period / 100.0f;
    const float xStep = (w - 20.0f) / 100.0f;
    float x = 10.0f;
    for (float a = phase.load(); a <= phase.load() + period; a += angleStep) {
        const float y = h / 2.0f + std::sin(a) * (h / 2.0f - 10.0f);
        painter.fillCircle(QPointF(x, y), 5.0, Qt::black, 1.0, a < period ? QColor(Qt::yellow) : QColor(Qt::red));
        x += xStep;
    }
}

ClockMaker::ClockMaker(ConfigClockMaker& cfg, int w, int h) : width(w), height(h), config(&cfg) {}

ClockMaker::ClockMaker(ConfigClockMaker& cfg, QSize s) : ClockMaker(cfg, s.width(), s.height()) {}

// Written out because atomic flags cannot be copied, so their values are loaded. The copy shares
// the configuration and the wave with the original, and both must outlive the two.
ClockMaker::ClockMaker(const ClockMaker& other)
    : width(other.width),
      height(other.height),
      config(other.config),
      ptrSinWave(other.ptrSinWave),
      imgBackground(other.imgBackground),
      flagSinWave(other.flagSinWave.load()),
      flagBackground(other.flagBackground.load())
{}

ClockMaker::~ClockMaker() = default;

void ClockMaker::setSize(QSize s)
{
    width = s.width();
    height = s.height();
}

QSize ClockMaker::size() const
{
    return QSize(width, height);
}

void ClockMaker::setImgBackground(const QImage& img)
{
    imgBackground = img;
}

QImage ClockMaker::getImgBackground() const
{
    return imgBackground;
}

void ClockMaker::setSinWave(SinWave* wave)
{
    ptrSinWave = wave;
}

SinWave* ClockMaker::sinWave() const
{
    return ptrSinWave;
}

QImage ClockMaker::nextImage()
{
    return imageAt(QDateTime::currentDateTime());
}

QImage ClockMaker::imageAt(const QDateTime& time)
{
    QImage img(width, height, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels.
    img.fill(Qt::white);
    XPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (flagBackground && !imgBackground.isNull())
        painter.drawImage(0, 0, imgBackground);
    if (flagSinWave && ptrSinWave)
        ptrSinWave->paintWave(painter, QRectF(0, 0, width - 1, height - 1));

    const double cx = width / 2;
    const double cy = height / 2;
    // Only the height sets the radius: 300 with a divisor of 2.5 gives 120.
    const double R = static_cast<double>(static_cast<float>(height) / config->radiusDivisor.load());
    for (int k = 0; k < 60; ++k) {
        // The 30 added turns k = 0 to the top: -180 degrees, where polar points up; k = 15 gives
        // -270, the right.
        const double a = -(k + 30) * 6 * kDegree;
        const double inner = k % 5 == 0 ? R - 20 : R - 10;
        painter.drawLine(polar(cx, cy, a, inner), polar(cx, cy, a, R));
    }

    const QTime t = time.time();
    const int h = t.hour();
    const int m = t.minute();
    const int s = t.second();
    const int ms = t.msec();

    // Needs no reduction to 12 hours, as 12 more hours add a full turn. 15:30 gives -645 degrees,
    // the same as 75, halfway between 3 and 4.
    const double hourAngle = -(h + m / 60.0 + 6) * 30 * kDegree;
    painter.setPen(XPainter::makePen(3, Qt::darkBlue, Qt::SolidLine));
    painter.drawLine(polar(cx, cy, hourAngle + kHalfTurn, R * 0.05), polar(cx, cy, hourAngle, R * 0.5));
    const double minuteAngle = -(m + 30) * 6 * kDegree;
    painter.setPen(XPainter::makePen(2, Qt::darkBlue, Qt::SolidLine));
    painter.drawLine(polar(cx, cy, minuteAngle + kHalfTurn, R * 0.09), polar(cx, cy, minuteAngle, R * 0.8));
    const double secondAngle = -(s + 30) * 6 * kDegree;
    painter.drawXLine(polar(cx, cy, secondAngle + kHalfTurn, R * 0.09), polar(cx, cy, secondAngle, R * 0.9), 1,
                      Qt::black, Qt::SolidLine);

    if (config->flagShowMillis) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Grows to the dial's full width over each second: at 250 ms it is half of R long.
        painter.fillRect(QRectF((width - 2 * R) / 2, cy + R + 0.09 * R, ms / 1000.0 * 2 * R, 0.03 * R),
                         QColor(7, 64, 137, 100));
    }
    if (config->flagShowInfo) {
        painter.setPen(Qt::yellow);
        const QRect box(10, 10, 240, 30);
        painter.fillRect(box, QColor(0, 0, 0, 188));
        painter.drawRect(box);
        painter.drawText(20, 30, time.toString(QStringLiteral("yyyy/MM/dd - HH:mm:ss,zzz")));
        painter.setPen(Qt::blue);
        painter.drawRect(QRect(0, 0, width, height));
    }
    // Ends painting before the image is handed out.
    painter.end();
    return img;
}

} // namespace orv
