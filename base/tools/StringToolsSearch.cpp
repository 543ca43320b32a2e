/*
 * Reads byte sizes from text, searches memory for a byte pattern and handles paths. Of the two
 * size readers, get_bytes_number answers 0 for whatever it cannot read, while read_byte_size
 * returns a status and can tell a real zero from a failure. memSearch jumps between candidates for
 * the first byte and compares the rest at each one.
 */
#include <orv/StringTools.h>
#include <orv/ByteSize.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/ThreadTools.h>

#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <limits>

namespace orv {

namespace {

inline unsigned char lowerAscii(unsigned char c)
{
    // Folds ASCII letters only, independent of the locale; bytes of multi-byte UTF-8 characters
    // must match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

inline unsigned char upperAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

bool sameBytes(const unsigned char* a, const unsigned char* b, unsigned long long n, bool ignoreCase)
{
    // A one-byte pattern arrives here with n equal to 0, which counts as a match.
    if (!ignoreCase)
        return std::memcmp(a, b, n) == 0;
    for (unsigned long long i = 0; i < n; ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

// Next position >= from (and <= last) of byte c, or nullptr.
inline const unsigned char* findByte(const unsigned char* from, const unsigned char* last, unsigned char c)
{
    if (from > last)
        return nullptr;
    // The added one includes last itself, which is still a valid start for the pattern.
    return static_cast<const unsigned char*>(std::memchr(from, c, static_cast<size_t>(last - from) + 1));
}

// A byte count from a parsed number; negative, non-finite and too large values give false.
bool toByteCount(double v, unsigned long long& out)
{
    // The limit is 2 to the power of 64; converting a value outside the target's range would be
    // undefined behaviour.
    if (!std::isfinite(v) || v < 0 || v >= 18446744073709551616.0)
        return false;
    // The fraction is cut off, not rounded.
    out = static_cast<unsigned long long>(v);
    return true;
}

} // namespace

unsigned long long get_bytes_number(const QString& s)
{
    if (s.size() > 30) {
        logError("orv::get_bytes_number, sNum.length > 30, $ > 30, ", s.size());
        return 0;
    }
    unsigned long long result = 0;
    bool ok = false;
    // Plain numbers end here, including forms such as "1e3", which gives 1000. "-5" parses as
    // well, but toByteCount refuses it and the result is 0.
    const double plain = s.toDouble(&ok);
    if (ok)
        return toByteCount(plain, result) ? result : 0;

    QString text = s.toLower();
    // A comma counts as the decimal point: "1,5 KB" becomes "1.5 kb", number 1.5 and unit "kb", so
    // 1500.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    int end = 0;
    while (end < text.size() && (text.at(end).isDigit() || text.at(end) == QLatin1Char('.')))
        ++end;
    if (end == 0) {
        logError("orv::get_bytes_number, '$' is not a valid bytes size_range number", s);
        return 0;
    }
    // The scan above lets several points through; "1.2.3" fails here.
    const double number = text.left(end).toDouble(&ok);
    if (!ok)
        return 0;
    if (end == text.size())
        return toByteCount(number, result) ? result : 0;

    const QString unit = text.mid(end).trimmed();
    // Units are powers of 1000, and both letters are required; "k" or "kib" ends in the unknown
    // branch with 0.
    double factor = 0;
    if (unit == QLatin1String("kb"))
        factor = 1e3;
    else if (unit == QLatin1String("mb"))
        factor = 1e6;
    else if (unit == QLatin1String("gb"))
        factor = 1e9;
    else if (unit == QLatin1String("tb"))
        factor = 1e12;
    else if (unit == QLatin1String("pb"))
        factor = 1e15;
    else {
        logDebug("orv::get_bytes_number,  unknown symbol <<<$>>>", unit);
        return 0;
    }
    if (!toByteCount(number * factor, result)) {
        logError("orv::get_bytes_number, '$' is out of range", s);
        return 0;
    }
    return result;
}

// The target is written only when the result is OK and may be null when just the check is wanted.
ByteSizeRead read_byte_size(const QString& s, unsigned long long* bytes)
{
    struct Unit
    {
        const char* name;
        // Both fields hold the same multiplier: the double serves numbers with a fraction or
        // exponent, the integer serves whole numbers.
        double factor;
        unsigned long long whole;
    };
    static const Unit units[] = {
        {"", 1, 1ULL},
        {"b", 1, 1ULL},
        {"byte", 1, 1ULL},
        {"bytes", 1, 1ULL},
        {"k", 1e3, 1000ULL},
        {"kb", 1e3, 1000ULL},
        {"m", 1e6, 1000000ULL},
        {"mb", 1e6, 1000000ULL},
        {"g", 1e9, 1000000000ULL},
        {"gb", 1e9, 1000000000ULL},
        {"t", 1e12, 1000000000000ULL},
        {"tb", 1e12, 1000000000000ULL},
        {"p", 1e15, 1000000000000000ULL},
        {"pb", 1e15, 1000000000000000ULL},
        {"ki", 1024.0, 1ULL << 10},
        {"kib", 1024.0, 1ULL << 10},
        {"mi", 1048576.0, 1ULL << 20},
        {"mib", 1048576.0, 1ULL << 20},
        {"gi", 1073741824.0, 1ULL << 30},
        {"gib", 1073741824.0, 1ULL << 30},
        {"ti", 1099511627776.0, 1ULL << 40},
        {"tib", 1099511627776.0, 1ULL << 40},
        {"pi", 1125899906842624.0, 1ULL << 50},
        {"pib", 1125899906842624.0, 1ULL << 50},
    };
    // digits with one decimal point and an exponent, blanks, the unit's letters
    static const QRegularExpression form(
        QStringLiteral("^\\s*\\+?(([0-9]*)(?:[.,]([0-9]*))?(?:[eE]([+-]?)[0-9]+)?)\\s*([a-zA-Z]*)\\s*$"));
    // Group 1 is the whole number, 2 the digits before the point, 3 those after it, 4 the
    // exponent's sign and 5 the unit.
    const QRegularExpressionMatch m = form.match(s);
    // The pattern allows both digit groups to be empty, so texts such as "." or "kb" must be
    // refused here.
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return ByteSizeRead::UNREADABLE;
    const QString unitText = m.captured(5).toLower();
    const Unit* unit = nullptr;
    for (const Unit& u : units)
        if (unitText == QLatin1String(u.name))
            unit = &u;
    if (!unit)
        return ByteSizeRead::UNREADABLE;
    const QString number = m.captured(1);
    unsigned long long result = 0;
    // If the leading digits make up the whole number, there is no point or exponent. Integer
    // arithmetic then keeps every digit, which a double cannot do above 2 to the power of 53.
    if (m.capturedLength(2) == number.size()) {
        // whole bytes: read and multiplied exactly
        bool ok = false;
        const unsigned long long n = number.toULongLong(&ok);
        // Dividing the maximum by n finds an overflow before it happens; the test for 0 prevents a
        // division by zero.
        if (!ok || (n != 0 && unit->whole > std::numeric_limits<unsigned long long>::max() / n))
            return ByteSizeRead::TOO_LARGE;
        result = n * unit->whole;
    } else {
        bool ok = false;
        const double v = QString(number).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // the form is a number: what toDouble refuses is out of its range, a tiny one is 0
        if (!ok && m.captured(4) != QLatin1String("-"))
            return ByteSizeRead::TOO_LARGE;
        // "1,5k" gives 1.5 * 1000 = 1500. A number refused for being tiny skips this test and
        // leaves the result at 0.
        if (ok && !toByteCount(v * unit->factor, result))
            return ByteSizeRead::TOO_LARGE;
    }
    if (bytes)
        *bytes = result;
    return ByteSizeRead::OK;
}

char* memSearch(const char* mem, unsigned long long memSize, const char* search, unsigned long long lenSearch,
                bool ignoreCase)
{
    if (lenSearch == 0 || !search) {
        logError("orv::memSearch, lenSearch == 0");
        return nullptr;
    }
    if (memSize == 0 || !mem) {
        logError("orv::memSearch, memSize == 0");
        return nullptr;
    }
    // Needed before the subtraction below, which is unsigned and would wrap for a pattern longer
    // than the memory.
    if (memSize < lenSearch) {
        logWarning("orv::memSearch, memSize < lenSearch");
        return nullptr;
    }
    const unsigned char* base = reinterpret_cast<const unsigned char*>(mem);
    const unsigned char* pat = reinterpret_cast<const unsigned char*>(search);
    const unsigned char* last = base + (memSize - lenSearch); // last candidate
    const unsigned char first = pat[0];
    const unsigned char* pos = base;

    // One scan is enough when case matters or when the first byte has no second case, such as a
    // digit.
    if (!ignoreCase || lowerAscii(first) == upperAscii(first)) {
        while (pos <= last) {
            const unsigned char* hit = findByte(pos, last, first);
            if (!hit)
                return nullptr;
            // The first byte is already known to match. Because hit is at most last, the
            // comparison stays inside the memory.
            if (sameBytes(hit + 1, pat + 1, lenSearch - 1, ignoreCase))
                return const_cast<char*>(reinterpret_cast<const char*>(hit));
            // Moving on by one byte keeps overlapping candidates: "aab" is found in "aaab" at
            // offset 1.
            pos = hit + 1;
        }
        return nullptr;
    }

    // Both letter cases of the first byte: each next position is cached and only
    // searched again once the scan has passed it, so no byte is scanned twice per case.
    const unsigned char lo = lowerAscii(first);
    const unsigned char up = upperAscii(first);
    const unsigned char* nextLo = findByte(pos, last, lo);
    const unsigned char* nextUp = findByte(pos, last, up);
    while (nextLo || nextUp) {
        // Takes the nearer of the two candidates, so the first match in memory is the one
        // returned. The loop condition ensures that at least one is not null.
        const unsigned char* hit = (!nextUp || (nextLo && nextLo < nextUp)) ? nextLo : nextUp;
        if (sameBytes(hit + 1, pat + 1, lenSearch - 1, true))
            return const_cast<char*>(reinterpret_cast<const char*>(hit));
        pos = hit + 1;
        // Only the position just used is searched again; the other still lies ahead.
        if (hit == nextLo)
            nextLo = findByte(pos, last, lo);
        else
            nextUp = findByte(pos, last, up);
    }
    return nullptr;
}

char* memSearch(const char* mem, unsigned long long memSize, const QString& search, bool ignoreCase)
{
    const QByteArray bytes = search.toUtf8();
    // The result points into mem, so it remains usable after the local bytes are gone.
    return memSearch(mem, memSize, bytes.constData(), static_cast<unsigned long long>(bytes.size()), ignoreCase);
}

QString getDirPath(const QString& path)
{
    // "/usr/lib" gives "/usr", while "/file" and "name" come back unchanged because no separator
    // is found after the first character.
    if (path.size() < 2)
        return QString();
    // the first character is never taken as the separator
    for (int i = path.size() - 1; i >= 1; --i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return path.left(i);
    }
    return path;
}

QString getAbsPath(const QString& base, const QString& path)
{
    QString joined;
    // A base that ends with a separator is a folder; otherwise its last part is replaced, so
    // "/a/b.txt" and "c" give "/a/c".
    if (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))
        joined = base + path;
    else {
        // For "/file" getDirPath returns its input; clearing it makes the result "/c" instead of
        // "/file/c". A base without any separator is kept as the folder: "dir" gives "dir/c".
        QString dir = getDirPath(base);
        // a file right below the root: its folder is the root itself
        if (dir == base && base.size() > 1 && base.at(0) == QLatin1Char('/') && base.indexOf(QLatin1Char('/'), 1) < 0)
            dir.clear();
        joined = dir + QLatin1Char('/') + path;
    }
    joined.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return joined;
}

int drive_num_from_path(const QFileInfo&)
{
    return -1;
}

bool is_drive(const QFileInfo& fi)
{
    // Only the root folder counts as a drive.
    return fi.absoluteFilePath() == QLatin1String("/");
}

bool isMainThread()
{
    return Logger::isMainThread(getCurrentThreadID());
}

} // namespace orv
