/*
 * Finds the character under a pixel, and the word or sentence around a character. The index that
 * the pixel search returns is what the run searches take. These share one scan and differ only in
 * the delimiters that end a run.
 */
#include <orv/lumex/viewText/XLinesMetric.h>

#include <orv/Log.h>
#include <orv/XDelimiter.h>

#include "CharAdvances_p.h"

#include <QFontMetricsF>

namespace orv {
namespace viewText {

namespace {

// The run of non-delimiter characters around n.
XStringRef runAround(const QString& text, int n, const QString& delimiters)
{
    const int len = text.size();
    // An index outside the text or on a delimiter has no run. With a space as delimiter, index 4
    // in "ab cde f" gives first 3 and length 3.
    if (n < 0 || n >= len || delimiters.contains(text.at(n)))
        return XStringRef::createInvalidStringRef();
    int first = n;
    while (first > 0 && !delimiters.contains(text.at(first - 1)))
        --first;
    int last = n;
    while (last + 1 < len && !delimiters.contains(text.at(last + 1)))
        ++last;
    return XStringRef(text, static_cast<unsigned int>(first), static_cast<unsigned int>(last - first + 1));
}

} // namespace

int XLinesMetric::tabStop(const QFont& font)
{
    return qRound(QFontMetricsF(font).horizontalAdvance(QLatin1Char('\t')));
}

// Characters are placed as the row renderer places them: advances of single characters summed,
// a tab stepping to the next multiple of tabStop().
int XLinesMetric::indexFromString(const QString& text, const QFont& font, int x)
{
    const int len = text.size();
    if (len == 0)
        return -1;
    CharAdvances advances;
    advances.setFont(font);
    const int stop = tabStop(font);
    qreal left = 0;
    // The last character is left to the check after the loop, because its hit area is wider.
    for (int i = 0; i <= len - 2; ++i) {
        const qreal right = advances.width(text, i, stop, left, i + 1);
        if (qRound(left) > x)
            break; // further characters start further right
        if (x <= qRound(right))
            return i;
        left = right;
    }
    // The last character also takes an x up to the width of one X past the text; further right
    // there is no hit.
    const qreal whole = advances.width(text, 0, stop, 0, len);
    if (x <= qRound(whole + advances.metrics().horizontalAdvance(QLatin1Char('X'))))
        return len - 1;
    return -1;
}

XStringRef XLinesMetric::getWordAt(const QString& text, int n)
{
    return runAround(text, n, XDelimiter::sDelimAll);
}

XStringRef XLinesMetric::getSentenceAt(const QString& text, int n)
{
    return runAround(text, n, XDelimiter::sDelimAll_Sentence);
}

QString XLinesMetric::wordUnderIndex(const QString& text, int n)
{
    static const QString delimiters = QStringLiteral(" ;:.{}");
    const XStringRef ref = runAround(text, n, delimiters);
    return ref.size() > 0 ? ref.toString() : QString();
}

} // namespace viewText
} // namespace orv
