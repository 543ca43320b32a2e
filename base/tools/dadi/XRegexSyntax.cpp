/*
 * Splits the text of a regular expression into a flat list of items, without compiling or matching
 * anything. One cursor runs over the pattern: the main loop looks at the character under it and
 * hands over to the reader for escapes, classes, groups or counts, which moves the cursor past
 * what it took and appends items with their range in the pattern. Open groups are kept on two
 * stacks that grow and shrink together, one with the options to restore and one with the item to
 * link to its closing parenthesis. Whatever is not understood makes the whole reading fail instead
 * of being guessed at.
 */
#include "XRegexSyntax.h"

#include <cstring>

namespace orv {
namespace dadi {

namespace {

bool isAsciiLetter(uint c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(uint c)
{
    return c >= '0' && c <= '9';
}

// ASCII only, so a group name with any other letter is refused by nameEnd.
bool isWordChar(uint c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '_';
}

// The -1 for anything else also ends the digit loops at the end of the pattern, where at() gives
// 0.
int hexValue(uint c)
{
    if (isAsciiDigit(c))
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Good for one read(): the cursor and the options are not reset there. It keeps references to the
// pattern and the list, so both must outlive it.
class RegexReader
{
public:
    RegexReader(const QString& p, std::vector<XRegexItem>& items) : p(p), n(p.size()), items(items) {}

    bool read();

private:
    struct Options
    {
        bool caseless = false;
        bool extended = false;
    };

    // Gives 0 past the end, so looking ahead needs no bounds check. A NUL in the pattern looks the
    // same, so loops that must tell the two apart compare with n.
    uint at(int i) const { return i < n ? p[i].unicode() : 0; }
    // The code point at i and the index after it.
    uint codePoint(int i, int& next) const;
    void skipExtended();
    bool readEscape();
    bool readClass();
    bool readOpen();
    bool readCount();
    bool applyOptions(const QString& letters, Options& o) const;
    void add(XRegexItem::Kind kind, int begin, int end, uint ch = 0);
    // "name>" style: index one past the closing char c after a run of word characters from i, or -1
    int nameEnd(int i, uint close) const;

    const QString& p;
    const int n;
    std::vector<XRegexItem>& items;
    int i = 0;
    Options options;
    std::vector<Options> saved; // the options outside each open group
    std::vector<int> opens;     // the items of the open groups
};

// The index is taken by value, so a caller may pass the cursor as both arguments. A surrogate
// without its partner is returned as it is and takes one unit.
uint RegexReader::codePoint(int i, int& next) const
{
    const QChar c = p[i];
    if (c.isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate()) {
        next = i + 2;
        return QChar::surrogateToUcs4(c, p[i + 1]);
    }
    next = i + 1;
    return c.unicode();
}

// The item gets the case option in force now, so the order of add and a change of options matters.
// Fields that only some kinds use are set by the caller through items.back().
void RegexReader::add(XRegexItem::Kind kind, int begin, int end, uint ch)
{
    XRegexItem item;
    item.kind = kind;
    item.begin = begin;
    item.end = end;
    item.ch = ch;
    item.caseless = options.caseless;
    items.push_back(item);
}

// For "(?<ab>" with j = 3 the run stops at 5, on ">", and 6 is returned. An empty name gives -1.
int RegexReader::nameEnd(int j, uint close) const
{
    const int start = j;
    while (j < n && isWordChar(at(j)))
        ++j;
    return j > start && at(j) == close ? j + 1 : -1;
}

// Runs only between items, so blanks inside a class or after a backslash are kept.
void RegexReader::skipExtended()
{
    while (i < n) {
        const uint c = at(i);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            ++i;
        } else if (c == '#') {
            // Stops on the line feed, which the next turn skips as white space.
            while (i < n && at(i) != '\n')
                ++i;
        } else {
            return;
        }
    }
}

// Changes o letter by letter, so o may be half changed when this returns false; callers pass a
// copy. "i-x" turns caseless on and extended off. The letters m, s, n, U and J are accepted but
// leave o as it is.
bool RegexReader::applyOptions(const QString& letters, Options& o) const
{
    bool off = false;
    for (int k = 0; k < letters.size(); ++k) {
        const uint c = letters[k].unicode();
        if (c == '^') {
            if (k != 0)
                return false;
            o.caseless = o.extended = false;
        } else if (c == '-') {
            off = true;
        } else if (c == 'i') {
            o.caseless = !off;
        } else if (c == 'x') {
            o.extended = !off;
        } else if (!std::strchr("msnUJ", static_cast<char>(c)) || c == 0) {
            // strchr also finds the terminating NUL, hence the separate test for 0.
            return false;
        }
    }
    return true;
}

// The order of the tests counts: "\0" goes before the other digits, and the letters with a meaning
// of their own go before the branch that takes any ASCII letter.
bool RegexReader::readEscape()
{
    const int begin = i;
    if (i + 1 >= n)
        return false;
    const uint e = at(i + 1);
    i += 2;
    if (e == 'Q') {
        // the text up to "\E" (or the end) stands for itself
        const int close = p.indexOf(QLatin1String("\\E"), i);
        const int stop = close < 0 ? n : close;
        while (i < stop) {
            const int from = i;
            const uint c = codePoint(i, i);
            // Each character is an item of its own, so in "\Qab\E+" the count follows the item of
            // "b" alone.
            add(XRegexItem::Char, from, i, c);
        }
        i = close < 0 ? n : close + 2;
        return true;
    }
    if (e == 'E')
        return true; // an "\E" without "\Q"
    if (e == 'x' || e == 'o') {
        uint value = 0;
        if (at(i) == '{') {
            const int close = p.indexOf(QLatin1Char('}'), i);
            if (close < 0)
                return false;
            for (int k = i + 1; k < close; ++k) {
                const int v = e == 'x' ? hexValue(at(k)) : (at(k) >= '0' && at(k) <= '7' ? int(at(k) - '0') : -1);
                if (v < 0)
                    return false;
                // "\x{41}" gives 4 * 16 + 1 = 65.
                value = value * (e == 'x' ? 16 : 8) + static_cast<uint>(v);
            }
            i = close + 1;
        } else if (e == 'x') {
            // Takes two digits at most and may take none: "\x4g" is the character 4 followed by a
            // "g", and a bare "\x" is the character 0.
            for (int k = 0; k < 2 && hexValue(at(i)) >= 0; ++k)
                value = value * 16 + static_cast<uint>(hexValue(at(i++)));
        } else {
            return false;
        }
        add(XRegexItem::Char, begin, i, value);
        return true;
    }
    if (e == 'c') {
        if (i >= n)
            return false;
        // a lower-case letter as its capital, then bit 6 flipped: \c? is DEL, \c/ is "o"
        const uint c = at(i) >= 'a' && at(i) <= 'z' ? at(i) - 32 : at(i);
        add(XRegexItem::Char, begin, i + 1, c ^ 0x40);
        ++i;
        return true;
    }
    if (e == '0') {
        // At most two octal digits follow the zero: "\012" is 1 * 8 + 2 = 10, and "\08" is the
        // character 0 followed by an "8".
        uint value = 0;
        for (int k = 0; k < 2 && at(i) >= '0' && at(i) <= '7'; ++k)
            value = value * 8 + (at(i++) - '0');
        add(XRegexItem::Char, begin, i, value);
        return true;
    }
    if (isAsciiDigit(e)) {
        while (isAsciiDigit(at(i)))
            ++i;
        // ch holds only the first digit; the whole number is found through the item's range.
        add(XRegexItem::Escape, begin, i, e); // a back reference (or an octal character)
        return true;
    }
    // The two strings run in parallel: the position of the letter in the first picks the value in
    // the second, so they must keep the same order. The test of e for 0 keeps strchr from matching
    // the terminator.
    const char* controls = "aefnrt";
    const char* controlValues = "\a\x1b\f\n\r\t";
    if (const char* c = e < 0x80 && e ? std::strchr(controls, static_cast<char>(e)) : nullptr) {
        add(XRegexItem::Char, begin, i, static_cast<uint>(controlValues[c - controls]));
        return true;
    }
    if (e == 'p' || e == 'P' || e == 'N' || e == 'k' || e == 'g') {
        const uint open = at(i);
        const bool braced = open == '{' || ((e == 'k' || e == 'g') && (open == '<' || open == '\''));
        XRegexItem::Kind kind = XRegexItem::Escape;
        if (braced) {
            const uint close = open == '{' ? '}' : open == '<' ? '>' : '\'';
            const int end = p.indexOf(QChar(close), i + 1);
            if (end < 0)
                return false;
            // "\g<name>" and "\g'name'" call a group as a subroutine, while "\g{name}" refers back
            // to what it matched.
            if (e == 'g' && open != '{')
                kind = XRegexItem::Call;
            i = end + 1;
        } else if (e == 'p' || e == 'P') {
            if (i >= n)
                return false;
            ++i; // one letter: "\pL"
        } else if (e == 'g') {
            if (at(i) == '-' || at(i) == '+')
                ++i;
            if (!isAsciiDigit(at(i)))
                return false;
            while (isAsciiDigit(at(i)))
                ++i;
        } else if (e == 'k') {
            return false;
        }
        add(kind, begin, i, e);
        return true;
    }
    if (isAsciiLetter(e)) {
        // Classes such as "\d" and assertions such as "\b" end up here alike; ch tells them apart.
        add(XRegexItem::Escape, begin, i, e);
        return true;
    }
    int next = 0;
    // The cursor is already past the escaped unit, so this steps back to it: a character outside
    // the BMP is then read as its whole surrogate pair.
    const uint c = codePoint(i - 1, next);
    i = next;
    add(XRegexItem::Char, begin, i, c);
    return true;
}

// Only looks for the end of the class and adds it as one item; what it contains has to be read
// from the item's range. The cursor does not move on failure.
bool RegexReader::readClass()
{
    const int begin = i;
    int j = i + 1;
    if (at(j) == '^')
        ++j;
    // A "]" in first place stands for itself, so "[]a]" is one class.
    if (at(j) == ']')
        ++j;
    while (j < n) {
        const uint c = at(j);
        if (c == '\\') {
            if (at(j + 1) == 'Q') {
                const int e = p.indexOf(QLatin1String("\\E"), j + 2);
                j = e < 0 ? n : e + 2;
            } else {
                // Skips the escaped character, so that "\]" does not end the class. A backslash at
                // the very end takes j past n, and the class is refused as unclosed.
                j += 2;
            }
        } else if (c == '[' && (at(j + 1) == ':' || at(j + 1) == '.' || at(j + 1) == '=')) {
            // "[:name:]", "[:^name:]"
            int k = j + 2;
            if (at(k) == '^')
                ++k;
            const int nameStart = k;
            while (at(k) >= 'a' && at(k) <= 'z')
                ++k;
            // Without a complete name, as in "[[:]", the class is refused.
            if (k == nameStart || at(k) != ':' || at(k + 1) != ']')
                return false;
            // Goes past the "]" of ":]", which would otherwise be taken for the end of the class.
            j = k + 2;
        } else if (c == ']') {
            i = j + 1;
            add(XRegexItem::Class, begin, i);
            return true;
        } else {
            ++j;
        }
    }
    return false;
}

// Verbs, comments, calls and option settings are complete here and open nothing. Each other form
// pushes one entry on saved and one on opens, which the ")" in read() pops.
bool RegexReader::readOpen()
{
    const int begin = i;
    XRegexItem item;
    item.kind = XRegexItem::Open;
    item.begin = begin;
    if (at(i + 1) == '*') {
        const int close = p.indexOf(QLatin1Char(')'), i);
        if (close < 0)
            return false;
        i = close + 1;
        add(XRegexItem::Verb, begin, i);
        return true;
    }
    if (at(i + 1) != '?') {
        i += 1;
        item.group = XRegexItem::Plain;
    } else {
        const uint k = at(i + 2);
        const uint k2 = at(i + 3);
        if (k == '#') {
            const int close = p.indexOf(QLatin1Char(')'), i);
            if (close < 0)
                return false;
            i = close + 1; // a comment: no item
            return true;
        }
        if (k == ':' || k == '|' || k == '>' || k == '=' || k == '!') {
            item.group = static_cast<char>(k);
            i += 3;
        } else if (k == '<' && (k2 == '=' || k2 == '!')) {
            item.group = k2 == '=' ? XRegexItem::Behind : XRegexItem::NotBehind;
            i += 4;
        } else if (k == '<' || k == '\'' || (k == 'P' && k2 == '<')) {
            // Look-behinds also start with "(?<" and have to be tested before this. The name
            // starts one unit later in "(?P<name>" than in "(?<name>".
            const int from = k == 'P' ? i + 4 : i + 3;
            const int end = nameEnd(from, k == '\'' ? '\'' : '>');
            if (end < 0)
                return false;
            item.group = XRegexItem::Named;
            i = end;
        } else if (k == 'P' && (k2 == '=' || k2 == '>')) {
            const int end = nameEnd(i + 4, ')');
            if (end < 0)
                return false;
            i = end;
            // "(?P=name)" gets the same kind and ch as "\k{name}".
            add(k2 == '=' ? XRegexItem::Escape : XRegexItem::Call, begin, i, k2 == '=' ? 'k' : 0);
            return true;
        } else if (k == 'R' || k == '&' || k == '+' || k == '-' || isAsciiDigit(k)) {
            if (k == '-' && !isAsciiDigit(k2)) {
                // options that start with "-"
            } else {
                const int close = p.indexOf(QLatin1Char(')'), i);
                if (close < 0)
                    return false;
                i = close + 1;
                add(XRegexItem::Call, begin, i);
                return true;
            }
        } else if (k == '(') {
            item.group = XRegexItem::Condition;
            // The item covers just "(?" and the cursor stays on the second parenthesis, so
            // "(?(1)a|b)" gives two Open items, the inner one closed after the "1".
            i += 2; // the condition is read as a group of its own
        } else if (k == 'C') {
            return false; // callouts
        }
        // The cursor has not moved, so no form above took the group.
        if (i == begin) {
            // option letters, then ")" or ":"
            int j = i + 2;
            while (j < n && at(j) != ')' && at(j) != ':')
                ++j;
            if (j >= n)
                return false;
            const QString letters = p.mid(i + 2, j - i - 2);
            // Worked out on a copy, so refused letters leave the current options alone.
            Options changed = options;
            if (!applyOptions(letters, changed))
                return false;
            if (at(j) == ')') {
                i = j + 1;
                add(XRegexItem::Options, begin, i);
                items.back().letters = letters;
                // Set after add, so the item itself carries the case option from before it.
                // Nothing is pushed: the change lasts until the ")" of the enclosing group
                // restores that group's outer options.
                options = changed;
                return true;
            }
            item.group = XRegexItem::WithOptions;
            item.letters = letters;
            i = j + 1;
            item.end = i;
            item.caseless = options.caseless;
            // The outer options are saved before the changed ones take effect, so "(?i:a)b" reads
            // "a" as caseless and "b" as before.
            saved.push_back(options);
            opens.push_back(static_cast<int>(items.size()));
            items.push_back(item);
            options = changed;
            return true;
        }
    }
    item.end = i;
    item.caseless = options.caseless;
    saved.push_back(options);
    // The size before the push is the index the item is about to get.
    opens.push_back(static_cast<int>(items.size()));
    items.push_back(item);
    return true;
}

// Returns false only for a "{" that starts no count, such as "{,5}" or "{x}", with the cursor
// unmoved and no item added, so that read() can take it as a plain character. Of the bounds only
// the lower one is kept: "{2,4}+" gives minimum 2 and possessive.
bool RegexReader::readCount()
{
    const int begin = i;
    const uint c = at(i);
    int minimum = 0;
    if (c == '{') {
        int j = i + 1;
        const int digits = j;
        while (isAsciiDigit(at(j)))
            ++j;
        // Five digits at most, so toInt cannot overflow.
        if (j == digits || j - digits > 5)
            return false;
        minimum = p.mid(digits, j - digits).toInt();
        if (at(j) == ',') {
            ++j;
            while (isAsciiDigit(at(j)))
                ++j;
        }
        if (at(j) != '}')
            return false;
        i = j + 1;
    } else {
        minimum = c == '+' ? 1 : 0;
        ++i;
    }
    bool possessive = false;
    if (at(i) == '+') {
        possessive = true;
        ++i;
    } else if (at(i) == '?') {
        // The "?" of a lazy count is taken along unrecorded; left there, it would be read as a
        // second count.
        ++i;
    }
    add(XRegexItem::Count, begin, i);
    items.back().minimum = minimum;
    items.back().possessive = possessive;
    return true;
}

bool RegexReader::read()
{
    items.clear();
    while (true) {
        // Checked before each item, as an item such as "(?x)" or a ")" can change the option.
        if (options.extended)
            skipExtended();
        if (i >= n)
            break;
        const uint c = at(i);
        bool ok = true;
        switch (c) {
        case '\\':
            ok = readEscape();
            break;
        case '[':
            ok = readClass();
            break;
        case '(':
            ok = readOpen();
            break;
        case ')': {
            if (opens.empty())
                return false;
            const int open = opens.back();
            opens.pop_back();
            // Restored before the Close item is added, which thus carries the same case option as
            // its Open item.
            options = saved.back();
            saved.pop_back();
            add(XRegexItem::Close, i, i + 1);
            items.back().other = open;
            // Links the pair both ways: for "(a)" item 0 gets other = 2 and item 2 gets other = 0.
            items[static_cast<size_t>(open)].other = static_cast<int>(items.size()) - 1;
            ++i;
            break;
        }
        case '|':
            add(XRegexItem::Or, i, i + 1);
            ++i;
            break;
        case '^':
            add(XRegexItem::LineStart, i, i + 1);
            ++i;
            break;
        case '$':
            add(XRegexItem::LineEnd, i, i + 1);
            ++i;
            break;
        case '.':
            add(XRegexItem::Any, i, i + 1);
            ++i;
            break;
        case '*':
        case '+':
        case '?':
            ok = readCount();
            break;
        case '{': {
            const int from = i;
            if (!readCount()) {
                i = from + 1; // no count: a "{" that stands for itself
                add(XRegexItem::Char, from, i, '{');
            }
            break;
        }
        default: {
            const int from = i;
            const uint cp = codePoint(i, i);
            add(XRegexItem::Char, from, i, cp);
            break;
        }
        }
        if (!ok)
            return false;
    }
    // A group still open at the end makes the pattern refused.
    return opens.empty();
}

} // namespace

// True does not mean that the pattern compiles: "*a" is read as a count and a character. On false
// items keeps what was read up to then, so check the result before using them.
bool readRegex(const QString& p, std::vector<XRegexItem>& items)
{
    RegexReader reader(p, items);
    return reader.read();
}

} // namespace dadi
} // namespace orv
