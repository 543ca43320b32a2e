/*
 * Lets RegTest log its results under a separate library id. error and info format their text and
 * pass it to post, which builds the message and hands it to the Logger.
 */
#ifndef ORV_REGRESSIONLOG_H
#define ORV_REGRESSIONLOG_H

#include <orv/Logger.h>
#include <orv/XPrint.h>

namespace orv {

// Records of the regression runner carry their own library id in the level word.
class RegressionLog : public Logger
{
public:
    static constexpr unsigned int LIBRARY_ID = 1000;

    static void post(unsigned int level, const QString& text)
    {
        // Messages are dropped while the Logger is not running; the text has already been
        // formatted by then.
        if (!isRunning())
            return;
        auto* msg = new LogMessageString(text);
        // The id takes the upper 16 bits and the level the lower 16: 1000 << 16 is 0x03E80000. A
        // level above 0xFFFF would spill into the id.
        msg->setLogLevelWord((LIBRARY_ID << 16) | level);
        msg->setSpace(0);
        logPreparedMessage(msg);
    }

    template <typename... Args>
    static void error(const char* fmt, const Args&... args)
    {
        post(LOG_ERROR, xprintF(fmt, args...));
    }

    template <typename... Args>
    static void info(const char* fmt, const Args&... args)
    {
        post(LOG_INFO, xprintF(fmt, args...));
    }
};

} // namespace orv

#endif
