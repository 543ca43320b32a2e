/*
 * Moves logging on to a new file when the scheduler calls: schedule() opens a file named after the
 * current time, swaps it for the old appender in the logger, then closes and frees the old one.
 * Its own mutex guards the current pointer, and the logger's appenderMutex, taken second, guards
 * the swap. New code that needs both locks must take them in that order, or two threads can block
 * each other.
 */
#include <orv/SchedulerFileSystemAction.h>

#include "LoggerPrivate.h"

#include <orv/AppenderFile.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/XCalendarUTC.h>

#include <QDebug>
#include <QDir>

namespace orv {

namespace {

// AppenderFile with a protected open; the factory below is its only user.
class RotatedAppenderFile : public AppenderFile
{
public:
    explicit RotatedAppenderFile(quint64 maxLen) : AppenderFile(maxLen) {}
    using AppenderFile::open;
};

} // namespace

SchedulerFileSystemAction::SchedulerFileSystemAction(Logger* l, AppenderFile* c, const QString& d, const QString& f,
                                                     quint64 m)
    : logger(l), current(c), dir(d), file(f), maxLen(m)
{}

// Reads the pointer through currentAppender(), thus under the other object's lock; the mutex
// itself is not copied, so the copy locks on its own.
SchedulerFileSystemAction::SchedulerFileSystemAction(const SchedulerFileSystemAction& other)
    : XSchedulerAction(other),
      logger(other.logger),
      current(other.currentAppender()),
      dir(other.dir),
      file(other.file),
      maxLen(other.maxLen)
{}

SchedulerFileSystemAction::~SchedulerFileSystemAction() = default;

// With dir "logs" and file "app" the path is "logs/app_", the calendar text for the period, then
// ".txt".
QString SchedulerFileSystemAction::fileNameFor(SCHEDULE period, const QString& dir, const QString& file,
                                               const XCalendarUTC& cal)
{
    return dir + "/" + file + "_" + cal.asString(period) + ".txt";
}

// The caller owns the result; null means that the folder could not be made or the file not opened.
// mkpath also succeeds for a folder that exists.
AppenderFile* SchedulerFileSystemAction::createAppenderFile(SCHEDULE period, const QString& dir, const QString& file,
                                                            quint64 maxLen)
{
    if (!QDir().mkpath(dir)) {
        qDebug() << "SchedulerFileSystemAction::createAppenderFile, mkdir failed, NIX";
        return nullptr;
    }
    XCalendarUTC cal;
    cal.fromNow();
    const QString path = fileNameFor(period, dir, file, cal);
    auto* appender = new RotatedAppenderFile(maxLen);
    if (!appender->open(path)) {
        qDebug().noquote() << "SchedulerFileSystemAction::createAppenderFile, cannot log to file:" << path;
        delete appender;
        return nullptr;
    }
    return appender;
}

AppenderFile* SchedulerFileSystemAction::currentAppender() const
{
    QMutexLocker locker(&mutex);
    return current;
}

void SchedulerFileSystemAction::schedule(SCHEDULE period, const XCalendarUTC& now)
{
    logDebug("SchedulerFileSystemAction::schedule, *** schedule:$", static_cast<int>(period));
    logDebug("SchedulerFileSystemAction::schedule, *** cal:$", now.toString());
    QMutexLocker locker(&mutex);
    // Opened before appenderMutex is taken, so the consumer does not wait for the disk work.
    AppenderFile* next = createAppenderFile(period, dir, file, maxLen);
    AppenderFile* old = current;
    {
        // one step for the consumer, which hands records over under this lock: no record falls
        // between the old file and the new one
        std::lock_guard<std::recursive_mutex> swap(loggerStatics().appenderMutex);
        if (old)
            logger->removeAppender(old);
        if (next)
            logger->addAppender(next);
        current = next;
    }
    // once removed, the consumer no longer calls it: safe to close and free
    if (old) {
        old->close();
        delete old;
    }
}

} // namespace orv
