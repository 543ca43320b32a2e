/*
 * Reduces a content filter to a set of needles, byte strings of which at least one must occur in
 * data that the filter can hit, so that data without them can be passed over. The constructor
 * builds the set in a Private and keeps it only when the filter can be screened. Without one,
 * mayOccur answers true for all data. A true answer is no hit, only a reason to run the full
 * search.
 */
#include <orv/dadi/XContentPrefilter.h>

#include "XBytesFinder.h"
#include "XBytesFinderSet.h"
#include "XContentSearch.h"
#include "XTermFinder.h"

#include <orv/dadi/XContentFilter.h>

#include <algorithm>
#include <vector>

namespace orv {
namespace dadi {

class XContentPrefilter::Private
{
public:
    explicit Private(const XContentFilter& filter);

    std::vector<XBytesFinder> needles;
    XBytesFinderSet scan; // the needles, in one pass
    // Length of the longest needle less one: needles of 3 and 8 bytes give 7. Blocks that share
    // this many bytes cannot split a needle unseen.
    int overlap = 0;
    bool active = false;

private:
    bool collectTerms(const XContentFilter& filter);
    void add(const XBytesFinder& needle);
};

XContentPrefilter::Private::Private(const XContentFilter& filter)
{
    const int scope = filter.scope;
    if (scope != XContentFilter::File && scope != XContentFilter::Paragraph && scope != XContentFilter::Sentence)
        return;
    // a regular expression is screened for a literal that every match holds; its lines are
    // then screened by its own engine (XRegexScreen)
    if (filter.flagRegEx) {
        const QByteArray literal = XContentSearch::regexLiteral(filter.regEx);
        // No literal leaves active false, so all data passes.
        if (literal.isEmpty())
            return;
        // regexLiteral yields nothing for caseless patterns, so the bytes are compared exactly.
        add(XBytesFinder(literal, false));
    } else if (filter.arSymbols.empty() || XContentSearch::holdsWithoutHits(filter) || !collectTerms(filter)) {
        // A filter such as a lone NOT term holds where no term occurs, so missing needles would
        // prove nothing.
        return;
    }
    active = true;
    for (const XBytesFinder& n : needles)
        overlap = std::max(overlap, static_cast<int>(n.size()) - 1);
    scan = XBytesFinderSet(needles);
}

// The needles of every term; false when some term has none that every hit contains.
bool XContentPrefilter::Private::collectTerms(const XContentFilter& filter)
{
    std::vector<XBytesFinder> found;
    for (const XSymbol& s : filter.arSymbols) {
        if (!s.isDadi())
            continue;
        found.clear();
        if (!XTermFinder(s).needles(found))
            return false;
        // Needles of negated terms go in too, which can only let more data through.
        for (const XBytesFinder& n : found)
            add(n);
    }
    return true;
}

void XContentPrefilter::Private::add(const XBytesFinder& needle)
{
    for (const XBytesFinder& n : needles) {
        // The same bytes with different case handling stay two needles.
        if (n.isCaseInsensitive() == needle.isCaseInsensitive() && n.pattern() == needle.pattern())
            return;
    }
    needles.push_back(needle);
}

XContentPrefilter::XContentPrefilter() = default;

XContentPrefilter::XContentPrefilter(const XContentFilter& filter)
{
    auto p = std::make_shared<Private>(filter);
    if (p->active)
        d = std::move(p);
}

XContentPrefilter::~XContentPrefilter() = default;
XContentPrefilter::XContentPrefilter(const XContentPrefilter&) = default;
XContentPrefilter& XContentPrefilter::operator=(const XContentPrefilter&) = default;

bool XContentPrefilter::isActive() const
{
    return d != nullptr;
}

int XContentPrefilter::overlap() const
{
    return d ? d->overlap : 0;
}

bool XContentPrefilter::mayOccur(const char* data, long long size) const
{
    if (!d)
        return true;
    for (const XBytesFinder& n : d->needles) {
        if (n.find(data, size, 0) >= 0)
            return true;
    }
    return false;
}

bool XContentPrefilter::mayOccur(const char* data, long long size, unsigned long long& lineFeeds) const
{
    if (!d) {
        // Line feeds are added to the caller's total even when nothing is screened.
        lineFeeds += XBytesFinderSet::countLineFeeds(data, size);
        return true;
    }
    return d->scan.occursCounting(data, size, lineFeeds);
}

unsigned long long XContentPrefilter::countLineFeeds(const char* data, long long size)
{
    return XBytesFinderSet::countLineFeeds(data, size);
}

} // namespace dadi
} // namespace orv
