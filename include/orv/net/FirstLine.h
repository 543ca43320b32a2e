#ifndef ORV_NET_FIRSTLINE_H
#define ORV_NET_FIRSTLINE_H

#include <orv/Tokenizer.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

enum REQUEST_TYPE : int { GET = 0, POST = 1, HEAD = 2, NOT_SUPPORTED = 3 };

ORV_BASE_EXPORT REQUEST_TYPE requestTypeFromString(const QString& s);
ORV_BASE_EXPORT QString stringFromRequestType(REQUEST_TYPE t);

// The standard reason phrase of a status code 100..599 ("Not Found"); empty outside that range.
ORV_BASE_EXPORT QString httpReasonPhrase(unsigned int code);
// True for a status code of exactly three digits in 100..599.
ORV_BASE_EXPORT bool isValidHttpStatus(long long code);
// True when the text holds no CR, LF or NUL (what a first line or a header field may carry).
ORV_BASE_EXPORT bool isHttpLineSafe(const QString& text);

// The first line of an HTTP/1.x message: a request line (method, resource, version)
// or a status line (version, code, reason), as text and as blank/tab separated tokens.
struct ORV_BASE_EXPORT FirstLine
{
    QString strLine;
    unsigned int answerCode = 0;
    Tokenizer toks;

    FirstLine() = default;

    // Needs exactly three tokens and a line without CR, LF or NUL.
    bool scanRequestLine();
    // Needs at least two tokens, the second a status code 100..599; sets answerCode.
    bool scanResponseLine();

    REQUEST_TYPE getRequestType();
    QString getResource();
    bool isHttp1() const;
    bool isHttp11() const;
    bool isHttp2() const;
    // True when an answer code is held (after a status line scan or setAnswerCode).
    bool isRequest() const;
    // "HTTP/1.0 <code> <reason>" with the code's own reason phrase; a code outside 100..599 is refused.
    void setAnswerCode(unsigned int code);

    // The line as it may go into a log: control characters escaped, a query masked.
    QString toLogString() const;
};

} // namespace orv

#endif
