/*
 * Checks how text is cut at delimiter characters and how words are recognised between them. The
 * table tests run each row through a constructor, flatten the result into a QStringList with
 * tokensOf() and compare content, order and count at once. Tokenizer is tested as a list of
 * strings with a read cursor; XTokenizer hands out QStringRef views, so its tests also follow
 * those views through copies, moves and vector growth. The XDelimiter sets feed one XTokenizer
 * case and the word checks, where both neighbours of a range decide. Tests share no state, but
 * within a test the cursor calls build on each other.
 */
#include "common/LogCapture.h"

#include <orv/Tokenizer.h>
#include <orv/XDelimiter.h>
#include <orv/XTokenizer.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <climits>
#include <cstring>
#include <vector>

using orv::Tokenizer;
using orv::XDelimiter;
using orv::XTokenizer;

namespace {

// Reads by index and not through nextToken(), so the cursor stays put and can still be checked
// afterwards, as ScanAppendsAndResetsCursor does.
QStringList tokensOf(const Tokenizer& t)
{
    QStringList out;
    for (unsigned int i = 0; i < t.size(); ++i)
        out << t.tokenAt(i);
    return out;
}

// Copies every view into a QString of its own, so the list no longer depends on the tokenizer
// staying alive.
QStringList tokensOf(const XTokenizer& t)
{
    QStringList out;
    for (const QStringRef& r : t)
        out << r.toString();
    return out;
}

// keep decides whether the delimiters themselves become tokens. The name is printed only when a
// comparison fails, to tell which row broke.
struct ScanCase
{
    const char* name;
    QString text;
    QString delimiters;
    bool keep;
    QStringList expected;
};

} // namespace

// Each delimiter character cuts singly. With keep, "a,b,,c" gives six tokens, the adjacent commas
// as two entries; without it the same text gives three and the gap between the commas leaves
// nothing. An empty delimiter set leaves the text whole, while empty text gives no token at all.
TEST(Tokenizer, ScanTable)
{
    // clang-format off
    const ScanCase cases[] = {
        {"runs give no empty tokens", "a,b,,c", ",", false, {"a", "b", "c"}},
        {"every delimiter kept", "a,b,,c", ",", true, {"a", ",", "b", ",", ",", "c"}},
        {"leading and trailing kept", ",a,", ",", true, {",", "a", ","}},
        {"leading and trailing skipped", ",a,", ",", false, {"a"}},
        {"empty text", "", ",", false, {}},
        {"empty delimiters", "a b,c", "", false, {"a b,c"}},
        {"only delimiters", " ,, ", ", ", false, {}},
        {"several delimiters", "k = v;x\ty", "=; \t", false, {"k", "v", "x", "y"}},
        {"quote kept as token", "run --k \"a b\" --f", "\"", true, {"run --k ", "\"", "a b", "\"", " --f"}},
        {"two quotes in a row", "--k \"\"", "\"", true, {"--k ", "\"", "\""}},
        {"CJK text between ASCII delimiters", QString::fromUtf8("東京,大阪 名古屋"), ", ", false,
         {QString::fromUtf8("東京"), QString::fromUtf8("大阪"), QString::fromUtf8("名古屋")}},
        // a CJK delimiter must not cut other characters that share UTF-8 bytes with it
        {"CJK delimiter", QString::fromUtf8("东京。大阪。"), QString::fromUtf8("。"), true,
         {QString::fromUtf8("东京"), QString::fromUtf8("。"), QString::fromUtf8("大阪"), QString::fromUtf8("。")}},
        {"CJK delimiter among similar bytes", QString::fromUtf8("ア、イ"), QString::fromUtf8("、"), false,
         {QString::fromUtf8("ア"), QString::fromUtf8("イ")}},
    };
    // clang-format on
    for (const ScanCase& c : cases) {
        Tokenizer t(c.text, c.delimiters, c.keep);
        EXPECT_EQ(tokensOf(t), c.expected) << c.name;
    }
}

// Comparing with QString() holds for a null and for an empty string alike, so the end of the list
// is told by isLastToken() or hasMoreToken() and not by the returned text.
TEST(Tokenizer, CursorAndEmptyTokenizer)
{
    Tokenizer empty(QString(), QStringLiteral(","), false);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_TRUE(empty.isLastToken());
    EXPECT_FALSE(empty.hasMoreToken());
    EXPECT_EQ(empty.nextToken(), QString());
    EXPECT_FALSE(empty.isNextToken_a_Number());

    Tokenizer t(QStringLiteral("a b c"), QStringLiteral(" "));
    EXPECT_TRUE(t.isPeekNextToken(QStringLiteral("a")));
    EXPECT_EQ(t.nextToken(), QStringLiteral("a"));
    // Peeking consumes nothing: b and c still remain afterwards, and the next read returns b
    // again.
    EXPECT_EQ(t.peekNextToken(), QStringLiteral("b"));
    EXPECT_EQ(t.remain(), 2u);
    EXPECT_EQ(t.nextToken(), QStringLiteral("b"));
    EXPECT_EQ(t.nextToken(), QStringLiteral("c"));
    EXPECT_TRUE(t.isLastToken());
    EXPECT_EQ(t.nextToken(), QString());
    EXPECT_EQ(t.remain(), 0u);
    t.reset();
    EXPECT_EQ(t.nextToken(), QStringLiteral("a"));
}

// scan() adds to the tokens already held, and each call brings its own delimiters. The nextToken()
// beforehand moves the cursor off the start; without it the last check could not show that scan()
// rewinds.
TEST(Tokenizer, ScanAppendsAndResetsCursor)
{
    Tokenizer t(QStringLiteral("a,b"), QStringLiteral(","));
    t.nextToken();
    t.scan(QStringLiteral("c d"), QStringLiteral(" "));
    EXPECT_EQ(tokensOf(t), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(t.nextToken(), QStringLiteral("a"));
}

// The calls are tied to the order of the text. Each next getter uses up one token, even one it
// cannot convert, so the first six reads land on x, 12, -5, 4294967295, 2.5 and abc. Adding or
// dropping a read shifts all later ones.
TEST(Tokenizer, TypedGetters)
{
    Tokenizer t(QStringLiteral("x 12 -5 4294967295 2.5 abc"), QStringLiteral(" "));
    // a token that is no number: cursor moves, the default comes back
    EXPECT_EQ(t.nextInt(7), 7);
    EXPECT_EQ(t.nextInt(7), 12);
    EXPECT_EQ(t.nextLong(0), -5);
    // The largest 32-bit unsigned value, too big for a 32-bit int, so a conversion by way of int
    // would not give this result.
    EXPECT_EQ(t.nextUInt(0), 4294967295u);
    EXPECT_FLOAT_EQ(t.nextFloat(0.0f), 2.5f);
    EXPECT_EQ(t.nextULong(9), 9ull);
    // at the end: default, cursor stays
    EXPECT_EQ(t.nextInt(-1), -1);
    EXPECT_TRUE(t.isLastToken());

    // index getters: 0 for a token that is no number, default only out of range
    EXPECT_EQ(t.intAt(0, 7), 0);
    EXPECT_EQ(t.intAt(1, 7), 12);
    EXPECT_EQ(t.intAt(99, 7), 7);
    EXPECT_EQ(t.LONG_at(2, 0), -5);
    EXPECT_EQ(t.uintAt(3, 0), 4294967295u);
    // Index 42 lies past the six tokens, hence the default 3. tokenAt() takes no default and
    // answers with an empty string.
    EXPECT_EQ(t.ULONG_at(42, 3), 3ull);
    EXPECT_EQ(t.tokenAt(99), QString());
    EXPECT_EQ(t[1], QStringLiteral("12"));
}

// The whole token has to read as a number: 1x fails although it starts with a digit, and e3 fails
// because an exponent needs digits before it, while 1e3 passes.
TEST(Tokenizer, NextTokenIsNumber)
{
    const struct
    {
        const char* token;
        bool number;
    } cases[] = {{"12", true}, {"-3.5", true}, {"1e3", true}, {"e3", false}, {"abc", false}, {"1x", false}};
    for (const auto& c : cases) {
        Tokenizer t(QString::fromLatin1(c.token), QStringLiteral(" "));
        EXPECT_EQ(t.isNextToken_a_Number(), c.number) << c.token;
        EXPECT_EQ(t.remain(), 1u) << "cursor must not move";
    }
}

// The cursor is moved past "1" first, yet the queue still begins with it and holds three entries:
// the export covers the full list, not the unread rest. The stack is filled in the same order,
// which puts the last token on top.
TEST(Tokenizer, QueueAndStackKeepOrder)
{
    Tokenizer t(QStringLiteral("1 2 3"), QStringLiteral(" "));
    t.nextToken();
    auto q = t.getQueue();
    auto s = t.getStack();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q.front(), QStringLiteral("1"));
    EXPECT_EQ(s.top(), QStringLiteral("3"));
}

// A copy takes over the cursor as well as the tokens, so b goes on with y and not x. Reading a
// again after the move is intended, as its size of 0 is part of what is checked.
TEST(Tokenizer, CopyAndMove)
{
    Tokenizer a(QStringLiteral("x y"), QStringLiteral(" "));
    a.nextToken();
    Tokenizer b(a);
    EXPECT_EQ(b.nextToken(), QStringLiteral("y"));
    Tokenizer c(std::move(a));
    EXPECT_EQ(c.size(), 2u);
    EXPECT_EQ(a.size(), 0u);
}

namespace {

// Like ScanCase with one more switch: quoted makes a stretch between two quote marks a single
// token, delimiters inside it included, and the marks stay part of that token.
struct XCase
{
    const char* name;
    QString text;
    QString delimiters;
    bool keep;
    bool quoted;
    QStringList expected;
};

} // namespace

// With quoting on, an opening mark ends the token in progress, so ab"c" d gives ab, "c" and d. If
// the closing mark is missing, everything from the opening mark on is lost: a "bc d yields just a.
// With quoting off the mark is an ordinary character, and a blank between two marks cuts as usual.
TEST(XTokenizer, BuildTable)
{
    const QString expr = QStringLiteral(" +()");
    // clang-format off
    const XCase cases[] = {
        {"expression with kept delimiters", "a + (b \"c d\")", expr, true, true,
         {"a", " ", "+", " ", "(", "b", " ", "\"c d\"", ")"}},
        {"expression without delimiters", "a + (b \"c d\")", expr, false, true, {"a", "b", "\"c d\""}},
        {"quotes not special", "a \"b c\"", " ", false, false, {"a", "\"b", "c\""}},
        {"unterminated quote after delimiter dropped", "a \"bc d", " ", false, true, {"a"}},
        {"unterminated quote at start dropped", "\"abc", " ", false, true, {}},
        {"characters before a quote kept", "ab\"c\" d", " ", false, true, {"ab", "\"c\"", "d"}},
        {"empty quoted string", "x \"\"", " ", false, true, {"x", "\"\""}},
        {"CJK delimiters kept", QString::fromUtf8("你好，世界！"), XDelimiter::sDelimChinese, true, false,
         {QString::fromUtf8("你好"), QString::fromUtf8("，"), QString::fromUtf8("世界"), QString::fromUtf8("！")}},
        {"CJK words between blanks", QString::fromUtf8("中 文"), " ", false, false,
         {QString::fromUtf8("中"), QString::fromUtf8("文")}},
        {"empty text", "", " ", true, true, {}},
    };
    // clang-format on
    for (const XCase& c : cases) {
        XTokenizer t(c.text, c.delimiters, c.keep, c.quoted);
        EXPECT_EQ(tokensOf(t), c.expected) << c.name;
        // tokensOf() walks the iterators here, so size() needs a check of its own. The cast avoids
        // comparing a signed count with an unsigned one.
        EXPECT_EQ(t.size(), static_cast<unsigned long long>(c.expected.size())) << c.name;
    }
}

// A QStringRef stores the address of a QString object plus a position and a length. The tokens
// have to name the tokenizer's own string, as text() returns it, and not the one passed in. beta
// begins at 6, after five letters and a blank.
TEST(XTokenizer, ViewsPointIntoItsOwnText)
{
    const QString text = QStringLiteral("alpha beta");
    XTokenizer t(text, QStringLiteral(" "), false, false);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].position(), 6);
    EXPECT_EQ(t[1].string(), &t.text());
}

// The tokens stay valid when the text handed in was a temporary, and across copies and moves
// whose source is gone.
TEST(XTokenizer, TokensOutliveTheGivenTextAndTheirSource)
{
    const QStringList expected{"*.c", "*.h", QString::fromUtf8("東京.txt")};
    // a temporary with data of its own, freed at the end of the full expression
    XTokenizer fromTemporary(QStringLiteral("  *.c ,;") + QString::fromUtf8("*.h 東京.txt  ").trimmed(),
                             QStringLiteral(" ,;"), false, false);
    EXPECT_EQ(tokensOf(fromTemporary), expected);

    XTokenizer copy;
    {
        XTokenizer source(QString(QStringLiteral("*.c,*.h,")) + QString::fromUtf8("東京.txt"), QStringLiteral(","),
                          false, false);
        // Copies of a QString share their characters, but a QStringRef points at the QString
        // object itself. The views in copy therefore have to be aimed at its own string; left as
        // they were, they would dangle once source is destroyed at the end of the block.
        copy = source;
        XTokenizer built(source);
        EXPECT_EQ(tokensOf(built), expected);
        // Copy construction, move construction and move assignment run as a chain, each result
        // checked before it becomes the next source, so a failure points to the step that lost the
        // views.
        XTokenizer moved(std::move(built));
        EXPECT_EQ(tokensOf(moved), expected);
        XTokenizer assigned;
        assigned = std::move(moved);
        EXPECT_EQ(tokensOf(assigned), expected);
    }
    EXPECT_EQ(tokensOf(copy), expected);

    // There is no reserve() because it would prevent the relocation under test. The checks wait
    // until the vector is full, when the early elements have had the most chances to change
    // address.
    std::vector<XTokenizer> many;
    for (int i = 0; i < 20; ++i) // the vector moves its elements as it grows
        many.emplace_back(QString::number(i) + QStringLiteral(" x"), QStringLiteral(" "), false, false);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(tokensOf(many[static_cast<size_t>(i)]), (QStringList{QString::number(i), "x"}));
}

TEST(XTokenizer, CursorPastTheEnd)
{
    const QString text = QStringLiteral("a b");
    XTokenizer t(text, QStringLiteral(" "), false, false);
    // At the start there is nothing to put back: the cursor stays at 0 and the next read still
    // gives a.
    t.putBack();
    EXPECT_EQ(t.nextToken().toString(), QStringLiteral("a"));
    EXPECT_EQ(t.nextToken().toString(), QStringLiteral("b"));
    EXPECT_TRUE(t.nextToken().isEmpty());
    EXPECT_FALSE(t.hasMoreToken());
    EXPECT_FALSE(static_cast<bool>(t));
    // After a read beyond the last token rest() is not 0 but a huge number, so a loop has to end
    // on hasMoreToken() or the bool conversion, not on rest() reaching 0.
    EXPECT_GT(t.rest(), 1000000ull);
    EXPECT_TRUE(t.tokenAt(17).isEmpty());
    EXPECT_TRUE(t.lastToken() == QStringLiteral("b"));
    t.seekHome();
    // This call only looks: rest() still counts both tokens afterwards.
    EXPECT_TRUE(t.is_Next_Token(QStringLiteral("a")));
    EXPECT_EQ(t.rest(), 2ull);
}

// Quoting is off, yet "s" stays whole because it holds no blank. is_Number() accepts integers
// only, so 4.5 needs is_RealNumber(). The bracket and operator characters come from the caller,
// and with an empty set even + is no operator.
TEST(XTokenizer, Classification)
{
    const QString text = QStringLiteral("\"s\" 42 4.5 ( ) + x \"");
    XTokenizer t(text, QStringLiteral(" "), false, false);
    ASSERT_EQ(t.size(), 8u);
    EXPECT_TRUE(XTokenizer::is_String(t[0]));
    EXPECT_TRUE(XTokenizer::is_Number(t[1]));
    EXPECT_FALSE(XTokenizer::is_Number(t[2]));
    EXPECT_TRUE(XTokenizer::is_RealNumber(t[2]));
    EXPECT_TRUE(XTokenizer::is_Bracket_open(t[3], QStringLiteral("({[")));
    EXPECT_TRUE(XTokenizer::is_Bracket_close(t[4], QStringLiteral(")}]")));
    EXPECT_TRUE(XTokenizer::is_Operator(t[5], QStringLiteral("+-")));
    EXPECT_FALSE(XTokenizer::is_Operator(t[5], QString()));
    EXPECT_FALSE(XTokenizer::is_String(t[6]));
    EXPECT_TRUE(XTokenizer::is_String(t[7])); // a lone quote mark counts
    // get_String() takes off the enclosing marks, hands an unquoted token back as it is and turns
    // a lone mark into an empty view.
    EXPECT_EQ(XTokenizer::get_String(t[0]).toString(), QStringLiteral("s"));
    EXPECT_EQ(XTokenizer::get_String(t[6]).toString(), QStringLiteral("x"));
    EXPECT_TRUE(XTokenizer::get_String(t[7]).isEmpty());
    // offset forms count from the cursor
    t.nextToken();
    // One token has been read, so offset 0 is token 1, the 42, and offset 1 is token 2, the 4.5.
    EXPECT_TRUE(t.is_Number(0u));
    EXPECT_TRUE(t.is_RealNumber(1u));
}

TEST(XTokenizer, NumbersAndWhiteSpace)
{
    const QString text = QStringLiteral("7 x 2.5");
    XTokenizer t(text, QStringLiteral(" "), false, false);
    EXPECT_EQ(t.nextInt(), 7);
    EXPECT_EQ(t.nextInt(), 0); // not a number
    EXPECT_DOUBLE_EQ(t.nextDouble(), 2.5);

    const QString spaced = QStringLiteral("a  \t b");
    // Only the blank is a delimiter, and it is kept, so the text splits into a, blank, blank, tab,
    // blank and b. The tab is an ordinary token that happens to be white space.
    XTokenizer w(spaced, QStringLiteral(" "), true, false);
    EXPECT_TRUE(w.is_WhiteSpace(1u));
    w.nextToken();
    // Drops four of the six tokens and rewinds: rest() equals size() afterwards although one token
    // had been read.
    w.remove_White_Space_Token();
    EXPECT_EQ(tokensOf(w), (QStringList{"a", "b"}));
    EXPECT_EQ(w.rest(), w.size());
    EXPECT_EQ(XTokenizer::removeWhitespace(QStringLiteral(" a\tb\r\nc ")), QStringLiteral("abc"));

    std::set<QString> set;
    // All three tokens of t were read above and fill() still delivers three, so it goes by the
    // list and not by the cursor. A set would merge equal tokens, but these differ.
    t.fill(set);
    EXPECT_EQ(set.size(), 3u);
}

// The totals depend on each other: 33 ASCII and 14 Chinese characters make the 47 of sDelimAll, so
// adding a delimiter means changing several numbers here. The Chinese set also has a fixed order
// at its ends, the ideographic full stop U+3002 first and the ideographic space U+3000 last.
TEST(XDelimiter, Sets)
{
    EXPECT_EQ(std::strlen(XDelimiter::pDelimASCII), 33u);
    EXPECT_EQ(XDelimiter::sDelimAscii.size(), 33);
    EXPECT_EQ(XDelimiter::arDelimChinese.size(), 14u);
    EXPECT_EQ(XDelimiter::sDelimChinese.size(), 14);
    EXPECT_EQ(XDelimiter::sDelimAll.size(), 47);
    EXPECT_EQ(XDelimiter::sDelimAll_Sentence, QStringLiteral(".!?") + XDelimiter::sDelimChinese);
    EXPECT_EQ(XDelimiter::sDelimChinese.at(0).unicode(), 0x3002);
    EXPECT_EQ(XDelimiter::sDelimChinese.at(13).unicode(), 0x3000);
    // an ideograph of everyday words (U+9AD8) neither splits words nor ends sentences
    EXPECT_FALSE(XDelimiter::sDelimAll_Sentence.contains(QChar(0x9AD8)));
    // Wrapped in a QByteArray because looping over the bare literal would also visit its
    // terminating zero.
    for (const char c : QByteArray(" \t{,;:./}()[]@\\+-*%^#!?<>|&~=\"'`"))
        EXPECT_TRUE(XDelimiter::sDelimAscii.contains(QLatin1Char(c))) << c;
}

// first and last are both inclusive. A range is a word when each side is the edge of the text or a
// delimiter: 4..6 in "the cat sat" has blanks at 3 and 7, while 5..6 fails on the c at 4. An index
// outside the text, such as -1 or 3 in "cat", gives false.
TEST(XDelimiter, IsWordOnText)
{
    const QString all = XDelimiter::sDelimAll;
    const struct
    {
        const char* text;
        int first;
        int last;
        bool word;
        // clang-format off
    } cases[] = {
        {"the cat sat", 4, 6, true},  {"the cat sat", 5, 6, false}, {"the cat sat", 0, 2, true},
        {"the cat sat", 8, 10, true}, {"cat", 0, 2, true},          {"cat", 0, 3, false},
        {"cat", -1, 2, false},        {"a cat", 1, 4, false}, // starts at a delimiter
        {"x=cat;", 2, 4, true},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(XDelimiter::isWord(QString::fromLatin1(c.text), c.first, c.last, all), c.word)
            << c.text << " " << c.first << ".." << c.last;

    // Without delimiters nothing counts as a word, not even a range that fills the whole text.
    EXPECT_FALSE(XDelimiter::isWord(QStringLiteral("cat"), 0, 2, QString()));
    // CJK punctuation around a word
    const QString cjk = QString::fromUtf8("我说：猫。");
    // Index 3 stands between the full-width colon at 2 and the full stop at 4, whereas index 1 has
    // an ideograph directly before it.
    EXPECT_TRUE(XDelimiter::isWord(cjk, 3, 3, all));
    EXPECT_FALSE(XDelimiter::isWord(cjk, 1, 1, all));
}

// This form takes a pointer and a length in place of two indexes: mem + 4 with length 3 covers
// offsets 4 to 6 and ends exactly with the seven-byte block.
TEST(XDelimiter, IsWordOnBytes)
{
    const char* mem = "the cat";
    const char* d = XDelimiter::pDelimASCII;
    EXPECT_TRUE(XDelimiter::isWord(mem, 7, mem + 4, 3, d));
    EXPECT_TRUE(XDelimiter::isWord(mem, 7, mem, 3, d));
    EXPECT_FALSE(XDelimiter::isWord(mem, 7, mem + 5, 2, d));
    // word followed by exactly one more byte: that byte decides
    EXPECT_FALSE(XDelimiter::isWord(mem, 7, mem + 4, 2, d));
    const char* dotted = "ab cd.";
    EXPECT_TRUE(XDelimiter::isWord(dotted, 6, dotted + 3, 2, d));
    // nulls and range
    EXPECT_FALSE(XDelimiter::isWord(nullptr, 7, mem, 3, d));
    EXPECT_FALSE(XDelimiter::isWord(mem, 7, nullptr, 3, d));
    EXPECT_FALSE(XDelimiter::isWord(mem, 7, mem, 3, nullptr));
    // Here 5 + 3 exceeds the 7 bytes; next the word begins before the block, and last it is longer
    // than a block of 2. Reading a neighbour in such cases would leave the block.
    EXPECT_FALSE(XDelimiter::isWord(mem, 7, mem + 5, 3, d));
    EXPECT_FALSE(XDelimiter::isWord(mem + 1, 6, mem, 3, d));
    EXPECT_FALSE(XDelimiter::isWord(mem, 2, mem, 3, d));
}

// A match inside a longer word is passed over and the search goes on: cat at offset 3 of
// concatenate has letters around it, so the result is offset 12. In the mixed text the comma after
// Concat is not enough, as an n precedes its cat; CAT then matches because the last argument turns
// off case.
TEST(XDelimiter, MemSearchWord)
{
    const QByteArray block("concatenate cat");
    char* hit = orv::memSearchWord(block.constData(), block.size(), QStringLiteral("cat"), false);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit - block.constData(), 12);

    const QByteArray mixed("Concat, the CAT.");
    hit = orv::memSearchWord(mixed.constData(), mixed.size(), QStringLiteral("Cat"), true);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit - mixed.constData(), 12);

    const QByteArray none("concatenate");
    EXPECT_EQ(orv::memSearchWord(none.constData(), none.size(), QStringLiteral("cat"), false), nullptr);
    // A block of 2 bytes is shorter than the word, so the result is null.
    EXPECT_EQ(orv::memSearchWord(none.constData(), 2, QStringLiteral("cat"), false), nullptr);
}

TEST(XTokenizer, ShowListsTokensWithKinds)
{
    const QString text = QStringLiteral("\"s\" 42 ( x");
    XTokenizer t(text, QStringLiteral(" "), false, false);
    // Created before the first show() so that it can record the output of both tokenizers; rows
    // are then picked out by their text.
    LogCapture log;
    t.show(2, true);
    Tokenizer(QStringLiteral("a,b"), QStringLiteral(",")).show(1);
    const auto lines = log.lines();
    const auto* header = log.find(lines, QStringLiteral("Token:4"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->space, 2u);
    for (const char* text :
         {"[00] = '\"s\"' -  STRING", "[01] = '42' -  NUMBER", "[02] = '(' -  BRACKET OPEN", "[03] = 'x' -  OTHER"})
        EXPECT_NE(log.find(lines, QString::fromLatin1(text)), nullptr) << text;
    const auto* size = log.find(lines, QStringLiteral("Tokenizer, size:2"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->level, 0x40u);
    ASSERT_NE(log.find(lines, QStringLiteral("[1] = 'b'")), nullptr);
    // show(1) puts its token rows at a space of 5, four more than the argument, whereas the
    // XTokenizer header above carries the passed 2 unchanged.
    EXPECT_EQ(log.find(lines, QStringLiteral("[1] = 'b'"))->space, 5u);
}
