#include <orv/lumex/viewText/XLinesMetric.h>

#include <orv/Log.h>
#include <orv/XDelimiter.h>

#include <QFontMetrics>

namespace orv {
namespace viewText {

namespace {

// The run of non-delimiter characters around n.
XStringRef runAround(const QString& text, int n, const QString& delimiters)
{
    const int len = text.size();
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

int XLinesMetric::indexFromString(const QString& text, const QFont& font, int x)
{
    const int len = text.size();
    if (len == 0)
        return -1;
    const QFontMetrics fm(font);
    auto advance = [&](int k) { return fm.horizontalAdvance(text.left(k)); };
    auto passes = [&](int i) {
        if (i < 0 || i > len) {
            logError("::isSmaller, index problem");
            return false;
        }
        return i <= len - 2 && advance(i) <= x && x <= advance(i + 1);
    };
    int lo = 0;
    int hi = len;
    for (;;) {
        const int cand = lo + (hi - lo) / 2;
        if (passes(cand))
            return cand;
        if (hi - lo <= 1) {
            if (cand + 1 <= len - 2 && passes(cand + 1))
                return cand + 1;
            break;
        }
        if (x < advance(cand))
            hi = cand;
        else
            lo = cand;
    }
    if (x <= fm.horizontalAdvance(text) + fm.horizontalAdvance(QLatin1Char('X')))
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
