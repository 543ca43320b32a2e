/*
 * Manages the appender list and offers direct output to stdout that bypasses the queue. The list
 * is shared with the consumer loop, and both sides take the recursive appender mutex to use it.
 * The console switches act on the first console appender found and do nothing when there is none.
 * printToCout works without a running logger, as it needs only the print mutex.
 */
#include <orv/Logger.h>

#include "LoggerPrivate.h"

#include <orv/AppenderConsole.h>
#include <orv/AppenderLimitMemory.h>
#include <orv/SystemTools.h>
#include <orv/TimeTools.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orv {

namespace {

// The first appender for which pick returns true, asked under the appender lock: log rotation
// frees a removed file appender, so no appender is touched once the lock is gone.
template <class Pick>
Appender* findAppender(Pick&& pick)
{
    LoggerStatics& s = loggerStatics();
    std::lock_guard<std::recursive_mutex> lock(s.appenderMutex);
    for (Appender* appender : s.appenders) {
        if (pick(appender))
            return appender;
    }
    return nullptr;
}

// Runs work on the first console appender under the appender lock; its result, or fallback
// when there is none.
template <class Work, class Result>
Result withConsoleAppender(Work&& work, Result fallback)
{
    LoggerStatics& s = loggerStatics();
    std::lock_guard<std::recursive_mutex> lock(s.appenderMutex);
    for (Appender* appender : s.appenders) {
        if (auto* console = dynamic_cast<AppenderConsole*>(appender))
            return work(console);
    }
    return fallback;
}

void writeLine(const QByteArray& trailer, const char* text, size_t length)
{
    // Callers hold printMutex, so prefix, text and newline of one line aren't mixed with those of
    // another call.
    std::fwrite(trailer.constData(), 1, static_cast<size_t>(trailer.size()), stdout);
    std::fwrite(text, 1, length, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

constexpr unsigned long long kDrainWaitMs = 10000;

} // namespace

void Logger::addAppender(Appender* appender)
{
    if (!appender)
        return;
    LoggerStatics& s = loggerStatics();
    std::lock_guard<std::recursive_mutex> lock(s.appenderMutex);
    // Duplicates aren't checked: an appender added twice gets each record twice.
    s.appenders.push_back(appender);
}

bool Logger::removeAppender(Appender* appender)
{
    LoggerStatics& s = loggerStatics();
    std::lock_guard<std::recursive_mutex> lock(s.appenderMutex);
    auto it = std::find(s.appenders.begin(), s.appenders.end(), appender);
    if (it == s.appenders.end())
        return false;
    // Takes the appender off the list without deleting it; freeing it is left to the caller.
    s.appenders.erase(it);
    return true;
}

bool Logger::hasAppenderConsole() const
{
    return findAppender([](Appender* a) { return a->isAppenderConsole(); }) != nullptr;
}

bool Logger::hasAppenderFile() const
{
    return findAppender([](Appender* a) { return a->isAppenderFile(); }) != nullptr;
}

bool Logger::hasAppenderGUI() const
{
    return getAppenderGUI() != nullptr;
}

Appender* Logger::getAppenderGUI() const
{
    return findAppender([](Appender* a) { return a->isAppenderGUI(); });
}

AppenderLimitMemory* Logger::getAppenderLimitMemory() const
{
    LoggerStatics& s = loggerStatics();
    const unsigned long long start = getMillisecondsSteady();
    // Waits until what was queued has reached the appenders, so the reader finds those records in
    // the memory list. It gives up after 10 seconds, for example during a pause, and doesn't wait
    // when the logger isn't running or the loop has ended. Called from within an append it would
    // use up the full time, since loopBusy stays true until that append returns.
    while (s.running.load() && !s.loopEnded.load() && getMillisecondsSteady() - start < kDrainWaitMs) {
        bool idle;
        {
            std::lock_guard<std::mutex> lock(s.queueMutex);
            // takeNext empties the queue and sets loopBusy under this same mutex, so a record in
            // transit shows up in one or the other.
            idle = s.queue.empty() && !s.loopBusy.load();
        }
        if (idle)
            break;
        xSleep(10);
    }
    return static_cast<AppenderLimitMemory*>(
        findAppender([](Appender* a) { return dynamic_cast<AppenderLimitMemory*>(a) != nullptr; }));
}

void Logger::enableConsoleAppender(bool on)
{
    const bool found = withConsoleAppender(
        [on](AppenderConsole* console) {
            console->setEnabled(on);
            return true;
        },
        false);
    // Runs after the appender lock is released. Switching the appender on again doesn't bring a
    // hidden console back here.
    if (found && !on)
        hideWindowsConsole();
}

bool Logger::IsConsoleAppenderEnabled() const
{
    return withConsoleAppender([](AppenderConsole* console) { return console->isEnabled(); }, false);
}

void Logger::setIncludeTraillerConsole(bool on)
{
    withConsoleAppender(
        [on](AppenderConsole* console) {
            console->setIncludeTrailler(on);
            return true;
        },
        false);
}

bool Logger::isIncludeTraillerConsole()
{
    return withConsoleAppender([](AppenderConsole* console) { return console->isIncludeTrailler(); }, false);
}

void Logger::printToCout(const QString& text)
{
    LoggerStatics& s = loggerStatics();
    // Not recursive, so code that already holds printMutex must not call this.
    std::lock_guard<std::mutex> lock(s.printMutex);
    const QByteArray bytes = text.toUtf8();
    writeLine(AppenderConsole::trailerSimple().toUtf8(), bytes.constData(), static_cast<size_t>(bytes.size()));
}

void Logger::printToCout(const char* text)
{
    LoggerStatics& s = loggerStatics();
    std::lock_guard<std::mutex> lock(s.printMutex);
    // strlen needs a valid string, so null is swapped for a fixed text first.
    if (!text)
        text = "ppCout(nullptr)";
    writeLine(AppenderConsole::trailerSimple().toUtf8(), text, std::strlen(text));
}

} // namespace orv
