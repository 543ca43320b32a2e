#ifndef ORV_LOGGERPRIVATE_H
#define ORV_LOGGERPRIVATE_H

#include <orv/AtomicBits.h>
#include <orv/Logger.h>
#include <orv/XScheduler.h>

#include <QMutex>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace orv {

class Appender;
class SchedulerFileSystemAction;
class XThreadPool;

// Process-wide state of the logger. Allocated once and never freed, so that a consumer
// still waiting at process exit, and the records kept alive, stay valid.
struct LoggerStatics
{
    std::atomic<Logger*> logger{nullptr};
    std::atomic<unsigned int> threadIDMain{0};
    std::atomic<bool> running{false};
    std::atomic<bool> ready{false};
    std::atomic<bool> regressionTest{false};
    // false once the quit record is queued: later records are dropped
    std::atomic<bool> accepting{true};
    // set when the consumer's loop has ended
    std::atomic<bool> loopEnded{false};
    std::atomic<bool> loopBusy{false};
    std::atomic<bool> holdingBack{false}; // a record waits for atomicPause to clear
    std::atomic<unsigned int> consumerThreadID{0};
    std::atomic<unsigned long long> counter{0};

    // numbering and queuing
    QMutex loggerMutex;

    std::mutex queueMutex;
    std::condition_variable queueCondition;
    std::deque<LogMessage*> queue;

    // the consumer holds it while it walks the list, so a removed appender is out of use
    // once removeAppender returns
    std::recursive_mutex appenderMutex;
    std::vector<Appender*> appenders;

    std::mutex printMutex;

    unsigned int keptCount = 0;
    std::vector<LogMessage*> kept;

    XThreadPool* pool = nullptr;

    std::vector<LogMessageString*> additionalLibInfos;
};

LoggerStatics& loggerStatics();

// Per-logger state.
class LoggerPrivate
{
public:
    explicit LoggerPrivate(unsigned int mask) : levelMask(mask) {}

    AtomicBits levelMask;
    LogHeaderInfos header;
    XScheduler scheduler;
    SchedulerFileSystemAction* action = nullptr;
    std::atomic<bool> headerLogged{false};
};

} // namespace orv

#endif
