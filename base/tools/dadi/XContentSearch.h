#ifndef ORV_DADI_XCONTENTSEARCH_H
#define ORV_DADI_XCONTENTSEARCH_H

#include "XTermFinder.h"
#include "XTextBytes.h"

#include <orv/dadi/XContentFilter.h>

#include <limits>
#include <memory>
#include <vector>

namespace orv {
namespace dadi {

class XRegexScreen;

// One search of a filter over the bytes of one file.
// Every term is searched once over the whole file; each unit (the file, a line or a
// sentence) then takes its hits from those lists while the expression is evaluated.
class XRegexScreen;

class XContentSearch
{
public:
    XContentSearch(const XContentFilter& filter, const char* data, unsigned long long size);
    ~XContentSearch();

    // Appends the marks of the search to out, at most the filter's mark limit of them: hits past
    // it are counted in out.hitsNotMarked. Sets out.flagIncomplete when some text could not be
    // searched (a line too long for the regular expression, the regex engine gave up).
    void run(XRamLayer& out);

    // Lines are searched a slice of about this many bytes at a time: the hits kept of a term
    // are those of one slice. In Sentence scope a long line is cut at sentence ends.
    static constexpr long long kSlice = 256 << 10;
    // Hits kept of a term in one slice (one long line in Paragraph scope, one long sentence, the
    // whole file in File scope); further ones are counted.
    static constexpr size_t kTermHits = 256 << 10;
    static_assert(kSlice <= static_cast<long long>(kTermHits), "a slice of sentences keeps every hit of a term");
    // A line longer than the filter's regexLine is searched by a regular expression in windows
    // that overlap by kRegexOverlap bytes (at most a quarter of the window).
    static constexpr long long kRegexOverlap = 64 << 10;
    // After this many lines in a row named by the regular expression's screen, the rest of the
    // data is matched line by line without it.
    static constexpr int kScreenedInARow = 64;
    // the sentences of a long line tell the data they passed every so many bytes
    static constexpr long long kSentencesPassed = 1 << 20;
    // Where the engine gives up on a long line, the rest is matched in windows of this length.
    static constexpr long long kRegexFallback = 4 << 20;

    // True when the filter's expression holds with every term absent: a unit may then match
    // without a hit of any term.
    static bool holdsWithoutHits(const XContentFilter& filter);
    // True when the expression is one term (in brackets or not) without a minimum count: in
    // File and Paragraph scope its hits are then all of the term's occurrences.
    static bool isSingleTerm(const XContentFilter& filter);
    // The bytes every match of the regular expression contains (only a pattern with no option
    // but Unicode properties is looked at); empty when there is no such literal. Files and pieces without it
    // are not searched at all.
    static QByteArray regexLiteral(const QRegularExpression& regEx);

private:
    struct Term
    {
        std::unique_ptr<XTermFinder> finder;
        const XSymbol* symbol = nullptr;
        bool searched = false;
        std::vector<XTermFinder::Hit> hits;
        size_t cursor = 0;      // first hit that may lie in the current unit
        long long overflow = 0; // hits after the last kept one, counted only
    };
    // A group: the "&" chain read now, and what the chains before it gave where a bracket or "~"
    // stood for the "|" between them ("a (b)"), both sides of which are looked at.
    struct Frame
    {
        bool truth = false;
        bool negate = false;
        bool andPending = false;
        std::vector<XRam> marks;
        unsigned long long extra = 0; // hits of the marks' terms that are counted only
        bool held = false;            // a chain before held
        std::vector<XRam> heldMarks;
        unsigned long long heldExtra = 0;
    };
    using Range = XTextBytes::Range;

    void runAll(XRamLayer& out);
    void runFile(XRamLayer& out);
    // True when some line of the data holds text (not only its line end).
    bool holdsText() const;
    void runUnits(XRamLayer& out);
    void runUnit(Range line, XRamLayer& out);
    void runRegex(XRamLayer& out);
    // Matches each sentence of text (a part of a line that begins a sentence) on its own;
    // bytes, when set, matches a sentence of UTF-8 on its bytes (utf8: text is all UTF-8, no
    // sentence needs a check of its own; ascii: all ASCII).
    void matchSentences(Range text, const XRegexScreen* bytes, XRamLayer& out, bool utf8, bool ascii);
    // Matches in unit; the text from context on (at or before the unit, in its line) is seen by
    // look-behinds, and "^" matches only where a line starts.
    void matchRegex(Range unit, XRamLayer& out, long long context);
    // Matches in window whose start lies in [minStart, maxStart) and whose end is not past
    // maxEnd, the text from context on seen before the window; the end of the last one kept.
    // With goesOn the line goes on past the window: no match that more text could change is
    // kept, partialAt is where the first such one starts.
    long long matchRegexIn(Range window, long long context, long long minStart, long long maxStart, XRamLayer& out,
                           bool goesOn = false, long long maxEnd = std::numeric_limits<long long>::max());
    // matchRegexIn, or the same on the bytes of a window of UTF-8 where lineBytes serves.
    long long matchRegexWindow(Range window, long long context, long long minStart, long long maxStart, XRamLayer& out,
                               bool goesOn, long long maxEnd = std::numeric_limits<long long>::max());
    // Matches in unit in windows of up to span bytes, each seeing up to an overlap of the text
    // before it, not before context; matches start at or after keptEnd. A window's end is no
    // line end: a match that may go on past it starts the next window, or, where it starts in
    // the window's first half, the matches up to the half are those the window's text gives (a
    // match longer than half a window may be missed).
    void matchRegexWindows(Range unit, long long context, long long keptEnd, long long span, XRamLayer& out);
    // p, or the start of the UTF-8 character p lies in (not before floor).
    long long charStart(long long p, long long floor) const;

    // Starts the search of the lines in slice: no term has been searched there yet.
    void startSlice(Range lines);
    // The end of the slice that starts at begin: a line end, or the end of the data.
    long long sliceEnd(long long begin) const;
    // True when hits counted past a term's kept ones may lie in lines never looked at.
    bool overflowMissed(const Term& term) const;
    // Keeps at most the mark limit in out; the rest is counted.
    void limitMarks(XRamLayer& out);
    // Adds the mark of a match while out holds fewer than the mark limit; else counts it.
    void keepMark(long long start, long long end, XRamLayer& out);
    // Evaluates the expression over one unit; with absent set every term counts as absent.
    bool evaluate(Range unit, bool absent, std::vector<XRam>& marks);
    bool termInUnit(size_t symbolIndex, Range unit, bool absent, std::vector<XRam>& marks);
    void searchTerm(Term& term);
    // Combines a sub-result into a frame; false when an AND failed.
    // The sub-result's marks may be taken over (left empty).
    bool combine(Frame& f, bool truth, std::vector<XRam>& marks, unsigned long long extra, Range unit);
    // Ends the chain read now: what it gave joins what the group's chains before it gave.
    static void endChain(Frame& f);
    // Ends a group with held chains: its result, of all its chains, in f.truth, f.marks and f.extra.
    static void endGroup(Frame& f);
    size_t skipInGroup(size_t i, bool stopAtOr) const;
    size_t skipToOrOrClose(size_t i) const;
    size_t skipToClose(size_t i) const;
    static void mergeMarks(std::vector<XRam>& into, std::vector<XRam>& from);

    const XContentFilter& filter;
    const char* data;
    long long size;
    long long skipped = 0; // bytes of a byte-order mark before data
    Range slice;           // the lines searched now
    unsigned long long markLimit;
    unsigned long long notMarked = 0; // hits past the mark limit
    unsigned long long termExtra = 0; // counted hits of the last term looked at in its unit
    unsigned long long unitExtra = 0; // counted hits of the last unit that held
    bool incomplete = false;
    long long gaveUpAt = -1;                 // where the engine gave up in the last text matched; -1: it did not
    long long partialAt = -1;                // where a match starts that the text past a window may change
    long long emptyAt = -1;                  // an empty match kept here by the window before
    const XRegexScreen* lineBytes = nullptr; // matches a line of UTF-8 on its bytes; null: decoded
    std::vector<Term> terms;                 // one per symbol; only terms have a finder
    std::vector<Frame> frames;               // evaluation stack, reused
    std::vector<XRam> termMarks;             // scratch for one term's hits in a unit
    std::vector<XRam> scratchMarks;
    std::vector<size_t> hitCursors;
    QString decoded; // scratch for decoded text
    // per symbol: it follows an operand without an operator ("a (b)", "(a) b", "a ~b") and
    // stands for a "|"
    std::vector<char> orBefore;
};

} // namespace dadi
} // namespace orv

#endif
