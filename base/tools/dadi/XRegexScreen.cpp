#include "XRegexScreen.h"

#include "XTextBytes.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace orv {
namespace dadi {

namespace {

// The match data and JIT stack of one thread, made once.
struct ThreadMatch
{
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* stack = nullptr;

    ThreadMatch()
    {
        data = pcre2_match_data_create(1, nullptr);
        context = pcre2_match_context_create(nullptr);
        stack = pcre2_jit_stack_create(32 << 10, 1 << 20, nullptr);
        if (context && stack)
            pcre2_jit_stack_assign(context, nullptr, stack);
    }
    ~ThreadMatch()
    {
        pcre2_jit_stack_free(stack);
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
    }
};

ThreadMatch& threadMatch()
{
    thread_local ThreadMatch match;
    return match;
}

bool namedClassAt(const QString& p, int i, int& end)
{
    // "[:name:]", "[:^name:]" at i; end is one past it
    int j = i + 2;
    if (j < p.size() && p[j] == QLatin1Char('^'))
        ++j;
    const int nameStart = j;
    while (j < p.size() && p[j].unicode() >= 'a' && p[j].unicode() <= 'z')
        ++j;
    if (j == nameStart || j + 1 >= p.size() || p[j] != QLatin1Char(':') || p[j + 1] != QLatin1Char(']'))
        return false;
    end = j + 2;
    return true;
}

// The end of the quoted text after "\Q" at i: one past its "\E", or the pattern's end.
int quotedEnd(const QString& p, int i)
{
    const int e = p.indexOf(QLatin1String("\\E"), i + 2);
    return e < 0 ? p.size() : e + 2;
}

// Reads the option letters of "(?letters)" or "(?letters:" at i (after "(?"); false for those
// that change how lines are seen (multi-line off, extended, a reset) or are not known.
bool optionsServe(const QString& p, int i)
{
    bool off = false;
    for (int j = i; j < p.size(); ++j) {
        const ushort c = p[j].unicode();
        if (c == ')' || c == ':')
            return j > i;
        if (c == '-') {
            off = true;
        } else if (c == 'm') {
            if (off)
                return false;
        } else if (c != 'i' && c != 's' && c != 'n' && c != 'U' && c != 'J') {
            return false; // extended mode, "^" resets and anything else
        }
    }
    return false;
}

} // namespace

int regexClassEnd(const QString& p, int i)
{
    const int n = p.size();
    int j = i + 1;
    if (j < n && p[j] == QLatin1Char('^'))
        ++j;
    if (j < n && p[j] == QLatin1Char(']'))
        ++j;
    while (j < n) {
        const QChar c = p[j];
        if (c == QLatin1Char('\\')) {
            if (j + 1 < n && p[j + 1] == QLatin1Char('Q'))
                j = quotedEnd(p, j);
            else
                j += 2;
        } else if (c == QLatin1Char('[') && j + 1 < n
                   && (p[j + 1] == QLatin1Char(':') || p[j + 1] == QLatin1Char('.') || p[j + 1] == QLatin1Char('='))) {
            int end = 0;
            if (!namedClassAt(p, j, end))
                return -1;
            j = end;
        } else if (c == QLatin1Char(']')) {
            return j + 1;
        } else {
            ++j;
        }
    }
    return -1;
}

bool XRegexScreen::servesLines(const QString& p, bool sentences)
{
    const int n = p.size();
    // PCRE2 (10.42) misses "(?=b)^b" in multi-line mode: no "^" with a look-around
    bool lineStart = false;
    bool lookAround = false;
    for (int i = 0; i < n;) {
        const ushort c = p[i].unicode();
        if (c == '\\') {
            if (i + 1 >= n)
                return false;
            const ushort e = p[i + 1].unicode();
            if (e == 'Q') {
                i = quotedEnd(p, i);
                continue;
            }
            if (e < 0x80 && std::strchr("AzZGCKXR", static_cast<char>(e)) && e != 0)
                return false;
            if (e == 'B' && sentences)
                return false;
            if (e == 'g' && i + 2 < n && (p[i + 2] == QLatin1Char('<') || p[i + 2] == QLatin1Char('\'')))
                return false; // a call of a group
            if (e < 0x80 && std::strchr("pPxogkN", static_cast<char>(e)) && i + 2 < n && p[i + 2] == QLatin1Char('{')) {
                // its argument in braces: the "}" is no count's
                const int close = p.indexOf(QLatin1Char('}'), i + 3);
                if (close < 0)
                    return false;
                i = close + 1;
                continue;
            }
            i += e == 'c' ? 3 : 2; // "\c" takes the next character, whatever it is
        } else if (c == '[') {
            i = regexClassEnd(p, i);
            if (i < 0)
                return false;
        } else if (c == '(') {
            if (i + 1 < n && p[i + 1] == QLatin1Char('*'))
                return false; // verbs, start options
            if (i + 1 >= n || p[i + 1] != QLatin1Char('?')) {
                ++i;
                continue;
            }
            if (i + 2 >= n)
                return false;
            const ushort k = p[i + 2].unicode();
            const ushort k2 = i + 3 < n ? p[i + 3].unicode() : 0;
            lookAround = lookAround || k == '=' || (k == '<' && k2 == '=');
            if (k == ':' || k == '|' || k == '=' || k == '#' || k == '\'') {
                // a plain, branch-reset or named group, a look-ahead, a comment
            } else if (k == '<') {
                if (k2 == '!')
                    return false;
            } else if (k == 'P') {
                if (k2 != '<' && k2 != '=')
                    return false;
            } else if (!optionsServe(p, i + 2)) {
                return false; // negative look-ahead, atomic, recursion, conditions, callouts
            }
            i += 2;
        } else if ((c == '+' || c == '?' || c == '*' || c == '}') && i + 1 < n && p[i + 1] == QLatin1Char('+')) {
            return false; // a possessive count
        } else if ((c == '^' || c == '$') && sentences) {
            return false;
        } else {
            lineStart = lineStart || c == '^';
            ++i;
        }
    }
    return !(lineStart && lookAround);
}

XRegexScreen::XRegexScreen(const QString& pattern) : pattern(pattern)
{
    forLines = servesLines(pattern, false);
    forSentences = forLines && servesLines(pattern, true);
    if (!forLines)
        return;
    const QByteArray bytes = pattern.toUtf8();
    int error = 0;
    PCRE2_SIZE offset = 0;
    code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(bytes.constData()), static_cast<PCRE2_SIZE>(bytes.size()),
                         PCRE2_UTF | PCRE2_MULTILINE, &error, &offset, nullptr);
    if (!code)
        return;
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE); // without JIT it still matches, more slowly
    // A code unit every match holds lets a text without it go unsearched: the engine itself
    // looks for it only in short texts. A letter counts in both cases (the engine does not say
    // whether it is caseless); a byte of a longer character only where no case is ignored.
    uint32_t type = 0;
    uint32_t unit = 0;
    if (pcre2_pattern_info(code, PCRE2_INFO_LASTCODETYPE, &type) == 0 && type == 1)
        pcre2_pattern_info(code, PCRE2_INFO_LASTCODEUNIT, &unit);
    else if (pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &type) == 0 && type == 1)
        pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODEUNIT, &unit);
    else
        return;
    const bool caseless = pattern.contains(QLatin1String("(?")) || pattern.contains(QLatin1String("(*"));
    if (unit < 0x80) {
        const char c = static_cast<char>(unit);
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        if (caseless && (lower == 'k' || lower == 's'))
            return; // the Kelvin sign and the long s fold to them
        required += c;
        if (lower != c)
            required += lower;
        else if (c >= 'a' && c <= 'z')
            required += static_cast<char>(c - 32);
    } else if (unit < 0x100 && !caseless) {
        required += static_cast<char>(unit);
    }
}

XRegexScreen::~XRegexScreen()
{
    pcre2_code_free(code);
}

bool XRegexScreen::serves(const QRegularExpression& regEx, bool sentences) const
{
    return code && (sentences ? forSentences : forLines)
           && regEx.patternOptions() == QRegularExpression::NoPatternOption && regEx.pattern() == pattern;
}

XRegexScreen::Scan::Scan(const XRegexScreen& screen, const char* data, long long size, long long longLine)
    : screen(screen), data(data), size(size), longLine(longLine), text(data), textSize(size)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    // the first byte that cannot stay: no part of a character, or the "\r" of "\r\n"
    long long first = size;
    for (long long i = 0; i < size;) {
        if (i + 8 <= size) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        int units = 1;
        uint32_t cp = 0;
        const int step = XTextBytes::step(p + i, size - i, units, cp);
        if (step == 1) {
            first = i;
            break;
        }
        i += step;
    }
    // a "\r\n", or a "\r" that ends the text, before the first byte that is no UTF-8
    const long long crEnd = first;
    for (long long at = 0; at < crEnd;) {
        const char* cr = static_cast<const char*>(std::memchr(data + at, '\r', static_cast<size_t>(crEnd - at)));
        if (!cr)
            break;
        at = cr - data + 1;
        if (at == size || data[at] == '\n') {
            first = at - 1;
            break;
        }
    }
    shifts.emplace_back(0, 0);
    if (first == size) {
        lookForRequired();
        return;
    }
    copy.reserve(static_cast<size_t>(size + (size >> 4)));
    copy.assign(data, static_cast<size_t>(first));
    for (long long i = first; i < size;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            copy += b == '\r' && (i + 1 == size || p[i + 1] == '\n') ? '\n' : static_cast<char>(b);
            ++i;
            continue;
        }
        int units = 1;
        uint32_t cp = 0;
        const int step = XTextBytes::step(p + i, size - i, units, cp);
        if (step > 1) {
            copy.append(data + i, static_cast<size_t>(step));
        } else {
            copy += "\xEF\xBF\xBD"; // U+FFFD
            shifts.emplace_back(static_cast<long long>(copy.size()), i + 1);
        }
        i += step;
    }
    text = copy.data();
    textSize = static_cast<long long>(copy.size());
    lookForRequired();
}

void XRegexScreen::Scan::lookForRequired()
{
    if (screen.required.empty())
        return;
    for (char c : screen.required) {
        if (std::memchr(text, c, static_cast<size_t>(textSize)))
            return;
    }
    none = true;
}

XRegexScreen::Scan::~Scan() = default;

long long XRegexScreen::Scan::toText(long long at) const
{
    if (shifts.size() == 1)
        return at;
    auto it = std::upper_bound(shifts.begin(), shifts.end(), at,
                               [](long long v, const std::pair<long long, long long>& s) { return v < s.second; });
    --it;
    return it->first + (at - it->second);
}

long long XRegexScreen::Scan::toData(long long at) const
{
    if (shifts.size() == 1)
        return at;
    auto it = std::upper_bound(shifts.begin(), shifts.end(), at,
                               [](long long v, const std::pair<long long, long long>& s) { return v < s.first; });
    --it;
    return it->second + (at - it->first);
}

long long XRegexScreen::Scan::nextLongLine(long long from)
{
    if (longFrom >= 0 && from >= longFrom && from <= longAt)
        return longAt;
    longFrom = from;
    longAt = size;
    for (long long at = from; at < size;) {
        const void* lf = std::memchr(data + at, '\n', static_cast<size_t>(size - at));
        const long long end = lf ? static_cast<const char*>(lf) - data : size;
        if (end - at > longLine) {
            longAt = at;
            break;
        }
        at = end + 1;
    }
    return longAt;
}

long long XRegexScreen::Scan::nextLine(long long from)
{
    if (from >= size)
        return size;
    const long long longStart = size > longLine ? nextLongLine(from) : size;
    if (none)
        return longStart;
    ThreadMatch& m = threadMatch();
    if (!m.data)
        return -1;
    const int rc =
        pcre2_match(screen.code, reinterpret_cast<PCRE2_SPTR>(text), static_cast<PCRE2_SIZE>(textSize),
                    static_cast<PCRE2_SIZE>(toText(from)), PCRE2_NOTEMPTY | PCRE2_NO_UTF_CHECK, m.data, m.context);
    if (rc == PCRE2_ERROR_NOMATCH)
        return longStart;
    if (rc < 0)
        return -1;
    const long long start = std::max(from, toData(static_cast<long long>(pcre2_get_ovector_pointer(m.data)[0])));
    const void* lf = start > from ? memrchr(data + from, '\n', static_cast<size_t>(start - from)) : nullptr;
    const long long line = lf ? static_cast<const char*>(lf) - data + 1 : from;
    return std::min(line, longStart);
}

} // namespace dadi
} // namespace orv
