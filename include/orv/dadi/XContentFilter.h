#ifndef ORV_DADI_XCONTENTFILTER_H
#define ORV_DADI_XCONTENTFILTER_H

#include <orv/base_export.h>
#include <orv/dadi/XRamLayer.h>
#include <orv/dadi/XSymbol.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orv {
class XLineReaderDA;

namespace dadi {

class XRegexScreen;

// A parsed content expression: terms joined by "&", "|", "~" and brackets, or a
// regular expression, applied per file, paragraph or sentence.
// A filter is not shared between threads: its cursor moves while it is read.
class ORV_BASE_EXPORT XContentFilter
{
public:
    enum Scope : int { File = 0, Paragraph = 1, Sentence = 2 };
    // Why createSymbols refused an expression.
    enum ParseProblem : int {
        NoProblem = 0,
        RegExInvalid,       // arguments: Qt's reason, the position in the pattern counted from 1
        OptionForbidden,    // argument: the token inside { }
        EmptyTerm,          // a pair of double quotes with nothing between
        AdjacentTerms,      // two terms without an operator between them; arguments: both terms, the phrase
        BracketsUnbalanced, // more "(" than ")"; argument: the count of "(" minus the count of ")"
        QuoteNotClosed,     // argument: the position of the quote, counted from 1
        OperandMissing,     // argument: the operator
        OperatorsInARow,    // arguments: the two operators
        BracketsOutOfOrder, // a ")" before its "("
        BracketsEmpty,      // "(" directly followed by ")"
        OptionsNotClosed,   // argument: the term of the list
        OptionsWithoutTerm, // a "{" that follows no term
        SignBetweenWords,   // a "+", "," or "!" beside a term; arguments: the text around it, quoted
        ParseProblemCount
    };

    std::vector<XSymbol> arSymbols;
    QString dadiString;
    QRegularExpression regEx;
    // regEx compiled for the bytes of files: finds the lines worth matching (shared by copies)
    std::shared_ptr<const XRegexScreen> regexScreen;
    // true: a regular expression is matched on every line (the reference way)
    bool regexByLine = false;
    Scope scope = Paragraph;
    int index = 0; // symbol cursor
    bool flagRegEx = false;
    QString parseMessage; // why the last createSymbols returned false, empty otherwise
    ParseProblem parseProblem = NoProblem;
    QStringList parseArguments; // filled into the reason's %1, %2, %3
    // Marks kept of one search; further hits are counted in the layer's hitsNotMarked.
    static constexpr unsigned long long kDefaultMarkLimit = 200000;
    unsigned long long markLimit = kDefaultMarkLimit;
    // A regular expression matches a line up to this length whole; a longer one in windows, and
    // not fully searched. Shorter for tests.
    static constexpr long long kRegexLine = 64ll << 20;
    long long regexLine = kRegexLine;
    // Told, as a line longer than regexLine is matched in windows, the offset before which its
    // data is not read again.
    std::function<void(long long)> regexPassed;
    // The data searched begins its file: a UTF-8 byte-order mark there is no text (marks keep the
    // file's offsets).
    bool fileStart = true;

    XContentFilter() = default;
    XContentFilter(const XContentFilter&) = default;
    XContentFilter(XContentFilter&&) = default;
    XContentFilter& operator=(const XContentFilter&) = default;
    XContentFilter& operator=(XContentFilter&&) = default;

    // Parses the expression (or compiles it as a regular expression); true when usable.
    bool createSymbols(const QString& text, bool regularExpression);
    bool checkSyntaxExt();
    // Every operator between its operands ("~" before one, also after "&" or "|"), every ")"
    // after its "(", no empty brackets; false with the problem set otherwise.
    bool check_operands();
    // A sign such as "+" beside a term: the refusal names the text to quote (termAt: where each symbol starts).
    void explain_adjacent_terms(const std::vector<int>& termAt);
    void clear();

    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    bool hasContents() const;
    bool isEmpty() const { return arSymbols.empty(); }
    // True when the expression is terms joined by "|" only, none with a minimum count. Only one
    // such term splits: its hits in a text are those of the parts of any split of it, with those
    // that cross the split; with several, the first present hides the others in the whole unit.
    bool isUnionOfTerms() const;
    unsigned long long size() const { return arSymbols.size(); }
    bool is_reg_ex() const { return flagRegEx; }
    const QString& parse_message() const { return parseMessage; }
    // The reason in another language: translate gets the English form (parse_problem_text).
    QString parse_message(const std::function<QString(const QString&)>& translate) const;
    ParseProblem parse_problem() const { return parseProblem; }
    // The English form of a reason with %1, %2 for its arguments; empty for NoProblem.
    static QString parse_problem_text(ParseProblem problem);
    // An expression of one term that finds exactly text, or a null text when none can: for an
    // empty text, a double quote (a quoted phrase ends at the next one) or a line feed (hits lie
    // within one line).
    static QString phrase_expression(const QString& text);

    static QString scope_to_string(Scope s);
    QString scope_as_string() const { return scope_to_string(scope); }
    QString toString(bool full = false) const;
    void show(unsigned int indent) const;

    void seekHome() { index = 0; }
    bool has_more_symbols() const { return index >= 0 && size_t(index) < arSymbols.size(); }
    unsigned long long rest() const;

    // Searches one file; every hit is a mark of the returned layer.
    XRamLayer dadi(unsigned int indent, const XLineReaderDA& reader);
    // The same search over a block of bytes (the whole text of a file).
    XRamLayer dadi_in_memory(unsigned int indent, const char* data, unsigned long long size, bool binaryFile);
    // The same into out, which is cleared first: a caller that searches many blocks keeps the
    // room of out's marks from one block to the next.
    void dadi_in_memory_into(XRamLayer& out, const char* data, unsigned long long size);

protected:
    void remove_Char34_from_DadiString();
    void set_problem(ParseProblem problem, const QStringList& arguments = QStringList());
    // The symbol at the cursor (the cursor moves on), or a shared read-only INVALID symbol.
    const XSymbol& next_symbol();
    // The symbol at cursor + offset, or a shared read-only INVALID symbol.
    const XSymbol& current_symbol(unsigned int offset) const;
    bool is_dadi(unsigned int offset) const;
    bool is_operator_ext(unsigned int offset) const;
    // Skips the rest of the current bracket group; true when the cursor is then at the end.
    bool eat_symbols_to_close_bracket();
};

} // namespace dadi
} // namespace orv

#endif
