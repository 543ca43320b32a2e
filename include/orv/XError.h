#ifndef ORV_XERROR_H
#define ORV_XERROR_H

#include <orv/AtomicBits.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// Framework error codes (texts registered by XLibBase::iniLibrary).
extern ORV_BASE_EXPORT const unsigned short ORV_ERROR_CANNOT_READ_RESOURCE; // 100
extern ORV_BASE_EXPORT const unsigned short ORV_ERROR_TIMEOUT;              // 110
extern ORV_BASE_EXPORT const unsigned short ORV_ERROR_BUFFER_EMPTY;         // 120
extern ORV_BASE_EXPORT const unsigned short ORV_ERROR_NOT_INITIALIZED;      // 130
extern ORV_BASE_EXPORT const unsigned short ORV_ERROR_OUT_OF_RANGE;         // 140
extern ORV_BASE_EXPORT const unsigned short ORV_ERROR_TRUNCATE;             // 150
extern ORV_BASE_EXPORT const unsigned short ORV_ERROR_EOF;                  // 160
extern ORV_BASE_EXPORT const unsigned short ORV_ERROR_NUMBER_TOO_BIG;       // 170

// Error record: errno in bits 0-15, or the marker ORV_ERROR_BASE there and a
// framework code in bits 16-31. Word 0 means no error.
class ORV_BASE_EXPORT XError
{
public:
    static const unsigned short ORV_ERROR_BASE; // 0x8000

    XError();
    XError(const XError& other);
    XError& operator=(const XError& other);
    virtual ~XError();

    void clearError();
    void setErrno(int e);
    void setOrvError(unsigned short code);
    void setOrvEOF();
    void setOrvErrorTimeout();
    void setOrvTruncate();

    unsigned short getErrno() const;
    unsigned short getOrvError() const;

    bool isOK() const;
    bool isError() const;
    bool isOrvError() const;
    bool isOrvError(unsigned short code) const;
    bool isOrvEOF() const;
    bool isOrvTimeout() const;
    bool isOrvTruncate() const;
    bool isOrvNumberTooBig() const;

    AtomicBits& bitFlags() { return errorWord; }
    const AtomicBits& bitFlags() const { return errorWord; }

    QString errAsString() const;

    // Logs the text with the calling thread's errno at ERROR and returns result.
    static int printStringErrno(const QString& text, int result);

private:
    AtomicBits errorWord;
};

} // namespace orv

#endif
