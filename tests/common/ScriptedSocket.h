/*
 * Plays the peer of a connection from a fixed byte array: receive() copies from it and advances
 * one read position, which consumed() and done() report. The other transfer calls fail or return
 * nothing, so code under test gets its data through receive() alone.
 */
#ifndef ORV_TEST_SCRIPTEDSOCKET_H
#define ORV_TEST_SCRIPTEDSOCKET_H

#include <orv/net/Socket.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>

// A blocking socket whose receive() follows a script: bytes, then -1 at the end (a closed peer).
class ScriptedSocket : public orv::Socket
{
public:
    explicit ScriptedSocket(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    int receive(void* buffer, int length, int) override
    {
        // A length below 1 also gives -1, without moving the position; done() tells the two cases
        // apart.
        if (m_pos >= m_bytes.size() || length < 1)
            return -1;
        // With 10 bytes held, 8 consumed and length 5, n is 2: a short read before the -1.
        const int n = std::min(length, m_bytes.size() - m_pos);
        std::memcpy(buffer, m_bytes.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    bool receiveMemBlock(orv::XMem&, int) override { return false; }
    bool sendMemBlock(orv::XMem&, int) override { return false; }
    orv::XByteArray read(unsigned int, int) override { return {}; }
    orv::XByteArray readAll(int) override { return {}; }
    bool writeAll(const orv::XByteArray&, int) override { return false; }
    int close() override { return 0; }
    int consumed() const { return m_pos; }
    bool done() const { return m_pos >= m_bytes.size(); }

private:
    QByteArray m_bytes;
    int m_pos = 0;
};

#endif
