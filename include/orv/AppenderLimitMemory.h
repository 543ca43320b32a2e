#ifndef ORV_APPENDERLIMITMEMORY_H
#define ORV_APPENDERLIMITMEMORY_H

#include <orv/Appender.h>
#include <orv/base_export.h>

#include <QList>
#include <QStringList>

namespace orv {

// Keeps copies of the first records and of the latest ones, and of every ERROR and FATAL.
class ORV_BASE_EXPORT AppenderLimitMemory : public Appender
{
public:
    explicit AppenderLimitMemory(unsigned int keepFirst = 10, unsigned int maximum = 100,
                                 unsigned int errorMaximum = 10);
    ~AppenderLimitMemory() override;
    AppenderLimitMemory(const AppenderLimitMemory&) = delete;
    AppenderLimitMemory& operator=(const AppenderLimitMemory&) = delete;

    void append(LogMessage* msg) override;

    // read only while the consumer is idle (Logger::getAppenderLimitMemory)
    const QList<LogMessage*>& getLogMessages() const { return messages; }
    const QList<LogMessage*>& getLogErrorMessages() const { return errorMessages; }
    void getLogMessagesAsStrings(QStringList& out) const;
    void getLogErrorMessagesAsStrings(QStringList& out) const;

private:
    unsigned int keepFirst;
    unsigned int maximum;
    unsigned int errorMaximum;
    QList<LogMessage*> messages;
    QList<LogMessage*> errorMessages;
};

} // namespace orv

#endif
