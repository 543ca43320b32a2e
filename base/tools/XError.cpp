/*
 * Keeps an error in one 32-bit word. The low half holds an errno value or the marker
 * ORV_ERROR_BASE; with the marker, the high half holds the library's own code. The setters write
 * these halves, the predicates decode them, and errAsString turns them into text through XErrorMap
 * or strerror_r.
 */
#include <orv/XError.h>

#include <orv/Log.h>
#include <orv/XErrorMap.h>

#include <cerrno>
#include <cstring>

namespace orv {

const unsigned short ORV_ERROR_CANNOT_READ_RESOURCE = 100;
const unsigned short ORV_ERROR_TIMEOUT = 110;
const unsigned short ORV_ERROR_BUFFER_EMPTY = 120;
const unsigned short ORV_ERROR_NOT_INITIALIZED = 130;
const unsigned short ORV_ERROR_OUT_OF_RANGE = 140;
const unsigned short ORV_ERROR_TRUNCATE = 150;
const unsigned short ORV_ERROR_EOF = 160;
const unsigned short ORV_ERROR_NUMBER_TOO_BIG = 170;

const unsigned short XError::ORV_ERROR_BASE = 0x8000;

XError::XError() : errorWord(0) {}

XError::XError(const XError& other) : errorWord(other.errorWord.flags()) {}

XError& XError::operator=(const XError& other)
{
    errorWord = other.errorWord;
    return *this;
}

XError::~XError() = default;

void XError::clearError()
{
    errorWord = 0u;
}

void XError::setErrno(int e)
{
    errorWord.setLowPart(static_cast<unsigned short>(e & 0xFFFF));
}

void XError::setOrvError(unsigned short code)
{
    // A timeout (110, or 0x6E) gives the marker 0x8000 in the low half and 0x006E in the high
    // half, so the word is 0x006E8000.
    errorWord.setLowPart(ORV_ERROR_BASE);
    errorWord.setHighPart(code);
}

void XError::setOrvEOF()
{
    setOrvError(ORV_ERROR_EOF);
}

void XError::setOrvErrorTimeout()
{
    setOrvError(ORV_ERROR_TIMEOUT);
}

void XError::setOrvTruncate()
{
    setOrvError(ORV_ERROR_TRUNCATE);
}

unsigned short XError::getErrno() const
{
    return errorWord.lowPart();
}

unsigned short XError::getOrvError() const
{
    return errorWord.highPart();
}

bool XError::isOK() const
{
    return errorWord.flags() == 0;
}

bool XError::isError() const
{
    return errorWord.lowPart() != 0;
}

bool XError::isOrvError() const
{
    // The word is read once, so both halves are tested on the same snapshot.
    const unsigned int w = errorWord.flags();
    return (w & 0xFFFFu) == ORV_ERROR_BASE && (w >> 16) != 0;
}

bool XError::isOrvError(unsigned short code) const
{
    const unsigned int w = errorWord.flags();
    return (w & 0xFFFFu) == ORV_ERROR_BASE && (w >> 16) == code;
}

bool XError::isOrvEOF() const
{
    return isOrvError(ORV_ERROR_EOF);
}

bool XError::isOrvTimeout() const
{
    return isOrvError(ORV_ERROR_TIMEOUT);
}

bool XError::isOrvTruncate() const
{
    return isOrvError(ORV_ERROR_TRUNCATE);
}

bool XError::isOrvNumberTooBig() const
{
    return isOrvError(ORV_ERROR_NUMBER_TOO_BIG);
}

QString XError::errAsString() const
{
    const unsigned int w = errorWord.flags();
    const unsigned int low = w & 0xFFFFu;
    const unsigned int high = w >> 16;
    if (low == 0)
        return QStringLiteral("NO-ERROR,errno==0");
    // With the marker set, the high half is the key into XErrorMap, which returns a placeholder
    // text for codes that were not registered.
    if (low >= ORV_ERROR_BASE) {
        if (high != 0)
            return XErrorMap::getError(high);
        return QStringLiteral("ORV-ERROR-0");
    }
    char buffer[256] = {0};
    // GNU strerror_r returns the text (possibly not in buffer)
    const char* text = strerror_r(static_cast<int>(low), buffer, sizeof(buffer));
    if (text == nullptr || *text == '\0')
        return QString("no error text, errno:%1").arg(low);
    return QString("%1, errno:%2").arg(QString::fromLocal8Bit(text)).arg(low);
}

// Logs the current errno and hands result back unchanged, so a caller can report and return in one
// statement. With errno 2, the text "open" and result -1, it logs "open, errno:No such file or
// directory, errno:2" and returns -1.
int XError::printStringErrno(const QString& text, int result)
{
    XError error;
    // errno is captured before the logging calls, which could overwrite it.
    error.setErrno(errno);
    if (text.isEmpty())
        logError(error.errAsString());
    else
        logError(text + ", errno:" + error.errAsString());
    return result;
}

} // namespace orv
