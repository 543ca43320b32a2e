#ifndef ORV_POSIXSOCKET_P_H
#define ORV_POSIXSOCKET_P_H

// The blocking sockets on POSIX: a connected TCP socket and a listening one.

#include <orv/net/Socket.h>

namespace orv {

class WinSocket : public Socket
{
public:
    explicit WinSocket(int fd);
    ~WinSocket() override;

    int receive(void* buffer, int length, int flags) override;
    bool receiveMemBlock(XMem& block, int timeoutMs) override;
    bool sendMemBlock(XMem& block, int timeoutMs) override;
    XByteArray read(unsigned int count, int timeoutMs) override;
    XByteArray readAll(int timeoutMs) override;
    bool writeAll(const XByteArray& data, int timeoutMs) override;
    // Sends all bytes (never raises SIGPIPE); the count sent, or -1 when nothing could be sent.
    int send(const void* data, int length, int flags) override;
    void setTimeoutOption(unsigned int seconds, unsigned int milliseconds, bool forReceive) override;
    int close() override;
    void setNonblocking() override;

private:
    int m_fd;
};

class WinServerSocket : public ServerSocket
{
public:
    WinServerSocket();
    ~WinServerSocket() override;

    void setTimeoutOption(unsigned int seconds, unsigned int milliseconds, bool forReceive) override;
    int close() override;
    void setNonblocking() override;
    Socket* accept(bool* timedOut) override;
    bool bind(quint16 port, const QString& host) override;
    void listen(int connections) override;

private:
    int m_fd = -1;
    unsigned long long m_acceptTimeoutMs = 1000;
};

} // namespace orv

#endif
