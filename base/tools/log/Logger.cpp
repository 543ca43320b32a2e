/*
 * Takes log records from many threads and has one consumer hand them to the appenders. logMessage
 * filters, numbers and queues a record; messageLoop, which startLogger puts on the pool, takes
 * records in order, passes each to the enabled appenders and then keeps or frees it. Queue,
 * appender list and run flags sit in loggerStatics, shared by the whole process, while mask,
 * header and scheduler belong to the Logger object. ini has to come before the first record,
 * because records are dropped while the logger isn't running. quit queues a last marker that ends
 * the loop.
 */
#include <orv/Logger.h>

#include "LoggerPrivate.h"

#include <orv/AppenderConsole.h>
#include <orv/AppenderFile.h>
#include <orv/CommandLine.h>
#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/LogAttachment.h>
#include <orv/SchedulerFileSystemAction.h>
#include <orv/ThreadTools.h>
#include <orv/TimeTools.h>
#include <orv/XMemFile.h>
#include <orv/XThreadPool.h>

#include <QDir>

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace orv {

XAtomic<bool> Logger::atomicInitialized(false);
// While true, messageLoop holds the record in hand and polls; new records still queue up behind
// it.
XAtomic<bool> Logger::atomicPause(false);
XAtomic<bool> Logger::atomicFlagDeleteMessage(false);
XAtomic<unsigned int> Logger::logLevelMaskOld(0x1FFE);

namespace {

constexpr unsigned int kKeepFirstRecords = 500;
constexpr int kQuitWaitMs = 1200;

} // namespace

LoggerStatics& loggerStatics()
{
    // Created on first use and never deleted, so it outlives static destructors that still reach
    // for it.
    static LoggerStatics* statics = new LoggerStatics();
    return *statics;
}

// Created at load: the consumer's pool.
[[maybe_unused]] static const bool loggerPoolCreated = [] {
    loggerStatics().pool = new XThreadPool();
    return true;
}();

Logger::Logger(unsigned int mask)
{
    // the header's constructor records this thread as the main thread
    d = new LoggerPrivate(mask);
    atomicFlagDeleteMessage = false;
    atomicPause = false;
}

Logger::~Logger()
{
    // The scheduler thread must have ended before its action is freed, since it may still be
    // running it.
    d->scheduler.stopJoin();
    delete d->action;
    delete d;
}

Logger& Logger::getLogger()
{
    LoggerStatics& s = loggerStatics();
    Logger* logger = s.logger.load();
    if (!logger) {
        logger = new Logger(0x1FFE);
        Logger* expected = nullptr;
        // If two threads get here at once, one exchange succeeds; the other fails and writes the
        // winner into expected, and that thread drops its own object. Nothing here starts the
        // consumer.
        if (!s.logger.compare_exchange_strong(expected, logger)) {
            delete logger;
            logger = expected;
        }
    }
    return *logger;
}

void Logger::standardIni()
{
    getLogger();
}

unsigned int Logger::getLogLevel()
{
    return getLogger().getLogLevelMask();
}

unsigned int Logger::getLogLevelMask() const
{
    return d->levelMask.flags();
}

bool Logger::isLogLevelMatching(unsigned int bits) const
{
    return (d->levelMask.flags() & bits) != 0;
}

void Logger::setLogLevel(unsigned int mask)
{
    getLogger().setLogLevelMask(mask);
}

void Logger::setLogLevelMask(unsigned int mask)
{
    d->levelMask.set_flags(mask, false);
}

void Logger::setLogLevelSimple(SIMPLE_LOG_LEVEL level)
{
    setLogLevel(mapToLogLevelFlags(level));
}

void Logger::saveLogLevel()
{
    // There is one slot: a second save overwrites the first, and a restore without a save sets the
    // initial 0x1FFE.
    logLevelMaskOld = getLogLevel();
}

void Logger::restoreLogLevel()
{
    setLogLevel(logLevelMaskOld);
}

void Logger::showLogLevel()
{
    printToCout("Logger::llogLevel:" + logLevelToStringAllBits(getLogLevel()));
}

bool Logger::isRunning()
{
    return loggerStatics().running.load();
}

bool Logger::isReady()
{
    return loggerStatics().ready.load();
}

bool Logger::isHoldingBack()
{
    return loggerStatics().holdingBack.load();
}

bool Logger::isInitialized()
{
    return atomicInitialized;
}

unsigned int Logger::getThreadIDMain()
{
    return loggerStatics().threadIDMain.load();
}

bool Logger::isMainThread(unsigned int id)
{
    return id == getThreadIDMain();
}

void Logger::setThreadIDMain()
{
    loggerStatics().threadIDMain.store(getCurrentThreadID());
}

void Logger::resetLogMessageCounter()
{
    loggerStatics().counter.store(0);
}

void Logger::prepareForRegressionTests(bool on)
{
    // Takes effect when the header lines are queued, so it has to be set before the first record
    // is logged.
    loggerStatics().regressionTest.store(on);
}

// configuration and life

bool Logger::ini(const CommandLine& cmd, QList<Appender*>* appenders, unsigned int mask)
{
    LoggerStatics& s = loggerStatics();
    Logger* existing = s.logger.load();
    // A second call while running reports success but changes nothing: the appenders and mask
    // passed with it are ignored.
    if (existing && isRunning()) {
        std::lock_guard<std::mutex> lock(s.printMutex);
        const QByteArray line = (AppenderConsole::trailerSimple() + "Logger::ini, already called\n").toUtf8();
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
        std::fflush(stdout);
        return true;
    }
    Logger* logger = new Logger(mask);
    // Published before the old logger is deleted, so the shared pointer never refers to a freed
    // object.
    s.logger.store(logger);
    delete existing;

    if (appenders) {
        for (Appender* appender : *appenders)
            logger->addAppender(appender);
    } else if (cmd.getBool("logConsole", true)) {
        logger->addAppender(new AppenderConsole(true));
    }

    // Comes before startLogger so that the file appender and its header line are in place for the
    // first record. An unknown logRotate value ends ini here, with the loop not started.
    if (cmd.hasKey("logFile") && cmd.hasKey("logDir")) {
        if (!iniFileAppender(cmd))
            return false;
    }

    logger->startLogger();
    while (!isRunning())
        xSleep(20);
    setIncludeTraillerConsole(cmd.getBool("logTrailler", true));
    s.ready.store(true);
    return true;
}

bool Logger::iniFileAppender(const CommandLine& cmd)
{
    Logger& logger = getLogger();
    const QString file = cmd.getString("logFile", QString());
    const QString dir = cmd.getString("logDir", QString());
    const QString shownPath = QDir::toNativeSeparators(dir + "/" + file);
    const quint64 maxLen = cmd.getULong("logFileLen", 0);

    if (!cmd.hasKey("logRotate")) {
        AppenderFile* appender = AppenderFile::createAppenderFile(dir, file, maxLen);
        // A file that can't be opened doesn't make ini fail; logging goes on without it.
        if (appender) {
            logger.addAppender(appender);
            addHeaderString(xprintF("Logger::iniFileAppender => '$'", shownPath));
        }
        return true;
    }

    const SCHEDULE period = XScheduler::fromString(cmd.getString("logRotate", QString()));
    if (period == SCHEDULE_NONE) {
        printToCout("logRotate can be: second, minute, hour, day, month or year");
        return false;
    }
    AppenderFile* appender = SchedulerFileSystemAction::createAppenderFile(period, dir, file, maxLen);
    if (appender) {
        logger.addAppender(appender);
        // Schedule and action are set before start, so the scheduler has both from its first
        // moment.
        logger.d->scheduler.schedule = period;
        logger.d->action = new SchedulerFileSystemAction(&logger, appender, dir, file, maxLen);
        logger.d->scheduler.setSchedAction(logger.d->action);
        logger.d->scheduler.start();
    }
    return true;
}

void Logger::startLogger()
{
    LoggerStatics& s = loggerStatics();
    // exchange lets one caller through, so there is a single consumer. running is true before the
    // loop's first step, and records that arrive in between wait in the queue.
    if (!s.running.exchange(true)) {
        s.pool->start([this] { messageLoop(); });
        return;
    }
    std::lock_guard<std::mutex> lock(s.printMutex);
    const QByteArray line = (AppenderConsole::trailerSimple() + "Logger::startLogger, already running !\n").toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

void Logger::quit()
{
    LoggerStatics& s = loggerStatics();
    auto* msg = new LogMessageQuit();
    Logger* logger = s.logger.load();
    if (logger && isRunning()) {
        msg->setLogLevelWord(0x640020);
        msg->setSpace(0);
        // The marker skips the level filter, and logMessage closes the queue behind it, so the
        // loop still handles what was queued before and then ends.
        logger->logMessage(msg);
        // rotation ends with the run; the scheduler's action may wait for the consumer,
        // so neither of the two joins it
        XScheduler& scheduler = logger->d->scheduler;
        const unsigned int self = getCurrentThreadID();
        if (scheduler.threadID() == self || s.consumerThreadID.load() == self)
            scheduler.stop();
        else
            scheduler.stopJoin();
    } else {
        delete msg;
    }
    s.pool->waitForDone(kQuitWaitMs);
}

void loggerQuit()
{
    Logger::quit();
}

// records

void Logger::nullMessageHandling(const char* file, int line)
{
    nullPointerHandling(file, line, "msg == NULL");
}

// Takes ownership of msg: it is queued or deleted here, so the caller must not touch it
// afterwards. The level and run checks come before the lock, so a record dropped there costs no
// waiting. Numbering and queueing share one hold of the logger mutex, which keeps the queue in
// number order.
void Logger::logMessage(LogMessage* msg)
{
    if (!msg)
        ORV_FATAL_NULL("msg == NULL");
    if (!msg->isQuitMessage() && !isLogLevelMatching(msg->getLogLevel())) {
        delete msg;
        return;
    }
    LoggerStatics& s = loggerStatics();
    if (!isRunning()) {
        delete msg;
        return;
    }
    QMutexLocker locker(&s.loggerMutex);
    if (!s.accepting.load()) {
        delete msg;
        return;
    }
    // The first accepted record brings the header lines with it; they are numbered and queued
    // ahead of it.
    if (!d->headerLogged.exchange(true))
        queueHeaderLines();
    msg->setNumber(static_cast<unsigned int>(s.counter.fetch_add(1)));
    // Still under the logger mutex, so no record can slip in behind the quit marker.
    if (msg->isQuitMessage())
        s.accepting.store(false);
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.queue.push_back(msg);
    }
    s.queueCondition.notify_one();
}

// under the logger mutex
void Logger::queueHeaderLines()
{
    LoggerStatics& s = loggerStatics();
    atomicInitialized = true;
    const QList<LogMessageString*> lines = d->header.takeAll();
    for (LogMessageString* line : lines) {
        line->setNumber(static_cast<unsigned int>(s.counter.fetch_add(1)));
        {
            std::lock_guard<std::mutex> lock(s.queueMutex);
            s.queue.push_back(line);
        }
        s.queueCondition.notify_all();
    }
    // Restarts the count after the header, whose length varies: with seven header lines numbered 0
    // to 6, the first real record gets 0 instead of 7.
    if (s.regressionTest.load())
        s.counter.store(0);
}

namespace {

LogMessage* takeNext(LoggerStatics& s)
{
    std::unique_lock<std::mutex> lock(s.queueMutex);
    s.queueCondition.wait(lock, [&s] { return !s.queue.empty(); });
    LogMessage* msg = s.queue.front();
    s.queue.pop_front();
    // Set while the queue mutex is held, so getAppenderLimitMemory can't see an empty queue and an
    // idle loop while this record is still on its way to the appenders.
    s.loopBusy.store(true);
    return msg;
}

void printNote(LoggerStatics& s, const char* text)
{
    std::lock_guard<std::mutex> lock(s.printMutex);
    const QByteArray line = (AppenderConsole::trailerSimple() + text + "\n").toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

void handToAppenders(LoggerStatics& s, LogMessage* msg)
{
    // Held for the whole round, so removeAppender on another thread returns only when the appender
    // is no longer in use here. The mutex is recursive and the loop runs over a copy, so an append
    // may itself add an appender without upsetting the iteration.
    std::lock_guard<std::recursive_mutex> lock(s.appenderMutex);
    const std::vector<Appender*> list = s.appenders;
    for (Appender* appender : list) {
        if (appender->isEnabled())
            appender->append(msg);
    }
}

// Runs after the appenders are done. One that needs the record for longer must copy it, as
// AppenderLimitMemory does.
void finishRecord(LoggerStatics& s, LogMessage* msg)
{
    if (Logger::atomicFlagDeleteMessage) {
        delete msg;
        return;
    }
    // the first records of a run stay alive for the process
    s.kept.push_back(msg);
    // Once the count passes 500 the flag flips, and later records are freed right away.
    if (++s.keptCount > kKeepFirstRecords)
        Logger::atomicFlagDeleteMessage = true;
}

} // namespace

void Logger::messageLoop()
{
    LoggerStatics& s = loggerStatics();
    // quit compares its own thread with this ID, so that it doesn't join the scheduler from the
    // consumer.
    s.consumerThreadID.store(getCurrentThreadID());
    LogMessage* msg = takeNext(s);
    while (msg && !msg->isQuitMessage()) {
        while (atomicPause) {
            s.holdingBack.store(true);
            xSleep(10);
        }
        s.holdingBack.store(false);
        handToAppenders(s, msg);
        finishRecord(s, msg);
        s.loopBusy.store(false);
        msg = takeNext(s);
        if (!msg) {
            printNote(s, "Logger::run - msg == nullptr - uh!");
            xSleep(3000);
        }
    }
    delete msg;
    s.loopBusy.store(false);
    s.loopEnded.store(true);
}

void Logger::logMem(XMemFile& mem, bool copy, unsigned int level, const QString& text)
{
    auto* msg = new LogMessageString(text);
    // The record owns the attachment, so deleting msg below frees both. With copy false, mem is
    // moved from even when the record is then dropped.
    msg->attach(copy ? new LogAttachment(mem) : new LogAttachment(std::move(mem)));
    if (!isRunning()) {
        delete msg;
        return;
    }
    msg->setLogLevelWord(level | LOG_LIBRARY_BASE_WORD);
    msg->setSpace(0);
    getLogger().logMessage(msg);
}

void Logger::logMemCommand(XMemFile& mem, bool copy, const QString& text)
{
    logMem(mem, copy, LOG_CMD, text);
}

void Logger::logMemDebug(XMemFile& mem, bool copy, const QString& text)
{
    logMem(mem, copy, LOG_DEBUG, text);
}

void Logger::logMemError(XMemFile& mem, bool copy, const QString& text)
{
    logMem(mem, copy, LOG_ERROR, text);
}

void Logger::logMemInfo(XMemFile& mem, bool copy, const QString& text)
{
    logMem(mem, copy, LOG_INFO, text);
}

void Logger::logMemRequest(XMemFile& mem, bool copy, const QString& text)
{
    logMem(mem, copy, LOG_SND, text);
}

void Logger::logMemResponse(XMemFile& mem, bool copy, const QString& text)
{
    logMem(mem, copy, LOG_REC, text);
}

void Logger::logMemState(XMemFile& mem, bool copy, const QString& text)
{
    logMem(mem, copy, LOG_STATE, text);
}

void Logger::logMemTest(XMemFile& mem, bool copy, const QString& text)
{
    logMem(mem, copy, LOG_TEST, text);
}

void Logger::logMemWarning(XMemFile& mem, bool copy, const QString& text)
{
    logMem(mem, copy, LOG_WARN, text);
}

namespace {

constexpr size_t kDebugBufferSize = 4096;

} // namespace

void Logger::debug(const char* fmt, ...)
{
    char buffer[kDebugBufferSize] = {0};
    if (fmt) {
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(buffer, sizeof(buffer), fmt, args);
        va_end(args);
    }
    logDebug(static_cast<const char*>(buffer));
}

void Logger::debug(unsigned int indent, const char* fmt, ...)
{
    char buffer[kDebugBufferSize] = {0};
    // Leaves the last byte zero however large indent is. With indent 4 the text starts at buffer +
    // 4 and has 4092 bytes, including the closing zero.
    const size_t blanks = indent < kDebugBufferSize - 1 ? indent : kDebugBufferSize - 1;
    for (size_t i = 0; i < blanks; ++i)
        buffer[i] = ' ';
    if (fmt && blanks < kDebugBufferSize - 1) {
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(buffer + blanks, sizeof(buffer) - blanks, fmt, args);
        va_end(args);
    }
    logDebug(static_cast<const char*>(buffer));
}

void Logger::addHeaderString(const QString& text)
{
    // Reaches the log only if added before the first record, since the header is taken once per
    // logger.
    getLogger().d->header.addString(text);
}

} // namespace orv
