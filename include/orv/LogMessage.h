#ifndef ORV_LOGMESSAGE_H
#define ORV_LOGMESSAGE_H

#include <orv/XPrint.h>
#include <orv/base_export.h>

#include <QString>

#include <atomic>
#include <cstddef>

namespace orv {

class OrvTime;
struct LogAttachment;

// A log record: created by a producer, numbered and queued by the logger, written by the
// appenders. Copy only through createCopy (the attachment moves to the copy).
class ORV_BASE_EXPORT LogMessage
{
public:
    explicit LogMessage(unsigned int level = 0x20);
    LogMessage(const LogMessage&) = delete;
    LogMessage& operator=(const LogMessage&) = delete;

    virtual LogMessage* createCopy() const = 0;
    virtual ~LogMessage();
    virtual size_t getSize() const;
    virtual bool isQuitMessage() const;
    virtual QString toString() const = 0;

    // whole level word: level bits and library id
    unsigned int getLogLevel() const { return levelWord.load(); }
    // level | library id of base
    void setLogLevel(unsigned int level);
    // stores the word as given (level bits and library id)
    void setLogLevelWord(unsigned int word) { levelWord.store(word); }
    unsigned int getSpace() const { return space; }
    void setSpace(unsigned int s) { space = s; }

    unsigned int getNumber() const { return number; }
    void setNumber(unsigned int n) { number = n; }
    unsigned int getThreadID() const { return threadID; }
    void setThreadID(unsigned int id) { threadID = id; }
    bool isMainThread() const { return mainThread; }
    void setMainThread(bool on) { mainThread = on; }
    // time of creation
    OrvTime getTimeStamp() const;
    unsigned long long getTimeStampMicroseconds() const { return timeMicroseconds; }
    void setTimeStamp(const OrvTime& time);

    // the record owns the block; one at a time (a previous one is deleted)
    void attach(LogAttachment* attachment);
    bool hasAttachment() const { return attachment != nullptr; }
    LogAttachment* getAttachment() const { return attachment; }
    // hands the block to the caller
    LogAttachment* detach() const;

    bool isFatal() const { return isLevel(0x2); }
    bool isError() const { return isLevel(0x4); }
    bool isWarning() const { return isLevel(0x8); }
    bool isInfo() const { return isLevel(0x10); }
    bool isDebug() const { return isLevel(0x20); }
    bool isTest() const { return isLevel(0x40); }
    bool isCommand() const { return isLevel(0x80); }
    bool isRequest() const { return isLevel(0x100); }
    bool isResponse() const { return isLevel(0x200); }
    bool isEvent() const { return isLevel(0x400); }
    bool isState() const { return isLevel(0x800); }
    bool isDestruct() const { return isLevel(0x1000); }

protected:
    explicit LogMessage(bool);
    void assign(const LogMessage* from);

private:
    bool isLevel(unsigned int bit) const { return (levelWord.load() & bit) != 0; }

    unsigned int number = 0;
    unsigned int threadID = 0;
    unsigned long long timeMicroseconds = 0;
    unsigned int space = 0;
    bool mainThread = false;
    mutable LogAttachment* attachment = nullptr;
    std::atomic<unsigned int> levelWord;
};

// A record with a text.
class ORV_BASE_EXPORT LogMessageString : public LogMessage
{
public:
    LogMessageString();
    explicit LogMessageString(const QString& text);
    // DEBUG record with the text xprintF(fmt, args...); a null format gives "".
    template <typename Arg, typename... Args>
    LogMessageString(const char* fmt, const Arg& arg, const Args&... args)
        : LogMessage(0x20u), text(xprintF(fmt, arg, args...))
    {}
    ~LogMessageString() override;

    LogMessage* createCopy() const override;
    size_t getSize() const override;
    QString toString() const override;

    const QString& getText() const { return text; }
    void setText(const QString& t) { text = t; }

protected:
    void assign(const LogMessageString* from);

private:
    QString text;
};

// The record that ends the logger's consumer.
class ORV_BASE_EXPORT LogMessageQuit : public LogMessage
{
public:
    LogMessageQuit();
    ~LogMessageQuit() override;

    LogMessage* createCopy() const override;
    bool isQuitMessage() const override;
    QString toString() const override;
};

} // namespace orv

#endif
