/*
 * Turns decimal text into doubles in two ways. stof and stof_legacy share parseStrict, which wants
 * the whole text to be one number and answers MARKER otherwise; asciiToFloat reads a number from
 * the start of a range, stops at the first character that does not fit, and answers NaN for a bad
 * range or when nothing follows the blanks and sign. Both ways collect the magnitude digit by
 * digit, apply the exponent through powerOfTen, and put the sign on last. DEBUG_PARSE switches on
 * log output in the range version only.
 */
#include <orv/parsing/parser_inline.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace orv {

bool FloatParser::DEBUG_PARSE = false;

namespace {

constexpr unsigned int kMaxExponent = 308;
constexpr size_t kDebugPrintMax = 4087;

// 10^e for 0 <= e <= 308, built in steps of 1e50, 1e8 and 10.
double powerOfTen(unsigned int e)
{
    // For e = 123 the loops take 2, 2 and 7 steps: 100 + 16 + 7. Few multiplications keep the
    // rounding error small.
    double p = 1.0;
    for (; e >= 50; e -= 50)
        p *= 1e50;
    for (; e >= 8; e -= 8)
        p *= 1e8;
    for (; e > 0; --e)
        p *= 10.0;
    return p;
}

// Exponent digits accumulated with a cap, so a long digit run cannot wrap.
inline void addExponentDigit(unsigned int& e, char c)
{
    // With e at the cap, one more digit gives 3089 at most before it is cut back to 308.
    e = e * 10 + static_cast<unsigned int>(c - '0');
    if (e > kMaxExponent)
        e = kMaxExponent;
}

inline double applyExponent(double v, unsigned int e, bool negative)
{
    const double p = powerOfTen(e > kMaxExponent ? kMaxExponent : e);
    // powerOfTen takes no negative exponent, so the flag picks division: 25 with e = 2 gives 0.25
    // if negative, else 2500.
    return negative ? v / p : v * p;
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The strict form shared by stof and stof_legacy.
double parseStrict(const char* p, bool signOpensExponent)
{
    while (isBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    double v = 0.0;
    bool digits = false;
    while (isDigit(*p)) {
        v = v * 10.0 + (*p - '0');
        digits = true;
        ++p;
    }
    if (*p == '.') {
        ++p;
        // div is the weight of the next digit: ".34" adds 3/10, then 4/100.
        double div = 10.0;
        while (isDigit(*p)) {
            v += (*p - '0') / div;
            div *= 10.0;
            digits = true;
            ++p;
        }
    }
    // One digit on either side of the point is enough: ".5" and "5." pass, while "-" and "." do
    // not.
    if (!digits)
        return FloatParser::MARKER;
    bool hasExp = false;
    bool expNegative = false;
    unsigned int e = 0;
    if (*p == 'e' || *p == 'E') {
        hasExp = true;
        ++p;
        if (*p == '-') {
            expNegative = true;
            ++p;
        } else if (*p == '+') {
            ++p;
        }
    } else if (signOpensExponent && (*p == '-' || *p == '+')) {
        // The legacy form lets a sign stand for the 'e': "1.5-3" gives 1.5 / 1000 = 0.0015, while
        // stof finds the '-' left over and returns MARKER.
        hasExp = true;
        expNegative = *p == '-';
        ++p;
    }
    if (hasExp) {
        while (isDigit(*p))
            addExponentDigit(e, *p++);
    }
    while (isBlank(*p))
        ++p;
    // Only blanks and tabs may follow the number; "12x" or a trailing newline is refused.
    if (*p != 0)
        return FloatParser::MARKER;
    if (hasExp)
        v = applyExponent(v, e, expNegative);
    return negative ? -v : v;
}

} // namespace

double FloatParser::stof(const char* s)
{
    if (s == nullptr)
        ORV_FATAL_NULL("c_str == NULL");
    return parseStrict(s, false);
}

double FloatParser::stof_legacy(const char* s)
{
    if (s == nullptr)
        ORV_FATAL_NULL("c_str == NULL");
    return parseStrict(s, true);
}

double FloatParser::asciiToFloat(const char* p)
{
    if (p == nullptr)
        ORV_FATAL_NULL("p == NULL");
    return asciiToFloat(p, p + std::strlen(p));
}

double FloatParser::asciiToFloat(const char* p, const char* pEnd)
{
    if (p == nullptr)
        ORV_FATAL_NULL("p == NULL");
    if (pEnd == nullptr)
        ORV_FATAL_NULL("pEnd == NULL");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // pEnd must lie within the text, at its terminator at most; the scan stops at the first
    // zero byte, so no byte past the terminator is read
    if (pEnd < p || std::memchr(p, 0, static_cast<size_t>(pEnd - p)) != nullptr) {
        if (DEBUG_PARSE)
            logError("FloatParser::asciiToFloat, pEnd not valid !");
        return nan;
    }
    if (DEBUG_PARSE)
        debugPrint(p, pEnd);
    while (p < pEnd && isBlank(*p))
        ++p;
    bool negative = false;
    if (p < pEnd && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    if (p >= pEnd) {
        if (DEBUG_PARSE)
            logError("FloatParser::asciiToFloat, p >= pEnd");
        return nan;
    }
    double v = 0.0;
    while (p < pEnd && isDigit(*p)) {
        v = v * 10.0 + (*p - '0');
        ++p;
    }
    if (DEBUG_PARSE)
        logDebug("FloatParser::asciiToFloat, value before '.' is:$", v);
    // A comma is a decimal mark here, not a thousands separator: "1,234" gives 1.234.
    if (p < pEnd && (*p == '.' || *p == ',')) {
        ++p;
        double div = 10.0;
        while (p < pEnd && isDigit(*p)) {
            v += (*p - '0') / div;
            div *= 10.0;
            ++p;
        }
    }
    if (p < pEnd && (*p == 'e' || *p == 'E')) {
        ++p;
        bool expNegative = false;
        if (p < pEnd && *p == '-') {
            expNegative = true;
            if (DEBUG_PARSE)
                logDebug("FloatParser::asciiToFloat, found '-'");
            ++p;
        } else if (p < pEnd && *p == '+') {
            if (DEBUG_PARSE)
                logDebug("FloatParser::asciiToFloat, found '+'");
            ++p;
        }
        unsigned int e = 0;
        while (p < pEnd && isDigit(*p))
            addExponentDigit(e, *p++);
        if (DEBUG_PARSE)
            logDebug("FloatParser::asciiToFloat, expon: $", e);
        v = applyExponent(v, e, expNegative);
    }
    return negative ? -v : v;
}

void FloatParser::debugPrint(const char* p, const char* pEnd)
{
    // a text of its own per call: callers may be on any thread
    const size_t n = static_cast<size_t>(pEnd - p);
    // The range need not end in a zero byte, so its length is passed; capping it first keeps the
    // cast to int in range.
    QByteArray text(p, static_cast<int>(n < kDebugPrintMax ? n : kDebugPrintMax));
    if (n > kDebugPrintMax)
        text += " OVERFLOW";
    logDebug("FloatParser - DEBUG '$'", QString::fromLatin1(text));
}

} // namespace orv
