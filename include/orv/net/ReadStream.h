#ifndef ORV_NET_READSTREAM_H
#define ORV_NET_READSTREAM_H

#include <orv/base_export.h>
#include <orv/net/AbstractReceiver.h>

#include <QString>

#include <memory>

namespace orv {

// Buffered byte, block and line reads over a receiver. Without a receiver it serves
// its own zero-filled buffer, which the fill operations set to test patterns.
class ORV_BASE_EXPORT ReadStream
{
public:
    ReadStream(AbstractReceiver* receiver, unsigned long long size);
    virtual ~ReadStream();
    ReadStream(const ReadStream&) = delete;
    ReadStream& operator=(const ReadStream&) = delete;

    // 0..255, or -1 when no byte is left.
    int readByte();
    // Copies buffered bytes only (never refills); -1 for a negative n.
    int read(void* dest, int n);
    // The next line without CR and LF, as UTF-8 text. A line longer than the buffer is handed
    // out in pieces of size bytes; an unfinished last line is given as it is. end is set (and the
    // text is empty) when no byte was left.
    QString readString(bool& end);
    // The same as raw bytes.
    QByteArray readLine(bool& end);

    void fill(char c);
    void fill_0123456789();
    void fill_ABC();
    void reset();
    unsigned long long pos() const;
    bool canReceive() const;
    int countCanRead() const;
    unsigned long long size() const { return m_size; }

private:
    bool refill();

    AbstractReceiver* m_receiver;
    unsigned long long m_size;
    std::unique_ptr<unsigned char[]> m_buffer;
    unsigned char* m_read;
    unsigned char* m_end;
};

} // namespace orv

#endif
