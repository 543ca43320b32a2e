#ifndef ORV_TEST_LOGCAPTURE_H
#define ORV_TEST_LOGCAPTURE_H

#include <orv/Appender.h>
#include <orv/CommandLine.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>

#include "QtPrinters.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace orvtest {

// One record as a capture keeps it.
struct LogLine
{
    unsigned int level;
    unsigned int space;
    QString text;
};

// What a capture gets from the shared appender, on the logger's thread.
class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void take(const LogLine& line) = 0;
};

// The logger runs once per process (a stopped one does not start again), so all captures share
// one appender on it that is never removed, and the logger is left running.
class LogCaptureHub : public orv::Appender
{
public:
    static LogCaptureHub& instance()
    {
        // never deleted: the logger keeps the pointer for the rest of the process
        static LogCaptureHub* hub = [] {
            auto* h = new LogCaptureHub();
            if (orv::Logger::isRunning()) {
                orv::Logger::getLogger().addAppender(h);
            } else {
                QList<orv::Appender*> appenders{h};
                orv::CommandLine cmd;
                h->m_startedLogger = true;
                orv::Logger::ini(cmd, &appenders, 0x1FFE);
            }
            return h;
        }();
        return *hub;
    }

    // the text of a marker record; captures drop every marker
    static QString markerPrefix() { return QStringLiteral("LogCapture-marker:"); }

    // logs a marker behind everything logged so far; the hub sees it once those are through
    static void logMarker(const QString& text)
    {
        // every level bit, so that any level mask lets it through
        orv::Logger::log(new orv::LogMessageString(text), 0x1FFE, 0);
    }

    void attach(LogSink* sink)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sinks.push_back(sink);
    }

    // after this no call reaches the sink
    void detach(LogSink* sink)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
    }

    void append(orv::LogMessage* msg) override
    {
        const auto* s = dynamic_cast<orv::LogMessageString*>(msg);
        if (!s)
            return;
        const LogLine line{s->getLogLevel() & 0xFFFFu, s->getSpace(), s->getText()};
        std::lock_guard<std::mutex> lock(m_mutex);
        // what the logger wrote as it started, before any capture's marker
        if (line.text.startsWith(markerPrefix()))
            m_markerSeen = true;
        else if (m_startedLogger && !m_markerSeen)
            m_startLines.push_back(line);
        for (LogSink* sink : m_sinks)
            sink->take(line);
    }

    // the lines the logger wrote as this hub started it; only the first caller gets them
    std::vector<LogLine> claimStartLines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<LogLine> lines;
        lines.swap(m_startLines);
        return lines;
    }

private:
    LogCaptureHub() = default;

    std::mutex m_mutex;
    std::vector<LogSink*> m_sinks;
    std::vector<LogLine> m_startLines;
    bool m_startedLogger = false;
    bool m_markerSeen = false;
};

} // namespace orvtest

// Records what the logger writes from its construction on; lines() returns everything logged
// before the call. Any number of captures may follow one another in one process.
class LogCapture : public orvtest::LogSink
{
public:
    using Line = orvtest::LogLine;

    LogCapture() : m_id(nextId())
    {
        orvtest::LogCaptureHub::instance().attach(this);
        // records still queued from before belong to no capture: take lines after the first marker
        sync();
        // the first capture of a process that started the logger also sees its start-up lines
        std::vector<Line> start = orvtest::LogCaptureHub::instance().claimStartLines();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.insert(m_lines.begin(), start.begin(), start.end());
    }

    ~LogCapture() override { orvtest::LogCaptureHub::instance().detach(this); }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void take(const Line& line) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (line.text.startsWith(orvtest::LogCaptureHub::markerPrefix())) {
            m_seenMarker = std::max(m_seenMarker, markerNumber(line.text));
            m_arrived.notify_all();
            return;
        }
        if (m_seenMarker > 0)
            m_lines.push_back(line);
    }

    // everything logged from the construction until this call
    std::vector<Line> lines()
    {
        sync();
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

    // the first line with exactly this text, or nullptr
    const Line* find(const std::vector<Line>& all, const QString& text)
    {
        for (const Line& l : all) {
            if (l.text == text)
                return &l;
        }
        return nullptr;
    }

    bool anyContains(const std::vector<Line>& all, const QString& part)
    {
        for (const Line& l : all) {
            if (l.text.contains(part))
                return true;
        }
        return false;
    }

private:
    static unsigned int nextId()
    {
        static std::atomic<unsigned int> id{0};
        return ++id;
    }

    // marker texts: prefix, capture id, '/', number
    long long markerNumber(const QString& text) const
    {
        const QString rest = text.mid(orvtest::LogCaptureHub::markerPrefix().size());
        if (rest.section(QLatin1Char('/'), 0, 0).toUInt() != m_id)
            return 0;
        return rest.section(QLatin1Char('/'), 1, 1).toLongLong();
    }

    // waits until a marker logged now has come through, so that every earlier record has too
    void sync()
    {
        if (!orv::Logger::isRunning())
            return;
        long long number = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            number = ++m_sentMarker;
        }
        orvtest::LogCaptureHub::logMarker(orvtest::LogCaptureHub::markerPrefix() + QString::number(m_id)
                                          + QLatin1Char('/') + QString::number(number));
        std::unique_lock<std::mutex> lock(m_mutex);
        // a logger stopped by the code under test passes no marker: give up after a while
        m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_seenMarker >= number; });
    }

    const unsigned int m_id;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Line> m_lines;
    long long m_sentMarker = 0;
    long long m_seenMarker = 0;
};

#endif
