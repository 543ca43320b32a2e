// Fuzz harness of the HTTP header text: the first byte picks the entry point, the rest is the text.
// Checks: an accepted header written out and parsed again gives the same header, non-ASCII text
// included (fields travel UTF-8 encoded both ways); the wire form
// never holds a bare CR, a bare LF or a NUL; a built GET line is three clean tokens; ports stay
// in 0..65535 and status codes in 100..599.
#include "../FuzzCheck.h"

#include <orv/net/FirstLine.h>
#include <orv/net/HttpHeader.h>

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void checkWireForm(const QString& wire)
{
    for (int i = 0; i < wire.size(); ++i) {
        const ushort c = wire.at(i).unicode();
        CHECK(c != 0, i, 0);
        if (c == '\r')
            CHECK(i + 1 < wire.size() && wire.at(i + 1) == QLatin1Char('\n'), i, wire.size());
        if (c == '\n')
            CHECK(i > 0 && wire.at(i - 1) == QLatin1Char('\r'), i, 0);
    }
}

void checkHeader(orv::HttpHeader& h)
{
    CHECK(h.getPort() <= 65535u, h.getPort(), 0);
    CHECK(h.getCode() == 0 || orv::isValidHttpStatus(h.getCode()), h.getCode(), 0);
    const QString wire = h.toStringCRLF();
    checkWireForm(wire);
    if (wire.isEmpty())
        return;
    orv::HttpHeader again;
    const bool ok = again.fromString(wire);
    if (h.firstLine.strLine.isEmpty())
        return; // a header without first line is not parsed as a message
    CHECK(ok, 0, 0);
    CHECK(again.getAttributes() == h.getAttributes(), again.countAttributes(), h.countAttributes());
    CHECK(again.firstLine.strLine == h.firstLine.strLine, again.firstLine.strLine.size(), h.firstLine.strLine.size());
    CHECK(again.isRequest() == h.isRequest(), again.isRequest(), h.isRequest());
    CHECK(again.getCode() == h.getCode(), again.getCode(), h.getCode());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 20)
        return 0;
    const int mode = data[0] % 4;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    switch (mode) {
    case 0: {
        orv::HttpHeader h;
        if (h.fromString(QString::fromLatin1(bytes)))
            checkHeader(h);
        break;
    }
    case 1: {
        orv::HttpHeader h;
        h.firstLine.strLine = QStringLiteral("GET / HTTP/1.1");
        if (h.fromStringWithoutFirstLine(QString::fromLatin1(bytes)))
            checkHeader(h);
        break;
    }
    case 2: {
        orv::HttpHeader h;
        h.setGetResource(QString::fromUtf8(bytes));
        const QString line = h.firstLine.strLine;
        if (!line.isEmpty()) {
            orv::FirstLine f;
            f.strLine = line;
            CHECK(f.scanRequestLine(), line.size(), 0);
            CHECK(f.getRequestType() == orv::GET, f.toks.size(), 0);
            CHECK(f.getResource().startsWith(QLatin1Char('/')), 0, 0);
        }
        checkHeader(h);
        break;
    }
    default: {
        orv::FirstLine f;
        f.strLine = QString::fromLatin1(bytes);
        if (f.scanResponseLine())
            CHECK(orv::isValidHttpStatus(f.answerCode), f.answerCode, 0);
        else
            CHECK(f.answerCode == 0, f.answerCode, 0);
        orv::HttpHeader h;
        h.setHost(QString::fromLatin1(bytes));
        CHECK(h.getPort() <= 65535u, h.getPort(), 0);
        h.getHost();
        break;
    }
    }
    return 0;
}
