#ifndef ORV_DADI_XCONTENTPREFILTER_H
#define ORV_DADI_XCONTENTPREFILTER_H

#include <orv/base_export.h>

#include <memory>

namespace orv {
namespace dadi {

class XContentFilter;

// Rules out files by their bytes alone before a content search: when the expression cannot
// hold without a hit of some term, a file holding none of the terms' byte strings has no marks.
// Copies share their state; the const methods may run in several threads at once.
class ORV_BASE_EXPORT XContentPrefilter
{
public:
    XContentPrefilter(); // inactive
    explicit XContentPrefilter(const XContentFilter& filter);
    ~XContentPrefilter();
    XContentPrefilter(const XContentPrefilter&);
    XContentPrefilter& operator=(const XContentPrefilter&);

    // True when some files can be ruled out by their bytes alone.
    bool isActive() const;
    // Bytes a caller keeps from the end of one chunk before the next (longest needle - 1).
    int overlap() const;
    // True when some term may occur in data[0, size): never false when a term of the filter
    // has a hit there, possibly true when none has. Always true when inactive.
    bool mayOccur(const char* data, long long size) const;
    // The same in one pass that also adds the number of line feeds in data[0, size) to lineFeeds.
    bool mayOccur(const char* data, long long size, unsigned long long& lineFeeds) const;
    // The number of line feeds in data[0, size).
    static unsigned long long countLineFeeds(const char* data, long long size);

private:
    class Private;
    std::shared_ptr<const Private> d;
};

} // namespace dadi
} // namespace orv

#endif
