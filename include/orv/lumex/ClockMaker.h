#ifndef ORV_LUMEX_CLOCKMAKER_H
#define ORV_LUMEX_CLOCKMAKER_H

#include <orv/XAtomic.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <atomic>

namespace orv {

class XPainter;

// Switches shared by clock makers; they may be flipped from another thread while one paints.
class ORV_LUMEX_EXPORT ConfigClockMaker
{
public:
    ConfigClockMaker();
    ~ConfigClockMaker();
    ConfigClockMaker(const ConfigClockMaker&) = delete;
    ConfigClockMaker& operator=(const ConfigClockMaker&) = delete;

    std::atomic<bool> flagShowInfo{true};
    std::atomic<bool> flagShowMillis{false};
    std::atomic<bool> flagSpare{false};
    std::atomic<float> radiusDivisor{3.0f};
};

// A sine wave of dots over one period, moving with its phase.
class ORV_LUMEX_EXPORT SinWave
{
public:
    SinWave();

    float period;
    std::atomic<float> phase{0.0f};
    QColor colBackground{Qt::white};

    void increment(float delta);
    void paintWave(XPainter& painter, QRectF rect);
};

// Paints test images: an analogue clock of the local time with optional extras.
class ORV_LUMEX_EXPORT ClockMaker
{
public:
    ClockMaker(ConfigClockMaker& config, int width, int height);
    ClockMaker(ConfigClockMaker& config, QSize size);
    ClockMaker(const ClockMaker& other);
    ClockMaker& operator=(const ClockMaker&) = delete;
    virtual ~ClockMaker();

    void setSize(QSize size);
    QSize size() const;
    void setImgBackground(const QImage& img);
    QImage getImgBackground() const;
    void setSinWave(SinWave* wave);
    SinWave* sinWave() const;

    QImage nextImage();
    // The image for a given local time.
    QImage imageAt(const QDateTime& time);

    int width;
    int height;
    ConfigClockMaker* config;
    SinWave* ptrSinWave = nullptr;
    QImage imgBackground;
    std::atomic<bool> flagSinWave{false};
    std::atomic<bool> flagBackground{false};
};

} // namespace orv

#endif
