#include "XRegexScreen.h"

#include "XRegexSyntax.h"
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

// Option letters of "(?letters)" or "(?letters:" that keep how lines are seen: multi-line stays
// on, no extended mode, no reset.
bool optionsServe(const QString& letters)
{
    bool off = false;
    for (const QChar ch : letters) {
        const ushort c = ch.unicode();
        if (c == '-') {
            off = true;
        } else if (c == 'm') {
            if (off)
                return false;
        } else if (c != 'i' && c != 's' && c != 'n' && c != 'U' && c != 'J') {
            return false;
        }
    }
    return true;
}

} // namespace

bool XRegexScreen::servesLines(const QString& p, bool sentences)
{
    std::vector<XRegexItem> items;
    return readRegex(p, items) && servesLines(items, sentences);
}

bool XRegexScreen::servesLines(const std::vector<XRegexItem>& items, bool sentences)
{
    // PCRE2 (10.42) misses "(?=b)^b" in multi-line mode: no "^" with a look-around
    bool lineStart = false;
    bool lookAround = false;
    for (const XRegexItem& item : items) {
        switch (item.kind) {
        case XRegexItem::Escape:
            if (std::strchr("AzZGCKXR", static_cast<char>(item.ch)) && item.ch != 0)
                return false;
            if (item.ch == 'B' && sentences)
                return false;
            break;
        case XRegexItem::Open:
            switch (item.group) {
            case XRegexItem::Plain:
            case XRegexItem::NonCapturing:
            case XRegexItem::BranchReset:
            case XRegexItem::Named:
                break;
            case XRegexItem::Ahead:
            case XRegexItem::Behind:
                lookAround = true;
                break;
            case XRegexItem::WithOptions:
                if (!optionsServe(item.letters))
                    return false;
                break;
            default:
                return false; // negative look-arounds, atomic groups, conditions
            }
            break;
        case XRegexItem::Options:
            if (!optionsServe(item.letters))
                return false;
            break;
        case XRegexItem::Verb:
        case XRegexItem::Call:
            return false;
        case XRegexItem::Count:
            if (item.possessive)
                return false;
            break;
        case XRegexItem::LineStart:
        case XRegexItem::LineEnd:
            if (sentences)
                return false;
            lineStart = lineStart || item.kind == XRegexItem::LineStart;
            break;
        default:
            break;
        }
    }
    return !(lineStart && lookAround);
}

XRegexScreen::XRegexScreen(const QString& pattern) : pattern(pattern)
{
    std::vector<XRegexItem> items;
    if (!readRegex(pattern, items))
        return;
    forLines = servesLines(items, false);
    forSentences = forLines && servesLines(items, true);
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
    const bool caseless = std::any_of(items.begin(), items.end(), [](const XRegexItem& item) { return item.caseless; });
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
