/*
 * Reads bytes and text lines from one heap buffer, which is either refilled from a receiver or,
 * with a null receiver, is a fixed block of memory. The bytes from m_read up to m_end are still
 * unread. readByte moves through them and calls refill when they run out; readLine and readString
 * build on it.
 */
#include <orv/net/ReadStream.h>

#include <orv/Log.h>

#include <cstring>

namespace orv {

// The buffer has one zeroed byte beyond size, which fill also writes. With a receiver, m_end
// starts at the front, so the first readByte triggers a refill.
ReadStream::ReadStream(AbstractReceiver* receiver, unsigned long long size)
    : m_receiver(receiver), m_size(size), m_buffer(new unsigned char[size + 1]())
{
    m_read = m_buffer.get();
    m_end = receiver ? m_buffer.get() : m_buffer.get() + size;
}

ReadStream::~ReadStream() = default;

bool ReadStream::refill()
{
    if (!m_receiver)
        return false;
    // Both pointers are reset before receiving, so a failed receive leaves the buffer empty and
    // the next readByte tries again.
    m_read = m_buffer.get();
    m_end = m_buffer.get();
    const int want = m_size > 0x7FFFFFFFull ? 0x7FFFFFFF : static_cast<int>(m_size);
    const int r = m_receiver->receive(m_buffer.get(), want, 0);
    const int n = r > want ? want : r;
    if (n < 1)
        return false;
    m_end = m_buffer.get() + n;
    return true;
}

int ReadStream::readByte()
{
    if (m_read >= m_end && !refill())
        return -1;
    return *m_read++;
}

// Copies only what is already buffered and does not refill, so it can return less than n, and 0
// once the buffer is drained.
int ReadStream::read(void* dest, int n)
{
    if (n < 0) {
        logError("ReadStream::read, n == -1");
        return -1;
    }
    const int avail = countCanRead();
    const int count = n < avail ? n : avail;
    if (count > 0) {
        std::memcpy(dest, m_read, static_cast<size_t>(count));
        m_read += count;
    }
    return count;
}

// Sets end only when not one byte could be read; an empty line returns with end false. With m_size
// 4, "abcdef\n" comes back as "abcd" and then "ef".
QByteArray ReadStream::readLine(bool& end)
{
    end = false;
    QByteArray line;
    int c = readByte();
    if (c < 0) {
        end = true;
        return line;
    }
    for (;;) {
        if (c == '\n')
            return line;
        if (c != '\r') {
            if (static_cast<unsigned long long>(line.size()) >= m_size) {
                // the byte stays for the next line piece
                --m_read;
                logWarning("string tooo long:$", m_size);
                return line;
            }
            line.append(static_cast<char>(c));
        }
        c = readByte();
        if (c < 0)
            return line; // an unfinished last line is still a line
    }
}

QString ReadStream::readString(bool& end)
{
    return QString::fromUtf8(readLine(end));
}

void ReadStream::fill(char c)
{
    std::memset(m_buffer.get(), static_cast<unsigned char>(c), m_size + 1);
    m_read = m_buffer.get();
}

void ReadStream::fill_0123456789()
{
    unsigned char* p = m_buffer.get();
    for (unsigned long long i = 0; p + i <= m_end && i <= m_size; ++i)
        p[i] = static_cast<unsigned char>('0' + i % 10);
    m_read = m_buffer.get();
}

void ReadStream::fill_ABC()
{
    unsigned char* p = m_buffer.get();
    for (unsigned long long i = 0; p + i <= m_end && i <= m_size; ++i)
        p[i] = static_cast<unsigned char>('A' + i % 26);
    m_read = m_buffer.get();
}

void ReadStream::reset()
{
    m_read = m_buffer.get();
}

// Index of the byte read last within the current buffer, not the whole stream: after three
// readByte calls from the front it is 2.
unsigned long long ReadStream::pos() const
{
    return static_cast<unsigned long long>(m_read - m_buffer.get()) - 1ull;
}

bool ReadStream::canReceive() const
{
    return m_read < m_end;
}

int ReadStream::countCanRead() const
{
    return static_cast<int>(m_end - m_read);
}

} // namespace orv
