#ifndef ORV_LUMEX_EVENT_XBASICTOUCHEVENTFILTER_H
#define ORV_LUMEX_EVENT_XBASICTOUCHEVENTFILTER_H

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/lumex/event/XBasicTouchEvent.h>
#include <orv/lumex/lumex_export.h>

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>
#include <vector>

class QTouchEvent;

namespace orv {

// The single swipe detector: install it as event filter of a widget; a one-finger touch that
// is quick enough, has enough points and stays in the valid rectangle reaches the listeners.
class ORV_LUMEX_EXPORT XBasicTouchEventFilter : public QObject
{
public:
    // created on the first call with that argument; later arguments are ignored
    static XBasicTouchEventFilter& get_instance(unsigned minimalPoints);

    bool isOneFingerOnly() const { return m_oneFingerOnly; }
    void setOneFingerOnly(bool on) { m_oneFingerOnly = on; }
    // an empty rectangle means no restriction
    void setRectValid(const QRect& rect) { m_rectValid = rect; }

    static bool hasTouchDevice();

    // the clock in milliseconds the detector measures with (replaceable for tests)
    using Clock = std::function<quint64()>;
    static void setClock(Clock clock);

    XEventListener<std::function<void(const XBasicTouchEvent&)>> listener;

    // the longest swipe in milliseconds
    static quint64 msTimeout;
    static XAtomic<bool> atomicEnableFilter;
    static XAtomic<bool> atomicDebugFlag;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void touchBegin(QObject* watched, QTouchEvent* event);
    void touchUpdate(QObject* watched, QTouchEvent* event);
    void touchEnd(QObject* watched, QTouchEvent* event);

private:
    explicit XBasicTouchEventFilter(unsigned minimalPoints);
    ~XBasicTouchEventFilter() override;
    static quint64 now();

    std::vector<QPoint> m_points;
    quint64 m_startTime = 0;
    unsigned m_minimalPoints;
    bool m_oneFingerOnly = true;
    QRect m_rectValid;
    bool m_gestureValid = true;
};

} // namespace orv

#endif
