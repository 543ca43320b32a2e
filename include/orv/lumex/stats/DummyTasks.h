#ifndef ORV_LUMEX_STATS_DUMMYTASKS_H
#define ORV_LUMEX_STATS_DUMMYTASKS_H

#include <orv/XTimeSlot_Impl.h>
#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {

// Sample time slots for trying out the time-statistics window.
class ORV_LUMEX_EXPORT DummyTasks
{
public:
    struct ITENSITY
    {
        enum ITENSITY_TYPE : unsigned int { LOW = 0, MEDIUM = 1, HIGH = 2 };
    };

    // one 200 ms slot in the calling thread
    static void foreground_LittleCalc();
    // four slots of 1200, 200, 12 and 2500 ms as jobs on the global thread pool; returns at once
    static void backGround_Tasks();
    static void backGround_Task_intensive(XTimeSlot_Impl::SLOT::SLOT_TYPE type, ITENSITY::ITENSITY_TYPE intensity,
                                          unsigned long long count);

private:
    static void someAction(unsigned long long msWait, const QString& message, const QString& messageEnd,
                           XTimeSlot_Impl::SLOT::SLOT_TYPE type);
};

} // namespace orv

#endif
