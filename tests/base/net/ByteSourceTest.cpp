/*
 * Checks the places where bytes enter the network code: ReadStream over a receiver or a filled
 * buffer, ReceiverFile over files on disk, and the line and header readers of a blocking socket.
 * Scripted receivers and sockets hand out prepared bytes, so chunk borders and the end of input
 * fall at known places without a network. Line readers return text without its line end; header
 * readers gather lines up to the empty one that closes the header. The tests pin down how much one
 * call may return and how each reader reports a cut, an error or the end.
 */
#include "ScriptedReceiver.h"
#include "ScopedLog.h"

#include <orv/net/HttpHeader.h>
#include <orv/net/ReadStream.h>
#include <orv/net/ReceiverFile.h>
#include <orv/net/SockString.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

using orv::ReadStream;

namespace {

// Collects lines until readLine reports the end. The guard of 1000 rounds stops a stream that
// never ends, and the check after the loop then fails instead of hanging the test.
std::vector<QByteArray> allLines(ReadStream& s)
{
    std::vector<QByteArray> out;
    bool end = false;
    for (int guard = 0; guard < 1000; ++guard) {
        QByteArray l = s.readLine(end);
        // The flag is tested before storing, as the call that reports the end carries no line. An
        // unterminated last line such as "ef" must therefore arrive with end still false.
        if (end)
            break;
        out.push_back(l);
    }
    EXPECT_TRUE(end);
    return out;
}

} // namespace

TEST(ReadStream, LinesOverChunkings)
{
    struct Case
    {
        std::deque<QByteArray> chunks;
        // Buffer size of the stream, which also limits the length of a line.
        unsigned long long size;
        std::vector<QByteArray> lines;
    };
    const QByteArray nullChunk;
    // Each chunk is one receive, so CR and LF may arrive apart and still form one line end. With
    // size 4, "abcd" fits exactly and leaves no extra empty line, while "abcdefghij" comes as 4, 4
    // and 2 characters. The bytes 0xff and 0 pass unchanged; that row gives explicit lengths,
    // because the zero byte would otherwise end the literal.
    const std::vector<Case> cases = {
        {{"ab\r\ncd\nef"}, 16, {"ab", "cd", "ef"}},
        {{"a", "b\r", "\ncd", "\n"}, 16, {"ab", "cd"}},
        {{"abcd\nx\n"}, 4, {"abcd", "x"}},
        {{"abcdefghij\n"}, 4, {"abcd", "efgh", "ij"}},
        {{"ab", QByteArray(""), "cd\n"}, 8, {"ab", "cd"}}, // a receive of 0 ends the line for now
        {{QByteArray("a\xff\x00z\n", 5)}, 8, {QByteArray("a\xff\x00z", 4)}},
        {{"\n\n"}, 8, {"", ""}},
    };
    ScopedLog log;
    for (const Case& c : cases) {
        ScriptedReceiver r(c.chunks);
        ReadStream s(&r, c.size);
        EXPECT_EQ(allLines(s), c.lines);
    }
}

TEST(ReadStream, FixedBufferPatterns)
{
    // Without a receiver the stream consists of its buffer alone, so the end comes after ten
    // bytes.
    ReadStream s(nullptr, 10);
    s.fill_0123456789();
    EXPECT_EQ(s.countCanRead(), 10);
    QByteArray got;
    for (int c = s.readByte(); c >= 0; c = s.readByte()) {
        if (got.isEmpty()) {
            // pos() is still 0 after the first byte has been read, so it is not a count of bytes
            // consumed.
            EXPECT_EQ(s.pos(), 0u);
        }
        got.append(static_cast<char>(c));
    }
    EXPECT_EQ(got, QByteArray("0123456789"));
    EXPECT_EQ(s.countCanRead(), 0);
    s.reset();
    // The fifth byte stays zero and ends the string for EXPECT_STREQ.
    char four[5] = {0};
    EXPECT_EQ(s.read(four, 4), 4);
    s.reset();
    char again[5] = {0};
    EXPECT_EQ(s.read(again, 4), 4);
    EXPECT_STREQ(four, again);
    EXPECT_EQ(s.read(again, 0), 0);

    ReadStream abc(nullptr, 30);
    abc.fill_ABC();
    char text[31] = {0};
    EXPECT_EQ(abc.read(text, 30), 30);
    // The pattern starts over after Z: 26 letters and then four more.
    EXPECT_STREQ(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");

    ReadStream ff(nullptr, 3);
    ff.fill(static_cast<char>(0xFF));
    // Bytes come back as 0 to 255, so 0xFF cannot be taken for the negative end value.
    EXPECT_EQ(ff.readByte(), 255);
    ScopedLog log;
    EXPECT_EQ(ff.read(text, -1), -1);
    // One of the three bytes is already read; a request for more than is left returns what there
    // is.
    EXPECT_EQ(ff.read(text, 5), 2);
}

TEST(ReceiverFile, DeliversTheFileWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("dätä.bin"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0123456789");
    f.close();

    ScopedLog log;
    orv::ReceiverFile r;
    ASSERT_TRUE(r.openFile(path));
    char buf[4];
    EXPECT_EQ(r.receive(buf, 4, 0), 4);
    EXPECT_EQ(r.receive(buf, 4, 0), 4);
    EXPECT_EQ(r.receive(buf, 4, 0), 2);
    // Ten bytes arrive as 4, 4 and 2; the end is -1, not 0.
    EXPECT_EQ(r.receive(buf, 4, 0), -1);

    orv::ReceiverFile missing;
    EXPECT_FALSE(missing.openFile(dir.filePath(QStringLiteral("none"))));
    EXPECT_EQ(missing.receive(buf, 4, 0), -1);

    // a file that shrank after opening: the short read ends at once
    QFile g(dir.filePath(QStringLiteral("g")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("abcdef");
    g.close();
    orv::ReceiverFile shrunk;
    ASSERT_TRUE(shrunk.openFile(g.fileName()));
    // The file had six bytes when it was opened and now has two.
    ASSERT_TRUE(g.resize(2));
    EXPECT_EQ(shrunk.receive(buf, 4, 0), 2);
    EXPECT_EQ(shrunk.receive(buf, 4, 0), -1);
    EXPECT_EQ(shrunk.receive(buf, 4, 0), -1);
}

TEST(SockString, ErrorHidesTheText)
{
    orv::SockString s;
    s.text = QStringLiteral("abc");
    EXPECT_TRUE(s.contains(QStringLiteral("b")));
    s.setOrvErrorTimeout();
    // While an error is set, contains() answers false, but the text itself is kept, as isEmpty()
    // and len() show.
    EXPECT_FALSE(s.contains(QStringLiteral("b")));
    EXPECT_FALSE(s.isEmpty());
    EXPECT_EQ(s.len(), 3);
}

TEST(BlockingSocket, LineReaders)
{
    ScopedLog log;
    {
        ScriptedSocket s("GET / HTTP/1.1\r\n");
        QString text;
        // Starts as true, so the check below proves that a successful read clears it.
        bool failed = true;
        EXPECT_EQ(s.receiveString(text, failed, 0, false), 14);
        EXPECT_FALSE(failed);
        EXPECT_EQ(text, QStringLiteral("GET / HTTP/1.1"));
        EXPECT_EQ(s.receiveString(text, failed, 0, false), -1);
        EXPECT_TRUE(failed);
    }
    {
        // a long line is handed out in pieces; no byte is lost
        ScriptedSocket s(QByteArray(5000, 'x') + "\n");
        QString text;
        bool failed = false;
        // One call returns at most 4000 characters; the rest of the line waits for the next call.
        EXPECT_EQ(s.receiveString(text, failed, 0, false), 4000);
        EXPECT_EQ(s.receiveString(text, failed, 0, false), 1000);
    }
    {
        ScriptedSocket s(QByteArray(5000, 'y') + "\n");
        const orv::SockString first = s.readSockString();
        EXPECT_TRUE(first.isOrvTruncate());
        // This reader cuts at 4095 and marks the piece as truncated. The remaining 5000 - 4095 =
        // 905 characters follow as a normal line.
        EXPECT_EQ(first.len(), 4095);
        const orv::SockString rest = s.readSockString();
        EXPECT_TRUE(rest.isOK());
        EXPECT_EQ(rest.len(), 905);
        EXPECT_TRUE(s.readSockString().isOrvTimeout());
    }
    {
        // The literal is split because a hex escape takes in every hex digit that follows, and 'b'
        // is one.
        ScriptedSocket s(QByteArray("a\xff"
                                    "b\n",
                                    4));
        EXPECT_EQ(s.readByte(-1), 'a');
        EXPECT_EQ(s.readByte(-1), 255);
    }
}

TEST(BlockingSocket, HeaderReaders)
{
    struct Case
    {
        QByteArray input;
        QString header; // empty: refused
    };
    QByteArray fifty;
    for (int i = 0; i < 50; ++i)
        fifty += "K" + QByteArray::number(i) + ": v\r\n";
    // 48 fields and the request line make 49 lines, which are accepted. The 50 fields above make
    // 51 lines with the request line and are refused.
    QByteArray fortyNine;
    for (int i = 0; i < 48; ++i)
        fortyNine += "K" + QByteArray::number(i) + ": v\r\n";
    // It is all or nothing: a good header comes back whole, closing empty line included, and a
    // broken or unfinished one gives an empty string without the lines already read.
    const std::vector<Case> cases = {
        {"GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\n\r\n", "GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\n\r\n"},
        {"\r\n", "\r\n"},
        {"GET / HTTP/1.1\r\n" + fifty + "\r\n", ""},
        {"GET / HTTP/1.1\r\n" + fortyNine + "\r\n", "GET / HTTP/1.1\r\n" + QString::fromLatin1(fortyNine) + "\r\n"},
        {"GET / HTTP/1.1\r\nA: " + QByteArray(4100, 'x') + "\r\n\r\n", ""}, // over-long line
        {"GET / HTTP/1.1\r\nA: 1\rB: 2\r\n\r\n", ""},                       // bare CR
        {"GET / HTTP/1.1\r\nA: 1", ""},                                     // peer gone mid-line
        {"GET / HTTP/1.1\r\nA: 1\r\n", ""},                                 // no end
        {"", ""},
    };
    ScopedLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.left(60).toStdString());
        ScriptedSocket s(c.input);
        EXPECT_EQ(s.readHttpHeader(), c.header);
    }
}

TEST(BlockingSocket, SockHeaderKeepsLinesBeforeTheError)
{
    ScopedLog log;
    ScriptedSocket s("L1\r\nL2\r\n");
    const orv::SockString h = s.readSockHttpHeader();
    // Running out of input counts as EOF here, while readSockString above reports a timeout. The
    // text still holds the complete lines.
    EXPECT_TRUE(h.isOrvEOF());
    EXPECT_EQ(h.text, QStringLiteral("L1\r\nL2\r\n"));

    QByteArray big = "GET / HTTP/1.1\r\n";
    while (big.size() < 20000)
        big += "X-Fill: " + QByteArray(100, 'f') + "\r\n";
    ScriptedSocket b(big + "\r\n");
    EXPECT_TRUE(b.readSockHttpHeader().isOrvTruncate());
    // Reading has to stop soon after 16 KiB although more than 20000 bytes are on offer. The extra
    // 200 leave room for the line that crosses the limit, 110 bytes here.
    EXPECT_LE(b.consumed(), 16 * 1024 + 200);
}

TEST(BlockingSocket, HeaderModelOverBlockingSocket)
{
    ScopedLog log;
    ScriptedSocket s("GET /x HTTP/1.1\r\nHost: h:81\r\n\r\n");
    orv::HttpHeader h;
    ASSERT_TRUE(h.fromSocketClassic(&s));
    EXPECT_EQ(h.getResource(), QStringLiteral("/x"));
    EXPECT_EQ(h.getPort(), 81u);

    QByteArray thirty = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 29; ++i)
        thirty += "K" + QByteArray::number(i) + ": v\r\n";
    ScriptedSocket t(thirty + "\r\n");
    orv::HttpHeader th;
    // 29 fields and the request line are already too many here; this reader has a lower limit than
    // readHttpHeader, which takes 48 fields.
    EXPECT_FALSE(th.fromSocketClassic(&t));
}
