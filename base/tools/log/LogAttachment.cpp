/*
 * Gives a memory block, an XMemFile, the type under which a log record carries it; copying and
 * moving are passed straight on to the base class.
 */
#include <orv/LogAttachment.h>

#include <utility>

namespace orv {

LogAttachment::LogAttachment() : XMemFile(0, -1) {}

LogAttachment::LogAttachment(const XMemFile& mem) : XMemFile(mem) {}

LogAttachment::LogAttachment(XMemFile&& mem) : XMemFile(std::move(mem)) {}

LogAttachment::LogAttachment(const LogAttachment& other) : XMemFile(other) {}

LogAttachment::LogAttachment(LogAttachment&& other) noexcept : XMemFile(std::move(other)) {}

LogAttachment& LogAttachment::operator=(const LogAttachment& other)
{
    XMemFile::operator=(other);
    return *this;
}

LogAttachment& LogAttachment::operator=(LogAttachment&& other) noexcept
{
    XMemFile::operator=(std::move(other));
    return *this;
}

LogAttachment::~LogAttachment() = default;

int LogAttachment::getSize() const
{
    // The length is narrowed to int, the type in which LogMessage::getSize reads it.
    return static_cast<int>(length());
}

} // namespace orv
