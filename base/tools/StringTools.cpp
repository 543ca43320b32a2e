/*
 * Turns numbers, sizes and times into text and offers string helpers for padding, quoting,
 * entities, Base64 and counting up a trailing number. The printf-style formatters share cFormatV,
 * which switches to the C locale for the call, so their decimal point does not depend on the
 * user's settings. Where a comma is wanted, the calling function puts it in itself.
 */
#include <orv/StringTools.h>
#include <orv/Log.h>

#include <QByteArray>
#include <QFileInfo>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <locale>
#include <sstream>
#include <thread>
#include <cstring>
#include <vector>

namespace orv {

namespace {

const unsigned int MAX_SPACE = 1000000;
const int PRF_FORMAT_CAP = 4096;

locale_t cLocale()
{
    // Created once on first use and kept for the life of the process.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// vsnprintf in the C locale, whatever the process locale is; no length limit.
QByteArray cFormatV(const char* fmt, va_list args)
{
    // uselocale affects only the calling thread, so other threads keep their locale; the old one
    // must be put back before returning.
    const locale_t old = uselocale(cLocale());
    char small[256];
    va_list copy;
    // The first vsnprintf uses up the list it is given, so it works on a copy and args stays fresh
    // for the second call.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof(small), fmt, copy);
    va_end(copy);
    QByteArray out;
    if (n < 0) {
        out = QByteArray();
    } else if (n < static_cast<int>(sizeof(small))) {
        out = QByteArray(small, n);
    } else {
        out.resize(n);
        // QByteArray keeps one byte beyond its size for the closing zero, so writing n + 1 bytes
        // stays in bounds.
        std::vsnprintf(out.data(), static_cast<size_t>(n) + 1, fmt, args);
    }
    uselocale(old);
    return out;
}

// The attribute lets the compiler check the arguments against the format string.
QString cFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
QString cFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const QByteArray out = cFormatV(fmt, args);
    va_end(args);
    return QString::fromUtf8(out);
}

QString blanks(unsigned int n)
{
    return QString(static_cast<int>(std::min<unsigned int>(n, 0x7fffffffU)), QLatin1Char(' '));
}

} // namespace

QString format1000(long long v)
{
    if (v == 0)
        return QStringLiteral("0");
    // magnitude without overflow for the smallest value
    const unsigned long long mag =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    const QString digits = QString::number(mag);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (v < 0)
        out += QLatin1Char('-');
    const int n = digits.size();
    // For 1234567 a point follows the digits at positions 6 and 3 from the right, which gives
    // 1.234.567.
    for (int i = 0; i < n; ++i) {
        out += digits.at(i);
        const int pos = n - 1 - i; // position counted from the right
        if (pos > 0 && pos % 3 == 0)
            out += QLatin1Char('.');
    }
    return out;
}

QString formatBytes(double bytes)
{
    // The limits are exclusive, so exactly 1e9 is shown as "1000.00 MB". Everything from 1e6 down
    // is shown in KB: 500 becomes "0.50 KB".
    if (bytes > 1e9)
        return cFormat("%2.2f GB", bytes / 1e9);
    if (bytes > 1e6)
        return cFormat("%2.2f MB", bytes / 1e6);
    return cFormat("%2.2f KB", bytes / 1000.0);
}

QString formatBytesMiB(double bytes)
{
    // Same scheme with powers of 1024: 1536 becomes "1.50 KiB".
    if (bytes > 1073741824.0)
        return cFormat("%2.2f GiB", bytes / 1073741824.0);
    if (bytes > 1048576.0)
        return cFormat("%2.2f MiB", bytes / 1048576.0);
    return cFormat("%2.2f KiB", bytes / 1024.0);
}

QString formatFillZero(unsigned int width, long long v)
{
    const int w = static_cast<int>(std::min(width, MAX_SPACE));
    // The width includes the minus sign, so width 5 turns -42 into "-0042"; a longer number is not
    // cut.
    return cFormat("%0*lld", w, v);
}

QString formatFillZeroExt(unsigned int, long long)
{
    return QString();
}

QString getOSVersion()
{
    return QString();
}

QString formatFloat(float f)
{
    if (f >= 0)
        return cFormat("+%.2f", static_cast<double>(f));
    return cFormat("%.2f", static_cast<double>(f));
}

QString formatFloatAsDouble(double v, int precision)
{
    std::ostringstream os;
    os.imbue(std::locale::classic());
    // Precision counts significant digits here, not decimals: 1234.5 with precision 3 becomes
    // "1.23e+03".
    os.precision(precision);
    os << v;
    return QString::fromStdString(os.str());
}

QString formatMicrosecond_as_Sec(unsigned long long us)
{
    // For 1234567 the seconds are 1 and the rest is "234567", giving "1,234.567". The zero fill
    // matters: without it 5 microseconds would lose their place.
    const QString rest = formatFillZero(6, static_cast<long long>(us % 1000000ULL));
    return QString::number(us / 1000000ULL) + QLatin1Char(',') + rest.left(3) + QLatin1Char('.') + rest.mid(3, 3);
}

QString formatMillisecond_as_Sec(unsigned long long ms)
{
    return formatMicrosecond_as_Sec(ms * 1000ULL);
}

QString formatPercent(double v, unsigned int precision)
{
    if (precision > 6) {
        logWarning("::formatPercent, precision > 6, reduced to 6!");
        precision = 6;
    }
    // printf rounds, and a carry reaches the integer part
    const QString rounded = cFormat("%.*f", static_cast<int>(precision), v);
    // With precision 0 printf writes no point, so the whole text is the integer part and the
    // result ends with the comma: 5 becomes "05,". With precision 1, 7.5 becomes "07,5". A minus
    // sign counts as a character, so "-5" is not padded.
    const int dot = rounded.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? rounded : rounded.left(dot);
    const QString decimals = dot < 0 ? QString() : rounded.mid(dot + 1);
    if (intPart.size() < 2)
        intPart.prepend(QLatin1Char('0'));
    return intPart + QLatin1Char(',') + decimals;
}

unsigned int countDigits(unsigned long long v)
{
    // Zero has no digits by this count and gives 0.
    unsigned int n = 0;
    while (v != 0) {
        ++n;
        v /= 10;
    }
    return n;
}

unsigned int countDigits(long long v)
{
    const unsigned long long mag =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // The sign is not counted: -120 gives 3.
    return countDigits(mag);
}

QString pointerString(const void* p)
{
    // What %p prints for null depends on the C library, so that case has a fixed text.
    if (!p)
        return QStringLiteral("0x0");
    return cFormat("%p", p);
}

QString prf(const char* fmt, ...)
{
    if (!fmt)
        return QStringLiteral("<<<prf,nullpointer>>>");
    // The cap is on the format string; the text it produces may be longer.
    if (std::strlen(fmt) >= static_cast<size_t>(PRF_FORMAT_CAP))
        return QString();
    va_list args;
    va_start(args, fmt);
    const QByteArray out = cFormatV(fmt, args);
    va_end(args);
    return QString::fromUtf8(out);
}

QString xspace(unsigned int n)
{
    return blanks(n);
}

QString createSpace(unsigned int n)
{
    if (n > MAX_SPACE) {
        logError("createSpace, countSpaces >maxSpace !, $ > $, cut to:$", n, MAX_SPACE, MAX_SPACE);
        n = MAX_SPACE;
    }
    return blanks(n);
}

QString fillUpTo(const QString& s, unsigned int len)
{
    if (len > MAX_SPACE) {
        logError("fillUpTo, len to big, cut to:$", MAX_SPACE);
        len = MAX_SPACE;
    }
    const unsigned int have = static_cast<unsigned int>(s.size());
    // Only pads: a string that is already long enough comes back uncut.
    if (have >= len)
        return s;
    return s + blanks(len - have);
}

QString elidedString(const QString& s, unsigned int head, unsigned int tail)
{
    if (s.isEmpty())
        return QString();
    // Added in 64 bits so that two large arguments cannot wrap. Once the sum is below the string's
    // size, both parts also fit an int. "abcdefgh" with 2 and 2 gives "ab...gh".
    const unsigned long long sum = static_cast<unsigned long long>(head) + tail;
    if (sum >= static_cast<unsigned long long>(s.size()))
        return s;
    QString out = s.left(static_cast<int>(head)) + QStringLiteral("...");
    if (tail > 0)
        out += s.right(static_cast<int>(tail));
    return out;
}

QString ensureStringIsQuoted(const QString& s)
{
    // Each end is checked separately, so a half-quoted text gets only the mark it lacks.
    QString out = s;
    if (!out.startsWith(QLatin1Char('"')))
        out.prepend(QLatin1Char('"'));
    if (!out.endsWith(QLatin1Char('"')))
        out.append(QLatin1Char('"'));
    return out;
}

QString encode_char(QChar c)
{
    return QStringLiteral("&#") + QString::number(c.unicode()) + QLatin1Char(';');
}

QString encode_entities(const QString& text, const QString& chars)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Works on UTF-16 units: "é" becomes "&#233;", and a character outside the basic plane
        // becomes two entities, which decode_entities joins again. An ampersand is encoded only if
        // chars contains it.
        if (c.unicode() > 128 || chars.contains(c))
            out += encode_char(c);
        else
            out += c;
    }
    return out;
}

QString decode_entities(const QString& text)
{
    // one pass: "&#" digits ";" becomes the UTF-16 code unit of the number
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    int i = 0;
    while (i < n) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < n && text.at(i + 1) == QLatin1Char('#')) {
            int j = i + 2;
            while (j < n && text.at(j) >= QLatin1Char('0') && text.at(j) <= QLatin1Char('9'))
                ++j;
            // "&#65;" becomes "A" and the scan goes on after the semicolon. Without a digit or the
            // semicolon nothing is decoded, and the text is copied as it stands.
            if (j > i + 2 && j < n && text.at(j) == QLatin1Char(';')) {
                bool ok = false;
                const int value = text.mid(i + 2, j - i - 2).toInt(&ok, 10);
                // A number too large for int becomes code 0; otherwise the low 16 bits count, so
                // 65601 also gives "A".
                out += QChar(static_cast<ushort>(ok ? (value & 0xffff) : 0));
                i = j + 1;
                continue;
            }
        }
        out += text.at(i);
        ++i;
    }
    return out;
}

QString createNextNumberString(const QString& s)
{
    if (s.isEmpty())
        return QStringLiteral("0");
    // Limited to ASCII digits, because QChar::isDigit also accepts digits of other scripts, which
    // the byte arithmetic below cannot handle.
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    int start = s.size();
    while (start > 0 && isDigit(s.at(start - 1)))
        --start;
    if (start == s.size())
        return s + QLatin1Char('0');
    // decimal increment of the digit run; no overflow at any length
    QByteArray digits = s.mid(start).toLatin1();
    int firstNonZero = 0;
    // Leading zeros are dropped but the last digit is kept: "a007" becomes "a8" and "a00" becomes
    // "a1".
    while (firstNonZero < digits.size() - 1 && digits.at(firstNonZero) == '0')
        ++firstNonZero;
    digits = digits.mid(firstNonZero);
    int k = digits.size() - 1;
    while (k >= 0) {
        // A 9 turns into 0 and carries to the left: 199 becomes 200. For 99 the carry runs off the
        // front, k ends at -1 and a 1 is prepended, giving 100.
        if (digits[k] == '9') {
            digits[k] = '0';
            --k;
        } else {
            digits[k] = static_cast<char>(digits[k] + 1);
            break;
        }
    }
    if (k < 0)
        digits.prepend('1');
    return s.left(start) + QString::fromLatin1(digits);
}

void toUpperCase(char* p, unsigned long long n)
{
    if (!p)
        return;
    // Length 0 means a zero-terminated string. With any other length exactly n bytes are
    // processed, and a zero byte does not stop the loop.
    if (n == 0) {
        for (; *p; ++p) {
            if (*p >= 'a' && *p <= 'z')
                *p = static_cast<char>(*p - 'a' + 'A');
        }
        return;
    }
    for (unsigned long long i = 0; i < n; ++i) {
        if (p[i] >= 'a' && p[i] <= 'z')
            p[i] = static_cast<char>(p[i] - 'a' + 'A');
    }
}

char* qStringTo_char_buffer(const QString& s, char* buf, int size)
{
    if (!buf || size < 1)
        return buf;
    // One byte is held back for the closing zero, so longer text is cut.
    const int count = std::min(s.size(), size - 1);
    for (int i = 0; i < count; ++i)
        buf[i] = static_cast<char>(s.at(i).unicode() & 0xff);
    buf[count] = '\0';
    return buf;
}

QString base64_encode(const QString& s)
{
    return QString::fromLatin1(s.toUtf8().toBase64());
}

QString base64_decode(const QString& s)
{
    const QByteArray bytes = QByteArray::fromBase64(s.toUtf8());
    // The decoded text ends at the first zero byte, if there is one.
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

QString format_toString_arguments(const QString& s)
{
    if (s.isEmpty())
        return QString();
    QString out = s.trimmed();
    // Removes one trailing separator only: "a, b, " becomes "a, b", while "a,," keeps one comma.
    if (out.endsWith(QLatin1Char(',')) || out.endsWith(QLatin1Char('|')))
        out.chop(1);
    return out.trimmed();
}

unsigned int count_hardware_threads(unsigned int wanted)
{
    // The library may report 0 when the number is unknown, so both returns guarantee at least 1.
    const unsigned int cpu = std::thread::hardware_concurrency();
    if (wanted <= cpu)
        return wanted == 0 ? 1 : wanted;
    logDebug("Tools, str::count_hardware_threads, wanted_threads > cpu_threads, $ > $, set to:$", wanted, cpu, cpu);
    return cpu == 0 ? 1 : cpu;
}

bool checkArgsHelp(int argc, char** argv)
{
    if (argc < 1 || !argv)
        return false;
    for (int i = 0; i < argc; ++i) {
        if (argv[i] && QString::fromLocal8Bit(argv[i]).toUpper() == QLatin1String("--HELP"))
            return true;
    }
    return false;
}

} // namespace orv
