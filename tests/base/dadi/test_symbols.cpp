/*
 * Checks how XContentFilter turns a search expression into a list of symbols, or refuses it with a
 * reason for the user. A table drives the symbol syntax: each row is parsed by createSymbols, and
 * the outcome is compared with a compact text of the symbols or with part of the message. Separate
 * tests cover regular expression mode, what survives a failed parse, the texts of scopes and
 * symbols, and the cursor that walks through the symbols by index. The last tests tie a problem
 * code to its English form, its translation and its arguments, and check that the log keeps its
 * own wording.
 */
#include "common/LogCapture.h"

#include <orv/dadi/XContentFilter.h>

#include <gtest/gtest.h>

using orv::dadi::XContentFilter;
using orv::dadi::XSymbol;

namespace {

// Compact form of the parsed symbols: terms as text{options}, operators as themselves.
QString describe(const XContentFilter& f)
{
    // Symbols are joined with one blank, so the blanks in the result show where a symbol ends:
    // "a|b" comes back without blanks because it is a single term, while "a | b" is three symbols.
    // A quoted term keeps its inner blanks, so "a & b" in quotes reads the same as three symbols
    // would.
    QStringList parts;
    for (const XSymbol& s : f.arSymbols) {
        // Operators and brackets have no options to show, so their own text is enough.
        if (!s.isDadi()) {
            parts << s.toString();
            continue;
        }
        // The order i, w, number is fixed here and does not follow the input; XSymbol::toString
        // puts w before i, so the two texts cannot be swapped in the expected values.
        QString options;
        if (s.flagCaseInsensitive)
            options += "i";
        if (s.flagWholeWord)
            options += "w";
        // Zero stands for no minimum and is not printed. The row x{-2} expects plain "x", so a
        // negative count has to end up as zero.
        if (s.countMinimum)
            options += QString::number(s.countMinimum);
        // A term without options gets no braces, which tells x apart from x{w}.
        parts << (options.isEmpty() ? s.text : s.text + "{" + options + "}");
    }
    return parts.join(' ');
}

// One row of the table. Fill symbols when ok is true and message when it is false; the other one
// stays an empty string and is not looked at.
struct ParseCase
{
    const char* input;
    bool ok;
    const char* symbols; // expected symbols when ok
    const char* message; // part of the message when not ok
};

// GoogleTest finds this overload through the namespace of ParseCase, so it has to stay beside the
// type. Without it a failing row would be shown as raw bytes instead of its input.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << "'" << c.input << "'";
}

// Carries no state of its own; it gives the test access to the row through GetParam.
class ParseTable : public ::testing::TestWithParam<ParseCase>
{};

} // namespace

TEST_P(ParseTable, SymbolsOrMessage)
{
    // The reference stays valid for the whole test because GoogleTest owns the row.
    const ParseCase& c = GetParam();
    XContentFilter f;
    // The second argument chooses the mode: false reads terms and operators, true takes the whole
    // text as a regular expression.
    const bool ok = f.createSymbols(QString::fromUtf8(c.input), false);
    EXPECT_EQ(ok, c.ok) << c.input << " message: " << f.parse_message().toStdString();
    if (c.ok) {
        EXPECT_EQ(describe(f).toStdString(), std::string(c.symbols)) << c.input;
        // Success must leave no message behind, as callers could otherwise show a reason for an
        // accepted expression.
        EXPECT_TRUE(f.parse_message().isEmpty());
    } else {
        // A part of the message is enough, so a row can check the reason without repeating the
        // full sentence.
        EXPECT_TRUE(f.parse_message().contains(QString::fromUtf8(c.message)))
            << c.input << " message: " << f.parse_message().toStdString();
    }
    // Checked for accepted and refused rows alike: parsing must leave the cursor at the first
    // symbol, or a search that follows would start in the middle.
    EXPECT_EQ(f.index, 0);
}

// Rows come in groups: accepted expressions, refusals with their reason, and quotes. Character
// positions in messages count from 1: in class="hljs-p the quote follows six characters, so it is
// reported at 7. The order of brackets matters as well as their number: ") a (" has one of each,
// but the first one closes a group that was never opened. A bracket may follow a term without an
// operator, as in "a (b)", while two terms may not stand side by side. To add a rule, add both a
// row that passes and one that is refused.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ParseTable,
    ::testing::Values(ParseCase{"error & (disk | cache)", true, "error & ( disk | cache )", ""},
                      ParseCase{"a | b", true, "a | b", ""}, ParseCase{"a|b", true, "a|b", ""},
                      ParseCase{"a (b)", true, "a ( b )", ""}, ParseCase{"\"a b\"", true, "a b", ""},
                      ParseCase{"\"a & b\" & c", true, "a & b & c", ""}, ParseCase{"~a & b", true, "~ a & b", ""},
                      ParseCase{"x{i, w ,3}", true, "x{iw3}", ""}, ParseCase{"init{i,w,3}", true, "init{iw3}", ""},
                      ParseCase{"x{-2}", true, "x", ""}, ParseCase{"x{w} | y{i}", true, "x{w} | y{i}", ""},
                      ParseCase{"(a | b) & c", true, "( a | b ) & c", ""}, ParseCase{"a & ~b", true, "a & ~ b", ""},
                      ParseCase{"a | ~(b)", true, "a | ~ ( b )", ""}, ParseCase{"~a", true, "~ a", ""},
                      ParseCase{"((a))", true, "( ( a ) )", ""},
                      ParseCase{"a b", false, "", "Two terms need an operator between them"},
                      ParseCase{"a+b", false, "", "to search for a+b, quote it: \"a+b\""},
                      ParseCase{"!a", false, "", "to search for !a, quote it: \"!a\""},
                      ParseCase{"a,b", false, "", "to search for a,b, quote it: \"a,b\""},
                      ParseCase{"x{iw}", false, "", "not 'iw'"}, ParseCase{"x{I}", false, "", "not 'I'"},
                      ParseCase{"x{+3}", false, "", "not '+'"},
                      ParseCase{"x{99999999999}", false, "", "not '99999999999'"},
                      // what cannot be read as written is refused with its reason
                      ParseCase{"& GPL", false, "", "The operator & needs a term on both sides"},
                      ParseCase{"GPL &", false, "", "The operator & needs a term on both sides"},
                      ParseCase{"GPL |", false, "", "The operator | needs a term on both sides"},
                      ParseCase{"GPL ~", false, "", "The operator ~ needs a term on both sides"},
                      ParseCase{"~", false, "", "The operator ~ needs a term on both sides"},
                      ParseCase{"&", false, "", "The operator & needs a term on both sides"},
                      ParseCase{"|", false, "", "The operator | needs a term on both sides"},
                      ParseCase{"(| a)", false, "", "The operator | needs a term on both sides"},
                      ParseCase{"a | | b", false, "", "The operators | | stand in a row"},
                      ParseCase{"error & | GPL", false, "", "The operators & | stand in a row"},
                      ParseCase{"a & | b", false, "", "The operators & | stand in a row"},
                      ParseCase{"~~e", false, "", "The operators ~ ~ stand in a row"},
                      ParseCase{"a & ~ & b", false, "", "The operators ~ & stand in a row"},
                      ParseCase{") error (", false, "", "A closing bracket ) has no ( before it"},
                      ParseCase{") a (", false, "", "A closing bracket ) has no ( before it"},
                      ParseCase{"(a) ) (b", false, "", "A closing bracket ) has no ( before it"},
                      ParseCase{"()", false, "", "The brackets ( ) hold nothing"},
                      ParseCase{"( )", false, "", "The brackets ( ) hold nothing"},
                      ParseCase{"a & ()", false, "", "The brackets ( ) hold nothing"},
                      ParseCase{"error & (GPL | )", false, "", "The operator | needs a term on both sides"},
                      ParseCase{"GPL{", false, "", "The option list { after 'GPL' is not closed"},
                      ParseCase{"GPL{i,w", false, "", "The option list { after 'GPL' is not closed"},
                      ParseCase{"{w}", false, "", "An option list { } must follow its term"},
                      ParseCase{"a & {i}", false, "", "An option list { } must follow its term"},
                      ParseCase{"a{w}{i}", false, "", "An option list { } must follow its term"},
                      ParseCase{"(a & b", false, "", "A bracket ( is not closed"},
                      ParseCase{"a & (", false, "", "A bracket ( is not closed"},
                      ParseCase{"a ) )", false, "", "A closing bracket ) has no ( before it"},
                      ParseCase{"\"\"", false, "", "The quotes \"\" hold no text"},
                      ParseCase{"a | \"\"", false, "", "The quotes \"\" hold no text"},
                      // a quote that is never closed is refused, never searched as what is left of the text
                      ParseCase{"\"abc", false, "", "The double quote at character 1 is not closed"},
                      ParseCase{"\"abc def", false, "", "The double quote at character 1 is not closed"},
                      ParseCase{"abc\"", false, "", "The double quote at character 4 is not closed"},
                      ParseCase{"class=\"hljs-p", false, "", "The double quote at character 7 is not closed"},
                      ParseCase{"a & \"b c\" & \"d", false, "", "The double quote at character 13 is not closed"},
                      ParseCase{"\"a\" | b\" | c", false, "", "The double quote at character 8 is not closed"},
                      ParseCase{"\"", false, "", "The double quote at character 1 is not closed"},
                      ParseCase{"\"\"\"", false, "", "The double quote at character 3 is not closed"},
                      // closed phrases still work, with blanks, operators and braces inside
                      ParseCase{"\"abc\" & \"d e\"", true, "abc & d e", ""},
                      ParseCase{"\"a|b (c)\"", true, "a|b (c)", ""}, ParseCase{"\"x{i}\"{w}", true, "x{i}{w}", ""},
                      ParseCase{"class=\"hljs-p\"", false, "", "Two terms need an operator between them"}));

// Accepting the text and having something to search for are separate answers: an empty expression
// parses without error, yet the filter is neither valid nor has contents.
TEST(ContentFilterParse, EmptyTextIsAcceptedButHasNoContents)
{
    XContentFilter f;
    EXPECT_TRUE(f.createSymbols("", false));
    EXPECT_TRUE(f.isEmpty());
    EXPECT_FALSE(f.isValid());
    EXPECT_FALSE(f.hasContents());
}

TEST(ContentFilterParse, RegularExpressionMode)
{
    XContentFilter f;
    // A pattern that does not compile leaves a message and no symbols, unlike a failed check in
    // symbol mode, where the symbols stay.
    EXPECT_FALSE(f.createSymbols("a(", true));
    EXPECT_FALSE(f.parse_message().isEmpty());
    EXPECT_TRUE(f.isEmpty());

    // In this mode an empty pattern counts as valid, in contrast to empty text in symbol mode, so
    // hasContents is the question to ask before a search.
    EXPECT_TRUE(f.createSymbols("", true));
    EXPECT_TRUE(f.isValid());
    EXPECT_FALSE(f.hasContents());

    // The same filter is used again after a failure, so this also shows that the earlier message
    // is gone after a successful parse.
    EXPECT_TRUE(f.createSymbols("err(or|no)", true));
    EXPECT_TRUE(f.hasContents());
    EXPECT_TRUE(f.parse_message().isEmpty());
    EXPECT_EQ(f.toString().toStdString(), "scope:Paragraph, reg-ex pattern 'err(or|no)'");
}

// The syntax check runs on symbols that are already stored, so a refused "a b" still leaves its
// two terms in the filter. The return value has to be used to tell success; size() does not show
// it.
TEST(ContentFilterParse, SymbolsStayAfterAFailedCheckAndClearKeepsScope)
{
    XContentFilter f;
    f.scope = XContentFilter::Sentence;
    EXPECT_FALSE(f.createSymbols("a b", false));
    EXPECT_EQ(f.size(), 2u);
    EXPECT_EQ(f.toString().toStdString(), "scope:Sentence, pattern 'a b'");
    // clear drops the symbols and the source text but leaves the scope, which is a setting of its
    // own and not part of the expression.
    f.clear();
    EXPECT_TRUE(f.isEmpty());
    EXPECT_TRUE(f.dadiString.isEmpty());
    EXPECT_EQ(f.scope, XContentFilter::Sentence);
}

TEST(ContentFilterParse, QuotesAreRemovedOnlyWhenBothEndsAreQuoted)
{
    XContentFilter f;
    // The sizes are asserted before the elements are read, because a wrong count would make the
    // index access below invalid. The operator is at position 1, so the terms are at 0 and 2.
    ASSERT_TRUE(f.createSymbols("\"a b\" | c", false));
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f.arSymbols[0].text.toStdString(), "a b");
    EXPECT_EQ(f.arSymbols[2].text.toStdString(), "c");
}

TEST(ContentFilterParse, ScopeTextsAndSymbolTexts)
{
    EXPECT_EQ(XContentFilter::scope_to_string(XContentFilter::File).toStdString(), "File");
    EXPECT_EQ(XContentFilter::scope_to_string(XContentFilter::Paragraph).toStdString(), "Paragraph");
    EXPECT_EQ(XContentFilter::scope_to_string(XContentFilter::Sentence).toStdString(), "Sentence");
    // A value outside the named scopes gives a text instead of failing.
    EXPECT_EQ(XContentFilter::scope_to_string(XContentFilter::Scope(3)).toStdString(), "unknown");

    XSymbol disk(XSymbol::DADI, "disk");
    EXPECT_EQ(disk.toString().toStdString(), "disk{}");
    // Both flags set at once show the fixed order of the text: w first, then i.
    disk.flagWholeWord = disk.flagCaseInsensitive = true;
    EXPECT_EQ(disk.toString().toStdString(), "disk{w,i}");
    disk.flagCaseInsensitive = false;
    // The text names the option but not its value: with a minimum of 3 it reads countMinimum, not
    // 3.
    disk.countMinimum = 3;
    EXPECT_EQ(disk.toString().toStdString(), "disk{w,countMinimum}");

    // A symbol made without arguments is INVALID, the same type the cursor gives past the end.
    // Brackets form a group apart from the operators, so isOperator is false for them.
    const XSymbol def;
    EXPECT_FALSE(def.isValid());
    EXPECT_EQ(def.type, XSymbol::INVALID);
    EXPECT_TRUE(XSymbol(XSymbol::NOT).isOperator());
    EXPECT_FALSE(XSymbol(XSymbol::BRACKET_OPEN).isOperator());
    EXPECT_TRUE(XSymbol(XSymbol::BRACKET_CLOSE).isBracket());
}

namespace {
// Reaches the protected cursor operations.
struct CursorFilter : XContentFilter
{
    using XContentFilter::current_symbol;
    using XContentFilter::eat_symbols_to_close_bracket;
    using XContentFilter::next_symbol;
};
} // namespace

TEST(ContentFilterCursor, PastTheEndGivesTheReadOnlyPlaceholder)
{
    // No expression has been parsed, so the first step is already past the end. The cursor must
    // stay at 0 there; if it moved, rest() and later reads would count from a wrong place.
    CursorFilter f;
    const XSymbol& s = f.next_symbol();
    EXPECT_EQ(s.type, XSymbol::INVALID);
    EXPECT_EQ(f.index, 0);
    // the placeholder is handed out as const: it cannot be changed through the filter
    static_assert(std::is_const<std::remove_reference_t<decltype(f.next_symbol())>>::value, "read-only");
    // decltype does not run the call, so these checks do not move the cursor. The reference is
    // removed first because is_const is false for a reference type.
    static_assert(std::is_const<std::remove_reference_t<decltype(f.current_symbol(0))>>::value, "read-only");

    // next_symbol returns the symbol at the cursor and then moves on, while current_symbol looks
    // ahead from the new place without moving. After "a" the index is 1, so offset 1 is "b" at
    // position 2, offset 2 is past the end, and two symbols are left.
    ASSERT_TRUE(f.createSymbols("a & b", false));
    EXPECT_EQ(f.next_symbol().text.toStdString(), "a");
    EXPECT_EQ(f.current_symbol(1).text.toStdString(), "b");
    EXPECT_EQ(f.current_symbol(2).type, XSymbol::INVALID);
    EXPECT_EQ(f.rest(), 2u);
}

TEST(ContentFilterCursor, EatToCloseBracketSkipsNestedGroups)
{
    CursorFilter f;
    // Positions used below: 0 (, 1 a, 2 &, 3 (, 4 b, 5 |, 6 c, 7 ), 8 |, 9 d, 10 ), 11 |, 12 e.
    ASSERT_TRUE(f.createSymbols("(a & (b | c) | d) | e", false));
    f.index = 1; // inside the first group
    // Returns false because a closing bracket ended the walk. The inner pair at 3 and 7 is passed
    // over, and the cursor stops behind the bracket at 10, on the operator at 11.
    EXPECT_FALSE(f.eat_symbols_to_close_bracket());
    EXPECT_TRUE(f.current_symbol(0).is_op_OR());
    // The same walk, entered by reading the opening bracket. It ends at 11, next_symbol takes the
    // operator, and the last call starts at 12 outside of any group, so it runs to the end and
    // returns true.
    f.index = 0;
    f.next_symbol();
    f.eat_symbols_to_close_bracket();
    f.next_symbol();
    EXPECT_TRUE(f.eat_symbols_to_close_bracket()); // top level: everything
    EXPECT_FALSE(f.has_more_symbols());
}

TEST(ContentFilterParse, EveryReasonHasAnEnglishFormThatTranslationsReplace)
{
    // Runs over the values between NoProblem and ParseProblemCount, so a new reason placed between
    // them is checked without a change here. The English form doubles as the translation key and
    // must not be empty.
    for (int p = XContentFilter::NoProblem + 1; p < XContentFilter::ParseProblemCount; ++p)
        EXPECT_FALSE(XContentFilter::parse_problem_text(XContentFilter::ParseProblem(p)).isEmpty()) << p;
    EXPECT_TRUE(XContentFilter::parse_problem_text(XContentFilter::NoProblem).isEmpty());

    struct Case
    {
        const char* input;
        bool regularExpression;
        XContentFilter::ParseProblem problem;
    };
    // The option text q%1 holds a place marker itself, which shows whether arguments are filled in
    // without being read as part of the form.
    const Case cases[] = {
        {"a(", true, XContentFilter::RegExInvalid},        {"x{q%1}", false, XContentFilter::OptionForbidden},
        {"\"\"", false, XContentFilter::EmptyTerm},        {"a b", false, XContentFilter::AdjacentTerms},
        {"(a", false, XContentFilter::BracketsUnbalanced}, {"\"a", false, XContentFilter::QuoteNotClosed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        XContentFilter f;
        ASSERT_FALSE(f.createSymbols(QString::fromUtf8(c.input), c.regularExpression));
        EXPECT_EQ(f.parse_problem(), c.problem);
        const QString english = XContentFilter::parse_problem_text(c.problem);
        // the English form filled in is the message; without a translation it stays
        EXPECT_EQ(f.parse_message([](const QString&) { return QString(); }), f.parse_message());
        // A null translator acts like one that has no answer: both give the English message.
        EXPECT_EQ(f.parse_message(nullptr), f.parse_message());
        // a translation of the form gets the same arguments
        const QString translated = f.parse_message([&english](const QString& key) {
            return key == english ? QStringLiteral("<%1|%2>") : QStringLiteral("wrong key");
        });
        // Markers without an argument must stay as they are, so the list is padded with the
        // markers themselves: an empty list becomes %1 and %2, a list of one gets %2.
        QStringList arguments = f.parseArguments;
        while (arguments.size() < 2)
            arguments << QStringLiteral("%") + QString::number(arguments.size() + 1);
        // Both arguments go in with one call, since chained calls would replace markers inside an
        // argument: q%1 then b would give <qb|%2> instead of <q%1|b>.
        EXPECT_EQ(translated.toStdString(),
                  QStringLiteral("<%1|%2>").arg(arguments.at(0), arguments.at(1)).toStdString());
    }
    XContentFilter good;
    ASSERT_TRUE(good.createSymbols("a", false));
    EXPECT_EQ(good.parse_problem(), XContentFilter::NoProblem);
    // Without a problem the message stays empty even though the translator would return a text.
    EXPECT_TRUE(good.parse_message([](const QString&) { return QStringLiteral("x"); }).isEmpty());
}

// The reason speaks to the user; the log lines stay as they were, in the code's words.
TEST(ContentFilterParse, TheLogKeepsItsLinesWhileTheReasonSpeaksToTheUser)
{
    struct Case
    {
        const char* input;
        const char* logLine;
    };
    // The bracket lines carry the count of opening minus closing brackets: 1 - 0 = 1 for the
    // first, 0 - 1 = -1 for the second.
    const Case cases[] = {
        {"GPL MIT", "XContentFilter::checkSyntax - 2 Troskar tokens not allowed"},
        {"GPL-2.0+", "XContentFilter::checkSyntax - 2 Troskar tokens not allowed"},
        {"(GPL & MIT", "Brackets open/close must be symmetric +( -) => 0, but we have:1"},
        {"GPL & MIT)", "Brackets open/close must be symmetric +( -) => 0, but we have:-1"},
        {"x{q}", "XContentFilter::createSymbols, symbol 'q' inside { } is forbidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // The capture has to exist before the parse, as the lines looked for are written during
        // createSymbols.
        LogCapture log;
        XContentFilter f;
        ASSERT_FALSE(f.createSymbols(QString::fromUtf8(c.input), false));
        const auto lines = log.lines();
        EXPECT_NE(log.find(lines, QString::fromUtf8(c.logLine)), nullptr) << c.logLine;
        // The internal word from the log must not reach the user, and the message must not be the
        // log line itself.
        EXPECT_FALSE(f.parse_message().contains(QStringLiteral("Troskar"))) << f.parse_message().toStdString();
        EXPECT_NE(f.parse_message(), QString::fromUtf8(c.logLine));
    }
}
