/*
 * Counts refresh() calls and, once more than a second has passed since the window opened, stores
 * the rate, fires it to the listeners and opens the next window.
 */
#include <orv/FPS.h>

#include <orv/TimeTools.h>

namespace orv {

FPS::FPS() = default;

FPS::~FPS()
{
    listenerRate.clear();
}

void FPS::refresh()
{
    refreshAt(getMillisecondsSteady());
}

void FPS::refreshAt(unsigned long long now)
{
    ++m_frames;
    if (!m_windowOpen) {
        m_windowOpen = true;
        m_windowStart = now;
        return;
    }
    // A window lasts at least 1001 ms.
    if (now < m_windowStart + 1001)
        return;
    const float seconds = static_cast<float>(now - m_windowStart) / 1000.0f;
    const float rate = static_cast<float>(m_frames.load()) / seconds;
    m_rate.store(rate);
    listenerRate.fire(rate);
    m_frames.store(0);
    m_windowStart = now;
}

} // namespace orv
