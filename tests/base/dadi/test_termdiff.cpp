/*
 * Compares the search in memory with a simple second implementation and feeds it random input. For
 * single terms, marks from dadi_in_memory must equal those of a line-by-line search on decoded
 * text. Random expressions are then checked for marks that stay inside the text, and a very deep
 * nesting for a search that still ends with the right number of marks. The generators use fixed
 * seeds, so a failure can be repeated.
 */
#include <orv/dadi/XContentFilter.h>
#include <orv/XDelimiter.h>

#include <QStringList>

#include <gtest/gtest.h>

#include <random>

using orv::dadi::XContentFilter;
using orv::dadi::XRam;
using orv::dadi::XRamLayer;

namespace {

using Marks = std::vector<std::pair<long long, long long>>;

// Straightforward per-line search on decoded text: the behaviour the byte search must equal.
Marks reference(const QByteArray& text, const QString& term, bool ci, bool word, int minimum)
{
    Marks out;
    long long lineStart = 0;
    // Splitting at the line feed means a term is not found across lines.
    for (const QByteArray& raw : text.split('\n')) {
        QByteArray bytes = raw;
        // One carriage return before the line feed belongs to the line end; others stay part of
        // the text.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line = QString::fromUtf8(bytes);
        Marks inLine;
        const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // Going on at k + 1 keeps overlapping hits: "aa" in "aaa" is found at 0 and 1.
        for (int k = line.indexOf(term, 0, cs); k >= 0; k = line.indexOf(term, k + 1, cs)) {
            if (word && !orv::XDelimiter::isWord(line, k, k + term.size() - 1, orv::XDelimiter::sDelimAll))
                continue;
            // Positions in a QString count UTF-16 units, marks count bytes. If one two-byte
            // character stands before a hit at k = 1, the mark starts at byte 2.
            const long long s = lineStart + line.left(k).toUtf8().size();
            // The length comes from the text found, not from the term, because the two can differ
            // in bytes when case is ignored.
            inLine.emplace_back(s, s + line.mid(k, term.size()).toUtf8().size());
        }
        // The minimum applies per line, and a line below it loses all its hits. Zero is treated as
        // one.
        if (static_cast<int>(inLine.size()) >= std::max(1, minimum))
            out.insert(out.end(), inLine.begin(), inLine.end());
        // Uses the raw size, with the carriage return, plus one for the line feed: after "a\r\n"
        // the next line starts at 3.
        lineStart += raw.size() + 1;
    }
    return out;
}

Marks marksOf(const XRamLayer& layer)
{
    Marks out;
    for (const XRam& m : layer)
        out.emplace_back(m.start, m.end);
    return out;
}

} // namespace

TEST(TermSearchDifferential, RandomTextsMatchTheLineByLineSearch)
{
    const char* pieces[] = {
        "a", "b",  "A", " ", " ", ".", "\n", "\r\n", "\xC3\xA4", "\xC3\x84", "\xE2\x84\xAA", "k", "K", "\xE3\x80\x82",
        "_", "ab", "\r"};
    const char* terms[] = {"a", "ab", "aa", "k", "K", "\xC3\xA4", "a a", "b.", "A", "\xE2\x84\xAA", "_a"};
    std::mt19937 rng(12345);
    for (int round = 0; round < 2000; ++round) {
        QByteArray text;
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i)
            text += pieces[rng() % (sizeof(pieces) / sizeof(*pieces))];
        const QString term = QString::fromUtf8(terms[rng() % (sizeof(terms) / sizeof(*terms))]);
        const bool ci = rng() % 2;
        const bool word = rng() % 3 == 0;
        const int minimum = rng() % 4 == 0 ? 2 : 0;

        QString options;
        if (ci)
            options += "i,";
        if (word)
            options += "w,";
        if (minimum)
            options += QString::number(minimum);
        // The quotes keep a term with a blank, such as "a a", in one piece. Options may end in a
        // comma, as in {i,}, which the parser has to accept.
        const QString expression = "\"" + term + "\"" + (options.isEmpty() ? QString() : "{" + options + "}");
        XContentFilter f;
        ASSERT_TRUE(f.createSymbols(expression, false)) << expression.toStdString();
        const Marks got = marksOf(f.dadi_in_memory(0, text.constData(), text.size(), false));
        EXPECT_EQ(got, reference(text, term, ci, word, minimum))
            << "expression " << expression.toStdString() << " text '" << text.toStdString() << "'";
    }
}

TEST(ExpressionRobustness, RandomExpressionsStayInsideTheText)
{
    const char* tokens[] = {"a", "b", "c", "&", "|", "~", "(", ")", "a{i}", "b{w}", "c{2}", "\"a b\""};
    const QByteArray text = "a b c\nb c\n\na a. b! c\r\nc\xC3\xA4 a";
    std::mt19937 rng(777);
    int parsed = 0;
    // most random lists of tokens are refused: enough rounds that many are searched
    for (int round = 0; round < 2000; ++round) {
        QStringList parts;
        const int n = 1 + static_cast<int>(rng() % 9);
        for (int i = 0; i < n; ++i)
            parts << tokens[rng() % (sizeof(tokens) / sizeof(*tokens))];
        XContentFilter f;
        if (!f.createSymbols(parts.join(' '), false))
            continue;
        ++parsed;
        // The scope is changed on a filter that is already parsed, so one set of symbols must
        // serve several searches.
        for (auto scope : {XContentFilter::File, XContentFilter::Paragraph, XContentFilter::Sentence}) {
            f.scope = scope;
            const XRamLayer layer = f.dadi_in_memory(0, text.constData(), text.size(), false);
            for (const XRam& m : layer) {
                // Marks are half open: end may equal the text size, but an empty mark is not
                // allowed.
                EXPECT_TRUE(m.start >= 0 && m.start < m.end && m.end <= text.size())
                    << parts.join(' ').toStdString() << " " << m.start << "-" << m.end;
                EXPECT_TRUE(m.is_search_result() || m.is_search_result_NOT());
            }
        }
    }
    // Guards against a test that passes because nearly all expressions were refused.
    EXPECT_GT(parsed, 100);
}

TEST(ExpressionRobustness, DeepNestingNeitherCrashesNorRecurses)
{
    // One stack frame per bracket could exhaust the stack at this depth. The brackets enclose just
    // the a, so "& ~b" stays at the top level.
    const int depth = 100000;
    const QString expression = QString(depth, '(') + "a" + QString(depth, ')') + " & ~b";
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(expression, false));
    const QByteArray text = "a\nb a\nc";
    EXPECT_EQ(f.dadi_in_memory(0, text.constData(), text.size(), false).size(), 2u);
}
