#ifndef ORV_TEST_LOGWAITER_H
#define ORV_TEST_LOGWAITER_H

#include "common/LogCapture.h"

#include <QString>

#include <chrono>
#include <thread>

// Waits for what the logger writes from the construction on: waitFor blocks until a line containing
// a text arrives. It shares the process's one logger with every capture (LogCapture), so any number
// may follow one another in one process.
class LogWaiter
{
public:
    // the level of the first line containing the text, or 0 when none came in time
    unsigned int waitFor(const QString& part, int timeoutMs = 20000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            for (const LogCapture::Line& l : m_capture.lines()) {
                if (l.text.contains(part))
                    return l.level;
            }
            if (std::chrono::steady_clock::now() >= end)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    int count(const QString& part)
    {
        int n = 0;
        for (const LogCapture::Line& l : m_capture.lines())
            n += l.text.contains(part) ? 1 : 0;
        return n;
    }

private:
    LogCapture m_capture;
};

#endif
