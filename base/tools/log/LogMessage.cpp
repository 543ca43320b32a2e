/*
 * Holds one log record: number, thread, time, level word, indentation and an optional attachment,
 * with subclasses for text and for the quit marker. The time and a first level are set at
 * construction, the number later by the logger. A record owns its attachment, which can be handed
 * on but isn't duplicated. createCopy builds an empty record of the same class and fills it
 * through assign.
 */
#include <orv/LogMessage.h>

#include <orv/ErrorHandling.h>
#include <orv/LogAttachment.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/ThreadTools.h>
#include <orv/TimeTools.h>

namespace orv {

LogMessage::LogMessage(unsigned int level)
    : threadID(getCurrentThreadID()), timeMicroseconds(getMicroseconds()), levelWord(level)
{
    // Decided when the record is built, so a later change of the main thread ID doesn't touch
    // existing records.
    mainThread = threadID == Logger::getThreadIDMain();
}

LogMessage::LogMessage(bool) : timeMicroseconds(getMicroseconds()), levelWord(0x20u) {}

LogMessage::~LogMessage()
{
    delete attachment;
}

size_t LogMessage::getSize() const
{
    size_t size = 32;
    if (attachment)
        size += static_cast<size_t>(static_cast<long long>(attachment->getSize()));
    return size;
}

bool LogMessage::isQuitMessage() const
{
    return false;
}

void LogMessage::setLogLevel(unsigned int level)
{
    levelWord.store(level | LOG_LIBRARY_BASE_WORD);
}

OrvTime LogMessage::getTimeStamp() const
{
    return OrvTime(timeMicroseconds);
}

void LogMessage::setTimeStamp(const OrvTime& time)
{
    timeMicroseconds = time.getMicroseconds();
}

void LogMessage::attach(LogAttachment* block)
{
    // Without this test, attaching the same block again would delete it and keep a dangling
    // pointer.
    if (attachment == block)
        return;
    delete attachment;
    attachment = block;
}

// Const, yet it empties the record: the caller becomes the owner of the block, and a second call
// returns nullptr.
LogAttachment* LogMessage::detach() const
{
    LogAttachment* block = attachment;
    attachment = nullptr;
    return block;
}

void LogMessage::assign(const LogMessage* from)
{
    if (!from)
        ORV_FATAL_NULL("lm == NULL");
    number = from->number;
    threadID = from->threadID;
    timeMicroseconds = from->timeMicroseconds;
    levelWord.store(from->levelWord.load());
    mainThread = from->mainThread;
    space = from->space;
    // from loses its attachment here, so a second copy of the same record comes without one.
    attach(from->detach());
}

// LogMessageString

LogMessageString::LogMessageString() : LogMessage(0x20u) {}

LogMessageString::LogMessageString(const QString& t) : LogMessage(0x20u), text(t) {}

LogMessageString::~LogMessageString() = default;

LogMessage* LogMessageString::createCopy() const
{
    auto* copy = new LogMessageString();
    copy->assign(this);
    return copy;
}

size_t LogMessageString::getSize() const
{
    // An estimate with two bytes per character: five characters without attachment give 32 + 10 +
    // 10 = 52.
    return LogMessage::getSize() + 10 + 2 * static_cast<size_t>(text.size());
}

QString LogMessageString::toString() const
{
    return text;
}

void LogMessageString::assign(const LogMessageString* from)
{
    // The base class goes first because it checks from for null before from->text is read.
    LogMessage::assign(from);
    text = from->text;
}

// LogMessageQuit

LogMessageQuit::LogMessageQuit() : LogMessage(0x20u) {}

LogMessageQuit::~LogMessageQuit() = default;

LogMessage* LogMessageQuit::createCopy() const
{
    auto* copy = new LogMessageQuit();
    copy->assign(this);
    return copy;
}

bool LogMessageQuit::isQuitMessage() const
{
    return true;
}

QString LogMessageQuit::toString() const
{
    return QStringLiteral("QUIT");
}

} // namespace orv
