/*
 * Takes the first line of an HTTP message apart, and builds one from a status code. The caller
 * puts the text into strLine and calls scanRequestLine() or scanResponseLine(). Both refuse
 * control characters that would break the line and then split it into toks. The request getters
 * read toks and give an empty, false or NOT_SUPPORTED result unless it holds three tokens, while a
 * response leaves its status in answerCode. For the log, toLogString() gives the line without its
 * query values.
 */
#include <orv/net/FirstLine.h>

#include <orv/Log.h>

namespace orv {

namespace {

// Space and tab both separate the parts of a first line.
const QString kDelims = QStringLiteral(" \t");

// One row of the table that httpReasonPhrase() searches.
struct Reason
{
    unsigned int code;
    const char* text;
};

// RFC 9110 and the common extensions.
const Reason kReasons[] = {{100, "Continue"},
                           {101, "Switching Protocols"},
                           {103, "Early Hints"},
                           {200, "OK"},
                           {201, "Created"},
                           {202, "Accepted"},
                           {203, "Non-Authoritative Information"},
                           {204, "No Content"},
                           {205, "Reset Content"},
                           {206, "Partial Content"},
                           {300, "Multiple Choices"},
                           {301, "Moved Permanently"},
                           {302, "Found"},
                           {303, "See Other"},
                           {304, "Not Modified"},
                           {307, "Temporary Redirect"},
                           {308, "Permanent Redirect"},
                           {400, "Bad Request"},
                           {401, "Unauthorized"},
                           {402, "Payment Required"},
                           {403, "Forbidden"},
                           {404, "Not Found"},
                           {405, "Method Not Allowed"},
                           {406, "Not Acceptable"},
                           {407, "Proxy Authentication Required"},
                           {408, "Request Timeout"},
                           {409, "Conflict"},
                           {410, "Gone"},
                           {411, "Length Required"},
                           {412, "Precondition Failed"},
                           {413, "Content Too Large"},
                           {414, "URI Too Long"},
                           {415, "Unsupported Media Type"},
                           {416, "Range Not Satisfiable"},
                           {417, "Expectation Failed"},
                           {421, "Misdirected Request"},
                           {422, "Unprocessable Content"},
                           {426, "Upgrade Required"},
                           {428, "Precondition Required"},
                           {429, "Too Many Requests"},
                           {431, "Request Header Fields Too Large"},
                           {451, "Unavailable For Legal Reasons"},
                           {500, "Internal Server Error"},
                           {501, "Not Implemented"},
                           {502, "Bad Gateway"},
                           {503, "Service Unavailable"},
                           {504, "Gateway Timeout"},
                           {505, "HTTP Version Not Supported"},
                           {511, "Network Authentication Required"}};

// Strict status code: exactly three digits.
bool parseStatus(const QString& token, unsigned int& code)
{
    // The length test also keeps v small: three digits cannot exceed 999.
    if (token.size() != 3)
        return false;
    unsigned int v = 0;
    for (QChar c : token) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // Builds the number digit by digit: 404 goes through 4, 40 and 404.
        v = v * 10 + static_cast<unsigned int>(c.unicode() - '0');
    }
    // Three digits are not enough: 099 and 600 get this far and are refused here.
    if (!isValidHttpStatus(v))
        return false;
    // Written only on success, so the caller's variable keeps its value for a bad token.
    code = v;
    return true;
}

} // namespace

// Compares exactly, so get in lower case is NOT_SUPPORTED here, while getRequestType() changes the
// method to upper case first.
REQUEST_TYPE requestTypeFromString(const QString& s)
{
    if (s == QLatin1String("GET"))
        return GET;
    if (s == QLatin1String("POST"))
        return POST;
    if (s == QLatin1String("HEAD"))
        return HEAD;
    logTest("::requestTypeFromString - type is '$'", s);
    return NOT_SUPPORTED;
}

QString stringFromRequestType(REQUEST_TYPE t)
{
    // Without a default branch a compiler can warn when a new enumerator has no case. The return
    // after the switch serves values outside the enumeration.
    switch (t) {
    case GET:
        return QStringLiteral("GET");
    case POST:
        return QStringLiteral("POST");
    case HEAD:
        return QStringLiteral("HEAD");
    case NOT_SUPPORTED:
        return QStringLiteral("NOT_SUPPORTED");
    }
    return QStringLiteral("???stringFromRequestType??? should not be here");
}

QString httpReasonPhrase(unsigned int code)
{
    for (const Reason& r : kReasons) {
        if (r.code == code)
            return QString::fromLatin1(r.text);
    }
    // A code missing from the table gets the name of its class: 299 / 100 is 2, which gives
    // Success. Outside 100..599 the phrase is empty, as for 600.
    switch (code / 100) {
    case 1:
        return QStringLiteral("Informational");
    case 2:
        return QStringLiteral("Success");
    case 3:
        return QStringLiteral("Redirection");
    case 4:
        return QStringLiteral("Client Error");
    case 5:
        return QStringLiteral("Server Error");
    default:
        return QString();
    }
}

// The wide parameter takes int and unsigned int values unchanged, so a negative int stays negative
// and is refused.
bool isValidHttpStatus(long long code)
{
    return code >= 100 && code <= 599;
}

// CR LF ends a line in HTTP, so a value containing it would turn one line into two when written.
// HttpHeader uses this test for its keys and values as well. An empty text passes.
bool isHttpLineSafe(const QString& text)
{
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\r' || u == '\n' || u == 0)
            return false;
    }
    return true;
}

bool FirstLine::scanRequestLine()
{
    // Tested before the split, so a refused line leaves toks as it was.
    if (!isHttpLineSafe(strLine)) {
        logWarning("FirstLine::scanRequestLine - CR, LF or NUL in the line");
        return false;
    }
    toks.scan(strLine, kDelims, false);
    // Method, resource and version, no more and no less. GET /a b HTTP/1.1 has four parts and is
    // refused, so a space inside the resource must be encoded. The version text is not checked
    // here.
    if (toks.size() == 3) {
        logDebug("FirstLine::scanRequestLine - strLine '$'", toLogString());
        return true;
    }
    logWarning("FirstLine::scanRequestLine - toks.size() != 3, we have $ token", toks.size());
    logDebug("first line '$'", toLogString());
    logDebug("");
    return false;
}

bool FirstLine::scanResponseLine()
{
    if (!isHttpLineSafe(strLine)) {
        logError("FirstLine::scanResponseLine - CR, LF or NUL in the line");
        return false;
    }
    toks.scan(strLine, kDelims, false);
    // Version and code are enough, because the reason phrase may be absent or have several words:
    // HTTP/1.1 404 Not Found gives four tokens.
    if (toks.size() < 2) {
        logError("FirstLine::scanResponseLine - toks.size() < 2, we have $ token", toks.size());
        logError("FirstLine::scanResponseLine - strLine '$'", toLogString());
        return false;
    }
    // Steps over the version, so that the next token is the status code.
    toks.nextToken();
    const QString codeText = toks.nextToken();
    unsigned int code = 0;
    if (!parseStatus(codeText, code)) {
        logError("FirstLine::scanResponseLine - no status code 100..599: '$'", toLogString());
        return false;
    }
    // Set only when the whole check has passed. After a false return answerCode still holds its
    // earlier value.
    answerCode = code;
    return true;
}

REQUEST_TYPE FirstLine::getRequestType()
{
    if (toks.size() != 3) {
        logDebug("FirstLine::getRequestType - toks.size() != 3, we have $ token", toks.size());
        return NOT_SUPPORTED;
    }
    // Upper case makes get and GET equal. The token in toks is not changed.
    const QString method = toks[0].toUpper();
    if (method == QLatin1String("GET"))
        return GET;
    if (method == QLatin1String("POST"))
        return POST;
    if (method == QLatin1String("HEAD"))
        return HEAD;
    logTest("::requestTypeFromString - type is '$'", method);
    return NOT_SUPPORTED;
}

// Returns the resource as it came in, query included and nothing decoded.
QString FirstLine::getResource()
{
    if (toks.size() != 3) {
        logDebug("FirstLine::getResource - toks.size() != 3, we have $ token", toks.size());
        return QString();
    }
    return toks[1];
}

// The three version tests compare the whole token and its case, so http/1.0 matches none of them.
bool FirstLine::isHttp1() const
{
    if (toks.size() != 3) {
        logDebug("FirstLine::isHttp1 - toks.size() != 3, we have $ token", toks.size());
        return false;
    }
    return toks[2] == QLatin1String("HTTP/1.0");
}

bool FirstLine::isHttp11() const
{
    if (toks.size() != 3) {
        logDebug("FirstLine::isHttp11 - toks.size() != 3, we have $ token", toks.size());
        return false;
    }
    return toks[2] == QLatin1String("HTTP/1.1");
}

bool FirstLine::isHttp2() const
{
    if (toks.size() != 3) {
        logDebug("FirstLine::isHttp2 - toks.size() != 3, we have $ token", toks.size());
        return false;
    }
    // The text has no minor number: HTTP/2.0 does not match.
    return toks[2] == QLatin1String("HTTP/2");
}

bool FirstLine::isRequest() const
{
    // Any status stored by scanResponseLine() or setAnswerCode() makes this true, since both
    // accept only 100..599.
    return answerCode > 0;
}

void FirstLine::setAnswerCode(unsigned int code)
{
    if (!isValidHttpStatus(code)) {
        logWarning("FirstLine::setAnswerCode - $ is no status code 100..599", code);
        return;
    }
    answerCode = code;
    strLine = QStringLiteral("HTTP/1.0 %1 %2").arg(code).arg(httpReasonPhrase(code));
}

// Hides the query, which may carry secrets, and makes control characters visible. GET /a?k=v
// HTTP/1.1 becomes GET /a?*** HTTP/1.1.
QString FirstLine::toLogString() const
{
    QString out;
    out.reserve(strLine.size());
    bool inQuery = false;
    for (QChar c : strLine) {
        const ushort u = c.unicode();
        if (inQuery) {
            // A blank ends the query. The stars are written in its place, and the blank itself
            // then goes on to the branches below.
            if (u == ' ' || u == '\t') {
                inQuery = false;
                out += QStringLiteral("***");
            } else {
                continue;
            }
        }
        if (u == '?') {
            inQuery = true;
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            // Written as two hex digits, so that a tab comes out as \x09 and no raw control
            // character gets into the log.
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    // The query ran to the end of the line, so no blank has written the stars yet.
    if (inQuery)
        out += QStringLiteral("***");
    return out;
}

} // namespace orv
