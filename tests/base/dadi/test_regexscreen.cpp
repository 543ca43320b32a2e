#include "../../../base/tools/dadi/XRegexScreen.h"

#include <orv/dadi/XContentFilter.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

using orv::dadi::XContentFilter;
using orv::dadi::XRam;
using orv::dadi::XRamLayer;
using orv::dadi::XRegexScreen;

namespace {

struct Outcome
{
    std::string marks;
    unsigned long long hits = 0;
    bool incomplete = false;
};

Outcome searchRegex(const QString& pattern, XContentFilter::Scope scope, const QByteArray& text, bool byLine,
                    long long regexLine = XContentFilter::kRegexLine)
{
    XContentFilter f;
    f.scope = scope;
    f.regexByLine = byLine;
    f.regexLine = regexLine;
    EXPECT_TRUE(f.createSymbols(pattern, true)) << pattern.toStdString();
    const XRamLayer layer = f.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
    Outcome o;
    QStringList parts;
    for (const XRam& m : layer.arMarkRam)
        parts << QString("%1-%2").arg(m.start).arg(m.end);
    o.marks = parts.join(' ').toStdString();
    o.hits = layer.countHits();
    o.incomplete = layer.isIncomplete();
    return o;
}

// Lines of every kind the patterns below look at: a CRLF line, a line with trailing blanks,
// bytes that are no UTF-8, Cyrillic and German letters, the Kelvin sign and the long s (which
// fold to k and s), sentences, an empty line and a last line without a line feed.
const QByteArray kText = QByteArray("#include <linux/disk.h>\n"
                                    "static int foo_probe(void)\r\n"
                                    "Error 2024-01-02: disk DISK Disk errno\n"
                                    "the the cat. Cat sat. x.y\n"
                                    "trail  \n"
                                    "\xff\xfe bad \xc3 bytes \xc3\xa4 \xc3\x84rger \xc3\x9c"
                                    "ber\n"
                                    "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xd0\x9c\xd0\xb8\xd1\x80\r\n"
                                    "\n"
                                    "a\rb lone cr\n"
                                    "abc] first\n"
                                    "abc] second\n"
                                    "DIS\xe2\x84\xaa \xc5\xbftop \xc3\x84\n"
                                    "xyzy qxyzy abab ba error\n"
                                    "word word. end of text. x");

// Patterns of every kind: those the screen serves, and those that must go line by line.
const char* const kPatterns[] = {
    // anchors
    "^#include <linux/", "^the", "sat$", "\\)$", "^$", "^\\w+$", "x$", "r$", "^", "$", "\\.$", "^Cat", "[^x]+$",
    "\\s+$", "(?m)^\\w", "(?-m)^the", "(?s)l.{3}$",
    // words
    "\\bcat\\b", "\\Bat\\b", "\\b\\w{3}\\b", "\\.\\B", "\\B", "\\bx",
    // case, classes, alternations
    "(?i)disk",
    "(?i)\xc3\xbc"
    "ber",
    "[Dd]isk", "\\d{4}-\\d{2}-\\d{2}", "[^\\s]+\\.", "\\p{Lu}\\p{Ll}+", "[\\p{Cyrillic}]+", "err(or|no)",
    "(?i)err(or|no)|cat", "[[:alpha:]]+\\.", "\\x{FFFD}", ". bad", "a.b", "\\W\\W", "[\\x{80}-\\x{FFFF}]+", "\\r",
    "(?i)top", "(?i)\\bk", "(?i)\xc3\xa4", "\\p{Lu}\\p{Ll}+\xc3\xa4", "r\xc3\xa4", "(?i)dis(k)", "\\n", "\\s+\\w",
    "d\\s+t",
    // look-arounds
    "(?<=the )cat", "(?<!the )cat", "\\w+(?=\\.)", "(?!the)\\b\\w+", "t(?!\\s)", "(?<!\\S)\\w", "(?<=\\s)\\w",
    "(?=b)^b", "(?=t)^t", "\\w(?=\\s)",
    // text ends, verbs, atomic and possessive, calls
    "\\A\\w+", "\\w\\z", "x\\Z", "\\Gthe", "l\\s*+$", "(?>\\s*)$", "l\\s++$", "(*UCP)\\w+\\b", "(\\w)(?1)",
    "(?(?=t)the|cat)", "a\\Kb", "\\R", "\\X$", "\\Q(?!x)\\E", "(?x) t h e",
    // back-references, empty matches
    // words in German and Russian
    "\\b\xc3\x84rger\\b", "(?i)\\b\xc3\xa4rger\\b", "\\b\xd0\x9c\xd0\xb8\xd1\x80\\b", "\\w+\xd0\xb5\xd1\x82",
    "\\bber\\b", "\\W+\\w", "(\\w+)\\s+\\1\\b", "(?<w>\\w)\\k<w>", "(?P<q>o)(?P=q)", "x*", "\\b", "(?=a)", "a|", "(?:)",
    // classes that hold a line feed, "." in dot-all mode
    "[\\s\\S]+", "\\D+\\d", "[^ ]+ ", "(?s).+e", "\\p{Cc}", "[^@]+@", "\\W\\s*$", "(?<=\\s)\\w",
    // a comment or a quoted text that holds what would be syntax outside it, extended mode, verbs
    "(?#[)\\Aabc]", "(?#\\Q)\\Aabc", "\\Q[\\E\\Aabc]", "[\\Q]\\E]\\Aabc", "(?x) a b c \\] # [", "(?x)^ a b c # (?!",
    "a(*ACCEPT)bc", "(*ACCEPT)x", "(?#(?!)abc",
    // one code unit: a byte of the file, a UTF-16 unit of the decoded line
    "\\C\\C\\b", "\xd0\xbf\\C\\C",
    // empty matches after the start of their try
    "a\\K", "(?:a|\xd0\xbf)\\K",
    // a control escape of a character that is no letter, in a pattern that is screened relaxed
    "(?x)\\c/", "(?<!x)\\c/\\c2", "(?x)\\cA|\\c[|\\c`",
    // empty matches whose next hit starts where they end
    "ab\\K", "err\\K", "\\Ga|(?=a)", "(*NOTEMPTY_ATSTART)x*", "(?i)\\bthe\\K",
    // captures in look-arounds before a reference, by number and relative
    "(?!(q))x(y)(z)\\2", "(?<!(q))t(h)(e) t\\2", "(?=(x))x(y)(z)\\g{-2}", "(?=(x))\\w+\\1"};

const QRegularExpression::PatternOptions kUnicode = QRegularExpression::UseUnicodePropertiesOption;

const XContentFilter::Scope kScopes[] = {XContentFilter::File, XContentFilter::Paragraph, XContentFilter::Sentence};

std::string pcre2Marks(const QString& pattern, const QByteArray& text);

// Both ways give the same in every scope, and in Paragraph scope the marks of the engine's own
// global match over each line (\C aside: a code unit is a byte there, a UTF-16 unit here).
void expectSameAsByLine(const QString& pattern, const QByteArray& text, const std::string& what,
                        long long regexLine = XContentFilter::kRegexLine)
{
    for (XContentFilter::Scope scope : kScopes) {
        const Outcome screened = searchRegex(pattern, scope, text, false, regexLine);
        const Outcome byLine = searchRegex(pattern, scope, text, true, regexLine);
        const std::string name = "'" + pattern.toStdString() + "' scope " + std::to_string(int(scope)) + " " + what;
        EXPECT_EQ(screened.marks, byLine.marks) << name;
        EXPECT_EQ(screened.hits, byLine.hits) << name;
        EXPECT_EQ(screened.incomplete, byLine.incomplete) << name;
        if (scope == XContentFilter::Paragraph && !pattern.contains(QLatin1String("\\C")) && !screened.incomplete) {
            EXPECT_EQ(screened.marks, pcre2Marks(pattern, text)) << name;
        }
    }
}

} // namespace

namespace {

// The length of the UTF-8 character at p (n bytes left), 0 when the bytes are none.
int utf8Length(const unsigned char* p, long long n)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    const int length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (length == 0 || n < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    }
    if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] >= 0xA0) || (b == 0xF0 && p[1] < 0x90)
        || (b == 0xF4 && p[1] >= 0x90))
        return 0; // too long a form, a surrogate, past U+10FFFF
    return length;
}

// The marks of PCRE2's own global match (as its documentation does it: after an empty match a
// non-empty one is tried at the same place, anchored, then the next character) over each
// non-empty line alone, its bytes that are no UTF-8 as U+FFFD, a byte-order mark that begins the
// text left out: the reference the search must give, in Paragraph scope.
std::string pcre2Marks(const QString& pattern, const QByteArray& text)
{
    const QByteArray p = pattern.toUtf8();
    int error = 0;
    PCRE2_SIZE errorAt = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(p.constData()), static_cast<PCRE2_SIZE>(p.size()),
                                     PCRE2_UTF | PCRE2_UCP, &error, &errorAt, nullptr);
    EXPECT_NE(code, nullptr) << p.constData();
    if (!code)
        return "no pattern";
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    QStringList parts;
    const long long bom = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (long long lineStart = bom; lineStart < text.size();) {
        long long lineEnd = text.indexOf('\n', static_cast<int>(lineStart));
        const long long next = lineEnd < 0 ? text.size() : lineEnd + 1;
        if (lineEnd < 0)
            lineEnd = text.size();
        if (lineEnd > lineStart && text[static_cast<int>(lineEnd - 1)] == '\r')
            --lineEnd;
        // the line as UTF-8, with the file offset of each of its bytes and of its end
        std::string line;
        std::vector<long long> at;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
        for (long long i = lineStart; i < lineEnd;) {
            const int length = utf8Length(bytes + i, lineEnd - i);
            const std::string ch = length > 0 ? std::string(text.constData() + i, static_cast<size_t>(length))
                                              : std::string("\xEF\xBF\xBD");
            for (size_t k = 0; k < ch.size(); ++k)
                at.push_back(i);
            line += ch;
            i += length > 0 ? length : 1;
        }
        at.push_back(lineEnd);
        const auto* subject = reinterpret_cast<PCRE2_SPTR>(line.data());
        PCRE2_SIZE offset = 0;
        uint32_t options = 0;
        while (!line.empty()) {
            int rc = pcre2_match(code, subject, line.size(), offset, options, match, nullptr);
            if (rc == PCRE2_ERROR_NOMATCH && options != 0) {
                if (offset >= line.size())
                    break;
                offset += static_cast<PCRE2_SIZE>(std::max(1, utf8Length(subject + offset, line.size() - offset)));
                rc = pcre2_match(code, subject, line.size(), offset, 0, match, nullptr);
            }
            if (rc < 0)
                break;
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match);
            parts << QString("%1-%2").arg(at[ovector[0]]).arg(at[ovector[1]]);
            offset = ovector[1];
            options = ovector[0] == ovector[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
        }
        lineStart = next;
    }
    pcre2_match_data_free(match);
    pcre2_code_free(code);
    return parts.join(' ').toStdString();
}

} // namespace

// Every hit the engine's own global match gives on a line, in both ways: after an empty match
// (\K, a verb, \G in an alternation) the next hit is not lost, on lines of UTF-8 and on lines
// that are not; a capture in a look-around leaves the groups after it their numbers; a byte-order
// mark that begins the file is no text, and the marks keep the file's offsets.
TEST(RegexScreen, EveryHitOfTheEngineOnEveryLine)
{
    const struct
    {
        const char* pattern;
        const char* text;
        const char* marks;
    } cases[] = {
        {"error\\K", "error error error\n", "5-5 11-11 17-17"},
        {"error\\K", "error error error \xff\n", "5-5 11-11 17-17"},
        {"ab\\K", "abab\n", "2-2 4-4"},
        {"ab\\K", "abab\xff\n", "2-2 4-4"},
        {"\\Ga|(?=a)", "ba\n", "1-1 1-2"},
        {"\\Ga|(?=a)", "ba\xff\n", "1-1 1-2"},
        {"\\Ga|(?=b)", "bba\n", "0-0 1-1 2-3"}, // \G where the search after an empty one starts
        {"\\Ga|(?=b)", "bba\xff\n", "0-0 1-1 2-3"},
        {"(*COMMIT)x*", "ab\n", "0-0 1-1 2-2"}, // a verb that ends the search where it fails
        {"(*COMMIT)x*", "ab\xff\n", "0-0 1-1 2-2 3-3"},
        {"(*NOTEMPTY_ATSTART)x*", "a b c\n", "1-1 3-3 5-5"},
        {"(*NOTEMPTY_ATSTART)x*", "a b c\xff\n", "1-1 3-3 5-5"},
        {"(*UCP)(*NOTEMPTY_ATSTART)x*", "a b c\n", "1-1 3-3 5-5"},
        {"(*NOTEMPTY)x*|b", "a b c\n", "2-3"},
        {"(*NOTEMPTY)x*|b", "a b c\xff\n", "2-3"},
        {"(?!(q))x(y)(z)\\2", "xyzy\nxyzz\nqxyzy\n", "0-4 11-15"},
        {"(?<!(q))x(y)(z)\\2", "xyzy\nxyzz\nqxyzy\n", "0-4"},
        {"(?!(q))x(y)(z)\\g2", "xyzy\nxyzz\nqxyzy\n", "0-4 11-15"},
        {"(?!(q))x(y)(z)\\g{2}", "xyzy\nxyzz\nqxyzy\n", "0-4 11-15"},
        {"(?!(q))x(y)(z)\\g{-2}", "xyzy\nxyzz\nqxyzy\n", "0-4 11-15"},
        {"(?=(x))x(y)(z)\\2\\z", "xyzy\nxyzz\nqxyzy\n", "0-4 11-15"},
        {"(?=(x))x(y)\\1", "xyx\nxyy\n", "0-3"},
        {"^#include", "\xef\xbb\xbf#include <a.h>\n#include\n", "3-11 18-26"},
        {"\\W", "\xef\xbb\xbf#a\n", "3-4"},
        {"[^\\x00-\\x7F]", "\xef\xbb\xbf\xc3\xa4\xef\xbb\xbf\n", "3-5 5-8"},
        {"^.", "\xef\xbb\xbfx\n", "3-4"},
    };
    for (const auto& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        const QByteArray text(c.text);
        ASSERT_EQ(pcre2Marks(pattern, text), c.marks) << c.pattern << " over " << c.text;
        for (bool byLine : {false, true}) {
            for (XContentFilter::Scope scope : {XContentFilter::File, XContentFilter::Paragraph}) {
                const Outcome o = searchRegex(pattern, scope, text, byLine);
                EXPECT_EQ(o.marks, c.marks) << c.pattern << " over " << c.text << " by line " << byLine;
            }
        }
    }
}

// Whatever the pattern, the lines the screen names give the marks, counts and completeness of
// matching every line on its own, in every scope.
TEST(RegexScreen, MarksAndCountsAreThoseOfEveryLineMatchedAlone)
{
    for (const char* p : kPatterns)
        expectSameAsByLine(QString::fromUtf8(p), kText, "over the fixture");
    // the same text with LF endings only, and as pieces of it that start or end mid-line
    QByteArray lf = kText;
    lf.replace("\r\n", "\n");
    for (const char* p : kPatterns) {
        expectSameAsByLine(QString::fromUtf8(p), lf, "over LF lines");
        expectSameAsByLine(QString::fromUtf8(p), kText.mid(5, 60), "over a piece");
        expectSameAsByLine(QString::fromUtf8(p), kText + "\r", "ending in CR");
    }
    // all UTF-8 with LF endings, empty lines at both ends: where no match can take a line feed
    // nor look past its line, the lines are matched as one text
    QByteArray clean = lf;
    clean.replace("\xff\xfe bad \xc3 bytes", "bad bytes");
    clean = "\n\n" + clean + "\n\n";
    ASSERT_EQ(QString::fromUtf8(clean).toUtf8(), clean);
    for (const char* p : kPatterns) {
        expectSameAsByLine(QString::fromUtf8(p), clean, "over UTF-8 lines");
        expectSameAsByLine(QString::fromUtf8(p), clean.mid(2, clean.size() - 3), "over UTF-8 lines, no last LF");
    }
    // all ASCII, with the control characters and white space the classes tell apart: matched
    // without Unicode properties, the marks are those with them
    QByteArray ascii;
    for (char c : clean) {
        if (static_cast<unsigned char>(c) < 0x80)
            ascii += c;
    }
    ascii += "tab\there\x0bvt\x0c"
             "ff\x7f del_x\x01 a\xc2\xa0"
             "b\n";
    const QByteArray asciiOnly = ascii.left(ascii.indexOf("a\xc2"));
    const char* const classes[] = {"[[:punct:]]+", "[[:graph:]]+",  "[[:print:]]+$", "[[:space:]]\\w",   "[[:word:]]+",
                                   "[[:cntrl:]]",  "[[:^alpha:]]+", "\\h+",          "(?i)[[:upper:]]+", "\\s+",
                                   "\\W\\b",       "[\\d\\s]+",     "\\p{Xps}",      "(?i)\\x{212A}"};
    for (const QByteArray& text : {asciiOnly + "\n", ascii}) {
        for (const char* p : kPatterns)
            expectSameAsByLine(QString::fromUtf8(p), text, "over ASCII lines");
        for (const char* p : classes)
            expectSameAsByLine(QString::fromUtf8(p), text, "over ASCII lines");
    }
}

namespace {

// A bracket class made of random items: negated mostly, with "]" first, "-" last, a range, a
// POSIX class, a quoted text, a count and an option now and then.
QString randomClass(std::mt19937& random)
{
    static const char* const items[] = {
        "a",         "z",        "-",      "]",   "^",       "%",      "[",         "\\t",        "\\x00",
        "\\0",       "\\x{0}",   "\\cI",   "\\n", "\\r",     "\\d",    "\\w",       "\\s",        "\\S",
        "\\-",       "\\]",      "\\\\",   "a-f", "\\t-\\r", "!-/",    "[:alpha:]", "[:^digit:]", "[:space:]",
        "[:punct:]", "\\Q-]\\E", "\\Q\\E", "\\E", "\\x{e4}", "\\p{L}", "\\P{Ll}",   " ",          "#"};
    static const char* const options[] = {"", "", "", "(?i)", "(?x)", "(?xx)"};
    static const char* const counts[] = {"", "+", "*", "{2}", "+?"};
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    QString c = QString::fromLatin1(options[pick(6)]) + (pick(5) == 0 ? "[" : "[^");
    if (pick(6) == 0)
        c += QLatin1Char(']');
    for (int k = 1 + pick(4); k > 0; --k)
        c += QString::fromLatin1(items[pick(static_cast<int>(sizeof(items) / sizeof(items[0])))]);
    if (pick(3) == 0)
        c += QLatin1Char('-');
    return c + QLatin1Char(']') + QString::fromLatin1(counts[pick(5)]);
}

} // namespace

// A class that takes a line feed is written without it for the screen, a negated one that ends
// in "-" included ("[^\t-]" is no range from tab to line feed): its hits are those of each line
// matched alone where the lines are matched as one text (UTF-8, ASCII) and where they are only
// screened (CRLF, bytes that are no UTF-8), for the classes that come to mind and generated ones.
TEST(RegexScreen, ClassesThatTakeALineFeedKeepTheirMeaning)
{
    QStringList patterns;
    for (const char* p :
         {"[^\\t-]", "[^\\t-]+", "[^\\x00-]", "[^\\0-]", "[^\\x{0}-]+", "[^\\cI-]+", "[^%\\t-]+", "(?i)[^\\t-]*",
          "[^]a]+", "[^]-a]+", "[^-a]+", "[^\\Q-\\E\\t]+", "[^\\E-a]+", "[^[:alpha:]-]+", "[^[:^space:]]+",
          "(?x)[^\\t-]+ # a comment [^-", "(?xx)[^ -a]+", "[^a-]+-", "[\\t-]+"})
        patterns << QString::fromUtf8(p);
    std::mt19937 random(102);
    for (int generated = 0; generated < 300;) {
        const QString c = randomClass(random);
        if (!QRegularExpression(c, kUnicode).isValid())
            continue;
        patterns << c;
        ++generated;
    }
    static const char kAscii[] = "a-b\n\t-\tx]y%z\nA-Z 0-9 _\x01\x7f !/\n^[:]a\\b\n\n#x\x00-\x00y\nlast - ]";
    const QByteArray ascii(kAscii, sizeof(kAscii) - 1);
    const QByteArray utf8 = ascii + "\n\xc3\xa4-\xd0\x9f \xc3\xa4\xc3\xa4 \xe2\x80\x94-\n";
    QByteArray screened = utf8;
    screened.replace("\n", "\r\n");
    screened += "\t\r\n\xff-a\n";
    ASSERT_FALSE(XRegexScreen::allUtf8(screened.constData(), screened.size()));
    for (const QString& p : patterns) {
        expectSameAsByLine(p, ascii, "over ASCII lines");
        expectSameAsByLine(p, utf8, "over UTF-8 lines");
        expectSameAsByLine(p, screened, "over CRLF lines and bytes that are no UTF-8");
    }
}

// Bytes that are no UTF-8 in long runs and alone, over many of the pieces a block that is not
// all UTF-8 is screened in, and a line of them longer than a piece's longest line.
TEST(RegexScreen, BytesThatAreNoUtf8GiveTheMarksOfEveryLineMatchedAlone)
{
    const QByteArray line = "x\xfe disk \xc3 DISK the\xff\xfe\xfd"
                            "cat. \xc3\xc3\xc3"
                            "abc] x\r\n";
    const QByteArray run = QByteArray(300, '\xff') + " ab. " + QByteArray(300, '\xfe') + "\n";
    for (const char* p : kPatterns)
        expectSameAsByLine(QString::fromUtf8(p), run + line + run + run + kText + line,
                           "over runs of bytes that are no UTF-8");
    // many pieces, and a line longer than a piece's longest one
    QByteArray text;
    while (text.size() < 2 * XRegexScreen::Scan::kPiece)
        text += run.repeated(20) + line;
    text += QByteArray(XRegexScreen::Scan::kPieceLine + 10, '\xfe') + " disk\n" + kText;
    for (const char* p : {"disk", "\\x{FFFD} d", "^\\W+ ab\\.", "\\bthe", "a\\s*$", "zzz"})
        expectSameAsByLine(QString::fromUtf8(p), text, "over pieces with bytes that are no UTF-8");
    // a few such bytes among many pieces (copied and screened), after pieces of little else
    QByteArray sparse;
    while (sparse.size() < 2 * XRegexScreen::Scan::kPiece)
        sparse += QByteArray(100, 'a') + "\xff disk ab. x\r\n" + QByteArray(50, 'b') + " the\n";
    const QByteArray denseFirst = run.repeated(450) + sparse;
    for (const char* p : {"disk", "\\x{FFFD} d", "a\\s*$", "x\\z"}) {
        expectSameAsByLine(QString::fromUtf8(p), sparse, "over pieces with a few bytes that are no UTF-8");
        expectSameAsByLine(QString::fromUtf8(p), denseFirst, "over pieces of such bytes, then a few");
    }
}

namespace {

// The marks of matching each line with a text of its own, from offset 0 to the end, every match
// in turn (an empty line is not searched): the reference for what no window may change.
std::string marksOfEachLineAlone(const QString& pattern, const QByteArray& text)
{
    const QRegularExpression regEx(pattern, kUnicode);
    QStringList parts;
    int lineStart = 0;
    for (const QByteArray& line : text.split('\n')) {
        const QString decoded = QString::fromUtf8(line);
        QRegularExpressionMatchIterator it = regEx.globalMatch(decoded);
        while (!line.isEmpty() && it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int start = lineStart + decoded.left(m.capturedStart()).toUtf8().size();
            parts << QString("%1-%2").arg(start).arg(start + m.captured().toUtf8().size());
        }
        lineStart += line.size() + 1;
    }
    return parts.join(' ').toStdString();
}

} // namespace

// A pattern that matches the empty text gives a mark of length 0 wherever it matches empty, as
// each line matched alone does; an empty line is not searched.
TEST(RegexScreen, EmptyMatchesGiveMarksOfLengthZero)
{
    const QByteArray text("abc\n\nxyz xa\n\xc3\xa4 b\nlast");
    const struct
    {
        const char* pattern;
        const char* marks;
    } cases[] = {
        {"^", "0-0 5-5 12-12 17-17"},
        {"$", "3-3 11-11 16-16 21-21"},
        {"x*", "0-0 1-1 2-2 3-3 5-6 6-6 7-7 8-8 9-10 10-10 11-11 12-12 14-14 15-15 16-16 17-17 18-18 19-19 "
               "20-20 21-21"},
        {"(?=a)", "0-0 10-10 18-18"},
        {"\\b", "0-0 3-3 5-5 8-8 9-9 11-11 12-12 14-14 15-15 16-16 17-17 21-21"},
        {"a|", "0-1 1-1 2-2 3-3 5-5 6-6 7-7 8-8 9-9 10-11 11-11 12-12 14-14 15-15 16-16 17-17 18-19 19-19 20-20 21-21"},
    };
    for (const auto& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        ASSERT_EQ(marksOfEachLineAlone(pattern, text), c.marks) << c.pattern;
        for (bool byLine : {false, true}) {
            EXPECT_EQ(searchRegex(pattern, XContentFilter::Paragraph, text, byLine).marks, c.marks)
                << c.pattern << " by line " << byLine;
        }
    }
}

// Word classes, word edges and case follow Unicode, in both ways: a whole word in German or
// Russian is found.
TEST(RegexScreen, WordsFollowUnicode)
{
    const QByteArray text("\xd0\xbe\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0 \xd0\xb7\xd0\xb4\xd0\xb5\xd1\x81\xd1\x8c\n"
                          "\xc3\x84rger \xc3\xbc"
                          "ber \xc3\xa4rger\n");
    const struct
    {
        const char* pattern;
        const char* marks;
    } cases[] = {
        {"\\b\xd0\xbe\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0\\b", "0-12"}, // \bошибка\b
        {"\\w+\xd0\xba\xd0\xb0", "0-12"},                                   // \w+ка
        {"\\b\xc3\xa4rger\\b", "37-43"},
        {"(?i)\\b\xc3\xa4rger\\b", "24-30 37-43"},
        {"\\bber\\b", ""}, // "über" is one word
        {"\\w+", "0-12 13-23 24-30 31-36 37-43"},
        {"[[:alpha:]]+ ", "0-13 24-31 31-37"},
    };
    for (const auto& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        for (bool byLine : {false, true}) {
            for (XContentFilter::Scope scope : kScopes)
                EXPECT_EQ(searchRegex(pattern, scope, text, byLine).marks, c.marks)
                    << c.pattern << " by line " << byLine;
        }
    }
}

// A line longer than the window a line is matched in is searched as before, hits on both sides
// of its windows and the mark of a text not fully searched included.
TEST(RegexScreen, LineLongerThanTheWindowIsSearchedAsBefore)
{
    QByteArray line(5 << 20, 'x');
    line.replace(10, 6, "needle");
    line.replace(line.size() - 20, 6, "needle");
    const QByteArray text = "first needle\n" + line + "\nlast. needle\n";
    for (const char* p : {"nee+dle", "^first", "q", "needle$"})
        expectSameAsByLine(QString::fromUtf8(p), text, "over a 5 MiB line in 4 MiB windows", 4 << 20);
}

// A line up to the longest matched whole gives the marks of the line matched alone; a longer one
// is matched in windows that see the text before them: no "^" or word edge at a window's start, a
// look-behind sees across it, and the line is told as not fully searched.
TEST(RegexScreen, LongLinesGiveTheMarksOfTheLineMatchedAlone)
{
    // one 5 MiB line with "QZ" where a window of 4 MiB that overlaps by 64 KiB starts
    QByteArray five(5 << 20, 'x');
    five.replace(4128768, 2, "QZ");
    // a line of 300 KB with "QZ" every 16 KiB: at every window's start in windows of 64 KiB
    QByteArray many(300000, 'x');
    for (int at = 16384; at + 2 < many.size(); at += 16384)
        many.replace(at, 2, "QZ");
    const struct
    {
        const QByteArray& line;
        long long regexLine;
        bool incomplete;
    } lines[] = {{five, XContentFilter::kRegexLine, false}, {many, 64 << 10, true}};
    for (const auto& l : lines) {
        const QByteArray text = "QZ first\n" + l.line + "\nlast QZ\n";
        // a match that reaches a window's end, where the line goes on: "$", "\b" and "\z" do not match there
        for (const char* p :
             {"^QZ", "\\bQZ", "(?<=x)QZ", "QZ", "(?<!x)QZ", "xQZx", "Zx+QZx+$", "Zx+QZx+\\b", "Zx+QZx+\\z"}) {
            const QString pattern = QString::fromUtf8(p);
            const std::string expected = marksOfEachLineAlone(pattern, text);
            for (bool byLine : {false, true}) {
                const Outcome o = searchRegex(pattern, XContentFilter::Paragraph, text, byLine, l.regexLine);
                EXPECT_EQ(o.marks, expected) << p << " by line " << byLine << " line " << l.line.size();
                EXPECT_EQ(o.incomplete, l.incomplete) << p;
            }
        }
    }
    // where the engine gives up on a long line, the rest of the line is matched in windows
    const QByteArray hard = QByteArray(30, 'a') + "!" + QByteArray(5 << 20, 'x') + "needle\n";
    const std::string needle = std::to_string(hard.size() - 7) + "-" + std::to_string(hard.size() - 1);
    for (bool byLine : {false, true}) {
        const Outcome o = searchRegex(QStringLiteral("(a+)+c|needle"), XContentFilter::Paragraph, hard, byLine);
        EXPECT_EQ(o.marks, needle) << "by line " << byLine;
        EXPECT_TRUE(o.incomplete);
    }
}

// A match that may go on past a window's end and starts in its first half is taken as the
// window's text gives it, and the global match goes on after it: the matches of a global match
// over the line, those that start where it does or cross the overlap of the next window too.
TEST(RegexScreen, WindowsGiveTheMatchesOfOneGlobalMatchOverTheLine)
{
    // windows of 64 KiB that overlap by 16 KiB: the first is [0, 65536), the next would start
    // 16 KiB before its end
    const long long window = 64 << 10;
    const struct
    {
        const char* pattern;
        std::vector<std::pair<int, const char*>> at; // texts put into a line of 100 KB of "x"
    } cases[] = {
        {"START.*END|hit", {{100, "START"}, {49150, "hit"}}},
        {"START.*END|STA", {{100, "START"}}},
        {"START.*END|STA|hit", {{100, "START"}, {20000, "START"}, {40000, "START"}, {49150, "hit"}, {90000, "hit"}}},
        {"START[^;]*END|C[^;]*D", {{100, "START"}, {30000, "C"}, {60000, "D"}, {80000, ";"}}},
        {"a.*b|x{3}y", {{50, "y"}, {100, "a"}, {49152, "y"}, {65535, "y"}, {70000, "y"}}},
    };
    for (const auto& c : cases) {
        QByteArray line(100000, 'x');
        for (const auto& put : c.at)
            line.replace(put.first, static_cast<int>(std::strlen(put.second)), put.second);
        const QByteArray text = "first\n" + line + "\nlast\n";
        const QString pattern = QString::fromUtf8(c.pattern);
        const std::string expected = marksOfEachLineAlone(pattern, text);
        for (bool byLine : {false, true}) {
            const Outcome o = searchRegex(pattern, XContentFilter::Paragraph, text, byLine, window);
            EXPECT_EQ(o.marks, expected) << c.pattern << " by line " << byLine;
            EXPECT_TRUE(o.incomplete) << c.pattern;
        }
    }
}

// The screen names only lines on which a match starts (and those too long to match at once):
// a file without a match costs one pass and no decoding.
TEST(RegexScreen, NamesTheLinesWhereAMatchStarts)
{
    const QByteArray text("alpha\nbeta disk\ngamma\nDisk delta\r\nepsilon\n\xff disk\nend");
    const struct
    {
        const char* pattern;
        std::vector<long long> lines;
    } cases[] = {
        {"(?i)disk", {6, 22, 42}},
        {"disk", {6, 42}},
        {"a\\s+b", {0}},        // a match across a line end names the line it starts on
        {"ta\\s+\\w", {6, 22}}, // also across "\r\n"
        // no match runs across a line end by a class that holds a line feed but white space,
        // "." in dot-all mode or a line feed itself
        {"[^k]+k", {6, 22, 42}},
        {"\\D+k", {6, 22, 42}},
        {"[\\s\\S]+?k", {6, 22, 42}},
        {"(?s).+k", {6, 22, 42}},
        {"\\p{Cc}+D", {}},
        {"a\\nb", {}},
        {"^\\w+a$", {0, 16}},  // gamma ends before "\n"
        {"delta$", {22}},      // before "\r\n"
        {"\\x{FFFD} d", {42}}, // a byte that is no UTF-8 is U+FFFD
        {"zzz", {}},
        {"x*", {0, 6, 16, 22, 34, 42, 49}}, // an empty match names its line
    };
    for (const auto& c : cases) {
        const XRegexScreen screen(QString::fromUtf8(c.pattern));
        ASSERT_TRUE(screen.serves(QRegularExpression(QString::fromUtf8(c.pattern), kUnicode), false)) << c.pattern;
        XRegexScreen::Scan scan(screen, text.constData(), text.size(), 1 << 20);
        std::vector<long long> named;
        for (long long at = 0; at < text.size();) {
            const long long line = scan.nextLine(at);
            ASSERT_GE(line, at) << c.pattern;
            if (line >= text.size())
                break;
            named.push_back(line);
            const int lf = text.indexOf('\n', static_cast<int>(line));
            at = lf < 0 ? text.size() : lf + 1;
        }
        EXPECT_EQ(named, c.lines) << c.pattern;
    }
    // a line longer than the limit is named whether it holds a match or not, also where the text
    // is not all UTF-8 (searched in pieces)
    for (const QByteArray& tail : {QByteArray(), QByteArray("\xff\n")}) {
        const QByteArray longLine = "a\n" + QByteArray(100, 'b') + "z\nc disk\n" + tail;
        const XRegexScreen screen(QStringLiteral("disk"));
        XRegexScreen::Scan scan(screen, longLine.constData(), longLine.size(), 50);
        EXPECT_EQ(scan.nextLine(0), 2);
        EXPECT_EQ(scan.nextLine(104), 104);
        const XRegexScreen none(QStringLiteral("zzz"));
        XRegexScreen::Scan noMatch(none, longLine.constData(), longLine.size(), 50);
        EXPECT_EQ(noMatch.nextLine(0), 2);
        EXPECT_EQ(noMatch.nextLine(104), longLine.size());
    }
    // where the text is not all UTF-8, a line longer than a piece's longest but not than the limit
    // is named only when it holds a byte every match holds
    const QByteArray longInPieces = "a\n" + QByteArray(XRegexScreen::Scan::kPieceLine + 10, '\xff') + "\nc disk\n";
    const XRegexScreen disk(QStringLiteral("disk"));
    XRegexScreen::Scan scan(disk, longInPieces.constData(), longInPieces.size(), 2 * XRegexScreen::Scan::kPieceLine);
    EXPECT_EQ(scan.nextLine(0), longInPieces.size() - 7);
    const XRegexScreen any(QStringLiteral("\\W{3}"));
    XRegexScreen::Scan anyScan(any, longInPieces.constData(), longInPieces.size(), 2 * XRegexScreen::Scan::kPieceLine);
    EXPECT_EQ(anyScan.nextLine(0), 2);
}

// A pattern the screen refuses is screened with one that matches wherever it does: its
// look-arounds dropped, atomic groups and possessive counts plain, the text's ends the line's.
TEST(RegexScreen, ScreensARefusedPatternWithARelaxedOne)
{
    const struct
    {
        const char* pattern;
        const char* relaxed; // null: none, the lines go one by one
        bool sentences;
    } cases[] = {
        {"(?<!\\w)kmalloc\\(", "kmalloc\\x{28}", true},
        {"kmalloc(?!_array)\\(", "kmalloc\\x{28}", true},
        {"\\Astatic", "^static", false},
        {"a++b", "a+b", true},
        {"x{2}+y\\z", "x{2}y$", false},
        {"(?>\\s*)end", "(?:\\s*)end", true},
        {"(?=a)*b\\Kc\\G", "bc", true},
        {"(?x) a b # comment\n \\A", "ab^", false},
        {"(?i-m:a)(?s-i)(?^)b(?<!c)", "(?i:a)(?s)b", true},
        {"\\Q[(?#\\Ea++\\.\xc3\xa4", "\\x{5b}\\x{28}\\x{3f}\\x{23}a+\\x{2e}\\x{e4}", true}, // quoted text stays text
        // the groups of a dropped look-around stay as empty ones: later groups keep their numbers
        {"(?!(q))x(y)(z)\\2", "()x(y)(z)\\2", true},
        {"(?<!(a)(?<n>b))c(d)\\g{-1}\\3", "()()c(d)\\g{-1}\\3", true},
        // a reference to a dropped group: none
        {"(?!(a))b\\1", nullptr, false},
        {"(?!(a))b\\g{-1}", nullptr, false},
        {"(?!(?<n>a))b\\k<n>", nullptr, false},
        {"a(*ACCEPT)b", nullptr, false},
        {"(a)(?1)(?<!x)", nullptr, false},
        {"(a)?(?(1)a|b)(?!x)", nullptr, false},
        {"\\X\\A", nullptr, false},
    };
    for (const auto& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        ASSERT_FALSE(XRegexScreen::servesLines(pattern, false)) << c.pattern;
        const XRegexScreen screen(pattern);
        const QRegularExpression regEx(pattern, kUnicode);
        ASSERT_TRUE(regEx.isValid()) << c.pattern;
        EXPECT_EQ(screen.serves(regEx, false), c.relaxed != nullptr) << c.pattern;
        EXPECT_EQ(screen.serves(regEx, true), c.sentences) << c.pattern;
        EXPECT_EQ(screen.screenPattern().toStdString(), c.relaxed ? c.relaxed : "") << c.pattern;
    }
    // over a text the lines named are those where the pattern matches, and more
    for (const char* p : {"(?<!\\w)kmalloc\\(", "kmalloc(?!_array)\\(", "\\Astatic", "a++b", "(?<!\\S)\\w+\\z"})
        expectSameAsByLine(QString::fromUtf8(p),
                           "x = kmalloc(n);\nkmalloc_array(\nstatic int\n int static\naab ab\r\n akmalloc(", "relaxed");
}

// What the screen takes on and what it leaves to the line-by-line way.
TEST(RegexScreen, LeavesPatternsThatLookPastTheLine)
{
    const struct
    {
        const char* pattern;
        bool lines;
        bool sentences;
    } cases[] = {
        {"(?i)disk", true, true},
        {"^#include", true, false},
        {"end$", true, false},
        {"[^x$]+", true, true},
        {"\\bword\\b", true, true},
        {"\\Bord", true, false},
        {"(\\w+)\\s+\\1\\b", true, true},
        {"(?<=a)b(?=c)", true, true},
        {"(?=b)^b", false, false}, // the engine misses it over many lines
        {"(?<=a)b|^c", false, false},
        {"(?<name>a)\\k<name>", true, true},
        {"(?i:a)(?s).", true, true},
        {"\\Q(?!\\E", true, true},
        {"\\c\\(?!x)", false, false},
        {"\\Aa", false, false},
        {"a\\z", false, false},
        {"a\\Z", false, false},
        {"\\Ga", false, false},
        {"a\\Cb", false, false},
        {"a\\Kb", false, false},
        {"(?<!a)b", false, false},
        {"a(?!b)", false, false},
        {"(?>a+)", false, false},
        {"a++", false, false},
        {"a{2}+", false, false},
        {"\\p{Ll}+\\x{41}+\\g{1}+", true, true}, // braces of an escape, then a count
        {"(*UCP)a", false, false},
        {"(a)(?1)", false, false},
        {"(a)\\g<1>", false, false},
        {"(?(1)a|b)", false, false},
        {"(?-m)^a", false, false},
        {"(?x)a # (?!", false, false},
        {"(?^)a", false, false},
        {"[[:foo]", false, false},
        {"[a", false, false},
        {"(?#[)\\Aabc]", false, false}, // the "[" of a comment opens no class
        {"(?#\\Q)\\Aa", false, false},
        {"(?#(?!)a", true, true},
        {"(?x)a # (?!\n\\A", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XRegexScreen::servesLines(QString::fromUtf8(c.pattern), false), c.lines) << c.pattern;
        EXPECT_EQ(XRegexScreen::servesLines(QString::fromUtf8(c.pattern), true), c.sentences) << c.pattern;
    }
    // it screens only the expression it was made of, with Unicode properties and no other option
    const XRegexScreen screen(QStringLiteral("a"));
    EXPECT_TRUE(screen.serves(QRegularExpression(QStringLiteral("a"), kUnicode), true));
    EXPECT_FALSE(screen.serves(QRegularExpression(QStringLiteral("b"), kUnicode), true));
    EXPECT_FALSE(screen.serves(QRegularExpression(QStringLiteral("a")), true));
    EXPECT_FALSE(
        screen.serves(QRegularExpression(QStringLiteral("a"), QRegularExpression::CaseInsensitiveOption), true));
}

namespace {

struct LineMarks
{
    std::vector<XRam> marks;
    unsigned long long notMarked = 0;
};

// The marks of matchLine over each non-empty line of text[0, to), as the search gives its lines.
LineMarks marksLineByLine(const XRegexScreen& screen, const QByteArray& text, long long to, size_t limit)
{
    LineMarks r;
    for (long long begin = 0; begin < to;) {
        long long end = text.indexOf('\n', static_cast<int>(begin));
        if (end < 0)
            end = text.size();
        if (end > begin) {
            EXPECT_TRUE(screen.matchLine(text.constData(), begin, end, r.marks, limit, r.notMarked, true));
        }
        begin = end + 1;
    }
    return r;
}

std::string joined(const std::vector<XRam>& marks)
{
    std::string s;
    for (const XRam& m : marks)
        s += std::to_string(m.start) + "-" + std::to_string(m.end) + " ";
    return s;
}

} // namespace

// Which patterns the lines of a text are matched at once for: those whose matches neither take a
// line feed nor look past their line, and that the engine finds quickly in a long text.
TEST(RegexScreen, MatchesTheLinesAsOneTextOnlyWhereNoMatchLeavesItsLine)
{
    const struct
    {
        const char* pattern;
        bool wholeText;
    } cases[] = {
        {"\\D+", true},
        {"[\\s\\S]+", true},
        {"[^x]+$", true},
        {"x*", true},
        {"^\\w+$", true},
        {"(?i)disk", true},
        {"\\bcat\\b", true},
        {"\\s+\\w", false},    // \s takes a line feed
        {"\\W\\s*$", false},   // \s after a class the screen writes otherwise
        {"d\\v", false},       // so does \v
        {"\\w(?=\\s)", false}, // a look-around sees the next line
        {"(?<=the )cat", false},
        {"(?<!\\S)\\w", false},
        {"[^@]+@", false}, // no first byte: lines that hold "@" are matched alone
        {"(*NOTEMPTY_ATSTART)x*", false},
        {"\\Aabc", false}, // screened by a relaxed pattern
        {"a\\Kb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XRegexScreen(QString::fromUtf8(c.pattern)).matchesWholeText(), c.wholeText) << c.pattern;
}

// Matched as one text, the lines give the marks and counts of each line matched alone, under a
// limit of marks too; where the engine gives up, the marks of the line it gave up on and of those
// after it are left to the line-by-line way.
TEST(RegexScreen, LinesMatchedAsOneTextGiveTheMarksOfEachLine)
{
    QByteArray text = kText;
    text.replace("\r\n", "\n");
    text.replace("\xff\xfe bad \xc3 bytes", "bad bytes");
    text = "\n" + text + "\n\n";
    int served = 0;
    for (const char* p : kPatterns) {
        const XRegexScreen screen(QString::fromUtf8(p));
        if (!screen.matchesWholeText())
            continue;
        ++served;
        for (size_t limit : {size_t(1000), size_t(7)}) {
            std::vector<XRam> marks;
            unsigned long long notMarked = 0;
            ASSERT_EQ(screen.matchText(text.constData(), 0, text.size(), marks, limit, notMarked), text.size()) << p;
            const LineMarks lines = marksLineByLine(screen, text, text.size(), limit);
            EXPECT_EQ(joined(marks), joined(lines.marks)) << p << " limit " << limit;
            EXPECT_EQ(notMarked, lines.notMarked) << p << " limit " << limit;
        }
    }
    EXPECT_GE(served, 20);

    // the engine gives up on the third line, after "x" matched on it
    const XRegexScreen hard(QStringLiteral("x|(a+)+$"));
    ASSERT_TRUE(hard.matchesWholeText());
    const QByteArray first = "x1\nx2 x\n\n";
    const QByteArray gaveUp = first + "x " + QByteArray(40, 'a') + "c\nx3\n";
    for (size_t limit : {size_t(1000), size_t(2)}) {
        std::vector<XRam> marks;
        unsigned long long notMarked = 0;
        EXPECT_EQ(hard.matchText(gaveUp.constData(), 0, gaveUp.size(), marks, limit, notMarked), first.size());
        const LineMarks lines = marksLineByLine(hard, gaveUp, first.size(), limit);
        EXPECT_EQ(joined(marks), joined(lines.marks)) << "limit " << limit;
        EXPECT_EQ(notMarked, lines.notMarked) << "limit " << limit;
    }
    // and the search goes on line by line from there: every line's hits, the hard one told
    const Outcome o = searchRegex(QStringLiteral("x|(a+)+$"), XContentFilter::Paragraph, gaveUp, false);
    EXPECT_EQ(o.marks, searchRegex(QStringLiteral("x|(a+)+$"), XContentFilter::Paragraph, gaveUp, true).marks);
    EXPECT_NE(o.marks.find("53-54"), std::string::npos) << o.marks; // the "x" of the last line
}
