#ifndef ORV_DADI_XREGEXSCREEN_H
#define ORV_DADI_XREGEXSCREEN_H

#include <orv/base_export.h>

#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct pcre2_real_code_8;

namespace orv {
namespace dadi {
struct XRam;
struct XRegexItem;
} // namespace dadi
} // namespace orv

namespace orv {
namespace dadi {

// A regular expression compiled once for the bytes of files (UTF-8, multi-line, JIT) that finds
// the lines a line-by-line search must look at: every line on which a match starts when the
// text is searched as a whole. It is used only for patterns for which that holds for every line
// that has a match of its own (see servesLines), or with a relaxed pattern that matches wherever it
// does and for which that holds (see relaxed); the lines it names are then searched as before.
// Shared by the threads of a search: it does not change once built.
class ORV_BASE_EXPORT XRegexScreen
{
public:
    explicit XRegexScreen(const QString& pattern);
    ~XRegexScreen();
    XRegexScreen(const XRegexScreen&) = delete;
    XRegexScreen& operator=(const XRegexScreen&) = delete;

    // True when it may screen the lines (sentences with sentences set) of a search with regEx:
    // the expression it was made of, with Unicode properties and no other option.
    bool serves(const QRegularExpression& regEx, bool sentences) const;

    // True when every unit (a line, or with sentences a part of one) that has a match of the
    // pattern searched alone holds the start of a match of the pattern searched in the whole
    // text, multi-line. False for anything that looks at the text's ends or at text beyond a
    // match's unit in a way a longer text can break: \A \z \Z \G, a negative look-around,
    // atomic groups and possessive counts, verbs, recursion, conditions, \C \K \X \R, "^" "$"
    // and \B between sentences, and whatever is not understood.
    static bool servesLines(const QString& pattern, bool sentences);
    static bool servesLines(const std::vector<XRegexItem>& items, bool sentences);
    // A pattern that matches wherever p (read into items) matches, and more: look-arounds
    // dropped, atomic groups and possessive counts plain, the text's ends the line's; null when
    // there is none. A pattern the screen refuses is screened by it (when that one serves).
    static QString relaxed(const QString& p, const std::vector<XRegexItem>& items);
    // p (read into items) with nothing in it that takes a line feed but white space (classes
    // without it, "." as [^\n]): it matches wherever p matches in a text without line feeds, and
    // a match of it runs past a line's end only through white space. Null when that is not sure.
    static QString withinLines(const QString& p, const std::vector<XRegexItem>& items);
    // The relaxed pattern it screens with; null when it screens with the pattern itself.
    const QString& screenPattern() const { return relaxedPattern; }

    // True when matchLine may stand for matching a line of a search with regEx decoded: the
    // expression it was made of, with Unicode properties and no other option, and nothing in it
    // that sees code units (\C).
    bool servesLineBytes(const QRegularExpression& regEx) const;
    // Appends the marks (byte offsets) of the matches in the line data[begin, end) as a global
    // match of the pattern over the decoded line finds them, empty ones too, while out holds
    // fewer than limit; the matches past it are added to notMarked. False when the line is not
    // all UTF-8 or the engine gave up: out and notMarked are then as they were, the line is to
    // be decoded.
    // With utf8 set the line is known to be UTF-8 (not checked again).
    bool matchLine(const char* data, long long begin, long long end, std::vector<XRam>& out, size_t limit,
                   unsigned long long& notMarked, bool utf8 = false, bool ascii = false) const;

    // True when a global match over a text of whole lines finds what matchLine finds in each of
    // its lines: no match of the pattern takes or looks past a line's end.
    bool matchesWholeText() const { return wholeText; }
    // Appends the marks of the matches in data[begin, end), whole lines (begin a line start), all
    // UTF-8 with no "\r" before a line feed nor at the end and none longer than a line matchLine
    // is given, as matchLine appends those of each line in turn (empty lines have none). Returns
    // end; or, where the engine gave up, the start of the line from which the lines are to be
    // matched one by one (the marks and counts of that line and those after it not added).
    long long matchText(const char* data, long long begin, long long end, std::vector<XRam>& out, size_t limit,
                        unsigned long long& notMarked, bool ascii = false) const;

    // A window [begin, end) of a long line, the text from context on seen before it.
    struct Window
    {
        long long context = 0;
        long long begin = 0;
        long long end = 0;
        bool goesOn = false;    // the line goes on past end: end is no end of it
        long long minStart = 0; // the matches kept start in [minStart, maxStart) and end by maxEnd
        long long maxStart = 0;
        long long maxEnd = 0;
        long long keptEnd = 0;    // in and out: the end of the last match kept
        long long emptyAt = -1;   // in and out: an empty match kept there (with goesOn), not kept again
        long long partialAt = -1; // out: where a match starts that more text could change; -1: none
    };
    // Appends the marks of the matches in the window as matchLine does, from its begin; with
    // goesOn the first match that more text could change ends them (partialAt). False as for
    // matchLine: out and notMarked are then as they were.
    bool matchWindow(const char* data, Window& window, std::vector<XRam>& out, size_t limit,
                     unsigned long long& notMarked) const;

    // True when data[0, size) is all UTF-8 without a CR before a line feed (as Scan::allUtf8);
    // ascii, when given, tells whether it is all ASCII as well.
    static bool allUtf8(const char* data, long long size, bool* ascii = nullptr);

    // One search over a block of bytes: the lines of data[0, size) to search, in order.
    class Scan
    {
    public:
        // Lines longer than longLine bytes are always named (their search is not exact).
        Scan(const XRegexScreen& screen, const char* data, long long size, long long longLine);
        ~Scan();
        Scan(const Scan&) = delete;
        Scan& operator=(const Scan&) = delete;

        // The start of the first line at or after from (a line start) that holds the start of a
        // match or is longer than longLine; size when there is none; -1 when the engine gave up
        // (its match limit): the lines from there on are to be searched one by one.
        long long nextLine(long long from);
        // True when the whole block is UTF-8 without a CR before a line feed.
        bool allUtf8() const { return whole; }
        // True when the whole block is ASCII without a CR before a line feed.
        bool allAscii() const { return ascii; }

        // A block that is not all UTF-8 is searched in pieces of about this many bytes of whole
        // lines, each copied with its bytes as lines are decoded; in such a block a line longer
        // than kPieceLine is named without a search.
        static constexpr long long kPiece = 256 << 10;
        static constexpr long long kPieceLine = 1 << 20;
        // Where more than one byte in kDense is no part of a UTF-8 character, the copy and its
        // search cost more than matching each line decoded: a piece whose first kSample bytes are
        // so is not copied, its lines are all named; a piece found so once copied is named whole
        // with the kDensePieces pieces after it, which are not copied either.
        static constexpr long long kDense = 8;
        static constexpr long long kSample = 1024;
        static constexpr int kDensePieces = 15;

    private:
        // A run of bytes that are no part of a UTF-8 character, each U+FFFD (3 bytes) in the
        // copy, at piece offsets; the bytes after it up to the next run are the same in both.
        struct Shift
        {
            uint32_t text;
            uint32_t data;
            uint32_t count;
        };
        long long toText(long long at) const;
        long long toData(long long at) const;
        long long nextLongLine(long long from);
        // True when more than one byte in kDense of data[begin, begin + length) is no part of a UTF-8 character.
        bool dense(long long begin, long long length) const;
        long long lineEndFrom(long long at) const;
        // False when the line at at holds no byte every match holds.
        bool mayHoldMatch(long long at) const;
        long long matchFrom(long long from);
        bool holdsRequired(const char* bytes, long long length) const;
        // The first byte of required in text[at, size); size when there is none.
        long long nextRequired(const char* text, long long size, long long at);
        // The start of the first match in text[at, size) (at a line start), each line a text of
        // its own, with byLine only those that hold a byte of required; -2 when there is none,
        // -1 when the engine gave up.
        long long matchLineByLine(const char* text, long long size, long long at);
        // Copies the lines from begin (a line start, its line not longer than kPieceLine) into piece.
        void makePiece(long long begin, long long lineLimit);

        const XRegexScreen& screen;
        const char* data;
        long long size;
        long long longLine;
        long long longFrom = -1; // the next long line was looked for from here
        long long longAt = 0;    // and starts here (size: none)
        bool whole = true;       // data is searched as it is; else piece by piece
        bool ascii = false;      // data is searched as it is and is all ASCII
        bool none = false;       // the whole data holds no byte every match holds
        // the piece [pieceBegin, pieceEnd) of data, copied with every byte that is no part of a
        // UTF-8 character as U+FFFD (as lines are decoded) and the "\r" of "\r\n" or at the end as
        // "\n" (a line's end, which a line searched alone does not hold)
        long long pieceBegin = 0;
        long long pieceEnd = 0;
        bool pieceNone = false; // the piece holds no byte every match holds
        bool pieceAll = false;  // every line of the piece is named (no copy made)
        int piecesNotCopied = 0;
        std::string copy;
        std::vector<Shift> shifts;
        // by byte of required: where it is next in the text searched now, -1 not looked for
        long long requiredAt[2] = {-1, -1};
        bool crossed = false; // a match ran past its line's end: each line is matched alone
    };

private:
    // A compiled pattern to match with, and whether the JIT's own entry may take it.
    struct Way
    {
        const pcre2_real_code_8* code;
        bool jit;
    };
    // The screen's pattern and the pattern itself for text that is all ASCII or not.
    Way screenWay(bool ascii) const { return ascii && asciiCode ? Way{asciiCode, asciiCodeJit} : Way{code, codeJit}; }
    Way lineWay(bool ascii) const
    {
        return ascii && asciiLineCode ? Way{asciiLineCode, asciiLineJit} : Way{lineCode, lineJit};
    }

    QString pattern;
    QString relaxedPattern;
    pcre2_real_code_8* code = nullptr;
    bool codeJit = false;
    // the screen's matches of whole lines are the pattern's matches in each line (see matchesWholeText)
    bool wholeText = false;
    // the pattern itself, for the bytes of one line (not multi-line)
    pcre2_real_code_8* lineCode = nullptr;
    bool lineJit = false; // lineCode is compiled by the JIT (complete and partial-hard matches)
    // The same without Unicode properties, for text that is all ASCII: there "\w", "\b", "\d" and
    // "\s" take the same characters, at a fraction of the cost (none for a POSIX class).
    pcre2_real_code_8* asciiCode = nullptr;
    bool asciiCodeJit = false;
    pcre2_real_code_8* asciiLineCode = nullptr;
    bool asciiLineJit = false;
    // after an empty match, the next one is found by one search (see matchNext): nothing in the
    // pattern depends on where a search starts (\G), and it has no verb
    bool emptyInOne = false;
    // bytes one of which every match holds (both cases of a letter), none when unknown
    std::string required;
    bool forLines = false;
    bool forSentences = false;
    // required is known and a match has no first code unit: the lines that hold a byte of
    // required are matched one by one
    bool byLine = false;
};

} // namespace dadi
} // namespace orv

#endif
