#ifndef ORV_LOGGER_H
#define ORV_LOGGER_H

#include <orv/LogLevel.h>
#include <orv/LogMessage.h>
#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QList>
#include <QString>

#include <vector>

namespace orv {

class Appender;
class AppenderLimitMemory;
class CommandLine;
class XMemFile;
class LoggerPrivate;

// The INFO lines queued before the first record of a run.
class ORV_BASE_EXPORT LogHeaderInfos
{
public:
    LogHeaderInfos();
    ~LogHeaderInfos();
    LogHeaderInfos(const LogHeaderInfos&) = delete;
    LogHeaderInfos& operator=(const LogHeaderInfos&) = delete;

    void addString(const QString& text);
    void addLogMessage(LogMessageString* msg);
    int size() const { return lines.size(); }
    QList<LogMessageString*>::const_iterator begin() const { return lines.begin(); }
    QList<LogMessageString*>::const_iterator end() const { return lines.end(); }
    // hands the lines over (the caller owns them from then on)
    QList<LogMessageString*> takeAll();

private:
    QList<LogMessageString*> lines;
};

// Extra header lines that libraries register while they load.
class ORV_BASE_EXPORT XAdditionalLibInfos
{
public:
    static bool addLibInfo(QString text, bool);
    static std::vector<LogMessageString*>& libLogInfos();
};

// The process-wide logger: producers on any thread hand it records, one consumer task
// hands them to the appenders in number order.
class ORV_BASE_EXPORT Logger
{
public:
    static XAtomic<bool> atomicInitialized;
    static XAtomic<bool> atomicPause;
    static XAtomic<bool> atomicFlagDeleteMessage;
    static XAtomic<unsigned int> logLevelMaskOld;

    explicit Logger(unsigned int mask = 0x1FFE);
    virtual ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // creation and access
    static Logger& getLogger();
    static void standardIni();
    static unsigned int getLogLevel();
    unsigned int getLogLevelMask() const;
    bool isLogLevelMatching(unsigned int bits) const;
    static void setLogLevel(unsigned int mask);
    void setLogLevelMask(unsigned int mask);
    static void setLogLevelSimple(SIMPLE_LOG_LEVEL level);
    static void saveLogLevel();
    static void restoreLogLevel();
    static void showLogLevel();
    static bool isRunning();
    static bool isReady();
    // True while the consumer holds a record back because atomicPause is set.
    static bool isHoldingBack();
    static bool isInitialized();
    static unsigned int getThreadIDMain();
    static bool isMainThread(unsigned int id);
    static void setThreadIDMain();
    static void resetLogMessageCounter();
    static void prepareForRegressionTests(bool on);

    // configuration and life
    static bool ini(const CommandLine& cmd, QList<Appender*>* appenders = nullptr, unsigned int mask = 0x1FFE);
    void startLogger();
    // Queues the quit record behind everything logged before and waits (1.2 s at most)
    // for the consumer; records logged afterwards are dropped.
    static void quit();

    // records
    static inline void log(LogMessage* msg, unsigned int level, unsigned int space);
    static void logMem(XMemFile& mem, bool copy, unsigned int level, const QString& text);
    static void logMemCommand(XMemFile& mem, bool copy, const QString& text);
    static void logMemDebug(XMemFile& mem, bool copy, const QString& text);
    static void logMemError(XMemFile& mem, bool copy, const QString& text);
    static void logMemInfo(XMemFile& mem, bool copy, const QString& text);
    static void logMemRequest(XMemFile& mem, bool copy, const QString& text);
    static void logMemResponse(XMemFile& mem, bool copy, const QString& text);
    static void logMemState(XMemFile& mem, bool copy, const QString& text);
    static void logMemTest(XMemFile& mem, bool copy, const QString& text);
    static void logMemWarning(XMemFile& mem, bool copy, const QString& text);
    // printf-style DEBUG line, cut at 4095 bytes
    static void debug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void debug(unsigned int indent, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    static void addHeaderString(const QString& text);

    // appenders (not owned)
    void addAppender(Appender* appender);
    bool removeAppender(Appender* appender);
    bool hasAppenderConsole() const;
    bool hasAppenderFile() const;
    bool hasAppenderGUI() const;
    Appender* getAppenderGUI() const;
    // waits until the queue is empty (while the consumer runs, 10 s at most)
    AppenderLimitMemory* getAppenderLimitMemory() const;
    void enableConsoleAppender(bool on);
    bool IsConsoleAppenderEnabled() const;
    static void setIncludeTraillerConsole(bool on);
    static bool isIncludeTraillerConsole();

    // direct console output under the print mutex, bypassing the queue
    static void printToCout(const QString& text);
    static void printToCout(const char* text);

protected:
    static bool iniFileAppender(const CommandLine& cmd);
    static inline void logPreparedMessage(LogMessage* msg);
    void logMessage(LogMessage* msg);
    // fatal report for a null record handed to the inline entry points
    [[noreturn]] static void nullMessageHandling(const char* file, int line);

private:
    void messageLoop();
    void queueHeaderLines();

    LoggerPrivate* d;
};

ORV_BASE_EXPORT void loggerQuit();

} // namespace orv

#include <orv/inline/Logger_inline.h>

#endif
