#include "XRegexScreen.h"

#include "XRegexSyntax.h"
#include "XTextBytes.h"

#include <orv/dadi/XRam.h>
#include <orv/dadi/XRamLayer.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QByteArray>

#include <algorithm>
#include <cctype>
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

    explicit ThreadMatch(size_t stackMax)
    {
        data = pcre2_match_data_create(1, nullptr);
        context = pcre2_match_context_create(nullptr);
        stack = pcre2_jit_stack_create(32 << 10, stackMax, nullptr);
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
    thread_local ThreadMatch match(1 << 20);
    return match;
}

// For single lines: the stack is bounded as the decoded line's engine bounds it, so both give up
// alike.
ThreadMatch& threadLineMatch()
{
    thread_local ThreadMatch match(512 << 10);
    return match;
}

// One match. Text checked for UTF-8 goes to the JIT's own entry, which skips pcre2_match's checks
// of its arguments (a cost per call that counts where every line matches); anything the JIT
// does not take goes through pcre2_match.
int matchOnce(const pcre2_code* code, bool jit, PCRE2_SPTR text, PCRE2_SIZE length, PCRE2_SIZE offset, uint32_t options,
              ThreadMatch& m)
{
    if (jit && (options & PCRE2_NO_UTF_CHECK) && !(options & PCRE2_ANCHORED)) {
        const int rc = pcre2_jit_match(code, text, length, offset, options & ~PCRE2_NO_UTF_CHECK, m.data, m.context);
        if (rc != PCRE2_ERROR_JIT_BADOPTION)
            return rc;
    }
    return pcre2_match(code, text, length, offset, options, m.data, m.context);
}

// The next match of a global match from offset: after an empty match a non-empty one at the same
// place, else one a character further on, as the engine's own global match goes on. With inOne
// (no \G, no verb: one may end the search where it fails, or lock out empty matches) and the JIT,
// that is one search from offset that locks out an empty match at its start only.
int matchNext(const pcre2_code* code, bool jit, PCRE2_SPTR text, PCRE2_SIZE length, PCRE2_SIZE& offset,
              uint32_t options, bool afterEmpty, bool inOne, ThreadMatch& m)
{
    if (!afterEmpty)
        return matchOnce(code, jit, text, length, offset, options, m);
    if (jit && inOne)
        return matchOnce(code, jit, text, length, offset, options | PCRE2_NOTEMPTY_ATSTART, m);
    const int rc =
        pcre2_match(code, text, length, offset, options | PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED, m.data, m.context);
    if (rc != PCRE2_ERROR_NOMATCH || offset >= length)
        return rc;
    int units = 1;
    uint32_t cp = 0;
    offset +=
        static_cast<PCRE2_SIZE>(XTextBytes::step(text + offset, static_cast<long long>(length - offset), units, cp));
    return matchOnce(code, jit, text, length, offset, options, m);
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

namespace {

// The option letters of "(?letters)" for a relaxed pattern: multi-line, extended mode (its white
// space and comments are gone) and resets are dropped, a case that is switched off stays as it
// was; false when not known.
bool relaxedOptions(const QString& letters, QString& out)
{
    QString on;
    QString off;
    bool turnOff = false;
    for (int k = 0; k < letters.size(); ++k) {
        const QChar c = letters[k];
        if (c == QLatin1Char('-')) {
            turnOff = true;
        } else if (c == QLatin1Char('x')) {
            if (k + 1 < letters.size() && letters[k + 1] == QLatin1Char('x'))
                return false; // white space in classes is dropped too
        } else if (c == QLatin1Char('s') || c == QLatin1Char('n') || c == QLatin1Char('U') || c == QLatin1Char('J')) {
            (turnOff ? off : on) += c;
        } else if (c == QLatin1Char('i') && !turnOff) {
            on += c;
        }
    }
    out = off.isEmpty() ? on : on + QLatin1Char('-') + off;
    return true;
}

} // namespace

namespace {

bool capturing(const XRegexItem& item)
{
    return item.kind == XRegexItem::Open && (item.group == XRegexItem::Plain || item.group == XRegexItem::Named);
}

bool lookAround(const XRegexItem& item)
{
    return item.kind == XRegexItem::Open
           && (item.group == XRegexItem::Ahead || item.group == XRegexItem::NotAhead || item.group == XRegexItem::Behind
               || item.group == XRegexItem::NotBehind);
}

// True when the groups of the look-arounds a relaxed pattern drops can stand as empty groups that
// keep the number of every later group: nothing refers to one of them, no option or branch
// reset changes how they are numbered.
bool droppedGroupsKeepNumbers(const QString& p, const std::vector<XRegexItem>& items)
{
    std::vector<bool> dropped; // by group number - 1
    bool droppedNamed = false;
    for (size_t i = 0; i < items.size(); ++i) {
        const XRegexItem& item = items[i];
        if (lookAround(item)) {
            for (size_t k = i + 1; k < static_cast<size_t>(item.other); ++k) {
                if (capturing(items[k])) {
                    dropped.push_back(true);
                    droppedNamed = droppedNamed || items[k].group == XRegexItem::Named;
                }
            }
            i = static_cast<size_t>(item.other);
        } else if (capturing(item)) {
            dropped.push_back(false);
        }
    }
    if (std::find(dropped.begin(), dropped.end(), true) == dropped.end())
        return true;
    int opened = 0; // capturing groups opened before the item
    for (size_t i = 0; i < items.size(); ++i) {
        const XRegexItem& item = items[i];
        if (lookAround(item)) {
            for (size_t k = i + 1; k < static_cast<size_t>(item.other); ++k)
                opened += capturing(items[k]) ? 1 : 0;
            i = static_cast<size_t>(item.other);
            continue;
        }
        if (capturing(item))
            ++opened;
        if ((item.kind == XRegexItem::Open && item.group == XRegexItem::BranchReset)
            || ((item.kind == XRegexItem::Options
                 || (item.kind == XRegexItem::Open && item.group == XRegexItem::WithOptions))
                && item.letters.contains(QLatin1Char('n'))))
            return false;
        if (item.kind != XRegexItem::Escape
            || !(item.ch == 'g' || item.ch == 'k' || (item.ch >= '1' && item.ch <= '9')))
            continue;
        // a reference: "\2", "\g2", "\g{2}", "\g{-1}", or by name
        QString ref = p.mid(item.begin + 2, item.end - item.begin - 2);
        if (item.ch >= '1' && item.ch <= '9')
            ref = p.mid(item.begin + 1, item.end - item.begin - 1);
        if (ref.startsWith(QLatin1Char('{')) && ref.endsWith(QLatin1Char('}')))
            ref = ref.mid(1, ref.size() - 2);
        bool number = false;
        int at = ref.toInt(&number);
        if (!number || item.ch == 'k') {
            if (droppedNamed)
                return false; // a name, perhaps of a dropped group
            continue;
        }
        if (ref.startsWith(QLatin1Char('-')))
            at = opened + 1 + at;
        if (at >= 1 && at <= static_cast<int>(dropped.size()) && dropped[static_cast<size_t>(at - 1)])
            return false;
    }
    return true;
}

} // namespace

QString XRegexScreen::relaxed(const QString& p, const std::vector<XRegexItem>& items)
{
    if (!droppedGroupsKeepNumbers(p, items))
        return QString();
    QString out(QLatin1String(""));
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        const XRegexItem& item = items[i];
        const QString text = p.mid(item.begin, item.end - item.begin);
        bool dropped = false;
        switch (item.kind) {
        case XRegexItem::Open:
            switch (item.group) {
            case XRegexItem::Ahead:
            case XRegexItem::NotAhead:
            case XRegexItem::Behind:
            case XRegexItem::NotBehind:
                // a look-around holds anywhere; an empty group for each of its groups keeps the
                // numbers of the later ones
                for (size_t k = i + 1; k < static_cast<size_t>(item.other); ++k) {
                    if (capturing(items[k]))
                        out += QLatin1String("()");
                }
                i = static_cast<size_t>(item.other);
                dropped = true;
                break;
            case XRegexItem::Atomic:
                out += QLatin1String("(?:");
                break;
            case XRegexItem::WithOptions: {
                QString letters;
                if (!relaxedOptions(item.letters, letters))
                    return QString();
                out += QLatin1String("(?") + letters + QLatin1Char(':');
                break;
            }
            case XRegexItem::Condition:
                return QString();
            default:
                out += text;
                break;
            }
            break;
        case XRegexItem::Options: {
            QString letters;
            if (!relaxedOptions(item.letters, letters))
                return QString();
            if (!letters.isEmpty())
                out += QLatin1String("(?") + letters + QLatin1Char(')');
            break;
        }
        case XRegexItem::Escape:
            if (item.ch == 'A') {
                out += QLatin1Char('^'); // the text's start: a line's start
            } else if (item.ch == 'z' || item.ch == 'Z') {
                out += QLatin1Char('$');
            } else if (item.ch == 'G' || item.ch == 'K') {
                dropped = true;
            } else if (item.ch == 'C' || item.ch == 'X' || item.ch == 'R') {
                return QString();
            } else {
                out += text;
            }
            break;
        case XRegexItem::Verb:
        case XRegexItem::Call:
            return QString();
        case XRegexItem::Count:
            out += item.possessive ? text.left(text.size() - 1) : text; // possessive: greedy
            break;
        case XRegexItem::Char:
            // a quoted text or extended mode is gone: a character that is no letter or digit by its number
            if (item.ch < 0x80 && std::isalnum(static_cast<int>(item.ch)))
                out += QChar(static_cast<ushort>(item.ch));
            else
                out += QLatin1String("\\x{") + QString::number(item.ch, 16) + QLatin1Char('}');
            break;
        default:
            out += text;
            break;
        }
        if (dropped && i + 1 < n && items[i + 1].kind == XRegexItem::Count)
            ++i; // the count of what was dropped
    }
    return out;
}

namespace {

// True when the pattern text of one item, alone, consumes a line feed.
bool takesLineFeed(const QString& atom)
{
    const QByteArray bytes = atom.toUtf8();
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(bytes.constData()), static_cast<PCRE2_SIZE>(bytes.size()),
                      PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
    if (!code)
        return false; // a reference to a group: it holds what its group took
    pcre2_match_data* data = pcre2_match_data_create(1, nullptr);
    const int rc =
        data ? pcre2_match(code, reinterpret_cast<PCRE2_SPTR>("\n"), 1, 0, PCRE2_ANCHORED, data, nullptr) : -1;
    const bool takes = rc > 0 && pcre2_get_ovector_pointer(data)[1] == 1;
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    return takes;
}

// True when the class text is a class escape and its other case ("[\s\S]"): any character.
bool anyCharacter(const QString& text)
{
    if (text.size() != 6 || text[1] != QLatin1Char('\\') || text[3] != QLatin1Char('\\'))
        return false;
    const QChar a = text[2];
    const QChar b = text[4];
    return a.unicode() < 0x80 && QByteArray("sdwhvSDWHV").contains(static_cast<char>(a.unicode())) && a != b
           && a.toLower() == b.toLower();
}

// True when the screen's pattern (withinLines of p, which is read into items) matches no line
// feed nor looks across one: its global match over whole lines finds what a global match of p
// finds in each line alone. White space escapes take line feeds; a look-around at a line's edge
// sees the line beside it, which a line alone does not have; a verb's options are not the JIT
// entry's.
bool crossesNoLine(const QString& p, const std::vector<XRegexItem>& items)
{
    for (const XRegexItem& item : items) {
        if (item.kind == XRegexItem::Verb)
            return false;
        if (item.kind == XRegexItem::Escape && (item.ch == 's' || item.ch == 'v')
            && takesLineFeed(p.mid(item.begin, item.end - item.begin)))
            return false;
        if (item.kind == XRegexItem::Open
            && (item.group == XRegexItem::Ahead || item.group == XRegexItem::NotAhead
                || item.group == XRegexItem::Behind || item.group == XRegexItem::NotBehind))
            return false;
    }
    // "^" and "$" of the whole text are those of its lines only where a line ends at "\n" alone
    uint32_t newline = 0;
    return pcre2_config(PCRE2_CONFIG_NEWLINE, &newline) >= 0 && newline == PCRE2_NEWLINE_LF;
}

// True when "\n" may go first into the negated class text ("[^a]" as "[^\na]"): its first
// character keeps its meaning where it is no longer first. Not so for "]" and "-" (literal only
// there), for white space (dropped in extended mode, so what follows it would be first) nor for
// "\Q" and "\E" (quoting nothing, the same).
bool lineFeedFirst(const QString& text)
{
    if (text.size() < 4 || !text.startsWith(QLatin1String("[^")) || !text.endsWith(QLatin1Char(']')))
        return false;
    const ushort c = text[2].unicode();
    if (c == ']' || c == '-' || c == ' ' || (c >= '\t' && c <= '\r'))
        return false;
    return c != '\\' || (text[3] != QLatin1Char('Q') && text[3] != QLatin1Char('E'));
}

} // namespace

QString XRegexScreen::withinLines(const QString& p, const std::vector<XRegexItem>& items)
{
    QString out(QLatin1String(""));
    for (const XRegexItem& item : items) {
        const QString text = p.mid(item.begin, item.end - item.begin);
        switch (item.kind) {
        case XRegexItem::Any:
            out += QLatin1String("[^\\n]");
            break;
        case XRegexItem::Char:
            if (item.ch == '\n')
                out += QLatin1String("(?!)");
            else if (item.ch < 0x80 && std::isalnum(static_cast<int>(item.ch)))
                out += QChar(static_cast<ushort>(item.ch));
            else
                out += QLatin1String("\\x{") + QString::number(item.ch, 16) + QLatin1Char('}');
            break;
        case XRegexItem::Class:
            if (!takesLineFeed(text))
                out += text;
            else if (anyCharacter(text))
                out += QLatin1String("[^\\n]");
            else if (lineFeedFirst(text))
                out += QLatin1String("[^\\n") + text.mid(2);
            else
                out += QLatin1String("(?:(?!\\n)") + text + QLatin1Char(')');
            break;
        case XRegexItem::Escape:
            if (!takesLineFeed(text)) {
                out += text;
            } else if (item.ch == 's' || item.ch == 'v') {
                // white space stays: the engine knows it apart from \w, \d and the like (a class
                // made of it costs more); a match that takes a line feed by it is seen by the scan
                out += text;
            } else if (item.ch < 0x80 && std::strchr("DWHpP", static_cast<char>(item.ch)) && text.size() >= 2) {
                // the class of the other case, and the line feed, left out
                QString other = text;
                other[1] = QChar(other[1]).isUpper() ? QChar(other[1]).toLower() : QChar(other[1]).toUpper();
                out += QLatin1String("[^") + other + QLatin1String("\\n]");
            } else {
                out += QLatin1String("(?:(?!\\n)") + text + QLatin1Char(')');
            }
            break;
        case XRegexItem::Verb:
        case XRegexItem::Call:
            return QString();
        default:
            out += text;
            break;
        }
    }
    return out;
}

namespace {

// The pattern compiled for UTF-8 with options, and whether the JIT took it with jitOptions.
pcre2_code* compileBytes(const QByteArray& pattern, uint32_t options, uint32_t jitOptions, bool& jit)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.constData()), static_cast<PCRE2_SIZE>(pattern.size()),
                      PCRE2_UTF | options, &error, &offset, nullptr);
    jit = code && pcre2_jit_compile(code, jitOptions) == 0; // without JIT it still matches, more slowly
    return code;
}

// True when the pattern may hold a POSIX class ("[[:upper:]]"): with Unicode properties it is a
// property, which a caseless match leaves as it is, so it differs on ASCII text too.
bool posixClass(const QString& pattern)
{
    return pattern.contains(QLatin1String("[:"));
}

} // namespace

XRegexScreen::XRegexScreen(const QString& pattern) : pattern(pattern)
{
    std::vector<XRegexItem> items;
    if (!readRegex(pattern, items))
        return;
    // \C is one code unit: a byte here, a UTF-16 unit in the decoded line
    if (std::none_of(items.begin(), items.end(),
                     [](const XRegexItem& item) { return item.kind == XRegexItem::Escape && item.ch == 'C'; })) {
        const QByteArray exact = pattern.toUtf8();
        const uint32_t jitOptions = PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD;
        lineCode = compileBytes(exact, PCRE2_UCP, jitOptions, lineJit);
        if (lineCode && !posixClass(pattern))
            asciiLineCode = compileBytes(exact, 0, jitOptions, asciiLineJit);
        // the options "(*NOTEMPTY)" and "(*NOTEMPTY_ATSTART)" set are applied by pcre2_match only
        const bool notEmpty = std::any_of(items.begin(), items.end(), [&](const XRegexItem& item) {
            return item.kind == XRegexItem::Verb && pattern.midRef(item.begin).startsWith(QLatin1String("(*NOTEMPTY"));
        });
        lineJit = lineJit && !notEmpty;
        asciiLineJit = asciiLineJit && !notEmpty;
        emptyInOne = std::none_of(items.begin(), items.end(), [](const XRegexItem& item) {
            return (item.kind == XRegexItem::Escape && item.ch == 'G') || item.kind == XRegexItem::Verb;
        });
    }
    forLines = servesLines(items, false);
    forSentences = forLines && servesLines(items, true);
    QString screened = pattern;
    std::vector<XRegexItem> relaxedItems;
    if (!forLines) {
        // a pattern that matches wherever this one does, and that the screen can take
        screened = relaxed(pattern, items);
        if (screened.isNull() || !readRegex(screened, relaxedItems))
            return;
        forLines = servesLines(relaxedItems, false);
        forSentences = forLines && servesLines(relaxedItems, true);
        if (!forLines)
            return;
        relaxedPattern = screened;
    }
    // A line matched alone holds no line feed: a screen's match that took one would only cost
    // more, up to the end of the text for each line it names.
    screened = withinLines(screened, relaxedPattern.isNull() ? items : relaxedItems);
    if (screened.isNull())
        return;
    const QByteArray bytes = screened.toUtf8();
    code = compileBytes(bytes, PCRE2_UCP | PCRE2_MULTILINE, PCRE2_JIT_COMPLETE, codeJit);
    if (!code)
        return;
    if (!posixClass(pattern))
        asciiCode = compileBytes(bytes, PCRE2_MULTILINE, PCRE2_JIT_COMPLETE, asciiCodeJit);
    wholeText = lineCode && relaxedPattern.isNull() && crossesNoLine(pattern, items);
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
    // Without a first code unit a match may be tried at every start of a line and run on to its
    // end: only the lines that hold a byte every match holds are matched, each as a text of its
    // own, as the engine does with a single line.
    uint32_t first = 0;
    byLine = !required.empty() && pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &first) == 0 && first == 0;
    // the engine finds the byte only in short texts: in a long one every start is tried
    wholeText = wholeText && !byLine;
}

XRegexScreen::~XRegexScreen()
{
    pcre2_code_free(code);
    pcre2_code_free(lineCode);
    pcre2_code_free(asciiCode);
    pcre2_code_free(asciiLineCode);
}

bool XRegexScreen::servesLineBytes(const QRegularExpression& regEx) const
{
    return lineCode && regEx.patternOptions() == QRegularExpression::UseUnicodePropertiesOption
           && regEx.pattern() == pattern;
}

bool XRegexScreen::matchLine(const char* data, long long begin, long long end, std::vector<XRam>& out, size_t limit,
                             unsigned long long& notMarked, bool utf8, bool ascii) const
{
    ThreadMatch& m = threadLineMatch();
    if (!lineCode || !m.data)
        return false;
    const size_t kept = out.size();
    const PCRE2_SPTR text = reinterpret_cast<PCRE2_SPTR>(data + begin);
    const PCRE2_SIZE length = static_cast<PCRE2_SIZE>(end - begin);
    PCRE2_SIZE offset = 0;
    // the first match checks the line for UTF-8; a line that is not all UTF-8 is decoded
    uint32_t check = utf8 || ascii ? PCRE2_NO_UTF_CHECK : 0;
    const Way way = lineWay(ascii);
    bool afterEmpty = false;
    unsigned long long counted = 0; // matches past the limit
    while (true) {
        const int rc = matchNext(way.code, way.jit, text, length, offset, check, afterEmpty, emptyInOne, m);
        check = PCRE2_NO_UTF_CHECK;
        if (rc == PCRE2_ERROR_NOMATCH)
            break;
        if (rc < 0) {
            out.resize(kept); // not UTF-8, or the engine gave up
            return false;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m.data);
        const PCRE2_SIZE at = ovector[0];
        // \K may end a match before its start: its length counts as 0
        const PCRE2_SIZE stop = std::max(ovector[1], at);
        afterEmpty = stop == at;
        offset = stop;
        if (!XRamLayer::appendMark(out, limit, begin + static_cast<long long>(at),
                                   begin + static_cast<long long>(stop)))
            ++counted;
    }
    notMarked += counted;
    return true;
}

long long XRegexScreen::matchText(const char* data, long long begin, long long end, std::vector<XRam>& out,
                                  size_t limit, unsigned long long& notMarked, bool ascii) const
{
    ThreadMatch& m = threadLineMatch();
    if (!wholeText || !m.data)
        return begin;
    const PCRE2_SPTR text = reinterpret_cast<PCRE2_SPTR>(data);
    const PCRE2_SIZE length = static_cast<PCRE2_SIZE>(end);
    PCRE2_SIZE offset = static_cast<PCRE2_SIZE>(begin);
    const Way way = screenWay(ascii);
    bool afterEmpty = false;
    unsigned long long counted = 0;
    // the line of the last match and what its matches added: taken back when the engine gives up
    // on it, as the line is then matched alone
    long long line = begin;
    size_t lineKept = out.size();
    unsigned long long lineCounted = 0;
    long long lastEnd = begin;
    while (true) {
        const int rc =
            matchNext(way.code, way.jit, text, length, offset, PCRE2_NO_UTF_CHECK, afterEmpty, emptyInOne, m);
        if (rc == PCRE2_ERROR_NOMATCH)
            break;
        if (rc < 0) {
            const long long at = static_cast<long long>(offset);
            const void* lf = at > lastEnd ? memrchr(data + lastEnd, '\n', static_cast<size_t>(at - lastEnd)) : nullptr;
            if (lf) {
                notMarked += counted;
                return static_cast<const char*>(lf) - data + 1;
            }
            out.resize(lineKept);
            notMarked += counted - lineCounted;
            return line;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m.data);
        const long long start = static_cast<long long>(ovector[0]);
        // \K may end a match before its start: its length counts as 0
        const long long stop = std::max(static_cast<long long>(ovector[1]), start);
        afterEmpty = stop == start;
        offset = static_cast<PCRE2_SIZE>(stop);
        if (start > lastEnd) {
            const void* lf = memrchr(data + lastEnd, '\n', static_cast<size_t>(start - lastEnd));
            if (lf) {
                line = static_cast<const char*>(lf) - data + 1;
                lineKept = out.size();
                lineCounted = 0;
            }
        }
        lastEnd = stop;
        // an empty line is not searched, nor the end of a text that ends with its last line feed
        if (start == line && (start == end || data[start] == '\n'))
            continue;
        if (!XRamLayer::appendMark(out, limit, start, stop)) {
            ++counted;
            ++lineCounted;
        }
    }
    notMarked += counted;
    return end;
}

bool XRegexScreen::matchWindow(const char* data, Window& w, std::vector<XRam>& out, size_t limit,
                               unsigned long long& notMarked) const
{
    ThreadMatch& m = threadLineMatch();
    if (!lineCode || !m.data)
        return false;
    const size_t kept = out.size();
    const PCRE2_SPTR text = reinterpret_cast<PCRE2_SPTR>(data + w.context);
    const PCRE2_SIZE length = static_cast<PCRE2_SIZE>(w.end - w.context);
    PCRE2_SIZE offset = static_cast<PCRE2_SIZE>(w.begin - w.context);
    // where the line goes on past the window, a match that more text could change is told as partial
    const uint32_t partial = w.goesOn ? PCRE2_PARTIAL_HARD : 0;
    uint32_t check = 0; // the first match checks the text for UTF-8
    bool afterEmpty = false;
    unsigned long long counted = 0;
    long long keptEnd = w.keptEnd;
    long long emptyAt = w.emptyAt;
    w.partialAt = -1;
    while (true) {
        const int rc = matchNext(lineCode, lineJit, text, length, offset, check | partial, afterEmpty, emptyInOne, m);
        check = PCRE2_NO_UTF_CHECK;
        if (rc == PCRE2_ERROR_NOMATCH)
            break;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m.data);
        if (rc == PCRE2_ERROR_PARTIAL) {
            w.partialAt = std::max(w.context + static_cast<long long>(ovector[0]), w.minStart);
            break;
        }
        if (rc < 0) {
            out.resize(kept); // not UTF-8, or the engine gave up
            return false;
        }
        const PCRE2_SIZE at = ovector[0];
        const PCRE2_SIZE stop = std::max(ovector[1], at);
        afterEmpty = stop == at;
        offset = stop;
        const long long start = w.context + static_cast<long long>(at);
        const long long end = w.context + static_cast<long long>(stop);
        if (start >= w.maxStart)
            break;
        if (start < w.minStart || end > w.maxEnd || (start == end && start == emptyAt))
            continue;
        if (!XRamLayer::appendMark(out, limit, start, end))
            ++counted;
        keptEnd = end;
        if (w.goesOn)
            emptyAt = start == end ? start : -1;
    }
    notMarked += counted;
    w.keptEnd = keptEnd;
    w.emptyAt = emptyAt;
    return true;
}

bool XRegexScreen::serves(const QRegularExpression& regEx, bool sentences) const
{
    return code && (sentences ? forSentences : forLines)
           && regEx.patternOptions() == QRegularExpression::UseUnicodePropertiesOption && regEx.pattern() == pattern;
}

namespace {

// The index of the first byte of data[0, size) that a copy changes: no part of a UTF-8 character,
// or the "\r" of "\r\n" or at the end; size when there is none. ascii tells whether the bytes
// before that are all ASCII.
long long firstChanged(const char* data, long long size, bool& ascii)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    long long first = size;
    ascii = true;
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
        ascii = false;
        i += step;
    }
    for (long long at = 0; at < first;) {
        const char* cr = static_cast<const char*>(std::memchr(data + at, '\r', static_cast<size_t>(first - at)));
        if (!cr)
            break;
        at = cr - data + 1;
        if (at == size || data[at] == '\n')
            return at - 1;
    }
    return first;
}

} // namespace

bool XRegexScreen::allUtf8(const char* data, long long size, bool* ascii)
{
    bool onlyAscii = false;
    const bool utf8 = firstChanged(data, size, onlyAscii) == size;
    if (ascii)
        *ascii = utf8 && onlyAscii;
    return utf8;
}

XRegexScreen::Scan::Scan(const XRegexScreen& screen, const char* data, long long size, long long longLine)
    : screen(screen), data(data), size(size), longLine(longLine)
{
    whole = XRegexScreen::allUtf8(data, size, &ascii);
    if (whole)
        none = !holdsRequired(data, size);
}

XRegexScreen::Scan::~Scan() = default;

bool XRegexScreen::Scan::holdsRequired(const char* bytes, long long length) const
{
    if (screen.required.empty())
        return true;
    for (char c : screen.required) {
        if (std::memchr(bytes, c, static_cast<size_t>(length)))
            return true;
    }
    return false;
}

void XRegexScreen::Scan::makePiece(long long begin, long long lineLimit)
{
    // whole lines from begin, up to kPiece bytes or a line longer than lineLimit
    long long end = begin;
    while (end < size && (end == begin || end - begin < kPiece)) {
        const void* lf = std::memchr(data + end, '\n', static_cast<size_t>(size - end));
        const long long lineEnd = lf ? static_cast<const char*>(lf) - data + 1 : size;
        if (end > begin && lineEnd - end - 1 > lineLimit)
            break;
        end = lineEnd;
    }
    pieceBegin = begin;
    pieceEnd = end;
    requiredAt[0] = requiredAt[1] = -1;
    copy.clear();
    shifts.clear();
    shifts.push_back(Shift{0, 0, 0});
    const long long length = end - begin;
    if (piecesNotCopied > 0 || dense(begin, std::min(length, kSample))) {
        // mostly bytes that are no UTF-8, here or in the pieces before: every line is matched as it is
        piecesNotCopied = std::max(0, piecesNotCopied - 1);
        pieceAll = true;
        pieceNone = false;
        return;
    }
    copy.resize(static_cast<size_t>(3 * length));
    char* const first = &copy[0];
    char* out = first;
    long long invalid = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    for (long long i = begin; i < end;) {
        if (i + 8 <= end) {
            // eight ASCII bytes without a CR at once
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            const uint64_t cr = w ^ 0x0D0D0D0D0D0D0D0Dull;
            if ((w & 0x8080808080808080ull) == 0 && ((cr - 0x0101010101010101ull) & ~cr & 0x8080808080808080ull) == 0) {
                std::memcpy(out, p + i, 8);
                out += 8;
                i += 8;
                continue;
            }
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            *out++ = b == '\r' && (i + 1 == size || p[i + 1] == '\n') ? '\n' : static_cast<char>(b);
            ++i;
            continue;
        }
        int units = 1;
        uint32_t cp = 0;
        const int step = XTextBytes::step(p + i, size - i, units, cp);
        if (step > 1) {
            std::memcpy(out, p + i, static_cast<size_t>(step));
            out += step;
        } else {
            ++invalid;
            Shift& last = shifts.back();
            const uint32_t at = static_cast<uint32_t>(i - begin);
            if (last.count > 0 && last.data + last.count == at)
                ++last.count;
            else
                shifts.push_back(Shift{static_cast<uint32_t>(out - first), at, 1});
            std::memcpy(out, "\xEF\xBF\xBD", 3); // U+FFFD
            out += 3;
        }
        i += step;
    }
    copy.resize(static_cast<size_t>(out - first));
    // many bytes that are no UTF-8: this piece and the next ones name every line
    pieceAll = invalid * kDense > length;
    if (pieceAll)
        piecesNotCopied = kDensePieces;
    pieceNone = !pieceAll && !holdsRequired(copy.data(), static_cast<long long>(copy.size()));
}

bool XRegexScreen::Scan::dense(long long begin, long long length) const
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    long long invalid = 0;
    for (long long i = begin; i < begin + length;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        int units = 1;
        uint32_t cp = 0;
        const int step = XTextBytes::step(p + i, size - i, units, cp);
        invalid += step == 1 ? 1 : 0;
        i += step;
    }
    return invalid * kDense > length;
}

long long XRegexScreen::Scan::toText(long long at) const
{
    if (whole)
        return at;
    const uint32_t rel = static_cast<uint32_t>(at - pieceBegin);
    auto it =
        std::upper_bound(shifts.begin(), shifts.end(), rel, [](uint32_t v, const Shift& s) { return v < s.data; });
    --it;
    const uint32_t into = rel - it->data;
    return into < it->count ? it->text + 3 * into : it->text + 3 * it->count + (into - it->count);
}

long long XRegexScreen::Scan::toData(long long at) const
{
    if (whole)
        return at;
    const uint32_t t = static_cast<uint32_t>(at);
    auto it = std::upper_bound(shifts.begin(), shifts.end(), t, [](uint32_t v, const Shift& s) { return v < s.text; });
    --it;
    const uint32_t into = t - it->text;
    const uint32_t rel = into < 3 * it->count ? it->data + into / 3 : it->data + it->count + (into - 3 * it->count);
    return pieceBegin + rel;
}

long long XRegexScreen::Scan::lineEndFrom(long long at) const
{
    const void* lf = std::memchr(data + at, '\n', static_cast<size_t>(size - at));
    return lf ? static_cast<const char*>(lf) - data : size;
}

bool XRegexScreen::Scan::mayHoldMatch(long long at) const
{
    // the bytes of the line as they are: only a byte that a copy leaves as it is can be looked for
    for (char c : screen.required) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return holdsRequired(data + at, lineEndFrom(at) - at);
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

long long XRegexScreen::Scan::nextRequired(const char* text, long long textSize, long long at)
{
    long long next = textSize;
    for (size_t k = 0; k < screen.required.size(); ++k) {
        long long& found = requiredAt[k];
        if (found < at) {
            const void* c = std::memchr(text + at, screen.required[k], static_cast<size_t>(textSize - at));
            found = c ? static_cast<const char*>(c) - text : textSize;
        }
        next = std::min(next, found);
    }
    return next;
}

long long XRegexScreen::Scan::matchLineByLine(const char* text, long long textSize, long long at)
{
    ThreadMatch& m = threadMatch();
    while (at < textSize) {
        const long long c = screen.byLine ? nextRequired(text, textSize, at) : at;
        if (c >= textSize)
            return -2;
        const void* before = c > at ? memrchr(text + at, '\n', static_cast<size_t>(c - at)) : nullptr;
        const long long lineStart = before ? static_cast<const char*>(before) - text + 1 : at;
        const void* lf = std::memchr(text + c, '\n', static_cast<size_t>(textSize - c));
        const long long lineEnd = lf ? static_cast<const char*>(lf) - text : textSize;
        // the text ends at the line's end: no match takes a line feed
        const Way way = screen.screenWay(ascii);
        const int rc =
            matchOnce(way.code, way.jit, reinterpret_cast<PCRE2_SPTR>(text), static_cast<PCRE2_SIZE>(lineEnd),
                      static_cast<PCRE2_SIZE>(lineStart), PCRE2_NO_UTF_CHECK, m);
        if (rc >= 0)
            return static_cast<long long>(pcre2_get_ovector_pointer(m.data)[0]);
        if (rc != PCRE2_ERROR_NOMATCH)
            return -1;
        at = lineEnd + 1;
    }
    return -2;
}

// The line of the first match from from in the text searched now; size when there is none; -1
// when the engine gave up.
long long XRegexScreen::Scan::matchFrom(long long from)
{
    ThreadMatch& m = threadMatch();
    if (!m.data)
        return -1;
    const char* text = whole ? data : copy.data();
    const long long textSize = whole ? size : static_cast<long long>(copy.size());
    long long at = 0;
    if (screen.byLine || crossed) {
        at = matchLineByLine(text, textSize, toText(from));
        if (at == -2)
            return size;
        if (at < 0)
            return -1;
    } else {
        const Way way = screen.screenWay(ascii);
        const int rc =
            matchOnce(way.code, way.jit, reinterpret_cast<PCRE2_SPTR>(text), static_cast<PCRE2_SIZE>(textSize),
                      static_cast<PCRE2_SIZE>(toText(from)), PCRE2_NO_UTF_CHECK, m);
        if (rc == PCRE2_ERROR_NOMATCH)
            return size;
        if (rc < 0)
            return -1;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m.data);
        at = static_cast<long long>(ovector[0]);
        // a match that ran past its line's end (through white space): from here on each line is
        // matched as a text of its own
        crossed = ovector[1] > ovector[0]
                  && std::memchr(text + at, '\n', static_cast<size_t>(ovector[1] - ovector[0])) != nullptr;
    }
    const long long start = std::max(from, toData(at));
    const void* lf = start > from ? memrchr(data + from, '\n', static_cast<size_t>(start - from)) : nullptr;
    return lf ? static_cast<const char*>(lf) - data + 1 : from;
}

long long XRegexScreen::Scan::nextLine(long long from)
{
    if (from >= size)
        return size;
    if (whole) {
        const long long longStart = size > longLine ? nextLongLine(from) : size;
        if (none)
            return longStart;
        const long long line = matchFrom(from);
        return line < 0 ? -1 : std::min(line, longStart);
    }
    // piece by piece: a long line is named, the lines between are copied and searched
    const long long lineLimit = std::min(longLine, kPieceLine);
    while (from < size) {
        if (from < pieceBegin || from >= pieceEnd) {
            const void* lf = std::memchr(data + from, '\n', static_cast<size_t>(size - from));
            const long long lineEnd = lf ? static_cast<const char*>(lf) - data : size;
            if (lineEnd - from > lineLimit) {
                // a line matched whole that holds no byte every match holds need not be
                if (lineEnd - from > longLine || mayHoldMatch(from))
                    return from;
                from = lineEnd + 1;
                continue;
            }
            makePiece(from, lineLimit);
        }
        if (pieceAll) {
            // every line that holds a byte every match holds
            while (from < pieceEnd && !mayHoldMatch(from))
                from = lineEndFrom(from) + 1;
            if (from < pieceEnd)
                return from;
            continue;
        }
        if (!pieceNone) {
            const long long line = matchFrom(from);
            if (line < 0 || line < size)
                return line;
        }
        from = pieceEnd;
    }
    return size;
}

} // namespace dadi
} // namespace orv
