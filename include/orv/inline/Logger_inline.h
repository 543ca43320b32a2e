/*
 * Stamps level and space on a heap-allocated message and passes it to the logger, or deletes it
 * when logging is not running.
 */
#ifndef ORV_LOGGER_INLINE_H
#define ORV_LOGGER_INLINE_H

// Included by Logger.h.

namespace orv {

inline void Logger::log(LogMessage* msg, unsigned int level, unsigned int space)
{
    if (!msg)
        nullMessageHandling(__FILE__, __LINE__);
    if (isRunning()) {
        msg->setLogLevelWord(level | LOG_LIBRARY_BASE_WORD);
        msg->setSpace(space);
        getLogger().logMessage(msg);
    } else {
        delete msg;
    }
}

// No running check here, unlike log().
inline void Logger::logPreparedMessage(LogMessage* msg)
{
    if (!msg)
        nullMessageHandling(__FILE__, __LINE__);
    getLogger().logMessage(msg);
}

} // namespace orv

#endif
