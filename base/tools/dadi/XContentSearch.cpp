#include "XContentSearch.h"

#include "XRegexScreen.h"
#include "XRegexSyntax.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_set>

namespace orv {
namespace dadi {

namespace {

// A hit and a NOT mark over the same bytes are two marks: the category is part of the key.
struct MarkKey
{
    long long start;
    long long end;
    int category;
    bool operator==(const MarkKey& o) const { return start == o.start && end == o.end && category == o.category; }
};

struct MarkKeyHash
{
    size_t operator()(const MarkKey& k) const
    {
        return std::hash<long long>()((k.start * 0x9E3779B97F4A7C15ll ^ k.end) * 31 + k.category);
    }
};

bool sameMark(const XRam& a, const XRam& b)
{
    return a.start == b.start && a.end == b.end && a.category == b.category;
}

// The longest run of plain ASCII characters that every match of the pattern contains; empty
// when there is none or the pattern uses anything not followed here.
QByteArray requiredLiteral(const QString& p)
{
    std::vector<XRegexItem> items;
    if (!readRegex(p, items))
        return QByteArray();
    QByteArray best;
    QByteArray run;
    auto endRun = [&] {
        if (run.size() > best.size())
            best = run;
        run.clear();
    };
    for (const XRegexItem& item : items) {
        // a verb may end the match anywhere ("(*ACCEPT)"); a letter of either case is not one literal
        if (item.kind == XRegexItem::Verb || item.kind == XRegexItem::Call
            || (item.caseless && item.kind != XRegexItem::Open))
            return QByteArray();
    }
    const size_t n = items.size();
    for (size_t i = 0; i < n;) {
        const XRegexItem& item = items[i];
        size_t j = i + 1;
        int lit = -1;
        switch (item.kind) {
        case XRegexItem::Or:
        case XRegexItem::Close:
        case XRegexItem::Count:
            return QByteArray(); // a branch of the whole pattern, a count of nothing
        case XRegexItem::Open:
            j = static_cast<size_t>(item.other) + 1; // what a group holds is not required
            break;
        case XRegexItem::Char:
            if (item.ch >= 0x20 && item.ch < 0x7F)
                lit = static_cast<int>(item.ch);
            break;
        default:
            break; // a class, an assertion, an option: no literal
        }
        bool quantified = false;
        bool optional = false;
        if (j < n && items[j].kind == XRegexItem::Count) {
            quantified = true;
            optional = items[j].minimum == 0;
            ++j;
        }
        if (lit >= 0 && !optional)
            run.append(static_cast<char>(lit));
        if (lit < 0 || quantified)
            endRun();
        i = j;
    }
    endRun();
    return best;
}

} // namespace

XContentSearch::XContentSearch(const XContentFilter& filter, const char* data, unsigned long long size)
    : filter(filter),
      data(data),
      size(data ? static_cast<long long>(size) : 0),
      slice{0, data ? static_cast<long long>(size) : 0},
      markLimit(filter.markLimit)
{
    const std::vector<XSymbol>& symbols = filter.arSymbols;
    terms.resize(symbols.size());
    orBefore.assign(symbols.size(), 0);
    for (size_t i = 0; i < symbols.size(); ++i) {
        const XSymbol& s = symbols[i];
        if (s.isDadi()) {
            terms[i].symbol = &s;
            terms[i].finder = std::make_unique<XTermFinder>(s);
        }
        if (i > 0 && (symbols[i - 1].isDadi() || symbols[i - 1].isBracketClose())
            && (s.isDadi() || s.isBracketOpen() || s.is_op_NOT()))
            orBefore[i] = 1;
    }
}

XContentSearch::~XContentSearch() = default;

bool XContentSearch::holdsWithoutHits(const XContentFilter& filter)
{
    XContentSearch search(filter, nullptr, 0);
    std::vector<XRam> marks;
    return search.evaluate(Range{0, 0}, true, marks);
}

bool XContentSearch::isSingleTerm(const XContentFilter& filter)
{
    if (filter.flagRegEx)
        return false;
    int terms = 0;
    for (const XSymbol& s : filter.arSymbols) {
        if (s.isDadi() && s.countMinimum <= 1)
            ++terms;
        else if (!s.isBracket())
            return false;
    }
    return terms == 1;
}

QByteArray XContentSearch::regexLiteral(const QRegularExpression& regEx)
{
    if (!regEx.isValid() || regEx.patternOptions() != QRegularExpression::UseUnicodePropertiesOption)
        return QByteArray();
    return requiredLiteral(regEx.pattern());
}

void XContentSearch::run(XRamLayer& out)
{
    // a byte-order mark that begins a file is searched past (read here: a file that shrinks while
    // it is read faults in the guarded run, not before it)
    if (filter.fileStart && skipped == 0 && size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        skipped = 3;
        data += skipped;
        size -= skipped;
        slice = Range{0, size};
    }
    const size_t first = out.arMarkRam.size();
    runAll(out);
    if (skipped == 0)
        return;
    for (size_t i = first; i < out.arMarkRam.size(); ++i) {
        out.arMarkRam[i].start += skipped;
        out.arMarkRam[i].end += skipped;
    }
}

void XContentSearch::runAll(XRamLayer& out)
{
    if (size <= 0)
        return;
    const int scope = filter.scope;
    if (scope != XContentFilter::File && scope != XContentFilter::Paragraph && scope != XContentFilter::Sentence)
        return;
    if (filter.flagRegEx) {
        runRegex(out);
    } else if (filter.arSymbols.empty()) {
        return;
    } else if (markLimit == 0 && scope != XContentFilter::Sentence && isSingleTerm(filter)) {
        // no mark is kept: the hits of the one term are counted, none of them found one by one
        for (Term& t : terms) {
            if (t.finder)
                notMarked += static_cast<unsigned long long>(t.finder->countFrom(data, size, 0, decoded));
        }
    } else if (scope == XContentFilter::File) {
        runFile(out);
    } else {
        // slice by slice: the hits kept of the terms are those of one slice
        for (long long begin = 0; begin < size;) {
            startSlice(Range{begin, sliceEnd(begin)});
            runUnits(out);
            for (const Term& t : terms) {
                if (overflowMissed(t))
                    incomplete = true;
            }
            begin = slice.end;
        }
    }
    limitMarks(out);
    out.hitsNotMarked += notMarked;
    notMarked = 0;
    if (incomplete)
        out.flagIncomplete = true;
}

void XContentSearch::startSlice(Range lines)
{
    slice = lines;
    for (Term& t : terms) {
        t.searched = false;
        t.hits.clear();
        t.cursor = 0;
        t.overflow = 0;
    }
}

long long XContentSearch::sliceEnd(long long begin) const
{
    if (size - begin <= kSlice)
        return size;
    // A long line is cut at the end of a sentence: fewer than kTermHits hits start before its
    // last one, so the hits a term has past its kept ones lie in that last sentence.
    if (filter.scope == XContentFilter::Sentence)
        return XTextBytes::sentenceBreak(data, size, begin + kSlice - 1);
    const void* lf = memchr(data + begin + kSlice, '\n', static_cast<size_t>(size - begin - kSlice));
    return lf ? static_cast<const char*>(lf) - data + 1 : size;
}

bool XContentSearch::overflowMissed(const Term& term) const
{
    if (term.overflow == 0 || filter.scope == XContentFilter::File)
        return false;
    if (filter.scope == XContentFilter::Sentence)
        return XTextBytes::sentenceBreak(data, slice.end, term.hits.back().start) < slice.end;
    // Paragraph: counted to the line of the last kept hit, which must reach the end of the slice
    const long long from = term.hits.back().end;
    const void* lf = memchr(data + from, '\n', static_cast<size_t>(slice.end - from));
    return lf && static_cast<const char*>(lf) - data + 1 < slice.end;
}

void XContentSearch::limitMarks(XRamLayer& out)
{
    if (out.arMarkRam.size() <= markLimit)
        return;
    notMarked += out.arMarkRam.size() - markLimit;
    out.arMarkRam.resize(static_cast<size_t>(markLimit));
}

void XContentSearch::keepMark(long long start, long long end, XRamLayer& out)
{
    if (!XRamLayer::appendMark(out.arMarkRam, markLimit, start, end))
        ++notMarked;
}

void XContentSearch::runFile(XRamLayer& out)
{
    const Range whole{0, size};
    if (!evaluate(whole, false, out.arMarkRam)) {
        out.arMarkRam.clear();
        return;
    }
    notMarked += unitExtra;
    // holds without a positive hit (only absent negated terms): mark the whole file, one that
    // holds text; a file of empty lines is found no more than its lines are
    if (out.arMarkRam.empty() && unitExtra == 0 && holdsText())
        out.arMarkRam.emplace_back(0, size, XRam::CATEGORY_SEARCH_RESULT_NOT);
}

bool XContentSearch::holdsText() const
{
    for (long long next = 0; next < size;) {
        const Range line = XTextBytes::lineFrom(data, size, next, next);
        if (line.end > line.begin)
            return true;
    }
    return false;
}

void XContentSearch::runUnits(XRamLayer& out)
{
    scratchMarks.clear();
    const bool holdsWithoutHits = evaluate(Range{0, 0}, true, scratchMarks);
    long long next = slice.begin;
    if (holdsWithoutHits) {
        // negated terms can hold anywhere: every line is a candidate
        while (next < slice.end)
            runUnit(XTextBytes::lineFrom(data, slice.end, next, next), out);
        return;
    }
    // Only lines holding a hit of some term can match: visit those, in file order.
    for (Term& t : terms) {
        if (t.finder)
            searchTerm(t);
    }
    std::vector<size_t>& pos = hitCursors;
    pos.assign(terms.size(), 0);
    while (true) {
        long long first = LLONG_MAX;
        for (size_t i = 0; i < terms.size(); ++i) {
            std::vector<XTermFinder::Hit>& hits = terms[i].hits;
            while (pos[i] < hits.size() && hits[pos[i]].start < next)
                ++pos[i];
            if (pos[i] < hits.size())
                first = std::min(first, hits[pos[i]].start);
        }
        if (first == LLONG_MAX)
            break;
        const long long floor = next;
        runUnit(XTextBytes::lineAround(data, slice.end, floor, first, next), out);
    }
}

void XContentSearch::runUnit(Range line, XRamLayer& out)
{
    if (line.end <= line.begin)
        return;
    if (filter.scope == XContentFilter::Paragraph) {
        const size_t before = out.arMarkRam.size();
        if (!evaluate(line, false, out.arMarkRam))
            out.arMarkRam.resize(before);
        else
            notMarked += unitExtra;
        limitMarks(out);
        return;
    }
    // one sentence at a time: a line of any length holds no list of its sentences
    for (long long at = line.begin; at < line.end;) {
        const Range s = XTextBytes::sentenceAt(data, line, at);
        at = s.end;
        const size_t before = out.arMarkRam.size();
        if (!evaluate(s, false, out.arMarkRam))
            out.arMarkRam.resize(before);
        else
            notMarked += unitExtra;
        limitMarks(out);
    }
}

void XContentSearch::searchTerm(Term& term)
{
    if (term.searched)
        return;
    term.searched = true;
    const char* from = data + slice.begin;
    const long long length = slice.end - slice.begin;
    // In File scope a minimum count stops the search at that many hits.
    const long long minimum = filter.scope == XContentFilter::File ? term.symbol->countMinimum : 0;
    if (minimum > 0 && static_cast<size_t>(minimum) <= kTermHits) {
        term.finder->findAll(from, length, minimum, term.hits, decoded);
    } else {
        term.finder->findAll(from, length, static_cast<long long>(kTermHits), term.hits, decoded);
        if (term.hits.size() >= kTermHits)
            term.overflow = term.finder->countFrom(from, length, term.hits.back().start + 1, decoded);
    }
    if (slice.begin != 0) {
        for (XTermFinder::Hit& h : term.hits) {
            h.start += slice.begin;
            h.end += slice.begin;
        }
    }
}

bool XContentSearch::termInUnit(size_t symbolIndex, Range unit, bool absent, std::vector<XRam>& marks)
{
    marks.clear();
    termExtra = 0;
    if (absent)
        return false;
    Term& term = terms[symbolIndex];
    searchTerm(term);
    const std::vector<XTermFinder::Hit>& hits = term.hits;
    while (term.cursor < hits.size() && hits[term.cursor].start < unit.begin)
        ++term.cursor;
    size_t last = term.cursor;
    while (last < hits.size() && hits[last].start < unit.end)
        ++last;
    marks.reserve(last - term.cursor);
    for (size_t i = term.cursor; i < last; ++i) {
        if (hits[i].end <= unit.end)
            marks.emplace_back(hits[i].start, hits[i].end);
    }
    // the counted hits follow the last kept one: they belong to the unit that holds it
    unsigned long long extra = 0;
    if (term.overflow > 0 && unit.begin <= hits.back().start && hits.back().end <= unit.end)
        extra = static_cast<unsigned long long>(term.overflow);
    const unsigned long long minimum = static_cast<unsigned long long>(std::max(1, term.symbol->countMinimum));
    if (marks.size() + extra < minimum) {
        marks.clear();
        return false;
    }
    termExtra = extra;
    return true;
}

void XContentSearch::mergeMarks(std::vector<XRam>& into, std::vector<XRam>& from)
{
    const size_t before = into.size();
    if (before == 0) {
        into.swap(from); // from is scratch: take its marks without a copy
        return;
    }
    if (before * from.size() <= 4096) {
        for (const XRam& m : from) {
            const auto last = into.begin() + static_cast<long>(before);
            if (std::find_if(into.begin(), last, [&m](const XRam& x) { return sameMark(x, m); }) == last)
                into.push_back(m);
        }
        return;
    }
    std::unordered_set<MarkKey, MarkKeyHash> present;
    present.reserve(before * 2);
    for (size_t i = 0; i < before; ++i)
        present.insert({into[i].start, into[i].end, into[i].category});
    for (const XRam& m : from) {
        if (present.find({m.start, m.end, m.category}) == present.end())
            into.push_back(m);
    }
}

bool XContentSearch::combine(Frame& f, bool truth, std::vector<XRam>& marks, unsigned long long extra, Range unit)
{
    bool failed = false;
    if (f.negate) {
        if (truth) {
            failed = f.andPending;
        } else {
            // a unit gets one NOT mark, however many negations hold in it
            const XRam mark(unit.begin, unit.end, XRam::CATEGORY_SEARCH_RESULT_NOT);
            if (filter.scope != XContentFilter::File
                && std::none_of(f.marks.begin(), f.marks.end(), [&mark](const XRam& m) { return sameMark(m, mark); }))
                f.marks.push_back(mark);
            f.truth = true;
        }
    } else if (truth) {
        mergeMarks(f.marks, marks);
        f.extra += extra;
        f.truth = true;
    } else {
        failed = f.andPending;
    }
    f.negate = false;
    f.andPending = false;
    if (failed) {
        f.truth = false;
        f.marks.clear();
        f.extra = 0;
    }
    return !failed;
}

void XContentSearch::endChain(Frame& f)
{
    if (f.truth) {
        mergeMarks(f.heldMarks, f.marks);
        f.heldExtra += f.extra;
        f.held = true;
    }
    f.truth = f.negate = f.andPending = false;
    f.marks.clear();
    f.extra = 0;
}

void XContentSearch::endGroup(Frame& f)
{
    endChain(f);
    f.truth = f.held;
    f.marks.swap(f.heldMarks);
    f.extra = f.heldExtra;
    f.held = false;
    f.heldMarks.clear();
    f.heldExtra = 0;
}

// The index of the bracket that closes the current group, or with stopAtOr of the first "|" of the
// group before it (or of an operand right after another, as in "a (b)", read as "a | (b)"); the
// end of the symbols when there is none.
size_t XContentSearch::skipInGroup(size_t i, bool stopAtOr) const
{
    const std::vector<XSymbol>& s = filter.arSymbols;
    int depth = 0;
    for (; i < s.size(); ++i) {
        if (stopAtOr && depth == 0 && orBefore[i])
            return i;
        if (s[i].isBracketOpen()) {
            ++depth;
        } else if (s[i].isBracketClose()) {
            if (depth == 0)
                return i;
            --depth;
        } else if (stopAtOr && depth == 0 && s[i].is_op_OR()) {
            return i;
        }
    }
    return i;
}

size_t XContentSearch::skipToOrOrClose(size_t i) const
{
    return skipInGroup(i, true);
}

size_t XContentSearch::skipToClose(size_t i) const
{
    return skipInGroup(i, false);
}

bool XContentSearch::evaluate(Range unit, bool absent, std::vector<XRam>& marks)
{
    const std::vector<XSymbol>& s = filter.arSymbols;
    size_t depth = 0;
    if (frames.empty())
        frames.resize(1);
    auto reset = [](Frame& f) {
        f.truth = f.negate = f.andPending = false;
        f.marks.clear();
        f.extra = 0;
        f.held = false;
        f.heldMarks.clear();
        f.heldExtra = 0;
    };
    reset(frames[0]);
    // Ends the group at depth and hands its result to the enclosing group.
    // Returns false when the top level ended.
    auto closeGroup = [&](size_t& i) -> bool {
        if (depth == 0)
            return false;
        Frame& child = frames[depth];
        Frame& parent = frames[--depth];
        if (child.held)
            endGroup(child);
        if (!combine(parent, child.truth, child.marks, child.extra, unit))
            i = skipToOrOrClose(i);
        return true;
    };

    size_t i = 0;
    while (i < s.size()) {
        Frame& f = frames[depth];
        // "a (b) & c" is "a | (b) & c", but both sides are looked at: the chain before ends here
        if (orBefore[i])
            endChain(f);
        const XSymbol& sym = s[i];
        switch (sym.type) {
        case XSymbol::BRACKET_OPEN:
            ++i;
            ++depth;
            if (frames.size() <= depth)
                frames.resize(depth + 1);
            reset(frames[depth]);
            break;
        case XSymbol::BRACKET_CLOSE:
            ++i;
            if (!closeGroup(i))
                i = s.size();
            break;
        case XSymbol::OR:
            ++i;
            f.andPending = false;
            if (f.truth || f.held)
                i = skipToClose(i); // the rest of the group is not needed
            break;
        case XSymbol::AND:
            ++i;
            f.andPending = true;
            if (!f.truth) {
                f.negate = f.andPending = false;
                f.marks.clear();
                f.extra = 0;
                i = skipToOrOrClose(i);
            }
            break;
        case XSymbol::NOT:
            ++i;
            f.negate = true;
            break;
        case XSymbol::DADI: {
            const bool truth = termInUnit(i, unit, absent, termMarks);
            ++i;
            if (!combine(f, truth, termMarks, termExtra, unit))
                i = skipToOrOrClose(i);
            break;
        }
        default:
            ++i;
            break;
        }
    }
    // brackets left open at the end: close them in turn
    while (depth > 0) {
        size_t end = s.size();
        closeGroup(end);
    }
    Frame& top = frames[0];
    if (top.held)
        endGroup(top);
    unitExtra = top.truth ? top.extra : 0;
    if (top.truth) {
        if (marks.empty())
            marks.swap(top.marks);
        else
            marks.insert(marks.end(), top.marks.begin(), top.marks.end());
    }
    return top.truth;
}

void XContentSearch::runRegex(XRamLayer& out)
{
    if (!filter.regEx.isValid())
        return;
    const bool bySentence = filter.scope == XContentFilter::Sentence;
    const long long span = std::max<long long>(filter.regexLine, 16);
    // a line (a sentence) of UTF-8 is matched on its bytes by the same pattern: no decoding, no
    // second match
    const XRegexScreen* bytes =
        !filter.regexByLine && filter.regexScreen && filter.regexScreen->servesLineBytes(filter.regEx)
            ? filter.regexScreen.get()
            : nullptr;
    lineBytes = bySentence ? nullptr : bytes; // the windows of a sentence are decoded
    long long next = 0;
    // Only lines on which a match of the whole text starts are decoded and matched; the rest
    // cannot hold one (the screen refuses the patterns for which that is not sure).
    std::unique_ptr<XRegexScreen::Scan> scan;
    if (!filter.regexByLine && filter.regexScreen && filter.regexScreen->serves(filter.regEx, bySentence))
        scan = std::make_unique<XRegexScreen::Scan>(*filter.regexScreen, data, size, span);
    // the lines need no check of their own; without a screen every line is matched, and one
    // pass over the block costs less than the engine's check of each line
    bool ascii = false; // all ASCII as well: matched without Unicode properties, which take the same there
    const bool utf8 = scan ? scan->allUtf8() : bytes && XRegexScreen::allUtf8(data, size, &ascii);
    if (scan)
        ascii = scan->allAscii();
    // where no match takes or looks past its line, one global match over all the lines finds
    // the matches of each (no line here is longer than span)
    if (utf8 && !bySentence && bytes && bytes->matchesWholeText() && size <= span) {
        next = bytes->matchText(data, 0, size, out.arMarkRam, markLimit, notMarked, ascii);
        if (next >= size)
            return;
        scan.reset(); // the engine gave up: line by line from there
    }
    int inARow = 0; // lines the screen named one after the other
    while (next < size) {
        if (scan) {
            const long long line = scan->nextLine(next);
            if (line < 0) {
                scan.reset(); // the engine gave up: every line from here on
            } else if (line >= size) {
                return;
            } else {
                // a screen that names every line costs more than it saves: every line from here on
                inARow = line == next ? inARow + 1 : 0;
                if (inARow >= kScreenedInARow)
                    scan.reset();
                next = line;
            }
        }
        const Range line = XTextBytes::lineFrom(data, size, next, next);
        if (line.end <= line.begin)
            continue;
        if (bySentence) {
            matchSentences(line, bytes, out, utf8, ascii);
        } else if (!bytes || line.end - line.begin > span
                   || !bytes->matchLine(data, line.begin, line.end, out.arMarkRam, markLimit, notMarked, utf8, ascii)) {
            matchRegex(line, out, line.begin);
        }
    }
}

void XContentSearch::matchSentences(Range text, const XRegexScreen* bytes, XRamLayer& out, bool utf8, bool ascii)
{
    const long long span = std::max<long long>(filter.regexLine, 16);
    // one sentence at a time, each its own text: nothing is held for the sentences of a line, and
    // the data before a sentence is not read again
    long long told = text.begin;
    for (long long at = text.begin; at < text.end;) {
        const Range s = XTextBytes::sentenceAt(data, text, at);
        at = s.end;
        if (filter.regexPassed && s.begin - told >= kSentencesPassed) {
            filter.regexPassed(s.begin);
            told = s.begin;
        }
        if (!bytes || s.end - s.begin > span
            || !bytes->matchLine(data, s.begin, s.end, out.arMarkRam, markLimit, notMarked, utf8, ascii))
            matchRegex(s, out, s.begin);
    }
}

void XContentSearch::matchRegex(Range unit, XRamLayer& out, long long context)
{
    const long long span = std::max<long long>(filter.regexLine, 16);
    // the text before the unit that a match may look at
    context = charStart(std::max(context, unit.begin - std::min(kRegexOverlap, span / 4)), context);
    if (unit.end - unit.begin <= span) {
        gaveUpAt = -1;
        const long long keptEnd =
            matchRegexIn(unit, context, unit.begin, unit.end + 1, out); // an empty match at the end too
        limitMarks(out);
        // The engine gave up (its match limit, reached on a long line by a pattern that tries
        // many starts): the rest of the line is matched in windows.
        if (gaveUpAt >= 0 && gaveUpAt < unit.end && unit.end - unit.begin > kRegexFallback)
            matchRegexWindows(Range{gaveUpAt, unit.end}, unit.begin, std::max(keptEnd, gaveUpAt), kRegexFallback, out);
        return;
    }
    // A line too long to decode at once is searched in overlapping windows, each with the text
    // before it as context: "^" matches only at the line's start, a look-behind sees the text
    // before. A match longer than the overlap, or one that looks further, may be missed.
    incomplete = true;
    matchRegexWindows(unit, context, unit.begin, span, out);
}

long long XContentSearch::charStart(long long p, long long floor) const
{
    for (int k = 0; k < 3 && p > floor && (static_cast<unsigned char>(data[p]) & 0xC0) == 0x80; ++k)
        --p;
    return p;
}

void XContentSearch::matchRegexWindows(Range unit, long long context, long long keptEnd, long long span, XRamLayer& out)
{
    const long long overlap = std::min(kRegexOverlap, span / 4);
    const long long floor = context;
    context = charStart(std::max(floor, unit.begin - overlap), floor);
    long long begin = unit.begin;
    emptyAt = -1;
    while (true) {
        const bool last = unit.end - begin <= span;
        const long long end = last ? unit.end : charStart(begin + span, begin + 1);
        // The window's end is no end of the line: a match that may go on past it ("$", "\z",
        // a word edge, a look-ahead, an empty match there too) starts the next window.
        const long long half = last ? end : charStart(begin + span / 2, begin + 1);
        partialAt = -1;
        keptEnd = std::max(keptEnd, matchRegexWindow(Range{begin, end}, context, keptEnd, end + 1, out, !last));
        limitMarks(out);
        if (!last && partialAt >= 0 && partialAt < half) {
            // A match that may be longer than half a window is not looked for: the matches that
            // start from there to the window's half are those its text gives (one that more text
            // could give there is longer than that), and after them the global match goes on.
            const long long at = partialAt;
            partialAt = -1;
            keptEnd = std::max(keptEnd, matchRegexWindow(Range{at, end}, context, at, half, out, false));
            limitMarks(out);
            const long long from = std::max(keptEnd, half);
            if (from < end) {
                keptEnd = std::max(keptEnd, matchRegexWindow(Range{from, end}, context, from, end + 1, out, true));
                limitMarks(out);
            }
        }
        if (last)
            break;
        begin = partialAt < 0 ? end : partialAt;
        context = charStart(std::max(floor, begin - overlap), floor);
        if (filter.regexPassed)
            filter.regexPassed(context);
    }
    emptyAt = -1;
}

long long XContentSearch::matchRegexWindow(Range window, long long context, long long minStart, long long maxStart,
                                           XRamLayer& out, bool goesOn, long long maxEnd)
{
    // a window of UTF-8 is matched on its bytes: nothing decoded
    if (lineBytes) {
        XRegexScreen::Window w;
        w.context = context;
        w.begin = window.begin;
        w.end = window.end;
        w.goesOn = goesOn;
        w.minStart = minStart;
        w.maxStart = maxStart;
        w.maxEnd = maxEnd;
        w.keptEnd = minStart;
        w.emptyAt = emptyAt;
        if (lineBytes->matchWindow(data, w, out.arMarkRam, static_cast<size_t>(markLimit), notMarked)) {
            partialAt = w.partialAt;
            emptyAt = w.emptyAt;
            return w.keptEnd;
        }
    }
    return matchRegexIn(window, context, minStart, maxStart, out, goesOn, maxEnd);
}

long long XContentSearch::matchRegexIn(Range window, long long context, long long minStart, long long maxStart,
                                       XRamLayer& out, bool goesOn, long long maxEnd)
{
    QString& text = decoded;
    int offset = 0;
    if (context < window.begin) {
        XTextBytes::decode(data, context, window.begin, text);
        offset = text.size();
    }
    XTextBytes::decode(data, context, window.end, text);
    XUtf16ToBytes starts(data, context, window.end);
    long long keptEnd = minStart;
    // One global match over the text: after an empty match it tries a non-empty one at the same
    // place, then goes on a character further, as the engine's own global match does. Only its
    // first match checks the text for valid UTF-16 (each check costs the text's length).
    // Where the text goes on past the window, the engine tells a match that more text might
    // change (a partial one) instead: the matches before it are those of the whole line.
    QRegularExpressionMatchIterator it = filter.regEx.globalMatch(
        text, offset, goesOn ? QRegularExpression::PartialPreferFirstMatch : QRegularExpression::NormalMatch);
    int lastEnd = -1;
    bool lastEmpty = false;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int at = m.capturedStart(0);
        const long long start = starts.byteAt(at);
        if (m.hasPartialMatch()) {
            partialAt = std::max(start, minStart);
            return keptEnd;
        }
        const int length = std::max(0, m.capturedLength(0));
        lastEnd = at + length;
        lastEmpty = length == 0;
        if (start >= maxStart)
            return keptEnd;
        // an empty match gives a mark of length 0
        const long long end = length == 0 ? start : XUtf16ToBytes(data, start, window.end).byteAt(length);
        if (start < minStart || end > maxEnd || (length == 0 && start == emptyAt))
            continue;
        keepMark(start, end, out);
        keptEnd = end;
        if (goesOn)
            emptyAt = length == 0 ? start : -1;
    }
    // the iterator ends invalid where the engine gave up (its match or depth limit), and after an
    // empty match at the end of the text, where no further start is left
    if (!it.isValid() && !(lastEmpty && lastEnd >= text.size())) {
        incomplete = true;
        const int from = std::max(lastEnd, offset);
        gaveUpAt = from < text.size() ? starts.byteAt(from) : window.end;
    }
    return keptEnd;
}

} // namespace dadi
} // namespace orv
