/*
 * Generates random lines of an exact length from ASCII, Greek or Chinese letters and logs them in
 * shortened form. genLine fills one line as its Params ask, genLines repeats that, and showLines
 * prints the head and the tail of a list through elidedLine. The random numbers come from the
 * MersenneTwister base class, so a line depends on the draws made before it as well as on its
 * Params.
 */
#include <orv/XTestLineGenerator.h>

#include <orv/Log.h>
#include <orv/StringTools.h>

#include <vector>

namespace orv {

const QString XLineGenerator::sWordDelimiterSpaceOnly = QStringLiteral(" ");
const QString XLineGenerator::sWordDelimiterASCII = QStringLiteral(" \t{,;:./}()[]\\+-*/#!?<>|&~=");
const QString XLineGenerator::sWordDelimiterChin = QString::fromUtf16(u"\uFF0E\u3002\u2026");
// Built from sWordDelimiterASCII, so it must stay below it: statics in one source file are
// initialized from top to bottom.
const QString XLineGenerator::sWordDelimiterExt =
    XLineGenerator::sWordDelimiterASCII + QString::fromUtf16(u"\uFF0E\u3002\uFF1A\u2026\u2026\u3002\uFF01\uFF1F");
const QString XLineGenerator::sLineEndingASCII = QStringLiteral(".!?");
// U+2026 is listed twice among four entries, so randChar picks it in about half of the draws.
const QString XLineGenerator::sLineEndingChin = QString::fromUtf16(u"\uFF0E\u3002\u2026\u2026");
const QString XLineGenerator::sLineEndingExt = XLineGenerator::sLineEndingASCII + XLineGenerator::sLineEndingChin;

namespace {

const std::vector<QStringRef>& wordDelims()
{
    // getWordDelimiter uses the enum value as index, so the order here must match the enum. A
    // QStringRef only points to its string, so the static strings must stay alive and unchanged.
    static const std::vector<QStringRef> ar = {
        QStringRef(&XLineGenerator::sWordDelimiterSpaceOnly), QStringRef(&XLineGenerator::sWordDelimiterASCII),
        QStringRef(&XLineGenerator::sWordDelimiterChin), QStringRef(&XLineGenerator::sWordDelimiterExt)};
    return ar;
}

const std::vector<QStringRef>& sentenceEndings()
{
    static const std::vector<QStringRef> ar = {QStringRef(&XLineGenerator::sLineEndingASCII),
                                               QStringRef(&XLineGenerator::sLineEndingChin),
                                               QStringRef(&XLineGenerator::sLineEndingExt)};
    return ar;
}

// Both ends are inclusive UTF-16 code units, which is why genLine adds 1 to get the span.
struct LetterRange
{
    ushort lo;
    ushort hi;
};

// uppercase matters only for the default ASCII letters; the other alphabets ignore it.
// CHINESE_SMALL spans 784 code units, CHINESE_FULL 20992.
LetterRange letterRange(XLineGenerator::LANG lang, bool uppercase)
{
    switch (lang) {
    case XLineGenerator::CHINESE_SMALL:
        return {0x4F00, 0x520F};
    case XLineGenerator::CHINESE_FULL:
        return {0x4E00, 0x9FFF};
    case XLineGenerator::GREEK:
        return {0x0391, 0x03C9};
    default:
        return uppercase ? LetterRange{'A', 'Z'} : LetterRange{'a', 'z'};
    }
}

} // namespace

XLineGenerator::XLineGenerator(bool seedFromClock) : MersenneTwister(false, 65536)
{
    if (seedFromClock)
        init();
}

void XLineGenerator::iniRandom()
{
    init();
}

QStringRef XLineGenerator::getWordDelimiter(WORD_DELIMITER::WordDelim d)
{
    const auto& ar = wordDelims();
    // The cast turns a negative value into a huge one, so a value outside the table on either side
    // falls back to the first entry.
    return static_cast<unsigned int>(d) < ar.size() ? ar[d] : ar[0];
}

QStringRef XLineGenerator::getSentenceEnding(SENTENCE_ENDING::SE e)
{
    const auto& ar = sentenceEndings();
    return static_cast<unsigned int>(e) < ar.size() ? ar[e] : ar[0];
}

QString XLineGenerator::langToString(LANG lang)
{
    switch (lang) {
    case CHINESE_SMALL:
        return QStringLiteral("CHINESE_SMALL");
    case CHINESE_FULL:
        return QStringLiteral("CHINESE_FULL");
    case GREEK:
        return QStringLiteral("GREEK");
    default:
        return QStringLiteral("ASCII");
    }
}

QChar XLineGenerator::randChar(const QStringRef& r) const
{
    // r must not be empty, since the remainder would then divide by zero, and nextInt() must not
    // be negative, since the result is used as an index.
    return r.at(nextInt() % r.size());
}

QChar XLineGenerator::randChar(const QString& s) const
{
    return s.at(nextInt() % s.size());
}

// A word length from 2 to wordLen; 0 when words are off. A wordLen of 1 acts as 2.
unsigned int XLineGenerator::drawWordLength(unsigned int wordLen) const
{
    if (wordLen == 0)
        return 0;
    // For wordLen 6 the span is 5, so a remainder of 0 to 4 plus 2 gives 2 to 6.
    const int span = wordLen > 1 ? int(wordLen - 1) : 1;
    return static_cast<unsigned int>(nextInt() % span + 2);
}

QString XLineGenerator::genLine(const Params& p) const
{
    if (p.lineLen == 0)
        return QString();
    // The filler does not survive: the loop overwrites every position but the last, and the
    // closing character takes that one.
    QString line(int(p.lineLen), QLatin1Char('A'));
    const LetterRange range = letterRange(p.lang, p.uppercase);
    unsigned int w = drawWordLength(p.wordLen);
    const QStringRef delims = getWordDelimiter(p.wordDelimiter);
    const QStringRef endings = getSentenceEnding(p.sentenceEnding);
    const int span = range.hi - range.lo + 1;

    ushort letter = range.lo;
    unsigned int k = 0;
    for (unsigned int i = 0; i + 1 < p.lineLen; ++i, ++k) {
        // The second condition keeps a delimiter out of the place right before the closing
        // character, which is thus preceded by a letter.
        if (k == w && i + 2 < p.lineLen) {
            line[int(i)] = p.sequence ? randChar(delims) : QChar(QLatin1Char(' '));
            w = drawWordLength(p.wordLen);
            k = 0;
            continue;
        }
        if (p.sequence) {
            line[int(i)] = QChar(letter);
            // Sequence mode walks through the alphabet and starts again after the last letter.
            // Delimiters do not advance it, so the order runs on across words.
            letter = letter == range.hi ? range.lo : ushort(letter + 1);
        } else {
            line[int(i)] = QChar(ushort(range.lo + nextInt() % span));
        }
    }
    // The closing character is part of lineLen, so a line of length 1 consists of it alone.
    line[int(p.lineLen - 1)] = randChar(endings);
    return line;
}

std::vector<QString> XLineGenerator::genLines(unsigned int n, const Params& p)
{
    std::vector<QString> lines;
    lines.reserve(n);
    for (unsigned int i = 0; i < n; ++i)
        lines.push_back(genLine(p));
    return lines;
}

QString XLineGenerator::Params::toString() const
{
    return QStringLiteral("lineLen:%1, wordLen:%2, uppercase:%3, sequence:%4, lang:%5, ")
        .arg(lineLen)
        .arg(wordLen)
        .arg(uppercase ? QStringLiteral("true") : QStringLiteral("false"),
             sequence ? QStringLiteral("true") : QStringLiteral("false"), langToString(lang));
}

QString XLineGenerator::elidedLine(const QString& s, unsigned int left, unsigned int right)
{
    // The sum is taken in 64 bits so that large limits cannot wrap around. With left 3 and right
    // 2, "abcdefghij" becomes "abc...ij"; a string of 5 characters or fewer is returned whole.
    if (static_cast<unsigned long long>(left) + right >= static_cast<unsigned long long>(s.length()))
        return s;
    return s.left(int(left)) + QStringLiteral("...") + s.right(int(right));
}

void XLineGenerator::showLines(const std::vector<QString>& lines, unsigned int first, unsigned int last,
                               unsigned int left, unsigned int right)
{
    showLines(0, lines, first, last, left, right);
}

void XLineGenerator::showLines(unsigned int indent, const std::vector<QString>& lines, unsigned int first,
                               unsigned int last, unsigned int left, unsigned int right)
{
    const unsigned long long n = lines.size();
    // Indexes are zero-filled to the width of the line count, so 120 lines use 3 digits.
    const unsigned int digits = n == 0 ? 0 : static_cast<unsigned int>(QString::number(n).length());
    auto show = [&](unsigned long long i, bool withLength) {
        const QString text = elidedLine(lines[i], left, right);
        if (withLength)
            logDebug(indent, "[$] $   len:$", formatFillZero(digits, static_cast<long long>(i)), text,
                     lines[i].length());
        else
            logDebug(indent, "[$] $", formatFillZero(digits, static_cast<long long>(i)), text);
    };
    // Where head and tail would overlap, each line is shown once, with its length. Past this test
    // last is at most n, so n - last below cannot wrap around.
    if (static_cast<unsigned long long>(first) + last > n) {
        for (unsigned long long i = 0; i < n; ++i)
            show(i, true);
        return;
    }
    for (unsigned long long i = 0; i < first; ++i)
        show(i, false);
    logDebug(indent, "... ... ... ... ... ... ... ... ... ... .. .");
    for (unsigned long long i = n - last; i < n; ++i)
        show(i, false);
}

} // namespace orv
