#ifndef ORV_TEST_LOGCAPTURE_H
#define ORV_TEST_LOGCAPTURE_H

#include <orv/Appender.h>
#include <orv/CommandLine.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>

#include <QList>
#include <QString>

#include <mutex>
#include <ostream>
#include <vector>

// readable QString values in test failures
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Runs the logger into memory for the lifetime of the object; lines() stops it and returns what arrived.
class LogCapture : public orv::Appender
{
public:
    struct Line
    {
        unsigned int level;
        unsigned int space;
        QString text;
    };

    LogCapture()
    {
        QList<orv::Appender*> appenders{this};
        orv::CommandLine cmd;
        orv::Logger::ini(cmd, &appenders, 0x1FFE);
    }

    // the logger keeps its appender list after it stops: leave it before this object dies
    ~LogCapture() override
    {
        orv::Logger::quit();
        orv::Logger::getLogger().removeAppender(this);
    }

    void append(orv::LogMessage* msg) override
    {
        const auto* s = dynamic_cast<orv::LogMessageString*>(msg);
        if (!s)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(Line{s->getLogLevel() & 0xFFFFu, s->getSpace(), s->getText()});
    }

    std::vector<Line> lines()
    {
        orv::Logger::quit();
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
    std::mutex m_mutex;
    std::vector<Line> m_lines;
};

#endif
