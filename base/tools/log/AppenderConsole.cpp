/*
 * Turns log records into text lines and writes them to stdout as UTF-8. A record passed to append
 * goes through lineFromLogMessage, which puts the bracketed prefix in front if that is switched
 * on, then the indentation, an attachment marker and the text. The prefix builders are static, so
 * other appenders and code that prints without a record use them too. The time column follows a
 * process-wide format number that is read anew for each record.
 */
#include <orv/AppenderConsole.h>

#include <orv/LogAttachment.h>
#include <orv/LogLevel.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/ThreadTools.h>

#include <cstdio>
#include <memory>

namespace orv {

// Values 0 to 3 pick a format in timeColumn; with another value the column stays empty but its
// brackets remain.
std::atomic<unsigned int> AppenderConsole::atomicTimeFormat{1};

namespace {

QString zeroFilled(unsigned int value, int width)
{
    // Pads but never cuts: 42 at width 6 gives 000042, while 1234567 keeps its seven digits.
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString timeColumn(const OrvTime& time)
{
    switch (AppenderConsole::atomicTimeFormat.load()) {
    case 0:
        return time.getTheTimeString("%M:%S", OrvTime::FORMAT_SECOND_MILLI);
    case 1:
        return time.getTheTimeString("%H:%M:%S", OrvTime::FORMAT_SECOND_MILLI);
    case 2:
        return time.getTheTimeString("%M:%S", OrvTime::FORMAT_SECOND_MICRO);
    case 3:
        return time.getTheTimeString("%H:%M:%S", OrvTime::FORMAT_SECOND_MICRO);
    default:
        return QString();
    }
}

} // namespace

AppenderConsole::AppenderConsole(bool trailer) : includeTrailer(trailer)
{
    setName(QStringLiteral("console"));
}

AppenderConsole::~AppenderConsole() = default;

bool AppenderConsole::isAppenderConsole() const
{
    return true;
}

QString AppenderConsole::trailerFromLogMessage(LogMessage* msg)
{
    const QString thread = msg->isMainThread() ? QStringLiteral("000000") : zeroFilled(msg->getThreadID(), 6);
    return QLatin1Char('[') + zeroFilled(msg->getNumber(), 6) + QLatin1String("] [")
           + QLatin1String(logLevelToString(msg->getLogLevel())) + QLatin1String("] [")
           + timeColumn(msg->getTimeStamp()) + QLatin1String("] [") + thread + QLatin1String("] ");
}

QString AppenderConsole::trailerSimple()
{
    // Counts the calls of this function alone, independent of the record numbers.
    static std::atomic<unsigned int> counter{0};
    const OrvTime now;
    return QLatin1Char('<') + zeroFilled(counter++, 6) + QLatin1String("> <")
           + now.getTheTimeString("%H:%M:%S", OrvTime::FORMAT_SECOND_MILLI) + QLatin1String("> <")
           + zeroFilled(getCurrentThreadID(), 6) + QLatin1String("> ");
}

QString AppenderConsole::lineFromLogMessage(LogMessage* msg) const
{
    QString line;
    if (isIncludeTrailler())
        line = trailerFromLogMessage(msg);
    line += QString(static_cast<int>(msg->getSpace()), QLatin1Char(' '));
    if (msg->hasAttachment()) {
        // detach hands over ownership, so the attachment is freed at the end of this block and
        // appenders that run later no longer find it on the record.
        std::unique_ptr<LogAttachment> block(msg->detach());
        const bool filled = block->length() > 0 && block->isOK();
        line += filled ? QLatin1String("{mem:1}") : QLatin1String("{mem:0}");
    }
    line += msg->toString();
    return line;
}

void AppenderConsole::append(LogMessage* msg)
{
    if (!msg)
        return;
    const QByteArray line = lineFromLogMessage(msg).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace orv
