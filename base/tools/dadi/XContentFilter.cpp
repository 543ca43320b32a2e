/*
 * Parses a search expression into a checked list of symbols, or takes it as a regular expression,
 * and runs it over the bytes of a file or a memory block. createSymbols() comes first: it fills
 * arSymbols, or regEx and regexScreen, and on failure records the problem with its arguments, from
 * which parse_message() can build a translated text. The dadi functions then hand the filter to an
 * XContentSearch, which fills an XRamLayer. Parsing and reading share one cursor, index, which
 * seekHome() rewinds before a new pass.
 */
#include <orv/dadi/XContentFilter.h>

#include "XContentSearch.h"
#include "XRegexScreen.h"

#include <orv/Log.h>
#include <orv/XFileMapper.h>
#include <orv/XLineReaderDA.h>
#include <orv/XTokenizer.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace orv {
namespace dadi {

namespace {

const QString& expressionDelimiters()
{
    static const QString delimiters = QStringLiteral(" \t,{}+~!&()");
    return delimiters;
}

// Compares the whole token, so a sign still inside its quotes, three characters long, is not taken
// for an operator.
bool isSingle(const QStringRef& token, char c)
{
    return token.size() == 1 && token.at(0) == QLatin1Char(c);
}

// A decimal number in the range of a signed 32-bit int; negative values give 0.
bool parseCount(const QStringRef& token, int& count)
{
    bool ok = false;
    // ok is false for text that is no number and for a number beyond 64 bits; the test below
    // narrows the range to int. "3000000000" is refused, "-5" gives 0, and count keeps its value
    // on failure.
    const long long value = token.toLongLong(&ok, 10);
    if (!ok || value > INT_MAX || value < INT_MIN)
        return false;
    count = value < 0 ? 0 : static_cast<int>(value);
    return true;
}

// The position of the first double quote that no later one closes, or -1. Quotes pair from the
// left: each one opens a phrase that the next one closes.
int unclosedQuote(const QString& text)
{
    const QChar quote = QLatin1Char('"');
    // In a "b" "c the quotes at 2 and 4 pair up, so the one at 6 is returned.
    for (int open = text.indexOf(quote); open >= 0;) {
        const int close = text.indexOf(quote, open + 1);
        if (close < 0)
            return open;
        open = text.indexOf(quote, close + 1);
    }
    return -1;
}

// %1, %2, %3 of format replaced by the arguments in one pass (an argument's own "%2" stays).
QString fillIn(const QString& format, const QStringList& arguments)
{
    QString out;
    out.reserve(format.size());
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // digitValue() is -1 for a character that is no digit, and only one digit is read, so
        // "%12" is %1 followed by a 2. A '%' without a matching argument is copied as it stands.
        const int n = c == QLatin1Char('%') && i + 1 < format.size() ? format.at(i + 1).digitValue() : -1;
        if (n >= 1 && n <= arguments.size()) {
            out += arguments.at(n - 1);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Signs that split words but are no operators: they end up as terms of their own.
bool isLoneSign(const QString& text)
{
    return text.size() == 1 && QStringLiteral("+,!}").contains(text.at(0));
}

// The run of text around position at that belongs to no other term: up to a blank, a bracket, an
// operator or a quote.
QString wordAround(const QString& text, int at)
{
    // The signs + , ! { } are no stops, so from the '+' in a+b the whole a+b is returned. The
    // character at position at is taken without a test.
    const auto stops = [](QChar c) { return c.isSpace() || QStringLiteral("()&|~\"").contains(c); };
    int from = at;
    while (from > 0 && !stops(text.at(from - 1)))
        --from;
    int to = at + 1;
    while (to < text.size() && !stops(text.at(to)))
        ++to;
    return text.mid(from, to - from);
}

QString unquoted(const QString& term)
{
    if (term.size() >= 2 && term.startsWith(QLatin1Char('"')) && term.endsWith(QLatin1Char('"')))
        return term.mid(1, term.size() - 2);
    return term;
}

} // namespace

// parse_message() passes these texts to its translator, so they serve as its lookup keys. Their
// %1, %2, %3 must match the order of the arguments given to set_problem().
QString XContentFilter::parse_problem_text(ParseProblem problem)
{
    switch (problem) {
    case NoProblem:
    case ParseProblemCount:
        break;
    case RegExInvalid:
        return QStringLiteral("The regular expression cannot be read: %1 (at character %2)");
    case OptionForbidden:
        return QStringLiteral("Inside { } only i (any case), w (whole word) and a number (least hits) may stand, "
                              "not '%1': e.g. disk{i,w,3}");
    case EmptyTerm:
        return QStringLiteral("The quotes \"\" hold no text: write the text between them or remove them");
    case AdjacentTerms:
        return QStringLiteral("Two terms need an operator between them: write %1 & %2 (both), %1 | %2 (either) "
                              "or, for the words side by side, %3");
    case BracketsUnbalanced:
        return QStringLiteral("A bracket ( is not closed: add the ) after its terms, e.g. (a | b) & c");
    case QuoteNotClosed:
        return QStringLiteral("The double quote at character %1 is not closed: add the closing \" after the words");
    case OperandMissing:
        return QStringLiteral("The operator %1 needs a term on both sides: e.g. a & b, a | b, a & ~b");
    case OperatorsInARow:
        return QStringLiteral(
            "The operators %1 %2 stand in a row: only & ~ and | ~ may follow each other, e.g. a & ~b");
    case BracketsOutOfOrder:
        return QStringLiteral("A closing bracket ) has no ( before it: add the ( or remove the )");
    case BracketsEmpty:
        return QStringLiteral("The brackets ( ) hold nothing: write a term between them or remove them");
    case OptionsNotClosed:
        return QStringLiteral("The option list { after '%1' is not closed: end it with }, e.g. %1{i,w}");
    case OptionsWithoutTerm:
        return QStringLiteral("An option list { } must follow its term directly: e.g. disk{i}");
    case SignBetweenWords:
        return QStringLiteral("The signs + , ! stand between words: to search for %1, quote it: %2; "
                              "to join terms, use & or |");
    }
    return QString();
}

void XContentFilter::set_problem(ParseProblem problem, const QStringList& arguments)
{
    parseProblem = problem;
    parseArguments = arguments;
    parseMessage = fillIn(parse_problem_text(problem), arguments);
}

QString XContentFilter::parse_message(const std::function<QString(const QString&)>& translate) const
{
    const QString english = parse_problem_text(parseProblem);
    if (english.isEmpty())
        return parseMessage;
    // The translator gets the format before the arguments are filled in, so a translation may
    // place them in another order. An empty answer falls back to English.
    const QString format = translate ? translate(english) : QString();
    return fillIn(format.isEmpty() ? english : format, parseArguments);
}

// Between quotes, operators and blanks are plain text: a & b becomes "a & b", one term. A quote
// inside would end the phrase early and the parser knows no escape for it, so the empty string
// tells that the text has no such expression.
QString XContentFilter::phrase_expression(const QString& text)
{
    // hits lie within one line: a line feed is never found
    if (text.isEmpty() || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')))
        return QString();
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Callers must go by the return value: after a failure dadiString and the symbols read so far stay
// in place, and for a plain expression isValid() looks only at dadiString.
bool XContentFilter::createSymbols(const QString& text, bool regularExpression)
{
    clear();
    // clear() leaves the problem of the last parse alone, so it is reset here.
    parseMessage.clear();
    parseProblem = NoProblem;
    parseArguments.clear();
    dadiString = text;
    flagRegEx = regularExpression;

    if (flagRegEx) {
        // word classes, "\\b" and case follow Unicode, as the screen's PCRE2_UCP does
        regEx = QRegularExpression(text, QRegularExpression::UseUnicodePropertiesOption);
        if (!regEx.isValid()) {
            set_problem(RegExInvalid, {regEx.errorString(), QString::number(regEx.patternErrorOffset() + 1)});
            return false;
        }
        regexScreen = std::make_shared<const XRegexScreen>(text);
        return true;
    }

    // the tokenizer drops the rest of the text after a quote that is not closed
    const int quote = unclosedQuote(text);
    if (quote >= 0) {
        set_problem(QuoteNotClosed, {QString::number(quote + 1)});
        logError(QStringLiteral("XContentFilter::createSymbols, ") + parseMessage);
        return false;
    }

    XTokenizer tokens(text, expressionDelimiters(), true, true);
    tokens.remove_White_Space_Token();
    const unsigned int count = static_cast<unsigned int>(tokens.size());
    std::vector<int> termAt; // where each symbol's token starts in the text
    for (unsigned int i = 0; i < count; ++i) {
        const QStringRef token = tokens.tokenAt(i);
        // Taken before an option list moves i on, so it stays the start of the term itself.
        const int at = token.position();
        if (isSingle(token, '(')) {
            arSymbols.emplace_back(XSymbol::BRACKET_OPEN);
        } else if (isSingle(token, ')')) {
            arSymbols.emplace_back(XSymbol::BRACKET_CLOSE);
        } else if (isSingle(token, '|')) {
            arSymbols.emplace_back(XSymbol::OR);
        } else if (isSingle(token, '&')) {
            arSymbols.emplace_back(XSymbol::AND);
        } else if (isSingle(token, '~')) {
            arSymbols.emplace_back(XSymbol::NOT);
        } else if (isSingle(token, '{')) {
            // options of no term: a term's own list was read with the term
            set_problem(OptionsWithoutTerm);
            logError(QStringLiteral("XContentFilter::createSymbols, ") + parseMessage);
            return false;
        } else {
            XSymbol term(XSymbol::DADI, token.toString());
            // For disk{i,w,3} the index goes from the term at 0 to the 'i' at 2 and stops on the
            // '}' at 7; the outer loop then steps past it.
            if (i + 1 < count && isSingle(tokens.tokenAt(i + 1), '{')) {
                bool closed = false;
                for (i += 2; i < count; ++i) {
                    const QStringRef option = tokens.tokenAt(i);
                    int n = 0;
                    if (isSingle(option, '}')) {
                        closed = true;
                        break;
                    }
                    // Commas only separate, so {i,,w} reads like {i,w}.
                    if (isSingle(option, ','))
                        continue;
                    if (isSingle(option, 'i')) {
                        term.flagCaseInsensitive = true;
                    } else if (isSingle(option, 'w')) {
                        term.flagWholeWord = true;
                    } else if (parseCount(option, n)) {
                        term.countMinimum = n;
                    } else {
                        set_problem(OptionForbidden, {option.toString()});
                        logError(QStringLiteral("XContentFilter::createSymbols, symbol '%1' inside { } is forbidden")
                                     .arg(option));
                        return false;
                    }
                }
                if (!closed) {
                    set_problem(OptionsNotClosed, {term.text});
                    logError(QStringLiteral("XContentFilter::createSymbols, ") + parseMessage);
                    return false;
                }
            }
            arSymbols.push_back(term);
        }
        // Adds one entry for the one symbol just stored, which keeps termAt parallel to arSymbols.
        termAt.resize(arSymbols.size(), at);
    }

    seekHome();
    // The order of these steps matters. explain_adjacent_terms() needs the quotes still on the
    // terms, or a quoted "+" would look like a lone sign. The cursor is rewound before the quotes
    // go, and a term "" shows up as empty only after that.
    bool ok = checkSyntaxExt();
    if (!ok && parseProblem == AdjacentTerms)
        explain_adjacent_terms(termAt);
    ok = ok && check_operands();
    seekHome();
    remove_Char34_from_DadiString();
    seekHome();
    if (ok) {
        for (const XSymbol& s : arSymbols) {
            if (s.isDadi() && s.text.isEmpty()) {
                set_problem(EmptyTerm);
                logError(QStringLiteral("XContentFilter::createSymbols, ") + parseMessage);
                ok = false;
                break;
            }
        }
    }
    return ok;
}

// Refuses two terms with nothing between them and unequal numbers of brackets. Only the totals are
// compared: )a( comes out at 0 here, and check_operands() refuses it by its depth.
bool XContentFilter::checkSyntaxExt()
{
    seekHome();
    int balance = 0;
    bool previousWasTerm = false;
    while (has_more_symbols()) {
        const XSymbol& s = next_symbol();
        switch (s.type) {
        case XSymbol::BRACKET_OPEN:
            ++balance;
            previousWasTerm = false;
            current_symbol(0);
            break;
        case XSymbol::BRACKET_CLOSE:
            --balance;
            previousWasTerm = false;
            break;
        case XSymbol::DADI:
            if (previousWasTerm) {
                // next_symbol() has moved index past s, so s is at index - 1 and the term before
                // it at index - 2.
                const XSymbol& before = arSymbols[static_cast<size_t>(index) - 2];
                // For "hard" disk the third argument is "hard disk": taking the quotes off first
                // keeps them from being doubled.
                set_problem(AdjacentTerms, {before.text, s.text,
                                            QLatin1Char('"') + unquoted(before.text) + QLatin1Char(' ')
                                                + unquoted(s.text) + QLatin1Char('"')});
                logDebug("XContentFilter::checkSyntax - 2 Troskar tokens not allowed");
                seekHome();
                return false;
            }
            previousWasTerm = true;
            break;
        default:
            previousWasTerm = false;
            break;
        }
    }
    seekHome();
    if (balance != 0) {
        set_problem(balance > 0 ? BracketsUnbalanced : BracketsOutOfOrder, {QString::number(balance)});
        logError("Brackets open/close must be symmetric +( -) => 0, but we have:$", balance);
        return false;
    }
    return true;
}

// Replaces the general message when the pair came from a sign. a+b gives the terms a, + and b; the
// pair is a and +, and the advice is to quote a+b. Without a sign in the pair the first message
// stays.
void XContentFilter::explain_adjacent_terms(const std::vector<int>& termAt)
{
    // the pair checkSyntaxExt refused: the first two terms side by side
    for (size_t i = 1; i < arSymbols.size() && i < termAt.size(); ++i) {
        if (!arSymbols[i - 1].isDadi() || !arSymbols[i].isDadi())
            continue;
        size_t sign = i;
        if (!isLoneSign(arSymbols[i].text)) {
            if (!isLoneSign(arSymbols[i - 1].text))
                return;
            sign = i - 1;
        }
        const QString word = wordAround(dadiString, termAt[sign]);
        set_problem(SignBetweenWords, {word, QLatin1Char('"') + word + QLatin1Char('"')});
        return;
    }
}

bool XContentFilter::check_operands()
{
    int depth = 0;
    const XSymbol* previous = nullptr;
    const auto refuse = [this](ParseProblem problem, const QStringList& arguments) {
        set_problem(problem, arguments);
        logError(QStringLiteral("XContentFilter::createSymbols, ") + parseMessage);
        return false;
    };
    for (const XSymbol& s : arSymbols) {
        // at the start, after "(" and after an operator a term, "(" or "~" must come
        const bool operandDue = !previous || previous->isOperator() || previous->isBracketOpen();
        switch (s.type) {
        case XSymbol::AND:
        case XSymbol::OR:
            // a & | b has two operators in a row, while & a and (& a) lack a left term, so the two
            // cases get different messages.
            if (operandDue && previous && previous->isOperator())
                return refuse(OperatorsInARow, {previous->toString(), s.toString()});
            if (operandDue)
                return refuse(OperandMissing, {s.toString()});
            break;
        case XSymbol::NOT:
            if (previous && previous->is_op_NOT())
                return refuse(OperatorsInARow, {previous->toString(), s.toString()});
            break;
        case XSymbol::BRACKET_OPEN:
            ++depth;
            break;
        case XSymbol::BRACKET_CLOSE:
            // This test must stay first: a depth above 0 proves that a symbol came before, so
            // previous is not null in the two tests below.
            if (depth == 0)
                return refuse(BracketsOutOfOrder, {});
            if (previous->isBracketOpen())
                return refuse(BracketsEmpty, {});
            if (previous->isOperator())
                return refuse(OperandMissing, {previous->toString()});
            --depth;
            break;
        default:
            break;
        }
        previous = &s;
    }
    if (previous && previous->isOperator())
        return refuse(OperandMissing, {previous->toString()});
    return true;
}

void XContentFilter::remove_Char34_from_DadiString()
{
    // Starts at the cursor, so callers rewind first. One pair of quotes comes off each quoted
    // term; afterwards its text no longer shows that it was quoted.
    for (size_t i = static_cast<size_t>(index < 0 ? 0 : index); i < arSymbols.size(); ++i) {
        XSymbol& s = arSymbols[i];
        if (s.isDadi() && s.text.size() >= 2 && s.text.startsWith(QLatin1Char('"'))
            && s.text.endsWith(QLatin1Char('"')))
            s.text = s.text.mid(1, s.text.size() - 2);
    }
    seekHome();
}

void XContentFilter::clear()
{
    dadiString = QString();
    arSymbols.clear();
    regexScreen.reset();
    seekHome();
}

bool XContentFilter::isValid() const
{
    return flagRegEx ? regEx.isValid() : !dadiString.isEmpty();
}

bool XContentFilter::hasContents() const
{
    return flagRegEx ? !regEx.pattern().isEmpty() : !arSymbols.empty();
}

QString XContentFilter::scope_to_string(Scope s)
{
    switch (s) {
    case File:
        return QStringLiteral("File");
    case Paragraph:
        return QStringLiteral("Paragraph");
    case Sentence:
        return QStringLiteral("Sentence");
    }
    return QStringLiteral("unknown");
}

QString XContentFilter::toString(bool) const
{
    // arg() with both strings fills them in one pass, so a %1 or %2 inside the pattern stays as it
    // is.
    if (flagRegEx)
        return QStringLiteral("scope:%1, reg-ex pattern '%2'").arg(scope_as_string(), regEx.pattern());
    return QStringLiteral("scope:%1, pattern '%2'").arg(scope_as_string(), dadiString);
}

void XContentFilter::show(unsigned int indent) const
{
    if (flagRegEx) {
        if (regEx.isValid())
            logDebug(indent, QStringLiteral("XContentFilter::show, Scope:'%1', reg ex:'%2'")
                                 .arg(scope_as_string(), regEx.pattern()));
        else
            logWarning(indent, QStringLiteral("XContentFilter::show, Scope:'%1', reg ex:'%2' NOT VALID")
                                   .arg(scope_as_string(), regEx.pattern()));
        return;
    }
    logDebug(
        indent,
        QStringLiteral("XContentFilter::show, Scope:'%1', symbols:%2").arg(scope_as_string()).arg(arSymbols.size()));
    unsigned int depth = 0;
    for (size_t i = 0; i < arSymbols.size(); ++i) {
        const XSymbol& s = arSymbols[i];
        if (s.isBracketOpen())
            ++depth;
        // brackets stand at the depth of the group they open or close
        logDebug(indent + 4 + 4 * depth, QStringLiteral("[%1] => %2").arg(i).arg(s.toString()));
        // The symbols may be those of a refused expression with one ) too many; without the depth
        // test the unsigned value would wrap.
        if (s.isBracketClose() && depth > 0)
            --depth;
    }
}

unsigned long long XContentFilter::rest() const
{
    // Signed, so that a cursor beyond the end gives 0 instead of a huge count.
    const long long r = static_cast<long long>(arSymbols.size()) - index;
    return r > 0 ? static_cast<unsigned long long>(r) : 0;
}

const XSymbol& XContentFilter::next_symbol()
{
    static const XSymbol placeholder;
    // Afterwards the returned symbol is at index - 1. At the end the cursor stays put and a shared
    // placeholder comes back, so callers test has_more_symbols() first.
    if (has_more_symbols())
        return arSymbols[static_cast<size_t>(index++)];
    logError(QStringLiteral("Group::next_symbol, index: %1, must be 0 ... %2")
                 .arg(index)
                 .arg(static_cast<unsigned long long>(arSymbols.size()) - 1));
    return placeholder;
}

const XSymbol& XContentFilter::current_symbol(unsigned int offset) const
{
    static const XSymbol placeholder;
    // Offset 0 is the symbol next_symbol() would return next, not the one it returned last. The
    // sum is made in long long so that a negative index stays negative when the unsigned offset is
    // added.
    const long long at = static_cast<long long>(index) + offset;
    if (at >= 0 && static_cast<unsigned long long>(at) < arSymbols.size())
        return arSymbols[static_cast<size_t>(at)];
    logError(QStringLiteral("Group::next_symbol, index:%1, index+offset: %2, must be 0 ... %3")
                 .arg(index)
                 .arg(static_cast<unsigned int>(index + offset))
                 .arg(static_cast<unsigned long long>(arSymbols.size()) - 1));
    return placeholder;
}

bool XContentFilter::is_dadi(unsigned int offset) const
{
    return current_symbol(offset).isDadi();
}

bool XContentFilter::is_operator_ext(unsigned int offset) const
{
    return current_symbol(offset).isOperator();
}

// Expects the opening bracket to be consumed already. In a & (b)) | c the inner brackets take
// depth to 1 and back to 0, the next ) ends the loop, and the cursor stands on the |. True means
// that no symbol is left, whether the closing bracket came last or was not found.
bool XContentFilter::eat_symbols_to_close_bracket()
{
    int depth = 0;
    while (has_more_symbols()) {
        const XSymbol& s = arSymbols[static_cast<size_t>(index++)];
        if (s.isBracketOpen()) {
            ++depth;
        } else if (s.isBracketClose()) {
            if (depth == 0)
                break;
            --depth;
        }
    }
    return !has_more_symbols();
}

// Picks the bytes by what the reader offers: file memory under a guard, a memory block without
// one, or neither, which gives a layer without a search.
XRamLayer XContentFilter::dadi(unsigned int indent, const XLineReaderDA& reader)
{
    const char* data = reader.getMemory();
    const unsigned long long size = reader.getMemorySize();
    XRamLayer layer;
    if (data && size > 0) {
        // The file may shrink while it is read: a fault then skips the file. The search
        // keeps its state outside the guarded call, so a fault leaves nothing behind.
        seekHome();
        XContentSearch search(*this, data, size);
        if (!XFileMapper::runGuarded([&] { search.run(layer); })) {
            logWarning(
                QStringLiteral("XContentFilter::dadi, file changed while it was read: '%1'").arg(reader.getFile()));
            // A fault can leave hits from the part already read, so the layer is replaced by a
            // fresh one.
            layer = XRamLayer();
            layer.flagIncomplete = true; // never a clean miss
        }
        layer.set_binary_file(reader.isBinaryFile());
    } else if (reader.memoryBlock() && size > 0) {
        // memory mode: the block's own bytes, so marks are byte offsets as in a file
        layer = dadi_in_memory(indent, reader.memoryBlock(), size, reader.isBinaryFile());
    } else {
        layer.set_binary_file(reader.isBinaryFile());
    }
    // The layer only points to the reader, so the reader must outlive every use of lineAccess.
    layer.lineAccess = const_cast<XLineReaderDA*>(&reader);
    return layer;
}

// Refills a layer the caller owns: three result fields are reset, while others, such as lineAccess
// and the binary flag, are not touched here. There is no guard as in dadi(), so the bytes must
// stay readable during the whole call.
void XContentFilter::dadi_in_memory_into(XRamLayer& out, const char* data, unsigned long long size)
{
    out.arMarkRam.clear();
    out.hitsNotMarked = 0;
    out.flagIncomplete = false;
    seekHome();
    XContentSearch search(*this, data, size);
    search.run(out);
    seekHome();
}

// True for a | b{i} and (a | b), where a hit of one term alone satisfies the expression; false for
// a & b, ~a and a{3}. Brackets change nothing among ORs, and a list without terms gives false.
bool XContentFilter::isUnionOfTerms() const
{
    if (flagRegEx)
        return false;
    int terms = 0;
    for (const XSymbol& s : arSymbols) {
        if (s.isDadi() && s.countMinimum <= 1)
            ++terms;
        else if (!s.isBracket() && !s.is_op_OR())
            return false;
    }
    return terms > 0;
}

XRamLayer XContentFilter::dadi_in_memory(unsigned int, const char* data, unsigned long long size, bool binaryFile)
{
    seekHome();
    XContentSearch search(*this, data, size);
    XRamLayer layer;
    search.run(layer);
    layer.set_binary_file(binaryFile);
    seekHome();
    return layer;
}

} // namespace dadi
} // namespace orv
