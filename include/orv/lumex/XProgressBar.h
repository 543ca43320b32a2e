#ifndef ORV_LUMEX_XPROGRESSBAR_H
#define ORV_LUMEX_XPROGRESSBAR_H

#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QProgressBar>

#include <atomic>

namespace orv {

// A progress bar whose value and range may be set from any thread; the bar shows the latest
// values once the GUI thread has applied them.
class ORV_LUMEX_EXPORT XProgressBar : public QProgressBar, public XEventPropagation<XProgressBar>
{
public:
    XProgressBar(int minimum = 0, int maximum = 100, int value = 0, Qt::Orientation orientation = Qt::Horizontal);
    ~XProgressBar() override;

    XProgressBar* set_args(int minimum, int maximum, int value, Qt::Orientation orientation);
    void set_the_value(int v);
    void set_minimum(int v);
    void set_maximum(int v);
    int get_the_value() const { return atomicValue.load(); }
    int get_minimum() const { return atomicMinimum.load(); }
    int get_maximum() const { return atomicMaximum.load(); }

protected:
    bool event(QEvent* e) override;

private:
    void postApply(void (XProgressBar::*apply)());
    void applyValue() { setValue(atomicValue.load()); }
    void applyMinimum() { setMinimum(atomicMinimum.load()); }
    void applyMaximum() { setMaximum(atomicMaximum.load()); }

    std::atomic<int> atomicValue{0};
    std::atomic<int> atomicMinimum{0};
    std::atomic<int> atomicMaximum{100};
};

} // namespace orv

#endif
