#ifndef ORV_TEST_LOGCAPTURESCOPE_H
#define ORV_TEST_LOGCAPTURESCOPE_H

#include "common/LogCapture.h"

// A log capture whose lines are taken once, at the first question, and kept for the later ones.
class LogCaptureScope : public LogCapture
{
public:
    const std::vector<Line>& all()
    {
        if (!m_done) {
            m_all = lines();
            m_done = true;
        }
        return m_all;
    }

    // Ask only after the code under test has logged everything: the first question fixes the answer.
    bool has(const QString& part) { return anyContains(all(), part); }

private:
    bool m_done = false;
    std::vector<Line> m_all;
};

#endif
