#include <orv/dadi/XContentFilter.h>
#include <orv/XLineReaderDA.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using orv::dadi::XContentFilter;
using orv::dadi::XRam;
using orv::dadi::XRamLayer;

namespace {

// Marks as "start-end", NOT marks with a leading "!", in layer order.
std::string marksOf(const XRamLayer& layer)
{
    QStringList parts;
    for (const XRam& m : layer.arMarkRam)
        parts << QString("%1%2-%3").arg(m.is_search_result_NOT() ? "!" : "").arg(m.start).arg(m.end);
    return parts.join(' ').toStdString();
}

std::string search(const char* expression, XContentFilter::Scope scope, const QByteArray& text, bool regEx = false)
{
    XContentFilter f;
    f.scope = scope;
    EXPECT_TRUE(f.createSymbols(QString::fromUtf8(expression), regEx)) << expression;
    const XRamLayer layer = f.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
    EXPECT_EQ(f.index, 0);
    for (const XRam& m : layer.arMarkRam) {
        EXPECT_TRUE(m.is_search_result() || m.is_search_result_NOT());
        EXPECT_EQ(m.color, XRam::COLOR_BG_DEFAULT);
        EXPECT_FALSE(m.active);
    }
    return marksOf(layer);
}

struct SearchCase
{
    const char* expression;
    XContentFilter::Scope scope;
    const char* text;
    const char* marks;
};

void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << "'" << c.expression << "' scope " << int(c.scope) << " over '" << c.text << "'";
}

class SearchTable : public ::testing::TestWithParam<SearchCase>
{};

constexpr auto P = XContentFilter::Paragraph;
constexpr auto F = XContentFilter::File;
constexpr auto S = XContentFilter::Sentence;

} // namespace

TEST_P(SearchTable, Marks)
{
    const SearchCase& c = GetParam();
    EXPECT_EQ(search(c.expression, c.scope, QByteArray(c.text)), std::string(c.marks));
}

// The evaluation table per paragraph, AND binding tighter than OR.
INSTANTIATE_TEST_SUITE_P(
    ParagraphEvaluation, SearchTable,
    ::testing::Values(SearchCase{"a & b", P, "a b", "0-1 2-3"}, SearchCase{"a & b", P, "a c", ""},
                      SearchCase{"a | b", P, "a b", "0-1"}, SearchCase{"a | b", P, "c b", "2-3"},
                      SearchCase{"a & b | c", P, "x c", "2-3"}, SearchCase{"a & b | c", P, "a c", "2-3"},
                      SearchCase{"a & b | c", P, "a b c", "0-1 2-3"}, SearchCase{"a | b & c", P, "a", "0-1"},
                      SearchCase{"a | b & c", P, "b c", "0-1 2-3"}, SearchCase{"a | b & c", P, "b", ""},
                      SearchCase{"~a", P, "b", "!0-1"}, SearchCase{"~a", P, "a", ""},
                      SearchCase{"b & ~a", P, "b", "0-1 !0-1"}, SearchCase{"b & ~a", P, "b a", ""},
                      SearchCase{"~a & b", P, "b", "!0-1 0-1"}, SearchCase{"~a & b", P, "a b", ""},
                      SearchCase{"a & (b | c)", P, "a b c", "0-1 2-3"}, SearchCase{"a & (b | c)", P, "a c", "0-1 2-3"},
                      SearchCase{"a & (b | c)", P, "b c", ""}, SearchCase{"(b | c) & a", P, "c a", "0-1 2-3"},
                      SearchCase{"a (b)", P, "b", "0-1"}, SearchCase{"a (b)", P, "a b", "0-1 2-3"},
                      // after a failed "&" the next operand still stands: "a (b)" is "a | (b)", "a ~b" is "a | ~b"
                      SearchCase{"word & nothing (word)", P, "word", "0-4"}, SearchCase{"a & b ~c", P, "a", "!0-1"},
                      // a line gets one NOT mark, however many negations hold in it
                      SearchCase{"~a & ~b", P, "x", "!0-1"}, SearchCase{"(~a) & ~b", P, "x", "!0-1"},
                      SearchCase{"(a | (b & c)) & d", P, "a", ""},
                      SearchCase{"(a | (b & c)) & d", P, "b c d", "0-1 2-3 4-5"},
                      SearchCase{"~(a & b)", P, "a", "!0-1"}, SearchCase{"~(a & b)", P, "a b", ""},
                      SearchCase{"green & red", P, "red green", "4-9 0-3"},
                      SearchCase{"(a | b) & c", P, "a c", "0-1 2-3"}, SearchCase{"x", P, "x\ny\nx", "0-1 4-5"},
                      SearchCase{"~a", P, "b\na\n\nc", "!0-1 !5-6"}, SearchCase{"a & b", P, "a\nb", ""},
                      SearchCase{"aa", P, "aaa", "0-2 1-3"}, SearchCase{"a{3}", P, "a a\na a a a", "4-5 6-7 8-9 10-11"},
                      SearchCase{"ABC{i}", P, "xabcx AbC", "1-4 6-9"}, SearchCase{"word{w}", P, "words word", "6-10"},
                      SearchCase{"word{w}", P, "_word word_ (word)", "13-17"},
                      SearchCase{"word{w}", P, "\xE3\x80\x82word\xE3\x80\x82", "3-7"},
                      // U+9AD8 is a letter of words, no delimiter
                      SearchCase{"\xE6\x95\x88\xE7\x8E\x87{w}", P,
                                 "\xE6\x8F\x90\xE9\xAB\x98\xE6\x95\x88\xE7\x8E\x87\xE3\x80\x82", ""},
                      SearchCase{"-x{w}", P, "a -x b", ""}, SearchCase{"a & b", XContentFilter::Scope(3), "a b", ""},
                      // a byte-order mark that begins the file is no text; marks keep the file's offsets
                      SearchCase{"word{w}", P, "\xEF\xBB\xBFword", "3-7"},
                      SearchCase{"~a", P,
                                 "\xEF\xBB\xBF"
                                 "b\nc",
                                 "!3-4 !5-6"}));

// File scope: one evaluation over the whole file; negated absent terms count as true.
INSTANTIATE_TEST_SUITE_P(FileEvaluation, SearchTable,
                         ::testing::Values(SearchCase{"a & b", F, "a\nb", "0-1 2-3"},
                                           SearchCase{"b & a", F, "a\nb a", "2-3 0-1 4-5"},
                                           SearchCase{"~a", F, "b\nc", "!0-3"}, SearchCase{"~a", F, "b\na", ""},
                                           SearchCase{"~a & b", F, "c\nb", "2-3"}, SearchCase{"~a & b", F, "a\nb", ""},
                                           SearchCase{"b & ~a", F, "c\nb", "2-3"}, SearchCase{"b & ~a", F, "a\nb", ""},
                                           SearchCase{"a & b | c", F, "a\nc", "2-3"},
                                           SearchCase{"a{3}", F, "a a\na a a", "0-1 2-3 4-5"},
                                           SearchCase{"a{3}", F, "a\na", ""}, SearchCase{"x", F, "ab", ""},
                                           // a NOT alone finds a file with text, as it finds a line: not
                                           // an empty one, nor one of empty lines only
                                           SearchCase{"~a", F, "\n", ""}, SearchCase{"~a", F, "\r\n\n", ""},
                                           SearchCase{"~a", F,
                                                      "\xEF\xBB\xBF"
                                                      "b\nc",
                                                      "!3-6"}));

// Sentence scope: each sentence on its own, leading blanks belonging to the sentence.
INSTANTIATE_TEST_SUITE_P(SentenceEvaluation, SearchTable,
                         ::testing::Values(SearchCase{"~x", S, "One. Two? Three", "!0-4 !4-9 !9-15"},
                                           SearchCase{"One & Two", S, "One. Two?", ""},
                                           SearchCase{"One & Two", P, "One. Two?", "0-3 5-8"},
                                           SearchCase{"ok", S, "ok!! ok", "0-2 5-7"}, SearchCase{"a.b", S, "a.b", ""},
                                           SearchCase{"word{w}", S, "words. word", "7-11"},
                                           SearchCase{"~x", S,
                                                      "a\xE3\x80\x82"
                                                      "b",
                                                      "!0-4 !4-5"},
                                           // the full-width marks end sentences, U+9AD8 does not
                                           SearchCase{"~x", S,
                                                      "a\xEF\xBC\x9F"
                                                      "b\xEF\xBC\x81"
                                                      "c",
                                                      "!0-4 !4-8 !8-9"},
                                           SearchCase{"\xE6\x8F\x90\xE9\xAB\x98 & \xE6\x95\x88\xE7\x8E\x87", S,
                                                      "\xE8\xBF\x99\xE6\xA0\xB7\xE5\x8F\xAF\xE4\xBB\xA5"
                                                      "\xE6\x8F\x90\xE9\xAB\x98\xE6\x95\x88\xE7\x8E\x87\xE3\x80\x82",
                                                      "12-18 18-24"}));

// The "|" that a bracket or "~" after an operand stands for binds as a written one, in every
// scope: "a (b) & c" is "a | (b) & c"; both sides are looked at.
INSTANTIATE_TEST_SUITE_P(
    SideBySideEvaluation, SearchTable,
    ::testing::Values(
        SearchCase{"a (b) & c", P, "a", "0-1"}, SearchCase{"a (b) & c", P, "a b", "0-1"},
        SearchCase{"a (b) & c", P, "a c", "0-1"}, SearchCase{"a (b) & c", P, "b c", "0-1 2-3"},
        SearchCase{"a (b) & c", P, "a b c", "0-1 2-3 4-5"}, SearchCase{"a (b) & c", P, "c", ""},
        SearchCase{"(a) b & c", P, "a b", "0-1"}, SearchCase{"(a) b & c", P, "b c", "0-1 2-3"},
        SearchCase{"a ~b & c", P, "a", "0-1"}, SearchCase{"a ~b & c", P, "a b", "0-1"},
        SearchCase{"a ~b & c", P, "c", "!0-1 0-1"}, SearchCase{"a ~b & c", P, "b c", ""},
        SearchCase{"a (b) (c) & d", P, "b", "0-1"}, SearchCase{"a (b) (c) & d", P, "a c", "0-1"},
        SearchCase{"~a (b) & c", P, "b", "!0-1"}, SearchCase{"~a (b) & c", P, "a b c", "2-3 4-5"},
        SearchCase{"x & (a (b) & c)", P, "x a", "0-1 2-3"}, SearchCase{"x & (a ~b & c)", P, "b x a", "2-3 4-5"},
        SearchCase{"(a (b & (c) d) & e) & x", P, "x a d", "2-3 0-1"},
        SearchCase{"(a (b & (c) d) & e) & x", P, "x b d e", "4-5 6-7 0-1"}, SearchCase{"A{i} (b) & c", P, "a", "0-1"},
        SearchCase{"a{w} ~b & c", P, "ab a", "3-4"}, SearchCase{"a{2} (b{i,w}) & c", P, "a a B", "0-1 2-3"},
        SearchCase{"x{2} (B{i,w}) & c", P, "x B", ""}, SearchCase{"x{2} (B{i,w}) & c", P, "x b c", "2-3 4-5"},
        // in File scope a NOT marks nothing, unless it is all that holds
        SearchCase{"a (b) & c", F, "a\nb", "0-1"}, SearchCase{"a (b) & c", F, "b\nc", "0-1 2-3"},
        SearchCase{"a ~b & c", F, "a\nb", "0-1"}, SearchCase{"a ~b & c", F, "c", "0-1"},
        SearchCase{"(a) b & c", F, "a\nb", "0-1"}, SearchCase{"a (b) (c) & d", F, "c\nb", "2-3"},
        SearchCase{"~a (b) & c", F, "b", "!0-1"}, SearchCase{"a (b) & c", S, "a. b c", "0-1 3-4 5-6"},
        SearchCase{"a (b) & c", S, "a b. c", "0-1"}, SearchCase{"a ~b & c", S, "a b. c", "0-1 !4-6 5-6"},
        SearchCase{"(a) b & c", S, "b a. c", "2-3"}, SearchCase{"~a (b) & c", S, "b. a c", "!0-2"}));

namespace {

// The units that hold marks (lines in Paragraph scope, sentences in Sentence scope, the text in
// File scope), and the marks themselves (NOT marks of a unit stored at -1 - its start).
std::set<int> unitsFound(const std::string& expression, XContentFilter::Scope scope, const QByteArray& text,
                         std::set<std::pair<long long, long long>>& marks)
{
    XContentFilter f;
    f.scope = scope;
    EXPECT_TRUE(f.createSymbols(QString::fromStdString(expression), false)) << expression;
    const XRamLayer layer = f.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
    const char* ends = scope == P ? "\n" : scope == S ? "\n." : "";
    std::set<int> units;
    marks.clear();
    for (const XRam& m : layer.arMarkRam) {
        units.insert(static_cast<int>(std::count_if(text.begin(), text.begin() + m.start,
                                                    [ends](char c) { return c != 0 && std::strchr(ends, c); })));
        // the NOT mark of a whole file stands only where nothing else is marked
        if (scope != F || !m.is_search_result_NOT())
            marks.emplace(m.is_search_result_NOT() ? -1 - m.start : m.start, m.end);
    }
    return units;
}

// Random expressions with every "|" written, and the same with some of them left out where the
// operand after them begins with "(" or "~".
class ExpressionPairs
{
public:
    // {with "|" left out, with every "|" written}
    std::pair<std::string, std::string> next()
    {
        while (true) {
            const std::string e = expression(2);
            if (e.find('\x01') == std::string::npos)
                continue;
            std::string implied;
            std::string written;
            for (char c : e) {
                implied += c == '\x01' ? std::string(" ") : std::string(1, c);
                written += c == '\x01' ? std::string(" | ") : std::string(1, c);
            }
            return {implied, written};
        }
    }

private:
    unsigned pick(unsigned n) { return static_cast<unsigned>(rng() % n); }
    std::string operand(int depth)
    {
        static const char* const terms[] = {"a", "b", "c", "A{i}", "b{w}", "a{2}", "c{i,w}"};
        const std::string negation = pick(4) == 0 ? "~" : "";
        if (depth > 0 && pick(3) == 0)
            return negation + "(" + expression(depth - 1) + ")";
        return negation + terms[pick(7)];
    }
    std::string chain(int depth)
    {
        std::string s = operand(depth);
        if (pick(2) == 0)
            s += " & " + operand(depth);
        return s;
    }
    std::string expression(int depth)
    {
        std::string s = chain(depth);
        for (unsigned n = pick(3); n > 0; --n) {
            const std::string right = chain(depth);
            const bool mayLeaveOut = right[0] == '(' || right[0] == '~';
            s += mayLeaveOut && pick(2) == 0 ? "\x01" : " | ";
            s += right;
        }
        return s;
    }

    std::mt19937 rng{20261218u};
};

} // namespace

// A bracket or "~" after an operand stands for a "|" that binds as a written one: the same
// units are found; both sides are looked at, so the marks are those of the written "|" or more.
TEST(ContentSearch, OperandsSideBySideAreJoinedAsByAWrittenOr)
{
    const std::vector<std::pair<std::string, std::string>> named = {
        {"a (b) & c", "a | (b) & c"},
        {"(a) b & c", "(a) | b & c"},
        {"a ~b & c", "a | ~b & c"},
        {"a (b) (c) & d", "a | (b) | (c) & d"},
        {"~a (b) & c", "~a | (b) & c"},
        {"x & (a (b) & c)", "x & (a | (b) & c)"},
        {"a{w} ~b{i} & c{2}", "a{w} | ~b{i} & c{2}"},
        {"(a (b & (c) d) & e)", "(a | (b & (c) | d) & e)"},
    };
    const char* const lines[] = {"a", "A b", "a b", "a c", "b c", "ab c", "a a c", "x", "b", "c A", "a b c", "B a a"};
    QByteArray paragraphs;
    QByteArray sentences;
    std::vector<QByteArray> files = {"a\nb c", "b\nc", "a a\nc", "c\nb"};
    for (const char* line : lines) {
        paragraphs += QByteArray(line) + "\n";
        sentences += QByteArray(line) + ". ";
        files.emplace_back(line);
    }
    std::set<std::pair<long long, long long>> impliedMarks;
    std::set<std::pair<long long, long long>> writtenMarks;
    const auto compare = [&](const std::pair<std::string, std::string>& pair, XContentFilter::Scope scope,
                             const QByteArray& text) {
        EXPECT_EQ(unitsFound(pair.first, scope, text, impliedMarks), unitsFound(pair.second, scope, text, writtenMarks))
            << "'" << pair.first << "' scope " << int(scope) << " over '" << text.toStdString() << "'";
        EXPECT_TRUE(std::includes(impliedMarks.begin(), impliedMarks.end(), writtenMarks.begin(), writtenMarks.end()))
            << "'" << pair.first << "' scope " << int(scope) << " over '" << text.toStdString() << "'";
    };
    ExpressionPairs random;
    for (size_t k = 0; k < named.size() + 200 && !HasFailure(); ++k) {
        const std::pair<std::string, std::string> pair = k < named.size() ? named[k] : random.next();
        compare(pair, P, paragraphs);
        compare(pair, S, sentences);
        for (const QByteArray& file : files)
            compare(pair, F, file);
    }
}

TEST(ContentSearch, EmptySymbolListNeverMatches)
{
    for (auto scope : {F, P, S}) {
        XContentFilter f;
        f.scope = scope;
        ASSERT_TRUE(f.createSymbols("", false));
        const QByteArray text("a b c");
        EXPECT_EQ(f.dadi_in_memory(0, text.constData(), text.size(), false).size(), 0u);
    }
}

// Marks are byte offsets of the file as it is on disk.
TEST(ContentSearch, OffsetsAreRealBytePositions)
{
    // a two-byte letter after ten bytes
    EXPECT_EQ(search("\xC3\x84", P, "0123456789x\xC3\x84x"), "11-13");
    // case-insensitive hits whose text has another byte length than the term (KELVIN SIGN)
    EXPECT_EQ(search("k{i}", P, "k K \xE2\x84\xAA."), "0-1 2-3 4-7");
    EXPECT_EQ(search("\xC3\xA4{i}", P, "\xC3\x84 \xC3\xA4"), "0-2 3-5");
    EXPECT_EQ(search("\xC3\xA4{i,w}", P, "x\xC3\xA4 \xC3\x84"), "4-6");
    // Latin-1 bytes that are not UTF-8 before the hit
    EXPECT_EQ(search("bar", P, "caf\xE9 bar"), "5-8");
    EXPECT_EQ(search("bar{i}", P, "caf\xE9 \xE2\x84\xAA BAR"), "9-12");
    EXPECT_EQ(search("b+", P, "\xE9\xC3\xA9 abbbc b", true), "5-8 10-11");
    EXPECT_EQ(search("~x", P, "caf\xE9\nz"), "!0-4 !5-6");
}

TEST(ContentSearch, CarriageReturnIsNotPartOfTheParagraph)
{
    const QByteArray crlf("end word\r\nnext\r\n");
    EXPECT_EQ(search("word{w}", P, crlf), "4-8");
    EXPECT_EQ(search("word{w}", S, crlf), "4-8");
    EXPECT_EQ(search("word{w}", F, crlf), "4-8");
    EXPECT_EQ(search("~q", P, crlf), "!0-8 !10-14");
    EXPECT_EQ(search("~x", P, "a\r"), "!0-1");
    // a CR inside a line stays text
    EXPECT_EQ(search("~x", P, "a\rb"), "!0-3");
}

TEST(ContentSearch, EmptyRegularExpressionMatchesAddMarksOfLengthZero)
{
    EXPECT_EQ(search("x*", P, "ab", true), "0-0 1-1 2-2");
    EXPECT_EQ(search("x*", P, "axxb", true), "0-0 1-3 3-3 4-4");
    EXPECT_EQ(search("o", S, "Oo. o", true), "1-2 4-5");
    EXPECT_EQ(search("^o", S, "o. o", true), "0-1");
    EXPECT_EQ(search("b", F, "ab\nb", true), "1-2 3-4");
}

TEST(ContentSearch, ManyEqualHitsAreMergedOnce)
{
    // both terms find the same ranges: the marks of the second are not added again
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += "a ";
    EXPECT_EQ(std::count(text.begin(), text.end(), 'a'), 3000);
    for (auto scope : {F, P}) {
        XContentFilter f;
        f.scope = scope;
        ASSERT_TRUE(f.createSymbols("a & a{i}", false));
        const XRamLayer layer = f.dadi_in_memory(0, text.constData(), text.size(), false);
        ASSERT_EQ(layer.size(), 3000u);
        EXPECT_EQ(layer.arMarkRam.back().start, 5998);
    }
}

TEST(ContentSearch, LongLineWithManyHits)
{
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "\xC3\xA4x ";
    // number of marks and the start of the last one
    const auto run = [&](const char* expression) {
        XContentFilter f;
        EXPECT_TRUE(f.createSymbols(expression, false));
        const XRamLayer layer = f.dadi_in_memory(0, text.constData(), text.size(), false);
        return std::make_pair(layer.size(), layer.size() ? layer.arMarkRam.back().start : -1ll);
    };
    EXPECT_EQ(run("x"), std::make_pair(20000ull, 19999ll * 4 + 2));
    EXPECT_EQ(run("X{i,w}"), std::make_pair(0ull, -1ll));
    EXPECT_EQ(run("\xC3\x84x{i}"), std::make_pair(20000ull, 19999ll * 4));
}

namespace {

QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(ContentSearch, SearchesAFileThroughTheLineReader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // a line longer than the reader's row length: the term spans two rows
    QByteArray bytes = "red green\r\n" + QByteArray(100, 'z') + "needle" + QByteArray(100, 'z') + "\n";
    orv::XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(writeFile(dir, "text.txt", bytes), 64, true));
    for (auto scope : {F, P}) {
        XContentFilter f;
        f.scope = scope;
        ASSERT_TRUE(f.createSymbols("green | needle", false));
        XRamLayer layer = f.dadi(0, reader);
        f.seekHome();
        // File scope stops at the first true term of an OR; Paragraph scope looks at each line
        EXPECT_EQ(marksOf(layer), scope == F ? "4-9" : "4-9 111-117");
        EXPECT_EQ(layer.lineAccess, &reader);
        EXPECT_FALSE(layer.is_binary_file());
        EXPECT_EQ(layer.id_layer(), 0u);
        EXPECT_TRUE(layer.is_enabled());
        ASSERT_TRUE(f.createSymbols("needle", false));
        EXPECT_EQ(marksOf(f.dadi(0, reader)), "111-117");
    }
}

TEST(ContentSearch, BinaryFlagComesFromTheReader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    orv::XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(writeFile(dir, "bin.dat", QByteArray("ab\0cd ab", 8)), 65536, true));
    ASSERT_TRUE(reader.isBinaryFile());
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols("ab", false));
    const XRamLayer layer = f.dadi(0, reader);
    EXPECT_TRUE(layer.is_binary_file());
    EXPECT_EQ(marksOf(layer), "0-2 6-8");
}

#include <orv/XMem.h>

TEST(ContentSearch, MemoryReaderIsSearchedByteExactAsAFile)
{
    // invalid UTF-8, a CR LF line end and a row wrapped at the reader's row length: the marks
    // of a memory block are those of the same bytes in a file
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray blocks[] = {QByteArray("\xE9"
                                            "abc\nabc\n"),
                                 QByteArray("\xFF\xFE"
                                            "abc\r\n\xC3"
                                            "abc\x80 abc"),
                                 QByteArray(70, '\xE9') + "abc" + QByteArray(70, 'z') + "abc\n"};
    const char* expected[] = {"1-4 5-8", "2-5 8-11 13-16", "70-73 143-146"};
    for (size_t i = 0; i < sizeof(blocks) / sizeof(blocks[0]); ++i) {
        const orv::XMem mem(blocks[i]);
        orv::XLineReaderDA inMemory(mem, 64, true);
        orv::XLineReaderDA inFile;
        ASSERT_TRUE(inFile.openFile(
            writeFile(dir, (QByteArray("b") + QByteArray::number(static_cast<int>(i)) + ".txt").constData(), blocks[i]),
            64, true));
        XContentFilter f;
        ASSERT_TRUE(f.createSymbols("abc", false));
        EXPECT_EQ(marksOf(f.dadi(0, inMemory)), expected[i]) << i;
        EXPECT_EQ(marksOf(f.dadi(0, inFile)), expected[i]) << i;
    }
}

TEST(ContentSearch, MemoryReaderIsSearchedFromItsRows)
{
    const orv::XMem mem(QByteArray("red \xC3\xA4 green\r\nx green\n"));
    orv::XLineReaderDA reader(mem, 65536, true);
    ASSERT_EQ(reader.countLines(), 2u);
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols("green{w}", false));
    EXPECT_EQ(marksOf(f.dadi(0, reader)), "7-12 16-21");
    ASSERT_TRUE(f.createSymbols("~red", false));
    EXPECT_EQ(marksOf(f.dadi(0, reader)), "!14-21");
}

TEST(ContentSearch, FileTruncatedWhileSearchedIsSkipped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, "shrinks.txt", QByteArray(1 << 16, 'a') + "needle\n");
    orv::XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(path, 65536, true));
    QFile file(path);
    ASSERT_TRUE(file.resize(0)); // the mapping now reaches past the end of the file
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols("needle", false));
    const XRamLayer layer = f.dadi(0, reader);
    EXPECT_EQ(layer.size(), 0u);
    EXPECT_TRUE(layer.isIncomplete()); // not taken for a clean miss
    EXPECT_EQ(f.index, 0);
}

// Case-insensitive terms: both letter cases at the rarest byte, long runs, and lines holding a
// character outside ASCII that folds to a letter of the term (the long s folds to "s").
INSTANTIATE_TEST_SUITE_P(
    CaseInsensitiveTerms, SearchTable,
    ::testing::Values(SearchCase{"license{i}", P, "LICENSE license LiCeNsE lIcEnSe", "0-7 8-15 16-23 24-31"},
                      SearchCase{"license{i}", P, "xxxxxxxxxxxxxxxxxxxxLiCeNsExxxxxxxxxxxxxxlicense", "20-27 41-48"},
                      SearchCase{"license{i}", P, "licenCe LICENSE", "8-15"},
                      SearchCase{"zc{i}", P, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaZC", "31-33"},
                      SearchCase{"zc{i}", P, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaZ", ""},
                      SearchCase{"license{i}", P,
                                 "LICENSE\nlicen\xC5\xBF"
                                 "e\nlicense",
                                 "0-7 8-16 17-24"},
                      SearchCase{"license{i}", P, "ab\xC5\xBF LICENSE", "5-12"},
                      SearchCase{"license{i}", P, "\xC3\xA9 License\nLICENSE", "3-10 11-18"},
                      SearchCase{"license{i}", P,
                                 "a\xC5\xBF\nb\nLicense \xC5\xBF"
                                 "license\nc",
                                 "6-13 16-23"},
                      SearchCase{"ss{i}", P, "\xC5\xBF\xC5\xBF s S\nSs", "0-4 9-11"},
                      SearchCase{"license{i}", F, "\xE2\x84\xAA\nLICENSE\n", "4-11"}));

// Regular expressions: lines are skipped only when they lack text that every match needs.
TEST(ContentSearch, RegularExpressionsWithARequiredLiteral)
{
    EXPECT_EQ(search("err(or|no)[ \\t]+[0-9]+", P, "x\nerror 12\nnope\nerrno\t7", true), "2-10 16-23");
    EXPECT_EQ(search("a+b", P, "xb ab aab", true), "3-5 6-9");
    EXPECT_EQ(search("a+b", P, "b\nb\nab", true), "4-6");
    EXPECT_EQ(search("colou?r", P, "color\ncolour\ncolr", true), "0-5 6-12");
    EXPECT_EQ(search("x|abc", P, "x\nabc", true), "0-1 2-5");
    EXPECT_EQ(search("(ab)+cd", P, "cd\nabcd", true), "3-7");
    EXPECT_EQ(search("\\.txt", P, "a.txt\nbtxt", true), "1-5");
    EXPECT_EQ(search("[xyz]{2}end", P, "xyend\nxend\nend", true), "0-5");
    EXPECT_EQ(search("(?i)abc", P, "x\nABC", true), "2-5");
    EXPECT_EQ(search("ab\\d", P, "ab1 ab2\nzz\nab3", true), "0-3 4-7 11-14");
    EXPECT_EQ(search("foo\\d", P, "foo\nfoo1", true), "4-8");
    EXPECT_EQ(search("b{0}c", P, "c\nbc", true), "0-1 3-4");
    EXPECT_EQ(search("ab?c", P, "ac\nabc\r\nx", true), "0-2 3-6");
    EXPECT_EQ(search("x.y", S, "a. xzy. b", true), "3-6");
}

// Empty matches give marks of length 0, and the search goes on after them as a global match does.
TEST(ContentSearch, RegularExpressionsGoOnAfterEmptyMatches)
{
    EXPECT_EQ(search("x*|b", P, "b\nab", true), "0-0 0-1 1-1 2-2 3-3 3-4 4-4");
    EXPECT_EQ(search("a*", P,
                     "baaa\n\xC3\xA4"
                     "a",
                     true),
              "0-0 1-4 4-4 5-5 7-8 8-8");
    EXPECT_EQ(search("(?=b)|c", P, "abc", true), "1-1 2-3");
}

namespace {

struct Searched
{
    std::string marks;
    unsigned long long hits = 0;
    bool incomplete = false;
};

Searched searchLayer(const char* expression, XContentFilter::Scope scope, const QByteArray& text, bool regEx,
                     unsigned long long markLimit = XContentFilter::kDefaultMarkLimit,
                     long long regexLine = XContentFilter::kRegexLine)
{
    XContentFilter f;
    f.scope = scope;
    f.markLimit = markLimit;
    f.regexLine = regexLine;
    EXPECT_TRUE(f.createSymbols(QString::fromUtf8(expression), regEx)) << expression;
    const XRamLayer layer = f.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
    return {marksOf(layer), layer.countHits(), layer.isIncomplete()};
}

} // namespace

// A regular expression never reports a clean miss for text it did not search: the regex
// engine giving up on a line (its match limit), or a line longer than it sees at once.
TEST(ContentSearch, RegularExpressionsReportTextNotFullySearched)
{
    const QByteArray as(25, 'a');
    const struct
    {
        const char* expression;
        QByteArray text;
        const char* marks;
        bool incomplete;
    } cases[] = {
        {"^(a+)+$", "ok\n" + as + "b\naaa\n", "", true}, // gives up on line 2
        {"(a+)+c", "aaa c\n" + as + "!c\n", "", true},
        {"(a+)+c", as + "c\n", "0-26", false},
        {"(a+)+c", as + "\n", "", false}, // no "c" at all: a clean miss
    };
    for (const auto& c : cases) {
        const Searched s = searchLayer(c.expression, P, c.text, true);
        EXPECT_EQ(s.incomplete, c.incomplete) << c.expression << " over " << c.text.toStdString();
        if (!c.incomplete) {
            EXPECT_EQ(s.marks, c.marks) << c.expression;
        }
    }

    // one line of 9 MiB, longer than the line matched whole (4 MiB here): searched in windows, hits
    // on both sides of the window seams are found
    const long long span = 4 << 20;
    QByteArray line(9 << 20, 'x');
    const long long at[] = {10, span - (64 << 10) + 1, span - 3, 2 * span - (64 << 10) - 2, (9 << 20) - 6};
    std::string expected;
    for (long long p : at) {
        line.replace(static_cast<int>(p), 6, "needle");
        expected += (expected.empty() ? "" : " ") + std::to_string(p) + "-" + std::to_string(p + 6);
    }
    const Searched huge = searchLayer("nee+dle", P, line + "\nneedle\n", true, XContentFilter::kDefaultMarkLimit, span);
    EXPECT_EQ(huge.marks, expected + " " + std::to_string(line.size() + 1) + "-" + std::to_string(line.size() + 7));
    EXPECT_TRUE(huge.incomplete);
    // up to 64 MiB a line is matched whole
    const Searched whole = searchLayer("nee+dle", P, line + "\nneedle\n", true);
    EXPECT_EQ(whole.marks, huge.marks);
    EXPECT_FALSE(whole.incomplete);
}

// A term with more hits in a line than are kept of it at once loses no sentence: the sentence
// that holds the other term is found, and a sentence that holds them all counts them all.
TEST(ContentSearch, ATermWithManyHitsInALineKeepsEverySentence)
{
    const QByteArray many = QByteArray("eeeeeee. ").repeated(40000); // 280,000 hits of "e"
    const struct
    {
        QByteArray text;
        unsigned long long hits;
    } cases[] = {
        {many + "The needle is here.\n", 7},
        {"The needle is here. " + many, 7},
        {"The needle " + QByteArray(300000, 'e') + ".\n", 300000 + 4 + 1},
    };
    for (const auto& c : cases) {
        const Searched s = searchLayer("e & needle", S, c.text, false);
        EXPECT_EQ(s.hits, c.hits) << c.text.left(20).toStdString();
        EXPECT_FALSE(s.incomplete) << c.text.left(20).toStdString();
    }
}

// Hits past the mark limit are counted, not kept as marks; the count stays exact also where a
// term has more hits in a line than are kept of it.
TEST(ContentSearch, HitsPastTheMarkLimitAreCounted)
{
    const QByteArray lines = QByteArray("a\n").repeated(100);
    const QByteArray longLine(300000, 'a');
    // two lines in one slice: more hits than a term keeps, the last kept in the last line
    const QByteArray twoLines = QByteArray(200000, 'a') + "\n" + QByteArray(100000, 'a');
    const struct
    {
        const char* expression;
        XContentFilter::Scope scope;
        QByteArray text;
        bool regEx;
        unsigned long long limit;
        const char* marks;
        unsigned long long hits;
        bool incomplete;
    } cases[] = {
        {"a", P, lines, false, 3, "0-1 2-3 4-5", 100, false},
        {"a", F, lines, false, 3, "0-1 2-3 4-5", 100, false},
        {"a", S, lines, false, 3, "0-1 2-3 4-5", 100, false},
        {"a", P, lines, true, 3, "0-1 2-3 4-5", 100, false},
        {"a{2}", F, lines, false, 3, "0-1 2-3", 2, false}, // a minimum count in File scope stops early
        {"a", P, longLine, false, 2, "0-1 1-2", 300000, false},
        {"a", F, longLine, false, 2, "0-1 1-2", 300000, false},
        {"a & ~b", P, longLine, false, 2, "0-1 1-2", 300001, false}, // and the mark of the absent b
        {"a", P, twoLines, false, 1, "0-1", 300000, false},
        {"a", S, longLine + "\nb. a", false, 1, "0-1", 300001, false}, // the sentences after the kept hits too
        {"a", P, lines, false, XContentFilter::kDefaultMarkLimit, "", 100, false},
    };
    for (const auto& c : cases) {
        const Searched s = searchLayer(c.expression, c.scope, c.text, c.regEx, c.limit);
        const std::string name = std::string(c.expression) + " scope " + std::to_string(int(c.scope)) + " limit "
                                 + std::to_string(c.limit) + " over " + std::to_string(c.text.size()) + " bytes";
        if (c.limit < 100) {
            EXPECT_EQ(s.marks, c.marks) << name;
        }
        EXPECT_EQ(s.hits, c.hits) << name;
        EXPECT_EQ(s.incomplete, c.incomplete) << name;
    }
}

// The mark limit holds while a line is matched: a pattern with a hit at every character of a long
// line holds no more marks than the limit, and counts the rest, in every way a line is matched.
TEST(ContentSearch, MarkLimitHoldsWhileALongLineIsMatched)
{
    const QByteArray line = QByteArray("abcdefghij").repeated(30000);
    const struct
    {
        const char* what;
        QByteArray text;
        bool byLine;
        unsigned long long hits;
    } cases[] = {
        {"UTF-8, on its bytes", line + "\n", false, 300001},
        {"not UTF-8, decoded", line + "\xff\n", false, 300002},
        {"every line decoded", line + "\n", true, 300001},
    };
    for (const auto& c : cases) {
        XContentFilter f;
        f.scope = P;
        f.markLimit = 3;
        f.regexByLine = c.byLine;
        ASSERT_TRUE(f.createSymbols(QStringLiteral("x*"), true));
        const XRamLayer layer =
            f.dadi_in_memory(0, c.text.constData(), static_cast<unsigned long long>(c.text.size()), false);
        EXPECT_EQ(marksOf(layer), "0-0 1-1 2-2") << c.what;
        EXPECT_EQ(layer.countHits(), c.hits) << c.what;
        EXPECT_EQ(layer.hitsNotMarked, c.hits - 3) << c.what;
        EXPECT_LT(layer.arMarkRam.capacity(), 1000u) << c.what << ": the marks past the limit were held";
    }
}

// A term that needs decoded text (case-insensitive, outside ASCII) over a line longer than is
// decoded at once: the line is decoded a window at a time, with the hits of the whole line.
TEST(ContentSearch, LongLinesAreDecodedInWindowsWithTheSameHits)
{
    const long long span = 4 << 20;
    QByteArray line(9 << 20, 'x');
    const long long at[] = {10, span - 30, span - 20, span - 2, 2 * span - 40, (9 << 20) - 6};
    std::string expected;
    for (long long p : at) {
        line.replace(static_cast<int>(p), 6, "\xC3\x84RGER"); // "ÄRGER"
        expected += (expected.empty() ? "" : " ") + std::to_string(p) + "-" + std::to_string(p + 6);
    }
    EXPECT_EQ(search("\xC3\xA4rger{i}", P, line + "\n\xC3\xA4rger", false),
              expected + " " + std::to_string(line.size() + 1) + "-" + std::to_string(line.size() + 7));
    EXPECT_EQ(search("\xC3\xA4rger{i}", F, line, false), expected);
}

namespace {

// One layer reused for many blocks holds each block's own search only: no mark, count or
// incomplete flag of an earlier block stays behind, and the results equal a fresh search's.
TEST(ContentSearch, SearchIntoAReusedLayerEqualsAFreshSearch)
{
    struct Block
    {
        const char* expression;
        bool regEx;
        unsigned long long markLimit;
        QByteArray text;
    };
    const Block blocks[] = {
        {"a", false, 2, "a a a\nb a\n"}, // past the limit: counted
        {"b & c", false, 100, "b c\nc\nb\n"},
        {"zz", false, 100, "nothing\n"},            // no hit after a block with hits
        {"(a+)+c", true, 100, QByteArray(25, 'a')}, // the engine gives up: incomplete
        {"a", false, 0, "a\na\n"},                  // room for no mark at all
        {"~x", false, 100, "y\n"},
    };
    XRamLayer reused;
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.expression);
        XContentFilter f;
        f.scope = XContentFilter::Paragraph;
        ASSERT_TRUE(f.createSymbols(QString::fromUtf8(b.expression), b.regEx));
        f.markLimit = b.markLimit;
        const auto size = static_cast<unsigned long long>(b.text.size());
        const XRamLayer fresh = f.dadi_in_memory(0, b.text.constData(), size, false);
        f.dadi_in_memory_into(reused, b.text.constData(), size);
        EXPECT_EQ(f.index, 0);
        EXPECT_EQ(marksOf(reused), marksOf(fresh));
        EXPECT_EQ(reused.hitsNotMarked, fresh.hitsNotMarked);
        EXPECT_EQ(reused.isIncomplete(), fresh.isIncomplete());
    }
}

} // namespace

// A search that keeps no marks (limit 0) counts exactly the hits one that keeps them all
// finds: one term alone is counted without being found hit by hit, in every scope and case
// rule, over texts past the counter's blocks and with bytes outside ASCII.
TEST(ContentSearch, CountingWithoutMarksGivesTheHitsOfMarking)
{
    QByteArray mixed;
    for (int i = 0; i < 9000; ++i)
        mixed += i % 7 == 0 ? "Étè e\xC3\xA9 EeE\n" : i % 5 == 0 ? "x\r\n" : "deleted e e\n";
    const QByteArray dense(70000, 'e');
    const QByteArray texts[] = {mixed, dense, mixed.left(15), QByteArray("\n")};
    const struct
    {
        const char* expression;
        XContentFilter::Scope scope;
        bool regEx;
    } cases[] = {
        {"e", P, false},    {"e", F, false},    {"e", S, false},     {"E{i}", P, false},   {"é{i}", P, false},
        {"e{w}", P, false}, {"(ee)", P, false}, {"e | d", P, false}, {"e & ~x", P, false}, {"e{3}", F, false},
        {"e{2}", P, false}, {"e", P, true},     {"x\r", P, false},
    };
    for (const QByteArray& text : texts) {
        for (const auto& c : cases) {
            const std::string name = std::string(c.expression) + " scope " + std::to_string(int(c.scope)) + " over "
                                     + std::to_string(text.size()) + " bytes";
            const Searched marked = searchLayer(c.expression, c.scope, text, c.regEx, 1ull << 40);
            const Searched counted = searchLayer(c.expression, c.scope, text, c.regEx, 0);
            EXPECT_EQ(counted.hits, marked.hits) << name;
            EXPECT_EQ(counted.marks, "") << name;
            EXPECT_EQ(counted.incomplete, marked.incomplete) << name;
        }
    }
}

// The expression made of a selection finds exactly the selected text: blanks, operator signs and
// braces included, nothing that merely resembles it.
TEST(ContentSearchPhrase, PhraseOfASelectionFindsExactlyThatText)
{
    struct Case
    {
        const char* selected;
        const char* text;
        const char* marks;
    };
    const Case cases[] = {
        {"disk full", "disk  full\ndisk full\nthe disk full?\n", "11-20 25-34"},
        {"a|b (c)", "a|b c\na | b (c)\nx a|b (c) y\n", "18-25"},
        {"x{i}", "X{I}\nx\nx{i}\n", "7-11"},
        {"~a & !b, c+d", "~a & !b, c+d\n~a & b\n", "0-12"},
        {" lead and trail ", "lead and trail\n( lead and trail )\n", "16-32"},
        {"Disk", "disk DISK Disk\n", "10-14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        const QString expression = XContentFilter::phrase_expression(QString::fromUtf8(c.selected));
        ASSERT_FALSE(expression.isNull());
        // not Sentence: the "!" of one selection ends a sentence
        for (const XContentFilter::Scope scope : {P, F}) {
            XContentFilter f;
            f.scope = scope;
            ASSERT_TRUE(f.createSymbols(expression, false)) << f.parse_message().toStdString();
            ASSERT_EQ(f.size(), 1u);
            EXPECT_EQ(f.arSymbols[0].text, QString::fromUtf8(c.selected));
            const QByteArray text(c.text);
            EXPECT_EQ(
                marksOf(f.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false)),
                c.marks)
                << "scope " << int(scope);
        }
    }
    // a quoted phrase ends at the next double quote, and hits lie within one line: such a text has
    // no expression
    for (const char* selected : {"say \"hi\"", "\"", "a\"b", "", "disk\nfull", "\n"})
        EXPECT_TRUE(XContentFilter::phrase_expression(QString::fromUtf8(selected)).isNull()) << selected;
}
