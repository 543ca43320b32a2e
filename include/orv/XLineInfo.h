#ifndef ORV_XLINEINFO_H
#define ORV_XLINEINFO_H

#include <orv/base_export.h>

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringRef>

namespace orv {

// One line, or one wrapped piece of a line, of a byte block. 24 bytes: an index holds one per
// line, so its size is most of the index's memory and build time.
struct ORV_BASE_EXPORT XLineInfo
{
    // wrapIndex saturates here
    static constexpr int kMaxWrapIndex = (1 << 30) - 1;

    XLineInfo() : wrapIndex(-1), flagLF(false) {}

    unsigned long long posMemory = 0; // offset of the first byte in the block
    unsigned int lenBytes = 0;        // text bytes, without LF and a CR right before it
    unsigned int lenTotal = 0;        // bytes covered, line end included
    unsigned int lineNumber = 0;      // 0-based line of the file
    int wrapIndex : 31;               // piece within the line, -1 without wrapping
    bool flagLF : 1;                  // the record ends its line

    bool isValid() const { return lenTotal > 0; }
    explicit operator bool() const { return isValid(); }

    bool isInRange(unsigned long long pos) const { return pos >= posMemory && pos <= posMemory + lenBytes; }
    bool containsRange(unsigned long long a, unsigned long long b) const { return isInRange(a) && isInRange(b); }
    int getRelPos(unsigned long long pos) const { return isInRange(pos) ? int(pos - posMemory) : -1; }
    unsigned long long posEnd() const { return posMemory + lenBytes; }
    void setLengths(unsigned int len, unsigned int total)
    {
        lenBytes = len;
        lenTotal = total ? total : len;
    }

    QString toString() const;

    // Conversions between QString characters (UTF-16 units) and UTF-8 bytes.
    static int countBytes(const QString& s);
    static int countBytes(QChar c);
    static QByteArray get_UTF8_Bytes(const QString& s);
    static QByteArray get_UTF8_Bytes(QChar c);
    static QString elidedText(const QString& s, unsigned int n);
    static int get_UTF8_Bytes_CountFromString(const QString& s, unsigned int pos, unsigned int len);
    static int get_UTF8_Chars_CountFromBytes(const QString& s, unsigned int countBytes);
    static int get_UTF8_Chars_CountFromBytes(const QStringRef& s, unsigned int countBytes);
    static int get_UTF8_Chars_CountFromBytes(const char* p, unsigned int countBytes);
};

static_assert(sizeof(XLineInfo) == 24, "XLineInfo grew");

} // namespace orv

#endif
