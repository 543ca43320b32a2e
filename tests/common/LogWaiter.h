#ifndef ORV_TEST_LOGWAITER_H
#define ORV_TEST_LOGWAITER_H

#include <orv/Appender.h>
#include <orv/CommandLine.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>

#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

// Runs the logger into memory; waitFor blocks until a line containing a text arrives.
class LogWaiter : public orv::Appender
{
public:
    LogWaiter()
    {
        QList<orv::Appender*> appenders{this};
        orv::CommandLine cmd;
        orv::Logger::ini(cmd, &appenders, 0x1FFE);
    }
    ~LogWaiter() override { orv::Logger::quit(); }

    void append(orv::LogMessage* msg) override
    {
        const auto* s = dynamic_cast<orv::LogMessageString*>(msg);
        if (!s)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back({s->getLogLevel() & 0xFFFFu, s->getText()});
        arrived.notify_all();
    }

    // the level of the first line containing the text, or 0 when none came in time
    unsigned int waitFor(const QString& part, int timeoutMs = 20000)
    {
        std::unique_lock<std::mutex> lock(mutex);
        unsigned int level = 0;
        arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            for (const auto& l : lines) {
                if (l.second.contains(part)) {
                    level = l.first;
                    return true;
                }
            }
            return false;
        });
        return level;
    }

    int count(const QString& part)
    {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& l : lines)
            n += l.second.contains(part) ? 1 : 0;
        return n;
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<unsigned int, QString>> lines;
};

#endif
