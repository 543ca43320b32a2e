/*
 * Feeds the time statistics with sample slots, so that there is something to display. someAction()
 * does the work for both callers: the foreground one blocks its own thread, the background one
 * hands four jobs to the thread pool and does not wait for them.
 */
#include <orv/lumex/stats/DummyTasks.h>

#include <orv/Log.h>
#include <orv/TimeTools.h>
#include <orv/XThreadPool.h>
#include <orv/XTimeSlot.h>
#include <orv/XTimeStats.h>

namespace orv {

void DummyTasks::someAction(unsigned long long msWait, const QString& message, const QString& messageEnd,
                            XTimeSlot_Impl::SLOT::SLOT_TYPE type)
{
    logTest("someAction, msWait:$, strMessage:$", msWait, message);
    // The slot has to start before the sleep, so that its delta is about msWait: 200 gives roughly
    // 0.2 seconds.
    XTimeSlot slot = XTimeStats::start_slot(message);
    xSleep(msWait);
    if (!messageEnd.isEmpty())
        slot.get()->setMessageEnd(messageEnd);
    slot.get()->setSlotType(type);
    // the handle stops the slot as it goes
}

void DummyTasks::foreground_LittleCalc()
{
    logDebug("testing for xStats only - dummy_addTasks");
    someAction(200, QStringLiteral("littleCalc"), QString(), XTimeSlot_Impl::SLOT::CALC);
}

// The jobs sleep for 1200, 200, 12 and 2500 ms: 3912 ms as a sum of deltas, though less time
// passes if they run side by side.
void DummyTasks::backGround_Tasks()
{
    logDebug("testing for xStats only - dummy_addThreadedTasks");
    XThreadPool::start_function_global(
        [] { someAction(1200, QStringLiteral("MemgCalc"), QString(), XTimeSlot_Impl::SLOT::CALC); });
    XThreadPool::start_function_global(
        [] { someAction(200, QStringLiteral("BMP => JPG"), QString(), XTimeSlot_Impl::SLOT::CONVERT); });
    XThreadPool::start_function_global(
        [] { someAction(12, QStringLiteral("Rendering"), QString(), XTimeSlot_Impl::SLOT::OPENGL); });
    XThreadPool::start_function_global(
        [] { someAction(2500, QStringLiteral("Write Big File"), QString(), XTimeSlot_Impl::SLOT::WRITE); });
}

void DummyTasks::backGround_Task_intensive(XTimeSlot_Impl::SLOT::SLOT_TYPE, ITENSITY::ITENSITY_TYPE, unsigned long long)
{
    logTest("DummyTasks::backGround_Task_intensive - not implemented yet");
}

} // namespace orv
