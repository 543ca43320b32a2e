#ifndef ORV_APPENDERCONSOLE_H
#define ORV_APPENDERCONSOLE_H

#include <orv/Appender.h>
#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QByteArray>
#include <QString>

#include <atomic>

namespace orv {

// Writes each record as one UTF-8 line to standard output.
class ORV_BASE_EXPORT AppenderConsole : public Appender
{
public:
    // time column of the trailer: 0 mm:ss,zzz  1 hh:mm:ss,zzz  2 mm:ss,uuuuuu  3 hh:mm:ss,uuuuuu
    static std::atomic<unsigned int> atomicTimeFormat;

    explicit AppenderConsole(bool includeTrailer = true);
    ~AppenderConsole() override;

    void append(LogMessage* msg) override;
    bool isAppenderConsole() const override;

    bool isIncludeTrailler() const { return includeTrailer.load(); }
    void setIncludeTrailler(bool on) { includeTrailer.store(on); }

    // "[number] [tag] [time] [thread] "
    static QString trailerFromLogMessage(LogMessage* msg);
    // "<counter> <time> <thread> " for direct prints (callers hold the print mutex)
    static QString trailerSimple();
    // The line append writes, without the line feed; takes and deletes the attachment.
    QString lineFromLogMessage(LogMessage* msg) const;

private:
    XAtomic<bool> includeTrailer;
};

} // namespace orv

#endif
