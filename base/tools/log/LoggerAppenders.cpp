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

std::vector<Appender*> appenderSnapshot()
{
    LoggerStatics& s = loggerStatics();
    std::lock_guard<std::recursive_mutex> lock(s.appenderMutex);
    return s.appenders;
}

namespace {

AppenderConsole* firstConsoleAppender()
{
    for (Appender* appender : appenderSnapshot()) {
        if (auto* console = dynamic_cast<AppenderConsole*>(appender))
            return console;
    }
    return nullptr;
}

void writeLine(const QByteArray& trailer, const char* text, size_t length)
{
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
    s.appenders.push_back(appender);
}

bool Logger::removeAppender(Appender* appender)
{
    LoggerStatics& s = loggerStatics();
    std::lock_guard<std::recursive_mutex> lock(s.appenderMutex);
    auto it = std::find(s.appenders.begin(), s.appenders.end(), appender);
    if (it == s.appenders.end())
        return false;
    s.appenders.erase(it);
    return true;
}

bool Logger::hasAppenderConsole() const
{
    const auto list = appenderSnapshot();
    return std::any_of(list.begin(), list.end(), [](Appender* a) { return a->isAppenderConsole(); });
}

bool Logger::hasAppenderFile() const
{
    const auto list = appenderSnapshot();
    return std::any_of(list.begin(), list.end(), [](Appender* a) { return a->isAppenderFile(); });
}

bool Logger::hasAppenderGUI() const
{
    return getAppenderGUI() != nullptr;
}

Appender* Logger::getAppenderGUI() const
{
    for (Appender* appender : appenderSnapshot()) {
        if (appender->isAppenderGUI())
            return appender;
    }
    return nullptr;
}

AppenderLimitMemory* Logger::getAppenderLimitMemory() const
{
    LoggerStatics& s = loggerStatics();
    const unsigned long long start = getMillisecondsSteady();
    while (s.running.load() && !s.loopEnded.load() && getMillisecondsSteady() - start < kDrainWaitMs) {
        bool idle;
        {
            std::lock_guard<std::mutex> lock(s.queueMutex);
            idle = s.queue.empty() && !s.loopBusy.load();
        }
        if (idle)
            break;
        xSleep(10);
    }
    for (Appender* appender : appenderSnapshot()) {
        if (auto* memory = dynamic_cast<AppenderLimitMemory*>(appender))
            return memory;
    }
    return nullptr;
}

void Logger::enableConsoleAppender(bool on)
{
    AppenderConsole* console = firstConsoleAppender();
    if (!console)
        return;
    console->setEnabled(on);
    if (!on)
        hideWindowsConsole();
}

bool Logger::IsConsoleAppenderEnabled() const
{
    AppenderConsole* console = firstConsoleAppender();
    return console && console->isEnabled();
}

void Logger::setIncludeTraillerConsole(bool on)
{
    if (AppenderConsole* console = firstConsoleAppender())
        console->setIncludeTrailler(on);
}

bool Logger::isIncludeTraillerConsole()
{
    AppenderConsole* console = firstConsoleAppender();
    return console && console->isIncludeTrailler();
}

void Logger::printToCout(const QString& text)
{
    LoggerStatics& s = loggerStatics();
    std::lock_guard<std::mutex> lock(s.printMutex);
    const QByteArray bytes = text.toUtf8();
    writeLine(AppenderConsole::trailerSimple().toUtf8(), bytes.constData(), static_cast<size_t>(bytes.size()));
}

void Logger::printToCout(const char* text)
{
    LoggerStatics& s = loggerStatics();
    std::lock_guard<std::mutex> lock(s.printMutex);
    if (!text)
        text = "ppCout(nullptr)";
    writeLine(AppenderConsole::trailerSimple().toUtf8(), text, std::strlen(text));
}

} // namespace orv
