#ifndef ORV_TEST_SCOPEDLOG_H
#define ORV_TEST_SCOPEDLOG_H

#include "common/LogCapture.h"

// A log capture that stops the logger when the test leaves its scope.
class ScopedLog : public LogCapture
{
public:
    ~ScopedLog() override { lines(); }
};

#endif
