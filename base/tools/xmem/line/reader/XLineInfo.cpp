/*
 * Turns index records into log text and converts between character counts and UTF-8 byte counts.
 * The counting helpers work by encoding or decoding the text with Qt and measuring the result, so
 * nothing here keeps state. Range errors are logged and reported as -1, while a null byte pointer
 * goes to the fatal handler.
 */
#include <orv/XLineInfo.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>

namespace orv {

QString XLineInfo::toString() const
{
    const QString line =
        wrapIndex < 1 ? format1000(lineNumber) : QStringLiteral("%1/%2").arg(format1000(lineNumber)).arg(wrapIndex);
    return QStringLiteral("{ [%1] %2/%3 => LEN:%4,(%5), %6, LF:%7 }")
        .arg(line, format1000(static_cast<long long>(posMemory)),
             format1000(static_cast<long long>(posMemory + lenBytes)), format1000(lenBytes), format1000(lenTotal),
             wrapIndex >= 0 ? QStringLiteral("FULL-LINE") : QStringLiteral("WRAPPED-LINE"),
             flagLF ? QStringLiteral("true") : QStringLiteral("false"));
}

// Encodes and measures, since length() counts UTF-16 units: "é" has length 1 but takes 2 bytes.
int XLineInfo::countBytes(const QString& s)
{
    return s.toUtf8().size();
}

int XLineInfo::countBytes(QChar c)
{
    return QString(c).toUtf8().size();
}

QByteArray XLineInfo::get_UTF8_Bytes(const QString& s)
{
    return s.toUtf8();
}

QByteArray XLineInfo::get_UTF8_Bytes(QChar c)
{
    return QString(c).toUtf8();
}

QString XLineInfo::elidedText(const QString& s, unsigned int n)
{
    // Zero selects the default of 8.
    if (n == 0)
        n = 8;
    // The limit excludes the dots: 10 characters with n = 8 come back as 11.
    if (static_cast<unsigned int>(s.length()) <= n)
        return s;
    return s.left(int(n)) + QStringLiteral("...");
}

int XLineInfo::get_UTF8_Bytes_CountFromString(const QString& s, unsigned int pos, unsigned int len)
{
    const unsigned int slen = static_cast<unsigned int>(s.length());
    if (pos >= slen) {
        logError("XLineInfo::get_UTF8_Bytes_CountFromString, pos >= s.length(), $ >= $", pos, slen);
        return -1;
    }
    if (len == 0)
        return 0;
    // The sum is formed in 64 bits, because pos + len could wrap in 32 bits and pass the check.
    if (static_cast<unsigned long long>(pos) + len > slen) {
        logError("XLineInfo::get_UTF8_Bytes_CountFromString, (pos+len) >= s.length(), ($+$) >= $", pos, len, slen);
        return -1;
    }
    return s.midRef(int(pos), int(len)).toUtf8().size();
}

int XLineInfo::get_UTF8_Chars_CountFromBytes(const QString& s, unsigned int countBytes)
{
    // Empty text gives 0 for every countBytes, where the overload below would return -1 for a
    // count above 0.
    if (s.isEmpty())
        return 0;
    return get_UTF8_Chars_CountFromBytes(QStringRef(&s), countBytes);
}

int XLineInfo::get_UTF8_Chars_CountFromBytes(const QStringRef& s, unsigned int countBytes)
{
    const QByteArray ar = s.toUtf8();
    if (countBytes > static_cast<unsigned int>(ar.length())) {
        logWarning("XLineInfo::get_UTF8_Chars_CountFromBytes, countBytes >= (uint)ar.length(), $ >= $", countBytes,
                   ar.length());
        return -1;
    }
    return QString::fromUtf8(ar.constData(), int(countBytes)).length();
}

// Nothing bounds the read here, so the caller must own countBytes bytes at p.
int XLineInfo::get_UTF8_Chars_CountFromBytes(const char* p, unsigned int countBytes)
{
    if (p == nullptr)
        ORV_FATAL_NULL("pMem == NULL");
    return QString::fromUtf8(p, int(countBytes)).length();
}

} // namespace orv
