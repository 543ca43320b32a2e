#ifndef ORV_DADI_XCONTENTSEARCH_H
#define ORV_DADI_XCONTENTSEARCH_H

#include "XTermFinder.h"
#include "XTextBytes.h"

#include <orv/dadi/XContentFilter.h>

#include <memory>
#include <vector>

namespace orv {
namespace dadi {

// One search of a filter over the bytes of one file.
// Every term is searched once over the whole file; each unit (the file, a line or a
// sentence) then takes its hits from those lists while the expression is evaluated.
class XContentSearch
{
public:
    XContentSearch(const XContentFilter& filter, const char* data, unsigned long long size);
    ~XContentSearch();

    // Appends the marks of the search to out.
    void run(XRamLayer& out);

    // True when the filter's expression holds with every term absent: a unit may then match
    // without a hit of any term.
    static bool holdsWithoutHits(const XContentFilter& filter);
    // The bytes every match of the regular expression contains (only a pattern without
    // options is looked at); empty when there is no such literal.
    static QByteArray regexLiteral(const QRegularExpression& regEx);

private:
    struct Term
    {
        std::unique_ptr<XTermFinder> finder;
        const XSymbol* symbol = nullptr;
        bool searched = false;
        std::vector<XTermFinder::Hit> hits;
        size_t cursor = 0; // first hit that may lie in the current unit
    };
    struct Frame
    {
        bool truth = false;
        bool negate = false;
        bool andPending = false;
        std::vector<XRam> marks;
    };
    using Range = XTextBytes::Range;

    void runFile(XRamLayer& out);
    void runUnits(XRamLayer& out);
    void runUnit(Range line, XRamLayer& out);
    void runRegex(XRamLayer& out);
    void matchRegex(Range unit, XRamLayer& out);

    // Evaluates the expression over one unit; with absent set every term counts as absent.
    bool evaluate(Range unit, bool absent, std::vector<XRam>& marks);
    bool termInUnit(size_t symbolIndex, Range unit, bool absent, std::vector<XRam>& marks);
    void searchTerm(Term& term);
    // Combines a sub-result into a frame; false when an AND failed.
    // The sub-result's marks may be taken over (left empty).
    bool combine(Frame& f, bool truth, std::vector<XRam>& marks, Range unit);
    size_t skipInGroup(size_t i, bool stopAtOr) const;
    size_t skipToOrOrClose(size_t i) const;
    size_t skipToClose(size_t i) const;
    static void mergeMarks(std::vector<XRam>& into, std::vector<XRam>& from);

    const XContentFilter& filter;
    const char* data;
    long long size;
    std::vector<Term> terms;         // one per symbol; only terms have a finder
    std::vector<Frame> frames;       // evaluation stack, reused
    std::vector<XRam> termMarks;     // scratch for one term's hits in a unit
    std::vector<Range> sentences;    // scratch for the sentences of a line
    std::vector<XRam> scratchMarks;
    std::vector<size_t> hitCursors;
    QString decoded;                 // scratch for decoded text
};

} // namespace dadi
} // namespace orv

#endif
