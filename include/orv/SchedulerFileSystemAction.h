#ifndef ORV_SCHEDULERFILESYSTEMACTION_H
#define ORV_SCHEDULERFILESYSTEMACTION_H

#include <orv/TimeTools.h>
#include <orv/XSchedulerAction.h>
#include <orv/base_export.h>

#include <QMutex>
#include <QString>

namespace orv {

class AppenderFile;
class Logger;
class XCalendarUTC;

// Rotates the log file: at each new period the current file appender is replaced by one
// whose file name carries the period's calendar stamp.
class ORV_BASE_EXPORT SchedulerFileSystemAction : public XSchedulerAction
{
public:
    SchedulerFileSystemAction(Logger* logger, AppenderFile* current, const QString& dir, const QString& file,
                              quint64 maxLen);
    SchedulerFileSystemAction(const SchedulerFileSystemAction& other);
    virtual ~SchedulerFileSystemAction();

    // dir/file_<stamp>.txt, opened write-only; null on failure
    static AppenderFile* createAppenderFile(SCHEDULE period, const QString& dir, const QString& file, quint64 maxLen);
    static QString fileNameFor(SCHEDULE period, const QString& dir, const QString& file, const XCalendarUTC& cal);

    void schedule(SCHEDULE period, const XCalendarUTC& now) override;
    AppenderFile* currentAppender() const;

private:
    Logger* logger;
    AppenderFile* current;
    QString dir;
    QString file;
    quint64 maxLen;
    mutable QMutex mutex;
};

} // namespace orv

#endif
