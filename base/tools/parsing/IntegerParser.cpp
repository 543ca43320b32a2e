/*
 * Reads a whole text as one signed decimal number, with white space allowed around it, and returns
 * MARKER for no digits, other characters or a value out of range.
 */
#include <orv/parsing/parser_inline.h>

#include <orv/ErrorHandling.h>

namespace orv {

long long IntegerParser::stoi(const char* s)
{
    if (s == nullptr)
        ORV_FATAL_NULL("c_str == NULL");
    const char* p = s;
    while (is_white_space(*p))
        ++p;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    // the magnitude in unsigned arithmetic; one past LLONG_MAX is allowed for the negative end
    const unsigned long long limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
    unsigned long long v = 0;
    bool digits = false;
    while (is_digit(*p)) {
        const unsigned int d = static_cast<unsigned int>(*p - '0');
        // Tests v * 10 + d > limit without overflowing: for v = 922337203685477580 a 7 still fits
        // LLONG_MAX, while an 8 makes the right side 922337203685477579 and stops.
        if (v > (limit - d) / 10)
            return MARKER; // out of range
        v = v * 10 + d;
        digits = true;
        ++p;
    }
    while (is_white_space(*p))
        ++p;
    if (!digits || *p != 0)
        return MARKER;
    if (negative)
        return v == 9223372036854775808ull ? MARKER : -static_cast<long long>(v);
    return static_cast<long long>(v);
}

} // namespace orv
