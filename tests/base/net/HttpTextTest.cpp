/*
 * Checks how HTTP text is scanned, held and written. FirstLine splits its strLine into tokens and
 * reads them as a request or as a response; HttpHeader joins such a line with its fields and
 * converts both from and to CRLF text; Mime gives the content type for a file extension. Most
 * tests are tables of inputs with the expected results, many of them malformed. The setters report
 * no refusal here, so those tests look at what the object holds afterwards.
 */
#include "ScopedLog.h"

#include <orv/net/FirstLine.h>
#include <orv/net/HttpHeader.h>
#include <orv/net/Mime.h>

#include <gtest/gtest.h>

using orv::FirstLine;
using orv::HttpHeader;

namespace {

// One line with the expected outcome of scanning it both ways. The fields type, resource and
// http11 matter only if request is true, and code is 0 unless the line is a valid response.
struct LineCase
{
    const char* line;
    bool request;
    bool response;
    unsigned int code;
    orv::REQUEST_TYPE type;
    const char* resource;
    bool http11;
};

} // namespace

TEST(FirstLine, ScanTable)
{
    // A request needs exactly three tokens, split at runs of blanks or tabs, and an unknown method
    // still passes. So "HTTP/1.1 200 OK" fits both forms, while "HTTP/1.1 404 Not Found" has four
    // tokens and is a response only. Codes must lie in 100 to 599: 099 and 600 fail, and
    // 4294967496, which is 2^32 + 200, must not wrap round to 200.
    const LineCase cases[] = {
        {"GET /index.html HTTP/1.1", true, false, 0, orv::GET, "/index.html", true},
        {"get /a HTTP/1.0", true, false, 0, orv::GET, "/a", false},
        {"GET  /x\tHTTP/1.1", true, false, 0, orv::GET, "/x", true},
        {"OPTIONS * HTTP/1.1", true, false, 0, orv::NOT_SUPPORTED, "*", true},
        {"GET /a b HTTP/1.1", false, false, 0, orv::NOT_SUPPORTED, "", false},
        {"HTTP/1.1 404 Not Found", false, true, 404, orv::NOT_SUPPORTED, "", false},
        {"HTTP/1.1 200 OK", true, true, 200, orv::NOT_SUPPORTED, "200", false},
        {"HTTP/1.1 abc", false, false, 0, orv::NOT_SUPPORTED, "", false},
        {"HTTP/1.1 -1 X", true, false, 0, orv::NOT_SUPPORTED, "-1", false},
        {"HTTP/1.1 4294967496 X", true, false, 0, orv::NOT_SUPPORTED, "4294967496", false},
        {"HTTP/1.1 099 X", true, false, 0, orv::NOT_SUPPORTED, "099", false},
        {"HTTP/1.1 600", false, false, 0, orv::NOT_SUPPORTED, "", false},
        {"HTTP/1.1", false, false, 0, orv::NOT_SUPPORTED, "", false},
        {"GET /a\rb HTTP/1.1", false, false, 0, orv::NOT_SUPPORTED, "", false},
    };
    ScopedLog log;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        FirstLine req;
        req.strLine = QString::fromLatin1(c.line);
        EXPECT_EQ(req.scanRequestLine(), c.request);
        // A refused line leaves the defaults: no supported type, no resource and no version.
        EXPECT_EQ(req.getRequestType(), c.request ? c.type : orv::NOT_SUPPORTED);
        EXPECT_EQ(req.getResource(), c.request ? QString::fromLatin1(c.resource) : QString());
        EXPECT_EQ(req.isHttp11(), c.request && c.http11);

        FirstLine resp;
        resp.strLine = QString::fromLatin1(c.line);
        EXPECT_EQ(resp.scanResponseLine(), c.response);
        EXPECT_EQ(resp.answerCode, c.code);
        EXPECT_EQ(resp.isRequest(), c.code > 0);
    }
    // the request line never reaches the log at WARN
    for (const auto& l : log.lines()) {
        if (l.level == orv::LOG_WARN) {
            EXPECT_FALSE(l.text.contains(QLatin1String("/index.html"))) << l.text.toStdString();
        }
    }
}

TEST(FirstLine, AnswerCodeWritesItsReason)
{
    ScopedLog log;
    FirstLine f;
    f.setAnswerCode(404);
    // The whole line is rewritten with the standard reason, and toks stays empty, as nothing is
    // scanned.
    EXPECT_EQ(f.strLine, QStringLiteral("HTTP/1.0 404 Not Found"));
    EXPECT_EQ(f.answerCode, 404u);
    EXPECT_EQ(f.toks.size(), 0u);
    f.setAnswerCode(200);
    EXPECT_EQ(f.strLine, QStringLiteral("HTTP/1.0 200 OK"));
    f.setAnswerCode(600);
    f.setAnswerCode(99);
    // 600 and 99 are out of range and change nothing, so the line for 200 remains.
    EXPECT_EQ(f.strLine, QStringLiteral("HTTP/1.0 200 OK"));
    EXPECT_EQ(f.answerCode, 200u);
    // A code without a phrase of its own gets the name of its class.
    EXPECT_EQ(orv::httpReasonPhrase(418), QStringLiteral("Client Error"));
    EXPECT_EQ(orv::httpReasonPhrase(503), QStringLiteral("Service Unavailable"));
    EXPECT_EQ(orv::stringFromRequestType(static_cast<orv::REQUEST_TYPE>(7)),
              QStringLiteral("???stringFromRequestType??? should not be here"));
    // Case counts here, whereas scanRequestLine reads "get /a HTTP/1.0" as GET.
    EXPECT_EQ(orv::requestTypeFromString(QStringLiteral("get")), orv::NOT_SUPPORTED);
    EXPECT_EQ(orv::requestTypeFromString(QStringLiteral("HEAD")), orv::HEAD);
}

TEST(FirstLine, SecondScanAppendsTokens)
{
    ScopedLog log;
    FirstLine f;
    f.strLine = QStringLiteral("GET / HTTP/1.1");
    EXPECT_TRUE(f.scanRequestLine());
    // Tokens are added to those of the first scan. Six tokens no longer form a request, so an
    // object whose toks are still filled cannot be scanned again.
    EXPECT_FALSE(f.scanRequestLine());
    EXPECT_EQ(f.toks.size(), 6u);
}

namespace {

// Expected outcome of parsing one header. The field count is checked after a failure too; request
// is compared only if ok is true.
struct HeaderCase
{
    const char* text;
    bool ok;
    bool request;
    unsigned int fields;
};

} // namespace

TEST(HttpHeader, FromStringTable)
{
    // Lines must end in CR LF; a lone CR or LF makes the parse fail with no field stored. A line
    // without a colon or with an empty key is skipped without failing. An empty line in the middle
    // does not stop the parse, so B is still read. When two lengths differ, the first has already
    // been stored, hence one field despite the failure.
    const HeaderCase cases[] = {
        {"GET /a HTTP/1.1\r\nHost: server:8080\r\n\r\n", true, true, 1},
        {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n", true, false, 1},
        {"http/1.0 404 Not Found\r\n\r\n", true, false, 0},
        {"GET / HTTP/1.1\nA: 1\n\n", false, true, 0},              // bare LF
        {"GET / HTTP/1.1\r\nA: 1\r\n\r\nB: 2\r\n", true, true, 2}, // empty line in the middle
        {"GET / HTTP/1.1\r\nA: 1\nB: 2\r\n\r\n", false, true, 0},  // bare LF in a field line
        {"GET / HTTP/1.1\r\nA: x\ry\r\n\r\n", false, true, 0},     // CR inside a field
        {"GET / HTTP/1.1\r\nNoColon\r\n: v\r\n\r\n", true, true, 0},
        {"", false, true, 0},
        {"GET / HTTP/1.1", false, true, 0},
        {"HTTP/1.1 -5 X\r\n\r\n", false, true, 0},
        // two lengths that differ are refused, case or not; the same one twice is one field
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 7\r\n\r\n", false, true, 1},
        {"POST / HTTP/1.1\r\ncontent-length: 5\r\nContent-Length: 50\r\n\r\n", false, true, 1},
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\n", true, true, 1},
    };
    ScopedLog log;
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.text);
        HttpHeader h;
        EXPECT_EQ(h.fromString(QString::fromLatin1(c.text)), c.ok);
        if (c.ok) {
            EXPECT_EQ(h.isRequest(), c.request);
        }
        EXPECT_EQ(h.countAttributes(), c.fields);
    }
}

TEST(HttpHeader, FieldValuesAndKeys)
{
    ScopedLog log;
    HttpHeader h;
    ASSERT_TRUE(h.fromString(QStringLiteral("GET / HTTP/1.1\r\nAccept:  x \r\n more: x\r\ncache-control: no\r\n"
                                            "Connection: Keep-Alive\r\nAccept: b\r\nContent-Length: 12\r\n\r\n")));
    // A repeated field replaces the earlier value.
    EXPECT_EQ(h.accept(QString()), QStringLiteral("b"));
    // The key is taken as written, with its leading blank.
    EXPECT_EQ(h.getString(QStringLiteral(" more")), QStringLiteral("x"));
    // Keys are compared with case, so the field "cache-control" is not found.
    EXPECT_EQ(h.cacheControl(), QString());
    // The value is compared with case too: "Keep-Alive" does not count, while "close, keep-alive"
    // further down does.
    EXPECT_FALSE(h.isKeepAlive());
    EXPECT_EQ(h.getContentLength(), 12u);
    HttpHeader v;
    ASSERT_TRUE(v.fromString(QStringLiteral("GET / HTTP/1.1\r\nAccept:  x \r\n\r\n")));
    // Only one blank after the colon is removed; all others belong to the value.
    EXPECT_EQ(v.accept(QString()), QStringLiteral(" x "));
    v.setConnection(QStringLiteral("close, keep-alive"));
    EXPECT_TRUE(v.isKeepAlive());
}

TEST(HttpHeader, RefusesControlCharactersEverywhere)
{
    ScopedLog log;
    HttpHeader h;
    h.setHost(QStringLiteral("a\r\nX-Evil: 1"));
    h.setString(QStringLiteral("Bad\nKey"), QStringLiteral("v"));
    h.setString(QStringLiteral("K:ey"), QStringLiteral("v"));
    // The explicit length keeps the zero character in the string; without it the text would end at
    // "ua".
    h.setUserAgent(QString::fromLatin1("ua\0x", 4));
    EXPECT_EQ(h.countAttributes(), 0u);

    const HttpHeader reason(200, QStringLiteral("OK\r\nSet-Cookie: a=b"), 1);
    // Nothing after the line break reaches the first line. The last argument picks the minor
    // version: 1 gives HTTP/1.1 here, and 0 gives HTTP/1.0 in the next test.
    EXPECT_EQ(reason.firstLine.strLine, QStringLiteral("HTTP/1.1 200 OK"));
    EXPECT_EQ(HttpHeader(QStringLiteral("GET / HTTP/1.1\r\nX: 1")).firstLine.strLine, QString());

    HttpHeader raw;
    // Direct assignment goes past the checks in the setters, so toStringCRLF has to check again.
    // It returns nothing at all rather than a shortened header.
    raw.firstLine.strLine = QStringLiteral("GET / HTTP/1.1\r\nX-Injected: 1");
    EXPECT_EQ(raw.toStringCRLF(), QString());
}

TEST(HttpHeader, WireFormInKeyOrder)
{
    ScopedLog log;
    HttpHeader h;
    h.firstLine.strLine = QStringLiteral("GET / HTTP/1.1");
    h.setHost(QStringLiteral("h"));
    h.setAccept(QStringLiteral("*/*"));
    // Fields come out sorted by key, not in the order they were set: Accept stands before Host.
    EXPECT_EQ(h.toStringCRLF(), QStringLiteral("GET / HTTP/1.1\r\nAccept: */*\r\nHost: h\r\n\r\n"));
    HttpHeader parsed;
    ASSERT_TRUE(parsed.fromString(h.toStringCRLF()));
    EXPECT_EQ(parsed.getAttributes(), h.getAttributes());

    const HttpHeader ok(200, QStringLiteral("OK"), 0);
    EXPECT_EQ(ok.firstLine.strLine, QStringLiteral("HTTP/1.0 200 OK"));
    EXPECT_EQ(ok.getCode(), 200u);
}

// Field text goes out and comes back in one encoding, UTF-8, also beyond Latin-1.
TEST(HttpHeader, NonAsciiFieldsComeBackUnchanged)
{
    ScopedLog log;
    HttpHeader h;
    h.firstLine.strLine = QStringLiteral("GET / HTTP/1.1");
    h.setString(QStringLiteral("X-Name"), QString::fromUtf8("M\xc3\xbcller"));
    h.setString(QString::fromUtf8("X-\xc3\xa9t\xc3\xa9"), QString::fromUtf8("5 \xe2\x82\xac \xf0\x9f\x98\x80"));
    const QString wire = h.toStringCRLF();
    // The wire string holds one character for each UTF-8 byte, so toLatin1 yields the exact bytes
    // to send. The u with two dots is the pair c3 bc there.
    EXPECT_TRUE(wire.toLatin1().contains("X-Name: M\xc3\xbcller\r\n"));
    HttpHeader parsed;
    ASSERT_TRUE(parsed.fromString(wire));
    EXPECT_EQ(parsed.getString(QStringLiteral("X-Name")), QString::fromUtf8("M\xc3\xbcller"));
    // Comparing all attributes covers the key with accents and the four-byte character as well.
    EXPECT_EQ(parsed.getAttributes(), h.getAttributes());

    HttpHeader fields;
    ASSERT_TRUE(fields.fromStringWithoutFirstLine(QString::fromLatin1("A: M\xc3\xbcller\r\n")));
    EXPECT_EQ(fields.getString(QStringLiteral("A")), QString::fromUtf8("M\xc3\xbcller"));
}

TEST(HttpHeader, HostAndPortTable)
{
    struct Case
    {
        const char* host;
        const char* name;
        unsigned int port;
    };
    // Brackets are removed from the name, and a missing port means 80. A port that is no number or
    // lies outside 1 to 65535 gives 0 but keeps the name. Several colons without brackets are read
    // as an IPv6 address if they can be one, as in "fe80::1"; "a:80:90" cannot, so both name and
    // port come out empty.
    const Case cases[] = {
        {"server:8080", "server", 8080},
        {"[::1]:8080", "::1", 8080},
        {"[::1]", "::1", 80},
        {"::1", "::1", 80},
        {"server", "server", 80},
        {"a:99999", "a", 0},
        {"a:0", "a", 0},
        {"server:abc", "server", 0},
        {":8080", "", 8080},
        {"a:65535", "a", 65535},
        {"[::1]x", "", 0},
        {"a:80:90", "", 0},
        {"fe80::1", "fe80::1", 80},
        {"::1:x", "", 0},
    };
    ScopedLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        HttpHeader h;
        h.setHost(QString::fromLatin1(c.host));
        EXPECT_EQ(h.getHost(), QString::fromLatin1(c.name));
        EXPECT_EQ(h.getPort(), c.port);
    }
    HttpHeader none;
    // Without a Host field the port is the default as well.
    EXPECT_EQ(none.getPort(), 80u);
}

TEST(HttpHeader, GetResourceIsEncoded)
{
    struct Case
    {
        const char* url;
        const char* line;
        const char* host;
    };
    // The scheme may be left out, and an empty path becomes "/". A blank is encoded as %20, and
    // %0D%0A stays encoded, so a URL cannot break the request line in two. The host keeps its port
    // and brackets.
    const Case cases[] = {
        {"server/dir/f.html?x=1", "GET /dir/f.html?x=1 HTTP/1.1", "server"},
        {"http://server", "GET / HTTP/1.1", "server"},
        {"http://h:8080/a b", "GET /a%20b HTTP/1.1", "h:8080"},
        {"http://h/a%0D%0AX-Evil:%201", "GET /a%0D%0AX-Evil:%201 HTTP/1.1", "h"},
        {"http://[::1]:81/", "GET / HTTP/1.1", "[::1]:81"},
    };
    ScopedLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpHeader h;
        h.setGetResource(QString::fromLatin1(c.url));
        EXPECT_EQ(h.firstLine.strLine, QString::fromLatin1(c.line));
        EXPECT_EQ(h.getString(QStringLiteral("HOST")), QString::fromLatin1(c.host));
        // The host is stored under the key "HOST". Keys are compared with case, so host() does not
        // find it.
        EXPECT_EQ(h.host(), QString());
    }
    HttpHeader tls;
    tls.setGetResource(QStringLiteral("https://server/"));
    // An https address is refused, and neither the line nor a field is set.
    EXPECT_EQ(tls.firstLine.strLine, QString());
    EXPECT_EQ(tls.countAttributes(), 0u);
}

TEST(HttpHeader, FieldsWithoutFirstLine)
{
    ScopedLog log;
    HttpHeader h;
    EXPECT_TRUE(h.fromStringWithoutFirstLine(QStringLiteral("A: 1\r\nB: 2")));
    // Only "A: 1" counts, because "B: 2" lacks its closing CR LF. That alone is no failure.
    EXPECT_EQ(h.countAttributes(), 1u);
    EXPECT_FALSE(h.fromStringWithoutFirstLine(QString()));
    EXPECT_FALSE(h.fromStringWithoutFirstLine(QStringLiteral("C: x\ry\r\n")));
}

TEST(HttpHeader, LogsMaskSecrets)
{
    ScopedLog log;
    HttpHeader h;
    ASSERT_TRUE(h.fromString(QStringLiteral("GET /a?token=s3cr3t HTTP/1.1\r\nAuthorization: Bearer s3cr3t\r\n"
                                            "cookie: id=s3cr3t\r\nAccept: text/html\r\n\r\n")));
    // Both ways of showing the header are used, since each must mask on its own. The lower-case
    // "cookie" shows that masking ignores case, and the value in the query of the request line
    // must not appear either.
    h.showContents(0, orv::LOG_WARN, orv::AbstractXRecord::kvAsString);
    h.showContentsOnly(0, orv::LOG_WARN);
    const auto lines = log.lines();
    EXPECT_TRUE(log.anyContains(lines, QStringLiteral("Accept: 'text/html'")));
    EXPECT_TRUE(log.anyContains(lines, QStringLiteral("Authorization: '***'")));
    for (const auto& l : lines)
        EXPECT_FALSE(l.text.contains(QLatin1String("s3cr3t"))) << l.text.toStdString();
}

TEST(HttpHeader, ContentTypeComesWithNosniff)
{
    ScopedLog log;
    orv::Mime mime;
    HttpHeader h(200, QStringLiteral("OK"), 1);
    h.setContenType(mime[QStringLiteral("txt")]);
    EXPECT_EQ(h.contentType(), QStringLiteral("text/plain; charset=utf-8"));
    // One call sets two fields: the type and the option that forbids browsers to guess another
    // one.
    EXPECT_EQ(h.getString(QStringLiteral("X-Content-Type-Options")), QStringLiteral("nosniff"));
}

TEST(Mime, Table)
{
    orv::Mime m;
    // The extension must match exactly: upper case or a leading dot leads to the default type.
    const std::pair<const char*, const char*> rows[] = {
        {"png", "image/png"},
        {"PNG", "application/octet-stream"},
        {".png", "application/octet-stream"},
        {"", "application/octet-stream"},
        {"txt", "text/plain; charset=utf-8"},
        {"css", "text/css"},
        {"html", "text/html"},
        {"jpg", "image/jpeg"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(m[QString::fromLatin1(r.first)], QString::fromLatin1(r.second)) << r.first;
    // The failed lookups above have added no entries.
    EXPECT_EQ(m.table.size(), 11u);
    // Where two extensions share a type, the alphabetically first is returned: "htm" before
    // "html", "jpeg" before "jpg".
    EXPECT_EQ(m.mimeToExtension(QStringLiteral("text/html")), QStringLiteral("htm"));
    EXPECT_EQ(m.mimeToExtension(QStringLiteral("image/jpeg")), QStringLiteral("jpeg"));
    EXPECT_EQ(m.mimeToExtension(QStringLiteral("application/octet-stream")), QString());
    // For an unknown extension operator[] returns a reference to one shared default value. The
    // assignment therefore adds no row, but changes the answer for all other unknown extensions,
    // as "abc" shows.
    m[QStringLiteral("xyz")] = QStringLiteral("x/y");
    EXPECT_EQ(m[QStringLiteral("abc")], QStringLiteral("x/y"));
    EXPECT_EQ(m.table.size(), 11u);
}
