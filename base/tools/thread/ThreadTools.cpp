/*
 * Offers a sleep that a flag can cut short and passes GUI thread calls on to GuiDispatch.
 */
#include <orv/ThreadTools.h>

#include "GuiDispatch.h"

#include <chrono>
#include <thread>

namespace orv {

void xSleep_breakable(unsigned long long ms, unsigned long long stepMs, const XAtomic<bool>& stopFlag)
{
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::milliseconds(ms);
    // The flag is read before each step, and a step is not shortened to the time left: with ms 25
    // and stepMs 10 the third step ends at about 30 ms.
    while (std::chrono::steady_clock::now() - start < limit) {
        if (stopFlag.load())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
}

void xSleep_breakable(unsigned long long ms, const XAtomic<bool>& stopFlag)
{
    xSleep_breakable(ms, 10, stopFlag);
}

namespace qt {

bool is_Gui_Thread()
{
    return GuiDispatch::isGuiThread();
}

void run_in_Gui_Thread(std::function<void()> fn, unsigned int ms)
{
    GuiDispatch::run(std::move(fn), ms);
}

} // namespace qt
} // namespace orv
