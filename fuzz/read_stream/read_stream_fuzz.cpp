// Fuzz harness of the byte readers: the buffered line reader over a randomly chunked receiver,
// and the blocking socket's line and header readers over a scripted peer.
// Byte 0: buffer size and mode, byte 1: chunking seed, the rest: the bytes sent.
// Checks: the line reader keeps every byte (lines joined equal the input without CR and LF) and
// no line is longer than the buffer; a header read gives either nothing or complete CRLF lines.
#include "../FuzzCheck.h"
#include "../../tests/common/ScriptedSocket.h"

#include <orv/net/ReadStream.h>
#include <orv/net/Socket.h>

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Chunks of 0..16 bytes from a small generator; a 0 gives a receive of 0 or -1.
class ChunkedReceiver : public orv::AbstractReceiver
{
public:
    ChunkedReceiver(const QByteArray& bytes, unsigned int seed) : m_bytes(bytes), m_state(seed * 2654435761u + 1) {}
    virtual ~ChunkedReceiver() = default;
    int receive(void* buffer, int length, int) override
    {
        if (m_pos >= m_bytes.size())
            return -1;
        m_state = m_state * 1103515245u + 12345u;
        const int want = static_cast<int>((m_state >> 16) % 17);
        if (want == 0)
            return (m_state >> 8) & 1 ? 0 : -1;
        const int n = std::min({want, length, m_bytes.size() - m_pos});
        std::memcpy(buffer, m_bytes.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    int closeReceiver() override { return 0; }
    bool done() const { return m_pos >= m_bytes.size(); }

private:
    QByteArray m_bytes;
    unsigned int m_state;
    int m_pos = 0;
};

void checkHeaderText(const QByteArray& text)
{
    if (text.isEmpty())
        return;
    CHECK(text.endsWith("\r\n"), text.size(), 0);
    CHECK(text == "\r\n" || text.endsWith("\r\n\r\n"), text.size(), 0);
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        CHECK(c != '\0', i, 0);
        if (c == '\r')
            CHECK(i + 1 < text.size() && text.at(i + 1) == '\n', i, 0);
        if (c == '\n')
            CHECK(i > 0 && text.at(i - 1) == '\r', i, 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 1 << 16)
        return 0;
    const unsigned int bufSize = 1 + (data[0] & 0x3F);
    const unsigned int mode = data[0] >> 6;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), static_cast<int>(size - 2));

    if (mode < 2) {
        ChunkedReceiver r(bytes, data[1]);
        orv::ReadStream s(&r, bufSize);
        QByteArray joined;
        bool end = false;
        for (int guard = 0; guard < 4 * static_cast<int>(size) + 64; ++guard) {
            const QByteArray line = s.readLine(end);
            CHECK(static_cast<unsigned int>(line.size()) <= bufSize, line.size(), bufSize);
            joined += line;
            if (end && r.done())
                break;
        }
        CHECK(end && r.done(), end, r.done());
        QByteArray expected = bytes;
        expected.replace('\r', QByteArray()).replace('\n', QByteArray());
        CHECK(joined == expected, joined.size(), expected.size());
        return 0;
    }

    ScriptedSocket sock(bytes);
    if (mode == 2) {
        checkHeaderText(sock.readHttpHeader().toUtf8());
        const orv::SockString h = sock.readSockHttpHeader();
        if (h.isOK())
            checkHeaderText(h.text.toUtf8());
    } else {
        QString text;
        bool failed = false;
        for (int guard = 0; guard < static_cast<int>(size) + 2 && !sock.done(); ++guard) {
            const int n = sock.receiveString(text, failed, 0, false);
            CHECK(n <= 4000, n, 0);
            const orv::SockString s = sock.readSockString();
            CHECK(s.len() <= 4095, s.len(), 0);
        }
    }
    return 0;
}
