/*
 * Checks a quick byte test that decides whether a text is worth a full content search. Its answer
 * is one-sided: true promises nothing, but false must mean that the search would find no marks.
 * Each test builds an XContentFilter from an expression and an XContentPrefilter from that filter.
 * Tables fix when the prefilter is active, how many bytes must be carried between chunks and what
 * it answers; the last test compares it with dadi_in_memory on random input.
 */
#include <orv/dadi/XContentFilter.h>
#include <orv/dadi/XContentPrefilter.h>

#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

using orv::dadi::XContentFilter;
using orv::dadi::XContentPrefilter;

namespace {

// For expressions that must be accepted. A refusal is recorded as a failure but the filter is
// still returned, so the random test, where refusals are normal, calls createSymbols itself.
XContentFilter filterOf(const QString& expression, bool regEx, XContentFilter::Scope scope)
{
    XContentFilter f;
    f.scope = scope;
    EXPECT_TRUE(f.createSymbols(expression, regEx)) << expression.toStdString();
    return f;
}

// mayOccur on an exactly sized heap copy, so the address sanitizer sees any read past the end;
// the pass that counts line feeds gives the same answer and the text's line feeds.
bool mayOccurIn(const XContentPrefilter& p, const QByteArray& bytes)
{
    std::unique_ptr<char[]> copy(new char[static_cast<size_t>(bytes.size())]);
    std::memcpy(copy.get(), bytes.constData(), static_cast<size_t>(bytes.size()));
    const bool may = p.mayOccur(copy.get(), bytes.size());
    // Starts at 1 to show that the call adds to the counter instead of setting it: a text with two
    // line feeds must leave 3. The full count is due even when a needle is found early or the
    // prefilter is inactive.
    unsigned long long lineFeeds = 1;
    EXPECT_EQ(p.mayOccur(copy.get(), bytes.size(), lineFeeds), may) << bytes.toStdString();
    EXPECT_EQ(lineFeeds, 1 + static_cast<unsigned long long>(bytes.count('\n'))) << bytes.toStdString();
    return may;
}

struct ActiveCase
{
    const char* expression;
    bool regEx;
    XContentFilter::Scope scope;
    bool active;
};

// The prefilter can be active only if no text can match without some needle in it. "a & ~b" needs
// the bytes of a, so it is active, while "~a | b" also accepts a text that has neither and leaves
// nothing to look for.
TEST(ContentPrefilter, ActiveOnlyWhenTheExpressionNeedsAHit)
{
    const auto P = XContentFilter::Paragraph;
    const auto F = XContentFilter::File;
    const auto S = XContentFilter::Sentence;
    const ActiveCase cases[] = {
        {"license", false, P, true},
        {"license", false, F, true},
        {"license", false, S, true},
        {"a & b", false, P, true},
        {"a | b", false, P, true},
        {"~a", false, P, false},
        {"~a", false, F, false},
        {"~a | b", false, F, false},
        {"~a | b", false, P, false},
        {"a & ~b", false, F, true},
        {"a & ~b", false, P, true},
        {"~b & a", false, S, true},
        {"(a | ~b) & c", false, P, true},
        {"(a | ~b)", false, P, false},
        {"((a | b)) & (c | d)", false, F, true},
        {"~(a & b)", false, P, false},
        {"license{i}", false, P, true},       // ASCII: folded needle plus the folding characters
        {"\xC3\xA4rger", false, P, true},     // exact bytes
        {"\xC3\xA4rger{i}", false, P, false}, // any decoded case form may match
        {"a & \xC3\xA4{i}", false, F, false},
        {"a{w,2}", false, P, true},
        {"lic.nse", true, P, true}, // the literal "lic"
        {"^\\s*#include", true, F, true},
        {"a|b", true, P, false},
        {"[0-9]+", true, P, false},
        {"(?i)license", true, P, false},
        {"a(*ACCEPT)bc", true, P, false}, // a match may end before "bc"
        {"(?:bc)(*ACCEPT)", true, P, false},
        {"(?#bc)a", true, P, true},
        {"(?x) (?i) a b c", true, P, false},
    };
    for (const ActiveCase& c : cases) {
        const XContentFilter f = filterOf(QString::fromUtf8(c.expression), c.regEx, c.scope);
        EXPECT_EQ(XContentPrefilter(f).isActive(), c.active) << c.expression << " scope " << c.scope;
    }
    EXPECT_FALSE(XContentPrefilter().isActive());
    // Without needles nothing can be ruled out, so the answer has to be true, even for an empty
    // text.
    EXPECT_TRUE(XContentPrefilter().mayOccur("", 0));
}

TEST(ContentPrefilter, RegularExpressionWithOptionsIsInactive)
{
    XContentFilter f = filterOf("license", true, XContentFilter::Paragraph);
    ASSERT_TRUE(XContentPrefilter(f).isActive());
    // The pattern text stays "license", but with this option it also matches "LICENSE", which a
    // search for the exact bytes would wrongly rule out. The assertion before shows that the
    // option alone makes the difference.
    f.regEx.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(XContentPrefilter(f).isActive());
}

// A needle cut by a chunk border is whole again if the next chunk is preceded by the needle's
// length less one: "defgh" has 5 bytes, so 4 are carried. A one-byte needle cannot be cut and
// needs none.
TEST(ContentPrefilter, OverlapIsTheLongestNeedleLessOne)
{
    EXPECT_EQ(XContentPrefilter(filterOf("abc | defgh", false, XContentFilter::Paragraph)).overlap(), 4);
    EXPECT_EQ(XContentPrefilter(filterOf("a", false, XContentFilter::Paragraph)).overlap(), 0);
    // The repeated x is not joined to the literal after it: "abcdef" has 6 bytes and gives 5,
    // where "xabcdef" would give 6.
    EXPECT_EQ(XContentPrefilter(filterOf("x+abcdef[0-9]", true, XContentFilter::Paragraph)).overlap(), 5);
    // "k{i}" also needs the Kelvin sign, three bytes
    EXPECT_EQ(XContentPrefilter(filterOf("k{i}", false, XContentFilter::Paragraph)).overlap(), 2);
    EXPECT_EQ(XContentPrefilter().overlap(), 0);
}

struct OccurCase
{
    const char* expression;
    bool regEx;
    QByteArray text;
    bool mayOccur;
};

TEST(ContentPrefilter, MayOccurTable)
{
    const OccurCase cases[] = {
        {"license", false, "the license.", true},
        {"license", false, "the LICENSE.", false},
        {"license{i}", false, "the LICENSE.", true},
        {"license{i}", false, "the licence.", false},
        {"k{i}", false, "\xE2\x84\xAA", true}, // Kelvin sign folds to k
        {"k", false, "\xE2\x84\xAA", false},
        {"s{i}", false, "\xC5\xBF", true}, // long s folds to s
        {"a & b", false, "b only", true},  // any term's bytes will do
        {"a & b", false, "xyz", false},
        {"ab{w}", false, "xaby", true},      // whole word is not looked at
        {"\"a.\"{w}", false, "a. b", false}, // can never be a whole word: no needle at all
        {"lic.nse", true, "license", true},
        {"lic.nse", true, "li cense", false},
        {"\xC3\xA4rger", false, "\xC3\x84rger", false},
        {"\xC3\xA4rger", false, "x\xC3\xA4rger", true},
        // look-arounds, anchors, comments and extended mode do not hide the literal
        {"(?<!\\w)kmalloc\\(", true, "p = kmalloc(n);", true},
        {"(?<!\\w)kmalloc\\(", true, "p = kmalloc_array(n);", false},
        {"kmalloc(?!_array)\\(", true, "p = kmalloc_array(n);", true},
        {"kmalloc(?!_array)\\(", true, "p = kzalloc(n);", false},
        {"\\Astatic", true, "static int", true},
        {"\\Astatic", true, "int", false},
        {"(?#[)\\Aabc]", true, "abc] first", true},
        {"(?#[)\\Aabc]", true, "abc first", false},
        {"(?x) k m a l l o c # comment", true, "kmalloc", true},
        {"(?x) k m a l l o c # comment", true, "k m a l l o c", false},
        {"\\Qa.b\\E", true, "a.b", true},
        {"\\Qa.b\\E", true, "axb", false},
    };
    for (const OccurCase& c : cases) {
        XContentFilter f = filterOf(QString::fromUtf8(c.expression), c.regEx, XContentFilter::Paragraph);
        const XContentPrefilter p(f);
        // An inactive prefilter answers true to any text, so without this check the rows that
        // expect true would pass without testing a needle.
        ASSERT_TRUE(p.isActive()) << c.expression;
        EXPECT_EQ(mayOccurIn(p, c.text), c.mayOccur) << c.expression << " in '" << c.text.toStdString() << "'";
        // a copy answers the same
        const XContentPrefilter copy = p;
        EXPECT_EQ(mayOccurIn(copy, c.text), c.mayOccur) << c.expression;
        // Only a false answer can be checked against the full search. A true one may still end
        // without marks, as for "ab{w}" in "xaby", where ab is no whole word.
        if (!c.mayOccur) {
            EXPECT_TRUE(f.dadi_in_memory(0, c.text.constData(), c.text.size(), false).arMarkRam.empty())
                << c.expression;
        }
    }
}

// Random small texts and expressions: a search with marks always passes the prefilter, on the
// whole text and when the text comes in chunks with overlap() bytes carried over.
TEST(ContentPrefilter, NeverRulesOutATextWithMarks)
{
    // Short pieces that often join into needles, such as "li" and "cense", mixed with the Kelvin
    // sign, the long s and both cases of a two-byte letter, where folding changes the bytes or
    // their number.
    const char* pieces[] = {"a",    "b",        "A",        "B",        "k",     "K",  "\xE2\x84\xAA",
                            "s",    "\xC5\xBF", "\xC3\xA4", "\xC3\x84", " ",     " ",  "\n",
                            "\r\n", ".",        "ab",       "li",       "cense", "\r", "x"};
    const char* tokens[] = {"a",       "b",        "ab", "k{i}",  "s{i}", "ab{i}",   "a{w}",    "b{2}",
                            "\"a b\"", "\xC3\xA4", "K",  "ks{i}", "li",   "cense",   "&",       "|",
                            "~",       "(",        ")",  "&",     "|",    "\"a\r\"", "\".\"{w}"};
    const char* patterns[] = {"ab", "a.b", "k+", "(ab|ba)", "li[cs]ense", "a\\.b", "x?ab", "\\bab"};
    const XContentFilter::Scope scopes[] = {XContentFilter::File, XContentFilter::Paragraph, XContentFilter::Sentence};
    std::mt19937 rng(31337);
    int withMarks = 0;
    int ruledOut = 0;
    // many random lists of tokens are refused expressions: enough rounds that many are searched
    for (int round = 0; round < 5000; ++round) {
        QByteArray text;
        const int n = static_cast<int>(rng() % 24);
        for (int i = 0; i < n; ++i)
            text += pieces[rng() % (sizeof(pieces) / sizeof(*pieces))];
        const bool regEx = rng() % 6 == 0;
        QString expression;
        if (regEx) {
            expression = QString::fromUtf8(patterns[rng() % (sizeof(patterns) / sizeof(*patterns))]);
        } else {
            QStringList parts;
            const int count = 1 + static_cast<int>(rng() % 7);
            for (int i = 0; i < count; ++i)
                parts << QString::fromUtf8(tokens[rng() % (sizeof(tokens) / sizeof(*tokens))]);
            expression = parts.join(' ');
        }
        XContentFilter f;
        f.scope = scopes[rng() % 3];
        // Random tokens often give broken syntax, such as a lone ")"; those rounds are skipped.
        if (!f.createSymbols(expression, regEx))
            continue;
        const XContentPrefilter p(f);
        const bool whole = mayOccurIn(p, text);
        if (!p.isActive()) {
            ASSERT_TRUE(whole);
        }
        const bool marks = !f.dadi_in_memory(0, text.constData(), text.size(), false).arMarkRam.empty();
        ruledOut += !whole;
        // Without marks either answer is allowed, so the remaining checks apply only to texts that
        // the search did mark.
        if (!marks)
            continue;
        ++withMarks;
        ASSERT_TRUE(whole) << expression.toStdString() << " scope " << f.scope << " text '" << text.toStdString()
                           << "'";
        const int chunk = 1 + static_cast<int>(rng() % 6);
        bool some = false;
        for (int at = 0; at < text.size() && !some; at += chunk) {
            // Each piece begins overlap() bytes before its chunk. With an overlap of 4 and chunks
            // of 3, the chunk at 6 is read as bytes 2 to 8, so a 5-byte needle at 4 to 8 is seen
            // whole although it began in the chunk before. At the start of the text begin stops at
            // 0, and mid() shortens the last piece.
            const int begin = std::max(0, at - p.overlap());
            some = mayOccurIn(p, text.mid(begin, at + chunk - begin));
        }
        // One passing chunk is enough, since a needle that ends in some chunk is whole in that
        // chunk's piece.
        ASSERT_TRUE(some) << expression.toStdString() << " in chunks of " << chunk << " text '" << text.toStdString()
                          << "'";
    }
    // the check is not empty: many searches had marks, many texts were ruled out
    EXPECT_GT(withMarks, 300);
    EXPECT_GT(ruledOut, 300);
}

} // namespace
