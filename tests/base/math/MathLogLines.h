#ifndef ORV_TEST_MATHLOGLINES_H
#define ORV_TEST_MATHLOGLINES_H

#include "common/LogCapture.h"

#include <vector>

// The captured lines without the logger's INFO start-up header; math code logs no INFO lines.
inline std::vector<LogCapture::Line> mathLines(LogCapture& log)
{
    std::vector<LogCapture::Line> out;
    for (const auto& l : log.lines()) {
        if (l.level != 0x10u)
            out.push_back(l);
    }
    return out;
}

#endif
