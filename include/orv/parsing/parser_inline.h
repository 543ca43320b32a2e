#ifndef ORV_PARSING_PARSER_INLINE_H
#define ORV_PARSING_PARSER_INLINE_H

#include <orv/base_export.h>

namespace orv {

// Character tests shared by the number parsers.
class ORV_BASE_EXPORT Parser
{
protected:
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    static bool is_white_space(char c) { return c == ' ' || c == '\t'; }
};

// Locale-free decimal floating-point parsers; malformed text gives a marker value.
class ORV_BASE_EXPORT FloatParser : public Parser
{
public:
    static bool DEBUG_PARSE;

    static constexpr double MARKER = 2.2250738585072014e-308; // smallest positive normal double

    static double stof(const char* s);
    static double stof_legacy(const char* s);
    static double asciiToFloat(const char* p, const char* pEnd);
    static double asciiToFloat(const char* p);

private:
    static void debugPrint(const char* p, const char* pEnd);
};

// Locale-free signed integer parser; malformed text or overflow gives MARKER.
class ORV_BASE_EXPORT IntegerParser : public Parser
{
public:
    static constexpr long long MARKER = (-9223372036854775807LL - 1);

    static long long stoi(const char* s);
};

} // namespace orv

#endif
