/*
 * Turns numbers, sizes and times into display text, shapes and encodes strings, and helps with
 * byte searches, paths and program arguments. The functions belong to no common object: input
 * comes in as arguments and the text functions return a QString by value, while toUpperCase and
 * qStringTo_char_buffer are given memory of the caller. The small countDigits overloads are
 * defined here and forward to the two exported ones, which take the widest signed and unsigned
 * integers.
 */
#ifndef ORV_STRINGTOOLS_H
#define ORV_STRINGTOOLS_H

#include <orv/base_export.h>

#include <QChar>
#include <QString>

// Taken by reference only, so this declaration is enough here; a caller that passes one includes
// the Qt header itself.
class QFileInfo;

namespace orv {

// Numbers and sizes
ORV_BASE_EXPORT QString format1000(long long v);      // 1234567 -> "1.234.567"
// The two scales differ for the same count: 3000000 bytes are 3.00 MB, but 2.86 MiB.
ORV_BASE_EXPORT QString formatBytes(double bytes);    // "%2.2f GB" / "MB" / "KB", 1000-based
ORV_BASE_EXPORT QString formatBytesMiB(double bytes); // "%2.2f GiB" / "MiB" / "KiB", 1024-based
ORV_BASE_EXPORT QString formatFillZero(unsigned int width, long long v);
ORV_BASE_EXPORT QString formatFillZeroExt(unsigned int width, long long v);
ORV_BASE_EXPORT QString getOSVersion();
ORV_BASE_EXPORT QString formatFloat(float f); // "+1.50", "-1.50"
ORV_BASE_EXPORT QString formatFloatAsDouble(double v, int precision);
ORV_BASE_EXPORT QString formatMicrosecond_as_Sec(unsigned long long us); // "1,234.567"
ORV_BASE_EXPORT QString formatMillisecond_as_Sec(unsigned long long ms);
ORV_BASE_EXPORT QString formatPercent(double v, unsigned int precision); // "12,346"

ORV_BASE_EXPORT unsigned int countDigits(long long v);
ORV_BASE_EXPORT unsigned int countDigits(unsigned long long v);
// An int converts equally well to long long and unsigned long long, so without this overload
// countDigits(5) would be ambiguous. A short is promoted to int and lands here too.
inline unsigned int countDigits(int v)
{
    return countDigits(static_cast<long long>(v));
}
inline unsigned int countDigits(long v)
{
    return countDigits(static_cast<long long>(v));
}
inline unsigned int countDigits(unsigned int v)
{
    return countDigits(static_cast<unsigned long long>(v));
}
// The unsigned target matters where long has 64 bits: cast to long long, 18446744073709551615
// would become -1.
inline unsigned int countDigits(unsigned long v)
{
    return countDigits(static_cast<unsigned long long>(v));
}

ORV_BASE_EXPORT QString pointerString(const void* p);
// printf into a text (C locale); a null format gives "<<<prf,nullpointer>>>".
ORV_BASE_EXPORT QString prf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Text shaping
ORV_BASE_EXPORT QString xspace(unsigned int n);
ORV_BASE_EXPORT QString createSpace(unsigned int n);
ORV_BASE_EXPORT QString fillUpTo(const QString& s, unsigned int len);
ORV_BASE_EXPORT QString elidedString(const QString& s, unsigned int head, unsigned int tail);
ORV_BASE_EXPORT QString ensureStringIsQuoted(const QString& s);
ORV_BASE_EXPORT QString encode_char(QChar c);
ORV_BASE_EXPORT QString encode_entities(const QString& text, const QString& chars);
ORV_BASE_EXPORT QString decode_entities(const QString& text);
// The number can gain a digit, so the result may be longer than s.
ORV_BASE_EXPORT QString createNextNumberString(const QString& s); // "file9" -> "file10"
// Nothing is returned, so the result can only be in the caller's memory at p: pass a writable
// buffer, not a string literal.
ORV_BASE_EXPORT void toUpperCase(char* p, unsigned long long n);
ORV_BASE_EXPORT char* qStringTo_char_buffer(const QString& s, char* buf, int size);
ORV_BASE_EXPORT QString base64_encode(const QString& s);
ORV_BASE_EXPORT QString base64_decode(const QString& s);
ORV_BASE_EXPORT QString format_toString_arguments(const QString& s);

// Parsing, threads, memory search, paths
ORV_BASE_EXPORT unsigned long long get_bytes_number(const QString& s); // "3 MB" -> 3000000
ORV_BASE_EXPORT unsigned int count_hardware_threads(unsigned int wanted);
ORV_BASE_EXPORT bool checkArgsHelp(int argc, char** argv);
ORV_BASE_EXPORT bool isMainThread();

ORV_BASE_EXPORT char* memSearch(const char* mem, unsigned long long memSize, const char* search,
                                unsigned long long lenSearch, bool ignoreCase);
ORV_BASE_EXPORT char* memSearch(const char* mem, unsigned long long memSize, const QString& search, bool ignoreCase);

ORV_BASE_EXPORT QString getDirPath(const QString& path);
ORV_BASE_EXPORT QString getAbsPath(const QString& base, const QString& path);
// No drive letters on this platform: always -1.
ORV_BASE_EXPORT int drive_num_from_path(const QFileInfo& fi);
// True for the file-system root "/", the one "drive" of this platform.
ORV_BASE_EXPORT bool is_drive(const QFileInfo& fi);

} // namespace orv

#endif
