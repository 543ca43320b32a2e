#ifndef ORV_TEST_LOGCAPTURESCOPE_H
#define ORV_TEST_LOGCAPTURESCOPE_H

#include "common/LogCapture.h"

// A log capture that stops the logger once: when the lines are first asked for, or at the end
// of the scope, so that the logger never outlives its appender.
class LogCaptureScope : public LogCapture
{
public:
    ~LogCaptureScope() { all(); }

    const std::vector<Line>& all()
    {
        if (!m_done) {
            m_all = lines();
            m_done = true;
        }
        return m_all;
    }

    // Ask only after the code under test has logged everything: the first question stops the logger.
    bool has(const QString& part) { return anyContains(all(), part); }

private:
    bool m_done = false;
    std::vector<Line> m_all;
};

#endif
