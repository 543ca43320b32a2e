// Serves a fixed number of GET requests on 127.0.0.1 with XServer + HttpHeader and with a
// minimal loop on QTcpServer alone, and prints both rates and their ratio.
// Each phase is bounded in time; a phase that runs out reports what it served.
#include <orv/net/BasicSocket.h>
#include <orv/net/HttpHeader.h>
#include <orv/net/XServer.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

constexpr int kPhaseLimitMs = 60000;
const QByteArray kRequest = "GET /index.txt?x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: bench\r\n"
                            "Accept: */*\r\nConnection: close\r\n\r\n";
const QByteArray kBody = "hello, this is the answer\n";

// Sends the requests one connection at a time; counts the complete answers.
void runClient(quint16 port, int requests, std::atomic<int>& answered, std::atomic<bool>& stop)
{
    // stop is looked at only between connections, so one in progress first runs to its end or into
    // its own timeouts.
    for (int i = 0; i < requests && !stop; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        // A failed connection ends the client for good. The serving loop then sees no more
        // connections and runs on until kPhaseLimitMs.
        if (!s.waitForConnected(5000))
            break;
        s.write(kRequest);
        QByteArray answer;
        // The wait fails once the server closes the connection or after 5 s of silence, so the
        // close is what normally marks the end of the answer.
        while (s.waitForReadyRead(5000))
            answer += s.readAll();
        answer += s.readAll();
        // An answer cut off before the end of the body isn't counted, and the request isn't
        // repeated.
        if (answer.startsWith("HTTP/1.") && answer.endsWith(kBody))
            ++answered;
    }
}

// XServer: poll, read the header with the header model, answer with a built header.
void serveXServer(orv::XServer& server, int requests, QElapsedTimer& clock)
{
    // The limit is checked between connections only, so a phase can overrun it by the waits of the
    // last one.
    for (int served = 0; served < requests && clock.elapsed() < kPhaseLimitMs;) {
        std::unique_ptr<orv::BasicSocket> s(server.pollForNextSocket(1000));
        // A poll without a connection doesn't count as served; it only leads back to the time
        // check.
        if (!s)
            continue;
        s->takeIntoCurrentThread();
        orv::HttpHeader request;
        if (request.fromSocket(s.get(), false) && request.getResource().startsWith(QLatin1Char('/'))) {
            orv::HttpHeader answer(200, QStringLiteral("OK"), 1);
            answer.setContenType(QStringLiteral("text/plain; charset=utf-8"));
            answer.setContenLen(kBody.size());
            answer.setConnection(QStringLiteral("close"));
            s->sendHttpHeader(&answer);
            s->sendString(QString::fromLatin1(kBody));
        }
        s->close(5000);
        // Counts connections, including those whose header was rejected and got no answer; the
        // client's own count tells how many answers arrived.
        ++served;
    }
}

// The peer: QTcpServer and QTcpSocket with a line loop and a fixed answer.
void serveQtOnly(QTcpServer& server, int requests, QElapsedTimer& clock)
{
    // Built once before the loop, so the peer has no header to assemble per request. The body is
    // 26 bytes long, which gives Content-Length: 26.
    const QByteArray answer =
        "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + QByteArray::number(kBody.size())
        + "\r\nContent-Type: text/plain; charset=utf-8\r\nX-Content-Type-Options: nosniff\r\n\r\n" + kBody;
    for (int served = 0; served < requests && clock.elapsed() < kPhaseLimitMs;) {
        // One wait can accept several connections, so those already queued are taken first;
        // waiting again would look only for new ones.
        if (!server.hasPendingConnections() && !server.waitForNewConnection(1000))
            continue;
        // The socket is a child of the server; deleting it here after each connection keeps them
        // from piling up until the server is destroyed.
        std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
        bool done = false;
        while (!done) {
            // Uses up all buffered lines before waiting again, since waitForReadyRead reports only
            // newly arriving data. An empty line ends the request header.
            while (!done && s->canReadLine()) {
                const QByteArray line = s->readLine(1026);
                done = line == "\r\n" || line == "\n";
            }
            if (!done && !s->waitForReadyRead(5000))
                break;
        }
        if (done)
            s->write(answer);
        // write() only fills the buffer and no event loop runs here, so the wait is what pushes
        // the bytes out.
        if (s->bytesToWrite() > 0)
            s->waitForBytesWritten(5000);
        s->close();
        ++served;
    }
}

struct Result
{
    int answered;
    double seconds;
    double rate() const { return seconds > 0 ? answered / seconds : 0; }
};

template <typename Server, typename Serve>
Result runPhase(Server& server, int requests, Serve serve)
{
    std::atomic<int> answered{0};
    std::atomic<bool> stop{false};
    QElapsedTimer clock;
    clock.start();
    // The server must already be listening: both are opened on port 0, and the number the system
    // picked is known only after that.
    const quint16 port = server.serverPort();
    // std::thread copies its arguments, hence std::ref for the two shared atomics. They are locals
    // of this function, so the thread must be joined before it returns.
    std::thread client(runClient, port, requests, std::ref(answered), std::ref(stop));
    serve(server, requests, clock);
    // Set before the join, so that after a phase that ran out of time the client doesn't go on
    // through its remaining requests. The join also makes the count final before it is read.
    stop = true;
    client.join();
    return Result{answered.load(), clock.nsecsElapsed() / 1e9};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that isn't a number, and max turns that, like a negative count, into
    // 1.
    const int requests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;

    Result ours{0, 0};
    Result peer{0, 0};
    for (int round = 0; round < 2; ++round) { // the first round warms up; the second counts
        orv::XServer xs;
        if (!xs.listen(QHostAddress(QHostAddress::LocalHost), 0)) {
            std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
            return 1;
        }
        // With the default of 5000 the warm-up sends 501 requests; the + 1 keeps it from being
        // empty for counts below 10. The second round overwrites both results.
        ours = runPhase(xs, round == 0 ? requests / 10 + 1 : requests, serveXServer);
        xs.close();

        QTcpServer qs;
        if (!qs.listen(QHostAddress(QHostAddress::LocalHost), 0)) {
            std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
            return 1;
        }
        peer = runPhase(qs, round == 0 ? requests / 10 + 1 : requests, serveQtOnly);
        qs.close();
    }

    std::printf("requests            %d (one connection each, 127.0.0.1)\n", requests);
    std::printf("XServer+HttpHeader  %6d answered in %.3f s  %9.0f req/s\n", ours.answered, ours.seconds, ours.rate());
    std::printf("Qt-only loop        %6d answered in %.3f s  %9.0f req/s\n", peer.answered, peer.seconds, peer.rate());
    std::printf("ratio ours/peer     %.2f\n", peer.rate() > 0 ? ours.rate() / peer.rate() : 0.0);
    // Success means that both sides answered every request of the second round; the rates
    // themselves aren't judged.
    return ours.answered == requests && peer.answered == requests ? 0 : 2;
}
