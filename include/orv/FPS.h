#ifndef ORV_FPS_H
#define ORV_FPS_H

#include <orv/XEventListener.h>
#include <orv/base_export.h>

#include <atomic>
#include <functional>

namespace orv {

// Frames per second, computed about once a second and handed to the rate listeners.
class ORV_BASE_EXPORT FPS
{
public:
    FPS();
    ~FPS();
    FPS(const FPS&) = delete;
    FPS& operator=(const FPS&) = delete;

    // counts one frame; about once a second computes the rate and tells the listeners
    void refresh();
    // the same with the current time given in milliseconds (steady clock)
    void refreshAt(unsigned long long nowMs);

    float rate() const { return m_rate.load(); }
    unsigned int frameCount() const { return m_frames.load(); }

    XEventListener<std::function<void(float)>> listenerRate;

private:
    std::atomic<float> m_rate{0.0f};
    std::atomic<unsigned int> m_frames{0};
    unsigned long long m_windowStart = 0;
    bool m_windowOpen = false;
};

} // namespace orv

#endif
